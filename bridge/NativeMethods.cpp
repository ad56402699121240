/*
 * Hands calls from the Java side to the singletons that own the work: application values go to
 * AppManager, cloud-save results to JNI_Google and advert, review and previous-save results to
 * their own bridges. Only a little is decided here, namely the version parsing, the order of the
 * shutdown and the import of text data ahead of its result.
 */
#include "bridge/NativeMethods.h"

#include <charconv>

#include "app/AppManager.h"
#include "bridge/JNI_Google.h"
#include "bridge/JNI_InterstitialAds.h"
#include "bridge/JNI_PrevSave.h"
#include "bridge/JNI_Review.h"
#include "bridge/JNI_RewardAds.h"
#include "economy/G.h"
#include "engine/Director.h"

// The whole trimmed text must be one decimal integer: " 12 " gives 12, while "1.2" gives 0 because
// parsing stops at the point and ptr falls short of last.
int parseAppVersion(const std::string& text) {
    size_t begin = text.find_first_not_of(" \t");
    size_t end = text.find_last_not_of(" \t");
    // Must come before the pointers are built: for an empty or blank text both positions are npos.
    if (begin == std::string::npos) return 0;
    int value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    auto [ptr, ec] = std::from_chars(first, last, value);
    // Trailing junk or a number out of range is not a version.
    if (ec != std::errc() || ptr != last) return 0;
    return value;
}

void nativeCallAppInfo(const std::string& s0, const std::string& s1, const std::string& s2, const std::string& s3,
                       const std::string& s4, const std::string& s5, int v0, int v1) {
    AppManager* app = AppManager::GetInstance();
    S_APP_INFO& info = app->m_appInfo;
    const std::string* texts[] = {&s0, &s1, &s2, &s3, &s4, &s5};
    for (int i = 0; i < 6; ++i)
        info.m_sText[i] = *texts[i];
    info.m_iValue[0] = v0;
    info.m_iValue[1] = v1;
    info.m_iReserved = 0;
    app->m_iAppVersion = parseAppVersion(s2);
}

int nativeGetIntValue(int key) { return AppManager::GetInstance()->getIntValue(key); }

int64_t nativeGetInt64Value(int key) { return AppManager::GetInstance()->getInt64Value(key); }

void nativeOnSendIntValue(int value) { AppManager::GetInstance()->onSendIntValue(value); }

void nativeAppFinish() {
    eng::Director& director = eng::Director::getInstance();
    director.getScheduler().clear(); // every timer and update, safe inside a timer callback
    director.getEventDispatcher().removeAllEventListeners();
    director.end();
}

void nativeOnGoogleSave(int code) { JNI_Google::Result_GoogleSave(code); }

void nativeOnGoogleLoad(int code) { JNI_Google::Result_GoogleLoad(code); }

void nativeOnGoogleLoadWithData(const std::string& text) {
    // The import runs first, so the data is already in G when the result code is reported.
    G::GetInstance()->OnGoogleLoadPrev(text.c_str());
    JNI_Google::Result_GoogleLoad(JNI_Google::kLoadImportedText);
}

void nativeGoogleLoginSuccess() { JNI_Google::GetInstance(); }

void nativeAchieveSyncComplete() {}

void nativeOnInerstialAds(int code) { JNI_InterstitialAds::GetInstance()->onResult(code); }

void nativeOnRewardAds(int code) { JNI_RewardAds::GetInstance()->onResult(code); }

void nativeOnReview(int code) { JNI_Review::GetInstance()->onResult(code); }

void nativeonPrevSave(int code, const char* text) { JNI_PrevSave::GetInstance()->onPrevSave(code, text); }
