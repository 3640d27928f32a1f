/*
 * Plays a two-player game through mouse events and checks the board, the entry state, the sounds
 * and the picture they leave. A first click selects a piece and a second one puts a tentative move
 * on the board; the Move button or a left double click commits it, Cancel or a right click takes
 * it back. The second click already changes the board and the pending castling rights, while the
 * turn and the committed rights wait for the commit. Squares are column and row, counted from the
 * top left; Blue's pieces are negative codes, Red's positive, and captured pieces go to columns
 * from 9 on.
 */
#include "Check.h"
#include "CheckMate.h"
#include "LocalGame.h"
#include "ModalAnswerer.h"
#include "NoticeAnswerer.h"
#include "TestRegistry.h"
#include "frmQueened.h"

#include <QLabel>

using namespace Orvik;

// Move input on the board of a two-player game: selection, tentative move, commit, cancel.
class LocalPlayTest : public QObject {
    Q_OBJECT

private slots:
    // The tests open and destroy one window after another. By default Qt quits the application
    // once the last window closes, which would disturb the event handling of the tests that
    // follow.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    // Follows one move through its three states and checks at each what has changed and what has
    // not yet. Blue starts, so the pawn that moves from row 7 to row 5 carries the code -Pawn.
    void firstMoveCommittedByMove() {
        LocalGame game;
        QVERIFY(game.Exposed);
        // Played() is taken as a mark before each step, and SoundsSince() names what was played
        // after it. The mark has to be renewed for each step, or the sounds of earlier clicks
        // would be reported again.
        auto sounds = game.Played();
        game.Click(5, 7);
        QCOMPARE(game.EntryState(), LocalGame::PieceSelected());
        QCOMPARE(game.SoundsSince(sounds), QString("move"));
        QCOMPARE(game.Decl.SelectedX, std::int16_t(5));
        QCOMPARE(game.Decl.SelectedY, std::int16_t(7));
        QVERIFY(game.ScreenShowsBoard());

        sounds = game.Played();
        game.Click(5, 5);
        QCOMPARE(game.EntryState(), LocalGame::TentativeMove());
        QCOMPARE(game.SoundsSince(sounds), QString("move"));
        QCOMPARE(game.Decl.Board(5, 5), PieceCode(-Pawn));
        // The tentative move stands on the real board, so the origin is empty at once. PrevBoard
        // keeps the position from before the move, with the pawn still on (5,7), and Turn stays
        // with Blue until the commit.
        QCOMPARE(game.Decl.Board(5, 7), NoPiece);
        QCOMPARE(game.Decl.PrevBoard(5, 7), PieceCode(-Pawn));
        QCOMPARE(game.Decl.Turn, Blue);
        QVERIFY(game.ScreenShowsBoard());

        sounds = game.Played();
        game.PressMove();
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
        // The commit itself is silent: the "move" sound belongs to the selection and to the
        // placing of the piece.
        QCOMPARE(game.SoundsSince(sounds), QString("none"));
        QCOMPARE(game.Decl.Turn, Red);
        QVERIFY(game.Window->imgPlayer1Turn->isHidden());
        QVERIFY(!game.Window->imgPlayer2Turn->isHidden());
        // BoardReady must be set again when the commit ends, because the board takes no press
        // without it and Red could not answer.
        QCOMPARE(game.Decl.BoardReady, FlagTrue);
        QVERIFY(game.Window->TimerGame->isActive());
        QCOMPARE(game.Decl.Board(5, 5), PieceCode(-Pawn));
        QVERIFY(game.ScreenShowsBoard());

        // Red answers.
        game.Play(5, 2, 5, 4);
        QCOMPARE(game.Decl.Turn, Blue);
        QCOMPARE(game.Decl.Board(5, 4), Pawn);
        QVERIFY(!game.Window->imgPlayer1Turn->isHidden());
        QVERIFY(game.Window->imgPlayer2Turn->isHidden());
    }

