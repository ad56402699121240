/*
 * Draws the table picture and, for each side (0 computer, 1 user), a row of mark boxes, a row of
 * warning marks over it and a score box. Round events reach small setters that light, fail, count
 * or warn, and skip pieces that were not created; counts are read from the side's engine at the
 * moment of the call. A round is set up either animated, by start_ani_background, or at once, by
 * init_back_ground, which hides the rows until TurnStart shows them. Update redraws a score only
 * when it differs from the one last drawn, and IsSettled tells whether such work is waiting.
 */
#include "presentation/board/GameBackground.h"

#include <string>

#include "app/AppManager.h"
#include "economy/G.h"
#include "presentation/CDraw.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/board/GameBar.h"
#include "presentation/numbers/CSpriteChar.h"
#include "presentation/numbers/CSpriteNumber.h"
#include "round/GameManager.h"
#include "round/MissionManager.h"
#include "util/TxUtil.h"

namespace {

constexpr const char* kFolder = "qmImage/badak/";
constexpr float kRowY[2] = {1324, 512}; // by side: 0 computer, 1 user
// Row coordinates, in a row 960 wide: the score box starts beyond the right edge at 1052 and
// slides in to 848, while the mark boxes fly in from -120, beyond the left edge.
constexpr eng::Vec2 kScoreBoxStart{1052, 24};
constexpr eng::Vec2 kScoreBoxHome{848, 24};
constexpr eng::Vec2 kFlyFrom{-120, 24};
// The mission slot's own picture, shown while no multiplier has replaced it.
constexpr int kMissionBase = 14;

// Boxes that carry a fail mark.
bool hasFail(int slot) { return (slot >= 4 && slot <= 7) || slot == 13; }

struct WarningPlace {
    const char* picture;
    float x;
};
// Indexed by warning number. Each x equals the SlotPosition of the mark it covers: 244 is 36 + 52
// * 4 for slot 4, and 712 is 36 + 52 * 13 for slot 13. Moving the slots means moving these too.
constexpr WarningPlace kWarningPlaces[GameBackground::kWarnings] = {
    {"mark_5.png", 244}, {"mark_6.png", 296}, {"mark_7.png", 348}, {"mark_8.png", 400}, {"mark_14.png", 712}};

// Mission multiplier -> mission picture; 0 keeps the current one.
int missionPictureFor(int scale) {
    switch (scale) {
    case 2:
        return 15;
    case 3:
        return 16;
    case 4:
        return 17;
    case 8:
        return 19;
    case 20:
        return 20;
    case 40:
        return 21;
    case 80:
        return 22;
    // A multiplier without a picture, such as 5, also ends here, so the mark keeps what it shows.
    default:
        return 0;
    }
}

// Animated round start timings.
constexpr float kFlyLongest = 1.27f;
constexpr float kFlyStep = 0.09f;
// Three full turns, so a box lands upright.
constexpr float kFlyTurn = 1080.0f;
constexpr float kScoreBoxSlide = 0.46f;
// Must be later than the longest flight: 1.47 s leaves 0.2 s after slot 0 lands before the marks
// fade.
constexpr float kSettleAfter = 1.47f;
constexpr float kFadeTime = 0.3f;
constexpr float kBlinkTime = 1.0f;
constexpr int kBlinks = 2;

SoundPlayManager* snd() { return SoundPlayManager::GetInstance(); }

} // namespace

GameBackground* GameBackground::create() { return eng::makeAutoreleased<GameBackground>(); }

eng::Vec2 GameBackground::SlotPosition(int slot) { return eng::Vec2(36.0f + 52.0f * slot, 24.0f); }

// Maps a slot to its place in the counter array: slots 0 to 3 keep their number, the nagari slot
// takes 4, and -1 means the slot has no counter. Callers must test for -1 before indexing.
int GameBackground::counterIndex(int slot) {
    if (slot >= 0 && slot <= 3) return slot;
    if (slot == kSlotNagari) return 4;
    return -1;
}

// Any side other than 1 gives the computer's engine. The result can be null, and the callers here
// allow for it.
GameManager* GameBackground::engine(int a) {
    G* g = G::GetInstance();
    return a == 1 ? g->m_pUserManager : g->m_pComManager;
}

