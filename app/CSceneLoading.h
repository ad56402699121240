// The two-second loading gauge with a tip and a running card, leading into the game scene.
#pragma once
#include "presentation/ZemLayer.h"

class CSceneLoading : public ZemLayer {
  public:
    static eng::Scene* createScene();
    static CSceneLoading* create();
    bool init() override;
    void update(float dt) override;
    void Move_Next() override;

    float m_fElapsed = 0.0f;
    eng::Sprite* m_pGauge = nullptr;
    eng::Sprite* m_pCard = nullptr;
    int m_iCardNumber = 0;

    static constexpr float kGaugeWidth = 800.0f;
    static constexpr float kGaugeHeight = 28.0f;
    static constexpr float kDuration = 2.0f;
};
