/*
 * Runs a round as a chain of steps: the deal, bonus cards on the floor, four of a month, the
 * mission, the turns, then Go or Stop and the end. A step that shows an effect, a card move or a
 * popup hands it the next step as a callback; when that object cannot be made, the chain goes on
 * at once. G holds the shared state, such as whose turn it is, the result and the flags that end a
 * round, while each GameManager holds a player's score. initGame must run first. Player 0 is the
 * computer, 1 the user.
 */
#include "round/GameMain.h"

#include <climits>

#include "app/AppManager.h"
#include "bridge/JNI_InterstitialAds.h"
#include "cards/CardSlotManager.h"
#include "economy/G.h"
#include "popups/CPopup_Mission.h"
#include "popups/CPopup_Select_Go.h"
#include "popups/CPopup_Select_President.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/board/GameBackground.h"
#include "presentation/board/GameBar.h"
#include "presentation/cardani/CPae_CardMoveToPlayerObtain.h"
#include "presentation/cardani/CPae_CardMoveToTableFromPlayerOwn.h"
#include "presentation/cardani/CPae_CardShuffligAndDealing.h"
#include "presentation/cardani/CPae_CardTurnDeck.h"
#include "presentation/effects/CEffect_Go.h"
#include "presentation/effects/CEffect_Popup.h"
#include "presentation/effects/CEffect_President.h"
#include "round/ComExpert.h"
#include "round/ComRules.h"
#include "round/ComThinker.h"
#include "round/GameManager.h"
#include "round/MissionManager.h"
#include "round/Opponent.h"
#include "round/RoundObserver.h"
#include "round/RoundScene.h"

namespace {

// -1 means that no level is forced.
int g_forcedComLevel = -1;

constexpr int kPopupStop = 1;

std::vector<int> CardNumbers(const std::vector<Card*>& cards) {
    std::vector<int> numbers;
    numbers.reserve(cards.size());
    for (Card* c : cards)
        numbers.push_back(c->m_iCardNum);
    return numbers;
}

std::vector<int> HandNumbers(UserClosedSlot* hand) {
    std::vector<int> numbers;
    for (int i = 0; i < hand->GetCardCount(); ++i)
        numbers.push_back(hand->GetCardReference(i)->m_iCardNum);
    return numbers;
}

} // namespace

// A level outside 0 to 3 clears the override, so passing -1 gives the choice back to
// StartGameReadyEffect.
void GameMain::SetForcedComLevel(int level) { g_forcedComLevel = (level >= 0 && level <= 3) ? level : -1; }
int GameMain::GetForcedComLevel() { return g_forcedComLevel; }

// Can run again for another scene: round objects already held by G are reused, and only missing
// ones are made.
void GameMain::initGame(RoundScene* scene) {
    m_pScene = scene;
    m_pG = G::GetInstance();
    m_pMission = MissionManager::GetInstance();
    m_pG->m_pMissionManager = m_pMission;
    // The round objects live for the process; G keeps the one reference each holds.
    if (!m_pG->m_pCardSlotManager)
        if (CardSlotManager* slots = CardSlotManager::create()) {
            m_pG->m_roundObjects.emplace_back(slots);
            m_pG->m_pCardSlotManager = slots;
        }
    // Walks the addresses of G's two manager fields, so one body fills both; the field decides
    // whether the manager is made for player 1 or 0.
    for (GameManager** slot : {&m_pG->m_pUserManager, &m_pG->m_pComManager}) {
        if (*slot) continue;
        *slot = GameManager::create(slot == &m_pG->m_pUserManager ? 1 : 0);
        // The list has to take its reference before the creator's is released below, or the
        // manager could be freed in between.
        m_pG->m_roundObjects.emplace_back(*slot);
        (*slot)->release(); // the creator's reference: G's list now keeps it
    }
    if (!m_pG->m_pGameBar)
        if (GameBar* bar = GameBar::create()) {
            m_pG->m_roundObjects.emplace_back(bar);
            m_pG->m_pGameBar = bar;
        }
    if (!m_pG->m_pGameBackground)
        if (GameBackground* board = GameBackground::create()) {
            m_pG->m_roundObjects.emplace_back(board);
            m_pG->m_pGameBackground = board;
        }
    m_pCardSlotManager = m_pG->m_pCardSlotManager;
    m_pUserManager = m_pG->m_pUserManager;
    m_pComManager = m_pG->m_pComManager;
    m_pBackground = m_pG->m_pGameBackground;
    // A reused manager may still point to an earlier scene, so both links are set on every call.
    for (GameManager* m : {m_pUserManager, m_pComManager}) {
        m->SetScene(scene);
        m->SetGameMain(this);
    }
}