bool GameBackground::init() {
    if (!eng::Node::init()) return false;
    setContentSize(eng::Size(960, 1600));
    m_pBackground = AppManager::GetInstance()->make_game_bg(this, eng::Vec2(480, 800), -1);
    for (int a : {0, 1})
        buildSide(a);
    return true;
}

void GameBackground::buildSide(int a) {
    CDraw* draw = CDraw::GetInstance();
    const eng::Vec2 rowAt(480, kRowY[a]);
    m_pRow[a] = draw->createNode(this, eng::Size(960, 48), rowAt, ALIGN_CENTER);
    // The warnings get a row of their own at the same place, so that TurnStart can blink them all
    // with one action while the marks beneath stay steady.
    m_pWarnRow[a] = draw->createNode(this, eng::Size(960, 48), rowAt, ALIGN_CENTER);
    eng::Texture2D* counterStrip = draw->GetTexture(kFolder, "num_mark.png");
    for (int slot = 0; slot < kSlots; ++slot) {
        eng::Sprite* box = draw->createSpriteWithTexture(m_pRow[a], kFolder, "mark_box.png", SlotPosition(slot),
                                                         ALIGN_CENTER, true, 0.5f);
        m_pMarkBox[a][slot] = box;
        // Without its box a slot gets no mark, fail mark or counter; the setters test those
        // pointers, so the rest of the row still works.
        if (!box) continue;
        // Children of the box live in its half-scale space: (48, 48) is 24 design units from the
        // box's corner along each axis.
        m_pMark[a][slot] = draw->createSpriteWithTexture(box, kFolder, "mark_" + std::to_string(slot + 1) + ".png",
                                                         eng::Vec2(48, 48), ALIGN_CENTER);
        if (hasFail(slot))
            if (eng::Sprite* fail = draw->createSpriteWithTexture(box, kFolder, "mark_fail.png", eng::Vec2(48, 48),
                                                                  ALIGN_CENTER, false))
                fail->setTag(kFailTag);
        const int c = counterIndex(slot);
        if (c >= 0) {
            m_pCounter[a][c] = CSpriteChar::createWithTexture(88, 88, counterStrip, 96, 96, ALIGN_CENTER, false);
            if (m_pCounter[a][c]) {
                // Multiplies with the box's own 0.5, so the counter is drawn at a quarter of its
                // size. As a child of the box it also flies and turns with it.
                m_pCounter[a][c]->setScale(0.5f);
                box->addChild(m_pCounter[a][c]);
            }
        }
        setLit(a, slot, false);
    }
    for (int w = 0; w < kWarnings; ++w)
        m_pWarnMark[a][w] =
            draw->createSpriteWithTexture(m_pWarnRow[a], kFolder, kWarningPlaces[w].picture,
                                          eng::Vec2(kWarningPlaces[w].x, 24), ALIGN_CENTER, false, 0.5f);
    m_pScoreBox[a] = draw->createSpriteWithTexture(m_pRow[a], kFolder, "point_box.png", kScoreBoxStart, ALIGN_CENTER);
    if (m_pScoreBox[a]) {
        m_pScoreNum[a] = CSpriteNumber::createWithTexture(168, 24, draw->GetTexture(kFolder, "num_1.png"), 22, 36,
                                                          ALIGN_RIGHT_MIDDLE, true);
        if (m_pScoreNum[a]) m_pScoreBox[a]->addChild(m_pScoreNum[a]);
    }
}

// --- small mark operations ----------------------------------------------------------------

void GameBackground::setLit(int a, int slot, bool lit) {
    if (eng::Sprite* mark = m_pMark[a][slot]) {
        // Ends a fade still running from the round start; otherwise it would go on and pull a mark
        // just lit back to dim. Neither index is checked here, so callers must pass a valid side
        // and slot.
        mark->stopAllActions();
        mark->setOpacity(lit ? kLit : kDim);
    }
}

eng::Node* GameBackground::failMark(int a, int slot) const {
    eng::Sprite* box = m_pMarkBox[a][slot];
    // Found by tag, and null for a slot built without one, which makes setFail harmless on such a
    // slot.
    return box ? box->getChildByTag(kFailTag) : nullptr;
}

void GameBackground::setFail(int a, int slot, bool shown) {
    if (eng::Node* fail = failMark(a, slot)) fail->setVisible(shown);
}

