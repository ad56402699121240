// The window's size and place, kept in the desktop settings from one window run to the next.
#include <gtest/gtest.h>

#include <filesystem>

#include "AppTestSupport.h"
#include "app/DesktopWindow.h"
#include "util/DesktopSettings.h"

namespace {

// Stands in for a window at a given place (or for a backend without one).
class PlacedBackend : public eng::Backend {
  public:
    explicit PlacedBackend(const eng::WindowPlace* place) : m_place(place) {}
    bool windowPlace(eng::WindowPlace& out) const override {
        if (!m_place) return false;
        out = *m_place;
        return true;
    }
    eng::Texture2D* loadTexture(const std::string&) override { return nullptr; }
    eng::Texture2D* renderText(const std::string&, float, const std::string&, int) override { return nullptr; }
    eng::Renderer& renderer() override { return eng::Backend::current()->renderer(); }
    std::unique_ptr<eng::AudioDevice> createAudio() override { return nullptr; }
    void pollInput(std::vector<eng::InputEvent>&) override {}
    void beginFrame() override {}
    void endFrame() override {}
    bool savePNG(const std::string&) override { return false; }
    bool realTime() const override { return true; }

  private:
    const eng::WindowPlace* m_place;
};

eng::RunOptions windowRun() {
    eng::RunOptions run;
    run.kind = eng::BackendKind::Window;
    run.fitToDisplay = true;
    return run;
}

TEST(DesktopWindow, PlaceComesBackInTheNextRun) {
    const eng::WindowPlace places[] = {{-200, 40, 600, 1000, false}, {30, 20, 450, 750, true}};
    for (const eng::WindowPlace& p : places) {
        apptest::TempSaveDir dir;
        DesktopSettings::Forget();
        ASSERT_TRUE(DesktopWindow::Remember(PlacedBackend(&p)));
        DesktopSettings::Forget(); // as a new process would
        eng::RunOptions run = windowRun();
        DesktopWindow::Recall(run);
        ASSERT_TRUE(run.hasPlace);
        EXPECT_EQ(run.place.x, p.x);
        EXPECT_EQ(run.place.y, p.y);
        EXPECT_EQ(run.place.width, p.width);
        EXPECT_EQ(run.place.height, p.height);
        EXPECT_EQ(run.place.fullscreen, p.fullscreen);
    }
    DesktopSettings::Forget();
}

TEST(DesktopWindow, NothingToRecallMeansAFittedWindow) {
    apptest::TempSaveDir dir;
    DesktopSettings::Forget();
    eng::RunOptions run = windowRun();
    DesktopWindow::Recall(run);
    EXPECT_FALSE(run.hasPlace) << "no file yet";

    // A half-written or edited file: a missing or broken value drops the whole place.
    DesktopSettings::SetInt("window.x", 10);
    DesktopSettings::SetInt("window.y", 10);
    DesktopSettings::Set("window.w", "wide");
    DesktopSettings::SetInt("window.h", 900);
    DesktopWindow::Recall(run);
    EXPECT_FALSE(run.hasPlace);

    // A run with a given size, or not in a window, neither reads nor writes the place.
    DesktopSettings::SetInt("window.w", 540);
    eng::RunOptions sized = windowRun();
    sized.fitToDisplay = false;
    DesktopWindow::Recall(sized);
    EXPECT_FALSE(sized.hasPlace);
    eng::RunOptions offscreen = windowRun();
    offscreen.kind = eng::BackendKind::Offscreen;
    DesktopWindow::Recall(offscreen);
    EXPECT_FALSE(offscreen.hasPlace);
    DesktopWindow::Recall(run);
    EXPECT_TRUE(run.hasPlace);
    EXPECT_TRUE(DesktopWindow::Remember(PlacedBackend(nullptr))) << "no window: nothing to keep";
    EXPECT_EQ(DesktopSettings::GetInt("window.w", 0, 1, 10000), 540);
    DesktopSettings::Forget();
}

TEST(DesktopWindow, FailedWriteIsTold) {
    apptest::TempSaveDir dir;
    eng::FileUtils::getInstance().setWritablePath(dir.path + "missing/");
    std::filesystem::remove(dir.path + "missing"); // the folder is gone under the running game
    DesktopSettings::Forget();
    const eng::WindowPlace p{0, 0, 540, 900, false};
    testing::internal::CaptureStderr();
    EXPECT_FALSE(DesktopWindow::Remember(PlacedBackend(&p)));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("desktop-settings.txt"), std::string::npos) << err;
    eng::FileUtils::getInstance().setWritablePath(dir.path);
    DesktopSettings::Forget();
}

} // namespace