// Any stored value but 1 counts as the computer leading, so the result can always serve as a
// player index.
int GameMain::Leader() const { return m_pG->m_i현재게임선 == 1 ? 1 : 0; }

// Picks the computer's level first: a forced level wins, then the stored opponent's, and if that
// is negative m_iComLevel stays as it was.
void GameMain::StartGameReadyEffect() {
    if (g_forcedComLevel >= 0)
        m_pG->m_iComLevel = g_forcedComLevel;
    else if (const int level = Opponent::ComLevel(Opponent::Stored()); level >= 0)
        m_pG->m_iComLevel = level;
    // The expert also has to follow the round when only the user's auto-play is at level 3. This
    // test needs the level chosen just above.
    if (m_pG->m_iComLevel == 3 || Opponent::UserAutoLevel() == 3) ComExpert::RoundStarts();
    m_iRoundNumber += 1;
    m_eState = RoundState::Dealing;
    m_pUserManager->CalcScale();
    m_pComManager->CalcScale();
    // The heap is reported before the dealing effect is created, so observers learn the card order
    // ahead of the deal.
    RoundObservers::Notify(&RoundObserver::OnRoundStart, m_iRoundNumber, Leader(),
                           CardNumbers(m_pCardSlotManager->GetHeap()->GetCards()));
    auto dealt = [this] { AfterDeal(); };
    if (auto* deal = CPae_CardShuffligAndDealing::create(dealt))
        m_pScene->RoundAddNode(deal);
    else
        dealt();
}

// Runs once the dealing effect is over. The user's hand is sorted before it is reported, so
// observers get it in sorted order.
void GameMain::AfterDeal() {
    m_pBackground->TurnStart();
    m_pScene->turn_start_back_ground();
    m_pCardSlotManager->GetDeck()->ResetAttr();
    BadakOpenedSlot* floor = m_pCardSlotManager->GetFloor();
    floor->InitSlotCardArrange();
    m_pCardSlotManager->GetHand(1)->SortCard();
    m_pG->m_bComHandView = false;
    m_pCardSlotManager->GetHand(0)->ViewChange();
    // The lists are built only when someone listens. Each of the 12 floor places gets its own
    // list, left empty when no card lies there.
    if (!RoundObservers::Empty()) {
        std::vector<std::vector<int>> places(12);
        for (int s = 0; s < 12; ++s)
            for (int i = 0; i < floor->GetCardCount(s); ++i)
                places[s].push_back(floor->GetCardNum(s, i));
        RoundObservers::Notify(&RoundObserver::OnDeal, places, HandNumbers(m_pCardSlotManager->GetHand(1)),
                               HandNumbers(m_pCardSlotManager->GetHand(0)));
    }
    CheckBadakOpenedBonusCard();
}

// Brings the visibility of the user's hand in line with m_bUserHandShow, but leaves it alone while
// the hand is small.
void GameMain::Update() {
    if (!m_pCardSlotManager || m_pG->m_bUserHandSmall) return;
    m_pCardSlotManager->GetHand(1)->setVisible(m_pG->m_bUserHandShow);
}

// Mirrors Update: true when Update would change nothing, either because it returns early or
// because the visibility already matches.
bool GameMain::IsSettled() const {
    if (!m_pCardSlotManager || m_pG->m_bUserHandSmall) return true;
    return m_pCardSlotManager->GetHand(1)->isVisible() == m_pG->m_bUserHandShow;
}

// Leaves the two flags opposite to each other. With shown false the hand counts as small, so
// Update returns early and does not make it invisible.
void GameMain::fn_set_user_cardview(bool shown) {
    m_pG->m_bUserHandShow = shown;
    m_pG->m_bUserHandSmall = !shown;
    if (shown) SoundPlayManager::GetInstance()->fn_snd_user_card_big();
    m_pCardSlotManager->GetHand(1)->ViewChange();
}