void GameBackground::showCounterText(int a, int slot, const std::string& text) {
    const int c = counterIndex(slot);
    // Slots without a counter are passed over quietly, so callers may go through all slots without
    // asking first.
    if (c < 0 || !m_pCounter[a][c]) return;
    m_pCounter[a][c]->SetText(text);
    m_pCounter[a][c]->setVisible(true);
}

void GameBackground::showCounter(int a, int slot, int value) { showCounterText(a, slot, TxUtil::to_string(value)); }

void GameBackground::hideCounter(int a, int slot) {
    const int c = counterIndex(slot);
    if (c >= 0 && m_pCounter[a][c]) m_pCounter[a][c]->setVisible(false);
}

void GameBackground::setWarning(int a, int warning, bool shown) {
    if (eng::Sprite* mark = m_pWarnMark[a][warning]) mark->setVisible(shown);
}

void GameBackground::setMissionPicture(int a, int number) {
    // Kept even if the mark is missing: fn_check_mission compares against it to tell whether the
    // picture really changes.
    m_iMissionPicture[a] = number;
    if (eng::Sprite* mark = m_pMark[a][kSlotMission])
        mark->setTexture(CDraw::GetInstance()->GetTexture(kFolder, "mark_" + std::to_string(number) + ".png"));
}

// --- queries ---------------------------------------------------------------------------------

bool GameBackground::IsLit(int a, int slot) const {
    if (!valid(a) || slot < 0 || slot >= kSlots || !m_pMark[a][slot]) return false;
    // Lit means exactly full kLit opacity; a mark on its way down in the round-start fade already
    // counts as not lit.
    return m_pMark[a][slot]->getOpacity() == kLit;
}

bool GameBackground::IsFailShown(int a, int slot) const {
    if (!valid(a) || slot < 0 || slot >= kSlots) return false;
    eng::Node* fail = failMark(a, slot);
    return fail && fail->isVisible();
}

bool GameBackground::IsCounterShown(int a, int slot) const {
    const int c = counterIndex(slot);
    return valid(a) && c >= 0 && m_pCounter[a][c] && m_pCounter[a][c]->isVisible();
}

std::string GameBackground::CounterText(int a, int slot) const {
    const int c = counterIndex(slot);
    if (!valid(a) || c < 0 || !m_pCounter[a][c]) return {};
    // Gives the text last set even while the counter is hidden; pair it with IsCounterShown where
    // that matters.
    return m_pCounter[a][c]->GetText();
}

bool GameBackground::IsWarningShown(int a, int warning) const {
    if (!valid(a) || warning < 0 || warning >= kWarnings || !m_pWarnMark[a][warning]) return false;
    return m_pWarnMark[a][warning]->isVisible();
}

// --- round start -----------------------------------------------------------------------------

void GameBackground::stopRoundActions() {
    // Cancels the delayed step that start_ani_background queued on this node, which would
    // otherwise dim the marks in the middle of the next setup.
    stopAllActions();
    for (int a : {0, 1}) {
        if (m_pWarnRow[a]) m_pWarnRow[a]->stopAllActions();
        if (m_pScoreBox[a]) m_pScoreBox[a]->stopAllActions();
        for (int slot = 0; slot < kSlots; ++slot) {
            if (eng::Sprite* box = m_pMarkBox[a][slot]) {
                box->stopAllActions();
                // A flight cut short leaves its box somewhere along the way and partly turned, so
                // place and rotation are put right by hand. The score box is only stopped here;
                // both callers position it themselves.
                box->setPosition(SlotPosition(slot));
                box->setRotation(0);
            }
        }
    }
}

