// A running scene, a fresh writable folder and the desktop provider, with frames stepped by hand.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bridge/JNI_Google.h"
#include "bridge/JNI_InterstitialAds.h"
#include "bridge/JNI_PrevSave.h"
#include "bridge/JNI_Review.h"
#include "bridge/JNI_RewardAds.h"
#include "engine/Engine.h"
#include "platform/desktop/DesktopJavaLayer.h"
#include "platform/desktop/DesktopToast.h"

// Gives a test a live scene, its own writable folder and an installed desktop provider, then lets
// it step time by hand. SetUp prepares these in the order folder, scene, provider, and empties the
// static callbacks and silent flags, which outlive a single test. A test sends a request, calls
// frames() so that the queued answer can arrive, and checks what came back. TearDown takes the
// pieces apart again and deletes the folder last.
class BridgeFixture : public ::testing::Test {
  public:
    void SetUp() override {
        namespace fs = std::filesystem;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id together with the suite and test names keeps two test processes, or two
        // tests of one run, from sharing a folder.
        m_dir = fs::temp_directory_path() /
                ("gostop_bridge_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        eng::FileUtils::getInstance().setAssetRoot(GOSTOP_ASSET_DIR);
        eng::FileUtils::getInstance().setWritablePath(m_dir.string() + "/");
        eng::Director::getInstance().reset();
        eng::Director::getInstance().runWithScene(eng::Scene::create());
        installDesktop({});
        clearStoredCallbacks();
        JNI_Google::GetInstance()->m_bSilentSave = false;
        JNI_Google::GetInstance()->m_bSilentLoad = false;
        frames(1); // anything queued by an earlier test runs now
    }

    void TearDown() override {
        frames(200); // let timers and toasts of this test run out
        // Stored callbacks often capture locals of the test body by reference; those are gone by
        // now, so a late answer must find nothing to call.
        clearStoredCallbacks();
        eng::Director::getInstance().reset();
        // Letting the provider go can still write the game service file, so the folder may only be
        // deleted afterwards.
        JavaLayer::Set(nullptr);
        std::filesystem::remove_all(m_dir);
    }

    // JavaLayer takes ownership, so the raw pointer is read before the move. m_desktop merely
    // borrows the provider and is refreshed with each installation.
    DesktopJavaLayer& installDesktop(DesktopJavaLayer::Options options) {
        auto layer = std::make_unique<DesktopJavaLayer>(options);
        m_desktop = layer.get();
        JavaLayer::Set(std::move(layer));
        return *m_desktop;
    }

    static void clearStoredCallbacks() {
        JNI_Google::_successCallbackGoogleSave = nullptr;
        JNI_Google::_failCallbackGoogleSave = nullptr;
        JNI_Google::_successCallbackGoogleLoad = nullptr;
        JNI_Google::_failCallbackGoogleLoad = nullptr;
        JNI_InterstitialAds::_successCallback = nullptr;
        JNI_InterstitialAds::_failCallback = nullptr;
        JNI_RewardAds::_successCallback = nullptr;
        JNI_RewardAds::_failCallback = nullptr;
        JNI_Review::_successCallback = nullptr;
        JNI_Review::_failCallback = nullptr;
        JNI_PrevSave::_successCallback = nullptr;
        JNI_PrevSave::_failCallback = nullptr;
    }

    static void frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i)
            eng::Director::getInstance().mainLoop(dt);
    }

    std::string path(const std::string& name) const { return (m_dir / name).string(); }

    static void writeBytes(const std::string& file, const std::vector<uint8_t>& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), (std::streamsize)bytes.size());
    }

    static std::vector<uint8_t> readBytes(const std::string& file) {
        std::ifstream in(file, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // A record-sized image whose bytes all differ from their neighbours.
    static std::vector<uint8_t> patternImage(uint8_t seed) {
        std::vector<uint8_t> image(DesktopJavaLayer::kRecordSize);
        // The sum wraps at 256: seed 3 gives 3, 10, 17 and so on, 255 at index 36 and 6 at index
        // 37. Images from two different seeds differ at every index.
        for (size_t i = 0; i < image.size(); ++i)
            image[i] = uint8_t(seed + i * 7);
        return image;
    }

    std::filesystem::path m_dir;
    DesktopJavaLayer* m_desktop = nullptr;
};