    // Both rows end with nothing selected, so the turn tells a commit from a cancel: Red is to
    // move after the left button, still Blue after the right one.
    void doubleClick_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("turn");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("sounds");
        // The first click places the move, the double click commits it.
        QTest::newRow("left button commits")
            << int(Qt::LeftButton) << int(Red) << LocalGame::NothingSelected() << "move move";
        // The right button's press takes the move back and its double click commits nothing.
        QTest::newRow("right button cancels")
            << int(Qt::RightButton) << int(Blue) << LocalGame::NothingSelected() << "move";
    }

    void doubleClick() {
        QFETCH(int, button);
        LocalGame game;
        const auto sounds = game.Played();
        game.Click(5, 7);
        if (button == Qt::LeftButton) {
            game.DoubleClick(5, 5, Qt::MouseButton(button));
        } else {
            // A right click cannot place a piece, so the move is put on the board with the left
            // button first. The right double click then has something to take back.
            game.Click(5, 5);
            game.DoubleClick(5, 5, Qt::MouseButton(button));
        }
        QTEST(int(game.Decl.Turn), "turn");
        QTEST(game.EntryState(), "state");
        if (button == Qt::LeftButton)
            QTEST(game.SoundsSince(sounds), "sounds");
        // Compares two conditions: the pawn stands on (5,5) exactly when the left button was used.
        QCOMPARE(game.Decl.Board(5, 5) == -Pawn, button == Qt::LeftButton);
        QVERIFY(game.ScreenShowsBoard());
    }

    void doubleClickOnAPieceOnlySelectsIt() {
        // The double click finds no move to commit, and its release is no second click (which
        // would try the piece's own square and sound the refusal).
        LocalGame game;
        const auto sounds = game.Played();
        game.DoubleClick(2, 8);
        QCOMPARE(game.EntryState(), LocalGame::PieceSelected());
        // One "move" is what shows that the release was ignored. A real second click on the same
        // square gives "move invalid", as the row "its own square" in refusals_data has it.
        QCOMPARE(game.SoundsSince(sounds), QString("move"));
        QCOMPARE(game.Decl.Turn, Blue);
    }

    // Each row gives the clicks, the sounds and the state afterwards. A refused first click is
    // silent and selects nothing. A refused second click keeps the selection and sounds "invalid"
    // when the piece cannot move that way, or "check" when the move would leave its own king
    // attacked.
    void refusals_data() {
        QTest::addColumn<QString>("position");
        QTest::addColumn<QPoint>("first");
        QTest::addColumn<QPoint>("second"); // (0,0): no second click
        QTest::addColumn<QString>("sounds");
        QTest::addColumn<QString>("state");
        const QString none = LocalGame::NothingSelected();
        const QString selected = LocalGame::PieceSelected();
        QTest::newRow("red piece while blue moves")
            << "start" << QPoint(5, 2) << QPoint() << "none" << none;
        QTest::newRow("empty square") << "start" << QPoint(5, 5) << QPoint() << "none" << none;
        QTest::newRow("another own piece")
            << "start" << QPoint(5, 7) << QPoint(4, 7) << "move invalid" << selected;
        QTest::newRow("its own square")
            << "start" << QPoint(2, 8) << QPoint(2, 8) << "move invalid" << selected;
        QTest::newRow("pawn three rows")
            << "start" << QPoint(5, 7) << QPoint(5, 4) << "move invalid" << selected;
        // The way from (3,8) to (5,6) leads over (4,7), where Blue's own pawn still stands.
        QTest::newRow("bishop blocked")
            << "start" << QPoint(3, 8) << QPoint(5, 6) << "move invalid" << selected;
        // From (5,7) to (4,5) is a proper knight's move, one column and two rows, so the movement
        // rule passes it. It opens column 5 between the rook on (5,3) and the king on (5,8), hence
        // "check" and not "invalid".
        QTest::newRow("pinned knight")
            << "pin" << QPoint(5, 7) << QPoint(4, 5) << "move check" << selected;
        QTest::newRow("king onto an attacked square")
            << "pin" << QPoint(5, 8) << QPoint(6, 7) << "move check" << selected;
    }

    void refusals() {
        QFETCH(QString, position);
        QFETCH(QPoint, first);
        QFETCH(QPoint, second);
        LocalGame game;
        if (position == "pin") {
            // A blue knight in front of its king, a red rook behind it on the same column; a red
            // knight watches (6,7).
            game.Decl.Board(5, 7) = -Knight;
            // The king's target must be empty. With the blue pawn still there the click would be
            // refused as a move onto an own piece, with the sound "invalid", and the attack by the
            // knight on (7,5) would not be tested.
            game.Decl.Board(6, 7) = NoPiece;
            game.Decl.Board(5, 2) = NoPiece;
            game.Decl.Board(5, 3) = Rook;
            game.Decl.Board(7, 5) = Knight;
            game.Redraw();
        }
        // The position before the clicks. A refused move may be tried out on the board but has to
        // leave it exactly as it was, so the whole grid is compared and not just the two squares.
        const BoardGrid before = game.Decl.Board;
        const auto sounds = game.Played();
        game.Click(first.x(), first.y());
        // A null point stands for no second click. It cannot be mistaken for a square, since
        // columns and rows start at 1.
        if (!second.isNull())
            game.Click(second.x(), second.y());
        QTEST(game.SoundsSince(sounds), "sounds");
        QTEST(game.EntryState(), "state");
        QVERIFY(game.Decl.Board == before);
        if (game.Decl.PieceSelected == FlagTrue) {
            QCOMPARE(game.Decl.SelectedX, std::int16_t(first.x()));
            QCOMPARE(game.Decl.SelectedY, std::int16_t(first.y()));
        }
        QVERIFY(game.ScreenShowsBoard());
        QCOMPARE(game.Decl.Turn, Blue);
    }

    void captureIntoTheTrayAndCancel_data() {
        QTest::addColumn<bool>("rightButton");
        QTest::newRow("Cancel") << false;
        QTest::newRow("right button") << true;
    }

    // Takes a piece, cancels, and takes it again, to show that the tray follows the board in both
    // directions. The moves in chess notation follow from the squares: column 5 is the e-file and
    // the rank is 9 minus the row, so (5,7) to (5,5) is e2 to e4.
    void captureIntoTheTrayAndCancel() {
        QFETCH(bool, rightButton);
        LocalGame game;
        game.Play(5, 7, 5, 5); // e4
        game.Play(2, 1, 3, 3); // Nc6, to be taken
        game.Play(6, 8, 2, 4); // Bb5
        game.Play(1, 2, 1, 3); // a6
        const BoardGrid before = game.Decl.Board;

        game.Click(2, 4);
        game.Click(3, 3);
        QCOMPARE(game.EntryState(), LocalGame::TentativeMove());
        QCOMPARE(game.Decl.Board(3, 3), PieceCode(-Bishop));
        // The taken knight is in the tray while the move is still tentative. Cancel therefore has
        // two things to undo, the squares and the tray.
        QCOMPARE(game.Decl.Board(9, 4), Knight);
        QVERIFY(game.ScreenShowsBoard());

        const auto sounds = game.Played();
        if (rightButton)
            game.Click(3, 3, Qt::RightButton);
        else
            game.PressCancel();
        // Taking a move back makes no sound, whichever way it is done.
        QCOMPARE(game.SoundsSince(sounds), QString("none"));
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
        QVERIFY(game.Decl.Board == before);
        QCOMPARE(game.Decl.Board(9, 4), NoPiece);
        QCOMPARE(game.Decl.Turn, Blue);
        QVERIFY(game.ScreenShowsBoard());

        // The same capture again, committed this time, and Red's pawn takes back.
        game.Play(2, 4, 3, 3);
        QCOMPARE(game.Decl.Board(9, 4), Knight);
        game.Play(4, 2, 3, 3);
        // The trays are separate: Red's lost knight went to column 9, Blue's lost bishop goes to
        // column 11. Both survive the later commits.
        QCOMPARE(game.Decl.Board(11, 2), PieceCode(-Bishop));
        QCOMPARE(game.Decl.Board(3, 3), Pawn);
        QVERIFY(game.ScreenShowsBoard());
    }

    void castling_data() {
        QTest::addColumn<bool>("commit");
        QTest::newRow("cancelled") << false;
        QTest::newRow("committed") << true;
    }

    // Castles on Blue's king side: the king goes from (5,8) to (7,8) and the rook from (8,8) to
    // (6,8). The squares between them are emptied first, because in the start position a bishop
    // and a knight block the way.
    void castling() {
        QFETCH(bool, commit);
        LocalGame game;
        game.Decl.Board(6, 8) = NoPiece;
        game.Decl.Board(7, 8) = NoPiece;
        game.Redraw();
        const BoardGrid before = game.Decl.Board;

        game.Click(5, 8);
        game.Click(7, 8);
        QCOMPARE(game.EntryState(), LocalGame::TentativeMove());
        QCOMPARE(game.Decl.Board(7, 8), PieceCode(-King));
        QCOMPARE(game.Decl.Board(6, 8), PieceCode(-Rook));
        QCOMPARE(game.Decl.Board(8, 8), NoPiece);
        // A king move costs both of Blue's rights, but at this point just in the pending copies.
        // The committed flag still reads true, which is what lets a cancel bring the rights back.
        QCOMPARE(game.Decl.PendingCastleP1KingSide, FlagFalse);
        QCOMPARE(game.Decl.PendingCastleP1QueenSide, FlagFalse);
        QCOMPARE(game.Decl.CastleP1KingSide, FlagTrue);
        QVERIFY(game.ScreenShowsBoard());

        if (commit) {
            game.PressMove();
            // The commit takes the pending loss over into the committed rights. Player 1 is Blue
            // here, and Red's right, player 2, must stay untouched.
            QCOMPARE(game.Decl.CastleP1KingSide, FlagFalse);
            QCOMPARE(game.Decl.CastleP1QueenSide, FlagFalse);
            QCOMPARE(game.Decl.CastleP2KingSide, FlagTrue);
            QCOMPARE(game.Decl.Turn, Red);
        } else {
            game.PressCancel();
            QVERIFY(game.Decl.Board == before);
            // Cancel must restore the pending rights along with the pieces. Otherwise a castling
            // tried and taken back would cost Blue the right to castle later.
            QCOMPARE(game.Decl.PendingCastleP1KingSide, FlagTrue);
            QCOMPARE(game.Decl.PendingCastleP1QueenSide, FlagTrue);
            QCOMPARE(game.Decl.Turn, Blue);
        }
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
        QVERIFY(game.ScreenShowsBoard());
    }

    void castlingOntoAnAttackedSquare() {
        LocalGame game;
        game.Decl.Board(6, 8) = NoPiece;
        game.Decl.Board(7, 8) = NoPiece;
        // Blue's own pawn has to go, or it would shield (7,8) from the rook on (7,3). With (7,7)
        // empty the rook looks along rows 4 to 8 of the column.
        game.Decl.Board(7, 7) = NoPiece;
        game.Decl.Board(7, 3) = Rook; // watches column 7 down to (7,8)
        game.Redraw();
        const BoardGrid before = game.Decl.Board;

        const auto sounds = game.Played();
        game.Click(5, 8);
        game.Click(7, 8);
        // The movement rule accepts the castling and moves the rook before the test for check
        // refuses it. The refusal thus has to undo more than the king's step, and the king stays
        // selected on (5,8).
        QCOMPARE(game.SoundsSince(sounds), QString("move check"));
        QCOMPARE(game.EntryState(), LocalGame::PieceSelected());
        QCOMPARE(game.Decl.SelectedX, std::int16_t(5));
        QCOMPARE(game.Decl.SelectedY, std::int16_t(8));
        // The rook that the movement rule moved is back in its corner, on the screen too.
        QVERIFY(game.Decl.Board == before);
        QVERIFY(game.ScreenShowsBoard());
        // The pending rights stay cleared until the selection ends.
        QCOMPARE(game.Decl.PendingCastleP1KingSide, FlagFalse);
        // A right click cancels wherever it lands; (1,1) holds a red rook and has no part in the
        // move. The end of the selection is what refills the pending rights.
        game.Click(1, 1, Qt::RightButton);
        QCOMPARE(game.Decl.PendingCastleP1KingSide, FlagTrue);
        QCOMPARE(game.Decl.PendingCastleP1QueenSide, FlagTrue);
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
        QVERIFY(game.ScreenShowsBoard());
    }

    void capturedCornerLosesItsRight() {
        // Blue's rook takes Red's rook in its corner: the commit clears Red's committed right
        // there although its pending copy still stands.
        LocalGame game;
        // Both pawns of column 8 are removed, so the rook has a clear run from (8,8) to (8,1).
        // That one move touches the two king-side corners and leaves the queen-side rights of both
        // players alone.
        game.Decl.Board(8, 2) = NoPiece;
        game.Decl.Board(8, 7) = NoPiece;
        game.Redraw();
        game.Play(8, 8, 8, 1);
        QCOMPARE(game.Decl.Board(9, 6), Rook);
        QCOMPARE(game.Decl.CastleP2KingSide, FlagFalse);
        QCOMPARE(game.Decl.PendingCastleP2KingSide, FlagTrue);
        QCOMPARE(game.Decl.CastleP1KingSide, FlagFalse); // the rook has left its own corner
        QCOMPARE(game.Decl.CastleP2QueenSide, FlagTrue);
        QCOMPARE(game.Decl.CastleP1QueenSide, FlagTrue);
    }

    // Two ways of choosing, two sides and four pieces make 16 rows. The row name carries all three
    // values, so that a failure can be traced to its case.
    void promotion_data() {
        QTest::addColumn<bool>("window");
        QTest::addColumn<int>("side");
        QTest::addColumn<int>("kind");
        // The chooser window answered as a player would, and a chooser of the test's own.
        for (bool window : {true, false})
            for (int side : {int(Blue), int(Red)})
                for (int kind : {int(Queen), int(Rook), int(Bishop), int(Knight)})
                    QTest::addRow("%s, %s %d", window ? "window" : "callable",
                                  side == Blue ? "blue" : "red", kind)
                        << window << side << kind;
    }

    void promotion() {
        QFETCH(bool, window);
        QFETCH(int, side);
        QFETCH(int, kind);
        LocalGame game;
        // A pawn one step from the last row, the square before it free.
        const int from = side == Blue ? 2 : 7;
        // Blue's pawns move towards row 1 and Red's towards row 8. The last square is emptied
        // first because a rook stands there at the start and a pawn cannot take straight ahead.
        const int to = side == Blue ? 1 : 8;
        game.Decl.Board(1, to) = NoPiece;
        game.Decl.Board(1, from) = PieceCode(side * Pawn);
        game.Decl.Turn = Side(side);
        game.Redraw();
        int asked = 0;
        Side askedFor = 0;
        // Queen, Rook, Bishop, Knight from the top left.
        const int option = kind == Queen ? 0 : kind == Rook ? 1 : kind == Bishop ? 2 : 3;
        // The chooser is modal: the click that places the pawn does not return until the window is
        // answered. The answerer must therefore exist before that click. It closes other modal
        // windows so that they cannot hold up the test.
        ModalAnswerer answerer([&](QWidget& modal) {
            auto* chooser = qobject_cast<frmQueened*>(&modal);
            if (!chooser) {
                modal.close();
                return;
            }
            ++asked;
            askedFor = game.Decl.Turn;
            // The queen is preselected, so the Queen rows also cover a player who just confirms
            // the first choice.
            QVERIFY(chooser->OptPiece[0]->isChecked());
            chooser->OptPiece[option]->click();
            chooser->cmdOK->click();
        });
        // A callable in ChoosePromotion takes the place of the window. It returns a code with the
        // side's sign, for example -Knight for Blue.
        if (!window)
            game.Window->ChoosePromotion = [&](Side turn) {
                ++asked;
                askedFor = turn;
                return PieceCode(turn * kind);
            };
        game.Click(1, from);
        game.Click(1, to);
        QCOMPARE(asked, 1);
        // With the callable no modal window may appear at all, so the answerer must have counted
        // none.
        QCOMPARE(answerer.Count(), window ? 1 : 0);
        QCOMPARE(askedFor, Side(side));
        // The chosen piece is on the board before the commit, and PromotePiece is already empty
        // again. The commit keeps the piece and does not ask a second time.
        QCOMPARE(game.Decl.Board(1, to), PieceCode(side * kind));
        QCOMPARE(game.Decl.PromotePiece, NoPiece);
        QVERIFY(game.ScreenShowsBoard());
        game.PressMove();
        QCOMPARE(game.Decl.Board(1, to), PieceCode(side * kind));
        QCOMPARE(game.Decl.Turn, Side(-side));
    }

    // Blue's pawn step to the last row is legal in itself, but it does nothing about the check
    // along column 5. Blue is asked for a piece first and refused afterwards.
    void refusedPromotionLeavesThePawn() {
        // The chooser comes before the check test; a refused move drops its choice.
        LocalGame game;
        game.Decl.Board(1, 1) = NoPiece;
        game.Decl.Board(1, 2) = PieceCode(-Pawn);
        // The blue king stands in check from a red rook on its column.
        game.Decl.Board(5, 7) = NoPiece;
        game.Decl.Board(5, 2) = NoPiece;
        game.Decl.Board(5, 3) = Rook;
        game.Redraw();
        int asked = 0;
        game.Window->ChoosePromotion = [&](Side turn) {
            ++asked;
            return PieceCode(turn * Knight);
        };
        const auto sounds = game.Played();
        game.Click(1, 2);
        game.Click(1, 1);
        QCOMPARE(asked, 1);
        QCOMPARE(game.SoundsSince(sounds), QString("move check"));
        QCOMPARE(game.Decl.Board(1, 2), PieceCode(-Pawn));
        QCOMPARE(game.Decl.Board(1, 1), NoPiece);
        QCOMPARE(game.EntryState(), LocalGame::PieceSelected());
        QCOMPARE(game.Decl.PromotePiece, PieceCode(-Knight)); // dropped by the next click
        game.Click(1, 1, Qt::RightButton);
        QCOMPARE(game.Decl.PromotePiece, NoPiece);
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
    }

    void turnedView_data() {
        QTest::addColumn<bool>("turned");
        QTest::newRow("normal view") << false;
        QTest::newRow("turned view") << true;
    }

    // In the turned view the screen shows the board rotated by half a turn: screen column c and
    // row r are board column 9 - c and row 9 - r. The helper's Click takes board squares in both
    // views, while ClickAt takes raw pixels.
    void turnedView() {
        QFETCH(bool, turned);
        LocalGame game;
        if (turned)
            game.Window->mnuFlipBoard->trigger();
        QCOMPARE(game.Decl.Flipped, turned ? FlagTrue : FlagFalse);

        // The top-left square of the screen.
        game.ClickAt(QPoint(10, 10));
        // The top-left pixel is Blue's rook on (8,8) when turned, so the click selects it. In the
        // normal view it is Red's rook on (1,1), which Blue may not pick up. The right click
        // clears the selection before the next part.
        if (turned) {
            QCOMPARE(game.EntryState(), LocalGame::PieceSelected());
            QCOMPARE(game.Decl.SelectedX, std::int16_t(8));
            QCOMPARE(game.Decl.SelectedY, std::int16_t(8));
            QVERIFY(game.ScreenShowsBoard());
            game.Click(8, 8, Qt::RightButton);
        } else {
            QCOMPARE(game.EntryState(), LocalGame::NothingSelected()); // Red's rook
        }

        // The tray strip right of the squares is dead, with a piece selected or not.
        for (bool selected : {false, true}) {
            if (selected)
                game.Click(7, 7);
            const QString state = game.EntryState();
            const BoardGrid before = game.Decl.Board;
            const auto sounds = game.Played();
            for (QPoint at : {QPoint(400, 25), QPoint(409, 200), QPoint(417, 399)})
                game.ClickAt(at);
            QCOMPARE(game.SoundsSince(sounds), QString("none"));
            QCOMPARE(game.EntryState(), state);
            QVERIFY(game.Decl.Board == before);
        }

        // A move on the screen's squares, committed by a double click.
        game.DoubleClick(7, 5);
        QCOMPARE(game.Decl.Board(7, 5), PieceCode(-Pawn));
        QCOMPARE(game.Decl.Turn, Red);
        QVERIFY(game.ScreenShowsBoard());
        // Edges of a square: x 0..49 is column 1 and x 50 column 2.
        game.ClickAt(turned ? QPoint(350, 349) : QPoint(49, 50));
        QCOMPARE(game.Decl.SelectedX, std::int16_t(1));
        QCOMPARE(game.Decl.SelectedY, std::int16_t(2));
        // Turned, (399,250) is screen column 8 and row 6, so board square (1,3); normally (0,149)
        // is column 1 and row 3. Each point is at the very edge of its square.
        game.ClickAt(turned ? QPoint(399, 250) : QPoint(0, 149));
        QCOMPARE(game.EntryState(), LocalGame::TentativeMove());
        QCOMPARE(game.Decl.Board(1, 3), Pawn);
    }

    // Walks through the states in one game, so that something left over from an earlier step would
    // show up in a later one. The knight on (2,8) is used throughout, with (3,6) as its legal
    // target.
    void statesOfTheMoveBeingEntered() {
        LocalGame game;
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
        game.Click(2, 8);
        QCOMPARE(game.EntryState(), LocalGame::PieceSelected());
        game.Click(2, 5); // refused: stays selected
        QCOMPARE(game.EntryState(), LocalGame::PieceSelected());
        game.Click(7, 8); // another own piece is a refused target too
        // A click on another own piece does not switch the selection. The player has to cancel
        // before choosing a different piece.
        QCOMPARE(game.Decl.SelectedX, std::int16_t(2));
        game.Click(3, 6);
        QCOMPARE(game.EntryState(), LocalGame::TentativeMove());
        game.Click(3, 6); // with a move standing, further clicks do nothing
        game.Click(4, 7);
        QCOMPARE(game.EntryState(), LocalGame::TentativeMove());
        QCOMPARE(game.Decl.Board(3, 6), PieceCode(-Knight));
        game.PressCancel();
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
        QCOMPARE(game.Decl.Board(2, 8), PieceCode(-Knight));

        game.Click(2, 8);
        game.PressCancel();
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
        // The highlight is gone and no repaint, flip or style change brings it back.
        QVERIFY(game.ScreenShowsBoard());
        // Called directly to force a full redraw from the stored state, which would show a
        // highlight that was removed from the screen alone.
        game.Window->picBoard_Paint();
        QVERIFY(game.ScreenShowsBoard());
        game.Window->mnuFlipBoard->trigger();
        game.Window->mnuAlternatePieces->trigger();
        QVERIFY(game.ScreenShowsBoard());
        game.Window->mnuFlipBoard->trigger();

        game.Click(2, 8);
        game.Click(2, 8, Qt::RightButton);
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
        game.Click(2, 8);
        game.Click(3, 6);
        game.PressMove();
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
        QCOMPARE(game.Decl.Turn, Red);
    }

    void noInputWithoutAGameOrDuringACommit() {
        LocalGame game;
        game.Window->mnu2PlayerGame->trigger(); // ends the game
        // A new LocalGame already has a game running, so the first trigger of this menu entry ends
        // it and the next one starts a fresh game.
        QCOMPARE(game.Decl.GameOn, FlagFalse);
        const auto sounds = game.Played();
        game.Click(5, 7);
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
        // A right click still cancels: the committed rights come back into the pending ones.
        game.Decl.PendingCastleP1KingSide = FlagFalse;
        game.Click(5, 7, Qt::RightButton);
        QCOMPARE(game.Decl.PendingCastleP1KingSide, FlagTrue);
        QVERIFY(game.ScreenShowsBoard());

        // While a commit runs the board takes no press: no click, no cancel.
        game.Window->mnu2PlayerGame->trigger();
        game.Click(5, 7);
        // Puts the board by hand into the state it has during a commit. The cleared pending right
        // is the probe: had the right click been taken as a cancel, it would read true again.
        game.Decl.BoardReady = 0;
        game.Decl.PendingCastleP1KingSide = FlagFalse;
        game.Click(5, 5);
        game.Click(5, 5, Qt::RightButton);
        QCOMPARE(game.Decl.ClickMode, ClickIgnore);
        QCOMPARE(game.EntryState(), LocalGame::PieceSelected());
        QCOMPARE(game.Decl.PendingCastleP1KingSide, FlagFalse);
        game.Decl.BoardReady = FlagTrue;
        // Once BoardReady is back the same click works, so a press that was ignored leaves no
        // lasting block.
        game.Click(5, 5);
        QCOMPARE(game.EntryState(), LocalGame::TentativeMove());
        // One sound for the selection and one for the placed pawn. The click without a game and
        // the two ignored ones add nothing.
        QCOMPARE(game.SoundsSince(sounds), QString("move move"));
    }

    void aClickNeedsOneButtonReleasedOverTheBoard() {
        LocalGame game;
        QWidget* board = game.Window->picBoard;
        // Released outside the board: no click.
        QTest::mousePress(board, Qt::LeftButton, {}, game.Centre(5, 7));
        // The picture box is 418 by 400 pixels, so x 500 lies to the right of it although the y is
        // in range.
        QTest::mouseRelease(board, Qt::LeftButton, {}, QPoint(500, 25));
        QCOMPARE(game.EntryState(), LocalGame::NothingSelected());
        // The pointer's place at the release picks the square.
        QTest::mousePress(board, Qt::LeftButton, {}, game.Centre(1, 1));
        QTest::mouseRelease(board, Qt::LeftButton, {}, game.Centre(5, 7));
        QCOMPARE(game.EntryState(), LocalGame::PieceSelected());
        QCOMPARE(game.Decl.SelectedX, std::int16_t(5));
        // MouseX holds the pixel position of the release, not of the press and not the column.
        QCOMPARE(game.Decl.MouseX, float(game.Centre(5, 7).x()));
    }

    void silentPlayers_data() {
        QTest::addColumn<bool>("soundOn");
        QTest::addColumn<bool>("missingFiles");
        QTest::newRow("sound off") << false << false;
        QTest::newRow("wave files gone") << true << true;
    }

    // Sound must not affect play: with sound off or with no wave files the same clicks give a
    // silent but otherwise normal move. The steps cover all four players, with (5,3) as the
    // refused target for the invalid sound.
    void silentPlayers() {
        QFETCH(bool, soundOn);
        QFETCH(bool, missingFiles);
        LocalGame game;
        if (!soundOn)
            game.Window->mnuSound->trigger();
        QCOMPARE(game.Decl.SoundOn, soundOn ? FlagTrue : FlagFalse);
        if (missingFiles)
            for (Wave* player : {game.Window->MMSndMove, game.Window->MMSndInvalid,
                                 game.Window->MMSndCheck, game.Window->MMSndMoveDone})
                QVERIFY(player->SetWaveFile(QStringLiteral("/nonexistent/x.wav")) != 0);
        const auto sounds = game.Played();
        game.Click(5, 7);
        game.Click(5, 3);
        game.Click(5, 5);
        game.Window->SND_Check();
        game.Window->SND_MoveDone();
        game.PressMove();
        QCOMPARE(game.SoundsSince(sounds), QString("none"));
        QCOMPARE(game.Decl.Turn, Red);
        QCOMPARE(game.Decl.Board(5, 5), PieceCode(-Pawn));
        // Sound comes back with the menu entry, without a new game. The other row is left out, as
        // its players still point to a file that does not exist.
        if (!soundOn) {
            game.Window->mnuSound->trigger();
            game.Window->SND_MoveDone();
            QCOMPARE(game.SoundsSince(sounds), QString("movedone"));
        }
    }

    void foolsMate() {
        // A whole game with the mouse, from the menu to checkmate.
        LocalGame game;
        game.Window->mnu2PlayerGame->trigger();
        game.Window->mnu2PlayerGame->trigger(); // off and on again: a fresh game
        QCOMPARE(game.Decl.GameOn, FlagTrue);
        game.Play(6, 7, 6, 6); // f3
        game.Click(5, 2);      // e5, committed by a double click
        game.DoubleClick(5, 4);
        game.Play(7, 7, 7, 5); // g4
        // The notice opens inside the committing double click, so its answerer has to be in place
        // before the move is entered.
        NoticeAnswerer notices;
        game.Click(4, 1); // Qh4#
        game.DoubleClick(8, 5);
        QCOMPARE(notices.Shown, QStringList{"frmCheckMateBlue CheckMate"});
        QCOMPARE(game.Decl.IsStaleMate, FlagFalse);
        QCOMPARE(game.Decl.Turn, Blue);
        QCOMPARE(game.Decl.Board(8, 5), Queen);
        QVERIFY(game.ScreenShowsBoard());
        // The position is judged on a copy, so the two calls work apart from the running game.
        // They must agree with the notice the window has shown.
        BoardState judged = game.Decl;
        QCOMPARE(Check(judged, NoMove, 0, 0), FlagTrue);
        QCOMPARE(CheckMate(judged), FlagTrue);
        // Every blue try is refused now.
        const auto sounds = game.Played();
        game.Click(5, 8);
        // The square (6,7) is free since f3, but the queen on (8,5) reaches it over (7,6), which
        // g4 has opened. The king's step is therefore refused with the check sound.
        game.Click(6, 7);
        QCOMPARE(game.SoundsSince(sounds), QString("move check"));
    }
};

// The include below it pulls in the code moc generates for the Q_OBJECT class. It has to come
// after the class, since that code needs the full definition.
ORVIK_TEST(LocalPlayTest)
#include "tst_localplay.moc"
