// What a run loads: the mixer and the decoders behind it come only when a window opens sound,
// the picture library only when a picture is drawn, so a run without pictures starts without
// either.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/backend/MixerAudio.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";
constexpr const char* kPictures = "libSDL2_image-2.0.so.0";

std::string quoted(const std::string& s) { return "'" + s + "'"; }

// The program's run with the loader telling each library it loads (on stderr); the exit
// code and that text.
int runTellingLibraries(const std::vector<std::string>& args, const fs::path& dir, std::string& told) {
    const fs::path log = dir / "loader.txt";
    std::string command = "LD_DEBUG=files SDL_AUDIODRIVER=dummy " + quoted(std::string(GOSTOP_BINARY_DIR) + "gostop");
    for (const std::string& a : args)
        command += " " + quoted(a);
    command += " --assets " + quoted(GOSTOP_ASSET_DIR) + " --save-dir " + quoted((dir / "save").string()) +
               " >/dev/null 2>" + quoted(log.string());
    const int status = std::system(command.c_str());
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    told = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class Startup : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "gostop-startup-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(m_dir, ec);
    }
    fs::path m_dir;
};

TEST_F(Startup, OnlyAWindowLoadsTheMixerAndOnlyDrawingThePictureLibrary) {
    const char* display = std::getenv("DISPLAY");
    const std::string shot = (m_dir / "shot.png").string();
    const struct {
        const char* name;
        std::vector<std::string> args;
        bool window, pictures;
    } cases[] = {
        {"headless rounds", {"--headless", "--rounds", "1", "--seed", "1"}, false, false},
        {"headless for a while", {"--headless", "--for", "3"}, false, false},
        {"offscreen without a shot", {"--offscreen", "--for", "1"}, false, false},
        {"offscreen with a shot", {"--offscreen", "--for", "1", "--shot", shot + "@0.5"}, false, true},
        {"window", {"--for", "1"}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.window && !(display && *display)) continue; // the suite's virtual display serves when there is one
        std::string told;
        ASSERT_EQ(runTellingLibraries(c.args, m_dir, told), 0) << told.substr(0, 2000);
        ASSERT_NE(told.find("libSDL2-2.0.so.0"), std::string::npos) << "the loader told nothing";
        EXPECT_EQ(told.find(kMixer) != std::string::npos, c.window);
        EXPECT_EQ(told.find("libmodplug") != std::string::npos, c.window) << "the mixer's decoders";
        EXPECT_EQ(told.find(kPictures) != std::string::npos, c.pictures);
        EXPECT_EQ(told.find("libtiff") != std::string::npos, c.pictures) << "the picture library's decoders";
        if (c.pictures && !c.window) {
            EXPECT_TRUE(fs::exists(shot)) << "the shot was written";
        }
    }
}

// This program does not link the mixer either: opening sound loads it and it plays.
TEST_F(Startup, SoundOpenedInAProgramWithoutTheMixerLoadsItAndPlays) {
    setenv("SDL_AUDIODRIVER", "dummy", 0); // never a real sound card in tests
    std::unique_ptr<eng::AudioDevice> device = eng::backend::openMixerAudio();
    if (!device) GTEST_SKIP() << "no audio driver, not even the dummy one";
    void* loaded = dlopen(kMixer, RTLD_NOW | RTLD_NOLOAD);
    EXPECT_NE(loaded, nullptr);
    if (loaded) dlclose(loaded);
    const std::string sound = std::string(GOSTOP_ASSET_DIR) + "sounds/eff_button.mp3";
    EXPECT_GT(device->play(sound, false, 1.0f), 0);
    EXPECT_LT(device->play((m_dir / "missing.mp3").string(), false, 1.0f), 0);
    device->stopAll();
}

} // namespace
