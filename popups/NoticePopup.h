// Common body of the round-end notices (record, level-up, bankruptcy): a box with a close
// button and, for some, a ranking button. Opens with the class's own cue and no popup cue;
// the close button or the back key (when open) shrinks the box and reports 3.
#pragma once
#include <functional>

#include "presentation/ZemLayer.h"

class NoticePopup : public ZemLayer {
  public:
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    void Close() override;

    // Design coordinates of the close button (value 0) or the ranking button (value 1).
    bool ButtonCenterForValue(int value, eng::Vec2* designPoint) const;
    PlayerPrompt Prompt() const override;
    bool AnswerPoint(int value, eng::Vec2* designPoint) const override {
        return ButtonCenterForValue(value, designPoint);
    }

    eng::Node* m_pBox = nullptr;
    eng::Node* m_pCloseButton = nullptr;
    eng::Node* m_pRankingButton = nullptr; // null where the popup has none

  protected:
    bool initNotice(const char* name);
    virtual void PlayOpenCue() = 0;
    virtual void OpenRanking() {}
    // Asks the game service for leaderboard `board`; where the desktop provider answers, its
    // leaderboard panel opens over the notice with that board marked.
    void ShowLeaderBoard(int board);
    virtual const std::function<void(int)>& Callback() const = 0;

  private:
    bool m_bOpened = false;
    static constexpr int kStateBoard = 5;
};
