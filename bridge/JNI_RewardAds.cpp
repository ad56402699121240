/*
 * Starts a rewarded video through Java and turns its answer code into the stored success or fail
 * callback, decided in a delayed timer on the main thread.
 */
#include "bridge/JNI_RewardAds.h"

#include "app/AppManager.h"
#include "bridge/BridgeTimer.h"
#include "bridge/JNIAddon.h"
#include "bridge/StoredCallback.h"

std::function<void()> JNI_RewardAds::_successCallback;
std::function<void(int)> JNI_RewardAds::_failCallback;

JNI_RewardAds* JNI_RewardAds::GetInstance() {
    static JNI_RewardAds* s_instance = new JNI_RewardAds();
    return s_instance;
}

void JNI_RewardAds::showRewardAds(int kind, std::function<void()> success, std::function<void(int)> fail) {
    _successCallback = std::move(success);
    _failCallback = std::move(fail);
    JNIAddon::CallVoidReturnJavaFunc(JNIAddon::kClassG, "ShowVideoAD", "(I)V", kind);
}

void JNI_RewardAds::onResult(int code) {
    BridgeTimer::start(kTimerKey, [code] {
        if (code == 0 || code == 10) {
            // Returning after this keeps the toast for failures: 10 ends with _successCallback,
            // while 3 gives the toast and then _failCallback with 3.
            callStored(_successCallback);
            return;
        }
        AppManager::GetInstance()->showImgToastNetError(code);
        callStored(_failCallback, code);
    });
}
