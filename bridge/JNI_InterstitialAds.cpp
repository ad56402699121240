/*
 * Asks Java for a full-screen ad and later runs one of two stored callbacks. showInterstialAds
 * stores the pair before calling Java, and a new request replaces it.
 */
#include "bridge/JNI_InterstitialAds.h"

#include "bridge/BridgeTimer.h"
#include "bridge/JNIAddon.h"
#include "bridge/StoredCallback.h"

std::function<void()> JNI_InterstitialAds::_successCallback;
std::function<void()> JNI_InterstitialAds::_failCallback;

JNI_InterstitialAds* JNI_InterstitialAds::GetInstance() {
    static JNI_InterstitialAds* s_instance = new JNI_InterstitialAds();
    return s_instance;
}

void JNI_InterstitialAds::showInterstialAds(std::function<void()> success, std::function<void()> fail) {
    _successCallback = std::move(success);
    _failCallback = std::move(fail);
    JNIAddon::CallVoidReturnJavaFunc(JNIAddon::kClassG, "ShowADFront", "()V");
}

void JNI_InterstitialAds::LoadADFront() { JNIAddon::CallVoidReturnJavaFunc(JNIAddon::kClassG, "LoadADFront", "()V"); }

void JNI_InterstitialAds::onResult(int code) {
    // The lambda keeps only the code; the callbacks are read when the timer fires, so they are
    // those stored last.
    BridgeTimer::start(kTimerKey, [code] {
        if (code == 0)
            callStored(_successCallback);
        else
            callStored(_failCallback);
    });
}
