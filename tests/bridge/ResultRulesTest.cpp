// How results from the Java side reach the game: the main-thread hand-over, the 0.1 s keyed
// timers, the codes that mean success, the toasts and the silent flags.
#include <thread>

#include "BridgeFixture.h"
#include "bridge/NativeMethods.h"

namespace {

// The three texts are compared for equality with the toast on screen, line break included, so any
// rewording of a toast must be repeated here.
constexpr const char* kSaveFailToast = "게임 데이터를 저장하지 못했어요.\n잠시 후 다시 시도해 주세요.";
constexpr const char* kNoDataToast = "서버에 저장된 게임 데이터가 없어요.";
constexpr const char* kLoadFailToast = "게임 데이터를 가져오지 못했어요.\n잠시 후 다시 시도해 주세요.";

// Counts are kept instead of flags so that a callback run twice shows up as 2. failCode stays 0
// unless a failure callback that takes a code stores one.
struct Outcome {
    int success = 0;
    int fail = 0;
    int failCode = 0;
};

} // namespace

using HandOver = BridgeFixture;

// Results are posted from a second thread, and the counters are checked before and after one
// frame. That separates "handed over" from "already run".
TEST_F(HandOver, CloudResultsFromAnyThreadRunOnTheNextFrameOnly) {
    Outcome out;
    JNI_Google::GetInstance()->requestGoogleLoad([&] { ++out.success; }, [&](int c) { ++out.fail, out.failCode = c; });
    frames(3); // the desktop's own answer (no cloud copy yet) arrives and is handled
    ASSERT_EQ(out.fail, 1);
    // Clears the counts of the desktop's own failure. The stored lambdas refer to this same
    // object, so they go on counting into it after the reset.
    out = {};

    std::thread worker([] {
        nativeOnGoogleSave(JNI_Google::kSaveOk);
        nativeOnGoogleLoad(JNI_Google::kLoadOk);
    });
    // Joining first means both results have been delivered before the checks, so a count of 0
    // shows that they are waiting, not that they are still on their way.
    worker.join();
    int saved = 0;
    // Stored only after the save result came in, and still called. The callback must therefore be
    // looked up when the frame handles the result, not when the native method receives it.
    JNI_Google::_successCallbackGoogleSave = [&] { ++saved; };
    EXPECT_EQ(out.success, 0) << "nothing may run on the Java thread";
    EXPECT_EQ(saved, 0);
    frames(1);
    EXPECT_EQ(out.success, 1);
    EXPECT_EQ(saved, 1);
}

TEST_F(HandOver, StoredCallbacksStayAndAnswerEveryLaterResult) {
    int saved = 0, failed = 0;
    JNI_Google::GetInstance()->requestGoogleSave([&] { ++saved; }, [&] { ++failed; });
    frames(3); // the desktop answer: no save file, so the upload fails
    EXPECT_EQ(failed, 1);
    // Two results before a single frame must give two calls. Cloud results queue up one by one,
    // unlike the keyed timers below, where a later result replaces a waiting one.
    nativeOnGoogleSave(100);
    nativeOnGoogleSave(100);
    frames(1);
    EXPECT_EQ(saved, 2);
    JNI_Google::GetInstance()->Stop_GoogleLoad();
    nativeOnGoogleLoad(200); // nothing stored: does nothing, shows nothing
    frames(1);
    EXPECT_EQ(DesktopToast::visibleText(), kSaveFailToast) << "only the earlier failure is on screen";
}

// The first result runs the outer lambda, which only stores the inner one, and the second result
// runs that, so the count ends at 1. Assigning to the std::function destroys the closure held in
// it, so the bridge must run something that outlives the assignment, such as a copy.
TEST_F(HandOver, ACallbackMayReplaceItselfWhileItRuns) {
    int second = 0;
    JNI_Google::_successCallbackGoogleSave = [&] { JNI_Google::_successCallbackGoogleSave = [&] { ++second; }; };
    nativeOnGoogleSave(100);
    frames(1);
    nativeOnGoogleSave(100);
    frames(1);
    EXPECT_EQ(second, 1);
}