void GameBackground::start_ani_background() {
    stopRoundActions();
    MissionManager::GetInstance()->initMission();
    if (GameBar* bar = G::GetInstance()->m_pGameBar) {
        bar->Init_GameBar();
        bar->start_ani_game_bar();
    }
    for (int a : {0, 1}) {
        if (m_pRow[a]) m_pRow[a]->setVisible(true);
        setMissionPicture(a, kMissionBase);
        setFail(a, kSlotMission, false);
        for (int slot = 0; slot < kSlots; ++slot) {
            // The marks fly in fully lit and are dimmed together once all have landed. This call
            // also ends a fade left from an earlier start.
            setLit(a, slot, true);
            if (eng::Sprite* box = m_pMarkBox[a][slot]) {
                box->setPosition(kFlyFrom);
                const float time = kFlyLongest - kFlyStep * slot;
                box->runAction(eng::Spawn::create(
                    {eng::MoveTo::create(time, SlotPosition(slot)), eng::RotateBy::create(time, kFlyTurn)}));
            }
            hideCounter(a, slot);
        }
        // Relies on the combination slots being numbered in a row from godori to red.
        for (int slot = kSlotGodori; slot <= kSlotRed; ++slot)
            setFail(a, slot, false);
        if (m_pScoreBox[a]) {
            m_pScoreBox[a]->setPosition(kScoreBoxStart);
            m_pScoreBox[a]->runAction(eng::MoveTo::create(kScoreBoxSlide, kScoreBoxHome));
        }
        for (int w = 0; w < kWarnings; ++w)
            setWarning(a, w, false);
    }
    // Runs on this node, so stopRoundActions can cancel it. It fades the whole set of marks: one
    // lit before this moment goes dim with the others.
    runAction(eng::Sequence::create({eng::DelayTime::create(kSettleAfter), eng::CallFunc::create([this] {
                                         for (int a : {0, 1}) {
                                             for (eng::Sprite* mark : m_pMark[a])
                                                 if (mark) mark->runAction(eng::FadeTo::create(kFadeTime, kDim));
                                             if (m_pScoreBox[a]) m_pScoreBox[a]->setPosition(kScoreBoxHome);
                                         }
                                     })}));
}

void GameBackground::init_back_ground() {
    stopRoundActions();
    if (GameBar* bar = G::GetInstance()->m_pGameBar) bar->Init_GameBar();
    MissionManager::GetInstance()->initMission();
    const bool drawnBefore = G::GetInstance()->m_iNagariCount != 0;
    for (int a : {0, 1}) {
        if (m_pRow[a]) m_pRow[a]->setVisible(false);
        if (m_pWarnRow[a]) m_pWarnRow[a]->setVisible(false);
        // The slots without a fail mark, apart from nagari. The others are cleared by the release
        // calls below, and nagari depends on whether a draw came before.
        for (int slot : {0, 1, 2, 3, 8, 9, 10, 11}) {
            setLit(a, slot, false);
            hideCounter(a, slot);
        }
        // The four combination releases read the engine's alert flags. A flag still set makes the
        // call show a fail mark rather than just clear the slot, so a blank row needs the flags
        // cleared beforehand.
        fn_release_godori(a);
        fn_release_green(a);
        fn_release_blue(a);
        fn_release_red(a);
        fn_release_mission(a);
        setLit(a, kSlotNagari, drawnBefore);
        if (drawnBefore) {
            GameManager* m = engine(a);
            // No engine counts as 1, which is outside the written range and leaves the counter
            // empty.
            const int scale = m ? m->m_iNagariScale : 1;
            // Only multipliers 2..8 are written; the lit mark alone tells of others.
            showCounterText(a, kSlotNagari, scale >= 2 && scale <= 8 ? TxUtil::to_string(scale) : std::string());
        } else {
            hideCounter(a, kSlotNagari);
        }
        for (int w = 0; w < kWarnings; ++w)
            setWarning(a, w, false);
        if (m_pScoreBox[a]) m_pScoreBox[a]->setPosition(kScoreBoxHome);
    }
}

void GameBackground::TurnStart() {
    for (int a : {0, 1}) {
        if (m_pRow[a]) m_pRow[a]->setVisible(true);
        if (eng::Node* row = m_pWarnRow[a]) {
            // The old blink may have stopped in its hidden half, hence the explicit
            // setVisible(true) before a new one. Restarting both rows in the same call keeps the
            // two sides blinking in step.
            row->stopAllActions();
            row->setVisible(true);
            row->runAction(eng::RepeatForever::create(eng::Blink::create(kBlinkTime, kBlinks)));
        }
    }
}

inline bool GameBackground::scoreShown(int a, const GameManager* m) const {
    // Also true when there is no engine or no number to draw on. Update and showScore depend on
    // that: they use both pointers without another check once this has returned false.
    return !m || !m_pScoreNum[a] || m->m_iScore == m_iShownScore[a];
}

