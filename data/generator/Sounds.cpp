/*
 * Synthesises the game's sounds and writes them as wave files. A Make function starts from a
 * silent buffer of the full length, and the Add functions mix voices into it by adding, so voices
 * may overlap and their order does not matter. Finish comes last, because it sets the peak of the
 * sum; amplitudes before that count only relative to each other. SaveWave then turns the samples
 * into 16-bit PCM.
 */
#include "Sounds.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>

namespace Art {

namespace {

constexpr double TwoPi = 2 * std::numbers::pi;

Samples Silence(double seconds) {
    return Samples(static_cast<std::size_t>(seconds * SoundRate), 0.0);
}

// Truncates to a whole sample index. Times must not be negative, since the result is unsigned.
std::size_t At(double seconds) {
    return static_cast<std::size_t>(seconds * SoundRate);
}

// A deterministic noise source, so that every build writes the same files.
class Noise {
public:
    // The seed must not be 0: shifts and exclusive ors keep a zero state at zero, and Next would
    // return -1.0 forever.
    explicit Noise(std::uint32_t seed) : state(seed) {}
    double Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Dividing by 2 to the 31st and subtracting 1 maps the 32-bit state to the range from -1
        // to 1.
        return state / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t state;
};

// Equal temperament: 12 semitones double the frequency, so 0 is 440 Hz, 12 is 880 Hz and 3 is
// about 523 Hz, the C above.
double Note(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

// A struck bell or chime: a sine carrier modulated by a sine whose depth dies away faster than
// the tone, so the strike is bright and the tail pure.
void AddBell(Samples& out, double start, double frequency, double length, double amplitude,
             double ratio = 2.0, double brightness = 2.0) {
    const std::size_t first = At(start);
    // Cuts the voice off at the end of the buffer. The inner std::min keeps the unsigned
    // subtraction from wrapping when the start lies past the end, and the count is then 0. The
    // other Add functions do the same.
    const std::size_t count = std::min(At(length), out.size() - std::min(out.size(), first));
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / SoundRate;
        const double attack = std::min(1.0, t / 0.004);
        const double envelope = attack * std::exp(-t * 4.2 / length);
        // Falls with exponent 9 against 4.2 for the loudness, so the overtones are gone long
        // before the tone. A ratio that is not a whole number, such as 3.5 or 1.41, places them
        // off the note's harmonics and sounds metallic.
        const double index = brightness * std::exp(-t * 9.0 / length);
        const double modulator = std::sin(TwoPi * frequency * ratio * t);
        // Takes the last 30 milliseconds down to zero, as the exponential alone still leaves about
        // 1.5 percent.
        const double release = std::min(1.0, (length - t) / 0.03);
        out[first + i] +=
            amplitude * envelope * release * std::sin(TwoPi * frequency * t + index * modulator);
    }
}

// A held tone of a few harmonics with a soft attack and release.
void AddTone(Samples& out, double start, double frequency, double length, double amplitude,
             std::initializer_list<double> harmonics, double attack = 0.01, double decay = 0.0,
             double vibrato = 0.0) {
    const std::size_t first = At(start);
    const std::size_t count = std::min(At(length), out.size() - std::min(out.size(), first));
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / SoundRate;
        // The release lasts 0.08 seconds but at most a third of the note, so short notes keep
        // their body: 0.14 seconds gives about 0.047. The attack must be above zero, as t is
        // divided by it.
        const double envelope = std::min(1.0, t / attack) *
                                std::min(1.0, (length - t) / std::min(0.08, length / 3)) *
                                std::exp(-t * decay);
        // The phase is summed step by step so that vibrato bends the pitch without jumps. Vibrato
        // is a share of the frequency: 0.004 sways it by 0.4 percent, 5.5 times a second.
        phase += TwoPi * frequency * (1 + vibrato * std::sin(TwoPi * 5.5 * t)) / SoundRate;
        double value = 0;
        int n = 1;
        for (const double weight : harmonics) {
            // The first weight belongs to the fundamental, the next to twice its frequency and so
            // on; a weight of 0 leaves a harmonic out.
            value += weight * std::sin(phase * n);
            ++n;
        }
        out[first + i] += amplitude * envelope * value;
    }
}

// A knock: a low body whose pitch drops a little, over a very short burst of filtered noise.
void AddKnock(Samples& out, double start, double frequency, double amplitude, double ring,
              std::uint32_t seed) {
    Noise noise(seed);
    const std::size_t first = At(start);
    // After six times the ring time the body has decayed to about 0.25 percent.
    const std::size_t count = std::min(At(ring * 6), out.size() - std::min(out.size(), first));
    double low = 0;
    double band = 0;
    const double cutoff = 2 * std::sin(std::numbers::pi * 2600 / SoundRate);
    double phase = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / SoundRate;
        // Starts a quarter above the given frequency and settles within a few hundredths of a
        // second.
        phase += TwoPi * frequency * (1 + 0.25 * std::exp(-t / 0.006)) / SoundRate;
        const double body = std::exp(-t / ring) * (std::sin(phase) + 0.35 * std::sin(2.7 * phase));
        // A state-variable band pass gives the noise a woody colour.
        const double high = noise.Next() - low - 0.9 * band;
        band += cutoff * high;
        low += cutoff * band;
        const double click = band * std::exp(-t / 0.004) * 0.9;
        out[first + i] += amplitude * std::min(1.0, t / 0.0008) * (body + click);
    }
}

