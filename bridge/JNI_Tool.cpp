/*
 * Forwards small requests, such as toasts, pages and analytics events, to static methods of the
 * Java G class, and shuts the engine down on request. The forwarding functions keep no state: each
 * names its method and JNI signature, and JNIAddon supplies 0 or false when the call cannot be
 * made. AppFinishRequest stays out of Java and works on the engine alone.
 */
#include "bridge/JNI_Tool.h"

#include "bridge/JNIAddon.h"
#include "engine/Engine.h"

namespace {

constexpr const char* G = JNIAddon::kClassG;

} // namespace

void JNI_Tool::CallAppInfo() { JNIAddon::CallVoidReturnJavaFunc(G, "CallAppInfo", "()V"); }

void JNI_Tool::ShowToast(const char* text) {
    // A null pointer cannot become the std::string the wrapper takes, so it is sent as empty text.
    JNIAddon::CallVoidReturnJavaFuncString(G, "ShowToast", "(Ljava/lang/String;)V", text ? text : "");
}

void JNI_Tool::CallNotice() { JNIAddon::CallVoidReturnJavaFunc(G, "CallNotice", "()V"); }
void JNI_Tool::CallCrossPop() { JNIAddon::CallVoidReturnJavaFunc(G, "CallCrossPop", "()V"); }
int JNI_Tool::GetCrossOpen() { return JNIAddon::CallIntReturnJavaFunc(G, "GetCrossOpen", "()I"); }
int JNI_Tool::GetCrossReopen() { return JNIAddon::CallIntReturnJavaFunc(G, "GetCrossReopen", "()I"); }
int JNI_Tool::GetCrossCursor(int value) { return JNIAddon::CallIntReturnJavaFuncI(G, "GetCrossCursor", "(I)I", value); }

void JNI_Tool::AskNotificationPermission() { JNIAddon::CallVoidReturnJavaFunc(G, "AskNotificationPermission", "()V"); }

void JNI_Tool::CallPrivacy() { JNIAddon::CallVoidReturnJavaFunc(G, "CallPrivacy", "()V"); }
void JNI_Tool::CallMorePage() { JNIAddon::CallVoidReturnJavaFunc(G, "CallMorePage", "()V"); }
void JNI_Tool::CallMarketBrowser() { JNIAddon::CallVoidReturnJavaFunc(G, "CallMarketBrowser", "()V"); }
void JNI_Tool::CallAppShare() { JNIAddon::CallVoidReturnJavaFunc(G, "CallAppShare", "()V"); }
int JNI_Tool::GetAppNewVer() { return JNIAddon::CallIntReturnJavaFunc(G, "GetAppNewVer", "()I"); }
bool JNI_Tool::isDisplayUMP() { return JNIAddon::CallBoolReturnJavaFunc(G, "isDisplayUMP", "()Z"); }
void JNI_Tool::ShowUMPOption() { JNIAddon::CallVoidReturnJavaFunc(G, "ShowUMPOption", "()V"); }

void JNI_Tool::SendFBEventPage(const char* event) {
    JNIAddon::CallVoidReturnJavaFuncString(G, "SendFBEventPage", "(Ljava/lang/String;)V", event ? event : "");
}

void JNI_Tool::SendFBEventPage(const char* event, int value) {
    JNIAddon::CallVoidReturnJavaFuncStringI(G, "SendFBEventPage", "(Ljava/lang/String;I)V", event ? event : "", value);
}

void JNI_Tool::AppFinishRequest() {
    eng::AudioEngine::stopAll();
    eng::Director& director = eng::Director::getInstance();
    // Results waiting in BridgeTimer go as well, so their callbacks never run.
    director.getScheduler().clear(); // every timer and update, safe inside a timer callback
    director.getEventDispatcher().removeAllEventListeners();
    // Textures go once the timers and listeners have been removed, and the director ends last.
    eng::TextureCache::getInstance().removeAllTextures();
    director.end();
}
