/*
 * Takes the game from launch through its trips to the background and back. Launch registers the
 * game scene, sets up the director, then lets the outcome of loading the save record pick the
 * first scene. The two later callbacks mirror each other over the animation, the main layer, the
 * director and the audio.
 */
#include "app/AppDelegate.h"

#include "app/AppManager.h"
#include "app/CSceneStart.h"
#include "app/CSceneTitle.h"
#include "app/Scenes.h"
#include "bridge/JNI_Tool.h"
#include "economy/G.h"
#include "engine/Engine.h"

#if __has_include("app/CSceneGame.h")
#include "app/CSceneGame.h"
#define GOSTOP_HAVE_GAME_SCENE 1
#else
#define GOSTOP_HAVE_GAME_SCENE 0
#endif

void AppDelegate::registerScenes() {
#if GOSTOP_HAVE_GAME_SCENE
    // A factory that is already set stays, so calling this twice or installing another one
    // beforehand changes nothing.
    if (!SceneFactory::HasGameScene()) SceneFactory::SetGameSceneFactory([] { return CSceneGame::createScene(); });
#endif
}

bool AppDelegate::applicationDidFinishLaunching() {
    registerScenes();
    eng::Director& director = eng::Director::getInstance();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.setDesignResolutionSize(960, 1600);

    JNI_Tool::CallAppInfo();
    bool existed = G::GetInstance()->Load();
    eng::Scene* first = existed ? CSceneTitle::createScene() : CSceneStart::createScene();
    if (first) director.runWithScene(first);
    return existed;
}

void AppDelegate::applicationDidEnterBackground() {
    eng::Director& director = eng::Director::getInstance();
    director.stopAnimation();
    // The layer's own pause() runs besides the director's, so a layer that overrides it can stop
    // its own clocks.
    if (eng::Node* layer = AppManager::findMainLayer()) layer->pause();
    director.pause();
    eng::AudioEngine::pauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    eng::Director& director = eng::Director::getInstance();
    director.startAnimation();
    director.resume();
    if (eng::Node* layer = AppManager::findMainLayer()) layer->resume();
    eng::AudioEngine::resumeAll();
}
