#include "CommonDialog.h"
#include "LocalGame.h"
#include "ModalAnswerer.h"
#include "PieceStart.h"
#include "SavedGameFile.h"
#include "TestRegistry.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTimer>

#include <optional>

using namespace Orvik;

namespace {

// A two-player game whose file dialog answers with a path of the test's choosing (an empty
// answer cancels), in a program folder of its own so that nothing lands beside the build.
class SavedGameFixture : public LocalGame {
public:
    SavedGameFixture() {
        Decl.ProgramFolder = Folder.path();
        // Records the dialog's properties as the program set them, before Answer is returned. The
        // hook captures this, so it must not outlive the fixture.
        CommonDialog::TestHook = [this](const CommonDialog& dialog, CommonDialog::Kind kind) {
            Shown.push_back(
                {dialog.FileName, dialog.InitDir, dialog.Filter, dialog.FilterIndex, kind});
            return Answer;
        };
    }
    ~SavedGameFixture() { CommonDialog::TestHook = nullptr; }

    QString Path(const QString& name) const { return Folder.filePath(name); }
    void Choose(const QString& name) { Answer = Path(name); }
    // No value means cancel. Answer also begins without one, so a dialog shown before Choose() is
    // cancelled.
    void Cancel() { Answer.reset(); }

    void Write(const QString& name, const QByteArray& bytes) const {
        QFile file(Path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray Read(const QString& name) const {
        QFile file(Path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The saved part of the game as it stands, to compare before and after.
    SavedGameFile Saved() const {
        // Clock seconds are part of the snapshot, so a tick between two calls can make them differ
        // unless TimerGame is stopped.
        return SavedGameFile::FromState(Decl, Decl.RedSeconds, Decl.BlueSeconds);
    }
    // Castling rights exist twice, as pending and as committed values; after a load the two sets
    // must agree, or a right of the replaced game could be left over.
    bool PendingEqualCommitted() const {
        return Decl.PendingCastleP2QueenSide == Decl.CastleP2QueenSide &&
               Decl.PendingCastleP2KingSide == Decl.CastleP2KingSide &&
               Decl.PendingCastleP1QueenSide == Decl.CastleP1QueenSide &&
               Decl.PendingCastleP1KingSide == Decl.CastleP1KingSide;
    }
    // Red's time comes first: lblPlayer1time shows RedSeconds and lblPlayer2time BlueSeconds,
    // although imgPlayer1Turn is Blue's turn image. So 75 and 3725 seconds read "0:01:15 1:02:05".
    QString Clocks() const {
        return Window->lblPlayer1time->text() + " " + Window->lblPlayer2time->text();
    }
    // Which turn image shows: "blue", "red", or both or none.
    QString TurnImage() const {
        // isHidden() tells whether the image itself was hidden, whatever the window's own
        // visibility.
        const bool blue = !Window->imgPlayer1Turn->isHidden();
        const bool red = !Window->imgPlayer2Turn->isHidden();
        return blue && red ? "both" : blue ? "blue" : red ? "red" : "none";
    }

    struct Showing {
        QString FileName, InitDir, Filter;
        int FilterIndex;
        CommonDialog::Kind Kind;
    };
    std::vector<Showing> Shown;
    std::optional<QString> Answer;
    QTemporaryDir Folder;
};

// A game in progress, played with the mouse: captures on both sides, Blue's king has moved
// (both Blue rights lost) and Red has lost its king-side rook's right by a rook move.
void PlayCapturesAndLostRights(LocalGame& game) {
    // Columns count from the left and rows from the top, so rank r is row 9 - r: e2 to e4 is (5,
    // 7) to (5, 5). Blue moves first, and the ten moves leave Blue to move again.
    game.Play(5, 7, 5, 5); // e4
    game.Play(4, 2, 4, 4); // d5
    game.Play(5, 5, 4, 4); // exd5
    // The queen takes the pawn that has just captured, which puts one pawn of each side among the
    // captured pieces.
    game.Play(4, 1, 4, 4); // Qxd5
    game.Play(5, 8, 5, 7); // Ke2
    game.Play(7, 1, 6, 3); // Nf6
    game.Play(7, 8, 6, 6); // Nf3
    game.Play(8, 2, 8, 4); // h5
    game.Play(1, 7, 1, 6); // a3
    game.Play(8, 1, 8, 2); // Rh7
}

// The start position's file, Blue to move, with line n (1..103) replaced by text.
QByteArray StartFileWithLine(int n, const QByteArray& text) {
    BoardState state;
    PieceStart(state);
    state.Turn = Blue;
    QByteArrayList lines =
        QByteArray::fromStdString(SavedGameFile::FromState(state, 0, 0).Text()).split('\n');
    lines[n - 1] = text + "\r";
    return lines.join('\n');
}

} // namespace

class SavedGamesTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void saveThenLoad() {
        SavedGameFixture game;
        QVERIFY(game.Exposed);
        PlayCapturesAndLostRights(game);
        QStringList tray;
        // Columns 9 to 12 lie beside the board and hold captured pieces. The codes are collected
        // and sorted as text, so their places in the tray do not matter.
        for (int column = 9; column <= 12; ++column)
            for (int row = 1; row <= 8; ++row)
                if (game.Decl.Board(column, row) != NoPiece)
                    tray << QString::number(game.Decl.Board(column, row));
        tray.sort();
        QCOMPARE(tray, QStringList({"-6", "6"})); // a pawn of each side
        QCOMPARE(game.Decl.CastleP1QueenSide, FlagFalse);
        QCOMPARE(game.Decl.CastleP1KingSide, FlagFalse);
        QCOMPARE(game.Decl.CastleP2QueenSide, FlagTrue);
        QCOMPARE(game.Decl.CastleP2KingSide, FlagFalse);
        // The clocks as the game timer would have left them; it stays off, so they hold still.
        game.Window->TimerGame->stop();
        game.Decl.RedSeconds = 75;
        game.Decl.BlueSeconds = 3725;
        const SavedGameFile saved = game.Saved();
        QCOMPARE(saved.Turn, Blue);

        ModalAnswerer answerer;
        game.Choose("game.orv");
        game.Window->mnuSaveGame->trigger();
        QCOMPARE(game.Read("game.orv"), QByteArray::fromStdString(saved.Text()));
        QCOMPARE(game.Saved(), saved); // saving changes nothing

        // Another game takes its place, with a move half entered.
        game.Window->RestartGame();
        // Leaves a pawn move pending, so the load has to drop it as well as replace the board.
        game.Click(2, 7);
        game.Click(2, 5);
        QCOMPARE(game.EntryState(), LocalGame::TentativeMove());

        game.Window->mnuLoadGame->trigger();
        QCOMPARE(game.Saved(), saved);
        QVERIFY(game.PendingEqualCommitted());
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
        QCOMPARE(game.Clocks(), QString("0:01:15 1:02:05"));
        QCOMPARE(game.TurnImage(), QString("blue"));
        QVERIFY(game.ScreenShowsBoard());
        QCOMPARE(answerer.Count(), 0);

        // Both showings set the dialog alike.
        QCOMPARE(game.Shown.size(), std::size_t(2));
        // The pattern is back as FileName at the second showing: the path chosen for the save must
        // not carry over.
        for (const auto& shown : game.Shown) {
            QCOMPARE(shown.FileName, QString("*.orv"));
            QCOMPARE(shown.InitDir, game.Folder.path());
            QCOMPARE(shown.Filter, QString("Orvik (*.orv)|*.orv|All Files (*.*)|*.*|"));
            QCOMPARE(shown.FilterIndex, 1);
        }
        QCOMPARE(game.Shown[0].Kind, CommonDialog::Kind::Save);
        QCOMPARE(game.Shown[1].Kind, CommonDialog::Kind::Open);

        // The loaded game goes on where it stood: Blue plays, the clocks count on.
        game.Window->TimerGame->start();
        game.Play(2, 7, 2, 5);
        QCOMPARE(game.Decl.Board(2, 5), PieceCode(-Pawn));
        QCOMPARE(game.Decl.Turn, Red);
    }

    void savingLeavesATentativeMoveOut_data() {
        QTest::addColumn<QList<int>>("played"); // from column, from row, to column, to row, ...
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<bool>("trayChanges");
        QTest::addColumn<bool>("rightsChange");
        QTest::newRow("plain move")
            << QList<int>{} << QPoint(5, 7) << QPoint(5, 5) << false << false;
        QTest::newRow("capture") << QList<int>{5, 7, 5, 5, 4, 2, 4, 4} << QPoint(5, 5)
                                 << QPoint(4, 4) << true << false;
        // e4 e5 Nf3 Nc6 Bc4 Nf6, then Blue castles king-side.
        QTest::newRow("castling") << QList<int>{5, 7, 5, 5, 5, 2, 5, 4, 7, 8, 6, 6,
                                                2, 1, 3, 3, 6, 8, 3, 5, 7, 1, 6, 3}
                                  << QPoint(5, 8) << QPoint(7, 8) << false << true;
    }

    void savingLeavesATentativeMoveOut() {
        // The file holds the game as played: a move placed but not yet committed is neither in
        // the cells nor in the rights, and it stays on the board waiting for Move.
        QFETCH(QList<int>, played);
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(bool, trayChanges);
        QFETCH(bool, rightsChange);
        SavedGameFixture game;
        for (qsizetype i = 0; i + 3 < played.size(); i += 4)
            game.Play(played[i], played[i + 1], played[i + 2], played[i + 3]);
        game.Window->TimerGame->stop();
        const SavedGameFile committed = game.Saved();
        QCOMPARE(committed.Turn, Blue);

        game.Click(from.x(), from.y());
        game.Click(to.x(), to.y());
        QCOMPARE(game.EntryState(), LocalGame::TentativeMove());
        const BoardGrid tentative = game.Decl.Board;
        bool trayDiffers = false;
        for (int column = 9; column <= 12; ++column)
            for (int row = 1; row <= 8; ++row)
                trayDiffers |= tentative(column, row) != committed.Board(column, row);
        QCOMPARE(trayDiffers, trayChanges);
        QCOMPARE(!game.PendingEqualCommitted(), rightsChange);
        const QImage screen = game.Window->picBoard->Image().copy();

        ModalAnswerer answerer;
        game.Choose("pending.orv");
        game.Window->mnuSaveGame->trigger();
        QCOMPARE(answerer.Count(), 0);
        QCOMPARE(game.Read("pending.orv"), QByteArray::fromStdString(committed.Text()));

        // Still pending, as it was: Move commits it.
        QCOMPARE(game.EntryState(), LocalGame::TentativeMove());
        QVERIFY(game.Decl.Board == tentative);
        QCOMPARE(game.Window->picBoard->Image(), screen);
        game.PressMove();
        QCOMPARE(game.Decl.Turn, Red);
        QCOMPARE(game.Decl.Board(to.x(), to.y()), committed.Board(from.x(), from.y()));
    }

    void cancelledDialogsTouchNothing() {
        SavedGameFixture game;
        game.Play(5, 7, 5, 5);
        game.Window->TimerGame->stop();
        const SavedGameFile before = game.Saved();
        const QString clocks = game.Clocks();
        const QImage screen = game.Window->picBoard->Image().copy();

        ModalAnswerer answerer;
        game.Cancel();
        game.Window->mnuSaveGame->trigger();
        game.Window->mnuLoadGame->trigger();
        // Both dialogs were really shown, so the unchanged state below comes from cancelling and
        // not from a disabled entry.
        QCOMPARE(game.Shown.size(), std::size_t(2));
        QCOMPARE(answerer.Count(), 0);
        QCOMPARE(game.Window->Dialog1->FileName, QString("*.orv"));
        QVERIFY(QDir(game.Folder.path()).isEmpty());
        QVERIFY(!QFile::exists("*.orv"));
        QCOMPARE(game.Saved(), before);
        QCOMPARE(game.Clocks(), clocks);
        QCOMPARE(game.Window->picBoard->Image(), screen);
    }

    void unusableFileChangesNothing_data() {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("name");
        QTest::newRow("load of a missing file") << false << "missing.orv";
        // The parent folder does not exist and is not created, so opening the file for writing
        // fails.
        QTest::newRow("save where no folder is") << true << "no such folder/game.orv";
    }

    void unusableFileChangesNothing() {
        // Nothing is shown either: a file that cannot be opened or written ends the command.
        QFETCH(bool, save);
        QFETCH(QString, name);
        SavedGameFixture game;
        game.Play(5, 7, 5, 5);
        const SavedGameFile before = game.Saved();
        ModalAnswerer answerer;
        game.Choose(name);
        (save ? game.Window->mnuSaveGame : game.Window->mnuLoadGame)->trigger();
        // One showing and no box: the program neither asks again nor reports the failure.
        QCOMPARE(game.Shown.size(), std::size_t(1));
        QCOMPARE(answerer.Count(), 0);
        QCOMPARE(game.Saved(), before);
        QVERIFY(QDir(game.Folder.path()).isEmpty());
    }

    void loadError_data() {
        QTest::addColumn<QByteArray>("file");
        const QByteArray whole =
            QByteArray::fromStdString(SavedGameFile::FromState(BoardState(), 0, 0).Text());
        // A file that ends early, the empty one too, and a cell beyond 16 bits.
        QTest::newRow("102 lines") << whole.left(whole.lastIndexOf("\r\n", whole.size() - 3) + 2);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("cell beyond 16 bits") << QByteArray(" 32768 \r\n") + whole.mid(5);
        // A code that no piece has would stand unseen on its square and still move and capture.
        QTest::newRow("cell 9") << StartFileWithLine(1, " 9 ");
        QTest::newRow("cell 50") << StartFileWithLine(20, " 50 ");
        QTest::newRow("cell -7") << StartFileWithLine(64, "-7 ");
        QTest::newRow("cell 32767") << StartFileWithLine(37, " 32767 ");
        QTest::newRow("tray cell 7") << StartFileWithLine(65, " 7 ");
        QTest::newRow("tray cell -32768") << StartFileWithLine(96, "-32768 ");
    }

    void loadError() {
        QFETCH(QByteArray, file);
        SavedGameFixture game;
        if (QTest::currentDataTag() == QByteArray("102 lines"))
            QCOMPARE(file.count("\r\n"), 102);
        game.Write("bad.orv", file);
        // A game under way, with a piece selected: the restart replaces it all.
        game.Play(5, 7, 5, 5);
        // Red's answer gives the turn back to Blue, so the click on (5, 5) below selects Blue's
        // pawn.
        game.Play(4, 2, 4, 4);
        game.Window->TimerGame->stop();
        game.Decl.BlueSeconds = 40;
        game.Window->TimerGame->start();
        game.Click(5, 5);

        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The icon has to be read while the box is open; pressing OK then lets the load go on.
        ModalAnswerer answerer([&icon](QWidget& modal) {
            if (auto* box = qobject_cast<QMessageBox*>(&modal))
                icon = box->icon();
            ModalAnswerer::Press(modal, QMessageBox::Ok);
        });
        game.Choose("bad.orv");
        game.Window->mnuLoadGame->trigger();
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Seen[0].Title, QString("File Load Error"));
        QCOMPARE(answerer.Seen[0].Text, QString("Error during Game Load. Game Resetting!"));
        QCOMPARE(icon, QMessageBox::Warning);

        BoardState start;
        PieceStart(start);
        start.Turn = Blue;
        QCOMPARE(game.Saved(), SavedGameFile::FromState(start, 0, 0));
        QCOMPARE(game.Clocks(), QString("0:00:00 0:00:00"));
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
        QCOMPARE(game.TurnImage(), QString("blue"));
        // The failed load ends in a new running game, not in the state without a game.
        QCOMPARE(game.Decl.GameOn, FlagTrue);
        QVERIFY(game.ScreenShowsBoard());
    }

    // Red's turn is 1 and Blue's is -1. Of these rows just the value 1 brings up the red image; 0
    // and 7 are kept in Decl.Turn as loaded and show as Blue's.
    void turnImage_data() {
        QTest::addColumn<int>("turn");
        QTest::addColumn<QString>("image");
        QTest::newRow("Red") << 1 << "red";
        QTest::newRow("Blue") << -1 << "blue";
        QTest::newRow("0") << 0 << "blue";
        QTest::newRow("7") << 7 << "blue";
    }

    void turnImage() {
        QFETCH(int, turn);
        QFETCH(QString, image);
        SavedGameFixture game;
        BoardState state;
        PieceStart(state);
        state.Turn = static_cast<Side>(turn);
        game.Write("turn.orv",
                   QByteArray::fromStdString(SavedGameFile::FromState(state, 0, 0).Text()));
        // Red to move on the screen before the load.
        game.Play(5, 7, 5, 5);
        // Starting from the red image, a result of "blue" shows that the load set the image.
        QCOMPARE(game.TurnImage(), QString("red"));
        game.Choose("turn.orv");
        game.Window->mnuLoadGame->trigger();
        QCOMPARE(game.Decl.Turn, Side(turn));
        QCOMPARE(game.TurnImage(), image);
    }

    void engineGameAnswersALoadedTurn_data() {
        QTest::addColumn<int>("engineSide");
        QTest::addColumn<int>("runs");
        // The file has Red, 1, to move: engineSide 1 makes it the engine's turn and so one run, -1
        // leaves the move to the player.
        QTest::newRow("engine to move") << 1 << 1;
        QTest::newRow("player to move") << -1 << 0;
    }

    void engineGameAnswersALoadedTurn() {
        // The program folder holds no engine, so a run ends at once with its message.
        QFETCH(int, engineSide);
        QFETCH(int, runs);
        SavedGameFixture game;
        // The current folder belongs to the whole process; it is put back after the load so that a
        // change made on the way to the engine cannot affect later tests.
        const QString current = QDir::currentPath();
        game.Decl.CompGame = FlagTrue;
        game.Decl.CompSide = static_cast<Side>(engineSide);
        BoardState state;
        PieceStart(state);
        state.Turn = Red;
        game.Write("red.orv",
                   QByteArray::fromStdString(SavedGameFile::FromState(state, 0, 0).Text()));
        ModalAnswerer answerer;
        game.Choose("red.orv");
        game.Window->mnuLoadGame->trigger();
        QDir::setCurrent(current);
        QCOMPARE(answerer.Count(), runs);
        if (runs > 0)
            QVERIFY2(answerer.Seen[0].Text.contains("computer"), qPrintable(answerer.Seen[0].Text));
    }

    void networkGameSendsTheLoadedGame_data() {
        QTest::addColumn<int>("cell");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<bool>("loads");
        // No peer is connected, so the one sending is seen by its failure.
        QTest::newRow("a position that travels") << int(Queen) << QStringList{"Halvex"} << true;
        // The file does not load, so nothing loaded is sent; the restart that follows the
        // load error goes to the peer.
        QTest::newRow("a code no piece has")
            << 9 << QStringList{"File Load Error", "Halvex"} << false;
    }

    void networkGameSendsTheLoadedGame() {
        QFETCH(int, cell);
        QFETCH(QStringList, boxes);
        QFETCH(bool, loads);
        SavedGameFixture game;
        game.Decl.NetGame = FlagTrue;
        BoardState state;
        PieceStart(state);
        state.Turn = Blue;
        state.Board(1, 1) = static_cast<PieceCode>(cell);
        game.Write("net.orv",
                   QByteArray::fromStdString(SavedGameFile::FromState(state, 0, 0).Text()));
        ModalAnswerer answerer;
        game.Choose("net.orv");
        game.Window->mnuLoadGame->trigger();
        QStringList titles;
        for (const auto& seen : answerer.Seen)
            titles << seen.Title;
        QCOMPARE(titles, boxes);
        QVERIFY(answerer.Seen.back().Text.startsWith("Error sending data to PLAYER."));
        QVERIFY(!game.Window->textInfo->toPlainText().contains("no piece has"));
        // The loaded game, or the restarted one after the load error.
        BoardState shown;
        PieceStart(shown);
        shown.Turn = Blue;
        QVERIFY(game.Decl.Board == (loads ? state : shown).Board);
        QCOMPARE(game.Decl.Turn, Blue);
    }

    // Uses no fixture, since that one starts a game at once; LoadedMain gives the window before
    // any game.
    void entriesOnlyInAGame() {
        SettingsFolder settings;
        Declarations decl;
        StartValues(decl);
        auto window = LoadedMain(decl);
        bool shown = false;
        CommonDialog::TestHook = [&shown](const CommonDialog&, CommonDialog::Kind) {
            shown = true;
            return std::optional<QString>();
        };
        const auto both = [&window] {
            return QString("%1 %2").arg(window->mnuLoadGame->isEnabled() ? "on" : "off",
                                        window->mnuSaveGame->isEnabled() ? "on" : "off");
        };
        QCOMPARE(both(), QString("off off"));
        window->mnuLoadGame->trigger();
        window->mnuSaveGame->trigger();
        QVERIFY(!shown);
        window->mnu2PlayerGame->trigger();
        QCOMPARE(both(), QString("on on"));
        window->mnu2PlayerGame->trigger(); // ends the game
        QCOMPARE(both(), QString("off off"));
        window->mnuLoadGame->trigger();
        QVERIFY(!shown);
        // The hook refers to a local variable and must be gone before the function returns.
        CommonDialog::TestHook = nullptr;
    }
};

ORVIK_TEST(SavedGamesTest)
#include "tst_savedgames.moc"
