/*
 * Announces a new level with the level number, money and stake read from G, and offers a close and
 * a ranking button. The class only supplies the content: it builds the box and buttons and
 * overrides the hooks for the opening sound, the ranking board and the callback. Opening and input
 * are left to NoticePopup.
 */
#include "popups/CPopup_LevelUp.h"

#include "app/AppManager.h"
#include "bridge/JNI_Google.h"
#include "economy/G.h"
#include "popups/PopupCommon.h"
#include "presentation/SoundPlayManager.h"

std::function<void(int)> CPopup_LevelUp::_successCallback;

namespace {
constexpr int kLevelBoard = 1;
} // namespace

CPopup_LevelUp* CPopup_LevelUp::create(std::function<void(int)> callback) {
    auto* popup = new CPopup_LevelUp();
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CPopup_LevelUp::init() {
    // The common setup comes first; if it fails, nothing is drawn and create() deletes the popup
    // and returns null.
    if (!initNotice("CPopup_LevelUp")) return false;
    Make_Display();
    return true;
}

void CPopup_LevelUp::Make_Display() {
    // The texts are built once from G's current values, so G must already hold the new level and
    // stake when create() is called.
    const G* g = G::GetInstance();
    AppManager::GetInstance()->make_pop_blind_layer(this);
    m_pBox = popup::MakeBox(this, "pop_box3.png");
    popup::MakeText(m_pBox, "레벨 업!!!", popup::kTitleAt, 72, popup::kWhite);
    popup::MakeText(m_pBox, "레벨 " + std::to_string(g->m_i유저레벨), eng::Vec2(420, 418), 72, popup::kGreen);
    popup::MakeText(m_pBox, "소지금 : " + g->fn_ComMoneyString(), eng::Vec2(420, 342), 48, popup::kWhite);
    popup::MakeText(m_pBox, "점당금액 : " + g->fn_SeedString(), eng::Vec2(420, 282), 48, popup::kWhite);
    m_pCloseButton = m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "pop_btn13.png",
                                                      popup::kLeftButtonAt, ALIGN_CENTER);
    m_pRankingButton = m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "pop_btn18.png",
                                                        popup::kRightButtonAt, ALIGN_CENTER);
}

void CPopup_LevelUp::PlayOpenCue() { SoundPlayManager::GetInstance()->fn_snd_levelup(); }

void CPopup_LevelUp::OpenRanking() { ShowLeaderBoard(kLevelBoard); }
