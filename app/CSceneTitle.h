// The title screen: the title popup over a black screen, then the loading scene.
#pragma once
#include "presentation/ZemLayer.h"

class CSceneTitle : public ZemLayer {
  public:
    static eng::Scene* createScene();
    static CSceneTitle* create();
    bool init() override;
    void open_title_pop();
    void Move_Next() override;
};
