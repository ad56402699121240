/*
 * Brings the data mark up to date, shows the title popup and fades to the loading scene when the
 * popup calls back.
 */
#include "app/CSceneTitle.h"

#include "app/CSceneLoading.h"
#include "app/Scenes.h"
#include "economy/G.h"

#include "popups/CPopup_Title.h"

namespace {

constexpr int kDataMarkVersion = 200;

} // namespace

eng::Scene* CSceneTitle::createScene() { return makeScreenScene(create()); }

CSceneTitle* CSceneTitle::create() { return eng::makeAutoreleased<CSceneTitle>(); }

bool CSceneTitle::init() {
    if (!ZemLayer::init()) return false;
    m_iState = 0;
    G* g = G::GetInstance();
    // A mark of 199 or less is raised to 200 and m_bDataMark is set; 200 or more is left alone.
    if (g->m_iDataMark <= kDataMarkVersion - 1) {
        g->m_bDataMark = true;
        g->m_iDataMark = kDataMarkVersion;
    }
    if (auto* black = eng::LayerColor::create(eng::Color4B{0, 0, 0, 255}, 960, 1600)) addChild(black);
    open_title_pop();
    return true;
}

void CSceneTitle::open_title_pop() {
    if (auto* popup = CPopup_Title::create([this](int) { Move_Next(); })) Add_Child_Layer(popup);
}

void CSceneTitle::Move_Next() {
    // A repeated callback from the popup must not start a second transition.
    if (m_iState == 6) return;
    m_iState = 6;
    if (eng::Scene* loading = CSceneLoading::createScene())
        eng::Director::getInstance().replaceScene(eng::TransitionFade::create(0.3f, loading));
}
