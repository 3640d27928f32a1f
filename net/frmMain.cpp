// frmMain's network play: connections, the connection log, network messages and the chat line.
#include "frmMain.h"

namespace Orvik {

void frmMain::AutoConnect() {
    // Listens or connects at start when the command line asked for it.
}

} // namespace Orvik
