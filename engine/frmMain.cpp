// frmMain's engine game: the engine run and the game setup.
#include "frmMain.h"

#include "DecodeCompMove.h"
#include "EncodeCompBoard.h"
#include "EngineAnswer.h"
#include "FileServices.h"
#include "TimeOfDay.h"
#include "frmCompGame.h"
#include "frmWait.h"

#include <QAction>
#include <QByteArrayList>
#include <QEventLoop>
#include <QFile>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTimer>

#include <csignal>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>

namespace Orvik {

namespace {

// How often the wait looks for the engine's completion file of its own accord, beside the watch
// on the engine folder that wakes it when the starter writes there; events run in between.
constexpr int PollMs = 50;

// The starter may take, beyond its time per move, about 27 s of its own when the engine is slow
// to start or falls silent; the game waits well past that before it gives up on a move.
constexpr int WaitMarginMs = 60000;

// The lines each level adds to the engine's settings, and the time per move that the starter
// reads from them (levels 0 and 5 set none, and it then takes 5 s).
struct LevelSettings {
    QByteArrayList Lines;
    int MoveMs;
};

const LevelSettings& Level(int level) {
    static const LevelSettings levels[] = {
        {{}, 5000},         {{"st=1", "sd=1"}, 1000}, {{"st=1"}, 1000},
        {{"st=10"}, 10000}, {{"st=55"}, 55000},       {{}, 5000},
    };
    return levels[level >= 1 && level <= 5 ? level : 0];
}

const QByteArray CRLF = QByteArrayLiteral("\r\n");

// The engine's settings for a level; the last line is a lone carriage return.
QByteArrayList CraftyRcLines(int level) {
    return QByteArrayList{"alarm=off", "batch=on", "ponder=off", "verbose=0", "log=off"} +
           Level(level).Lines + QByteArrayList{"xboard", "\r"};
}

QByteArrayList InputDatLines(const std::string& positionLine, Side turn) {
    return {"setboard " + QByteArray::fromStdString(positionLine), turn == Red ? "black" : "white",
            "move", "savepos output.dat", "exit"};
}

// Writes the lines, each ended by CR LF, in place of whatever the file held. False when the
// file could not be written whole.
bool WriteLines(const QString& path, const QByteArrayList& lines) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QByteArray& line : lines)
        file.write(line + CRLF);
    file.close();
    return file.error() == QFileDevice::NoError;
}

// The whole answer file; nothing when it cannot be read.
std::optional<QByteArray> FileText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray text = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return text;
}

// What the starter wrote into its completion file, as one plain text to show the player.
QString StarterWords(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A report is a sentence or two; a file of any other size is cut short.
    QString words = QString::fromUtf8(file.read(2000));
    words.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    words.replace(QChar('\r'), QChar('\n'));
    return words.trimmed();
}

// The started starter, told apart from a later process of the same id by its start time (its
// command line cannot tell: it reads empty while the starter is being loaded).
class StarterProcess {
public:
    explicit StarterProcess(qint64 pid) : Id(pid), StartedAs(Read(pid)) {}

    // Without a process table nothing is known, and the wait relies on its limit alone.
    static bool Watchable() { return QFile::exists(QStringLiteral("/proc/self/stat")); }

    bool Runs() const {
        const std::optional<Stat> now = Read(Id);
        return StartedAs && now && now->StartTime == StartedAs->StartTime && now->State != 'Z' &&
               now->State != 'X';
    }

    // Ends it with the engine it started: it was started in a session of its own, so its
    // process group holds the two of them and nothing of ours.
    void End() const {
        if (!Runs())
            return;
        const auto process = static_cast<pid_t>(Id);
        const pid_t group = getpgid(process);
        if (group > 1 && group != getpgrp())
            ::kill(-group, SIGTERM);
        else
            ::kill(process, SIGTERM);
    }

private:
    struct Stat {
        char State = 0;
        QByteArray StartTime;
    };

    static std::optional<Stat> Read(qint64 pid) {
        QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
        if (pid <= 0 || !file.open(QIODevice::ReadOnly))
            return std::nullopt;
        // "pid (name) state ppid ...": the name may hold blanks and brackets of its own.
        const QByteArray text = file.readAll();
        const qsizetype nameEnd = text.lastIndexOf(')');
        if (nameEnd < 0)
            return std::nullopt;
        const QByteArrayList fields = text.mid(nameEnd + 2).split(' ');
        if (fields.size() < 20 || fields[0].isEmpty())
            return std::nullopt;
        return Stat{fields[0][0], fields[19]};
    }

