/*
 * Holds the position between the game's setboard line and the chess engine. FromSetboard fills the
 * board, the turn and the castling rights; Problem then says whether the engine may see the
 * position, Fen words it for the engine, ApplyMove plays the reply on the board and SetboardLine
 * writes the result back. Columns and rows run from 1 to 8, with row 1 being rank 8. Red pieces
 * have positive codes and stand for Black, Blue pieces have negative codes and stand for White, so
 * multiplying a kind by a side gives that side's piece.
 */
#include "StarterPosition.h"

#include "DecodeCompMove.h"
#include "EncodeCompBoard.h"
#include "PieceLetter.h"
#include "StarterFailure.h"

#include <array>
#include <cstdlib>

namespace {

constexpr std::string_view CannotPlay = "The computer cannot play this position: ";

const char* SideName(Side side) {
    return side == Red ? "Red" : "Blue";
}

// Rows count down from the top while ranks count up, hence 9 - row: column 5, row 1 is "e8" and
// column 5, row 8 is "e1".
std::string SquareName(int column, int row) {
    return {static_cast<char>('a' + column - 1), static_cast<char>('0' + 9 - row)};
}

const char* KindName(PieceCode code) {
    static constexpr std::array<const char*, 7> names = {"",       "king", "queen", "bishop",
                                                         "knight", "rook", "pawn"};
    const int kind = std::abs(code);
    return kind <= Pawn ? names[kind] : "";
}

// Cuts the next blank-separated field off the front of text, so successive calls walk through the
// line. Runs of blanks count as one, and an empty result means that nothing is left.
std::string_view NextField(std::string_view& text) {
    const auto start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) {
        text = {};
        return {};
    }
    text.remove_prefix(start);
    const auto end = text.find(' ');
    const std::string_view field = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end);
    return field;
}

} // namespace

StarterPosition StarterPosition::FromSetboard(std::string_view fields) {
    const std::string_view placement = NextField(fields);
    const std::string_view side = NextField(fields);
    const std::string_view castling = NextField(fields);
    const std::string_view unreadable = "The computer could not read the position it was given.";
    // The castling field may be missing, because a position line without any rights can end after
    // the side; a fourth field is refused.
    if (placement.empty() || (side != "w" && side != "b") || !NextField(fields).empty())
        throw StarterFailure(std::string(unreadable));

    StarterPosition position;
    bool badCharacter = false;
    DecodeCompMove(position.State.Board, placement, [&](char) { badCharacter = true; });
    if (badCharacter)
        throw StarterFailure(std::string(unreadable));
    position.State.Turn = side == "b" ? Red : Blue;
    if (castling != "-")
        for (const char letter : castling) {
            switch (letter) {
            case 'k':
                position.State.CastleP2KingSide = FlagTrue;
                break;
            case 'q':
                position.State.CastleP2QueenSide = FlagTrue;
                break;
            case 'K':
                position.State.CastleP1KingSide = FlagTrue;
                break;
            case 'Q':
                position.State.CastleP1QueenSide = FlagTrue;
                break;
            default:
                throw StarterFailure(std::string(unreadable));
            }
        }
    position.DropUnfitCastling();
    return position;
}

// Rights are only cleared here, so one that is lost does not come back when a king or rook returns
// home. The engine is thus not told of a right that the board contradicts.
void StarterPosition::DropUnfitCastling() {
    const BoardGrid& board = State.Board;
    if (board(5, 1) != King || board(1, 1) != Rook)
        State.CastleP2QueenSide = FlagFalse;
    if (board(5, 1) != King || board(8, 1) != Rook)
        State.CastleP2KingSide = FlagFalse;
    if (board(5, 8) != -King || board(1, 8) != -Rook)
        State.CastleP1QueenSide = FlagFalse;
    if (board(5, 8) != -King || board(8, 8) != -Rook)
        State.CastleP1KingSide = FlagFalse;
}

