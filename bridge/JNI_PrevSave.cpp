/*
 * Asks Java for an earlier save and hands the answer to G before any callback is run or queued.
 */
#include "bridge/JNI_PrevSave.h"

#include "bridge/JNIAddon.h"
#include "bridge/JNI_Google.h"
#include "bridge/StoredCallback.h"
#include "economy/G.h"

std::function<void()> JNI_PrevSave::_successCallback;
std::function<void()> JNI_PrevSave::_failCallback;

JNI_PrevSave* JNI_PrevSave::GetInstance() {
    static JNI_PrevSave* s_instance = new JNI_PrevSave();
    return s_instance;
}

void JNI_PrevSave::getPrevSaveData(std::function<void()> found, std::function<void()> none) {
    _successCallback = std::move(found);
    _failCallback = std::move(none);
    JNIAddon::CallVoidReturnJavaFunc(JNIAddon::kClassPrevSave, "chkPrevSave", "()V");
}

void JNI_PrevSave::onPrevSave(int code, const char* text) {
    if (code == 0) {
        G::GetInstance()->OnPrevSave(0, nullptr);
        callStored(_failCallback);
        return;
    }
    // Null text becomes empty here, as only code 0 passes a null.
    G::GetInstance()->OnPrevSave(code, text ? text : "");
    // Code 201 ends in the load callbacks of JNI_Google, queued to the main thread;
    // _successCallback is not run.
    if (code == kFromCloud)
        JNI_Google::Result_GoogleLoad(kFromCloud);
    else
        callStored(_successCallback);
}
