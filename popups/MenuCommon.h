// Shared pieces of the menu screens: the sliding panel, the fixed menu bar, the manual cloud
// save and load with their toasts, and a liveness token for callbacks that the bridges keep
// after a screen has gone.
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "presentation/ZemLayer.h"

namespace menu {

inline constexpr const char* kNeedNetwork = "네트워크 연결이 필요합니다.";
inline constexpr const char* kSaveDone = "게임 데이터를 서버에 저장했습니다.";
inline constexpr const char* kSaveFailed = "게임 데이터 저장 실패. 잠시 후 다시 시도해 주세요.";
inline constexpr int kStateInput = 1;
inline constexpr int kStateCloud = 4;
inline constexpr float kPanelHiddenX = -480;
inline constexpr float kSlideTime = 0.2f;

// Callbacks wrapped by a token run only while the token's owner lives (and has not left the
// scene): the bridges keep their stored callbacks until the next request replaces them.
class AliveToken {
  public:
    std::function<void()> guard(std::function<void()> fn) const;
    std::function<void(int)> guard(std::function<void(int)> fn) const;
    void expire() { m_alive.reset(); }
    bool alive() const { return (bool)m_alive; }

  private:
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};

// A screen-sized node at x = -480 that slides to 0 in 0.2 s, then runs `shown`.
eng::Node* MakeSlidingPanel(eng::Node* parent, std::function<void()> shown);
// Slides the panel back to x = -480 in 0.2 s, then runs `hidden`.
void SlideOut(eng::Node* panel, std::function<void()> hidden);

// "menu_bar.png" at (480, 1520) with the white title; returns the bar (buttons go inside it).
eng::Sprite* MakeMenuBar(eng::Node* parent, const std::string& title);

// A vertical scroll area over the whole screen whose content (of `contentHeight`) shows
// `background` (none when null) and starts scrolled to its top. Returns the scroll area; the content is its
// container.
eng::ScrollView* MakeScrollPage(eng::Node* parent, const char* background, float contentHeight);

// Manual cloud save: without network only the toast; otherwise state 4 and the busy indicator
// on `layer` until the answer, then state 1 and the outcome's toast. A success stamps the
// cloud-save time into the record and writes it.
void StartManualCloudSave(ZemLayer* layer, const AliveToken& token);

// Manual cloud load: without network only the toast; otherwise state 4 and the busy indicator
// until the answer. `loaded` runs after a successful download; a failure returns to state 1.
void StartManualCloudLoad(ZemLayer* layer, const AliveToken& token, std::function<void()> loaded);

} // namespace menu

// A read-only page that slides in from the left with a menu bar and its back button: the
// statistics and the desktop service boards. The back button or the back key (when open)
// slides it out and reports 3 to the subclass's callback.
class MenuPagePopup : public ZemLayer {
  public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    void Close() override;
    PlayerPrompt Prompt() const override;

    eng::Node* m_pPanel = nullptr;
    eng::ScrollView* m_pScroll = nullptr;
    eng::Node* m_pBackButton = nullptr;

  protected:
    bool initPage(const char* name);
    // The panel, its dimming at `alpha`, a scroll page over `contentHeight` with `background`;
    // returns the page content.
    eng::Node* BuildPage(float alpha, const char* background, float contentHeight);
    // The fixed menu bar with the title and the back button, on top of the page.
    void BuildBar(const std::string& title);
    virtual const std::function<void(int)>& Callback() const = 0;

  private:
    void SlideAway();
};
