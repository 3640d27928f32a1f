/*
 * Triggers the main window's menu entries and shortcuts in a LocalGame, whose constructor leaves a
 * game running, and checks the ticks, enabled states and Decl values that follow. Since
 * mnu2PlayerGame both starts and ends a game, a test has to keep count of its triggers: the first
 * one after construction ends the game and the next starts another. Modal windows are answered by
 * a ModalAnswerer that must exist before the entry is triggered. The ways out of the program, the
 * desktop's URL opener and EndProgram, are replaced by recorders.
 */
#include "LocalGame.h"
#include "ModalAnswerer.h"
#include "TestRegistry.h"
#include "dsSocket.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

using namespace Orvik;

// Takes the URLs that the desktop's opener is handed, in place of a browser.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    QList<QUrl> Opened;
public slots:
    // setUrlHandler() finds this by its name through the meta-object system, so it must stay an
    // invokable slot that takes a single QUrl.
    void open(const QUrl& url) { Opened << url; }
};

// The game entries' states as each game start and end leaves them, shortcuts, and the small
// entries of the Help menu and Quit.
class MenusTest : public QObject {
    Q_OBJECT

    struct GameMenus {
        // NetButtonsEnabled is true when both connection buttons are enabled. A false value may
        // mean that just one is disabled, so the check of a running game looks at the two buttons
        // one by one.
        bool LocalTicked, EngineTicked, LoadEnabled, SaveEnabled, NetButtonsEnabled;
        QString Caption;
    };
    static GameMenus Menus(const LocalGame& game) {
        const frmMain& w = *game.Window;
        return {w.mnu2PlayerGame->isChecked(),
                w.mnu1PlayerGame->isChecked(),
                w.mnuLoadGame->isEnabled(),
                w.mnuSaveGame->isEnabled(),
                w.cmdWaitforPlayer->isEnabled() && w.cmdConnect->isEnabled(),
                w.windowTitle()};
    }

private slots:
    // Tests close their window while the process goes on to the next one; Qt would otherwise ask
    // the application to quit when the last window closes.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void gameStartAndEnd() {
        LocalGame game; // started from the menu
        GameMenus menus = Menus(game);
        QVERIFY(menus.LocalTicked);
        QVERIFY(!menus.EngineTicked);
        QVERIFY(menus.LoadEnabled);
        QVERIFY(menus.SaveEnabled);
        QVERIFY(!game.Window->cmdWaitforPlayer->isEnabled());
        QVERIFY(!game.Window->cmdConnect->isEnabled());
        QCOMPARE(menus.Caption, QString("Halvex - 2 Player, Local Game"));
        QCOMPARE(game.Decl.GameOn, FlagTrue);
        QCOMPARE(game.Decl.NetGame, FlagFalse);
        QCOMPARE(game.Decl.CompGame, FlagFalse);
        QCOMPARE(game.Decl.CompSide, Side(0));
        QCOMPARE(game.Decl.Turn, Blue);
        QVERIFY(!game.Window->imgPlayer1Turn->isHidden());
        QVERIFY(game.Window->imgPlayer2Turn->isHidden());

        // Blue's move passes the turn to Red and the click selects a Red pawn, so the end has a
        // moved piece, a selection and a changed turn to deal with.
        game.Play(5, 7, 5, 5);
        game.Click(5, 2);
        game.Window->mnu2PlayerGame->trigger(); // the second click ends the game
        menus = Menus(game);
        QVERIFY(!menus.LocalTicked);
        QVERIFY(!menus.EngineTicked);
        QVERIFY(!menus.LoadEnabled);
        QVERIFY(!menus.SaveEnabled);
        QVERIFY(menus.NetButtonsEnabled);
        QCOMPARE(menus.Caption, QString("Halvex"));
        QCOMPARE(game.Decl.GameOn, FlagFalse);
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
        // The pawn that went to (5, 5) is back on its starting square: ending resets the board,
        // while Turn below keeps Red.
        QCOMPARE(game.Decl.Board(5, 7), PieceCode(-Pawn));
        QVERIFY(game.ScreenShowsBoard());
        QVERIFY(game.Window->imgPlayer1Turn->isHidden());
        QVERIFY(game.Window->imgPlayer2Turn->isHidden());
        QCOMPARE(game.Decl.Turn, Red); // as the game left it

