// A bomb blank played from the hand vanishes in a puff of smoke instead of reaching the floor.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"
#include "presentation/cardani/CardAniUtil.h"

class Card;

class CPae_CardEmptyTable : public ZemNode {
  public:
    static constexpr int kSmokeFrames = 3;

    static CPae_CardEmptyTable* create(Card* card, std::function<void()> callback);
    static float TotalTime();

    void onEnterTransitionDidFinish() override;
    void Init_Node();
    void End();

    static std::function<void()> _successCallback;

  private:
    CPae_CardEmptyTable() = default;
    ~CPae_CardEmptyTable() override;
    bool initWith(Card* card, std::function<void()> callback);

    Card* m_pCard = nullptr;
    bool m_bStarted = false;
    cardani::LiveCount<CPae_CardEmptyTable> m_live;
};
