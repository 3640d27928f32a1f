#pragma once

#include "BoardState.h"

#include <string>

// The position line handed to the engine: the placement field (rows 1 to 8, each followed by
// "/"), " b " or " w " for the side to move, then the castling letters held in the order k, q,
// K, Q. Only the squares of Board are read, never the tray.
std::string EncodeCompBoard(const BoardState& state);
