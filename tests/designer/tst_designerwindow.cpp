/*
 * Drives the designer window with simulated clicks, menu triggers and direct calls, then checks
 * the state in Decl together with the picture on picBoard. Qt Test runs a _data function first and
 * then its partner once per row; the test bodies build a fresh Designer each time, so no row
 * depends on another. Board pixels map to cells by whole division: column x / 50 + 1, row y / 50 +
 * 1, where column 9 is the visible strip of the tray. Tests that write Board directly ask for the
 * redraw themselves before they compare pictures.
 */
#include "DesignerFixture.h"
#include "ModalAnswerer.h"
#include "PieceStart.h"
#include "TestRegistry.h"

#include <QAction>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

using Plexan::frmMain;

// The designer's window: its layout and menus, the palette and turn choice, editing with the
// mouse, the two board commands, drawing, help and quitting.
class tst_DesignerWindow : public QObject {
    Q_OBJECT
private slots:
    void startState();
    void layout_data();
    void layout();
    void menus();
    void palette_data();
    void palette();
    void clicks_data();
    void clicks();
    void drawing();
    void turnChoice();
    void boardCommands_data();
    void boardCommands();
    void help_data();
    void help();
    void quit_data();
    void quit();
};

// Pins the defaults other tests lean on: help() clicks the board without choosing a piece and
// expects the King. The grid comparison covers the tray cells as well as the squares.
void tst_DesignerWindow::startState() {
    Designer designer;
    const Plexan::Declarations& decl = designer.Decl;
    QCOMPARE(decl.Board, BoardGrid{});
    QCOMPARE(decl.SelectedPiece, King);
    QCOMPARE(decl.Turn, Red);
    QCOMPARE(decl.ClickMode, Plexan::ClickNormal);
    QCOMPARE(decl.RedSeconds, 0);
    QCOMPARE(decl.BlueSeconds, 0);
    QVERIFY(designer.Window->OptPieces[0]->isChecked());
    QVERIFY(designer.Window->OptPlayer[0]->isChecked());
    // The empty board is the clean marble board.
    QCOMPARE(designer.Window->picBoard->Image(), designer.Window->picCleanBoard);
}

void tst_DesignerWindow::layout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");
    QTest::newRow("board") << "picBoard" << QRect(0, 0, 418, 400) << QString();
    QTest::newRow("frame") << "FramePieces" << QRect(424, 0, 185, 137) << "Piece Selection";
    static const char* const kinds[6] = {"King", "Queen", "Rook", "Bishop", "Knight", "Pawn"};
    // Two columns of six options: index 7 gives x = 104, y = 24 + 16 * 1 = 40 and the caption
    // "Queen". geometry() is relative to the parent widget, so moving a control to another parent
    // changes the numbers needed here.
    for (int index = 0; index < 12; ++index)
        QTest::addRow("OptPieces(%d)", index)
            << QStringLiteral("OptPieces%1").arg(index)
            << QRect(index < 6 ? 8 : 104, 24 + 16 * (index % 6), 73, 17) << kinds[index % 6];
    QTest::newRow("Turn P1") << "OptPlayer0" << QRect(432, 144, 81, 25) << "Turn P1";
    QTest::newRow("Turn P2") << "OptPlayer1" << QRect(528, 144, 81, 25) << "Turn P2";
    QTest::newRow("clear") << "cmdClear" << QRect(424, 176, 185, 33) << "Clear Board";
    QTest::newRow("reset") << "cmdReset" << QRect(424, 216, 185, 33) << "Reset Board";
    QTest::newRow("load") << "cmdLoadBoard" << QRect(424, 256, 185, 33) << "Load Posura";
    QTest::newRow("save") << "cmdSaveBoard" << QRect(424, 296, 185, 33) << "Save Posura";
    QTest::newRow("quit") << "cmdQuit" << QRect(424, 360, 185, 33) << "Quit Plexan";
}

