// The rule tests as the game calls them: Check with NoMove after every move, and CheckMate on
// the positions where it has to try every candidate before it can answer.
#include "../tests/rules/BoardText.h"
#include "Check.h"
#include "CheckMate.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

// Middlegame positions, each with either side to move.
std::vector<BoardState> Middlegames() {
    static const char* const placements[] = {
        "r1bq1rk1/pp2bppp/2n1pn2/3p4/2PP4/2N1PN2/PP3PPP/R2QKB1R",
        "r2q1rk1/1b1nbppp/p2ppn2/1p6/3NP3/1BN1BP2/PPPQ2PP/2KR3R",
        "2rq1rk1/pb1nbppp/1p2pn2/2pp4/2PP4/1PN1PNP1/PB2QPBP/R4RK1",
        "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1",
    };
    std::vector<BoardState> states;
    for (const char* placement : placements)
        for (const Side turn : {Red, Blue})
            states.push_back(BoardText::State(placement, turn));
    return states;
}

void BM_CheckNoMove(benchmark::State& run) {
    const std::vector<BoardState> states = Middlegames();
    std::size_t i = 0;
    for (auto _ : run) {
        benchmark::DoNotOptimize(Check(states[i], NoMove, 0, 0));
        i = (i + 1) % states.size();
    }
}
BENCHMARK(BM_CheckNoMove);

// One trial as CheckMate makes it: a knight of the side to move to another square.
void BM_CheckTrial(benchmark::State& run) {
    std::vector<BoardState> states = Middlegames();
    for (BoardState& state : states) {
        state.SelectedX = state.Turn == Red ? 3 : 6;
        state.SelectedY = state.Turn == Red ? 3 : 6;
    }
    std::size_t i = 0;
    for (auto _ : run) {
        const BoardState& state = states[i];
        benchmark::DoNotOptimize(Check(state, state.Board(state.SelectedX, state.SelectedY), 4,
                                       state.Turn == Red ? 5 : 4));
        i = (i + 1) % states.size();
    }
}
BENCHMARK(BM_CheckTrial);

void RunCheckMate(benchmark::State& run, const char* placement, Side turn, Flag inCheck) {
    BoardState state = BoardText::State(placement, turn);
    if (CheckMate(state) != FlagTrue || Check(state, NoMove, 0, 0) != inCheck) {
        run.SkipWithError("the position is not what its name says");
        return;
    }
    for (auto _ : run)
        benchmark::DoNotOptimize(CheckMate(state));
}

// Blue, with its whole army free to move, is smothered by one knight: every candidate is tried.
void BM_CheckMateSmothered(benchmark::State& run) {
    RunCheckMate(run, "r3k2r/ppp2ppp/8/1N1Q4/2B1B3/2N5/PP2PnPP/R5RK", Blue, FlagTrue);
}
BENCHMARK(BM_CheckMateSmothered);

// The same with four Blue queens.
void BM_CheckMateSmotheredQueens(benchmark::State& run) {
    RunCheckMate(run, "r3k2r/pQp2ppp/7Q/1N1Q4/Q1B1B3/2N5/PP2PnPP/R5RK", Blue, FlagTrue);
}
BENCHMARK(BM_CheckMateSmotheredQueens);

// A stalemate: the Blue king walled in by eight pinned pieces, each with candidates of its own.
void BM_StaleMatePinned(benchmark::State& run) {
    RunCheckMate(run, "K45 B44 B46 B35 B55 R34 R54 R36 R56 r41 r48 r15 r85 b12 b72 b18 b78 k81",
                 Blue, FlagFalse);
}
BENCHMARK(BM_StaleMatePinned);

void BM_StaleMateQueen(benchmark::State& run) {
    RunCheckMate(run, "k11 Q32 K55", Red, FlagFalse);
}
BENCHMARK(BM_StaleMateQueen);

} // namespace

BENCHMARK_MAIN();
