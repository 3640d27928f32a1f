// frmMain's engine game: the engine run and the game setup.
#include "frmMain.h"

namespace Orvik {

void frmMain::ComputerMove() {
    // Plays the engine's reply.
}

} // namespace Orvik