// --- the start of the round -----------------------------------------------------------------

void GameMain::CheckBadakOpenedBonusCard() {
    m_eState = RoundState::FloorBonus;
    BadakOpenedSlot* floor = m_pCardSlotManager->GetFloor();
    // This step and PlaceReplacementFromDeck call each other until no bonus card is found, because
    // a replacement may itself be one. The four-of-a-month check must wait for that, as the floor
    // is not final before.
    Card* bonus = floor->SearchBonusCard();
    if (!bonus) {
        CheckGameStartChongTong();
        return;
    }
    const int leader = Leader();
    UserOpenedSlot* pile = m_pCardSlotManager->GetCaptured(leader);
    // The card joins the leader's pile only when its move has ended; the replacement is drawn
    // after that.
    auto filed = [this, pile, bonus, leader] {
        pile->AddCard(bonus);
        RoundObservers::Notify(&RoundObserver::OnCapture, leader, std::vector<int>{bonus->m_iCardNum});
        PlaceReplacementFromDeck();
    };
    if (auto* move = CPae_CardMoveToPlayerObtain::create(bonus, pile->GetAddCardPoint(bonus), filed))
        m_pScene->RoundAddNode(move);
    else
        filed();
}

void GameMain::PlaceReplacementFromDeck() {
    Card* card = m_pCardSlotManager->GetDeck()->GetCard();
    // With the deck empty the bonus card is not replaced, but the floor is still searched for
    // others.
    if (!card) {
        CheckBadakOpenedBonusCard();
        return;
    }
    RoundObservers::Notify(&RoundObserver::OnCardTurned, Leader(), card->m_iCardNum);
    // The slot only guides the move; AddCard is given the card alone.
    auto placed = [this](Card* c, int) {
        m_pCardSlotManager->GetFloor()->AddCard(c);
        CheckBadakOpenedBonusCard();
    };
    auto turned = [this, card, placed] {
        int slot = m_pCardSlotManager->GetFloor()->FindSlot(card);
        if (auto* move = CPae_CardMoveToTableFromPlayerOwn::create(card, slot, placed))
            m_pScene->RoundAddNode(move);
        else
            placed(card, slot);
    };
    if (auto* turn = CPae_CardTurnDeck::create(card, turned))
        m_pScene->RoundAddNode(turn);
    else
        turned();
}

// The floor's check answers through m_bChongTongEnd, the same flag that makes CheckGameOver end
// the round at once.
bool GameMain::CheckBadakOpenedChongTong() {
    m_pCardSlotManager->GetFloor()->CheckChongTong();
    return m_pG->m_bChongTongEnd;
}

bool GameMain::CheckUserClosedChongTong() { return m_pCardSlotManager->GetHand(1)->CheckChongTong(); }

bool GameMain::CheckComClosedChongTong() { return m_pCardSlotManager->GetHand(0)->CheckChongTong(); }

void GameMain::ShowChongTongDlg(int) { CheckGameOver(); }

void GameMain::CheckGameStartChongTong() {
    m_eState = RoundState::FloorChongTong;
    if (!CheckBadakOpenedChongTong()) {
        CheckChongTong1();
        return;
    }
    const int leader = Leader();
    // Four of a month on the floor wins for the leader. The result is set here because
    // CheckGameOver, on seeing m_bChongTongEnd, ends the round without choosing a winner.
    m_pG->m_iGameResult = leader;
    RoundObservers::Notify(&RoundObserver::OnSpecialEvent, leader, RoundEventKind::FourOfAMonth);
    auto over = [this] { CheckGameOver(); };
    if (auto* effect = CEffect_President::create(1, leader, [over](int) { over(); }))
        m_pScene->RoundAddLayer(effect);
    else
        over();
}

// Four of a month at the deal is decided before the mission is chosen; a big game's multiplier
// was agreed before the deal and counts all the same (its choice draws nothing at random, and
// the mission step makes the same choice again).
void GameMain::ApplyBigGameBeforeMission() {
    // Acts only while the mission type is still 0, so the later call from CheckGameOver does
    // nothing once a type has been set.
    if (m_pMission->m_iMissionType != 0 || !m_pG->m_b미션룰 || !m_pG->m_bBigGame) return;
    m_pMission->SetMission();
    m_pUserManager->CalcScale();
    m_pComManager->CalcScale();
}

