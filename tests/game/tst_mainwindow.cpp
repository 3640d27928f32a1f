/*
 * Loads the main window on prepared settings and checks what a user would find: positions and
 * texts, menus, the state after loading, the closing of the sockets and the place on the screen. A
 * test fills a Declarations with StartValues, changes the fields it is about and then calls
 * LoadedMain, which reads them and writes the start state back into the same object. Changes meant
 * for loading therefore have to come before that call.
 */
#include "CenterOnMain.h"
#include "GameFixture.h"
#include "InterfaceFont.h"
#include "PictureBox.h"
#include "TestRegistry.h"
#include "Wave.h"
#include "dsSocket.h"

#include <QAction>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace Orvik;

// In each test the Declarations is declared before the window and so outlives it. Keep that order,
// because the window works on this object and not on settings of its own.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // Positions are in pixels within the client area, whereas the frame size includes the title
    // bar and borders and so depends on the window manager and its theme.
    void layout() {
        Declarations decl;
        StartValues(decl);
        auto window = LoadedMain(decl);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->windowTitle(), QString("Halvex"));
        // The frame is added by the window system some time after the window is shown, so the size
        // is polled until it fits or the time runs out.
        QTRY_COMPARE(window->frameGeometry().size(), QSize(635, 447));
        QCOMPARE(window->font().family(), QString("DejaVu Sans"));
        QCOMPARE(window->font().pointSize(), 8);
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(window->windowFlags() & Qt::WindowMinimizeButtonHint);

        QCOMPARE(window->picBoard->geometry(), QRect(0, 0, 418, 400));
        QCOMPARE(window->imgPlayer1Turn->geometry(), QRect(424, 0, 200, 23));
        QVERIFY(window->imgPlayer1Turn->isHidden());
        QVERIFY(window->imgPlayer2Turn->isHidden());
        QCOMPARE(window->cmdWaitforPlayer->geometry(), QRect(424, 25, 97, 25));
        QCOMPARE(window->cmdWaitforPlayer->text(), QString("Wait for Player"));
        QCOMPARE(window->cmdConnect->geometry(), QRect(528, 25, 97, 25));
        QCOMPARE(window->lblConnect->geometry(), QRect(428, 56, 73, 17));
        QCOMPARE(window->lblConnect->text(), QString("Connect to:"));
        QCOMPARE(window->txtIPaddress->geometry(), QRect(504, 53, 121, 17));
        QCOMPARE(window->txtIPaddress->text(), QString("0.0.0.0"));
        QCOMPARE(window->FrameTimer->geometry(), QRect(424, 77, 201, 81));
        QCOMPARE(window->txtChat->geometry(), QRect(424, 160, 201, 20));
        QVERIFY(!window->txtChat->isEnabled());
        QCOMPARE(window->textInfo->geometry(), QRect(424, 184, 201, 217));
        QCOMPARE(window->cmdMove->geometry(), QRect(8, 16, 57, 25));
        QVERIFY(!window->cmdMove->isEnabled());
        QCOMPARE(window->cmdCancelMove->geometry(), QRect(8, 48, 57, 25));
        QCOMPARE(window->lblPlayer1Time2->geometry(), QRect(80, 32, 57, 17));
        QCOMPARE(window->lblPlayer1Time2->text(), QString("Player 1:"));
        QCOMPARE(window->lblGameTime->geometry(), QRect(144, 16, 46, 17));
        QCOMPARE(window->lblPlayer2Time2->geometry(), QRect(80, 48, 57, 17));
        QCOMPARE(window->lblPlayer1time->text(), QString("0:00:00"));
        // The panel below the menu bar holds the log's lower edge.
        QVERIFY(window->centralWidget()->height() >= 401);
    }

    void largeFonts() {
        Declarations decl;
        StartValues(decl);
        // A twip is 1/1440 inch, so 12 twips a pixel mean 120 dots per inch, against 96 at the
        // usual 15. The window then uses shorter captions and its own positions: "Connect to:"
        // becomes "To IP:" and moves from x 428 to 400.
        decl.TwipsX = 12;
        decl.TwipsY = 12;
        auto window = LoadedMain(decl);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QTRY_COMPARE(window->frameGeometry().size(), QSize(635, 457));
        QCOMPARE(window->lblPlayer1Time2->text(), QString("Plr 1"));
        QCOMPARE(window->lblPlayer2Time2->text(), QString("Plr 2"));
        QCOMPARE(window->lblConnect->text(), QString("To IP:"));
        QCOMPARE(window->lblConnect->x(), 400);
        QCOMPARE(window->lblPlayer1Time2->x(), 60);
        QCOMPARE(window->lblPlayer2Time2->geometry().topLeft(), QPoint(60, 57));
        QCOMPARE(window->lblGameTime->geometry(), QRect(140, 20, 58, 21));
        QCOMPARE(window->lblPlayer1time->geometry(), QRect(140, 58, 58, 21));
        QCOMPARE(window->cmdMove->height(), 21);
        QCOMPARE(window->cmdCancelMove->geometry(), QRect(10, 50, 71, 21));
    }

    // Sets fields to values that differ from the expected start state, to tell those that loading
    // resets (turn, receive buffer, board) from those it takes over (sound, piece and board type,
    // level).
    void stateAfterLoad() {
        Declarations decl;
        StartValues(decl);
        decl.SoundOn = 0;
        decl.PieceType = 0;
        decl.BoardType = 0;
        decl.Turn = Blue;
        decl.Board(9, 1) = Queen; // the tray is not touched by the reset
        decl.RecvBuffer = "left over";
        decl.CompLevel = 3;
        auto window = LoadedMain(decl);
        QCOMPARE(decl.Turn, Red);
        QCOMPARE(decl.LocalAddress, QString("0.0.0.0"));
        QCOMPARE(decl.BoardReady, FlagTrue);
        QCOMPARE(decl.ClickMode, ClickNormal);
        QCOMPARE(decl.CRLF, QString("\r\n"));
        QVERIFY(decl.RecvBuffer.empty());
        QCOMPARE(decl.LastKey, QChar(0));
        QCOMPARE(decl.CompLevel, std::int16_t(3));
        QCOMPARE(decl.Board(9, 1), NoPiece); // the start position empties it afterwards
        QCOMPARE(decl.Board(5, 8), PieceCode(-King));
        QVERIFY(!window->mnuSound->isChecked());
        // The alternate entries are ticked when the stored type is 0, so here a zero turns a tick
        // on, while a zero in SoundOn takes one away.
        QVERIFY(window->mnuAlternatePieces->isChecked());
        QVERIFY(window->mnuAlternateBoard->isChecked());
        QVERIFY(window->mnuTimers->isChecked());
        QCOMPARE(window->MMSndMove->WaveFile(), decl.ProgramPath("\\data\\move.wav"));
        QCOMPARE(window->MMSndMoveDone->WaveFile(), decl.ProgramPath("\\data\\move2.wav"));
        // A length above zero shows that the wave file was really found and read, which the stored
        // path alone would not prove.
        QVERIFY(window->MMSndCheck->ClipMilliseconds() > 0);
    }

    void menus() {
        Declarations decl;
        StartValues(decl);
        auto window = LoadedMain(decl);
        QCOMPARE(window->mnuFile->title(), QString("&File"));
        QCOMPARE(window->mnuSaveSettings->text(), QString("S&ave Settings"));
        QCOMPARE(window->mnuFlipBoard->text(), QString("&Flip Board"));
        QCOMPARE(window->mnuFlipBoard->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F));
        QVERIFY(!window->mnuFlipBoard->isChecked());
        QVERIFY(window->mnuSound->isChecked());
        QVERIFY(!window->mnuLoadGame->isEnabled());
        QVERIFY(!window->mnuSaveGame->isEnabled());
        const QList<QAction*> options = window->mnuOptions->actions();
        // actions() counts separators and submenus as well, so adding even a separator changes
        // these numbers, and one placed further up shifts the positions checked next.
        QCOMPARE(options.size(), 7);
        QCOMPARE(options.at(2), window->mnuFlipBoard);
        QCOMPARE(options.at(6), window->mnuAlternateBoard);
        QCOMPARE(window->mnuFile->actions().size(), 10);
        QCOMPARE(window->mnuHelpMain->actions().size(), 4);
    }

    void unloadClosesTheSockets() {
        Declarations decl;
        StartValues(decl);
        auto window = LoadedMain(decl);
        window->show();
        window->Socket1->BindAddress(QStringLiteral("127.0.0.1"));
        // Port 0 lets the system pick a free port, so the test cannot collide with another
        // program. The loopback address keeps the listener on this machine.
        window->Socket1->LocalPort(0);
        QCOMPARE(window->Socket1->Action(dsSocket::ActionListen), 0);
        QCOMPARE(window->Socket1->State(), dsSocket::StateListening);
        window->close();
        // Closing the window ends the listening while the window object still exists, so the
        // socket's state can be read here.
        QCOMPARE(window->Socket1->State(), dsSocket::StateClosed);
        QCOMPARE(window->Socket2->State(), dsSocket::StateClosed);
    }

    void placement() {
        Declarations decl;
        StartValues(decl);
        // Stored positions are in twips: 200 * 15 = 3000 twips give 200 pixels. The -1 for y is an
        // ordinary position, and -1 / 15 comes to 0 in whole pixels.
        decl.WindowXPos = 200 * 15;
        decl.WindowYPos = -1;
        auto placed = LoadedMain(decl);
        QCOMPARE(placed->pos(), QPoint(200, 0)); // -1 twip is no whole pixel

        // An x of -1 asks for centring, and the stored y is then ignored: 4500 twips would have
        // been 300 pixels.
        decl.WindowXPos = -1;
        decl.WindowYPos = 4500;
        auto centred = LoadedMain(decl);
        const QRect screen = centred->screen()->geometry();
        // One pixel of tolerance is needed because the centre of a rectangle with an even side
        // falls between two pixels and is rounded.
        QVERIFY(std::abs(centred->frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(std::abs(centred->frameGeometry().center().y() - screen.center().y()) <= 1);

        QDialog dialog;
        dialog.resize(100, 50);
        CenterOnMain(dialog, *centred);
        QVERIFY(std::abs(dialog.frameGeometry().center().x() -
                         centred->frameGeometry().center().x()) <= 1);
        QVERIFY(std::abs(dialog.frameGeometry().center().y() -
                         centred->frameGeometry().center().y()) <= 1);
    }
};

ORVIK_TEST(MainWindowTest)
#include "tst_mainwindow.moc"
