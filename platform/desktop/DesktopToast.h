// Toasts in the window: a text on a dark rounded backing near the bottom of the running scene,
// for about two seconds. Toasts asked for before a scene runs wait for the first scene.
#pragma once
#include <string>

class DesktopToast {
  public:
    static constexpr const char* kNodeName = "desktop_toast";
    static constexpr float kSeconds = 2.0f;
    static constexpr int kZOrder = 20000; // above every popup (10000)

    static void show(const std::string& text);
    // Toasts waiting for a scene or for the toast before them to end.
    static int pendingCount();
    // The text of the toast now on the running scene, empty when none is shown.
    static std::string visibleText();
};