// Noise through a low pass: thunder and rumble.
void AddRumble(Samples& out, double start, double length, double amplitude, double cutoff,
               std::uint32_t seed) {
    Noise noise(seed);
    // A second generator with its own seed, so the slow swelling does not follow the noise it
    // shapes.
    Noise swell(seed * 7 + 1);
    const std::size_t first = At(start);
    const std::size_t count = std::min(At(length), out.size() - std::min(out.size(), first));
    const double a = 1 - std::exp(-TwoPi * cutoff / SoundRate);
    const double slow = 1 - std::exp(-TwoPi * 6.0 / SoundRate);
    double one = 0;
    double two = 0;
    double three = 0;
    double loudness = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / SoundRate;
        // Three one-pole low passes in a row cut the highs far more steeply than one would. They
        // also remove most of the level, which the factor of 14 below raises again.
        one += a * (noise.Next() - one);
        two += a * (one - two);
        three += a * (two - three);
        // The smoothed size of the noise hovers around 0.5, so the factor 0.5 + loudness wavers
        // around 1.
        loudness += slow * (std::abs(swell.Next()) - loudness);
        const double envelope = std::min(1.0, t / 0.12) * std::exp(-t * 2.2 / length) *
                                std::min(1.0, (length - t) / 0.2);
        out[first + i] += amplitude * envelope * (0.5 + loudness) * three * 14;
    }
}

// The crack of a lightning strike: bright noise, gone in a tenth of a second, with crackles.
void AddCrack(Samples& out, double start, double amplitude, std::uint32_t seed) {
    Noise noise(seed);
    const std::size_t first = At(start);
    const std::size_t count = std::min(At(0.45), out.size() - std::min(out.size(), first));
    double previous = 0;
    double smooth = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = double(i) / SoundRate;
        const double white = noise.Next();
        // The difference between neighbouring samples favours high frequencies; the smoothing
        // after it takes off the harshest part.
        const double bright = white - previous;
        previous = white;
        smooth += 0.35 * (bright - smooth);
        double crackle = 0;
        // The threshold rises from 0.965 to 0.985, so crackles thin out from about 1 sample in 57
        // to 1 in 133. A hit draws one more value, so changing these numbers changes all the noise
        // that follows.
        if (noise.Next() > 0.985 - 0.02 * std::exp(-t / 0.1)) {
            crackle = noise.Next();
        }
        out[first + i] +=
            amplitude * std::min(1.0, t / 0.001) *
            (smooth * std::exp(-t / 0.035) * 1.2 + crackle * std::exp(-t / 0.12) * 0.6);
    }
}