// Asked every stepped frame: the common case, nothing changed, is a few loads.
void GameBackground::Update() {
    G* g = G::GetInstance();
    if (!scoreShown(0, g->m_pComManager)) showScore(0, g->m_pComManager->m_iScore);
    if (!scoreShown(1, g->m_pUserManager)) showScore(1, g->m_pUserManager->m_iScore);
    if (GameBar* bar = g->m_pGameBar; bar && !bar->IsSettled()) bar->Update();
}

void GameBackground::showScore(int a, int score) {
    m_iShownScore[a] = score;
    m_pScoreNum[a]->setNumber(score, CSpriteNumber::kPlain, 0);
}

// Asked every frame, stepped or passed: no more than a few loads.
bool GameBackground::IsSettled() const {
    // Must test the same things Update acts on. If Update learns to draw something more, add it
    // here as well, or callers will be told that nothing is waiting while it still is.
    const G* g = G::GetInstance();
    return scoreShown(0, g->m_pComManager) && scoreShown(1, g->m_pUserManager) &&
           (!g->m_pGameBar || g->m_pGameBar->IsSettled());
}

// --- event marks ---------------------------------------------------------------------------

void GameBackground::fn_check_go(int a) {
    if (!valid(a)) return;
    setLit(a, kSlotGo, true);
    GameManager* m = engine(a);
    // Reads the engine's count now, so the engine has to be updated before this is called; a
    // missing engine shows 0.
    showCounter(a, kSlotGo, m ? m->m_iGoCount : 0);
}

void GameBackground::fn_check_shake(int a) {
    if (!valid(a)) return;
    setLit(a, kSlotShake, true);
    GameManager* m = engine(a);
    // Shakes and bombs share one counter: one shake and two bombs show 3.
    showCounter(a, kSlotShake, m ? m->m_iShakeCount + m->m_iBombCount : 0);
}

void GameBackground::fn_check_BBuk(int a) {
    if (!valid(a)) return;
    setLit(a, kSlotBBuk, true);
    GameManager* m = engine(a);
    showCounter(a, kSlotBBuk, m ? m->m_iBBukCount : 0);
}

void GameBackground::fn_check_kwang(int a, int n) {
    if (!valid(a)) return;
    setLit(a, kSlotKwang, true);
    // A value of 2 is written as 0, others as they are: 3 shows 3.
    showCounter(a, kSlotKwang, n == 2 ? 0 : n);
}

void GameBackground::checkCombination(int a, int slot) {
    if (!valid(a)) return;
    // Once one side holds the combination, a fail mark on either side no longer applies.
    setFail(0, slot, false);
    setFail(1, slot, false);
    setLit(a, slot, true);
}

void GameBackground::releaseCombination(int a, int slot, bool alertShown) {
    if (!valid(a)) return;
    // Both sides are cleared before one may be set, so after this call at most side a shows the
    // fail mark for this slot.
    setFail(0, slot, false);
    setFail(1, slot, false);
    setLit(a, slot, false);
    if (alertShown) {
        setFail(a, slot, true);
        snd()->fn_snd_release_alert();
    }
}

void GameBackground::fn_check_godori(int a) { checkCombination(a, kSlotGodori); }
void GameBackground::fn_check_green(int a) { checkCombination(a, kSlotGreen); }
void GameBackground::fn_check_blue(int a) { checkCombination(a, kSlotBlue); }
void GameBackground::fn_check_red(int a) { checkCombination(a, kSlotRed); }

namespace {
// A missing engine counts as no alert, so the release then simply dims the mark.
bool alertShown(GameManager* m, GameManager::ShownFlag flag) { return m && m->m_bShown[flag]; }
} // namespace

void GameBackground::fn_release_godori(int a) {
    releaseCombination(a, kSlotGodori, alertShown(engine(a), GameManager::kAlertGodori));
}
void GameBackground::fn_release_green(int a) {
    releaseCombination(a, kSlotGreen, alertShown(engine(a), GameManager::kAlertChoDan));
}
void GameBackground::fn_release_blue(int a) {
    releaseCombination(a, kSlotBlue, alertShown(engine(a), GameManager::kAlertChungDan));
}
void GameBackground::fn_release_red(int a) {
    releaseCombination(a, kSlotRed, alertShown(engine(a), GameManager::kAlertHongDan));
}