void tst_DesignerWindow::layout() {
    QFETCH(QString, name);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    Designer designer;
    frmMain& window = *designer.Window;
    QCOMPARE(window.windowTitle(), QStringLiteral("Plexan"));
    QCOMPARE(window.centralWidget()->size(), QSize(612, 404));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));

    // The lookup goes by object name, so renaming an object breaks its row even when the member
    // keeps its name. The casts below pick the checks that fit the widget; picBoard is neither a
    // button nor a group box, so its empty caption is not compared.
    auto* control = window.findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), place);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QCOMPARE(button->text(), caption);
    if (auto* frame = qobject_cast<QGroupBox*>(control)) {
        QCOMPARE(frame->title(), caption);
        QVERIFY(frame->font().bold());
    }
    // Qt hands a parent's font down to its children, so options inside the bold frame need their
    // own plain font. mid(9) drops "OptPieces": "OptPieces11" leaves 11, which is not below 6 and
    // so must be blue.
    if (name.startsWith(QStringLiteral("OptPieces"))) {
        QVERIFY(!control->font().bold());
        const bool red = name.mid(9).toInt() < 6;
        QCOMPARE(control->palette().color(QPalette::WindowText),
                 red ? QColor(255, 0, 0) : QColor(0, 0, 255));
    }
}

void tst_DesignerWindow::menus() {
    Designer designer;
    frmMain& window = *designer.Window;
    const QList<QAction*> bar = window.menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->text(), QStringLiteral("File"));
    QCOMPARE(bar[0]->menu(), window.mnuFile);
    QCOMPARE(bar[1], window.mnuHelp);
    QCOMPARE(window.mnuHelp->text(), QStringLiteral("Help"));
    // Help is a plain action on the bar, not a drop-down, so triggering it acts at once; help()
    // relies on that.
    QVERIFY(!window.mnuHelp->menu());

    const QList<QAction*> file = window.mnuFile->actions();
    QCOMPARE(file.size(), 4);
    QCOMPARE(file[0]->text(), QStringLiteral("Load Posura"));
    QVERIFY(file[1] == window.mnuSaveGame && file[1]->text() == QStringLiteral("Save Posura"));
    QVERIFY(file[2]->isSeparator());
    QVERIFY(file[3] == window.mnuQuit && file[3]->text() == QStringLiteral("Quit"));
    for (QAction* entry : file + bar)
        QVERIFY(entry->shortcut().isEmpty());
}

void tst_DesignerWindow::palette_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    // The palette's order is not the order of the codes: the rook is third in the palette but has
    // code 5, so index 2 gives 5 and index 8 gives -5. Blue pieces are the negated codes.
    const int codes[12] = {1, 2, 5, 3, 4, 6, -1, -2, -5, -3, -4, -6};
    for (int index = 0; index < 12; ++index)
        QTest::addRow("OptPieces(%d)", index) << index << codes[index];
}

// Index 11 takes its detour through option 10, because going through itself would leave the second
// click with nothing to change.
void tst_DesignerWindow::palette() {
    QFETCH(int, index);
    QFETCH(int, code);
    Designer designer;
    frmMain& window = *designer.Window;
    // Away from the start choice first, so that every option's own click is what counts.
    ClickControl(window.OptPieces[index == 11 ? 10 : 11]);
    ClickControl(window.OptPieces[index]);
    QCOMPARE(designer.Decl.SelectedPiece, code);
    for (int other = 0; other < 12; ++other)
        QCOMPARE(window.OptPieces[other]->isChecked(), other == index);
    // 175 / 50 + 1 = 4 and 225 / 50 + 1 = 5, so the click must land in column 4, row 5.
    ClickBoard(window, QPoint(175, 225));
    QCOMPARE(designer.Decl.Board(4, 5), code);
}

