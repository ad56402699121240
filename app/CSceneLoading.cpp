/*
 * Draws a gauge bar whose width follows the time summed in update, with a spinning card riding on
 * its right end. init builds the pictures and starts the per-frame updates; update advances
 * m_fElapsed and hands over to Move_Next once kDuration is reached. State 6 marks the screen as
 * finished, and update does nothing from then on.
 */
#include "app/CSceneLoading.h"

#include <algorithm>
#include <cstdio>

#include "app/AppManager.h"
#include "app/Scenes.h"
#include "economy/G.h"
#include "util/Format.h"
#include "util/TxUtil.h"

namespace {
constexpr const char* kLogoFolder = "qmImage/logo/";
constexpr float kLeft = 80.0f;
constexpr float kCardY = 120.0f;
} // namespace

eng::Scene* CSceneLoading::createScene() { return makeScreenScene(create()); }

CSceneLoading* CSceneLoading::create() { return eng::makeAutoreleased<CSceneLoading>(); }

bool CSceneLoading::init() {
    if (!ZemLayer::init()) return false;
    m_iState = 0;
    AppManager::GetInstance()->make_game_bg(this, eng::Vec2(480, 800), -1);

    m_pDraw->DrawText(this, G::GetInstance()->fn_game_tip(), 80, 1520, "font/font.ttf", 100,
                      eng::Color4B{255, 255, 255, 255}, ALIGN_TOP);

    if (eng::Sprite* logo = m_pDraw->createSpriteWithTexture(this, kLogoFolder, "logo.png", eng::Vec2(670, 366),
                                                             ALIGN_CENTER, true, 0.8f))
        logo->setOpacity(100);
    m_pDraw->createSpriteWithTexture(this, kLogoFolder, "gage_back.png", eng::Vec2(kLeft, 72), ALIGN_LEFT_MIDDLE);
    m_pGauge = m_pDraw->createSpriteWithTexture(this, kLogoFolder, "gage.png", eng::Vec2(kLeft, 72), ALIGN_LEFT_MIDDLE);
    // The bar is cut from the left of its texture, so it starts at width 0 and grows without being
    // stretched.
    if (m_pGauge) m_pGauge->setTextureRect(eng::Rect(0, 0, 0, kGaugeHeight));

    m_iCardNumber = TxUtil::GetRandom(1, 48);
    m_pCard = m_pDraw->createSpriteWithTexture(this, "qmImage/card/", FormatText("%02d.png", m_iCardNumber),
                                               eng::Vec2(kLeft, kCardY), ALIGN_CENTER, true, 0.16f);
    if (m_pCard) m_pCard->runAction(eng::RepeatForever::create(eng::RotateBy::create(2.0f, 1440.0f)));

    scheduleUpdate();
    return true;
}

void CSceneLoading::update(float dt) {
    if (m_iState == 6) return;
    m_fElapsed += dt;
    // Half of kGaugeWidth is gained per second: 0.5 s gives 200, 2 s the full 800. The min holds
    // it there when the last frame overshoots.
    float width = std::min(m_fElapsed * kGaugeWidth * 0.5f, kGaugeWidth);
    if (m_pGauge) m_pGauge->setTextureRect(eng::Rect(0, 0, width, kGaugeHeight));
    if (m_pCard) m_pCard->setPosition(width + kLeft, kCardY);
    if (m_fElapsed >= kDuration) Move_Next();
}

void CSceneLoading::Move_Next() {
    // Ends the updates, so a full gauge does not ask for the game scene a second time.
    unscheduleUpdate();
    stopAllActions();
    if (m_pCard) m_pCard->stopAllActions();
    m_iState = 6;
    // Without a registered game scene there is nowhere to go: the gauge stays full.
    if (eng::Scene* game = SceneFactory::CreateGameScene()) eng::Director::getInstance().replaceScene(game);
}
