/*
 * Runs the game setup dialog, the wait panel and the main window's one-player menu entry against a
 * prepared game and checks what each leaves in the shared state held in Decl. Qt Test runs the
 * private slots in the order declared, calling a slot once for each row of the slot named like it
 * with _data. The setup dialog blocks its caller until it is left, so a ModalAnswerer is set up
 * before the call that opens it, and the checks follow once that call returns. Each test builds
 * its own EngineGame, so no choice or level passes from one row to the next.
 */
#include "EngineGame.h"
#include "ModalAnswerer.h"
#include "TestRegistry.h"
#include "TimeOfDay.h"
#include "frmCompGame.h"
#include "frmWait.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <cmath>

using namespace Orvik;

// The game setup dialog, the wait panel, and the start of a game against the engine.
class EngineWindowsTest : public QObject {
    Q_OBJECT

private slots:
    // The tests open and close top-level windows one after another. By default Qt asks the
    // application to quit when the last visible one closes, which could cut short the waits of a
    // later test.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void setupLayout();
    void setupChoices_data();
    void setupChoices();
    void waitLayout_data();
    void waitLayout();
    void waitLevels_data();
    void waitLevels();
    void waitRunsOnItsTimers();
    void gameStart_data();
    void gameStart();
    void setupOpensAfresh();
};

namespace {

// Answers the game setup: picks the side ("Blue", "Red" or as it opens) and the level (-1 as
// it opens), then leaves by "OK", "Cancel" or the close box.
ModalAnswerer::Answer Setup(const QString& side, int level, const QString& leave) {
    // Captures by value because the returned function runs after Setup has returned, when the
    // strings its references named may be gone.
    return [=](QWidget& modal) {
        auto* dialog = qobject_cast<frmCompGame*>(&modal);
        // Some other modal window is closed at once, so that the call blocked on it can return and
        // the test can go on to its checks.
        if (!dialog) {
            modal.close();
            return;
        }
        // An empty or null side matches neither name and leaves the radio buttons as they opened.
        if (side == "Blue")
            dialog->OptPosition[0]->setChecked(true);
        else if (side == "Red")
            dialog->OptPosition[1]->setChecked(true);
        // The test is for zero or more, not for non-zero, because 0 is a real level, the easiest;
        // only a negative number means leave the slider alone.
        if (level >= 0)
            dialog->SliderDifficulty->setValue(level);
        // Any text other than "OK" and "Cancel" ends in the close box, so a misspelt name in a row
        // would close the dialog without an error.
        if (leave == "OK")
            dialog->cmdOK->click();
        else if (leave == "Cancel")
            dialog->cmdCancel->click();
        else
            dialog->close();
    };
}

// Whole seconds, with halves rounded away from zero: 100.4 gives 100 and 100.5 gives 101.
std::int32_t RoundedNow() {
    return static_cast<std::int32_t>(std::lround(TimeOfDay::Seconds()));
}

} // namespace

