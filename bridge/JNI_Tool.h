// General tool calls of the Java layer's G class: app information, toasts, pages, analytics.
#pragma once
#include <string>

class JNI_Tool {
  public:
    static void CallAppInfo();
    static void ShowToast(const char* text);
    static void CallNotice();
    static void CallCrossPop();
    static int GetCrossOpen();
    static int GetCrossReopen();
    static int GetCrossCursor(int value);
    static void AskNotificationPermission();
    static void CallPrivacy();
    static void CallMorePage();
    static void CallMarketBrowser();
    static void CallAppShare();
    static int GetAppNewVer();
    static bool isDisplayUMP();
    static void ShowUMPOption();
    static void SendFBEventPage(const char* event);
    static void SendFBEventPage(const char* event, int value);
    // Native only: stops the sounds, timers and listeners, empties the caches, ends the engine.
    static void AppFinishRequest();
};
