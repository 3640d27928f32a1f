// Board drawing on the real pictures, counted without the yields to the event loop: a full
// redraw of the start position (ClearBoard + UpdateBoard) and the difference redraw of one move
// (UpdateBoardMove).
#include "Declarations.h"
#include "QtBenchmarkMain.h"
#include "frmMain.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

struct Board {
    Orvik::Declarations Decl;
    std::unique_ptr<Orvik::frmMain> Window;

    Board() {
        Decl.TwipsX = 15;
        Decl.TwipsY = 15;
        Decl.WindowXPos = -1;
        Decl.PieceType = 1;
        Decl.BoardType = 1;
        Window = std::make_unique<Orvik::frmMain>(Decl);
        if (Window->Form_Load() != 0)
            std::abort();
        Window->DrawingYields = false;
    }
};

void FullRedraw(benchmark::State& state) {
    Board& board = QtBenchmark::Shared<Board>();
    board.Decl.PieceType = static_cast<std::int16_t>(state.range(0));
    for (auto _ : state) {
        board.Window->ClearBoard();
        board.Window->UpdateBoard();
    }
}
BENCHMARK(FullRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void MoveRedraw(benchmark::State& state) {
    Board& board = QtBenchmark::Shared<Board>();
    board.Window->ClearBoard();
    board.Window->UpdateBoard();
    auto& grid = board.Decl.Board;
    for (auto _ : state) {
        // The blue king's pawn two squares forward, then back again: two cells each time.
        board.Decl.PrevBoard = grid;
        if (grid(5, 7) != NoPiece) {
            grid(5, 5) = grid(5, 7);
            grid(5, 7) = NoPiece;
        } else {
            grid(5, 7) = grid(5, 5);
            grid(5, 5) = NoPiece;
        }
        board.Window->UpdateBoardMove();
    }
}
BENCHMARK(MoveRedraw)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char* argv[]) {
    return QtBenchmarkMain<QApplication>(argc, argv);
}
