#pragma once

#include <cmath>

// Half the room left beside a window, halved in single precision as the placement always was;
// the half pixel is rounded.
inline int CenterHalf(int room) {
    return static_cast<int>(std::lround(static_cast<float>(room) / 2.0f));
}
