// The desktop stand-in for the Java layer: the cloud copy, the previous-save import, the app
// information, the local game service, the failure switches and the toasts in the window.
#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "BridgeFixture.h"
#include "app/AppManager.h"
#include "bridge/JNIAddon.h"
#include "bridge/JNI_Tool.h"
#include "bridge/NativeMethods.h"
#include "economy/G.h"
#include "platform/desktop/DesktopGameService.h"
#include "platform/desktop/DesktopJavaLayer.h"
#include "platform/desktop/DesktopPanel.h"
#include "presentation/ZemLayer.h"
#include "util/TxUtil.h"

namespace {

// Drives the bridge against the desktop provider and checks what the player and the disk get to
// see. A request returns first and its answer usually comes on a later frame, so the tests step
// frames between asking and checking. Files in the fixture's folder carry the state: the save
// file, its backup under cloud/, an older save to import and the game service's text file. Panels
// and toasts are inspected as nodes of the running scene. The suites are aliases of one fixture,
// so each test starts with a new folder, scene and provider.
std::string saveFile(const BridgeFixture& f) { return f.path(DesktopJavaLayer::kSaveFileName); }

// The whole of a file, empty when it cannot be read.
std::string fileText(const std::string& path) {
    // A file that cannot be opened gives an empty text rather than an error, so comparing with an
    // expected text also fails when the file is absent.
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Counts both outcomes, which exposes an answer that arrives twice or on both paths. The code
// stays 0 until a failure sets it.
struct LoadOutcome {
    int success = 0, fail = 0, code = 0;
};

} // namespace

using DesktopCloud = BridgeFixture;

// Follows one image from the save file to the backup and back through the loaded data, which stays
// available until it is discarded.
TEST_F(DesktopCloud, TheRecordImageMakesTheRoundTripByteForByte) {
    const std::vector<uint8_t> image = patternImage(3);
    writeBytes(saveFile(*this), image);
    int saved = 0;
    JNI_Google::GetInstance()->requestGoogleSave([&] { ++saved; }, nullptr);
    EXPECT_EQ(saved, 0) << "answered on a later frame, not inside the request";
    frames(3);
    ASSERT_EQ(saved, 1);
    EXPECT_EQ(readBytes(DesktopJavaLayer::cloudFilePath()), image);
    EXPECT_EQ(readBytes(path("cloud/uZemVizoviZirov.100")), image) << "kept in cloud/ beside the save file";

    // With the local file now different at every byte, the loaded image can only match if it came
    // from the backup and not from the save file.
    writeBytes(saveFile(*this), patternImage(99)); // the local record moves on
    LoadOutcome out;
    JNI_Google::GetInstance()->requestGoogleLoad([&] { ++out.success; }, [&](int c) { ++out.fail, out.code = c; });
    frames(3);
    ASSERT_EQ(out.success, 1);
    std::vector<uint8_t> loaded;
    ASSERT_TRUE(JNI_Google::GetInstance()->getGoogleGamesLoadedData(loaded));
    EXPECT_EQ(loaded, image);

    // Discarding drops the provider's loaded copy in memory. The later query then reports no data,
    // although the file on disk is still there.
    JNI_Google::GetInstance()->requestGoogleLoadDiscard();
    EXPECT_FALSE(JNI_Google::GetInstance()->getGoogleGamesLoadedData(loaded));
    EXPECT_EQ(readBytes(DesktopJavaLayer::cloudFilePath()), image) << "discarding keeps the backup";
}

// The length is the test for a whole record, and it is applied in both directions. A good backup
// is made first, so that each refused upload has something it could wrongly overwrite.
TEST_F(DesktopCloud, OnlyAWholeRecordIsUploadedAndOnlyAWholeRecordIsDownloaded) {
    const std::vector<uint8_t> good = patternImage(5);
    writeBytes(saveFile(*this), good);
    JNI_Google::GetInstance()->requestGoogleSave(nullptr, nullptr);
    frames(3);

    struct Case {
        std::vector<uint8_t> saveFile;
        bool present;
    };
    // An empty file, files of 1347 and 1349 bytes, and no file at all; each must end in the
    // failure callback.
    const Case bad[] = {
        {{}, true}, {std::vector<uint8_t>(1347, 1), true}, {std::vector<uint8_t>(1349, 1), true}, {{}, false}};
    for (const Case& c : bad) {
        // Removed first, so the row without a file does not find the one written for the row
        // before it.
        std::filesystem::remove(saveFile(*this));
        if (c.present) writeBytes(saveFile(*this), c.saveFile);
        int saved = 0, failed = 0;
        JNI_Google::GetInstance()->requestGoogleSave([&] { ++saved; }, [&] { ++failed; });
        frames(3);
        EXPECT_EQ(saved, 0) << c.saveFile.size();
        EXPECT_EQ(failed, 1) << c.saveFile.size();
        EXPECT_EQ(readBytes(DesktopJavaLayer::cloudFilePath()), good) << "a failed upload keeps the old backup";
    }

    // Overwrites the good backup directly, bypassing the upload check, to reach the check on the
    // way down.
    writeBytes(DesktopJavaLayer::cloudFilePath(), std::vector<uint8_t>(100, 7)); // a damaged backup
    LoadOutcome out;
    JNI_Google::GetInstance()->requestGoogleLoad([&] { ++out.success; }, [&](int c) { ++out.fail, out.code = c; });
    frames(3);
    EXPECT_EQ(out.fail, 1);
    EXPECT_EQ(out.code, DesktopJavaLayer::kCloudFailCode);
    std::vector<uint8_t> loaded;
    EXPECT_FALSE(JNI_Google::GetInstance()->getGoogleGamesLoadedData(loaded));
}

// A missing backup is told apart from a failed load by its code: kLoadNoData here, kCloudFailCode
// for a damaged file or a switched-off cloud. The start-up variant sets the silent flag, so
// nothing appears on screen.
TEST_F(DesktopCloud, NoBackupAnswersNoSavedGame) {
    LoadOutcome out;
    JNI_Google::GetInstance()->requestGoogleLoadStart([&] { ++out.success; }, [&](int c) { ++out.fail, out.code = c; });
    frames(3);
    EXPECT_EQ(out.fail, 1);
    EXPECT_EQ(out.code, JNI_Google::kLoadNoData);
    EXPECT_EQ(DesktopToast::visibleText(), "") << "the start-up load is silent";
}

// Each row installs a provider with other switches and sends four requests at once, which also
// shows that one service's failure does not spill over into another's answer.
TEST_F(DesktopCloud, EveryFailureSwitchReachesItsFailurePath) {
    struct Case {
        const char* fail;
        bool network;
        int saveCode, loadCode, interstitialCode, rewardCode;
    };
    const int F = DesktopJavaLayer::kCloudFailCode;
    const int AF = DesktopJavaLayer::kInterstitialFailCode;
    // 100 and 200 are this test's own marks for a successful save and load. "cloud" breaks both
    // directions, "cloudsave" and "cloudload" one each. A reward without a network and a reward
    // without an ad have different codes, because the game tells the player different things.
    const Case cases[] = {
        {"", true, 100, 200, 0, 0},        {"network", false, F, F, AF, DesktopJavaLayer::kRewardNoNetworkCode},
        {"cloud", true, F, F, 0, 0},       {"cloudsave", true, F, 200, 0, 0},
        {"cloudload", true, 100, F, 0, 0}, {"ads", true, 100, 200, AF, DesktopJavaLayer::kRewardCancelCode},
    };
    writeBytes(saveFile(*this), patternImage(1));
    std::filesystem::create_directories(path("cloud"));
    writeBytes(DesktopJavaLayer::cloudFilePath(), patternImage(2));
    for (const Case& c : cases) {
        installDesktop(DesktopJavaLayer::Options::fromFailList(c.fail));
        // 1234 means that no ad callback ran at all, which 0 could not show, since 0 is the mark
        // for success.
        int saveCode = 0, loadCode = 0, adCode = 1234, rewardCode = 1234;
        JNI_Google::GetInstance()->requestGoogleSave([&] { saveCode = 100; }, [&] { saveCode = F; });
        JNI_Google::GetInstance()->requestGoogleLoad([&] { loadCode = 200; }, [&](int code) { loadCode = code; });
        // This failure callback receives no code, so the lambda writes AF itself; the row proves
        // which of the two callbacks ran. The save request above works the same way.
        JNI_InterstitialAds::GetInstance()->showInterstialAds([&] { adCode = 0; }, [&] { adCode = AF; });
        JNI_RewardAds::GetInstance()->showRewardAds(
            0, [&] { rewardCode = 0; }, [&](int code) { rewardCode = code; });
        // Twelve frames of 0.02 s, 0.24 s in all, for the answers that do not wait for the
        // intermission.
        frames(12, 0.02f);
        // Ten frames of 0.1 s make a second, so this runs the whole intermission and half a second
        // more, whatever its length.
        frames(DesktopPanel::kIntermissionSeconds * 10 + 5, 0.1f); // a reward waits out the intermission
        EXPECT_EQ(JNIAddon::isNetwork(), c.network) << c.fail;
        EXPECT_EQ(saveCode, c.saveCode) << c.fail;
        EXPECT_EQ(loadCode, c.loadCode) << c.fail;
        EXPECT_EQ(adCode, c.interstitialCode) << c.fail;
        EXPECT_EQ(rewardCode, c.rewardCode) << c.fail;
        frames(200);
    }
}

// The list is split at commas, blanks around a word are ignored and empty entries are skipped. An
// unknown word is reported back and changes no switch.
TEST(DesktopOptions, FailListsAndUnknownWords) {
    struct Case {
        const char* list;
        bool network, cloudSave, cloudLoad, ads;
        std::vector<std::string> unknown;
    };
    // "cloud" turns off saving and loading together. Words are case-sensitive: "Network" is
    // returned as unknown and the network stays on. In "cloudsave,,wifi" the empty middle entry is
    // not reported, while "wifi" is.
    const Case cases[] = {
        {"", true, true, true, true, {}},
        {"network", false, true, true, true, {}},
        {"network,cloud,ads", false, false, false, false, {}},
        {" cloudload , ads ", true, true, false, false, {}},
        {"cloudsave,,wifi", true, false, true, true, {"wifi"}},
        {"Network", true, true, true, true, {"Network"}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> unknown;
        auto o = DesktopJavaLayer::Options::fromFailList(c.list, &unknown);
        EXPECT_EQ(o.network, c.network) << c.list;
        EXPECT_EQ(o.cloudSave, c.cloudSave) << c.list;
        EXPECT_EQ(o.cloudLoad, c.cloudLoad) << c.list;
        EXPECT_EQ(o.ads, c.ads) << c.list;
        EXPECT_EQ(unknown, c.unknown) << c.list;
    }
    ::setenv("GOSTOP_DESKTOP_FAIL", "ads", 1);
    EXPECT_FALSE(DesktopJavaLayer::Options::fromEnvironment().ads);
    ::unsetenv("GOSTOP_DESKTOP_FAIL");
    // With the variable removed the default is back, and tests that run later in this process do
    // not inherit the failure.
    EXPECT_TRUE(DesktopJavaLayer::Options::fromEnvironment().ads);
}

using DesktopCalls = BridgeFixture;

// The provider looks up class, method and signature as one key. A known name with another
// signature, or under another class, is as unknown as a made-up one.
TEST_F(DesktopCalls, AMethodUnknownUnderThatSignatureIsNotFound) {
    JavaResult wrongSig = JNIAddon::Call("com/txlib/assist/G", "GetCrossCursor", "()I");
    JavaResult wrongClass = JNIAddon::Call("com/txlib/assist/PrevSave", "isNetwork", "()Z");
    JavaResult missing = JNIAddon::Call("com/txlib/assist/G", "NoSuchMethod", "()V");
    EXPECT_FALSE(wrongSig.called);
    EXPECT_FALSE(wrongClass.called);
    EXPECT_FALSE(missing.called);
    // The log also keeps calls that were not found, which makes a missing method visible.
    EXPECT_EQ(m_desktop->calls().back(), "com/txlib/assist/G.NoSuchMethod ()V");
    // The negative value has to come from the provider itself, since an uncalled int method would
    // give 0.
    EXPECT_LT(JNI_Tool::GetCrossCursor(0), 0) << "no cross-promotion on the desktop";
    EXPECT_FALSE(JNI_Review::GetInstance()->isReadyReview());
}

// The log is bounded. The test sends more than twice its limit, so the older half is dropped more
// than once.
TEST_F(DesktopCalls, TheCallLogKeepsTheRecentCallsOldestFirstEachWithItsOwnText) {
    // Past its limit the log drops its older half; later entries, long and short, read right.
    const size_t total = DesktopJavaLayer::kCallLogLimit * 2 + 7;
    for (size_t i = 0; i < total; ++i) {
        // Three kinds take turns: a fixed text, a text holding the call's number, and a short
        // fixed one. Neighbouring entries thus differ, and a shift by one place is noticed.
        if (i % 3 == 0)
            JNIAddon::Call("com/txlib/assist/G", "SendAchievement", "(II)V", {int32_t(1), int32_t(i)});
        else if (i % 3 == 1)
            JNIAddon::Call("c", "m" + std::to_string(i), "()V");
        else
            JNIAddon::Call("com/txlib/assist/G", "isNetwork", "()Z");
    }
    const std::vector<std::string>& calls = m_desktop->calls();
    ASSERT_FALSE(calls.empty());
    ASSERT_LE(calls.size(), DesktopJavaLayer::kCallLogLimit);
    // The number of the oldest call still kept. If 60 of 207 calls were left, first would be 147,
    // and since 147 % 3 is 0, entry 0 would have to be the SendAchievement text.
    const size_t first = total - calls.size();
    for (size_t k = 0; k < calls.size(); ++k) {
        const size_t i = first + k;
        const std::string expected = i % 3 == 0   ? "com/txlib/assist/G.SendAchievement (II)V"
                                     : i % 3 == 1 ? "c.m" + std::to_string(i) + " ()V"
                                                  : "com/txlib/assist/G.isNetwork ()Z";
        ASSERT_EQ(calls[k], expected) << "entry " << k;
    }
}

// The signed-in state changes within the call itself, while anything queued by the sign-in runs in
// the frames that follow.
TEST_F(DesktopCalls, SignInSucceedsOnTheNextFrame) {
    EXPECT_FALSE(JNI_Google::GetInstance()->isGoogleLogin());
    JNI_Google::GetInstance()->GoogleLogin();
    EXPECT_TRUE(JNI_Google::GetInstance()->isGoogleLogin());
    frames(2);
}

TEST_F(DesktopCalls, AppInformationCarriesTheBuildsVersion) {
    AppManager* app = AppManager::GetInstance();
    // Version 100 and the reserved value 77 are planted so that the delivery can be seen: both
    // must be replaced, but not before a frame has passed.
    app->m_iAppVersion = 100;
    app->m_appInfo.m_iReserved = 77;
    JNI_Tool::CallAppInfo();
    EXPECT_EQ(app->m_appInfo.m_iReserved, 77) << "delivered on a later frame";
    frames(2);
    ASSERT_GT(DesktopJavaLayer::versionCode(), 0);
    EXPECT_EQ(app->m_iAppVersion, DesktopJavaLayer::versionCode());
    // The third text is the version code in decimal, and m_iAppVersion is read from that same
    // text. The fourth contains the version name, possibly among other words, hence the search.
    EXPECT_EQ(app->m_appInfo.m_sText[2], std::to_string(DesktopJavaLayer::versionCode()));
    EXPECT_NE(app->m_appInfo.m_sText[3].find(DesktopJavaLayer::versionName()), std::string::npos);
    EXPECT_EQ(app->m_appInfo.m_iReserved, 0);
}

// Calls the native entry point directly, so odd version texts can be tried without a provider; the
// result is there as soon as it returns.
TEST(NativeAppInfo, StoresTheTextsAndReadsTheVersionFromTheThird) {
    struct Case {
        const char* third;
        int version;
    };
    // The whole text must be a number that fits: " 7 " gives 7, but "12x" gives 0 and not 12, and
    // 99999999999 is too large for an int and also gives 0. A leading zero does not mean octal, so
    // "0105" is 105.
    const Case cases[] = {{"105", 105}, {"abc", 0},         {"", 0},      {" 7 ", 7}, {"12x", 0},
                          {"-3", -3},   {"99999999999", 0}, {"0105", 105}};
    AppManager* app = AppManager::GetInstance();
    for (const Case& c : cases) {
        // Set again for each row, because the call is expected to clear it every time.
        app->m_appInfo.m_iReserved = 5;
        nativeCallAppInfo("a", "b", c.third, "d", "e", "f", 11, 22);
        EXPECT_EQ(app->m_iAppVersion, c.version) << '"' << c.third << '"';
        EXPECT_EQ(app->m_appInfo.m_sText[0], "a");
        EXPECT_EQ(app->m_appInfo.m_sText[2], c.third);
        EXPECT_EQ(app->m_appInfo.m_sText[5], "f");
        EXPECT_EQ(app->m_appInfo.m_iValue[0], 11);
        EXPECT_EQ(app->m_appInfo.m_iValue[1], 22);
        EXPECT_EQ(app->m_appInfo.m_iReserved, 0);
    }
    // AppManager is shared by the whole process, so it is left at 100 and not at the version from
    // the last row.
    app->m_iAppVersion = 100;
}

namespace {
// Keeps every value it is handed, so a test can see both that a value arrived and that an unwanted
// one did not.
class ValueLayer : public ZemLayer {
  public:
    static ValueLayer* create() { return eng::makeAutoreleased<ValueLayer>(); }
    void onSendIntValue(int value) override { received.push_back(value); }
    std::vector<int> received;
};
} // namespace

// A value reaches a layer by a name lookup in the running scene, done anew for each call. Renaming
// a layer is therefore enough to connect it.
TEST_F(DesktopCalls, ValueQueriesAndTheValueHandedToTheMainLayer) {
    EXPECT_EQ(nativeGetIntValue(1001), 1);
    EXPECT_EQ(nativeGetIntValue(1000), 0);
    EXPECT_EQ(nativeGetInt64Value(7), 0);
    int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The query answers with the system clock in whole seconds. The two clock readings may fall on
    // either side of a second, so they are compared with a margin of 2.
    EXPECT_NEAR(double(nativeGetInt64Value(1001)), double(now), 2.0);

    nativeOnSendIntValue(3); // no "mainlayer": nothing happens
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    ValueLayer* layer = ValueLayer::create();
    ASSERT_NE(layer, nullptr);
    scene->addChild(layer, 0, std::string("Gamelayer"));
    nativeOnSendIntValue(4);
    EXPECT_TRUE(layer->received.empty()) << "only the layer named mainlayer receives values";
    layer->setName("mainlayer");
    nativeOnSendIntValue(5);
    EXPECT_EQ(layer->received, std::vector<int>{5});

    // Without a running scene the query that answered 1 above must answer 0, and must not touch
    // the scene that is gone.
    eng::Director::getInstance().reset();
    EXPECT_EQ(nativeGetIntValue(1001), 0);
}

using DesktopPrevSave = BridgeFixture;

// The older save is a text of name=value lines. Importing it fills G and writes a record in the
// current format before the game hears that something was found.
TEST_F(DesktopPrevSave, AnOlderSaveIsImportedAndWrittenBeforeTheFoundCallback) {
    {
        // The inner block closes the stream, so the text is on disk before the request looks for
        // it.
        std::ofstream out(path(DesktopJavaLayer::kPrevSaveFile));
        out << "_m_l유저머니=123456\n_m_i유저레벨=7\n";
    }
    int found = 0, none = 0;
    size_t sizeAtCallback = 0;
    JNI_PrevSave::GetInstance()->getPrevSaveData(
        [&] {
            ++found;
            // The size is read inside the callback because the order is the point: a check after
            // the frames would also pass if the record were written after the callback.
            sizeAtCallback = readBytes(saveFile(*this)).size();
        },
        [&] { ++none; });
    EXPECT_EQ(found, 0);
    frames(2);
    ASSERT_EQ(found, 1);
    EXPECT_EQ(none, 0);
    EXPECT_EQ(G::GetInstance()->m_l유저머니, 123456);
    EXPECT_EQ(G::GetInstance()->m_i유저레벨, 7);
    EXPECT_EQ(sizeAtCallback, DesktopJavaLayer::kRecordSize);
}

// Even when nothing is found a record must exist by the time the callback runs, so the game can go
// on as if it had loaded one.
TEST_F(DesktopPrevSave, WithoutOneAFreshRecordIsWrittenBeforeTheNoneCallback) {
    // A leftover value that must not survive: the fresh record sets the money to 1000 and the
    // level to 1.
    G::GetInstance()->m_l유저머니 = 5;
    int found = 0, none = 0;
    size_t sizeAtCallback = 0;
    JNI_PrevSave::GetInstance()->getPrevSaveData([&] { ++found; },
                                                 [&] {
                                                     ++none;
                                                     sizeAtCallback = readBytes(saveFile(*this)).size();
                                                 });
    frames(2);
    ASSERT_EQ(none, 1);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(G::GetInstance()->m_l유저머니, 1000);
    EXPECT_EQ(G::GetInstance()->m_i유저레벨, 1);
    EXPECT_EQ(sizeAtCallback, DesktopJavaLayer::kRecordSize);
}

// Here the older text comes back as the answer to a cloud load. The values go into G at once, but
// the load's failure callback is told on the next frame, with code 201, that an older save was
// taken over.
TEST_F(DesktopPrevSave, TextFromTheCloudEndsAsLoadResult201) {
    int found = 0;
    LoadOutcome out;
    // Stored directly and expected to stay unused: result 201 belongs to the load and must not go
    // to the previous-save callbacks.
    JNI_PrevSave::_successCallback = [&] { ++found; };
    JNI_Google::GetInstance()->requestGoogleLoadStart([&] { ++out.success; }, [&](int c) { ++out.fail, out.code = c; });
    frames(3); // the desktop's own answer to the load (no backup) comes first
    // Clears the no-backup failure counted during the three frames above, so that the next failure
    // can be told from it.
    out = {};
    nativeonPrevSave(201, "_m_l유저머니=4242\n");
    EXPECT_EQ(G::GetInstance()->m_l유저머니, 4242);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(out.fail, 0) << "the load result is handed over";
    frames(1);
    EXPECT_EQ(out.fail, 1);
    EXPECT_EQ(out.code, 201);

    out = {};
    // The second entry point for such a text has to end in the same import and the same code 201.
    nativeOnGoogleLoadWithData("_m_l유저머니=777\n");
    EXPECT_EQ(G::GetInstance()->m_l유저머니, 777);
    frames(1);
    EXPECT_EQ(out.code, 201);
}

using DesktopGameServiceTest = BridgeFixture;

// Progress and scores only go up: 40 then 20 leaves 40, and 10 then 5 leaves 10. The last score is
// cut to 9220000000000000000 before it is sent.
TEST_F(DesktopGameServiceTest, AchievementsAndLeaderboardsAreKeptLocally) {
    JNI_Google* google = JNI_Google::GetInstance();
    google->SendAchievement(3);
    google->SendAchievement(5, 40);
    google->SendAchievement(5, 20);
    google->SendLeaderBoard(2, 10);
    google->SendLeaderBoard(2, 5);
    google->SendLeaderBoard(6, 9223000000000000000LL);

    // Replacing the provider also makes the old one write what it still holds. No round has
    // settled here, so without this the load below would have no file to read.
    installDesktop({}); // a new provider reads the same file
    DesktopGameService service = DesktopGameService::load();
    EXPECT_TRUE(service.isAchievementUnlocked(3));
    EXPECT_FALSE(service.isAchievementUnlocked(5));
    EXPECT_EQ(service.achievementProgress(5), 40) << "the best progress stays";
    EXPECT_EQ(service.leaderBoardValue(2), 10) << "the best score stays";
    EXPECT_EQ(service.leaderBoardValue(6), 9220000000000000000LL);
    EXPECT_FALSE(service.hasLeaderBoard(1));
}

// A damaged line costs that line only. The text has one good achievement and one good board, plus
// a board number that is no number, a foreign word and an achievement cut short.
TEST_F(DesktopGameServiceTest, DamagedLinesAreSkipped) {
    {
        std::ofstream out(DesktopGameService::filePath());
        out << "achievement 1 0 1\nleaderboard x 5\ngarbage\nleaderboard 3 99\nachievement 2\n";
    }
    DesktopGameService service = DesktopGameService::load();
    EXPECT_TRUE(service.isAchievementUnlocked(1));
    EXPECT_EQ(service.leaderBoardValue(3), 99);
    EXPECT_EQ(service.achievements().size(), 1u);
    EXPECT_EQ(service.leaderBoards().size(), 1u);
}

// Changes are gathered in memory and written on the frame after a round's boards arrive, or when
// the provider goes. Calls between rounds therefore cost no disk write.
TEST_F(DesktopGameServiceTest, TheFileIsWrittenOnceARoundHasSettledAndAtTheEnd) {
    JNI_Google* google = JNI_Google::GetInstance();
    const std::string file = DesktopGameService::filePath();
    auto text = [&] { return fileText(file); };
    google->SendAchievement(3);
    google->SendAchievement(5, 40);
    // Board 1 alone does not settle a round; the file waits for boards 2 and 3 further down.
    google->SendLeaderBoard(1, 2); // a level-up, after its round's write
    frames(2);
    EXPECT_FALSE(std::filesystem::exists(file)) << "changes between settled rounds wait for the next";
    auto* desktop = dynamic_cast<DesktopJavaLayer*>(JavaLayer::Get());
    ASSERT_NE(desktop, nullptr);
    EXPECT_TRUE(desktop->currentGameService().isAchievementUnlocked(3)) << "but are known at once";

    google->SendLeaderBoard(2, 10); // the boards of a settled round
    google->SendLeaderBoard(3, 4);
    EXPECT_FALSE(std::filesystem::exists(file)) << "not one write per call";
    frames(1);
    // The lines the earlier versions wrote and read.
    EXPECT_EQ(text(), "achievement 3 0 1\nachievement 5 40 0\nleaderboard 1 2\nleaderboard 2 10\nleaderboard 3 4\n");

    // With the file out of the way, even a rewrite with the same content would be seen.
    std::filesystem::remove(file);
    google->SendAchievement(3);
    google->SendAchievement(5, 20);
    // 9 is below the best of 10, 4 equals the stored 4, and progress 20 is below 40. The round
    // settles, yet nothing has changed.
    google->SendLeaderBoard(2, 9);
    google->SendLeaderBoard(3, 4);
    frames(2);
    EXPECT_FALSE(std::filesystem::exists(file)) << "nothing changed: nothing written";

    google->SendLeaderBoard(2, 11);
    google->SendLeaderBoard(3, 5);
    frames(1);
    const std::string settled =
        "achievement 3 0 1\nachievement 5 40 0\nleaderboard 1 2\nleaderboard 2 11\nleaderboard 3 5\n";
    EXPECT_EQ(text(), settled);

    google->SendAchievement(7);
    frames(1);
    EXPECT_EQ(text(), settled) << "an achievement of the next round waits for it";
    installDesktop({}); // the old provider goes, as at the end of the game
    EXPECT_EQ(text(), "achievement 3 0 1\nachievement 5 40 0\nachievement 7 0 1\n"
                      "leaderboard 1 2\nleaderboard 2 11\nleaderboard 3 5\n");
}

// The file is replaced as the record is: a write that fails leaves the last one whole and no
// temporary beside it, and the changes go out with the next settled round.
TEST_F(DesktopGameServiceTest, AFailedWriteKeepsTheLastFileWholeAndTheNextRoundWritesIt) {
    JNI_Google* google = JNI_Google::GetInstance();
    const std::string file = DesktopGameService::filePath();
    auto text = [&] { return fileText(file); };
    int games = 0;
    // Sends the two boards that settle a round and steps the frame that writes. The growing count
    // of games guarantees a change, so a write is due every time.
    auto settleRound = [&](int64_t best) {
        google->SendLeaderBoard(2, best);
        google->SendLeaderBoard(DesktopJavaLayer::kGamesPlayedBoard, ++games);
        frames(1);
    };
    settleRound(10);
    ASSERT_EQ(text(), "leaderboard 2 10\nleaderboard 3 1\n");
    for (TxUtil::WriteStep failing : {TxUtil::WriteStep::Write, TxUtil::WriteStep::Rename}) {
        SCOPED_TRACE(TxUtil::WriteStepName(failing));
        // The hook returns the error number for the chosen step and 0 for the others. It fails
        // once while writing the temporary file and once while renaming it over the old one.
        TxUtil::SetWriteFaultForTests([&](TxUtil::WriteStep s) { return s == failing ? ENOSPC : 0; });
        // The argument is worked out before the lambda raises games, so the two failing rounds
        // send 12 and 13.
        settleRound(11 + games);
        // Switched off before the checks. The hook is global and would otherwise also break the
        // writes that follow.
        TxUtil::SetWriteFaultForTests({});
        EXPECT_EQ(text(), "leaderboard 2 10\nleaderboard 3 1\n") << "the last file stays whole";
        for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
            EXPECT_FALSE(TxUtil::IsTemporaryName(e.path().filename().string())) << e.path();
    }
    // The fourth round. The file jumps from 1 game to 4, which shows that the two failed rounds
    // were kept in memory and not lost.
    settleRound(20);
    EXPECT_EQ(text(), "leaderboard 2 20\nleaderboard 3 4\n");
}

// An existing file is the starting point for new results: progress 2 does not lower the stored 3,
// while 600 replaces 500.
TEST_F(DesktopGameServiceTest, AFileWrittenByAnEarlierVersionIsReadAndKept) {
    {
        std::ofstream out(DesktopGameService::filePath());
        out << "achievement 9 3 0\nleaderboard 4 500\n";
    }
    // The provider from SetUp was installed before this file existed, so a new one is put in to
    // start from it.
    installDesktop({});
    JNI_Google::GetInstance()->SendAchievement(9, 2);
    JNI_Google::GetInstance()->SendLeaderBoard(4, 600);
    // Board 3 settles the round, so the file is written on the next frame and can be loaded again
    // below.
    JNI_Google::GetInstance()->SendLeaderBoard(3, 1);
    frames(1);
    DesktopGameService service = DesktopGameService::load();
    EXPECT_EQ(service.achievementProgress(9), 3) << "the best progress stays";
    EXPECT_EQ(service.leaderBoardValue(4), 600);
}

using DesktopPages = BridgeFixture;

namespace {

// Presses the panel's button as a finger would.
void pressPanelButton() {
    eng::Node* button = DesktopPanel::button();
    // In a helper this leaves only the helper, not the calling test, which then goes on with the
    // panel still open.
    ASSERT_NE(button, nullptr);
    // The button's position is relative to its parent, but touches are dispatched in world
    // coordinates.
    const eng::Vec2 at = button->getParent()->convertToWorldSpace(button->getPosition());
    eng::EventDispatcher& d = eng::Director::getInstance().getEventDispatcher();
    d.dispatchTouchBegan(at);
    d.dispatchTouchEnded(at);
}

// Sends press and release, since a listener may act on either one.
void backKey() {
    eng::EventDispatcher& d = eng::Director::getInstance().getEventDispatcher();
    d.dispatchKey(eng::KeyCode::Back, true);
    d.dispatchKey(eng::KeyCode::Back, false);
}

// Looks at the panel's direct children and wants the whole text of a label to match, so "1" is not
// found in "15". Without a panel the answer is false.
bool panelShowsText(const std::string& text) {
    eng::Node* panel = DesktopPanel::shown();
    if (!panel) return false;
    for (eng::Node* child : panel->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child); label && label->getString() == text) return true;
    return false;
}

// The callbacks hold this object's address, so it must stay in place until the answer has come. A
// code of -1 means that no failure has been reported.
struct RewardOutcome {
    int watched = 0, failed = 0, code = -1;
    void ask() {
        JNI_RewardAds::GetInstance()->showRewardAds(
            0, [this] { ++watched; }, [this](int c) { ++failed, code = c; });
    }
};

} // namespace

// Every page is closed once by each way, and the rows follow one another in a single scene, so a
// panel left behind would disturb the next row.
TEST_F(DesktopPages, VersionAndPrivacyOpenAPanelThatTheButtonOrTheBackKeyCloses) {
    struct Case {
        void (*open)();
        const char* title;
        std::string mustShow;
        bool byBackKey;
    };
    const Case cases[] = {
        {JNI_Tool::CallMarketBrowser, DesktopJavaLayer::kVersionTitle,
         "고스톱 모라비 " + DesktopJavaLayer::versionName() + " (" + std::to_string(DesktopJavaLayer::versionCode()) +
             ")",
         false},
        {JNI_Tool::CallMarketBrowser, DesktopJavaLayer::kVersionTitle, "라이선스", true},
        {JNI_Tool::CallPrivacy, DesktopJavaLayer::kPrivacyTitle, "이 게임은 아무 정보도 밖으로 보내지 않습니다.",
         false},
        {JNI_Tool::CallPrivacy, DesktopJavaLayer::kPrivacyTitle, "(기록, 데스크톱 설정, 업적과 순위, 백업 사본)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        c.open();
        ASSERT_NE(DesktopPanel::shown(), nullptr);
        EXPECT_EQ(DesktopPanel::shownTitle(), c.title);
        EXPECT_TRUE(panelShowsText(c.title));
        EXPECT_TRUE(panelShowsText(c.mustShow)) << c.mustShow;
        for (eng::Node* child : DesktopPanel::shown()->getChildren()) {
            if (auto* label = dynamic_cast<eng::Label*>(child)) {
                EXPECT_GT(label->getContentSize().width, 0) << label->getString();
                // A label may be scaled down to fit, so the scaled width counts; it must leave 40
                // units of the box free.
                EXPECT_LE(label->getContentSize().width * label->getScale(), DesktopPanel::kBoxWidth - 40)
                    << label->getString();
            }
        }
        // The single close below must then leave no panel at all, which would fail if a second one
        // lay under the first.
        c.open(); // a second press while it is open adds no second panel
        frames(2);
        if (c.byBackKey)
            backKey();
        else
            pressPanelButton();
        frames(1);
        EXPECT_EQ(DesktopPanel::shown(), nullptr);
    }
}

// The folder is split over several lines because one would be too wide. Joined again the lines
// must give the exact path, with nothing dropped or added at the breaks.
TEST_F(DesktopPages, ThePrivacyPanelNamesTheWholeSaveFolderEvenWhenItIsLong) {
    const std::string folder = path(std::string(150, 'd') + "/한글폴더/" + std::string(30, 'e')) + "/";
    std::filesystem::create_directories(folder);
    eng::FileUtils::getInstance().setWritablePath(folder);
    const std::vector<std::string> lines = DesktopJavaLayer::privacyLines();
    // The folder's lines stand between the sentence that announces it and the last line.
    auto first = std::find(lines.begin(), lines.end(), "기록은 이 컴퓨터의 다음 폴더에만 있습니다:");
    ASSERT_NE(first, lines.end());
    std::string joined;
    // Starts after the announcing sentence and stops before the last line, which is not part of
    // the path. size() counts bytes, so a Hangul syllable takes up more than one of the allowed
    // width.
    for (auto it = first + 1; it + 1 < lines.end(); ++it) {
        EXPECT_LE(it->size(), DesktopJavaLayer::kPathLineWidth) << *it;
        joined += *it;
    }
    EXPECT_EQ(joined, folder);

    // A folder given relative to the working folder is named in full.
    const auto here = std::filesystem::current_path();
    // The working folder belongs to the whole process. It is changed just long enough to collect
    // the lines and is set back before the check.
    std::filesystem::current_path(m_dir);
    eng::FileUtils::getInstance().setWritablePath("relative/");
    joined.clear();
    for (const std::string& line : DesktopJavaLayer::privacyLines())
        joined += line;
    std::filesystem::current_path(here);
    EXPECT_NE(joined.find(path("relative") + "/"), std::string::npos) << joined;
    // The relative path would now point below the original working folder, so the fixture's own
    // folder is set again before TearDown lets the provider write.
    eng::FileUtils::getInstance().setWritablePath(m_dir.string() + "/");
}

TEST_F(DesktopPages, MoreGamesSaysThereAreNoneAndShareCopiesAnInvitation) {
    JNI_Tool::CallMorePage();
    EXPECT_EQ(DesktopToast::visibleText(), DesktopJavaLayer::kNoMoreGames);
    // Toasts are shown one after another, so the first needs about 2.2 s to go before the second
    // can be visible at once.
    frames(int(2.2f * 60));
    // Asking for more games must not touch the clipboard; only sharing fills it.
    EXPECT_TRUE(m_desktop->clipboard().empty());
    JNI_Tool::CallAppShare();
    EXPECT_EQ(m_desktop->clipboard(), DesktopJavaLayer::kInvitation);
    EXPECT_NE(m_desktop->clipboard().find("고스톱 모라비"), std::string::npos);
    EXPECT_EQ(DesktopToast::visibleText(), DesktopJavaLayer::kShareCopied);
}

// The reward hangs on the full countdown: nothing is granted with one second left, and exactly one
// success comes once it has run out.
TEST_F(DesktopPages, OnlyAnIntermissionWaitedOutEarnsTheReward) {
    RewardOutcome out;
    out.ask();
    ASSERT_NE(DesktopPanel::shown(), nullptr);
    EXPECT_EQ(DesktopPanel::shownTitle(), DesktopPanel::kIntermissionTitle);
    EXPECT_TRUE(panelShowsText("15"));
    // 140 frames of 0.1 s leave 1 of the 15 seconds. The 12 frames further down bring the total to
    // 15.2 s, just past the end.
    frames(140, 0.1f); // 14 s
    EXPECT_EQ(out.watched, 0);
    EXPECT_EQ(DesktopPanel::secondsLeft(), 1);
    EXPECT_TRUE(panelShowsText("1"));
    frames(12, 0.1f);
    EXPECT_EQ(DesktopPanel::shown(), nullptr);
    // The panel closes first and the success callback follows on a later frame.
    frames(2);
    EXPECT_EQ(out.watched, 1);
    EXPECT_EQ(out.failed, 0);
}

// Both ways out must give the same result as a video that was broken off: a toast, one failure and
// the cancel code.
TEST_F(DesktopPages, TheBackKeyOrTheButtonCancelsTheIntermissionAsACancelledVideo) {
    for (bool byBackKey : {true, false}) {
        SCOPED_TRACE(byBackKey ? "back key" : "button");
        RewardOutcome out;
        out.ask();
        // Ten of the 15 seconds, so the countdown is well under way but not finished.
        frames(100, 0.1f);
        if (byBackKey)
            backKey();
        else
            pressPanelButton();
        EXPECT_EQ(DesktopPanel::shown(), nullptr);
        frames(30);
        EXPECT_EQ(DesktopToast::visibleText(), "광고 시청을 취소했어요.");
        // Twenty more seconds, longer than a full countdown, so a timer still running would grant
        // the reward here. The toast also has time to go before the second pass.
        frames(200, 0.1f);
        EXPECT_EQ(out.watched, 0) << "the countdown does not go on after a cancel";
        EXPECT_EQ(out.failed, 1);
        EXPECT_EQ(out.code, DesktopJavaLayer::kRewardCancelCode);
    }
}

TEST_F(DesktopPages, TouchesAndKeysDoNotReachTheScreenUnderTheIntermission) {
    int touched = 0, keys = 0;
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    eng::Node* below = eng::Node::create();
    // Placed very high on purpose: the panel must take the input even from a node at 10000.
    scene->addChild(below, 10000);
    auto* t = eng::EventListenerTouchOneByOne::create();
    // Counts and returns true to claim the touch, so a touch that gets through is sure to be
    // counted.
    t->onTouchBegan = [&](eng::Touch*, eng::Event*) { return ++touched, true; };
    auto* k = eng::EventListenerKeyboard::create();
    k->onKeyReleased = [&](eng::KeyCode, eng::Event*) { ++keys; };
    eng::EventDispatcher& d = eng::Director::getInstance().getEventDispatcher();
    d.addEventListenerWithSceneGraphPriority(t, below);
    d.addEventListenerWithSceneGraphPriority(k, below);
    RewardOutcome out;
    out.ask();
    d.dispatchTouchBegan({100, 100});
    d.dispatchTouchEnded({100, 100});
    d.dispatchKey(eng::KeyCode::Space, true);
    d.dispatchKey(eng::KeyCode::Space, false);
    EXPECT_EQ(touched, 0);
    EXPECT_EQ(keys, 0);
    // Neither a touch away from the button nor the Space key may close the panel.
    EXPECT_NE(DesktopPanel::shown(), nullptr);
    // 17 s, past the end of the countdown, after which the panel has to give the input back.
    frames(170, 0.1f);
    EXPECT_EQ(out.watched, 1);
    d.dispatchTouchBegan({100, 100});
    EXPECT_EQ(touched, 1) << "input reaches the screen again once it is over";
    d.dispatchTouchEnded({100, 100});
}

using DesktopToasts = BridgeFixture;

TEST_F(DesktopToasts, AToastShowsNearTheBottomOnTopOfEverythingForAboutTwoSeconds) {
    // Goes in through the game's own numbered toast, so the text lookup and the way across the
    // bridge are covered as well.
    AppManager::GetInstance()->showToastIdx(5);
    eng::Node* toast = eng::Director::getInstance().getRunningScene()->getChildByName(DesktopToast::kNodeName);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(DesktopToast::visibleText(), "광고 시청 성공!");
    auto* label = dynamic_cast<eng::Label*>(toast->getChildByTag(1));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "광고 시청 성공!");
    EXPECT_GT(toast->getContentSize().width, label->getContentSize().width) << "the backing frames the text";
    // Above 10000, so a toast stays readable over other layers and popups of the scene.
    EXPECT_GT(toast->getLocalZOrder(), 10000);
    EXPECT_LT(toast->getPositionY(), 400);
    // 108 frames, or 1.8 s, must still show the text. The 24 that follow make 2.2 s, by which time
    // it must be gone.
    frames(int(1.8f * 60));
    EXPECT_EQ(DesktopToast::visibleText(), "광고 시청 성공!");
    frames(int(0.4f * 60));
    EXPECT_EQ(DesktopToast::visibleText(), "");
}

// Without a scene there is nothing to attach a toast to, so both wait and frames do not use them
// up. Once a scene runs they appear in the order they were asked for, one at a time.
TEST_F(DesktopToasts, ToastsWaitForASceneAndForEachOther) {
    eng::Director::getInstance().reset();
    JNI_Tool::ShowToast("first");
    JNI_Tool::ShowToast("second");
    EXPECT_EQ(DesktopToast::pendingCount(), 2);
    frames(3);
    EXPECT_EQ(DesktopToast::pendingCount(), 2);
    eng::Director::getInstance().runWithScene(eng::Scene::create());
    frames(2);
    EXPECT_EQ(DesktopToast::visibleText(), "first");
    frames(int(2.2f * 60));
    EXPECT_EQ(DesktopToast::visibleText(), "second");
    EXPECT_EQ(DesktopToast::pendingCount(), 0);
}

TEST_F(DesktopToasts, AResetOfTheDirectorDropsTheToastsStillWaiting) {
    for (const char* text : {"one", "two", "three"})
        JNI_Tool::ShowToast(text);
    // With a scene running the first toast is shown at once and no longer counts as pending, so
    // two of the three are left.
    EXPECT_EQ(DesktopToast::visibleText(), "one");
    EXPECT_EQ(DesktopToast::pendingCount(), 2);
    // The reset must empty the queue as well as the scene. Otherwise "two" and "three" would come
    // up in the next scene, ahead of "after".
    eng::Director::getInstance().reset();
    EXPECT_EQ(DesktopToast::pendingCount(), 0);
    eng::Director::getInstance().runWithScene(eng::Scene::create());
    JNI_Tool::ShowToast("after");
    frames(2);
    EXPECT_EQ(DesktopToast::visibleText(), "after");
    EXPECT_EQ(DesktopToast::pendingCount(), 0);
    frames(int(2.2f * 60));
    EXPECT_EQ(DesktopToast::visibleText(), "") << "nothing from before the reset follows";
}

// Ending the game must stop the scheduled work too, so a timer that still has 5 s to go has to be
// gone when the call returns.
TEST(AppFinish, EndsTheEngineAfterStoppingItsWork) {
    // The block runs in a child process, so the ended engine does not affect the tests that
    // follow. Its exit code carries the result: 0 if the director is ending and the timer is gone,
    // otherwise 1.
    EXPECT_EXIT(
        {
            eng::Director& d = eng::Director::getInstance();
            d.runWithScene(eng::Scene::create());
            eng::Scene* scene = d.getRunningScene();
            scene->scheduleOnce([](float) {}, 5, "k");
            JNI_Tool::AppFinishRequest();
            std::exit(d.isEnding() && !scene->isScheduled("k") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The same check for the entry point called from the Java side, which has to leave the engine
    // in the same state as the request made by the game.
    EXPECT_EXIT(
        {
            eng::Director& d = eng::Director::getInstance();
            d.runWithScene(eng::Scene::create());
            eng::Scene* scene = d.getRunningScene();
            scene->scheduleOnce([](float) {}, 5, "k");
            nativeAppFinish();
            std::exit(d.isEnding() && !scene->isScheduled("k") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
