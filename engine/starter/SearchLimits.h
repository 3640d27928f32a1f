#pragma once

// How hard and how long Stockfish thinks about one move.
struct SearchLimits {
    // Stockfish's "Skill Level", 0 (weakest) to 20 (full strength).
    int SkillLevel = 20;
    int MoveTimeMs = 5000;
    // 0 leaves the depth to the time limit.
    int Depth = 0;
};
