#include "CommonDialog.h"
#include "LocalGame.h"
#include "SavedGameFile.h"
#include "TestRegistry.h"
#include "TimeOfDay.h"

#include <QLabel>
#include <QTemporaryDir>

#include <limits>
#include <utility>

using namespace Orvik;

// The game clock and the two thinking-time clocks on a time of day the test sets.
class ClocksTest : public QObject {
    Q_OBJECT

    double Now = 0;

    // A game started at the given time of day whose clock timer, started again by every
    // commit, would tick only after an hour: only the test's ticks count.
    std::unique_ptr<LocalGame> StartedAt(double seconds) {
        Now = seconds;
        auto game = std::make_unique<LocalGame>();
        game->Window->TimerGame->setInterval(3600 * 1000);
        return game;
    }

    void TickAt(LocalGame& game, double seconds) {
        Now = seconds;
        game.Window->TimerGame_Timer();
    }

    // Runs "&Load Game" or "&Save Game" with its file dialog answered by path.
    static void RunFileCommand(QAction* command, const std::string& path) {
        CommonDialog::TestHook = [&path](const CommonDialog&, CommonDialog::Kind) {
            return std::optional<QString>(QString::fromStdString(path));
        };
        command->trigger();
        CommonDialog::TestHook = nullptr;
    }

    // Loads file into the game through its own "&Load Game", as a player would.
    static void Load(LocalGame& game, const SavedGameFile& file) {
        QTemporaryDir folder;
        const std::string path = folder.filePath("clocks.orv").toStdString();
        QVERIFY(file.Write(path));
        RunFileCommand(game.Window->mnuLoadGame, path);
    }

    // What "&Save Game" writes for the game as it stands.
    static SavedGameFile Saved(LocalGame& game) {
        QTemporaryDir folder;
        const std::string path = folder.filePath("saved.orv").toStdString();
        RunFileCommand(game.Window->mnuSaveGame, path);
        SavedGameFile saved; // both clocks 0 when nothing was saved
        SavedGameFile::Read(path, saved);
        return saved;
    }

    // The game as it stands, as a file with the given side to move and that side's clock.
    static SavedGameFile GameFile(const LocalGame& game, Side turn, std::int32_t seconds) {
        SavedGameFile file = SavedGameFile::FromState(game.Decl, turn == Red ? seconds : 0,
                                                      turn == Blue ? seconds : 0);
        file.Turn = turn;
        return file;
    }

    struct Shown {
        QString Game, Blue, Red;
    };
    static Shown Labels(const LocalGame& game) {
        // "Player 1:" (blue) shows lblPlayer2time, "Player 2:" (red) lblPlayer1time.
        return {game.Window->lblGameTime->text(), game.Window->lblPlayer2time->text(),
                game.Window->lblPlayer1time->text()};
    }

private slots:
    void initTestCase() {
        QApplication::setQuitOnLastWindowClosed(false);
        TimeOfDay::SetSource([this] { return Now; });
    }
    void cleanupTestCase() { TimeOfDay::SetSource({}); }

    void shownForms_data() {
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("tick");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing yet") << 1000.0 << 1000.0 << "0:00:00";
        QTest::newRow("65 s") << 1000.0 << 1065.0 << "0:01:05";
        QTest::newRow("1 h 2 min 5 s") << 1000.0 << 4725.0 << "1:02:05";
        QTest::newRow("just under a day") << 0.0 << 86399.0 << "23:59:59";
        QTest::newRow("half down to even") << 1000.0 << 1064.5 << "0:01:04";
        QTest::newRow("half up to even") << 1000.0 << 1065.5 << "0:01:06";
        QTest::newRow("start rounded to even") << 1000.5 << 1001.4 << "0:00:01";
        QTest::newRow("start rounded up") << 1001.5 << 1003.4 << "0:00:01";
    }

    void shownForms() {
        QFETCH(double, start);
        QFETCH(double, tick);
        QFETCH(QString, shown);
        auto game = StartedAt(start);
        const Shown atStart = Labels(*game);
        QCOMPARE(atStart.Game, QString("0:00:00"));
        QCOMPARE(atStart.Blue, QString("0:00:00"));
        QCOMPARE(atStart.Red, QString("0:00:00"));
        TickAt(*game, tick);
        const Shown after = Labels(*game);
        QCOMPARE(after.Game, shown);
        QCOMPARE(after.Blue, shown); // Blue is to move from the start
        QCOMPARE(after.Red, QString("0:00:00"));
    }