// Returns the first reason found, or an empty text when the position can be played. The king
// counts have to come before the check test, since InCheck looks at the first king it meets and
// answers false when there is none.
std::string StarterPosition::Problem() const {
    struct Count {
        int Kings = 0, Pawns = 0, Pieces = 0;
    };
    Count red, blue;
    bool pawnOnEndRow = false;
    for (int column = 1; column <= 8; ++column)
        for (int row = 1; row <= 8; ++row) {
            const PieceCode code = State.Board(column, row);
            if (code == NoPiece)
                continue;
            Count& count = code > 0 ? red : blue;
            ++count.Pieces;
            count.Kings += std::abs(code) == King;
            count.Pawns += std::abs(code) == Pawn;
            pawnOnEndRow = pawnOnEndRow || (std::abs(code) == Pawn && (row == 1 || row == 8));
        }
    for (const Side side : {Blue, Red}) {
        const Count& count = side == Red ? red : blue;
        const std::string name = SideName(side);
        if (count.Kings == 0)
            return std::string(CannotPlay) + name + " has no king.";
        if (count.Kings > 1)
            return std::string(CannotPlay) + name + " has more than one king.";
        if (count.Pawns > 8)
            return std::string(CannotPlay) + name + " has more than 8 pawns.";
        if (count.Pieces > 16)
            return std::string(CannotPlay) + name + " has more than 16 pieces.";
    }
    if (pawnOnEndRow)
        return std::string(CannotPlay) + "a pawn stands on the first or the last row.";
    // If the side that is not to move stands in check, the mover could take its king at once,
    // which no legal position allows.
    const Side waiting = static_cast<Side>(-State.Turn);
    if (InCheck(waiting))
        return std::string(CannotPlay) + SideName(waiting) + " is in check, but it is " +
               SideName(State.Turn) + "'s turn.";
    return {};
}

bool StarterPosition::InCheck(Side side) const {
    for (int column = 1; column <= 8; ++column)
        for (int row = 1; row <= 8; ++row)
            if (State.Board(column, row) == side * King)
                return Attacked(column, row, static_cast<Side>(-side));
    return false;
}

