#include "BoardText.h"
#include "CastleCheck.h"
#include "Check.h"
#include "CheckMate.h"
#include "MoveInput.h"
#include "TestRegistry.h"
#include "ValidMove.h"

#include <QTest>
#include <cstdlib>
#include <random>

// Properties over many random positions (fixed seed), odd cell values, odd Turn values and
// selections beyond the squares included: the tests that must change nothing change nothing.
class tst_RulesProperties : public QObject {
    Q_OBJECT
private slots:
    void testsChangeNothing();
    void checkIgnoresTrayAndPrevBoard();
    void validMoveChangesOnlyItsOwn();
    void checkMateAgreesWithMoveInput();
};

namespace {

constexpr int Positions = 4000;

class RandomPositions {
public:
    // Kings go in after the other pieces and may replace them. IsStaleMate and the cells outside
    // rows 1 to 8 keep their default values.
    BoardState Next() {
        BoardState state;
        for (int column = 1; column <= 12; ++column)
            for (int row = 1; row <= 8; ++row)
                if (Chance(column <= 8 ? 40 : 30))
                    state.Board(column, row) = AnyCode();
        // Most positions have one king a side; some have none or two.
        for (const PieceCode king : {King, static_cast<PieceCode>(-King)}) {
            // Works out at 10 percent no king, 85.5 percent one and 4.5 percent two per side. A
            // later king may land on an earlier one, so the board can hold fewer than were drawn.
            const int kings = Chance(90) ? (Chance(95) ? 1 : 2) : 0;
            for (int i = 0; i < kings; ++i)
                state.Board(Between(1, 8), Between(1, 8)) = king;
        }
        state.PrevBoard = state.Board;
        for (int i = Between(0, 6); i > 0; --i)
            state.PrevBoard(Between(1, 12), Between(1, 8)) = AnyCode();
        static constexpr Side turns[] = {1, -1, 1, -1, 1, -1, 0, 2, -5};
        state.Turn = turns[Between(0, 8)];
        state.SelectedX = Coordinate();
        state.SelectedY = Coordinate();
        for (Flag* flag : {&state.CastleP2QueenSide, &state.CastleP2KingSide,
                           &state.CastleP1QueenSide, &state.CastleP1KingSide,
                           &state.PendingCastleP2QueenSide, &state.PendingCastleP2KingSide,
                           &state.PendingCastleP1QueenSide, &state.PendingCastleP1KingSide})
            *flag = Chance(60) ? FlagTrue : FlagFalse;
        state.PromotePiece = Chance(80) ? NoPiece : AnyCode();
        return state;
    }

    // Mostly a square, sometimes a margin cell, now and then far beyond the grid.
    std::int16_t Coordinate() {
        // 85 percent come from here. Of the other 15, 70 percent (10.5 in all) span -9 to 18,
        // which can still hit a square, and the last 4.5 span all 16-bit values.
        if (Chance(85))
            return static_cast<std::int16_t>(Between(1, 8));
        if (Chance(70))
            return static_cast<std::int16_t>(Between(-9, 18));
        return static_cast<std::int16_t>(Between(-32768, 32767));
    }

    // Never gives 0, 1 or -1: empty cells come from not calling it, and kings from the loop in
    // Next or from the caller. About 3 percent are codes of no piece, up to both 16-bit limits.
    PieceCode AnyCode() {
        static constexpr PieceCode odd[] = {7, -7, 99, -99, 100, 32767, -32768};
        if (Chance(3))
            return odd[Between(0, 6)];
        const int kind = Between(2, 6); // kings are placed on their own
        return static_cast<PieceCode>(Chance(50) ? kind : -kind);
    }

