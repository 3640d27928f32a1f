#pragma once

#include <QString>
#include <vector>

// The sounds, synthesised: bells by frequency modulation, knocks and thunder from filtered
// noise. Mono samples in -1..1 at SoundRate, written as 16-bit PCM WAV files.
namespace Art {

constexpr int SoundRate = 22050;

using Samples = std::vector<double>;

Samples MakeSplashSound();       // the title jingle, under three seconds
Samples MakeMoveSound();         // a piece set down for a try
Samples MakeMoveDoneSound();     // a move made, or the opponent's move arrived
Samples MakeInvalidSound();      // a move the piece cannot make
Samples MakeCheckSound();        // a move that would leave the mover's king attacked
Samples MakeCheckWizSound();     // check announced
Samples MakeCheckMateWizSound(); // checkmate or stalemate announced

bool SaveWave(const Samples& samples, const QString& path);

} // namespace Art