    qint64 Id;
    std::optional<Stat> StartedAs;
};

void ShowEngineProblem(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Computer Opponent"), text,
                    QMessageBox::Ok, parent);
    // The starter's words are shown as they are, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

std::string LocalPath(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

} // namespace

void frmMain::CastlingRefresh() {
    BoardGrid& board = Decl.Board;
    if (board(1, 1) != Rook)
        Decl.CastleP2QueenSide = 0;
    if (board(8, 1) != Rook)
        Decl.CastleP2KingSide = 0;
    if (board(5, 1) != King) {
        Decl.CastleP2QueenSide = 0;
        Decl.CastleP2KingSide = 0;
    }
    if (board(1, 8) != -Rook)
        Decl.CastleP1QueenSide = 0;
    if (board(8, 8) != -Rook)
        Decl.CastleP1KingSide = 0;
    if (board(5, 8) != -King) {
        Decl.CastleP1QueenSide = 0;
        Decl.CastleP1KingSide = 0;
    }
}

void frmMain::ComputerMove() {
    if (EngineRunning)
        return;
    EngineRunning = true;
    struct RunEnd {
        bool& Running;
        ~RunEnd() { Running = false; }
    } runEnd{EngineRunning};

    // The player waits on the panel; the board, buttons and menus take no input.
    setEnabled(false);
    auto wait = std::make_unique<frmWait>(Decl, *this);
    wait->Form_Load();
    wait->show();

    // Every path is absolute: the current folder changes here and nothing relies on it.
    const QString folder = Decl.ProgramPath(QStringLiteral("\\compmove"));
    auto inFolder = [&folder](const char* name) {
        return folder + QChar('/') + QLatin1String(name);
    };
    const QString gameFile = inFolder("game.001");
    const QString outputFile = inFolder("output.dat");
    const QString starter = inFolder("runmove.pif");
    ChangeFolder(LocalPath(folder));
    for (const char* name : {"compmove.dat", "game.*", "crafty.rc", "input.dat", "output.dat"})
        DeleteFiles(LocalPath(inFolder(name)));

    // A right whose king or rook has left its home square is gone: the engine must not castle
    // with it.
    CastlingRefresh();
    const std::string positionLine = EncodeCompBoard(Decl);

    // Where the engine cannot be asked, the player is told and keeps the move.
    const int level = Decl.CompLevel;
    QString problem;
    qint64 starterId = 0;
    if (!WriteLines(inFolder("crafty.rc"), CraftyRcLines(level)) ||
        !WriteLines(inFolder("input.dat"), InputDatLines(positionLine, Decl.Turn)))
        problem = QStringLiteral("The computer could not be given the position: the folder %1 "
                                 "cannot be written.")
                      .arg(folder);
    else if (!QProcess::startDetached(starter, {}, folder, &starterId))
        problem = QStringLiteral("The computer could not be started: %1 is missing or cannot be "
                                 "run.")
                      .arg(starter);

    // The answer is complete once game.001 holds something. Events run meanwhile: the panel's
    // timers and the game clock. The wait wakes as soon as anything changes in the engine
    // folder, or in game.001 itself once it is there, and otherwise looks on its own at every
    // poll: a change seen is only a reason to look, as the poll is.
    if (problem.isEmpty()) {
        const double waitStart = TimeOfDay::Steady();
        const int limitMs =
            EngineWaitLimitMs > 0 ? EngineWaitLimitMs : Level(level).MoveMs + WaitMarginMs;
        const int pollMs = EnginePollMs > 0 ? EnginePollMs : PollMs;
        const StarterProcess started(starterId);
        const bool watchStarter = StarterProcess::Watchable();
        // One watch serves every run: closing a watch makes the system wait, for tens of
        // milliseconds, before the move could be shown.
        if (!EngineWatch)
            EngineWatch = new QFileSystemWatcher(this);
        if (!EngineWatch->directories().contains(folder))
            EngineWatch->addPath(folder);
        QEventLoop wake;
        connect(EngineWatch, &QFileSystemWatcher::directoryChanged, &wake, &QEventLoop::quit);
        connect(EngineWatch, &QFileSystemWatcher::fileChanged, &wake, &QEventLoop::quit);
        QTimer poll;
        poll.setSingleShot(true);
        poll.setTimerType(Qt::PreciseTimer);
        connect(&poll, &QTimer::timeout, &wake, &QEventLoop::quit);
        while (FileLength(LocalPath(gameFile)) <= 0) {
            if ((TimeOfDay::Steady() - waitStart) * 1000.0 >= limitMs) {
                started.End();
                problem = QStringLiteral("The computer did not answer within %1 seconds and "
                                         "gives up this move.")
                              .arg((limitMs + 999) / 1000);
                break;
            }
            // A starter that has ended sends nothing more: what it wrote before its end counts.
            if (watchStarter && !started.Runs()) {
                if (FileLength(LocalPath(gameFile)) <= 0)
                    problem = QStringLiteral("The computer stopped without giving an answer.");
                break;
            }
            // An empty game.001 that is filled in place changes the file, not the folder.
            if (!EngineWatch->files().contains(gameFile) && QFile::exists(gameFile)) {
                EngineWatch->addPath(gameFile);
                if (FileLength(LocalPath(gameFile)) > 0)
                    break;
            }
            poll.start(pollMs);
            wake.exec();
            poll.stop();
            if (Unloaded) {
                // The program is ending: nothing more may happen to its windows.
                started.End();
                return;
            }
        }
        if (EngineWatch->files().contains(gameFile))
            EngineWatch->removePath(gameFile);
    }

    // The starter leaves no output.dat when it failed, and says why in game.001.
    std::string placement;
    if (problem.isEmpty()) {
        if (const std::optional<QByteArray> answer = FileText(outputFile)) {
            placement = EngineAnswer::PlacementField(EngineAnswer::LastLine(
                std::string_view(answer->constData(), static_cast<std::size_t>(answer->size()))));
        } else {
            const QString words = StarterWords(gameFile);
            problem = words.isEmpty() ? QStringLiteral("The computer could not move.")
                                      : QStringLiteral("The computer could not move:\n\n") + words;
        }
    }

    // The answer is drawn, and its squares blink, where Board differs from PrevBoard: that
    // holds what the player saw before it.
    for (int row = 1; row <= 8; ++row)
        for (int column = 1; column <= 12; ++column)
            Decl.PrevBoard(column, row) = Decl.Board(column, row);
    // The main window is still disabled here, and so would be a box it owned: the wait panel
    // owns it.
    DecodeCompMove(Decl.Board, placement, [&wait](char) {
        QMessageBox box(QMessageBox::Warning, QStringLiteral("Move Error"),
                        QStringLiteral("Unexpected error when computer moved!"), QMessageBox::Ok,
                        wait.get());
        box.exec();
    });

    // The wait is over before anything is told: a box that the main window owns would be
    // disabled with it.
    setEnabled(true);
    wait.reset();
    if (!problem.isEmpty())
        ShowEngineProblem(this, problem + QStringLiteral("\n\nIt is your move."));

    // Shown and judged as a received board. The engine's own move may have taken a king or a
    // rook from home, and the rights follow it.
    ShowOpponentMove();
    ShowPositionVerdict();
    CastlingRefresh();
}

