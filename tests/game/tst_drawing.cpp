/*
 * Checks the board picture of the main window pixel by pixel against pictures composed here from
 * the window's own art. Tests change Decl, which the window shares, call a drawing method or menu
 * handler and then look at the picture. Partial drawing (a move, a highlight, a turned view) is
 * held against a full redraw or an earlier snapshot, so stray pixels show up too. The last tests
 * cover a board picture that cannot be loaded.
 */
#include "GameFixture.h"
#include "ModalAnswerer.h"
#include "PictureBox.h"
#include "TestRegistry.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTest>

using namespace Orvik;

namespace {

// The masked sprite worked out pixel by pixel: clean board AND mask OR sprite.
QImage Composed(const QImage& clean, int x, int y, int w, int h, const QImage& mask,
                const QImage& sprite, int sx) {
    // A white mask pixel keeps the board and a black one clears it for the sprite: board 808080
    // AND ffffff OR 000000 stays 808080, while AND 000000 leaves just the sprite's colour. Here sx
    // picks the sprite within its strip; mask and sprite share the same offset.
    QImage out(w, h, QImage::Format_RGB32);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            out.setPixel(i, j,
                         (clean.pixel(x + i, y + j) & mask.pixel(sx + i, j)) |
                             sprite.pixel(sx + i, j));
    return out;
}

// The size of the expected picture sets the area compared, so one helper serves pieces of 45 x 45,
// tray sprites of 15 x 20 and whole squares.
bool Shows(const QImage& board, int x, int y, const QImage& expected) {
    return board.copy(x, y, expected.width(), expected.height()) == expected;
}

} // namespace

class DrawingTest : public QObject {
    Q_OBJECT

    Declarations Decl;
    // Declared after Decl because the window works on that object: members are destroyed in
    // reverse order, so the state outlives the window.
    std::unique_ptr<frmMain> Window;

    const QImage& Board() const { return Window->picBoard->Image(); }
    // Follows the current BoardType, so expected pictures built after a change of board style use
    // the new background without further care.
    const QImage& Clean() const { return Window->picCleanBoard[Decl.BoardType]; }

    // The sign of the code picks the side's strip and its size picks the sprite: code 1 starts at
    // 0 and code 6 at 225, the last 45 pixels of a strip 270 wide. NoPiece has no sprite and must
    // not be passed.
    QImage Piece(int x, int y, PieceCode code) const {
        const int style = Decl.PieceType;
        return Composed(Clean(), x, y, 45, 45, Window->picPlayerMask[style],
                        code > 0 ? Window->picPlayer1[style] : Window->picPlayer2[style],
                        45 * (std::abs(code) - 1));
    }

    QImage Tray(int x, int y, PieceCode code) const {
        return Composed(Clean(), x, y, 15, 20, Window->PicTakenMask,
                        code > 0 ? Window->PicTakenP1 : Window->PicTakenP2,
                        15 * (std::abs(code) - 1));
    }

    // The full redraw from Board that serves as the reference for partial drawing. It replaces the
    // picture, so a test must take its snapshot of a partial result first.
    void Redraw() {
        Window->ClearBoard();
        Window->UpdateBoard();
    }

private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init() {
        Decl = Declarations();
        StartValues(Decl);
        Window = LoadedMain(Decl);
        QVERIFY(!Board().isNull());
        // Eight squares of 50 pixels make 400 each way; the other 18 columns on the right hold the
        // tray of captured pieces.
        QCOMPARE(Board().size(), QSize(418, 400));
    }

    void cleanup() { Window.reset(); }

    void artIsThere() {
        // Without real sprites every comparison below would hold trivially.
        for (int style = 0; style < 2; ++style) {
            QCOMPARE(Window->picPlayer1[style].size(), QSize(270, 45));
            QCOMPARE(Window->picPlayerMask[style].size(), QSize(270, 45));
        }
        QCOMPARE(Window->PicTakenP1.size(), QSize(100, 20));
        QCOMPARE(Window->picSelect.size(), QSize(50, 50));
        QVERIFY(Piece(2, 2, Rook) != Clean().copy(2, 2, 45, 45));
        QVERIFY(Tray(402, 2, Queen) != Clean().copy(402, 2, 15, 20));
    }