// playOn is the step to resume if the user declines to stop: the second hand check when the user
// leads, the mission when the computer does.
void GameMain::UserHandChongTong(std::function<void()> playOn) {
    ApplyBigGameBeforeMission(); // the popup shows what stopping pays
    RoundObservers::Notify(&RoundObserver::OnSpecialEvent, 1, RoundEventKind::FourOfAMonth);
    auto answered = [this, playOn](int answer) {
        // Playing on must take m_bChongTongEnd down, or CheckGameOver would end the round after
        // the first turn.
        if (answer == 1) {
            m_pUserManager->m_bChongTongGo = true;
            m_pG->m_bChongTongEnd = false;
            m_pG->m_iChongTongMonth = 0;
            playOn();
        } else {
            m_pG->m_iGameResult = 1;
            CheckGameOver();
        }
    };
    auto ask = [this, answered] {
        // Without a popup the fixed rule answers 0, so the user stops and wins.
        if (auto* popup = CPopup_Select_President::create(answered))
            m_pScene->RoundAddLayer(popup);
        else
            answered(ComRules::PresidentAnswer());
    };
    if (auto* effect = CEffect_President::create(0, 1, [ask](int) { ask(); }))
        m_pScene->RoundAddLayer(effect);
    else
        ask();
}

// Looks only at a leading user's hand; when the computer leads, the user's hand is checked in the
// next step.
void GameMain::CheckChongTong1() {
    m_eState = RoundState::LeaderHandChongTong;
    if (Leader() == 1 && CheckUserClosedChongTong()) {
        UserHandChongTong([this] { CheckChongTong2(); });
        return;
    }
    CheckChongTong2();
}

void GameMain::CheckChongTong2() {
    m_eState = RoundState::OtherHandChongTong;
    // Takes the hand of the player who does not lead: the user's when the leader is 0, else the
    // computer's.
    const bool fired = Leader() == 0 ? CheckUserClosedChongTong() : CheckComClosedChongTong();
    if (fired && Leader() == 0) {
        UserHandChongTong([this] { CheckMission(); });
        return;
    }
    if (fired) { // the computer's hand is never reported; kept for completeness
        ShowChongTongDlg(0);
        return;
    }
    CheckMission();
}

void GameMain::CheckMission() {
    m_eState = RoundState::Mission;
    m_pMission->SetMission();
    // The mission's multipliers count from the first turn: a round decided before a turn end
    // (four of a month after a bonus card) must still pay them.
    m_pUserManager->CalcScale();
    m_pComManager->CalcScale();
    // Without an active mission the popup, the marks and the mission count are skipped and play
    // begins.
    if (!m_pMission->m_bActive) {
        GameTurnStart();
        return;
    }
    // The count stays at INT32_MAX rather than overflowing.
    if (m_pG->m_i미션게임수 < INT32_MAX) m_pG->m_i미션게임수 += 1;
    SoundPlayManager::GetInstance()->fn_snd_mission_box();
    // The mission's marks go on the cards only when the popup closes, and before the board is
    // checked for either player. The first turn starts last, with the mission already on display.
    auto closed = [this] {
        m_pMission->SetCardMissionMark();
        m_pBackground->fn_check_mission(1);
        m_pBackground->fn_check_mission(0);
        m_pScene->fn_set_mission_notice();
        m_pScene->SetMissionBoxVisible(true);
        m_pScene->fn_display_finger();
        GameTurnStart();
    };
    if (auto* popup = CPopup_Mission::create(false, [closed](int) { closed(); }))
        m_pScene->RoundAddLayer(popup);
    else
        closed();
}

// Opens the first turn of a round only; later turns come through GameTurnSwitch. The advertisement
// countdown therefore falls once per round that gets this far.
void GameMain::GameTurnStart() {
    AppManager* app = AppManager::GetInstance();
    const int before = app->m_iAdCountdown;
    app->m_iAdCountdown = before - 1;
    // Tests the value before the decrement: starting at 3, the calls see 3, 2 and 1, and the third
    // one loads.
    if (before <= 1) JNI_InterstitialAds::GetInstance()->LoadADFront();
    if (m_pG->m_bAutoPlay)
        m_pScene->fn_game_auto_on();
    else
        m_pScene->fn_game_auto_off();
    const int leader = Leader();
    // The turn must be set before the player starts, since CheckGameOver reads it to know who has
    // just played.
    m_pG->m_iTurn = leader;
    m_eState = RoundState::Turn;
    Manager(leader)->UserTurnStart();
}