void frmMain::mnu1PlayerGame_Click() {
    GameOff();
    if (Decl.CompGame == 0) {
        frmCompGame dialog(Decl, *this);
        dialog.Form_Load();
        dialog.exec();
    }
    if (Decl.CompGame == FlagTrue) {
        setWindowTitle(QStringLiteral("Halvex - 1 Player vs Computer"));
        Decl.GameOn = FlagTrue;
        Decl.NetGame = 0;
        mnu2PlayerGame->setChecked(false);
        mnu1PlayerGame->setChecked(true);
        Decl.Turn = Blue;
        cmdWaitforPlayer->setEnabled(false);
        cmdConnect->setEnabled(false);
        TimerGame->start();
        Decl.GameStartTime = TimeOfDay::RoundedSeconds();
        Decl.ClockMark = TimeOfDay::RoundedSeconds();
        for (QLabel* clock : {lblGameTime, lblPlayer1time, lblPlayer2time})
            ShowClock(clock, 0);
        imgPlayer1Turn->show();
        imgPlayer2Turn->hide();
        mnuLoadGame->setEnabled(true);
        mnuSaveGame->setEnabled(true);
        if (Decl.CompSide == Blue)
            ComputerMove();
    } else {
        mnu1PlayerGame->setChecked(false);
        mnu2PlayerGame->setChecked(false);
    }
}

} // namespace Orvik
