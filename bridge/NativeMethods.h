// The methods the Java layer calls back, as plain C++ functions named after the Java natives.
// The JNI exports (Java_com_txlib_assist_G_...) convert their arguments and call these; the
// desktop provider calls them directly.
#pragma once
#include <cstdint>
#include <string>

// Main thread: stores the app information and the version number of its third text.
void nativeCallAppInfo(const std::string& s0, const std::string& s1, const std::string& s2, const std::string& s3,
                       const std::string& s4, const std::string& s5, int v0, int v1);
int nativeGetIntValue(int key);
int64_t nativeGetInt64Value(int key);
void nativeOnSendIntValue(int value);
void nativeAppFinish();

// Any thread: only queue the result on the main thread.
void nativeOnGoogleSave(int code);
void nativeOnGoogleLoad(int code);
// Main thread: cloud data in the old text form; imported and written, then result 201.
void nativeOnGoogleLoadWithData(const std::string& text);
void nativeGoogleLoginSuccess();
void nativeAchieveSyncComplete();

// Main thread: each result decided 0.1 s later by its bridge's timer.
void nativeOnInerstialAds(int code);
void nativeOnRewardAds(int code);
void nativeOnReview(int code);
// Main thread: the previous-save result; text is null when the Java string is null.
void nativeonPrevSave(int code, const char* text);

// The version number of the app-information text: its integer value, 0 when it is not a number.
int parseAppVersion(const std::string& text);