    // A side clock loaded at or near the limit of its 32 bits stops there when the tick takes
    // it past; the label shows the limit's time of day, and a saved game holds the limit.
    void sideClockAtItsLimit_data() {
        constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
        constexpr std::int32_t smallest = std::numeric_limits<std::int32_t>::min();
        QTest::addColumn<int>("turn");
        QTest::addColumn<int>("loaded");
        QTest::addColumn<double>("elapsed");
        QTest::addColumn<int>("expected");
        QTest::addColumn<QString>("shown");
        QTest::newRow("Red at the limit, half a second")
            << int(Red) << largest << 0.5 << largest << "3:14:07";
        QTest::newRow("Blue at the limit, a minute")
            << int(Blue) << largest << 60.0 << largest << "3:14:07";
        QTest::newRow("Red short of it, half down to even")
            << int(Red) << largest - 1 << 0.5 << largest - 1 << "3:14:06";
        QTest::newRow("Blue short of it, reaching it")
            << int(Blue) << largest - 5 << 5.0 << largest << "3:14:07";
        QTest::newRow("Blue short of it, passing it")
            << int(Blue) << largest - 5 << 3600.0 << largest << "3:14:07";
        // A small step back of the time of day takes a little from the side to move.
        QTest::newRow("Red at the smallest, the time a little back")
            << int(Red) << smallest << -0.9 << smallest << "20:45:52";
    }

    void sideClockAtItsLimit() {
        QFETCH(int, turn);
        QFETCH(int, loaded);
        QFETCH(double, elapsed);
        QFETCH(int, expected);
        QFETCH(QString, shown);
        auto game = StartedAt(1000);
        Load(*game, GameFile(*game, Side(turn), loaded));
        QCOMPARE(int(game->Decl.Turn), turn);
        TickAt(*game, 1000 + elapsed);
        const Shown after = Labels(*game);
        const std::int32_t seconds = turn == Red ? game->Decl.RedSeconds : game->Decl.BlueSeconds;
        QCOMPARE(seconds, expected);
        QCOMPARE(turn == Red ? after.Red : after.Blue, shown);
        QCOMPARE(turn == Red ? after.Blue : after.Red, QString("0:00:00"));
        const SavedGameFile saved = Saved(*game);
        QCOMPARE(turn == Red ? saved.RedSeconds : saved.BlueSeconds, expected);
    }

    // The way the fault showed: a loaded game whose side to move has thought for the largest
    // time its clock holds, left to the running game timer. A tick past the limit used to give
    // the smallest number ("20:45:52").
    void loadedClockAtItsLimitRunsOnTheTimer() {
        constexpr std::int32_t largest = std::numeric_limits<std::int32_t>::max();
        Now = 100;
        LocalGame game;
        QVERIFY(game.Window->TimerGame->isActive());
        Load(game, GameFile(game, Red, largest));
        QCOMPARE(game.Window->lblPlayer1time->text(), QString("3:14:07"));
        const std::pair<double, QString> ticks[] = {
            {100.6, "0:00:01"}, {101.5, "0:00:02"}, {160.0, "0:01:00"}};
        for (const auto& [later, gameClock] : ticks) {
            Now = later;
            QTRY_COMPARE(game.Window->lblGameTime->text(), gameClock);
            QCOMPARE(game.Decl.RedSeconds, largest);
            QCOMPARE(game.Window->lblPlayer1time->text(), QString("3:14:07"));
        }
        QCOMPARE(Saved(game).RedSeconds, largest);
    }

    void theSideToMoveGainsTheTime() {
        auto game = StartedAt(5000);
        TickAt(*game, 5010);
        Now = 5012;
        game->Play(5, 7, 5, 5); // the commit marks the clock
        QCOMPARE(game->Decl.ClockMark, 5012);
        TickAt(*game, 5030);
        const Shown shown = Labels(*game);
        QCOMPARE(shown.Game, QString("0:00:30"));
        QCOMPARE(shown.Blue, QString("0:00:10")); // as last shown; Blue's 2 s before the commit
        QCOMPARE(game->Decl.BlueSeconds, 10);     // were never counted by a tick
        QCOMPARE(shown.Red, QString("0:00:18"));
        QCOMPARE(game->Decl.RedSeconds, 18);
    }

    void acrossMidnight() {
        auto game = StartedAt(86390);
        TickAt(*game, 86399);
        QCOMPARE(Labels(*game).Game, QString("0:00:09"));
        // The clock goes on from its last value; the thinking time loses part of one tick.
        TickAt(*game, 5);
        QCOMPARE(Labels(*game).Game, QString("0:00:14"));
        QCOMPARE(Labels(*game).Blue, QString("0:00:09"));
        TickAt(*game, 6);
        QCOMPARE(Labels(*game).Game, QString("0:00:15"));
        QCOMPARE(Labels(*game).Blue, QString("0:00:10"));
        // A small step back of the time of day is no midnight.
        TickAt(*game, 5.5);
        QCOMPARE(Labels(*game).Game, QString("0:00:14"));
    }