    void emptyBoardIsTheCleanBoard() {
        // Cells covers the tray as well as the squares, which is why the whole picture can be
        // compared.
        for (PieceCode& cell : Decl.Board.Cells)
            cell = NoPiece;
        Redraw();
        QCOMPARE(Board(), Clean());
    }

    // Sprites sit 2 pixels inside their square, so column 5 starts at 50 * 4 + 2 = 202. In the
    // turned view column and row become 9 minus themselves: the king on (5,1) moves to place
    // (4,8), at 152, 352.
    void startPosition_data() {
        QTest::addColumn<int>("flipped");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("code");
        QTest::newRow("red rook (1,1)") << 0 << 2 << 2 << int(Rook);
        QTest::newRow("blue rook (8,8)") << 0 << 352 << 352 << int(-Rook);
        QTest::newRow("red king (5,1)") << 0 << 202 << 2 << int(King);
        QTest::newRow("turned: red rook (1,1)") << -1 << 352 << 352 << int(Rook);
        QTest::newRow("turned: blue rook (8,8)") << -1 << 2 << 2 << int(-Rook);
        QTest::newRow("turned: red king (5,1)") << -1 << 152 << 352 << int(King);
        QTest::newRow("turned: blue queen (4,8)") << -1 << 202 << 2 << int(-Queen);
    }

