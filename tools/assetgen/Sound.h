// Synthesised sound effects, described as data and encoded as MP3.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

enum class Wave {
    Tone,      // sine with `harmonics` overtones, pitch gliding f0 -> f1
    Noise,     // white noise through a low-pass whose cutoff glides c0 -> c1
    NoiseBand, // white noise through a band-pass centred on a cutoff gliding c0 -> c1
    Voice,     // buzz at pitch f0 -> f1 shaped by two formants at c0 and c1
};

struct Voice {
    Wave wave;
    double start;  // seconds from the start of the sound
    double length; // seconds
    double f0, f1; // pitch (tones and voices)
    double c0, c1; // filter or formant frequencies
    double attack; // seconds to full level
    double decay;  // time constant of the exponential decay after the attack
    double gain;
    int harmonics;
};

struct SoundRow {
    const char* file; // under "sounds/"
    double length;    // seconds
    double level;     // peak level relative to the loudest sound (1.0)
    std::vector<Voice> voices;
};

extern const std::vector<SoundRow> kSounds;

// Renders a row to mono samples at `rate`, peak scaled to level × −3 dBFS.
std::vector<float> renderSound(const SoundRow& row, int rate);

// Encodes mono samples as constant-bit-rate MP3. Returns false on failure.
bool writeMp3(const std::vector<float>& samples, int rate, const std::string& path);

} // namespace assetgen