// "option" is an index into OptPieces, while "before" and "after" are piece codes for the one cell
// under "point". The points sit on cell edges where they can: 249, 349 is the last pixel of column
// 5, row 7.
void tst_DesignerWindow::clicks_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    const int left = Qt::LeftButton;
    const int right = Qt::RightButton;
    QTest::newRow("blue queen at 10,10") << 7 << left << QPoint(10, 10) << 1 << 1 << 0 << -2;
    QTest::newRow("right click at 10,10") << 7 << right << QPoint(10, 10) << 1 << 1 << -2 << 0;
    QTest::newRow("replaces a piece") << 0 << left << QPoint(249, 349) << 5 << 7 << -6 << 1;
    QTest::newRow("last square") << 5 << left << QPoint(399, 399) << 8 << 8 << 0 << 6;
    // Emptying belongs to the right button; the middle one must act like the left. x = 50 is also
    // the first pixel of column 2.
    QTest::newRow("middle button places")
        << 4 << int(Qt::MiddleButton) << QPoint(50, 0) << 2 << 1 << 0 << 4;
    // The strip takes x from 400 to 417, and 417 / 50 + 1 is still 9, so tray columns 10 to 12
    // cannot be reached by a click.
    QTest::newRow("red rook on the strip, 405,120")
        << 2 << left << QPoint(405, 120) << 9 << 3 << 0 << 5;
    QTest::newRow("strip's far corner") << 11 << left << QPoint(417, 399) << 9 << 8 << 0 << -6;
    QTest::newRow("right click on the strip") << 2 << right << QPoint(400, 100) << 9 << 3 << 5 << 0;
}

void tst_DesignerWindow::clicks() {
    QFETCH(int, option);
    QFETCH(int, button);
    QFETCH(QPoint, point);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, before);
    QFETCH(int, after);
    Designer designer;
    frmMain& window = *designer.Window;
    Plexan::Declarations& decl = designer.Decl;
    window.cmdReset_Click();
    decl.Board(column, row) = static_cast<PieceCode>(before);
    // The cell was changed behind the window's back, so the picture is rebuilt before the click.
    // ClearBoard resets the picture and leaves Board alone, unlike the Clear Board command.
    window.ClearBoard();
    window.UpdateBoard();
    // Blue differs from the start value, and the rows place pieces of both sides, so a click that
    // minded or changed the turn would show.
    decl.Turn = Blue;
    ClickControl(window.OptPieces[option]);
    // Copied after the option click, so the snapshot already holds the chosen piece and the board
    // click is the only thing left to compare.
    const Plexan::Declarations was = decl;

    ClickBoard(window, point, static_cast<Qt::MouseButton>(button));
    BoardGrid expected = was.Board;
    expected(column, row) = static_cast<PieceCode>(after);
    QCOMPARE(decl.Board, expected);
    // Nothing but the cell changes: no rule, no flag, no side to move.
    QCOMPARE(decl.Turn, Blue);
    // Cell (1, 1) is the start square of the rook behind this right; the rows that edit it must
    // leave the flag set.
    QCOMPARE(decl.CastleP2QueenSide, FlagTrue);
    QCOMPARE(decl.SelectedPiece, was.SelectedPiece);
    // The picture follows the squares; the tray strip is never drawn.
    QCOMPARE(window.picBoard->Image(), ExpectedPicture(window, decl.Board));

    // A press that is let go off the board is no click.
    const QPoint outside(point.x(), 420);
    // y = 420 lies below the 400 pixels of picBoard. The right-click rows make this telling: their
    // cell is empty by now, so a left click that counted would put the option's piece there.
    QTest::mouseMove(window.picBoard, point);
    QTest::mousePress(window.picBoard, Qt::LeftButton, Qt::NoModifier, point);
    QTest::mouseMove(window.picBoard, outside);
    QTest::mouseRelease(window.picBoard, Qt::LeftButton, Qt::NoModifier, outside);
    QCOMPARE(decl.Board, expected);
}