void GameBackground::fn_check_alert_godori(int a) {
    if (valid(a)) setWarning(a, kWarnGodori, true);
}
void GameBackground::fn_check_alert_green(int a) {
    if (valid(a)) setWarning(a, kWarnGreen, true);
}
void GameBackground::fn_check_alert_blue(int a) {
    if (valid(a)) setWarning(a, kWarnBlue, true);
}
void GameBackground::fn_check_alert_red(int a) {
    if (valid(a)) setWarning(a, kWarnRed, true);
}
void GameBackground::fn_release_alert_godori(int a) {
    if (valid(a)) setWarning(a, kWarnGodori, false);
}
void GameBackground::fn_release_alert_green(int a) {
    if (valid(a)) setWarning(a, kWarnGreen, false);
}
void GameBackground::fn_release_alert_blue(int a) {
    if (valid(a)) setWarning(a, kWarnBlue, false);
}
void GameBackground::fn_release_alert_red(int a) {
    if (valid(a)) setWarning(a, kWarnRed, false);
}

void GameBackground::checkBak(int a, int slot) {
    // The side is tested here because setLit indexes its array directly.
    if (!valid(a)) return;
    setLit(a, slot, true);
    snd()->fn_snd_bak_mark(a);
}

void GameBackground::fn_check_bak_kwang(int a) { checkBak(a, kSlotBakKwang); }
void GameBackground::fn_check_bak_mung(int a) { checkBak(a, kSlotBakMung); }
void GameBackground::fn_check_bak_pee(int a) { checkBak(a, kSlotBakPee); }
void GameBackground::fn_check_bak_go(int a) { checkBak(a, kSlotBakGo); }

void GameBackground::fn_release_bak_kwang(int a) {
    if (valid(a)) setLit(a, kSlotBakKwang, false);
}
void GameBackground::fn_release_bak_pee(int a) {
    if (valid(a)) setLit(a, kSlotBakPee, false);
}
void GameBackground::fn_release_bak_go(int a) {
    if (valid(a)) setLit(a, kSlotBakGo, false);
}

// --- mission mark --------------------------------------------------------------------------

void GameBackground::fn_check_mission(int a) {
    MissionManager* mission = MissionManager::GetInstance();
    if (!valid(a) || !mission->m_bActive) return;
    // Each side has its own block and multiplier, while m_bActive and m_bComplete are shared by
    // both.
    const bool blocked = a == 1 ? mission->m_bUserBlocked : mission->m_bComBlocked;
    if (blocked) {
        // The fail mark doubles as the memory that the block was already shown, so repeated calls
        // do not replay the cue. fn_release_mission clears it for the next round.
        if (IsFailShown(a, kSlotMission)) return;
        setMissionPicture(a, kMissionBase);
        setLit(a, kSlotMission, true);
        setFail(a, kSlotMission, true);
        setWarning(a, kWarnMission, false);
        snd()->fn_snd_bak_mark(a);
        return;
    }
    const int scale = a == 1 ? mission->m_iUserScale : mission->m_iComScale;
    // No multiplier worth showing yet: the mark stays dim, its picture is left alone and the
    // warning is on.
    if (scale < 2) {
        setLit(a, kSlotMission, false);
        setWarning(a, kWarnMission, true);
        return;
    }
    const int picture = missionPictureFor(scale);
    // Changes picture and plays the cue only on a real change. Multiplier 4 gives picture 17; a
    // second call with 4 finds 17 already recorded and skips both.
    if (picture != 0 && picture != m_iMissionPicture[a]) {
        setMissionPicture(a, picture);
        snd()->fn_snd_bak_mark(a);
    }
    // The mark and its warning are opposites: complete lights the mark and hides the warning,
    // incomplete does the reverse.
    setLit(a, kSlotMission, mission->m_bComplete);
    setWarning(a, kWarnMission, !mission->m_bComplete);
}

void GameBackground::fn_release_mission(int a) {
    if (!valid(a)) return;
    // Back to the base picture, so the next multiplier is seen as a change even if it equals the
    // last round's.
    setMissionPicture(a, kMissionBase);
    setFail(a, kSlotMission, false);
    setLit(a, kSlotMission, false);
    setWarning(a, kWarnMission, false);
}

void GameBackground::fn_change_bg() {
    if (!m_pBackground) return;
    // If no texture comes back, the table keeps its present picture.
    if (eng::Texture2D* table = AppManager::GetInstance()->get_game_bg_texure(-1)) m_pBackground->setTexture(table);
}
