#include "RunMove.h"

#include <csignal>

// The engine starter. The game starts it in the engine folder without arguments and waits for
// a non-empty "game.001".
int main() {
    // An engine that dies while being written to must end in a report, not kill the starter.
    std::signal(SIGPIPE, SIG_IGN);
    return RunMove(".");
}