// Looks outward from the square for a piece of the given side that could reach it. Whose turn it
// is and whether the attacker is pinned play no part, as neither matters for check.
bool StarterPosition::Attacked(int column, int row, Side by) const {
    // Squares off the board read as empty, so the pawn and knight probes below need no edge tests
    // of their own.
    auto pieceAt = [&](int c, int r) -> PieceCode {
        return c >= 1 && c <= 8 && r >= 1 && r <= 8 ? State.Board(c, r) : NoPiece;
    };
    auto holds = [&](int c, int r, PieceCode kind) { return pieceAt(c, r) == by * kind; };

    // Red pawns move toward row 8, so a Red pawn attacks from the row above the square.
    const int pawnRow = row - by;
    if (holds(column - 1, pawnRow, Pawn) || holds(column + 1, pawnRow, Pawn))
        return true;
    static constexpr int knightSteps[8][2] = {{1, 2},   {2, 1},   {2, -1}, {1, -2},
                                              {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    for (const auto& step : knightSteps)
        if (holds(column + step[0], row + step[1], Knight))
            return true;
    static constexpr int directions[8][2] = {{1, 0}, {-1, 0}, {0, 1},  {0, -1},
                                             {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (const auto& direction : directions) {
        const bool straight = direction[0] == 0 || direction[1] == 0;
        const PieceCode slider = straight ? Rook : Bishop;
        for (int distance = 1; distance <= 7; ++distance) {
            const int c = column + direction[0] * distance;
            const int r = row + direction[1] * distance;
            if (c < 1 || c > 8 || r < 1 || r > 8)
                break;
            // The attacker test has to come before the blocking test, because the piece that ends
            // the ray may be the attacker itself. With a king on row 1 and an enemy rook on row 8
            // of the same column, the ray finds the rook at distance 7 if the squares between are
            // empty.
            if (holds(c, r, slider) || holds(c, r, Queen) || (distance == 1 && holds(c, r, King)))
                return true;
            if (pieceAt(c, r) != NoPiece)
                break;
        }
    }
    return false;
}

std::string StarterPosition::Fen() const {
    // The position line's placement is a FEN placement with one more "/" at its end.
    const std::string line = EncodeCompBoard(State);
    // The minus one drops that extra "/", which stands right before the first blank.
    std::string fen = line.substr(0, line.find(' ') - 1);
    fen += State.Turn == Red ? " b " : " w ";
    std::string castling;
    if (State.CastleP1KingSide == FlagTrue)
        castling += 'K';
    if (State.CastleP1QueenSide == FlagTrue)
        castling += 'Q';
    if (State.CastleP2KingSide == FlagTrue)
        castling += 'k';
    if (State.CastleP2QueenSide == FlagTrue)
        castling += 'q';
    fen += castling.empty() ? "-" : castling;
    // No en passant square is ever named, so the engine is not offered such a capture. ApplyMove
    // relies on this: it clears no square but the mover's own and, when castling, the rook's.
    fen += " - 0 1";
    return fen;
}

std::string StarterPosition::SetboardLine() const {
    std::string line = "setboard " + EncodeCompBoard(State);
    // Without rights the encoded line ends in a blank, which "-" fills: "... w " becomes "... w -
    // -", while "... w KQ" becomes "... w KQ -".
    if (line.back() == ' ')
        line += '-';
    line += " -";
    return line;
}

// Plays a move such as "e7e5" or "e2e1q" and returns a sentence about it for the record. It checks
// that the move fits the board, not that it is legal chess. Each refusal comes before the first
// change to the board, so a misfit leaves the position as it was.
std::string StarterPosition::ApplyMove(std::string_view move) {
    const StarterFailure misfit(
        "The chess engine answered with a move that does not fit the position (" +
        std::string(move) + ").");
    if (move.size() != 4 && move.size() != 5)
        throw misfit;
    auto square = [&](std::size_t at, int& column, int& row) {
        const char file = move[at];
        const char rank = move[at + 1];
        if (file < 'a' || file > 'h' || rank < '1' || rank > '8')
            throw misfit;
        column = file - 'a' + 1;
        // For "e7e5" this gives column 5, row 2 and then column 5, row 4, a Red pawn going two
        // rows down.
        row = 9 - (rank - '0');
    };
    int fromColumn = 0, fromRow = 0, toColumn = 0, toRow = 0;
    square(0, fromColumn, fromRow);
    square(2, toColumn, toRow);

    BoardGrid& board = State.Board;
    const Side mover = State.Turn;
    const PieceCode piece = board(fromColumn, fromRow);
    const PieceCode target = board(toColumn, toRow);
    // The test for an empty square is needed because zero is not positive and would otherwise pass
    // for a Blue piece.
    const bool ownPiece = piece != NoPiece && (piece > 0) == (mover == Red);
    const bool ownTarget = target != NoPiece && (target > 0) == (mover == Red);
    if (!ownPiece || ownTarget || std::abs(target) == King)
        throw misfit;

    PieceCode placed = piece;
    const bool promotes = std::abs(piece) == Pawn && toRow == (mover == Red ? 8 : 1);
    if (promotes) {
        // A pawn reaching its last row must name its new piece, so a four-character move is
        // refused there, as is a king or pawn letter.
        const PieceCode kind = move.size() == 5 ? LetterPiece(move[4]) : NoPiece;
        if (kind != Queen && kind != Rook && kind != Bishop && kind != Knight)
            throw misfit;
        placed = static_cast<PieceCode>(mover * kind);
    } else if (move.size() == 5) {
        throw misfit;
    }

    const bool castles = std::abs(piece) == King && fromColumn == 5 && fromRow == toRow &&
                         std::abs(toColumn - fromColumn) == 2;
    if (castles) {
        // Only the rook moves here; the king follows with the general step below. For "e8g8" the
        // rook goes from column 8 to 6, for "e8c8" from column 1 to 4.
        const int rookFrom = toColumn == 7 ? 8 : 1;
        const int rookTo = toColumn == 7 ? 6 : 4;
        if (target != NoPiece || board(rookFrom, fromRow) != mover * Rook)
            throw misfit;
        board(rookTo, fromRow) = board(rookFrom, fromRow);
        board(rookFrom, fromRow) = NoPiece;
    }
    board(fromColumn, fromRow) = NoPiece;
    board(toColumn, toRow) = placed;
    // A right is lost once its king or rook has left home, for whatever reason.
    DropUnfitCastling();
    State.Turn = static_cast<Side>(-mover);

    const std::string from = SquareName(fromColumn, fromRow);
    const std::string to = SquareName(toColumn, toRow);
    std::string record = SideName(mover);
    if (castles)
        return record + " castled on the " + (toColumn == 7 ? "king" : "queen") + " side (" + from +
               "-" + to + ").";
    // The finished sentence reads like "Red played d2xe1 and promoted to a queen, taking a rook."
    record += " played " + from + (target != NoPiece ? "x" : "-") + to;
    if (promotes)
        record += std::string(" and promoted to a ") + KindName(placed);
    if (target != NoPiece)
        record += std::string(", taking a ") + KindName(target);
    return record + ".";
}