// --- after every turn -------------------------------------------------------------------------

void GameMain::GameTurnEnd() {
    m_eState = RoundState::Decide;
    // Both players are looked at, not just the one who played, because with both hands empty
    // CheckGameOver may give the round to either. It has to happen before that call, while the
    // winner's multiplier can still change.
    if (m_pUserManager->m_iScore > 6 || m_pUserManager->m_iGoCount > 0) CheckUserBak();
    if (m_pComManager->m_iScore > 6 || m_pComManager->m_iGoCount > 0) CheckComBak();
    CheckGameOver();
}

void GameMain::CheckUserBak() { SetBak(m_pUserManager, m_pComManager, 0); }

void GameMain::CheckComBak() { SetBak(m_pComManager, m_pUserManager, 1); }

// Flags on the would-be winner; marks on the board side of the player who would pay.
void GameMain::SetBak(GameManager* winner, GameManager* loser, int side) {
    UserOpenedSlot* w = winner->m_pCaptured;
    UserOpenedSlot* l = loser->m_pCaptured;
    // Needs three brights or more against none at all; a single bright in the loser's pile
    // prevents it.
    winner->m_bGwangBak = w->GetGwangCount() >= 3 && l->GetGwangCount() == 0;
    const int loserPee = l->GetPeeCount();
    // A loser without any junk is exempt: 10 junk against 7 sets the flag, against 8 or 0 it does
    // not.
    winner->m_bPeeBak = w->GetPeeCount() >= 10 && loserPee >= 1 && loserPee <= 7;
    winner->m_bGoBak = loser->m_iGoCount > 0;
    // Marks are taken off as well as put on, because a flag from an earlier turn can lapse, for
    // instance when the loser captures a first bright.
    if (winner->m_bGwangBak)
        m_pBackground->fn_check_bak_kwang(side);
    else
        m_pBackground->fn_release_bak_kwang(side);
    if (winner->m_bPeeBak)
        m_pBackground->fn_check_bak_pee(side);
    else
        m_pBackground->fn_release_bak_pee(side);
    if (winner->m_bGoBak)
        m_pBackground->fn_check_bak_go(side);
    else
        m_pBackground->fn_release_bak_go(side);
    // Comes last, when all three flags hold this turn's values.
    winner->CalcScale();
}

// The bar is per player and Go raises it, so a player who went on must score more before being
// asked again.
bool GameMain::Reached(int player) const {
    const GameManager* m = Manager(player);
    return m->m_iScore >= m->m_iViDuvuScore;
}

// The order of the tests matters: a special ending comes first, then three m_iBBukCount, then
// empty hands, and only then the ordinary question of Go or Stop. A player whose hand is empty is
// thus stopped without being asked.
void GameMain::CheckGameOver() {
    if (m_pG->m_bChongTongEnd) {
        ApplyBigGameBeforeMission();
        Over();
        return;
    }
    const int turn = m_pG->m_iTurn == 1 ? 1 : 0;
    const int leader = Leader();
    const int userCards = m_pCardSlotManager->GetHand(1)->GetCardCount();
    const int comCards = m_pCardSlotManager->GetHand(0)->GetCardCount();
    // Wins for the player who has just played, whatever the score. The flag makes
    // StartGameStopEffect skip the stop notice and its effect.
    if (Manager(turn)->m_iBBukCount >= 3) {
        m_pG->m_bThreeBBukEnd = true;
        StartGameStopEffect(turn);
        return;
    }
    // The leader plays first and so runs out first. With the bar reached the round stops here;
    // otherwise the other player still gets a turn.
    if (userCards == 0 && turn == 1 && leader == 1) {
        if (Reached(1))
            StartGameStopEffect(1);
        else
            GameTurnSwitch();
        return;
    }
    // The same rule with the computer leading.
    if (comCards == 0 && turn == 0 && leader == 0) {
        if (Reached(0))
            StartGameStopEffect(0);
        else
            GameTurnSwitch();
        return;
    }
    // No more turns are possible. The leader is tested first and so wins when both have reached
    // their bars.
    if (userCards == 0 && comCards == 0) {
        if (Reached(leader))
            StartGameStopEffect(leader);
        else if (Reached(1 - leader))
            StartGameStopEffect(1 - leader);
        else {
            // 9 marks a round that neither player won; it goes straight to Over, with no stop
            // notice.
            m_pG->m_iGameResult = 9;
            Over();
        }
        return;
    }
    if (!Reached(turn)) {
        GameTurnSwitch();
        return;
    }
    if (turn == 1)
        ShowGoAndStopDlg();
    else
        ComDecideGoStop();
}