    void startPosition() {
        QFETCH(int, flipped);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, code);
        if (flipped)
            Window->BoardFlipped();
        QCOMPARE(Decl.Flipped, Flag(flipped));
        QCOMPARE(Window->mnuFlipBoard->isChecked(), flipped != 0);
        QVERIFY(Shows(Board(), x, y, Piece(x, y, PieceCode(code))));
        // The square's outer pixels stay clean board.
        QCOMPARE(Board().pixel(x - 2, y - 2), Clean().pixel(x - 2, y - 2));
    }

    void tray_data() {
        QTest::addColumn<int>("flipped");
        QTest::newRow("normal view") << 0;
        QTest::newRow("turned view") << -1;
    }

    // Tray rows are 24 pixels apart from y = 2, and the blue half starts 200 lower: row 7 is at 2
    // + 6 * 24 = 146, row 8 in the lower half at 202 + 168 = 370. The same places are expected in
    // both views, since turning the board leaves the tray where it is.
    void tray() {
        QFETCH(int, flipped);
        Decl.Board(9, 1) = Queen;
        Decl.Board(11, 1) = -Queen;
        Decl.Board(9, 6) = Rook;
        Decl.Board(9, 7) = Rook;
        Decl.Board(10, 1) = Pawn; // captured pawns are kept but never drawn
        Decl.Board(12, 1) = -Pawn;
        Decl.Board(9, 8) = -Knight; // a blue piece in the red column draws in the lower half
        Decl.Flipped = Flag(flipped);
        Redraw();
        QVERIFY(Shows(Board(), 402, 2, Tray(402, 2, Queen)));
        QVERIFY(Shows(Board(), 402, 202, Tray(402, 202, -Queen)));
        QVERIFY(Shows(Board(), 402, 146, Tray(402, 146, Rook)));
        QVERIFY(Shows(Board(), 402, 370, Tray(402, 370, -Knight)));
        QVERIFY(Shows(Board(), 402, 26, Clean().copy(402, 26, 15, 20)));
        QVERIFY(Shows(Board(), 400, 0, Clean().copy(400, 0, 2, 400)));
    }

    // UpdateBoardMove draws the cells where Board differs from PrevBoard, so PrevBoard has to
    // match what is on the screen before each change. The test sets it by hand.
    void moveRedrawsOnlyTheChange() {
        Decl.PrevBoard = Decl.Board;
        const QImage before = Board();
        Window->UpdateBoardMove(); // nothing differs: nothing drawn
        QCOMPARE(Board(), before);

        // Blue pawn e2-e4, then the red queen takes it with a stroke of the pen.
        Decl.Board(5, 5) = Decl.Board(5, 7);
        Decl.Board(5, 7) = NoPiece;
        Window->UpdateBoardMove();
        const QImage moved = Board();
        Redraw();
        QCOMPARE(moved, Board());

        Decl.PrevBoard = Decl.Board;
        Decl.Board(5, 5) = Queen;
        Decl.Board(4, 1) = NoPiece;
        Decl.Board(11, 1) = -Pawn; // a pawn in an officer column draws like any code
        Window->UpdateBoardMove();
        QVERIFY(Shows(Board(), 402, 202, Tray(402, 202, -Pawn)));

        // Taking the capture back removes the tray sprite and leaves the upper half alone.
        std::swap(Decl.Board, Decl.PrevBoard);
        Window->UpdateBoardMove();
        QVERIFY(Shows(Board(), 402, 202, Clean().copy(402, 202, 15, 20)));
        const QImage cancelled = Board();
        Redraw();
        QCOMPARE(cancelled, Board());
    }

    void selection_data() {
        QTest::addColumn<int>("flipped");
        QTest::newRow("normal view") << 0;
        QTest::newRow("turned view") << -1;
    }

    void selection() {
        QFETCH(int, flipped);
        if (flipped)
            Window->BoardFlipped();
        const QImage before = Board();
        // Square (2,7) has its corner at 50, 300; turned it becomes place (7,2), at 300, 50. The
        // green is checked at two opposite corners and the centre must stay untouched, as the
        // highlight is a frame around the piece.
        Window->PieceSelect(2, 7);
        const int left = flipped ? 300 : 50;
        const int top = flipped ? 50 : 300;
        QCOMPARE(Board().pixel(left, top), qRgb(0, 255, 0));
        QCOMPARE(Board().pixel(left + 49, top + 49), qRgb(0, 255, 0));
        QCOMPARE(Board().pixel(left + 25, top + 25), before.pixel(left + 25, top + 25));
        Window->PieceDeSelectCancel(2, 7);
        QCOMPARE(Board(), before);

        // Two selections, one cancel: only the second square comes back.
        Window->PieceSelect(1, 1);
        Window->PieceSelect(3, 3);
        Window->PieceDeSelectCancel(3, 3);
        const QImage once = Board();
        QVERIFY(once != before);
        Window->PieceDeSelectCancel(1, 1); // restores the last saved square, wherever it was
        QVERIFY(Board() != before);
    }

    // PieceDeSelect has to show the square as Board now has it. Putting back the picture saved at
    // selection, as a cancel does, would bring the moved pawn back.
    void deselectOnEmptySquare() {
        Decl.PrevBoard = Decl.Board;
        Window->PieceSelect(5, 7);
        Decl.Board(5, 7) = NoPiece;
        Window->UpdateBoardMove();
        Window->PieceDeSelect(5, 7);
        QVERIFY(Shows(Board(), 200, 300, Clean().copy(200, 300, 50, 50)));
    }

    void flipTwice() {
        // A captured bishop in the tray makes the comparison cover the tray through both turns.
        Decl.Board(9, 2) = Bishop;
        Redraw();
        const QImage before = Board();
        Window->BoardFlipped();
        QVERIFY(Board() != before);
        Window->BoardFlipped();
        QCOMPARE(Board(), before);
        QVERIFY(!Window->mnuFlipBoard->isChecked());
    }

    void flipMovesTheHighlight() {
        // The handler finds the highlight through these three fields, so they are set along with
        // the drawing. Square (1,8) goes from 0, 350 to 350, 0, but SelectedX stays 1: selections
        // are kept in board coordinates, whatever the view.
        Decl.HighlightShown = FlagTrue;
        Decl.SelectedX = 1;
        Decl.SelectedY = 8;
        Window->PieceSelect(1, 8);
        Window->mnuFlipBoard_Click();
        QCOMPARE(Board().pixel(350, 0), qRgb(0, 255, 0));
        QCOMPARE(Board().pixel(0, 350), Clean().pixel(0, 350));
        QCOMPARE(Decl.SelectedX, std::int16_t(1));
    }

    // Style 1 is the starting one and leaves the menu entry without a tick; style 0 is the
    // alternate and ticks it. The tray strip must come out the same after a change of pieces,
    // because its sprites do not depend on PieceType.
    void styles() {
        QVERIFY(!Window->mnuAlternateBoard->isChecked());
        QVERIFY(!Window->mnuAlternatePieces->isChecked());
        const QImage plain = Board();

        Window->mnuAlternateBoard_Click();
        QCOMPARE(Decl.BoardType, std::int16_t(0));
        QVERIFY(Window->mnuAlternateBoard->isChecked());
        QVERIFY(Shows(Board(), 2, 2, Piece(2, 2, Rook)));
        QVERIFY(Board() != plain);
        Window->mnuAlternateBoard_Click();
        QCOMPARE(Decl.BoardType, std::int16_t(1));
        QVERIFY(!Window->mnuAlternateBoard->isChecked());
        QCOMPARE(Board(), plain);

        Decl.Board(9, 1) = Queen;
        Redraw();
        const QImage tray = Board().copy(400, 0, 18, 400);
        Window->mnuAlternatePieces_Click();
        QCOMPARE(Decl.PieceType, std::int16_t(0));
        QVERIFY(Window->mnuAlternatePieces->isChecked());
        QVERIFY(Shows(Board(), 352, 352, Piece(352, 352, -Rook)));
        QCOMPARE(Board().copy(400, 0, 18, 400), tray);
        Window->mnuAlternatePieces_Click();
        QCOMPARE(Decl.PieceType, std::int16_t(1));
    }

    // Goes through the action, as a user's click does, instead of calling the handler. If action
    // and handler both toggled the tick, it would end up off again.
    void menuEntryKeepsTheTickToItsHandler() {
        Window->mnuAlternatePieces->trigger();
        QVERIFY(Window->mnuAlternatePieces->isChecked());
        QCOMPARE(Decl.PieceType, std::int16_t(0));
        Window->mnuFlipBoard->trigger();
        QCOMPARE(Decl.Flipped, FlagTrue);
        QVERIFY(Window->mnuFlipBoard->isChecked());
    }

    void paintRedrawsAfterANewPicture() {
        Window->picBoard->SetPicture(Clean());
        // This must be compared before events are processed: the pieces return with a later paint,
        // which the next line waits for.
        QCOMPARE(Board(), Clean());
        QTRY_VERIFY(Shows(Board(), 2, 2, Piece(2, 2, Rook)));
    }

    void missingBoardPictureLater() {
        // A program folder holding only the plain board.
        QTemporaryDir folder;
        QDir(folder.path()).mkdir("data");
        QVERIFY(QFile::copy(Decl.ProgramPath("\\data\\board2.bmp"),
                            folder.filePath("data/board2.bmp")));
        // Changed after the window has loaded, so the failure comes from the click, which reads
        // the alternate board at that moment. The style, the tick and the picture must all stay as
        // they were.
        Decl.ProgramFolder = folder.path();
        const QImage before = Board();
        // Has to exist before the click, since the message is modal and would otherwise wait for
        // an answer.
        ModalAnswerer answerer;
        Window->mnuAlternateBoard_Click();
        QCOMPARE(answerer.Count(), 1);
        QVERIFY(answerer.Seen.front().Text.contains(folder.filePath("data/board.bmp")));
        QCOMPARE(Decl.BoardType, std::int16_t(1));
        QVERIFY(!Window->mnuAlternateBoard->isChecked());
        QCOMPARE(Board(), before);
    }

    void missingBoardPictureAtStart() {
        QTemporaryDir folder;
        Declarations decl;
        StartValues(decl);
        decl.ProgramFolder = folder.path();
        // Built directly because LoadedMain drops the result of Form_Load, and here a result other
        // than 0 is what reports the failed start. BoardType 1 makes board2.bmp the picture that
        // is missed.
        frmMain window(decl);
        ModalAnswerer answerer;
        QVERIFY(window.Form_Load() != 0);
        QCOMPARE(answerer.Count(), 1);
        QVERIFY(answerer.Seen.front().Text.contains("board2.bmp"));
    }
};

ORVIK_TEST(DrawingTest)
#include "tst_drawing.moc"