// A breath of air sweeping upwards: band-passed noise whose centre rises.
void AddWhoosh(Samples& out, double start, double length, double amplitude, double fromHz,
               double toHz, std::uint32_t seed) {
    Noise noise(seed);
    const std::size_t first = At(start);
    const std::size_t count = std::min(At(length), out.size() - std::min(out.size(), first));
    double low = 0;
    double band = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double progress = double(i) / count;
        // Rises by equal ratios in equal times, as the ear hears pitch: from 500 to 5000 Hz the
        // halfway point is about 1581 Hz. Both frequencies must be above zero.
        const double centre = fromHz * std::pow(toHz / fromHz, progress);
        const double f = 2 * std::sin(std::numbers::pi * centre / SoundRate);
        const double high = noise.Next() - low - 0.5 * band;
        band += f * high;
        low += f * band;
        const double envelope = std::sin(std::numbers::pi * progress);
        out[first + i] += amplitude * envelope * envelope * band;
    }
}

// Scales to the given peak and fades the last few milliseconds, so nothing clips or clicks.
Samples Finish(Samples samples, double peak) {
    double highest = 0;
    for (const double value : samples) {
        highest = std::max(highest, std::abs(value));
    }
    // A silent buffer has no peak to divide by and stays as it is. Otherwise the gain works both
    // ways, raising quiet mixes as well as lowering loud ones.
    if (highest > 0) {
        for (double& value : samples) {
            value *= peak / highest;
        }
    }
    const std::size_t fade = std::min(samples.size(), At(0.01));
    for (std::size_t i = 0; i < fade; ++i) {
        // Counts back from the end, so the very last sample becomes exactly 0. Buffers shorter
        // than the fade are faded over their whole length.
        samples[samples.size() - 1 - i] *= double(i) / fade;
    }
    return samples;
}

} // namespace

Samples MakeSplashSound() {
    Samples out = Silence(2.8);
    // G4 C5 E5 G5, a turn E5 G5, and a held C major chord crowned by C6.
    const struct {
        double time;
        int note;
        double length;
    } melody[] = {{0.00, -2, 0.9}, {0.16, 3, 0.9}, {0.32, 7, 0.9},
                  {0.48, 10, 0.7}, {0.72, 7, 0.5}, {0.88, 10, 0.6}};
    for (const auto& note : melody) {
        // Each melody note is a bell with a quieter tone under its first 60 percent. Notes last
        // longer than the gaps between them and ring into one another.
        AddBell(out, note.time, Note(note.note), note.length, 0.34, 2.0, 1.6);
        AddTone(out, note.time, Note(note.note), note.length * 0.6, 0.10, {1.0, 0.3}, 0.01, 5);
    }
    const double chord = 1.1;
    // Chord voices of 1.7 seconds from 1.1 end exactly with the 2.8-second buffer; a longer chord
    // would be cut short.
    AddBell(out, chord, Note(15), 1.7, 0.38, 2.0, 1.8);
    AddBell(out, chord + 0.02, Note(27), 1.4, 0.12, 3.0, 1.0);
    for (const int note : {3, 7, 10}) {
        AddTone(out, chord, Note(note), 1.7, 0.11, {1.0, 0.4, 0.15}, 0.06, 1.6, 0.004);
    }
    AddTone(out, chord, Note(-21), 1.7, 0.22, {1.0, 0.25}, 0.02, 2.0);
    return Finish(out, 0.80);
}

Samples MakeMoveSound() {
    Samples out = Silence(0.09);
    AddKnock(out, 0.0, 880, 0.6, 0.010, 11);
    return Finish(out, 0.55);
}

Samples MakeMoveDoneSound() {
    Samples out = Silence(0.42);
    AddKnock(out, 0.0, 540, 0.8, 0.018, 12);
    // The bells follow the knock by 55 milliseconds, the second a fifth above the first.
    AddBell(out, 0.055, Note(22), 0.36, 0.25, 2.0, 1.2);
    AddBell(out, 0.055, Note(29), 0.30, 0.10, 2.0, 0.8);
    return Finish(out, 0.70);
}

Samples MakeInvalidSound() {
    Samples out = Silence(0.36);
    // Two dull, falling notes: soft odd harmonics, no sharp edges.
    AddTone(out, 0.0, Note(-6), 0.14, 0.5, {1.0, 0.0, 0.12, 0.0, 0.04}, 0.006, 8);
    // Begins 10 milliseconds after the first note ends, so the two stay separate.
    AddTone(out, 0.15, Note(-11), 0.21, 0.5, {1.0, 0.0, 0.12, 0.0, 0.04}, 0.006, 6);
    return Finish(out, 0.35);
}

