// Panels the desktop stand-in shows where a phone would open a page or a video of its own: a
// text panel (version and licence, privacy) that its button or the back key closes, and the
// intermission shown in place of a rewarded video. One panel at a time, over every popup.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace eng {
class Node;
}

class DesktopPanel {
  public:
    static constexpr const char* kNodeName = "desktop_panel";
    static constexpr int kZOrder = 15000; // above every popup (10000), below the toasts
    static constexpr int kIntermissionSeconds = 15;
    static constexpr const char* kIntermissionTitle = "잠시 쉬어 가세요";
    static constexpr const char* kCloseCaption = "닫기";
    static constexpr const char* kCancelCaption = "그만 쉬기";
    static constexpr float kBoxWidth = 840; // every text fits inside it

    // A titled panel of lines. False when no scene runs or a panel is already shown.
    static bool showText(const std::string& title, const std::vector<std::string>& lines);
    // A countdown; `done(true)` once it has run out, `done(false)` when the back key or the
    // panel's button ended it first. False (and no call of `done`) when it cannot be shown.
    static bool showIntermission(std::function<void(bool finished)> done);

    // The panel now on the running scene, or null.
    static eng::Node* shown();
    static std::string shownTitle();
    // The button of the panel shown (null when none), for a touch at its centre.
    static eng::Node* button();
    // The seconds the intermission still shows, 0 when none runs.
    static int secondsLeft();
};
