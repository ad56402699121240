/*
 * Asks the user for Go or Stop and shows what a Stop would pay now. The short create reads the
 * figures from the user's turn engine and passes them to the long one, which stores them before
 * init draws. StopMoney and StopFigures ask the same settlement function with the same limits, so
 * the amount and its breakdown agree. DefaultAnswer prefers the expert's decision stored at
 * creation and otherwise asks ComRules.
 */
#include "popups/CPopup_Select_Go.h"

#include <algorithm>

#include "economy/G.h"
#include "popups/PopupCommon.h"
#include "presentation/SoundPlayManager.h"
#include "round/ComExpert.h"
#include "round/ComRules.h"
#include "round/GameManager.h"
#include "round/Opponent.h"
#include "util/RoundDetails.h"

std::function<void(int)> CPopup_Select_Go::_successCallback;

namespace {
// Between the money line and the buttons.
constexpr eng::Vec2 kFiguresAt{420, 276};
} // namespace

CPopup_Select_Go* CPopup_Select_Go::create(std::function<void(int)> callback) {
    // Used as they stand when there is no user engine: no points, a neutral multiplier and no Go
    // called yet.
    int score = 0, goCount = 0;
    int64_t scale = 1;
    if (const GameManager* user = G::GetInstance()->m_pUserManager) {
        score = user->m_iScore;
        scale = user->m_lScale;
        goCount = user->m_iGoCount;
    }
    CPopup_Select_Go* popup = create(score, scale, goCount, std::move(callback));
    // An auto-play that plays as the expert answers as the expert would, thought once as the
    // question comes, so asking again draws nothing more.
    G* g = G::GetInstance();
    // Decided after init, so the display cannot depend on it. The 1 and 0 match kGo and kStop; in
    // all other cases the field keeps -1.
    if (popup && g->m_bAutoPlay && g->m_pUserManager && g->m_pCardSlotManager && Opponent::UserAutoLevel() == 3)
        popup->m_iExpertAnswer = ComExpert::DecideGo(1) ? 1 : 0;
    return popup;
}

CPopup_Select_Go* CPopup_Select_Go::create(int score, int64_t scale, int goCount, std::function<void(int)> callback) {
    auto* popup = new CPopup_Select_Go();
    popup->m_iScore = score;
    popup->m_lScale = scale;
    popup->m_iGoCount = goCount;
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Negative input counts as zero: a score of -5 is settled as 0.
int64_t CPopup_Select_Go::StopMoney(int score, int64_t scale) {
    // The settlement's own computation, for a user's win now.
    return G::GetInstance()->fn_SettlementMoney(1, std::max(score, 0), std::max<int64_t>(scale, 0)).paid;
}

std::string CPopup_Select_Go::StopFigures(int score, int64_t scale) {
    const G* g = G::GetInstance();
    const SettlementMoney m = g->fn_SettlementMoney(1, std::max(score, 0), std::max<int64_t>(scale, 0));
    // Written from the settlement's own values rather than the arguments. Score 12, multiplier 4
    // and stake 10 make 480; if the loser can pay only 300, paid differs from amount and the note
    // is added.
    std::string text =
        std::to_string(m.score) + "점 × " + std::to_string(m.scale) + "배 × 점당 " + g->fn_MoneyString(m.stake);
    if (m.paid != m.amount) text += " (상대 가진 돈 전부)";
    return text;
}

std::string CPopup_Select_Go::GoButtonFile(int goCount) {
    // No Go yet gives picture 1 and eight give 9. Nine would give 10, the Stop picture, so it is
    // held at 9.
    int picture = std::clamp(goCount + 1, 1, kLastGoPicture);
    return "pop_btn" + std::to_string(picture) + ".png";
}

bool CPopup_Select_Go::init() {
    if (!initDecision("CPopup_Select_Go")) return false;
    m_iLeftValue = kStop;
    m_iRightValue = kGo;
    Make_Display();
    return true;
}

void CPopup_Select_Go::Make_Display() {
    MakeBoxWithTitle("고 할까요?");
    popup::MakeText(m_pBox, "스톱 시", popup::kCaptionAt, 40, popup::kDimWhite);
    popup::MakeText(m_pBox, G::GetInstance()->fn_MoneyString(StopMoney(m_iScore, m_lScale)) + " 획득", popup::kValueAt,
                    72, popup::kGreen);
    if (RoundDetails::Shown())
        m_pStopFigures = popup::MakeText(m_pBox, StopFigures(m_iScore, m_lScale), kFiguresAt, 32, popup::kDimWhite);
    m_pLeftButton = MakeButton("pop_btn10.png", popup::kLeftButtonAt);
    m_pRightButton = MakeButton(GoButtonFile(m_iGoCount), popup::kRightButtonAt);
}

void CPopup_Select_Go::StartOpening() {
    // Plays its own sound and opens the box with the SoundOff variant. openDone has to be passed
    // on as its callback, since this override replaces the usual opening.
    SoundPlayManager::GetInstance()->fn_snd_pop_viduvu();
    fn_Pop_Start_SoundOff(m_pBox, [this] { openDone(); });
}

void CPopup_Select_Go::Close() { CloseWith(_successCallback); }

int CPopup_Select_Go::DefaultAnswer() const {
    // Tests for >= 0 because 0 is a real answer, Stop; only -1 means that no expert decided.
    if (m_iExpertAnswer >= 0) return m_iExpertAnswer;
    const GameManager* com = G::GetInstance()->m_pComManager;
    return ComRules::GoStopAnswer(com ? com->m_iScore : 0);
}