using CloudToasts = BridgeFixture;

// Silence takes away the toast but not the callback: code -202 with silent set shows nothing, yet
// fail still becomes 1 and failCode -202.
TEST_F(CloudToasts, LoadFailuresToastByCodeUnlessSilent) {
    struct Case {
        int code;
        bool silent;
        const char* toast;
    };
    const Case cases[] = {
        {-202, false, kNoDataToast},
        {-1, false, kLoadFailToast},
        {201, false, kLoadFailToast},
        {500, false, kLoadFailToast},
        {-202, true, ""},
        {-1, true, ""},
        {200, false, ""},
    };
    for (const Case& c : cases) {
        frames(200); // the previous toast ends
        Outcome out;
        JNI_Google::GetInstance()->m_bSilentLoad = c.silent;
        // Both lambdas refer to this round's Outcome, so they have to be replaced before the next
        // result is posted. The 200 frames at the top of a round run with the old ones stored, but
        // no result is waiting then.
        JNI_Google::_successCallbackGoogleLoad = [&] { ++out.success; };
        JNI_Google::_failCallbackGoogleLoad = [&](int code) { ++out.fail, out.failCode = code; };
        nativeOnGoogleLoad(c.code);
        frames(1);
        EXPECT_EQ(DesktopToast::visibleText(), c.toast) << c.code << " silent " << c.silent;
        EXPECT_EQ(out.success, c.code == 200 ? 1 : 0) << c.code;
        EXPECT_EQ(out.fail, c.code == 200 ? 0 : 1) << c.code;
        if (c.code != 200) {
            EXPECT_EQ(out.failCode, c.code);
        }
    }
}

TEST_F(CloudToasts, AnAutomaticSaveFailsSilentlyAndALaterManualOneShowsItsToast) {
    // Puts in a desktop layer whose cloud save fails, so both requests below get a failure.
    installDesktop(DesktopJavaLayer::Options::fromFailList("cloudsave"));
    JNI_Google::GetInstance()->requestGoogleSaveAuto();
    frames(3);
    EXPECT_EQ(DesktopToast::visibleText(), "");
    // An empty screen alone could mean a toast still queued, so the queue is checked too.
    EXPECT_EQ(DesktopToast::pendingCount(), 0);

    int failed = 0;
    // The manual request must not inherit the silence of the automatic one before it. The success
    // callback may be null here, as the answer is a failure.
    JNI_Google::GetInstance()->requestGoogleSave(nullptr, [&] { ++failed; });
    frames(3);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(DesktopToast::visibleText(), kSaveFailToast);
}

using KeyedTimers = BridgeFixture;

TEST_F(KeyedTimers, AdAndReviewResultsWaitATenthOfASecond) {
    int shown = 0;
    JNI_InterstitialAds::GetInstance()->showInterstialAds([&] { ++shown; }, nullptr);
    frames(1, 0.02f); // the desktop answer reaches the native method
    frames(3, 0.02f); // 0.06 s of the 0.1 s
    EXPECT_EQ(shown, 0);
    // Three more frames make 0.12 s, past the 0.1 s of the timer.
    frames(3, 0.02f);
    EXPECT_EQ(shown, 1);
    frames(20, 0.02f);
    EXPECT_EQ(shown, 1) << "a one-shot timer";
}

TEST_F(KeyedTimers, ALaterResultUnderTheSameKeyReplacesTheWaitingOne) {
    int ok = 0, failed = 0;
    JNI_Review::_successCallback = [&] { ++ok; };
    JNI_Review::_failCallback = [&] { ++failed; };
    nativeOnReview(1);
    frames(2, 0.02f);
    // The success has waited only 0.04 s when the failure arrives. The 0.2 s that follow would be
    // enough for both, so ok staying 0 shows that the first result was dropped.
    nativeOnReview(0);
    frames(10, 0.02f);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(failed, 1);
}