    int Between(int low, int high) { return std::uniform_int_distribution(low, high)(engine); }
    bool Chance(int percent) { return Between(1, 100) <= percent; }

private:
    std::mt19937 engine{20261226};
};

bool SameRights(const BoardState& a, const BoardState& b) {
    return a.CastleP2QueenSide == b.CastleP2QueenSide && a.CastleP2KingSide == b.CastleP2KingSide &&
           a.CastleP1QueenSide == b.CastleP1QueenSide && a.CastleP1KingSide == b.CastleP1KingSide &&
           a.PendingCastleP2QueenSide == b.PendingCastleP2QueenSide &&
           a.PendingCastleP2KingSide == b.PendingCastleP2KingSide &&
           a.PendingCastleP1QueenSide == b.PendingCastleP1QueenSide &&
           a.PendingCastleP1KingSide == b.PendingCastleP1KingSide;
}

// Lists the fields by hand, so a field added to BoardState is not compared until it is added here
// or to SameRights.
bool Same(const BoardState& a, const BoardState& b) {
    return a.Board == b.Board && a.PrevBoard == b.PrevBoard && a.Turn == b.Turn &&
           a.SelectedX == b.SelectedX && a.SelectedY == b.SelectedY && SameRights(a, b) &&
           a.PromotePiece == b.PromotePiece && a.IsStaleMate == b.IsStaleMate;
}

QByteArray Describe(const BoardState& state) {
    return QByteArray::fromStdString(BoardText::ToText(state.Board)) + " turn " +
           QByteArray::number(state.Turn) + " selected " + QByteArray::number(state.SelectedX) +
           "," + QByteArray::number(state.SelectedY);
}

} // namespace

void tst_RulesProperties::testsChangeNothing() {
    RandomPositions random;
    for (int i = 0; i < Positions; ++i) {
        BoardState state = random.Next();
        const BoardState before = state;
        Check(state, NoMove, random.Coordinate(), random.Coordinate());
        Check(state, random.AnyCode(), random.Coordinate(), random.Coordinate());
        Check(state, random.Chance(50) ? King : -King, random.Coordinate(), random.Coordinate());
        // Shifting by 8 turns the common draws 1 to 8 into 9 to 16, around the 15 used in the next
        // test. At the top the cast wraps: 32767 + 8 becomes -32761.
        CastleCheck(state, static_cast<std::int16_t>(random.Coordinate() + 8), random.Coordinate());
        QVERIFY2(Same(state, before), Describe(before));

        CheckMate(state);
        QVERIFY2(state.Board == before.Board, Describe(before));
        QVERIFY2(state.PrevBoard == before.PrevBoard, Describe(before));
        QCOMPARE(state.Turn, before.Turn);
        QVERIFY(SameRights(state, before));
        QCOMPARE(state.PromotePiece, before.PromotePiece);
        // The selection is either untouched or the square of a piece of the side to move.
        if (state.SelectedX != before.SelectedX || state.SelectedY != before.SelectedY) {
            QVERIFY2(state.SelectedX >= 1 && state.SelectedX <= 8 && state.SelectedY >= 1 &&
                         state.SelectedY <= 8,
                     Describe(before));
            // Multiplying by Turn makes the mover's own codes positive: with Turn -1 a blue -3
            // gives 3 and passes, a red 3 gives -3 and fails. With Turn 0 the product is 0, so a
            // changed selection fails outright.
            const int code = state.Board(state.SelectedX, state.SelectedY) * state.Turn;
            QVERIFY2(code >= King && code <= Pawn, Describe(before));
        }
    }
}

// Takes three verdicts on the full position and again on a copy with the tray and PrevBoard
// emptied; they must agree.
void tst_RulesProperties::checkIgnoresTrayAndPrevBoard() {
    RandomPositions random;
    for (int i = 0; i < Positions; ++i) {
        BoardState state = random.Next();
        const Flag verdict = Check(state, NoMove, 0, 0);
        // A trial onto its own from-square is the position as it stands.
        if (state.SelectedX >= 1 && state.SelectedX <= 8 && state.SelectedY >= 1 &&
            state.SelectedY <= 8)
            QCOMPARE(Check(state, state.Board(state.SelectedX, state.SelectedY), state.SelectedX,
                           state.SelectedY),
                     verdict);
        const bool castle = CastleCheck(state, 15, 9);
        const Flag mate = CheckMate(state);
        // Copied after CheckMate, so bare carries the selection CheckMate left. The Check verdict
        // from before that call must still hold, so the selection must not matter when no move is
        // tried.
        BoardState bare = state;
        for (int column = 9; column <= 12; ++column)
            for (int row = 0; row <= 8; ++row)
                bare.Board(column, row) = NoPiece;
        bare.PrevBoard = BoardGrid{};
        QCOMPARE(Check(bare, NoMove, 0, 0), verdict);
        QCOMPARE(CastleCheck(bare, 15, 9), castle);
        QCOMPARE(CheckMate(bare), mate);
    }
}

