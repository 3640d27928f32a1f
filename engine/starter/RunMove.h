#pragma once

#include <filesystem>

// One run of the engine starter in folder: reads "crafty.rc" and "input.dat", plays the engine's
// move and writes "output.dat" and then "game.001". On any failure no "output.dat" is left and
// "game.001" says what went wrong. Returns the process exit code: 0 when the move was written.
//
// ORVIK_ENGINE_MAX_MS, when set to a positive number, caps the thinking time per move, so that
// tests of the long levels finish quickly.
int RunMove(const std::filesystem::path& folder);