Samples MakeCheckSound() {
    Samples out = Silence(0.55);
    // A warning: two metallic strikes a tritone apart over a low thud.
    AddBell(out, 0.0, Note(12), 0.30, 0.35, 3.5, 1.6);
    AddBell(out, 0.14, Note(6), 0.40, 0.35, 3.5, 1.6);
    AddKnock(out, 0.0, 160, 0.5, 0.05, 13);
    return Finish(out, 0.70);
}

Samples MakeCheckWizSound() {
    Samples out = Silence(1.8);
    AddWhoosh(out, 0.0, 0.9, 0.25, 500, 5000, 21);
    // A quick rising run of chimes, then a bright shimmering chord.
    const int run[] = {15, 17, 19, 22, 24, 27, 29, 31};
    for (int i = 0; i < 8; ++i) {
        // Chimes start every 60 milliseconds but last half a second, so the last of them still
        // ring when the chord enters at 0.55.
        AddBell(out, 0.06 * i, Note(run[i]), 0.5, 0.16, 2.0, 1.4);
    }
    const double chord = 0.55;
    for (const int note : {7, 11, 14, 19}) {
        AddBell(out, chord, Note(note), 1.25, 0.16, 2.0, 1.0);
        AddTone(out, chord, Note(note), 1.25, 0.06, {1.0, 0.3}, 0.05, 1.5, 0.006);
    }
    for (int i = 0; i < 6; ++i) {
        // The modulo repeats notes 31, 35 and 39 twice, spaced 0.13 seconds apart.
        AddBell(out, chord + 0.1 + 0.13 * i, Note(31 + (i % 3) * 4), 0.35, 0.07, 3.0, 0.8);
    }
    return Finish(out, 0.80);
}

Samples MakeCheckMateWizSound() {
    Samples out = Silence(2.7);
    AddCrack(out, 0.0, 0.6, 31);
    AddRumble(out, 0.05, 2.6, 0.9, 120, 32);
    // A dark C minor chord swelling under the thunder.
    for (const int note : {-21, -18, -14, -9}) {
        AddTone(out, 0.1, Note(note), 2.5, 0.13, {1.0, 0.5, 0.33, 0.2, 0.12, 0.06}, 0.15, 0.9,
                0.003);
    }
    // The ratio of 1.41 gives this bell a gong-like clang over the chord.
    AddBell(out, 0.12, Note(-9), 2.2, 0.22, 1.41, 2.2);
    return Finish(out, 0.85);
}

// Writes a 44-byte header and then two bytes per sample. Returns false, with a message on stderr,
// if the file cannot be opened or the write comes up short.
bool SaveWave(const Samples& samples, const QString& path) {
    QByteArray data;
    data.reserve(static_cast<qsizetype>(44 + samples.size() * 2));
    const auto put32 = [&data](std::uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            // Emits the lowest byte first, as the format demands, whatever the byte order of the
            // machine.
            data.append(static_cast<char>((value >> (8 * i)) & 0xff));
        }
    };
    const auto put16 = [&data](std::uint16_t value) {
        data.append(static_cast<char>(value & 0xff));
        data.append(static_cast<char>(value >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    data.append("RIFF");
    // The size field counts what follows it: the whole file less the 8 bytes of the tag and the
    // field itself.
    put32(36 + bytes);
    data.append("WAVEfmt ");
    put32(16);
    put16(1); // PCM
    put16(1); // mono
    put32(SoundRate);
    // Bytes per second, then bytes per sample frame, then bits per sample; all three must change
    // together with the sample format or the channel count.
    put32(SoundRate * 2);
    put16(2);
    put16(16);
    data.append("data");
    put32(bytes);
    for (const double value : samples) {
        // Clamping keeps values beyond full scale from wrapping round to the opposite sign. The
        // result lies between -32767 and 32767, and 0.5 becomes 16384.
        const long level = std::lround(std::clamp(value, -1.0, 1.0) * 32767);
        put16(static_cast<std::uint16_t>(static_cast<std::int16_t>(level)));
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
        std::fprintf(stderr, "orvik_artgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace Art