// Three results arrive in the same frame. If two bridges shared a key, the later would replace the
// earlier and one counter would stay at 0.
TEST_F(KeyedTimers, TheBridgesKeepSeparateKeys) {
    int ad = 0, review = 0, reward = 0;
    JNI_InterstitialAds::_successCallback = [&] { ++ad; };
    JNI_Review::_successCallback = [&] { ++review; };
    JNI_RewardAds::_successCallback = [&] { ++reward; };
    nativeOnInerstialAds(0);
    nativeOnReview(1);
    nativeOnRewardAds(0);
    frames(10, 0.02f);
    EXPECT_EQ(ad, 1);
    EXPECT_EQ(review, 1);
    EXPECT_EQ(reward, 1);
}

using ResultCodes = BridgeFixture;

// The same number means different things to different bridges: 0 is success for both kinds of ad
// but failure for a review, and 1 is the reverse. Only the reward bridge passes its code on to the
// failure callback.
TEST_F(ResultCodes, EachBridgeTurnsItsCodeIntoOneCallback) {
    enum Bridge { Interstitial, Reward, Review };
    struct Case {
        Bridge bridge;
        int code;
        bool success;
        const char* toast;
    };
    const Case cases[] = {
        {Interstitial, 0, true, ""},
        {Interstitial, 1, false, ""},
        {Interstitial, -1, false, ""},
        {Reward, 0, true, ""},
        {Reward, 10, true, ""},
        {Reward, 1, false, "광고 시청을 취소했어요."},
        {Reward, 100, false, "네트워크 연결을 확인해 주세요."},
        {Reward, 2, false, ""},
        {Review, 1, true, ""},
        {Review, 0, false, ""},
        {Review, 2, false, ""},
    };
    for (const Case& c : cases) {
        // Lets the toast of the previous case run out, or it would be taken for this one's.
        frames(200);
        Outcome out;
        auto ok = [&] { ++out.success; };
        auto fail = [&] { ++out.fail; };
        switch (c.bridge) {
        case Interstitial:
            JNI_InterstitialAds::_successCallback = ok;
            JNI_InterstitialAds::_failCallback = fail;
            nativeOnInerstialAds(c.code);
            break;
        case Reward:
            JNI_RewardAds::_successCallback = ok;
            JNI_RewardAds::_failCallback = [&](int code) { ++out.fail, out.failCode = code; };
            nativeOnRewardAds(c.code);
            break;
        case Review:
            JNI_Review::_successCallback = ok;
            JNI_Review::_failCallback = fail;
            nativeOnReview(c.code);
            break;
        }
        // 0.14 s is past the 0.1 s timer but short enough for a toast to be still on screen.
        frames(7, 0.02f);
        EXPECT_EQ(out.success, c.success ? 1 : 0) << c.bridge << " code " << c.code;
        EXPECT_EQ(out.fail, c.success ? 0 : 1) << c.bridge << " code " << c.code;
        if (c.bridge == Reward && !c.success) {
            EXPECT_EQ(out.failCode, c.code);
        }
        EXPECT_EQ(DesktopToast::visibleText(), c.toast) << c.bridge << " code " << c.code;
    }
}

// Stores no callbacks, so it depends on none being left in the static members by earlier tests.
// Calling an empty std::function throws, so each bridge has to check before it calls.
TEST_F(ResultCodes, AResultWithNoStoredCallbackDoesNothing) {
    nativeOnInerstialAds(0);
    nativeOnRewardAds(5);
    nativeOnReview(1);
    frames(10, 0.02f);
    nativeOnGoogleSave(100);
    nativeOnGoogleLoad(200);
    frames(2);
    EXPECT_EQ(DesktopToast::visibleText(), "");
}
