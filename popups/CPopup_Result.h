// The end of a settled round: the winner's balloon with the money won, the loser's balloon
// with a drawn line, the automatic cloud save notice, then the record popups. Closes by
// itself 1.7 s after the second balloon, or on a tap; reports 3 after the last record popup.
// With the round details shown, the settlement board sits between the balloons and the
// popup waits for a tap (except in auto-play).
#pragma once
#include <functional>
#include <string>

#include "presentation/ZemLayer.h"

class CPopup_Result : public ZemLayer {
  public:
    static constexpr float kWinnerDelay = 0.5f;
    static constexpr float kShowTime = 1.7f;
    static constexpr int kLoserLineCount = 16;

    static CPopup_Result* create(std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    static const char* LoserLine(int index); // 0..15
    // "speech1.png" .. "speech4.png" by the number of characters of the text.
    static std::string BalloonFile(const std::string& text);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    void Close() override;
    void Make_Display();
    bool WaitsForTouch() const;
    // Who taps for the user when nobody sits at the screen (a driver); called with the point
    // to tap once a waiting board has stood as long as the popup used to stand. Empty: none.
    static void SetStandIn(std::function<void(eng::Vec2)> tap);
    static constexpr eng::Vec2 kTapPoint{480, 800};

    eng::Sprite* m_pWinnerBalloon = nullptr;
    eng::Sprite* m_pLoserBalloon = nullptr;
    eng::Node* m_pSaveSpinner = nullptr; // both null unless an automatic cloud save was started
    eng::Node* m_pSaveText = nullptr;
    eng::Node* m_pBoard = nullptr; // the settlement board, null with the details off
    bool m_bClosed = false;
    std::string m_sWinnerText;
    std::string m_sLoserText;

  private:
    eng::Sprite* MakeBalloon(const std::string& text, bool top);
    void MakeAutoSaveNotice();
    void PopBalloon(eng::Node* balloon, std::function<void()> done);
    void onBalloonsShown();
    void ShowRecord(int kind);
    void Finish();
    bool m_bOpened = false;
    static std::function<void(eng::Vec2)>& StandIn();
};