        game.Window->mnu2PlayerGame->trigger(); // and a third starts a new one
        QVERIFY(Menus(game).LocalTicked);
        QCOMPARE(game.Decl.Turn, Blue);
    }

    void localStartAfterAnEngineGame() {
        LocalGame game;
        // Ends the game that LocalGame began, so that the trigger further down is a start and not
        // an end.
        game.Window->mnu2PlayerGame->trigger();
        // As an engine game leaves the entries.
        game.Window->mnu1PlayerGame->setChecked(true);
        game.Decl.CompGame = FlagTrue;
        game.Decl.CompSide = Red;
        game.Window->mnu2PlayerGame->trigger();
        const GameMenus menus = Menus(game);
        QVERIFY(menus.LocalTicked);
        QVERIFY(!menus.EngineTicked);
        QCOMPARE(game.Decl.CompGame, FlagFalse);
        QCOMPARE(game.Decl.CompSide, Side(0));
        // Red's pieces may be moved by the second player again.
        game.Play(5, 7, 5, 5);
        game.Click(5, 2);
        QCOMPARE(game.EntryState(), LocalGame::PieceSelected());
    }

    void endingAGameDropsATentativeMove() {
        LocalGame game;
        game.Click(5, 7);
        game.Click(5, 5);
        QCOMPARE(game.EntryState(), LocalGame::TentativeMove());
        game.Window->mnu2PlayerGame->trigger();
        QCOMPARE(game.Decl.MovePending, FlagFalse);
        game.Window->mnu2PlayerGame->trigger();
        // In the new game the second click places a move at once.
        game.Click(4, 7);
        game.Click(4, 5);
        QCOMPARE(game.EntryState(), LocalGame::TentativeMove());
        QCOMPARE(game.Decl.Board(4, 5), PieceCode(-Pawn));
    }

    void shortcuts() {
        LocalGame game;
        game.Window->mnu2PlayerGame->trigger(); // no game: Load and Save disabled
        // Qt delivers these shortcuts to the active window, so the test waits for activation
        // before it sends keys.
        game.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(game.Window.get()));
        QSignalSpy load(game.Window->mnuLoadGame, &QAction::triggered);
        QSignalSpy save(game.Window->mnuSaveGame, &QAction::triggered);
        QTest::keyClick(game.Window.get(), Qt::Key_L, Qt::ControlModifier);
        QTest::keyClick(game.Window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(load.count(), 0);
        QCOMPARE(save.count(), 0);

        // An enabled entry's shortcut runs its handler; disabled, as around a network game, it
        // does nothing.
        QTest::keyClick(game.Window.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(game.Decl.GameOn, FlagTrue);
        QVERIFY(game.Window->mnu2PlayerGame->isChecked());
        {
            ModalAnswerer answerer; // cancels the file dialog that loading opens
            QTest::keyClick(game.Window.get(), Qt::Key_L, Qt::ControlModifier);
        }
        QCOMPARE(load.count(), 1);
        // The file dialog took the activation from the main window; without it the next key would
        // do nothing for the wrong reason.
        game.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(game.Window.get()));
        // A game is running, so a shortcut that still worked would end it: GameOn would turn false
        // and the tick would go.
        game.Window->mnu2PlayerGame->setEnabled(false);
        QTest::keyClick(game.Window.get(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(game.Decl.GameOn, FlagTrue);
        QVERIFY(game.Window->mnu2PlayerGame->isChecked());

        // Ctrl+R restarts.
        game.Play(5, 7, 5, 5);
        // Play left Red to move and a pawn on (5, 5), so both checks fail if the restart does not
        // run.
        QTest::keyClick(game.Window.get(), Qt::Key_R, Qt::ControlModifier);
        QCOMPARE(game.Decl.Turn, Blue);
        QCOMPARE(game.Decl.Board(5, 5), NoPiece);
    }

    // Each row gives the tick and SoundOn before and after the click, with -1 for sound on and 0
    // for off. In the last row the two disagree at first: the click takes the tick from true to
    // false and SoundOn stays 0, whereas a handler that merely inverted SoundOn would give -1.
    void soundEntry_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<int>("soundOn");
        QTest::addColumn<bool>("tickedAfter");
        QTest::addColumn<int>("soundOnAfter");
        QTest::newRow("on to off") << true << -1 << false << 0;
        QTest::newRow("off to on") << false << 0 << true << -1;
        // A notice switched sound off after a failure: the tick decides, the click unticks.
        QTest::newRow("ticked but silenced") << true << 0 << false << 0;
    }

    void soundEntry() {
        QFETCH(bool, ticked);
        QFETCH(int, soundOn);
        LocalGame game;
        // setChecked() does not emit triggered, so tick and flag can be set apart; trigger() then
        // flips the tick before the handler runs.
        game.Window->mnuSound->setChecked(ticked);
        game.Decl.SoundOn = Flag(soundOn);
        game.Window->mnuSound->trigger();
        QTEST(game.Window->mnuSound->isChecked(), "tickedAfter");
        QTEST(int(game.Decl.SoundOn), "soundOnAfter");
    }

    void help() {
        LocalGame game;
        UrlCatcher catcher;
        // From here openUrl() hands file URLs to the catcher. The registration holds for the whole
        // process, so it is removed again below while the catcher still exists.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
        QTemporaryDir folder;
        game.Decl.ProgramFolder = folder.path();

        // Without the page the program says so and goes on.
        {
            ModalAnswerer answerer;
            game.Window->mnuHelp->trigger();
            QCOMPARE(answerer.Count(), 1);
            QCOMPARE(answerer.Seen.front().Title, QString("Help"));
            QVERIFY(answerer.Seen.front().Text.contains(folder.filePath("orvik.html")));
        }
        QVERIFY(catcher.Opened.isEmpty());

        // With it the desktop's opener gets the page and nothing waits.
        QFile page(folder.filePath("orvik.html"));
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<html></html>");
        page.close();
        {
            ModalAnswerer answerer;
            game.Window->mnuHelp->trigger();
            QCOMPARE(catcher.Opened.size(), 1);
            QCOMPARE(catcher.Opened.front(), QUrl::fromLocalFile(folder.filePath("orvik.html")));
            // Gives a message box that opens late the time to appear; without the wait a count of
            // 0 would say little.
            QTest::qWait(50);
            QCOMPARE(answerer.Count(), 0);
        }
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(game.Decl.GameOn, FlagTrue);
    }

    void aboutAndPieces_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("window");
        QTest::newRow("About") << "About"
                               << "Orvik::frmAbout";
        QTest::newRow("Piece Description") << "Piece Description"
                                           << "Orvik::frmPieces";
    }

    void aboutAndPieces() {
        QFETCH(QString, entry);
        QFETCH(QString, window);
        LocalGame game;
        ModalAnswerer answerer;
        (entry == "About" ? game.Window->mnuAbout : game.Window->mnuPieces)->trigger();
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(answerer.Seen.front().ClassName, window);
    }

    void quit() {
        LocalGame game;
        int ended = 0;
        // Starts as listening, the state set up below, so the last check passes only if EndProgram
        // ran and found the socket closed.
        int stateAtEnd = dsSocket::StateListening;
        game.Window->EndProgram = [&] {
            ++ended;
            stateAtEnd = game.Window->Socket1->State();
        };
        game.Window->Socket1->BindAddress(QStringLiteral("127.0.0.1"));
        // Port 0 lets the system choose a free port, so a port already in use cannot fail the
        // test.
        game.Window->Socket1->LocalPort(0);
        QCOMPARE(game.Window->Socket1->Action(dsSocket::ActionListen), 0);
        game.Window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(game.Window.get()));
        QTest::keyClick(game.Window.get(), Qt::Key_Q, Qt::ControlModifier);
        QCOMPARE(ended, 1);
        // The unload has closed the connection before the end.
        QCOMPARE(stateAtEnd, dsSocket::StateClosed);
    }

    void quitFromAModalWindow() {
        // Quit ends the program inside the modal window's own loop, not after it returns.
        LocalGame game;
        bool modalOpen = false;
        int ended = 0;
        // Looks for a modal window at the moment of the end; once trigger() has returned it would
        // be too late to tell.
        game.Window->EndProgram = [&] {
            ++ended;
            modalOpen = QApplication::activeModalWidget() != nullptr;
        };
        // Quits while the About window is open. EndProgram returns here, so the window has to be
        // closed by hand or trigger() would not come back.
        ModalAnswerer answerer([&](QWidget& modal) {
            game.Window->mnuQuit_Click();
            modal.close();
        });
        game.Window->mnuAbout->trigger();
        QCOMPARE(answerer.Count(), 1);
        QCOMPARE(ended, 1);
        QVERIFY(modalOpen);
    }
};

ORVIK_TEST(MenusTest)
#include "tst_menus.moc"
