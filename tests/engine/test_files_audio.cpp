// Where files are looked for and written, and the audio engine over a device or silence.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "EngineTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Sets or clears an environment variable for one scope.
class EnvVar {
  public:
    // Copies the old value at once, since the pointer from getenv may no longer hold after setenv.
    // A null value clears the variable.
    EnvVar(const char* name, const char* value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old, m_had = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was unset before is unset again and not left empty, which is what m_had is
    // for.
    ~EnvVar() {
        if (m_had)
            setenv(m_name, m_old.c_str(), 1);
        else
            unsetenv(m_name);
    }

  private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
    const char* m_name;
    std::string m_old;
    bool m_had = false;
};

// Writes each call into a list that belongs to the test. The engine owns the device and destroys
// it when it drops it, so a log inside the device could not be read afterwards.
struct FakeDevice : eng::AudioDevice {
    std::vector<std::string>* calls;
    explicit FakeDevice(std::vector<std::string>* c) : calls(c) {}
    int play(const std::string& path, bool loop, float volume) override {
        // Volumes are logged in whole tenths, 0.5 as 5, to keep fractions out of the compared
        // strings.
        calls->push_back("play " + path + (loop ? " loop " : " once ") + std::to_string((int)(volume * 10)));
        return 7;
    }
    void setVolume(int id, float v) override {
        calls->push_back("volume " + std::to_string(id) + " " + std::to_string((int)(v * 10)));
    }
    void stopAll() override { calls->push_back("stop"); }
    void pauseAll() override { calls->push_back("pause"); }
    void resumeAll() override { calls->push_back("resume"); }
};

} // namespace

TEST(Files, WritablePathFollowsXdgElseHome) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/data/x", "/home/u", "/data/x/gostop-morabi/"},
        {"/data/y/", "/home/u", "/data/y/gostop-morabi/"},
        {nullptr, "/home/u", "/home/u/.local/share/gostop-morabi/"},
        {"", "/home/v", "/home/v/.local/share/gostop-morabi/"},
        {"relative/dir", "/home/w", "/home/w/.local/share/gostop-morabi/"}, // not absolute: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Both guards end with each pass of the loop, so a case never sees the values of the one
        // before.
        EnvVar xdg("XDG_DATA_HOME", c.xdg);
        EnvVar home("HOME", c.home);
        EXPECT_EQ(eng::FileUtils::defaultWritablePath("gostop-morabi"), c.expected);
    }
    // Without HOME the account's home folder is used, never the current folder.
    EnvVar xdg("XDG_DATA_HOME", nullptr);
    EnvVar home("HOME", nullptr);
    // Reads the account database, which does not depend on the variables cleared above.
    const passwd* pw = getpwuid(getuid());
    ASSERT_NE(pw, nullptr);
    EXPECT_EQ(eng::FileUtils::defaultWritablePath("gostop-morabi"),
              std::string(pw->pw_dir) + "/.local/share/gostop-morabi/");
}

TEST(Files, AssetsBesideTheProgramElseTheInstalledFolder) {
    // On Linux this link leads to the running program, so its folder is found whatever the current
    // folder is.
    std::string exeDir = fs::read_symlink("/proc/self/exe").parent_path().string() + "/";
    fs::path beside = exeDir + "assets";
    // Remembers whether the folder was there, so the test removes only one it made itself. The
    // installed folder can be checked only in that case, as a folder beside the program comes
    // first.
    bool existed = fs::exists(beside);
    if (!existed) fs::create_directory(beside);
    EXPECT_EQ(eng::FileUtils::defaultAssetRoot(), exeDir + "assets/");
    if (!existed) {
        fs::remove(beside);
        EXPECT_EQ(eng::FileUtils::defaultAssetRoot(), "/usr/share/gostop-morabi/assets/");
    }
}

TEST(Files, RootsEndInASlashAndTheWritableFolderIsCreated) {
    auto& fu = eng::FileUtils::getInstance();
    // FileUtils is a singleton, so both roots are kept here and put back at the end for the tests
    // that follow.
    const std::string savedRoot = fu.getAssetRoot(), savedWritable = fu.getWritablePath();
    fu.setAssetRoot("/some/assets");
    EXPECT_EQ(fu.getAssetRoot(), "/some/assets/");
    EXPECT_EQ(fu.fullPathForFilename("sounds/a.mp3"), "/some/assets/sounds/a.mp3");
    EXPECT_EQ(fu.fullPathForFilename("/abs/b.png"), "/abs/b.png");

    // The process id keeps runs at the same time apart, and the missing levels below it show that
    // parent folders are created too.
    fs::path dir = fs::temp_directory_path() / ("engine-files-" + std::to_string(getpid())) / "deep" / "er";
    fu.setWritablePath(dir.string());
    EXPECT_EQ(fu.getWritablePath(), dir.string() + "/");
    EXPECT_TRUE(fs::is_directory(dir));
    fs::path file = dir / "f.bin";
    EXPECT_FALSE(fu.isFileExist(file.string()));
    {
        std::FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    EXPECT_TRUE(fu.isFileExist(file.string()));
    EXPECT_FALSE(fu.isFileExist(dir.string())); // a folder is not a file
    // Two steps up from "er" is the folder with the process id, so everything created here goes.
    fs::remove_all(dir.parent_path().parent_path());
    fu.setAssetRoot(savedRoot);
    // Setting the path also creates the folder, so a path that was never set is not passed back.
    if (!savedWritable.empty()) fu.setWritablePath(savedWritable);
}

TEST(Audio, EveryPlayIsObservedAndReachesTheDeviceByFullPath) {
    auto& fu = eng::FileUtils::getInstance();
    const std::string savedRoot = fu.getAssetRoot();
    fu.setAssetRoot("/a/");
    std::vector<std::string> observed, device;
    eng::AudioEngine::setPlayObserver(
        [&](const std::string& p, bool loop) { observed.push_back(p + (loop ? "+" : "")); });

    eng::AudioEngine::setDevice(nullptr);
    // Without a device the sound gets no id, but the observer must still hear of it.
    EXPECT_EQ(eng::AudioEngine::play2d("sounds/eff_button.mp3"), -1); // silent
    eng::AudioEngine::setDevice(std::make_unique<FakeDevice>(&device));
    // The observer gets the path as it was asked for, the device the full path under the asset
    // root; 7 is the fake device's id passed through.
    EXPECT_EQ(eng::AudioEngine::play2d("sounds/bgm.mp3", true, 0.5f), 7);
    eng::AudioEngine::setVolume(7, 0.3f);
    // Brought down to 1, which the device logs as 10.
    eng::AudioEngine::setVolume(7, 4.0f); // out of range: clamped
    eng::AudioEngine::pauseAll();
    eng::AudioEngine::resumeAll();
    eng::AudioEngine::stopAll();
    // Stops once more before dropping the device, hence the second "stop" at the end of the
    // device's log.
    eng::AudioEngine::end(); // stops and drops the device
    EXPECT_EQ(eng::AudioEngine::play2d("sounds/after.mp3"), -1);

    EXPECT_EQ(observed, (std::vector<std::string>{"sounds/eff_button.mp3", "sounds/bgm.mp3+", "sounds/after.mp3"}));
    EXPECT_EQ(device, (std::vector<std::string>{"play /a/sounds/bgm.mp3 loop 5", "volume 7 3", "volume 7 10", "pause",
                                                "resume", "stop", "stop"}));
    // The observer refers to a local list, so it must be taken out before that list goes out of
    // scope.
    eng::AudioEngine::setPlayObserver(nullptr);
    fu.setAssetRoot(savedRoot);
}
