/*
 * Puts a background and two lines of text on the screen, then turns a touch or the release of a
 * key into the end of the director. The listeners are registered last, once the notice is
 * complete.
 */
#include "app/CSceneAlreadyRunning.h"

#include "app/AppManager.h"
#include "app/Scenes.h"

eng::Scene* CSceneAlreadyRunning::createScene() { return makeScreenScene(create()); }

CSceneAlreadyRunning* CSceneAlreadyRunning::create() { return eng::makeAutoreleased<CSceneAlreadyRunning>(); }

bool CSceneAlreadyRunning::init() {
    if (!ZemLayer::init()) return false;
    AppManager::GetInstance()->make_game_bg(this, eng::Vec2(480, 800), -1);
    const eng::Color4B white{255, 255, 255, 255};
    m_pDraw->DrawText(this, kTextRunning, 480, 860, "font/font.ttf", 56, white, ALIGN_CENTER);
    m_pDraw->DrawText(this, kTextHow, 480, 760, "font/font.ttf", 36, white, ALIGN_CENTER);
    initListeners();
    return true;
}

bool CSceneAlreadyRunning::onTouchBegan(eng::Touch*, eng::Event*) {
    eng::Director::getInstance().end();
    return true;
}

void CSceneAlreadyRunning::onKeyReleased(eng::KeyCode, eng::Event* event) {
    // Keeps other listeners from reacting to the same key; the key's value is not looked at.
    if (event) event->stopPropagation();
    eng::Director::getInstance().end();
}
