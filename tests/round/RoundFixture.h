// Rounds played headless on the virtual clock: a small stand-in for the game scene that shows
// what the round engine adds, answers the decision popups by tapping their buttons, plays the
// user's cards from a list, and records every round event.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "cards/CardFlight.h"
#include "cards/CardSlotManager.h"
#include "economy/G.h"
#include "engine/Engine.h"
#include "popups/CPopup_GetMoney.h"
#include "popups/CPopup_Select_Card.h"
#include "popups/CPopup_Select_DPi.h"
#include "popups/CPopup_Select_Go.h"
#include "popups/CPopup_Select_President.h"
#include "presentation/board/GameBackground.h"
#include "presentation/effects/CEffect_Alert.h"
#include "presentation/effects/CEffect_Popup.h"
#include "round/ComRules.h"
#include "round/GameMain.h"
#include "round/GameManager.h"
#include "round/MissionManager.h"
#include "round/RoundObserver.h"
#include "round/RoundScene.h"
#include "util/TxUtil.h"

namespace roundtest {

constexpr float kFrame = 1.0f / 60;

// One recorded event, as text ("kiss 1", "capture 1 5 6", ...), with what it needs for checks.
struct Recorder : RoundObserver {
    std::vector<std::string> log;
    std::vector<std::pair<int, RoundEventKind>> specials;
    std::vector<std::vector<int>> stolen;    // from, to, card
    std::vector<std::vector<int64_t>> money; // payer, payee, amount
    std::vector<std::pair<int, int>> played, turned;
    std::map<int, std::vector<int>> captured; // per player, in capture order
    std::vector<int> turnEnds;
    std::vector<int> decided;
    std::vector<std::vector<int>> goes; // player, count, score
    std::vector<int> stops;
    std::function<void(int)> onTurnEnd;
    int leader = -1;
    std::vector<int> heap;
    std::vector<std::vector<int>> dealtFloor;
    std::vector<int> dealtHand[2];

    void OnRoundStart(int, int lead, const std::vector<int>& order) override {
        leader = lead;
        heap = order;
    }
    void OnDeal(const std::vector<std::vector<int>>& floor, const std::vector<int>& user,
                const std::vector<int>& com) override {
        dealtFloor = floor;
        dealtHand[1] = user;
        dealtHand[0] = com;
    }

    void OnCardPlayed(int p, int c) override {
        played.push_back({p, c});
        log.push_back("play " + std::to_string(p) + " " + std::to_string(c));
    }
    void OnCardTurned(int p, int c) override {
        turned.push_back({p, c});
        log.push_back("turn " + std::to_string(p) + " " + std::to_string(c));
    }
    void OnCapture(int p, const std::vector<int>& cards) override {
        for (int c : cards)
            captured[p].push_back(c);
    }
    void OnJunkStolen(int from, int to, int card) override { stolen.push_back({from, to, card}); }
    void OnSpecialEvent(int p, RoundEventKind k) override {
        specials.push_back({p, k});
        log.push_back(std::string(RoundEventKindName(k)) + " " + std::to_string(p));
    }
    void OnGo(int p, int count, int score) override { goes.push_back({p, count, score}); }
    void OnStop(int p, int) override { stops.push_back(p); }
    void OnEventMoney(int payer, int payee, int64_t amount) override { money.push_back({payer, payee, amount}); }
    void OnRoundDecided(int result) override { decided.push_back(result); }
    void OnTurnEnd(int p) override {
        turnEnds.push_back(p);
        if (onTurnEnd) onTurnEnd(p);
    }

    int Count(int player, RoundEventKind kind) const {
        return (int)std::count(specials.begin(), specials.end(), std::make_pair(player, kind));
    }
    bool Has(int player, RoundEventKind kind) const { return Count(player, kind) > 0; }
};

// The game scene's part of a round, for the round engine.
class TestScene : public RoundScene {
  public:
    explicit TestScene(eng::Scene* scene) : m_scene(scene) {}
    void RoundAddNode(eng::Node* node) override {
        nodes.push_back(node->getName());
        if (auto* alert = dynamic_cast<CEffect_Alert*>(node)) alerts.push_back({alert->m_iWho, alert->m_iKind});
        m_scene->addChild(node, 10000);
    }
    void RoundAddLayer(eng::Node* layer) override {
        layers.push_back(layer->getName());
        if (auto* popup = dynamic_cast<CEffect_Popup*>(layer)) announcements.push_back({popup->m_iWho, popup->m_iType});
        if (auto* money = dynamic_cast<CPopup_GetMoney*>(layer))
            moneyPopups.push_back({money->m_iPlayer, money->m_iKind});
        m_scene->addChild(layer, 10000);
    }
    void fn_game_auto_on() override {}
    void fn_game_auto_off() override {}
    void turn_start_back_ground() override {}
    void fn_set_mission_notice() override { ++missionNotices; }
    void fn_display_finger() override {}
    void fn_GameOver() override { ++gameOvers; }
    void SetMissionBoxVisible(bool visible) override { missionBox = visible; }

