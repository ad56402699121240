/*
 * Sends save, load, achievement and leaderboard requests to the Java G class and brings save and
 * load answers back to the game. A save or load first sets its callbacks and silent flag, then
 * calls Java; Result_GoogleSave or Result_GoogleLoad later queues the code to the main thread,
 * where the matching Proc_ function picks toast and callback. There is one callback pair for saves
 * and one for loads, without a request id, so a new request replaces the pair of one still running
 * and an answer goes to whatever is stored when it is handled.
 */
#include "bridge/JNI_Google.h"

#include <algorithm>

#include "app/AppManager.h"
#include "bridge/JNIAddon.h"
#include "bridge/StoredCallback.h"
#include "engine/Director.h"

std::function<void()> JNI_Google::_successCallbackGoogleSave;
std::function<void()> JNI_Google::_failCallbackGoogleSave;
std::function<void()> JNI_Google::_successCallbackGoogleLoad;
std::function<void(int)> JNI_Google::_failCallbackGoogleLoad;

namespace {

constexpr const char* G = JNIAddon::kClassG;
constexpr const char* kTextSaveFailed = "게임 데이터를 저장하지 못했어요.\n잠시 후 다시 시도해 주세요.";
constexpr const char* kTextNoData = "서버에 저장된 게임 데이터가 없어요.";
constexpr const char* kTextLoadFailed = "게임 데이터를 가져오지 못했어요.\n잠시 후 다시 시도해 주세요.";

} // namespace

JNI_Google* JNI_Google::GetInstance() {
    static JNI_Google* s_instance = new JNI_Google(); // lives until the process ends
    return s_instance;
}

void JNI_Google::requestGoogleSave(std::function<void()> success, std::function<void()> fail) {
    _successCallbackGoogleSave = std::move(success);
    _failCallbackGoogleSave = std::move(fail);
    m_bSilentSave = false;
    // The callbacks and the flag are set before this call, so they are in place even if the answer
    // comes before it returns.
    JNIAddon::CallVoidReturnJavaFunc(G, "requestGoogleSave", "()V");
}

void JNI_Google::requestGoogleSaveAuto() {
    m_bSilentSave = true;
    // An earlier manual save's callbacks must not run on this save's answer, so both are emptied.
    _successCallbackGoogleSave = nullptr;
    _failCallbackGoogleSave = nullptr;
    JNIAddon::CallVoidReturnJavaFunc(G, "requestGoogleSave", "()V");
}

void JNI_Google::requestGoogleLoad(std::function<void()> success, std::function<void(int)> fail) {
    m_bSilentLoad = false;
    _successCallbackGoogleLoad = std::move(success);
    _failCallbackGoogleLoad = std::move(fail);
    JNIAddon::CallVoidReturnJavaFunc(G, "requestGoogleLoad", "()V");
}

void JNI_Google::requestGoogleLoadStart(std::function<void()> success, std::function<void(int)> fail) {
    m_bSilentLoad = true;
    _successCallbackGoogleLoad = std::move(success);
    _failCallbackGoogleLoad = std::move(fail);
    JNIAddon::CallVoidReturnJavaFunc(G, "requestGoogleLoad", "()V");
}

// Only drops the callbacks; Java is not told, so an answer may still reach Proc_GoogleLoad.
void JNI_Google::Stop_GoogleLoad() {
    _successCallbackGoogleLoad = nullptr;
    _failCallbackGoogleLoad = nullptr;
}

bool JNI_Google::getGoogleGamesLoadedData(std::vector<uint8_t>& out) {
    return JNIAddon::CallByteArrayReturnJavaFunc(G, "getGoogleGamesLoadedData", "()[B", out);
}

void JNI_Google::requestGoogleLoadDiscard() { JNIAddon::CallVoidReturnJavaFunc(G, "requestGoogleLoadDiscard", "()V"); }
void JNI_Google::GoogleLogin() { JNIAddon::CallVoidReturnJavaFunc(G, "GoogleLogin", "()V"); }
bool JNI_Google::isGoogleLogin() { return JNIAddon::CallBoolReturnJavaFunc(G, "isGoogleLogin", "()Z"); }
void JNI_Google::LoadAchievement() { JNIAddon::CallVoidReturnJavaFunc(G, "LoadAchievement", "()V"); }
void JNI_Google::SaveAchievement() { JNIAddon::CallVoidReturnJavaFunc(G, "SaveAchievement", "()V"); }
void JNI_Google::CallAchievement() { JNIAddon::CallVoidReturnJavaFunc(G, "CallAchievement", "()V"); }
void JNI_Google::SendAchievement(int id) { JNIAddon::CallVoidReturnJavaFunc(G, "SendAchievement", "(I)V", id); }

void JNI_Google::SendAchievement(int id, int value) {
    JNIAddon::CallVoidReturnJavaFuncII(G, "SendAchievement", "(II)V", id, value);
}

void JNI_Google::SendLeaderBoard(int id, int64_t value) {
    // Only the top is capped: 9223372036854775807 is sent as 9220000000000000000, while lower
    // values, negative ones included, pass unchanged.
    JNIAddon::CallVoidReturnJavaFuncIL(G, "SendLeaderBoard", "(IJ)V", id, std::min(value, kLeaderBoardMax));
}

void JNI_Google::CallLeaderBoard(int id) { JNIAddon::CallVoidReturnJavaFunc(G, "CallLeaderBoard", "(I)V", id); }

void JNI_Google::RunInMainThread(std::function<void()> fn) {
    eng::Director::getInstance().getScheduler().performFunctionInMainThread(std::move(fn));
}

void JNI_Google::Result_GoogleSave(int code) {
    // Creates the instance at once if needed, on the calling thread; the queued lambda carries
    // only the code.
    GetInstance();
    RunInMainThread([code] { GetInstance()->Proc_GoogleSave(code); });
}

void JNI_Google::Result_GoogleLoad(int code) {
    GetInstance();
    RunInMainThread([code] { GetInstance()->Proc_GoogleLoad(code); });
}

void JNI_Google::Proc_GoogleSave(int code) {
    if (code == kSaveOk) {
        callStored(_successCallbackGoogleSave);
        return;
    }
    if (!m_bSilentSave) AppManager::GetInstance()->showToast(kTextSaveFailed);
    callStored(_failCallbackGoogleSave);
}

void JNI_Google::Proc_GoogleLoad(int code) {
    if (code == kLoadOk) {
        callStored(_successCallbackGoogleLoad);
        return;
    }
    // Only 200 succeeds. With -202 a load that is not silent shows kTextNoData, then passes -202
    // to the fail callback; 201, sent on by JNI_PrevSave after an import, also comes to that
    // callback, which can tell it by the code.
    if (!m_bSilentLoad) AppManager::GetInstance()->showToast(code == kLoadNoData ? kTextNoData : kTextLoadFailed);
    callStored(_failCallbackGoogleLoad, code);
}
