// Scene routing hooks. The game scene registers how it is made, so the pre-game scenes can
// lead into it without depending on it; until it is registered the loading scene stays put.
#pragma once
#include <functional>

#include "engine/Engine.h"

class SceneFactory {
  public:
    using Maker = std::function<eng::Scene*()>;
    static void SetGameSceneFactory(Maker maker);
    static bool HasGameScene();
    // A new game scene, or null when none is registered.
    static eng::Scene* CreateGameScene();
};

// Builds the usual screen: a plain scene whose only child is `layer`, named "mainlayer".
eng::Scene* makeScreenScene(eng::Layer* layer, const char* name = "mainlayer");
