/*
 * Keeps the one registered maker of the game scene, and wraps a layer into a scene that also
 * answers popups from the keyboard.
 */
#include "app/Scenes.h"

#include "app/KeyboardPlay.h"

namespace {
// Built on first use, so a registration made during another file's static initialisation still
// finds it ready.
SceneFactory::Maker& gameSceneMaker() {
    static SceneFactory::Maker maker;
    return maker;
}
} // namespace

void SceneFactory::SetGameSceneFactory(Maker maker) { gameSceneMaker() = std::move(maker); }

bool SceneFactory::HasGameScene() { return (bool)gameSceneMaker(); }

eng::Scene* SceneFactory::CreateGameScene() { return gameSceneMaker() ? gameSceneMaker()() : nullptr; }

eng::Scene* makeScreenScene(eng::Layer* layer, const char* name) {
    if (!layer) return nullptr;
    eng::Scene* scene = eng::Scene::create();
    if (!scene) return nullptr;
    layer->setName(name);
    scene->addChild(layer);
    KeyboardPlay::AttachTo(scene);
    return scene;
}