// The movement rule may move a castling rook, clear pending rights and set PromotePiece;
// nothing else, for any input.
void tst_RulesProperties::validMoveChangesOnlyItsOwn() {
    RandomPositions random;
    for (int i = 0; i < Positions; ++i) {
        BoardState state = random.Next();
        const BoardState before = state;
        // Mostly what really stands on the selected square, possibly nothing; otherwise a code
        // unrelated to the board.
        const PieceCode piece = random.Chance(80) && state.SelectedX >= 1 && state.SelectedX <= 8 &&
                                        state.SelectedY >= 1 && state.SelectedY <= 8
                                    ? state.Board(state.SelectedX, state.SelectedY)
                                    : random.AnyCode();
        int asked = 0;
        const bool verdict =
            ValidMove(state, piece, random.Coordinate(), random.Coordinate(), [&asked](Side turn) {
                ++asked;
                return static_cast<PieceCode>(turn == Red ? Rook : -Rook);
            });
        QVERIFY(asked <= 1);
        QVERIFY(!asked || verdict);
        // PromotePiece holds the chooser's answer, or keeps its old value when nobody was asked. A
        // Turn other than Red, even 0 or 2, gets the negative piece.
        QCOMPARE(state.PromotePiece,
                 asked ? PieceCode(state.Turn == Red ? Rook : -Rook) : before.PromotePiece);
        QVERIFY(state.PrevBoard == before.PrevBoard);
        QCOMPARE(state.Turn, before.Turn);
        QCOMPARE(state.SelectedX, before.SelectedX);
        QCOMPARE(state.SelectedY, before.SelectedY);
        QCOMPARE(state.CastleP2QueenSide, before.CastleP2QueenSide);
        QCOMPARE(state.CastleP1KingSide, before.CastleP1KingSide);
        for (const auto member :
             {&BoardState::PendingCastleP2QueenSide, &BoardState::PendingCastleP2KingSide,
              &BoardState::PendingCastleP1QueenSide, &BoardState::PendingCastleP1KingSide})
            QVERIFY(state.*member == before.*member || state.*member == FlagFalse);
        // Board may differ only by a castling rook: it leaves column 1 or 8 and lands on column 4
        // or 6 of row 1 or 8. The king itself is not moved.
        for (int column = 1; column <= 12; ++column)
            for (int row = 1; row <= 8; ++row)
                if (state.Board(column, row) != before.Board(column, row))
                    QVERIFY2(verdict && (row == 1 || row == 8) && column <= 8 &&
                                 (column == 1 || column == 8 || column == 4 || column == 6),
                             Describe(before));
    }
}

// The search finds a safe move exactly when the move input would accept one, castling aside (never
// tried), for positions of real pieces with a side to move. Nothing but kings is left out: the
// search calls that a draw at once. Half the positions are sparse, where a check that few moves
// answer is common, and pawns stand on their start rows more often than chance gives. A check
// that only one particular move answers is too rare for random positions to meet; the search's
// own table holds those.
void tst_RulesProperties::checkMateAgreesWithMoveInput() {
    RandomPositions random;
    int mates = 0;
    for (int i = 0; i < Positions; ++i) {
        BoardState state = random.Next();
        const bool sparse = i % 2 == 1;
        bool kingsOnly = true;
        for (int column = 1; column <= 8; ++column)
            for (int row = 1; row <= 8; ++row) {
                PieceCode& cell = state.Board(column, row);
                if (std::abs(cell) > Pawn ||
                    (sparse && std::abs(cell) != King && random.Chance(75)))
                    cell = NoPiece;
                if ((row == 2 || row == 7) && cell == NoPiece && random.Chance(sparse ? 10 : 25))
                    cell = static_cast<PieceCode>(random.Chance(50) ? Pawn : -Pawn);
                if (cell != NoPiece && std::abs(cell) != King)
                    kingsOnly = false;
            }
        if (kingsOnly)
            continue;
        state.Turn = random.Chance(50) ? Red : Blue;
        const bool noSafeMove = CheckMate(state) == FlagTrue;
        mates += noSafeMove;
        const auto accepted = MoveInput::FirstAccepted(state);
        QVERIFY2(accepted.has_value() != noSafeMove, Describe(state));
    }
    // The property is only worth as much as the positions without a move it met.
    QVERIFY2(mates >= 20, qPrintable(QString::number(mates)));
}

ORVIK_TEST(tst_RulesProperties)
#include "tst_rulesproperties.moc"