    std::vector<std::string> nodes;                 // names of every animation or effect node added, in order
    std::vector<std::string> layers;                // names of every layer added, in order
    std::vector<std::pair<int, int>> announcements; // CEffect_Popup: player, kind
    std::vector<std::pair<int, int>> alerts;        // CEffect_Alert: player, kind
    std::vector<std::pair<int, int>> moneyPopups;   // CPopup_GetMoney: player, kind
    int gameOvers = 0;
    int missionNotices = 0;
    bool missionBox = false;

  private:
    eng::Scene* m_scene;
};

// Heap order (first card first) that deals these cards when the user leads: floor places 0..7
// in order, the hands (in any order), and the deck turned over in `deckTop` order, then the
// remaining cards of the deck from the lowest number up.
inline std::vector<int> StackDeck(const std::vector<int>& floor, const std::vector<int>& userHand,
                                  const std::vector<int>& comHand, const std::vector<int>& deckTop, int jokers = 0,
                                  int leader = 1) {
    const std::vector<int>& lead = leader == 1 ? userHand : comHand;
    const std::vector<int>& other = leader == 1 ? comHand : userHand;
    std::vector<int> draws;
    auto take = [&](const std::vector<int>& from, int first, int count) {
        for (int i = first; i < first + count; ++i)
            draws.push_back(from.at(i));
    };
    take(floor, 0, 4);
    take(other, 0, 5);
    take(lead, 0, 5);
    take(floor, 4, 4);
    take(other, 5, 5);
    take(lead, 5, 5);
    std::vector<int> deck = deckTop;
    std::set<int> used(draws.begin(), draws.end());
    used.insert(deckTop.begin(), deckTop.end());
    for (int n : BadakClosedSlot::DeckNumbers(jokers))
        if (!used.count(n)) deck.push_back(n);
    std::vector<int> heap(deck.rbegin(), deck.rend());
    heap.insert(heap.end(), draws.rbegin(), draws.rend());
    return heap;
}

// A table laid by hand instead of dealt: the deck's `deckTop` is turned over first.
struct Table {
    std::vector<int> userHand, comHand, floor, deckTop, userPile, comPile;
};

// The table as it stood at the end of a turn.
struct Snapshot {
    int player = 0;
    std::vector<int> pile[2], hand[2];
    std::vector<std::vector<int>> floor; // per place, sorted
    std::vector<int> owner;              // per place, the stuck owner
    int steal = 0;                       // the player's junk debt left
};

class RoundTest : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::getInstance().reset();
        eng::Backend::current();
        eng::FileUtils::getInstance().setAssetRoot(GOSTOP_ASSET_DIR);
        g = G::GetInstance();
        g->ResetForTests();
        g->m_bSound = 0;
        g->m_b미션룰 = 0;
        g->m_i조커개수 = 0;
        g->m_i현재게임선 = 1;
        g->m_pCardSlotManager = nullptr;
        g->m_pUserManager = nullptr;
        g->m_pComManager = nullptr;
        g->m_pGameBackground = nullptr;
        g->m_pGameBar = nullptr;
        TxUtil::SetRandomSeed(7);
        GameMain::SetForcedComLevel(1);
        // A test may run several cases, each through TearDown and SetUp.
        flow = GameMain();
        rec = Recorder();
        snaps.clear();
        userCards.clear();
        goAnswers.clear();
        presidentAnswers.clear();
        junkAnswers.clear();
        floorAnswers.clear();
        answered.clear();
        frames = 0;

        scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene.get());
        step();
        testScene = std::make_unique<TestScene>(scene.get());
        flow.initGame(testScene.get());
        ASSERT_NE(g->m_pCardSlotManager, nullptr);
        ASSERT_NE(g->m_pGameBackground, nullptr);
        slots = g->m_pCardSlotManager;
        scene->addChild(g->m_pGameBackground);
        scene->addChild(slots);
        RoundObservers::Add(&rec);
        rec.onTurnEnd = [this](int p) { snaps.push_back(Snap(p)); };
        stake = g->get_event_money(1);
        userMoney0 = g->fn_GetUserMoney();
        comMoney0 = g->fn_GetComMoney();
    }

    void TearDown() override {
        RoundObservers::Remove(&rec);
        GameMain::SetForcedComLevel(-1);
        TxUtil::ClearRandomSeed();
        CardFlight::Clear();
        eng::Director::getInstance().reset();
        // The round objects stay in G for the process; the next test makes its own.
        g->m_pCardSlotManager = nullptr;
        g->m_pUserManager = nullptr;
        g->m_pComManager = nullptr;
        g->m_pGameBackground = nullptr;
        g->m_pGameBar = nullptr;
    }

    // The per-round reset the game scene does before a deal.
    void NewRound() {
        g->m_bUserHandShow = 1;
        g->m_bUserHandSmall = 0;
        g->m_bComHandView = 0;
        g->m_bChongTongEnd = 0;
        g->m_bThreeBBukEnd = 0;
        g->m_bHomeReady = 0;
        g->m_iGameResult = 9;
        slots->init_card_slot_manager();
        for (GameManager* m : {flow.m_pUserManager, flow.m_pComManager}) {
            m->init_game_manager();
            m->CalcScale();
        }
        g->m_pGameBackground->init_back_ground();
        g->fn_set_com_difficult();
    }

    // Deals the heap order and starts the round chain.
    void StartRound(const std::vector<int>& heap) {
        NewRound();
        std::string why;
        ASSERT_TRUE(CardSlotManager::ValidateDeck(heap, g->m_i조커개수, &why)) << why;
        slots->SetForcedDeck(heap);
        slots->CardShuffle();
        flow.StartGameReadyEffect();
    }

    void Stage(const Table& t) {
        NewRound();
        for (Card* c : slots->GetDeck()->GetFullSet())
            c->init_card();
        for (auto it = t.deckTop.rbegin(); it != t.deckTop.rend(); ++it)
            slots->GetDeck()->AddCard(C(*it));
        for (int n : t.floor)
            Floor()->AddCard(C(n));
        for (int n : t.userHand)
            Hand(1)->AddCard(C(n));
        for (int n : t.comHand)
            Hand(0)->AddCard(C(n));
        for (int n : t.userPile)
            Pile(1)->AddCard(C(n));
        for (int n : t.comPile)
            Pile(0)->AddCard(C(n));
        Pile(1)->SetScoreInfo();
        Pile(0)->SetScoreInfo();
    }

    static void step() { eng::Director::getInstance().mainLoop(kFrame); }

    // One frame of the round: answers an open decision popup, plays the user's next card.
    void Drive() {
        AnswerPopups();
        if (g->m_bHomeReady && g->m_iTurn == 1 && flow.GetState() == RoundState::Turn && !g->m_bAutoPlay &&
            CardFlight::Cards().empty())
            PlayUserCard();
        step();
        ++frames;
    }

    // Runs until the round is decided or the condition holds; false when it stalled.
    bool RunUntil(const std::function<bool()>& done, float seconds = 900) {
        for (float t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Drive();
        }
        return done();
    }
    bool RunRound(float seconds = 900) {
        return RunUntil([this] { return testScene->gameOvers > 0; }, seconds);
    }
    bool RunTurns(int n, float seconds = 300) {
        return RunUntil([this, n] { return (int)rec.turnEnds.size() >= n || testScene->gameOvers > 0; }, seconds);
    }

    void PlayUserCard() {
        GameManager* user = flow.m_pUserManager;
        UserClosedSlot* hand = Hand(1);
        int index = -1;
        while (index < 0 && !userCards.empty()) {
            const int wanted = userCards.front();
            userCards.pop_front();
            for (int i = 0; i < hand->GetCardCount(); ++i)
                if (hand->GetCardReference(i)->m_iCardNum == wanted) index = i;
            EXPECT_GE(index, 0) << "card " << wanted << " is not in the user's hand";
        }
        if (index < 0) index = user->ComAILevel2();
        user->UserCardSelect(index);
    }

    // Taps the button of the answer the test asked for, or the computer's own answer.
    void AnswerPopups() {
        for (eng::Node* child : scene->getChildren()) {
            auto* popup = dynamic_cast<DecisionPopup*>(child);
            if (!popup || popup->m_iState != 1) continue;
            const int value = AnswerFor(popup);
            eng::Vec2 at;
            ASSERT_TRUE(popup->ButtonCenterForValue(value, &at)) << popup->getName() << " answer " << value;
            answered.push_back(popup->getName() + " " + std::to_string(value));
            auto& d = eng::Director::getInstance().getEventDispatcher();
            d.dispatchTouchBegan(at);
            d.dispatchTouchEnded(at);
            return;
        }
    }

    int AnswerFor(DecisionPopup* popup) {
        auto next = [](std::deque<int>& q, int fallback) {
            if (q.empty()) return fallback;
            const int v = q.front();
            q.pop_front();
            return v;
        };
        if (dynamic_cast<CPopup_Select_Go*>(popup))
            return next(goAnswers, ComRules::GoStopAnswer(flow.m_pComManager->m_iScore));
        if (dynamic_cast<CPopup_Select_President*>(popup)) return next(presidentAnswers, ComRules::PresidentAnswer());
        if (dynamic_cast<CPopup_Select_DPi*>(popup)) return next(junkAnswers, ComRules::DoubleJunkAnswer());
        if (auto* card = dynamic_cast<CPopup_Select_Card*>(popup)) {
            const int fallback = ComRules::FloorCardAnswer(C(card->m_iCardA), C(card->m_iCardB));
            return next(floorAnswers, fallback);
        }
        ADD_FAILURE() << "unexpected popup " << popup->getName();
        return 0;
    }

    Snapshot Snap(int p) {
        Snapshot s;
        s.player = p;
        for (int q : {0, 1}) {
            s.pile[q] = PileCards(q);
            s.hand[q] = HandCards(q);
        }
        for (int i = 0; i < BadakOpenedSlot::kSlots; ++i) {
            s.floor.push_back(SlotCards(i));
            s.owner.push_back(Floor()->GetBBukUser(i));
        }
        s.steal = M(p)->m_iStealPee;
        return s;
    }
    // The floor place of the snapshot holding the card, or -1.
    static int PlaceIn(const Snapshot& s, int card) {
        for (size_t i = 0; i < s.floor.size(); ++i)
            if (std::count(s.floor[i].begin(), s.floor[i].end(), card)) return (int)i;
        return -1;
    }
    static bool Holds(const std::vector<int>& cards, std::initializer_list<int> wanted) {
        for (int w : wanted)
            if (!std::count(cards.begin(), cards.end(), w)) return false;
        return true;
    }

    Card* C(int number) { return slots->GetDeck()->FindInFullSet(number); }
    BadakOpenedSlot* Floor() { return slots->GetFloor(); }
    UserClosedSlot* Hand(int p) { return slots->GetHand(p); }
    UserOpenedSlot* Pile(int p) { return slots->GetCaptured(p); }
    GameManager* M(int p) { return flow.Manager(p); }

    // Round `index` of a long seeded mix: jokers 0 and 3, missions off and on, both leaders,
    // computer levels 0-2 in turn, and money enough that nobody goes bankrupt.
    void SetUpMixedRound(uint64_t seed, int index) {
        TxUtil::SetRandomSeed(seed);
        g->m_i조커개수 = (index / 3) % 2 ? 3 : 0;
        g->m_b미션룰 = (index / 6) % 2;
        g->m_i현재게임선 = index % 2;
        g->m_l유저머니 = g->m_l컴머니 = 1'000'000'000;
        GameMain::SetForcedComLevel(index % 3);
    }

    static std::vector<int> Numbers(const std::vector<Card*>& cards) {
        std::vector<int> out;
        for (const Card* c : cards)
            out.push_back(c->m_iCardNum);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::vector<int> PileCards(int p) { return Numbers(Pile(p)->GetAllCards()); }
    std::vector<int> HandCards(int p) { return Numbers(Hand(p)->GetCards()); }
    std::vector<int> SlotCards(int place) { return Numbers(Floor()->GetSlot(place)->GetCards()); }
    // The floor place holding the month, or -1.
    int PlaceOf(int month) { return Floor()->FindSlotID(month); }
    int LayerCount(const std::string& name) const {
        return (int)std::count(testScene->layers.begin(), testScene->layers.end(), name);
    }
    int NodeCount(const std::string& name) const {
        return (int)std::count(testScene->nodes.begin(), testScene->nodes.end(), name);
    }
    std::vector<int64_t> Money(int payer, int payee, int units) const { return {payer, payee, units * stake}; }

    G* g = nullptr;
    eng::RefPtr<eng::Scene> scene;
    std::unique_ptr<TestScene> testScene;
    GameMain flow;
    CardSlotManager* slots = nullptr;
    Recorder rec;
    std::deque<int> userCards; // card numbers the user plays, in order; then the level-2 choice
    std::deque<int> goAnswers, presidentAnswers, junkAnswers, floorAnswers;
    std::vector<std::string> answered;
    std::vector<Snapshot> snaps;
    int frames = 0;
    int64_t stake = 0, userMoney0 = 0, comMoney0 = 0;
};

} // namespace roundtest