void tst_DesignerWindow::drawing() {
    Designer designer;
    frmMain& window = *designer.Window;
    BoardGrid& board = designer.Decl.Board;
    board(1, 1) = Rook;
    board(8, 8) = -King;
    board(5, 1) = King;
    board(4, 4) = -Pawn;
    // A code from a hand-made file that names no piece leaves its square clean.
    board(3, 6) = 7;
    // The lowest 16-bit value has no positive 16-bit counterpart, so drawing must not depend on
    // negating a code to find its picture.
    board(6, 2) = -32768;
    board(9, 1) = Queen;
    board(11, 4) = -Rook;

    // The repaint redraws all 64 squares from Board, whatever the picture showed before; only
    // the squares' outer pixels and the strip are not drawn over.
    window.picBoard->Image().fill(Qt::black);
    window.picBoard_Paint();
    QImage expected = ExpectedPicture(window, board);
    const QImage shown = window.picBoard->Image();
    for (int column = 1; column <= 8; ++column)
        for (int row = 1; row <= 8; ++row) {
            // Each 50-pixel square is compared over 45 pixels, leaving 2 at the left and top and 3
            // at the right and bottom. Square (4, 4) is compared from pixel 152 to 196 both ways.
            const QRect inside(50 * (column - 1) + 2, 50 * (row - 1) + 2, 45, 45);
            QVERIFY2(shown.copy(inside) == expected.copy(inside),
                     qPrintable(QStringLiteral("square %1,%2").arg(column).arg(row)));
        }
    // Both pixels must keep the black fill: (0, 0) is the rim of the first square, and (405, 10)
    // lies in tray cell (9, 1), which holds a Queen that must not be drawn.
    QCOMPARE(shown.pixel(0, 0), qRgb(0, 0, 0));
    QCOMPARE(shown.pixel(405, 10), qRgb(0, 0, 0));
    // The token pieces are drawn: the red rook's square is no longer clean.
    QVERIFY(expected.copy(2, 2, 45, 45) != window.picCleanBoard.copy(2, 2, 45, 45));

    // ClearBoard brings back the rims and the strip too, so here the whole picture can be
    // compared, not just the insides.
    window.ClearBoard();
    window.UpdateBoard();
    QCOMPARE(window.picBoard->Image(), expected);
}

void tst_DesignerWindow::turnChoice() {
    Designer designer;
    frmMain& window = *designer.Window;
    // A choice other than the default King, so that a turn click which disturbed the palette would
    // be noticed further down.
    ClickControl(window.OptPieces[4]);
    ClickControl(window.OptPlayer[1]);
    QCOMPARE(designer.Decl.Turn, Blue);
    QVERIFY(!window.OptPlayer[0]->isChecked());
    ClickControl(window.OptPlayer[0]);
    QCOMPARE(designer.Decl.Turn, Red);
    QVERIFY(!window.OptPlayer[1]->isChecked());
    // The two choices are independent of each other.
    QVERIFY(window.OptPieces[4]->isChecked());
    QCOMPARE(designer.Decl.SelectedPiece, Knight);
    ClickControl(window.OptPieces[10]);
    QVERIFY(window.OptPlayer[0]->isChecked());
}

void tst_DesignerWindow::boardCommands_data() {
    QTest::addColumn<bool>("reset");
    QTest::newRow("Clear Board") << false;
    QTest::newRow("Reset Board") << true;
}

void tst_DesignerWindow::boardCommands() {
    QFETCH(bool, reset);
    Designer designer;
    frmMain& window = *designer.Window;
    Plexan::Declarations& decl = designer.Decl;
    // Puts a blue bishop on square (2, 2) and one in tray cell (9, 1). Both commands must remove
    // the first and keep the second, and must also set back the one castling right cleared below.
    ClickControl(window.OptPieces[9]);
    ClickBoard(window, QPoint(60, 60));
    ClickBoard(window, QPoint(410, 10));
    ClickControl(window.OptPlayer[1]);
    decl.RedSeconds = 12;
    decl.BlueSeconds = 34;
    decl.CastleP1KingSide = FlagFalse;

    ClickControl(reset ? window.cmdReset : window.cmdClear);
    // A new BoardState has empty squares, which is what Clear Board must give; Reset Board is
    // measured against PieceStart. Only squares are compared, since the tray bishop has no match
    // in the cleared reference.
    BoardState start;
    if (reset)
        PieceStart(start);
    QCOMPARE(Squares(decl.Board), Squares(start.Board));
    QCOMPARE(decl.Board(9, 1), -Bishop);
    for (Flag right : {decl.CastleP2QueenSide, decl.CastleP2KingSide, decl.CastleP1QueenSide,
                       decl.CastleP1KingSide})
        QCOMPARE(right, FlagTrue);
    QCOMPARE(decl.Turn, Blue);
    QVERIFY(window.OptPlayer[1]->isChecked());
    QCOMPARE(decl.SelectedPiece, -Bishop);
    QVERIFY(window.OptPieces[9]->isChecked());
    QCOMPARE(decl.RedSeconds, 12);
    QCOMPARE(decl.BlueSeconds, 34);
    QCOMPARE(window.picBoard->Image(), ExpectedPicture(window, decl.Board));
}

