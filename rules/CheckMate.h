#pragma once

#include "BoardState.h"

// Whether the side to move (Turn) has no move after which its own king is safe: FlagTrue when no
// such move exists, and at once when nothing but kings stands on the squares; FlagFalse as soon
// as one is found. It does not tell checkmate from stalemate (ask Check with NoMove for that).
// Candidates come from a fixed list per kind, the moves ValidMove accepts except castling, which
// is never tried; each is judged by Check. The pawn's double step beside an enemy pawn, which
// ValidMove refuses, is no candidate, so a position whose only answer to a check is that step is
// checkmate. There is no en passant; a promoting pawn is tried as a pawn. Only Turn 1 (Red) and
// -1 (Blue) have pieces that take part. Overwrites SelectedX and SelectedY with the
// square of the last piece tried; nothing else changes.
Flag CheckMate(BoardState& state);