void EngineWindowsTest::setupLayout() {
    EngineGame game;
    frmCompGame dialog(game.Decl, *game.Window);
    // Called by hand because the dialog is never shown here; the checks below read the widgets
    // without running an event loop.
    dialog.Form_Load();
    QCOMPARE(dialog.windowTitle(), QString("Game Setup"));
    QCOMPARE(dialog.size(), QSize(312, 208));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(dialog.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(dialog.FrmOptions->geometry(), QRect(8, 8, 297, 153));
    QCOMPARE(dialog.FrmOptions->title(), QString("Options"));
    QVERIFY(dialog.FrmOptions->font().bold());
    QCOMPARE(dialog.lblComputer->geometry(), QRect(88, 16, 113, 17));
    QCOMPARE(dialog.lblComputer->text(), QString("Computer Side"));
    QVERIFY(dialog.lblComputer->font().bold());
    QCOMPARE(dialog.OptPosition[0]->geometry(), QRect(16, 40, 145, 17));
    QCOMPARE(dialog.OptPosition[0]->text(), QString("Blue (First Turn)"));
    QCOMPARE(dialog.OptPosition[1]->geometry(), QRect(200, 40, 89, 17));
    QCOMPARE(dialog.OptPosition[1]->text(), QString("Red"));
    // The "OK as it opens" row of setupChoices relies on this first choice: with no side picked,
    // accepting must give the engine Red.
    QVERIFY(dialog.OptPosition[1]->isChecked());
    QVERIFY(!dialog.OptPosition[0]->isChecked());
    // The three labels share one line and overlap by design of these numbers: this one covers x 32
    // to 256, "easy" 24 to 64 and "hard" 224 to 264. The slider below has the same left edge and
    // width as this label.
    QCOMPARE(dialog.lblDifficulty->geometry(), QRect(32, 96, 225, 17));
    QCOMPARE(dialog.lblDifficulty->text(), QString("Computer Difficulty"));
    QCOMPARE(dialog.lblEasy->geometry(), QRect(24, 96, 41, 17));
    QCOMPARE(dialog.lblEasy->text(), QString("easy"));
    QCOMPARE(dialog.Label1->geometry(), QRect(224, 96, 41, 17));
    QCOMPARE(dialog.Label1->text(), QString("hard"));
    QCOMPARE(dialog.SliderDifficulty->geometry(), QRect(32, 120, 225, 25));
    QCOMPARE(dialog.SliderDifficulty->minimum(), 0);
    QCOMPARE(dialog.SliderDifficulty->maximum(), 5);
    QCOMPARE(dialog.SliderDifficulty->value(), frmCompGame::InitialDifficulty);
    QCOMPARE(dialog.cmdOK->geometry(), QRect(8, 176, 81, 25));
    QCOMPARE(dialog.cmdOK->text(), QString("OK"));
    QCOMPARE(dialog.cmdCancel->geometry(), QRect(224, 176, 81, 25));
    QCOMPARE(dialog.cmdCancel->text(), QString("Cancel"));
}

void EngineWindowsTest::setupChoices_data() {
    QTest::addColumn<QString>("side");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("leave");
    // Values streamed into a row must have exactly the column's type, which is why the rows write
    // Side(0) and not a plain 0.
    QTest::addColumn<Flag>("compGame");
    QTest::addColumn<Side>("compSide");
    QTest::addColumn<int>("compLevel");

    // Before each: no engine game, and level 3 from an earlier game.
    QTest::newRow("OK as it opens")
        << "" << -1 << "OK" << FlagTrue << Red << frmCompGame::InitialDifficulty;
    // Levels 0 and 5 are the two ends of the slider's range, so neither is clamped.
    QTest::newRow("OK Red, easiest") << "Red" << 0 << "OK" << FlagTrue << Red << 0;
    QTest::newRow("OK Blue, hardest") << "Blue" << 5 << "OK" << FlagTrue << Blue << 5;
    // The slider is moved to 4 before leaving, so a dialog that stored choices as they were made
    // would show 4 here and not the earlier 3.
    QTest::newRow("Cancel") << "Blue" << 4 << "Cancel" << FlagFalse << Side(0) << 3;
    QTest::newRow("close box") << "Blue" << 4 << "close" << FlagFalse << Side(0) << 3;
}

void EngineWindowsTest::setupChoices() {
    QFETCH(QString, side);
    QFETCH(int, level);
    QFETCH(QString, leave);
    QFETCH(Flag, compGame);
    QFETCH(Side, compSide);
    QFETCH(int, compLevel);

    EngineGame game;
    game.Decl.CompGame = 0;
    game.Decl.CompSide = 0;
    game.Decl.CompLevel = 3;
    ModalAnswerer answerer(Setup(side, level, leave));
    {
        // The inner block destroys the dialog before the checks, so they see only what it wrote to
        // the shared state.
        frmCompGame dialog(game.Decl, *game.Window);
        dialog.Form_Load();
        dialog.exec();
    }
    QCOMPARE(answerer.Count(), 1);
    QCOMPARE(game.Decl.CompGame, compGame);
    QCOMPARE(game.Decl.CompSide, compSide);
    QCOMPARE(int(game.Decl.CompLevel), compLevel);
}

void EngineWindowsTest::waitLayout_data() {
    QTest::addColumn<int>("twips");
    QTest::addColumn<QRect>("label");
    QTest::addColumn<QRect>("gauge");
    // The panel is 200 x 150 pixels on every screen, and the label's top and the bar's top and
    // width are set in pixels; the rest follows the screen's twips as designed.
    QTest::newRow("normal fonts") << 15 << QRect(16, 80, 169, 17) << QRect(16, 100, 160, 25);
    // A twip is 1/1440 inch, so 15 twips to the pixel is 96 dots per inch and 12 is 120. The
    // label's left edge is 16 * 15 = 240 twips, and 240 / 12 = 20 pixels; its width is 169 * 15 =
    // 2535 twips, and 2535 / 12 = 211.25, cut to 211. The bar's height goes from 25 to 31 in the
    // same way.
    QTest::newRow("large fonts") << 12 << QRect(20, 80, 211, 21) << QRect(20, 100, 160, 31);
}

void EngineWindowsTest::waitLayout() {
    QFETCH(int, twips);
    QFETCH(QRect, label);
    QFETCH(QRect, gauge);

    EngineGame game;
    game.Decl.TwipsX = static_cast<std::int16_t>(twips);
    game.Decl.TwipsY = static_cast<std::int16_t>(twips);
    // The main window is disabled before the panel is made, so the isEnabled check below proves
    // that the panel does not take that state over.
    game.Window->setEnabled(false);
    frmWait panel(game.Decl, *game.Window);
    panel.Form_Load();
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    QVERIFY(panel.windowFlags() & Qt::FramelessWindowHint);
    // Window types share bits: Qt::Tool contains those of Qt::Dialog. The type is therefore masked
    // out and compared whole, as a plain bit test would accept other types.
    QCOMPARE(panel.windowFlags() & Qt::WindowType_Mask, Qt::Tool);
    QCOMPARE(panel.size(), QSize(200, 150));
    QVERIFY(panel.isEnabled());
    QCOMPARE(panel.lblLevelInfo->geometry(), label);
    QVERIFY(panel.lblLevelInfo->text().isEmpty());
    QVERIFY(panel.lblLevelInfo->font().bold());
    QCOMPARE(panel.lblLevelInfo->palette().color(QPalette::WindowText), QColor(0, 0, 255));
    QCOMPARE(panel.Gauge->geometry(), gauge);
    QVERIFY(panel.Gauge->isHidden());
    QCOMPARE(panel.Gauge->value(), 0);
    // The two timers work in turn: TimerStart runs from the load, while Timer stays idle until the
    // level has been shown.
    QCOMPARE(panel.TimerStart->interval(), 500);
    QVERIFY(panel.TimerStart->isActive());
    QCOMPARE(panel.Timer->interval(), 1000);
    QVERIFY(!panel.Timer->isActive());
    QVERIFY(!panel.picBackground->pixmap().isNull());
    QCOMPARE(panel.picBackground->pixmap().size(), QSize(200, 150));
    // Only the engine run closes it.
    panel.close();
    QVERIFY(panel.isVisible());
}

void EngineWindowsTest::waitLevels_data() {
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("text");
    // The bar's maximum; zero where the level shows no bar.
    QTest::addColumn<int>("maximum");
    QTest::newRow("level 0") << 0 << "" << 0;
    QTest::newRow("level 1") << 1 << "5 sec. Max." << 5;
    // The bar's maximum is not the number in the text: level 2 says 5 seconds but fills in 15
    // steps, and level 4 says 60 but takes 120. Only at level 1 do the two agree.
    QTest::newRow("level 2") << 2 << "5 sec. Max." << 15;
    QTest::newRow("level 3") << 3 << "15 sec. Max." << 30;
    QTest::newRow("level 4") << 4 << "60 sec. Max." << 120;
    QTest::newRow("level 5") << 5 << "??? Max Time." << 0;
}

void EngineWindowsTest::waitLevels() {
    QFETCH(int, level);
    QFETCH(QString, text);
    QFETCH(int, maximum);

    EngineGame game(Blue, level);
    frmWait panel(game.Decl, *game.Window);
    panel.Form_Load();
    // Needed for the check on the bar below, since isVisible is false for a child while its window
    // is hidden.
    panel.show();
    // Calls the handler directly to save the half-second wait. The handler has to stop its own
    // timer, or it would fire again every 500 ms.
    panel.TimerStart_Timer();
    QVERIFY(!panel.TimerStart->isActive());
    QCOMPARE(panel.lblLevelInfo->text(), text);
    QCOMPARE(panel.Gauge->isVisible(), maximum > 0);
    QCOMPARE(panel.Timer->isActive(), maximum > 0);
    if (maximum == 0)
        return;
    QCOMPARE(panel.Gauge->maximum(), maximum);
    // One step a second until full, then full.
    for (int second = 1; second <= maximum + 3; ++second) {
        panel.Timer_Timer();
        // With a maximum of 5 the loop makes 8 steps: the value goes 1, 2, 3, 4, 5 and then stays
        // at 5 for the last three.
        QCOMPARE(panel.Gauge->value(), std::min(second, maximum));
    }
    panel.Form_Unload();
    QVERIFY(!panel.Timer->isActive());
}

void EngineWindowsTest::waitRunsOnItsTimers() {
    // Half a second after the load the level shows; the bar then moves once a second.
    EngineGame game(Blue, 3);
    frmWait panel(game.Decl, *game.Window);
    panel.Form_Load();
    panel.show();
    // The QTRY macros process events while they poll, which lets the real timers fire. The limits
    // are upper bounds well above the expected 0.5 seconds here and about 2 more for the bar.
    QTRY_COMPARE_WITH_TIMEOUT(panel.lblLevelInfo->text(), QString("15 sec. Max."), 3000);
    QVERIFY(panel.Gauge->isVisible());
    QCOMPARE(panel.Gauge->value(), 0);
    // Polling for exactly 2 works because the bar holds each value for about a second, far longer
    // than the gap between polls.
    QTRY_COMPARE_WITH_TIMEOUT(panel.Gauge->value(), 2, 5000);
}

void EngineWindowsTest::gameStart_data() {
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("leave");
    QTest::addColumn<bool>("localGameBefore");
    QTest::addColumn<bool>("fromMenu");

    QTest::newRow("Cancel ends a local game") << QString() << "Cancel" << true << false;
    QTest::newRow("close box") << QString() << "close" << false << false;
    QTest::newRow("engine Red") << "Red"
                                << "OK" << true << false;
    QTest::newRow("engine Blue moves at once") << "Blue"
                                               << "OK" << false << false;
    // The menu entry, whose tick the handler sets.
    QTest::newRow("menu, Cancel") << QString() << "Cancel" << false << true;
    QTest::newRow("menu, OK") << "Red"
                              << "OK" << true << true;
}

void EngineWindowsTest::gameStart() {
    QFETCH(QString, side);
    QFETCH(QString, leave);
    QFETCH(bool, localGameBefore);
    QFETCH(bool, fromMenu);

    EngineGame game;
    frmMain& window = *game.Window;
    game.Decl.CompGame = 0;
    game.Decl.CompSide = 0;
    // Spoils the position at column 5, row 7, the square the king's pawn leaves in the engine's
    // move below. The later comparisons with StartRows then pass only if the board was set up
    // again, even after Cancel.
    game.Decl.Board(5, 7) = NoPiece;
    // Imitates a running two-player game by its flag, menu tick and clock, which must all be off
    // again when the setup is cancelled.
    if (localGameBefore) {
        game.Decl.GameOn = FlagTrue;
        window.mnu2PlayerGame->setChecked(true);
        window.TimerGame->start();
    }
    // The engine, when it moves, plays the king's pawn.
    QVERIFY(game.StandIn({"copy answer.txt output.dat", "copy done.txt game.001"},
                         "setboard rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR/ b kqKQ -\r\n"));
    ModalAnswerer answerer(Setup(side, 2, leave));
    // Triggering a checkable action flips its tick before the handler runs, while a direct call
    // does not. The tick must come out the same by both ways.
    if (fromMenu)
        window.mnu1PlayerGame->trigger();
    else
        window.mnu1PlayerGame_Click();

    // Has to come before the next check: a failed comparison leaves the test, so front is not
    // called on an empty list.
    QCOMPARE(answerer.Count(), 1);
    QCOMPARE(answerer.Seen.front().Title, QString("Game Setup"));
    QCOMPARE(window.mnu2PlayerGame->isChecked(), false);
    if (leave != "OK") {
        QCOMPARE(window.windowTitle(), QString("Halvex"));
        QCOMPARE(window.mnu1PlayerGame->isChecked(), false);
        QCOMPARE(game.Decl.GameOn, FlagFalse);
        QCOMPARE(game.Decl.CompGame, FlagFalse);
        QVERIFY(!window.TimerGame->isActive());
        QCOMPARE(RowsOf(game.Decl.Board), StartRows);
        QVERIFY(!QFile::exists(game.Engine("standin.ran")));
        return;
    }
    QCOMPARE(window.windowTitle(), QString("Halvex - 1 Player vs Computer"));
    QCOMPARE(window.mnu1PlayerGame->isChecked(), true);
    QCOMPARE(game.Decl.GameOn, FlagTrue);
    QCOMPARE(game.Decl.NetGame, FlagFalse);
    QCOMPARE(game.Decl.CompGame, FlagTrue);
    QCOMPARE(int(game.Decl.CompLevel), 2);
    QVERIFY(!window.cmdWaitforPlayer->isEnabled());
    QVERIFY(!window.cmdConnect->isEnabled());
    QVERIFY(window.TimerGame->isActive());
    // Two seconds are allowed for rounding and for the time spent since the start: a stored 100
    // passes against 102 but not against 103.
    QVERIFY(std::abs(game.Decl.GameStartTime - RoundedNow()) <= 2);
    QVERIFY(std::abs(game.Decl.ClockMark - RoundedNow()) <= 2);
    QVERIFY(window.mnuLoadGame->isEnabled());
    QVERIFY(window.mnuSaveGame->isEnabled());
    if (side == "Red") {
        // The player moves first, from the start position; the engine has not run.
        QCOMPARE(game.Decl.CompSide, Red);
        QCOMPARE(game.Decl.Turn, Blue);
        QVERIFY(window.imgPlayer1Turn->isVisible());
        QVERIFY(window.imgPlayer2Turn->isHidden());
        QCOMPARE(window.lblGameTime->text(), QString("0:00:00"));
        QCOMPARE(window.lblPlayer1time->text(), QString("0:00:00"));
        QCOMPARE(window.lblPlayer2time->text(), QString("0:00:00"));
        QCOMPARE(RowsOf(game.Decl.Board), StartRows);
        QVERIFY(!QFile::exists(game.Engine("standin.ran")));
    } else {
        // Only the "engine Blue" row gets here. Nothing waits before these checks, so the engine's
        // move must be on the board by the time the menu handler returns.
        QCOMPARE(game.Decl.CompSide, Blue);
        QVERIFY(QFile::exists(game.Engine("standin.ran")));
        QCOMPARE(RowsOf(game.Decl.Board),
                 QStringList({"rnbqkbnr", "pppppppp", "........", "........", "....P...",
                              "........", "PPPP.PPP", "RNBQKBNR"}));
    }
}

void EngineWindowsTest::setupOpensAfresh() {
    // A second game opens the dialog with its first choices again, while the last accepted
    // level stays until OK.
    EngineGame game;
    game.Decl.CompGame = 0;
    int opened = 0;
    // Captures by reference, so game and opened are declared first and outlive the answerer.
    ModalAnswerer answerer([&](QWidget& modal) {
        auto* dialog = qobject_cast<frmCompGame*>(&modal);
        if (!dialog) {
            modal.close();
            return;
        }
        ++opened;
        if (opened == 1) {
            dialog->OptPosition[1]->setChecked(true);
            dialog->SliderDifficulty->setValue(3);
            dialog->cmdOK->click();
            return;
        }
        QVERIFY(dialog->OptPosition[1]->isChecked());
        QCOMPARE(dialog->SliderDifficulty->value(), frmCompGame::InitialDifficulty);
        QCOMPARE(int(game.Decl.CompLevel), 3);
        dialog->cmdCancel->click();
    });
    game.Window->mnu1PlayerGame_Click();
    QCOMPARE(int(game.Decl.CompLevel), 3);
    game.Window->mnu1PlayerGame_Click();
    QCOMPARE(opened, 2);
    QCOMPARE(int(game.Decl.CompLevel), 3);
    // The first OK had made this an engine game; cancelling the second setup ends it but keeps its
    // level of 3.
    QCOMPARE(game.Decl.CompGame, FlagFalse);
}

// The moc include below is needed because a class with Q_OBJECT is defined in this source file and
// not in a header; without it the class's meta-object code would be missing at link time.
ORVIK_TEST(EngineWindowsTest)
#include "tst_enginewindows.moc"