    void pastADay() {
        auto game = StartedAt(3600);
        for (double tick : {43200.0, 86399.0, 0.0, 3600.0, 7200.0})
            TickAt(*game, tick);
        QCOMPARE(game->Decl.GameSeconds, 90000 - 1);
        TickAt(*game, 7201);
        QCOMPARE(game->Decl.GameSeconds, 90000);
        QCOMPARE(Labels(*game).Game, QString("1:00:00"));
        QCOMPARE(Labels(*game).Blue, QString("1:00:00"));
    }

    void timerRunsWithTheGame() {
        Now = 100;
        LocalGame game;
        QVERIFY(game.Window->TimerGame->isActive());
        QCOMPARE(game.Window->TimerGame->interval(), 500);
        // The real timer ticks on the time of day.
        Now = 102;
        QTRY_COMPARE(game.Window->lblGameTime->text(), QString("0:00:02"));
        // A second click ends the game: the clocks stop with their last texts.
        game.Window->mnu2PlayerGame->trigger();
        QVERIFY(!game.Window->TimerGame->isActive());
        QCOMPARE(game.Decl.GameSeconds, 0);
        QCOMPARE(game.Decl.ClockMark, 0);
        QCOMPARE(game.Window->lblGameTime->text(), QString("0:00:02"));
    }

    void hiddenClocksGoOn() {
        auto game = StartedAt(100);
        QLabel* const labels[] = {game->Window->lblGameTime2,    game->Window->lblGameTime,
                                  game->Window->lblPlayer1Time2, game->Window->lblPlayer1time,
                                  game->Window->lblPlayer2Time2, game->Window->lblPlayer2time};
        QVERIFY(game->Window->mnuTimers->isChecked());
        game->Window->mnuTimers->trigger();
        QVERIFY(!game->Window->mnuTimers->isChecked());
        for (QLabel* label : labels)
            QVERIFY(label->isHidden());
        TickAt(*game, 130);
        game->Window->mnuTimers->trigger();
        QVERIFY(game->Window->mnuTimers->isChecked());
        for (QLabel* label : labels)
            QVERIFY(label->isVisible());
        QCOMPARE(Labels(*game).Game, QString("0:00:30"));
    }

    void restart_data() {
        QTest::addColumn<bool>("gameRunning");
        QTest::newRow("in a game, red to move") << true;
        QTest::newRow("no game") << false;
    }

    void restart() {
        QFETCH(bool, gameRunning);
        auto game = StartedAt(1000);
        game->Play(5, 7, 5, 5);
        TickAt(*game, 1100);
        game->Click(5, 2); // Red's selection is dropped too
        if (!gameRunning)
            game->Window->mnu2PlayerGame->trigger();
        Now = 2000.5;
        game->Window->mnuRestartGame->trigger();
        QCOMPARE(game->Decl.Turn, Blue);
        QCOMPARE(game->EntryState(), LocalGame::NothingSelected());
        QCOMPARE(game->Decl.Board(5, 7), PieceCode(-Pawn));
        QCOMPARE(game->Decl.Board(5, 5), NoPiece);
        QVERIFY(game->ScreenShowsBoard());
        QCOMPARE(game->Decl.GameStartTime, 2000);
        QCOMPARE(game->Decl.RedSeconds, 0);
        QCOMPARE(game->Decl.BlueSeconds, 0);
        const Shown shown = Labels(*game);
        QCOMPARE(shown.Game, QString("0:00:00"));
        QCOMPARE(shown.Blue, QString("0:00:00"));
        QCOMPARE(shown.Red, QString("0:00:00"));
        QCOMPARE(game->Window->imgPlayer1Turn->isHidden(), !gameRunning);
        QVERIFY(game->Window->imgPlayer2Turn->isHidden());
        QCOMPARE(game->Decl.GameOn, gameRunning ? FlagTrue : FlagFalse);
        // The restart neither starts nor stops the clock timer.
        QCOMPARE(game->Window->TimerGame->isActive(), gameRunning);
        if (gameRunning) {
            TickAt(*game, 2010);
            QCOMPARE(Labels(*game).Game, QString("0:00:10"));
            game->Play(5, 7, 5, 5);
            QCOMPARE(game->Decl.Turn, Red);
        }
    }
};

ORVIK_TEST(ClocksTest)
#include "tst_clocks.moc"
