/*
 * Passes review requests to Java and runs the stored callback that fits the answer, after
 * BridgeTimer's delay. showReview replaces the pair of an earlier request.
 */
#include "bridge/JNI_Review.h"

#include "bridge/BridgeTimer.h"
#include "bridge/JNIAddon.h"
#include "bridge/StoredCallback.h"

std::function<void()> JNI_Review::_successCallback;
std::function<void()> JNI_Review::_failCallback;

JNI_Review* JNI_Review::GetInstance() {
    static JNI_Review* s_instance = new JNI_Review();
    return s_instance;
}

void JNI_Review::showReview(std::function<void()> success, std::function<void()> fail) {
    _successCallback = std::move(success);
    _failCallback = std::move(fail);
    JNIAddon::CallVoidReturnJavaFunc(JNIAddon::kClassG, "showReview", "()V");
}

void JNI_Review::requestReview() { JNIAddon::CallVoidReturnJavaFunc(JNIAddon::kClassG, "requestReview", "()V"); }

bool JNI_Review::isReadyReview() { return JNIAddon::CallBoolReturnJavaFunc(JNIAddon::kClassG, "isReadyReview", "()Z"); }

void JNI_Review::onResult(int code) {
    // Until the timer fires a second answer overrides the first: 1 followed by 0 within 0.1 s ends
    // in _failCallback alone.
    BridgeTimer::start(kTimerKey, [code] {
        if (code == 1)
            callStored(_successCallback);
        else
            callStored(_failCallback);
    });
}
