// Shown instead of the game when another running game holds the save folder: it says so and
// closes with a touch, the back key or the window, writing nothing.
#pragma once
#include "presentation/ZemLayer.h"

class CSceneAlreadyRunning : public ZemLayer {
  public:
    static constexpr const char* kTextRunning = "고스톱 모라비가 이미 실행 중입니다";
    static constexpr const char* kTextHow = "실행 중인 창에서 계속하세요. 누르면 닫힙니다.";

    static eng::Scene* createScene();
    static CSceneAlreadyRunning* create();
    bool init() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
};
