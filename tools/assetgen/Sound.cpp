/*
 * Turns the rows of a table into short mono sounds and encodes them as MP3. A row lists voices,
 * each a tone, filtered noise or a vowel-like buzz with its own start, length and envelope;
 * renderSound adds them into one buffer through addVoice and then scales the sum to the row's
 * level. writeMp3 takes the finished samples and must be given the rate they were rendered at. The
 * random numbers are seeded from the row's file name, so a sound comes out the same on each run.
 */
#include "tools/assetgen/Sound.h"

#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include <lame/lame.h>

namespace assetgen {

namespace {
constexpr double kPeak = 0.708; // −3 dBFS, leaving room for the MP3 coder's overshoot

// Shorthands for the table below.
Voice tone(double start, double length, double f0, double f1, double decay, int harmonics = 1, double gain = 1.0,
           double attack = 0.004) {
    // The two zeros are c0 and c1, which the tone branch of addVoice does not read; likewise the
    // noise helpers leave the pitches and harmonics at 0.
    return {Wave::Tone, start, length, f0, f1, 0, 0, attack, decay, gain, harmonics};
}
Voice noise(double start, double length, double c0, double c1, double decay, double gain = 1.0, double attack = 0.001) {
    return {Wave::Noise, start, length, 0, 0, c0, c1, attack, decay, gain, 0};
}
// Here the attack comes before the decay and has no default, unlike in noise(), so the argument
// order differs between the two.
Voice band(double start, double length, double c0, double c1, double attack, double decay, double gain = 1.0) {
    return {Wave::NoiseBand, start, length, 0, 0, c0, c1, attack, decay, gain, 0};
}
Voice voice(double start, double length, double f0, double f1, double formant1, double formant2, double decay,
            double gain = 1.0) {
    // Fixed at a 10 ms attack and 24 harmonics: at a pitch of 200 Hz these reach 4800 Hz, well
    // above the formants used in the table.
    return {Wave::Voice, start, length, f0, f1, formant1, formant2, 0.01, decay, gain, 24};
}
} // namespace

// Each row gives file, length in seconds, level and voices. Whatever a voice has beyond the row's
// length is cut off without a fade, so start + length should stay within it. Gains matter only
// between the voices of one row, since the sum is scaled to the level afterwards. Renaming a file
// changes the seed and so the noise in its sound.
const std::vector<SoundRow> kSounds = {
    {"eff_button.mp3", 0.07, 0.6, {tone(0, 0.05, 1800, 1500, 0.015), band(0, 0.02, 6000, 6000, 0.001, 0.005, 0.3)}},
    {"eff_popup.mp3", 0.18, 0.7, {tone(0, 0.16, 520, 1040, 0.08, 2)}},
    // A card laid hard on the table: a sharp crack, the paper's snap and the table's thump.
    {"eff_card_basic.mp3",
     0.15,
     0.8,
     {noise(0, 0.012, 12000, 6000, 0.004), band(0, 0.06, 2500, 1800, 0.001, 0.012, 0.6),
      tone(0.002, 0.1, 170, 110, 0.03, 2, 0.7)}},
    // From the third Go: the same slap, harder, with a deeper thump and a short rumble after it.
    {"eff_card_strong.mp3",
     0.3,
     1.0,
     {noise(0, 0.02, 14000, 8000, 0.006, 1.2), band(0, 0.1, 3000, 1500, 0.001, 0.02, 0.7),
      tone(0.003, 0.27, 120, 55, 0.08, 2, 1.0), noise(0.01, 0.28, 1500, 400, 0.06, 0.3)}},
    // Laid on an empty place: softer, a paper tap with little body.
    {"eff_card_empty.mp3",
     0.1,
     0.45,
     {band(0, 0.05, 3500, 2500, 0.001, 0.008, 0.8), tone(0.001, 0.06, 240, 180, 0.018, 1, 0.4)}},
    {"eff_card_move.mp3", 0.18, 0.55, {band(0, 0.16, 800, 4000, 0.06, 0.08)}},
    {"eff_card_hide.mp3", 0.28, 0.65, {band(0, 0.25, 4000, 600, 0.03, 0.12)}},
    {"eff_card_get.mp3", 0.22, 0.7, {tone(0, 0.12, 880, 880, 0.06), tone(0.06, 0.14, 1320, 1320, 0.07)}},
    {"eff_card_popup.mp3", 0.12, 0.7, {tone(0, 0.1, 300, 900, 0.05)}},
    {"eff_talk.mp3", 0.12, 0.7, {voice(0, 0.11, 220, 260, 700, 1200, 0.06)}},
    {"eff_card_special.mp3",
     0.42,
     0.8,
     {tone(0, 0.2, 1047, 1047, 0.1), tone(0.07, 0.2, 1319, 1319, 0.1), tone(0.14, 0.2, 1568, 1568, 0.1),
      tone(0.21, 0.2, 2093, 2093, 0.1)}},
    {"eff_ssakssl.mp3", 0.5, 0.9, {band(0, 0.45, 600, 6000, 0.1, 0.2), tone(0.25, 0.22, 1568, 2093, 0.1, 2, 0.6)}},
    {"eff_talk_go.mp3",
     0.32,
     0.8,
     {voice(0, 0.12, 200, 300, 800, 1400, 0.07), voice(0.15, 0.15, 300, 250, 600, 1000, 0.08)}},
    {"eff_card_boam.mp3", 0.5, 1.0, {noise(0, 0.5, 3000, 200, 0.15), tone(0, 0.45, 80, 40, 0.15, 1, 1.0)}},
    {"eff_mark_bisang.mp3", 0.3, 0.7, {tone(0, 0.1, 880, 880, 0.2, 3), tone(0.14, 0.12, 660, 660, 0.2, 3)}},
    {"eff_popup1.mp3", 0.22, 0.7, {tone(0, 0.1, 660, 660, 0.05), tone(0.06, 0.14, 990, 990, 0.07)}},
    {"eff_popup2.mp3", 0.3, 0.8, {tone(0, 0.18, 440, 880, 0.1, 2), tone(0.12, 0.16, 1320, 1320, 0.08)}},
    {"eff_popup3.mp3",
     0.32,
     0.7,
     {tone(0, 0.06, 1976, 1976, 0.03), tone(0.05, 0.1, 2637, 2637, 0.05), tone(0.12, 0.06, 1976, 1976, 0.03),
      tone(0.17, 0.14, 2637, 2637, 0.07)}},
    {"eff_popup4.mp3",
     0.35,
     0.9,
     {noise(0, 0.2, 2000, 300, 0.05), tone(0, 0.3, 150, 90, 0.1), tone(0.05, 0.25, 440, 440, 0.1, 3, 0.4)}},
    {"eff_popup5.mp3",
     0.38,
     0.8,
     {tone(0, 0.2, 523, 523, 0.1, 2), tone(0.08, 0.2, 659, 659, 0.1, 2), tone(0.16, 0.2, 784, 784, 0.1, 2)}},
    {"eff_popup_levelup1.mp3",
     0.5,
     0.9,
     {tone(0, 0.18, 523, 523, 0.1, 3), tone(0.1, 0.18, 659, 659, 0.1, 3), tone(0.2, 0.18, 784, 784, 0.1, 3),
      tone(0.3, 0.2, 1047, 1047, 0.12, 3)}},
    {"eff_popup_levelup2.mp3", 0.4, 0.6, {tone(0, 0.3, 2093, 3136, 0.15), band(0, 0.3, 8000, 8000, 0.02, 0.1, 0.2)}},
    {"eff_popup_lose.mp3",
     0.5,
     0.8,
     {tone(0, 0.14, 392, 392, 0.1, 2), tone(0.12, 0.14, 370, 370, 0.1, 2), tone(0.24, 0.14, 349, 349, 0.1, 2),
      tone(0.36, 0.14, 262, 262, 0.12, 2)}},
    {"eff_popup_new1.mp3",
     0.45,
     0.8,
     {tone(0, 0.25, 784, 784, 0.12), tone(0.1, 0.25, 1047, 1047, 0.12), tone(0.2, 0.25, 1319, 1319, 0.12)}},
    {"eff_popup_new2.mp3",
     0.45,
     0.8,
     {tone(0, 0.25, 659, 659, 0.12, 2), tone(0.1, 0.25, 880, 880, 0.12, 2), tone(0.2, 0.25, 1175, 1175, 0.12, 2)}},
    {"eff_mission_notice.mp3", 0.48, 0.8, {tone(0, 0.45, 880, 880, 0.2, 4), tone(0, 0.4, 1760, 1760, 0.12, 1, 0.4)}},
    {"eff_mission_o.mp3", 0.26, 0.8, {tone(0, 0.08, 1047, 1047, 0.05), tone(0.08, 0.16, 1568, 1568, 0.08)}},
    {"eff_mission_x.mp3", 0.25, 0.7, {tone(0, 0.22, 196, 180, 0.12, 5)}},
    {"eff_mission_complete.mp3",
     0.48,
     0.9,
     {tone(0, 0.22, 784, 784, 0.1, 2), tone(0.08, 0.22, 988, 988, 0.1, 2), tone(0.16, 0.22, 1175, 1175, 0.1, 2),
      tone(0.24, 0.22, 1568, 1568, 0.12, 2)}},
    {"eff_logo.mp3", 0.5, 0.8, {band(0, 0.3, 500, 5000, 0.15, 0.1), tone(0.22, 0.25, 1047, 1568, 0.12, 2)}},
    {"eff_logo_card.mp3", 0.2, 0.9, {noise(0, 0.15, 6000, 1500, 0.03), tone(0, 0.15, 140, 90, 0.05)}},
};

namespace {

// Equal time steps give equal pitch ratios, as the ear hears them: from 520 to 1040 the middle is
// about 735, not 780. `from` must not be 0, so call this only with the fields that the voice's
// wave fills in.
double glide(double from, double to, double t) { // exponential glide, t in [0, 1]
    return from * std::pow(to / from, std::clamp(t, 0.0, 1.0));
}

// Here t counts from the start of the voice, not of the sound. The level climbs in a straight line
// to 1 over the attack, then falls to about 0.37 after each further `decay` seconds. With attack
// 0.004 and decay 0.015 it is 0.37 at t = 0.019. The decay must be above 0, as it is a divisor.
double envelope(const Voice& v, double t) {
    if (t < 0 || t >= v.length) return 0;
    double level = t < v.attack ? t / v.attack : std::exp(-(t - v.attack) / v.decay);
    const double fade = 0.004; // no click at the cut
    if (v.length - t < fade) level *= (v.length - t) / fade;
    return level;
}

// Adds to what `out` already holds, so voices overlap freely and the sum may pass 1 until
// renderSound scales it. Noise takes one random number per sample from the shared generator, so
// changing the length or order of a noise voice also changes the noise of those after it in the
// row.
void addVoice(std::vector<double>& out, const Voice& v, int rate, Rng& rng) {
    const size_t first = static_cast<size_t>(v.start * rate);
    const size_t count = static_cast<size_t>(v.length * rate);
    double phase = 0, low = 0, lowWide = 0;
    for (size_t i = 0; i < count && first + i < out.size(); ++i) {
        const double t = static_cast<double>(i) / rate, u = t / v.length;
        double sample = 0;
        switch (v.wave) {
        case Wave::Tone: {
            // The phase is summed in cycles, sample by sample, because the pitch moves; computing
            // it as pitch times t would bend the glide. Harmonic k then runs at k times the phase
            // with 1/k of the strength.
            phase += glide(v.f0, v.f1, u) / rate;
            for (int k = 1; k <= v.harmonics; ++k)
                sample += std::sin(2 * M_PI * k * phase) / k;
            break;
        }
        case Wave::Noise:
        case Wave::NoiseBand: {
            const double cutoff = glide(v.c0, v.c1, u);
            const double white = rng.uniform() * 2 - 1;
            // A one-pole low-pass: each step moves `low` part of the way towards the white sample,
            // and a higher cutoff moves it further.
            low += (1 - std::exp(-2 * M_PI * cutoff / rate)) * (white - low);
            // The same filter at 0.35 of the cutoff. Taking it away from `low` leaves the band
            // between the two, and the factor 2 makes up for some of the lost strength.
            lowWide += (1 - std::exp(-2 * M_PI * cutoff * 0.35 / rate)) * (white - lowWide);
            sample = v.wave == Wave::Noise ? low : (low - lowWide) * 2;
            break;
        }
        case Wave::Voice: {
            const double pitch = glide(v.f0, v.f1, u);
            phase += pitch / rate;
            for (int k = 1; k <= v.harmonics; ++k) {
                const double f = k * pitch;
                // Each harmonic is weighted by its distance from two fixed formants, so the vowel
                // colour stays while the pitch glides. At pitch 220 the third harmonic, 660, lies
                // 40 below a formant at 700 and gets exp(-(40/180)²), about 0.95, from it.
                const double weight =
                    std::exp(-std::pow((f - v.c0) / 180, 2)) + 0.6 * std::exp(-std::pow((f - v.c1) / 240, 2));
                sample += weight * std::sin(2 * M_PI * k * phase);
            }
            break;
        }
        }
        out[first + i] += v.gain * envelope(v, t) * sample;
    }
}

} // namespace

std::vector<float> renderSound(const SoundRow& row, int rate) {
    std::vector<double> mixed(static_cast<size_t>(row.length * rate), 0.0);
    Rng rng(hashName(row.file));
    for (const Voice& v : row.voices)
        addVoice(mixed, v, rate, rng);
    double peak = 0;
    for (double s : mixed)
        peak = std::max(peak, std::fabs(s));
    // The loudest sample lands exactly on level * kPeak: for level 0.6 that is about 0.425. A
    // silent row gets 0 instead of a division by zero.
    const double scale = peak > 0 ? row.level * kPeak / peak : 0;
    std::vector<float> out(mixed.size());
    for (size_t i = 0; i < mixed.size(); ++i)
        out[i] = static_cast<float>(mixed[i] * scale);
    return out;
}

bool writeMp3(const std::vector<float>& samples, int rate, const std::string& path) {
    // The deleter closes the encoder on each return path below.
    std::unique_ptr<lame_global_flags, int (*)(lame_global_flags*)> lame(lame_init(), lame_close);
    if (!lame) return false;
    lame_set_in_samplerate(lame.get(), rate);
    lame_set_out_samplerate(lame.get(), rate);
    lame_set_num_channels(lame.get(), 1);
    lame_set_mode(lame.get(), MONO);
    lame_set_brate(lame.get(), 128);
    lame_set_quality(lame.get(), 2);
    lame_set_bWriteVbrTag(lame.get(), 0); // no header frame to patch afterwards
    // Must come after the settings and before the first encode call, since it is what applies
    // them.
    if (lame_init_params(lame.get()) < 0) return false;

    std::vector<short> pcm(samples.size());
    // The clamp keeps a sample beyond full scale from overflowing the 16-bit range; ±1 becomes
    // ±32767.
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<short>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767));
    // LAME's worst case for one encode call is 1.25 bytes per sample plus 7200; the further 8192
    // leave room for the flush, which may need 7200 itself.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200 + 8192);
    int n = lame_encode_buffer(lame.get(), pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(),
                               static_cast<int>(mp3.size()));
    if (n < 0) return false;
    // The encoder holds back samples until a frame is full, so without the flush the end of the
    // sound would be missing.
    int tail = lame_encode_flush(lame.get(), mp3.data() + n, static_cast<int>(mp3.size()) - n);
    if (tail < 0) return false;

    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    size_t total = static_cast<size_t>(n + tail);
    bool ok = std::fwrite(mp3.data(), 1, total, out) == total;
    // fclose is called first so that the file is closed even after a short write; it can also
    // report errors from data still buffered.
    return std::fclose(out) == 0 && ok;
}

} // namespace assetgen
