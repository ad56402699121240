// The round's mission with its cards and their marks; closes by itself after 1.5 s, or at once
// on a tap or the back key (callback 3).
#pragma once
#include <functional>
#include <string>

#include "presentation/ZemLayer.h"

class CPopup_Mission : public ZemLayer {
  public:
    static constexpr int kMaxCards = 5;
    static constexpr float kShowTime = 1.5f;
    static constexpr float kMarkGrowTime = 0.2f;

    static CPopup_Mission* create(bool animateMarks, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    // Picture names by mission figures.
    static std::string ClassTitleFile(int missionClass);
    static std::string ClassScaleFile(int classScale);
    static std::string ForcedMarkFile(int bigGameScale);
    // Where mission card i of `count` stands inside the box.
    static eng::Vec2 CardPosition(int index, int count);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    void Close() override;
    void Make_Display();

    eng::Node* m_pBox = nullptr;
    bool m_bAnimateMarks = false; // the turn-end mode: marks of the turn's new results animate
    eng::Node* m_apMark[kMaxCards] = {};
    bool m_abFailed[kMaxCards] = {};
    int m_iCardCount = 0;

  private:
    void onOpened();
    void MakeCards(int count);
    bool m_bOpened = false;
};