void GameMain::ComDecideGoStop() {
    // Shared by both ways of deciding. It may run in a later frame, so nothing after the call to
    // Think may count on the decision having been made.
    auto decided = [this](int go) {
        if (go == 1)
            Go(0);
        else
            StartGameStopEffect(0);
    };
    if (m_pG->m_iComLevel == 3) {
        // While the expert thinks, the round waits in the state it was in. If the scene goes
        // first, the answer is dropped and decided never runs.
        ComThinker::Think(m_pScene, ComExpert::PlanGo(), decided);
        return;
    }
    decided(ComRules::DecideGo(m_pUserManager->m_iScore) ? 1 : 0);
}

void GameMain::Go(int player) {
    GameManager* m = Manager(player);
    // Raised before the notice and the effect, which both show the new count. From now on a win by
    // the other player also sets m_bGoBak.
    m->m_iGoCount += 1;
    m_pBackground->fn_check_go(player);
    // Two more points are needed before the next question: going on at 7 sets the bar at 9, so 8
    // just passes the turn.
    m->m_iViDuvuScore = m->m_iScore + 2;
    RoundObservers::Notify(&RoundObserver::OnGo, player, int(m->m_iGoCount), int(m->m_iScore));
    m_eState = RoundState::GoEffect;
    auto next = [this] { GameTurnSwitch(); };
    if (auto* effect = CEffect_Go::create(player, m->m_iGoCount, [next](int) { next(); }))
        m_pScene->RoundAddLayer(effect);
    else
        next();
}

void GameMain::ShowGoAndStopDlg() {
    m_eState = RoundState::ViDuvuUser;
    auto answered = [this](int answer) {
        if (answer == 1)
            Go(1);
        else
            StartGameStopEffect(1);
    };
    // Without a popup the user is answered for by the simple rule, judged on the computer's score.
    if (auto* popup = CPopup_Select_Go::create(answered))
        m_pScene->RoundAddLayer(popup);
    else
        answered(ComRules::GoStopAnswer(m_pComManager->m_iScore));
}

// The result is stored before anything else, because Over reports it to the observers.
void GameMain::StartGameStopEffect(int winner) {
    m_pG->m_iGameResult = winner;
    m_eState = RoundState::Stopping;
    // OnStop is left out here, so observers hear of this ending through OnRoundDecided alone.
    if (m_pG->m_bThreeBBukEnd) {
        Over();
        return;
    }
    RoundObservers::Notify(&RoundObserver::OnStop, winner, int(Manager(winner)->m_iScore));
    auto over = [this] { Over(); };
    if (auto* effect = CEffect_Popup::create(kPopupStop, winner, [over](int) { over(); }))
        m_pScene->RoundAddLayer(effect);
    else
        over();
}

void GameMain::GameTurnSwitch() {
    // Any value but 1 counts as the computer's turn, as in CheckGameOver, and passes to the user.
    const int next = m_pG->m_iTurn == 1 ? 0 : 1;
    m_pG->m_iTurn = next;
    m_pBackground->TurnSwitch(next);
    m_eState = RoundState::Turn;
    Manager(next)->UserTurnStart();
}

// The endings of a round meet here. The caller must have set m_iGameResult, and observers receive
// it before the scene is told that the game is over.
void GameMain::Over() {
    m_eState = RoundState::Over;
    RoundObservers::Notify(&RoundObserver::OnRoundDecided, int(m_pG->m_iGameResult));
    m_pScene->fn_GameOver();
}