void tst_DesignerWindow::help_data() {
    QTest::addColumn<bool>("pagePresent");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("messages");
    QTest::newRow("opened") << true << true << 0;
    QTest::newRow("nothing opens it") << true << false << 1;
    QTest::newRow("page missing") << false << true << 1;
}

void tst_DesignerWindow::help() {
    QFETCH(bool, pagePresent);
    QFETCH(bool, opens);
    QFETCH(int, messages);
    Designer designer;
    frmMain& window = *designer.Window;
    // The directory has no plexa.html in it and is deleted when this object goes, so it has to
    // live through the trigger below.
    const QTemporaryDir empty;
    if (!pagePresent)
        designer.Decl.ProgramFolder = empty.path();
    else
        QVERIFY2(QFileInfo(designer.Decl.ProgramPath(QStringLiteral("\\plexa.html"))).isFile(),
                 "the build puts plexa.html beside the program");
    QList<QUrl> asked;
    // Replacing OpenUrl keeps a real browser out of the test and decides the outcome. The lambda
    // holds references to locals, so it must not be called after this function returns.
    window.OpenUrl = [&](const QUrl& url) {
        asked << url;
        return opens;
    };
    // Made before the trigger, because a modal message would otherwise hold up trigger() with
    // nobody to answer it.
    ModalAnswerer answerer;
    window.mnuHelp->trigger();
    QCOMPARE(answerer.Count(), messages);
    if (pagePresent)
        QCOMPARE(asked, QList<QUrl>{QUrl::fromLocalFile(QCoreApplication::applicationDirPath() +
                                                        QStringLiteral("/plexa.html"))});
    if (messages > 0)
        QVERIFY(answerer.Seen.front().Text.contains(QStringLiteral("plexa.html")));
    // The designer goes on as before.
    QVERIFY(window.isVisible());
    ClickBoard(window, QPoint(10, 10));
    QCOMPARE(designer.Decl.Board(1, 1), King);
}

void tst_DesignerWindow::quit_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("Quit Plexan") << 0;
    QTest::newRow("File > Quit") << 1;
    QTest::newRow("close box") << 2;
}

void tst_DesignerWindow::quit() {
    QFETCH(int, way);
    Designer designer;
    frmMain& window = *designer.Window;
    // Edits the board first, so the count of 0 below also proves that quitting asks nothing about
    // unsaved changes.
    ClickBoard(window, QPoint(10, 10));
    ModalAnswerer answerer;
    if (way == 0)
        ClickControl(window.cmdQuit);
    else if (way == 1)
        window.mnuQuit->trigger();
    else
        window.close();
    QVERIFY(!window.isVisible());
    QCOMPARE(answerer.Count(), 0);
    // After the unload nothing draws any more.
    const QImage before = window.picBoard->Image();
    // The window object outlives its closing, so UpdateBoard can still be called. "before" is a
    // QImage value that later drawing cannot alter, and the new Queen would show up as a
    // difference.
    designer.Decl.Board(8, 8) = Queen;
    window.UpdateBoard();
    QCOMPARE(window.picBoard->Image(), before);
}

// Q_OBJECT stands in a source file here, so the moc output has to be included below the class it
// describes.
ORVIK_TEST(tst_DesignerWindow)
#include "tst_designerwindow.moc"
