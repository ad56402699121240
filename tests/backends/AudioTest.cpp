// Sound through the mixer on SDL's dummy audio driver: ids, channels, volume, pause and stop.
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Support.h"
#include "engine/backend/MixerAudio.h"

namespace {

// A mono 16-bit PCM tone of the given length.
std::string writeTone(const std::string& name, double seconds) {
    // A part of a sample is cut off. Two seconds give 44100 samples, or 88200 bytes of sound.
    const int rate = 22050, samples = (int)(rate * seconds);
    std::string path = support::scratchDir() + name;
    std::ofstream f(path, std::ios::binary);
    // Both helpers write the number's bytes as they lie in memory, which fits the little-endian
    // fields of a WAV file on a little-endian machine.
    auto u32 = [&](uint32_t v) { f.write((const char*)&v, 4); };
    auto u16 = [&](uint16_t v) { f.write((const char*)&v, 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first eight bytes: 36 bytes of remaining header plus the
    // data, so 88236 for a two-second tone in a file of 88244.
    u32(36 + samples * 2);
    f.write("WAVEfmt ", 8);
    // The format block is 16 bytes long: PCM, one channel, the sample rate, bytes per second,
    // bytes per sample frame and bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    f.write("data", 4);
    u32(samples * 2);
    // The sign flips every 25 samples, so a full wave takes 50 and the tone is 22050 / 50 = 441
    // Hz. The cast keeps the two's complement bits of -8000.
    for (int i = 0; i < samples; ++i)
        u16((uint16_t)((i / 25) % 2 ? 8000 : -8000));
    return path;
}

class Mixer : public ::testing::Test {
  protected:
    void SetUp() override {
        // Has to come before the device is opened, since SDL looks at the variable when it starts
        // audio.
        setenv("SDL_AUDIODRIVER", "dummy", 0); // never a real sound card in tests
        device = eng::backend::openMixerAudio();
        if (!device) GTEST_SKIP() << "no audio driver, not even the dummy one";
        tone = writeTone("tone.wav", 2.0);
    }
    // Channels whose volume is currently `volume` (0..128) among those playing.
    static int playingAtVolume(int volume) {
        int n = 0;
        // An argument of -1 makes both Mix_AllocateChannels and Mix_Volume report the current
        // value without changing it. The playing test matters because idle channels have a volume
        // too.
        for (int ch = 0; ch < Mix_AllocateChannels(-1); ++ch)
            n += Mix_Playing(ch) && Mix_Volume(ch, -1) == volume;
        return n;
    }
    std::unique_ptr<eng::AudioDevice> device;
    std::string tone;
};

TEST_F(Mixer, EveryPlayGetsItsOwnIdAndMissingFilesNone) {
    // The tone lasts two seconds, so the sound that does not loop is still playing when the
    // channels are counted.
    int a = device->play(tone, false, 1.0f), b = device->play(tone, true, 1.0f);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_EQ(Mix_Playing(-1), 2);
    EXPECT_EQ(device->play(support::scratchDir() + "missing.wav", false, 1.0f), -1);
    EXPECT_EQ(device->play(support::scratchDir() + "missing.wav", false, 1.0f), -1) << "also when asked again";
}

TEST_F(Mixer, VolumeReachesOnlyTheSoundOfThatId) {
    int a = device->play(tone, true, 1.0f);
    int b = device->play(tone, true, 0.5f);
    EXPECT_EQ(playingAtVolume(MIX_MAX_VOLUME), 1);
    // Half of the mixer's full volume of 128 is 64, and the quarter set next is 32.
    EXPECT_EQ(playingAtVolume(64), 1);
    device->setVolume(a, 0.25f);
    EXPECT_EQ(playingAtVolume(32), 1);
    EXPECT_EQ(playingAtVolume(64), 1) << "b keeps its volume";
    // Sound a is at 32 by now, so the one channel found at full volume has to be b.
    device->setVolume(b, 7.0f); // out of range: clamped
    EXPECT_EQ(playingAtVolume(MIX_MAX_VOLUME), 1);

    // After stopAll the channels are reused; the old ids must not reach the new sounds.
    device->stopAll();
    EXPECT_EQ(Mix_Playing(-1), 0);
    // If an old id still led to a channel, one of the two calls below could silence c.
    int c = device->play(tone, true, 1.0f);
    device->setVolume(a, 0.0f);
    device->setVolume(b, 0.0f);
    EXPECT_EQ(playingAtVolume(MIX_MAX_VOLUME), 1);
    device->setVolume(c, 0.0f);
    EXPECT_EQ(playingAtVolume(0), 1);
}

TEST_F(Mixer, PauseResumeAndManySoundsAtOnce) {
    // Forty is well above the eight channels SDL_mixer starts with, so the device has to provide
    // more for every play to succeed.
    for (int i = 0; i < 40; ++i)
        ASSERT_GT(device->play(tone, true, 1.0f), 0) << "sound " << i;
    EXPECT_EQ(Mix_Playing(-1), 40);
    device->pauseAll();
    EXPECT_EQ(Mix_Paused(-1), 40);
    device->resumeAll();
    EXPECT_EQ(Mix_Paused(-1), 0);
    device->stopAll();
    EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(Mixer, EveryGeneratedSoundPlays) {
    const std::filesystem::path dir = std::string(GOSTOP_ASSET_DIR) + "sounds";
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no generated sounds at " << dir;
    // Counting the entries keeps an empty directory from passing as a success.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        ++files;
        EXPECT_GT(device->play(entry.path().string(), false, 1.0f), 0) << entry.path();
        // Stopping after each entry keeps the sounds from piling up, so the result does not depend
        // on how many channels there are.
        device->stopAll();
    }
    EXPECT_GT(files, 0);
}

} // namespace
