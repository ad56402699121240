// The turn engine of one player (1 user, 0 computer): plays a hand card, turns over the
// deck, resolves the captures and special events and runs the turn-end chain. Every step
// starts an animation, effect or popup and continues in its completion callback.
#pragma once
#include <cstdint>
#include <functional>
#include <type_traits>
#include <vector>

#include "economy/G.h"
#include "engine/Ref.h"
#include "engine/Types.h"

namespace eng {
class Node;
}

class AppManager;
class Card;
class BadakClosedSlot;
class BadakOpenedSlot;
class UserClosedSlot;
class UserOpenedSlot;
class RoundScene;
class GameMain;

class GameManager : public eng::Ref {
  public:
    using Next = std::function<void()>;

    // Event money, in stakes, paid by the opponent: a kiss, double pair, stuck or bomb on the
    // first turn, and two stucks in the first two turns.
    static constexpr int kFirstTurnEventUnits = 7;
    static constexpr int kTwoStucksUnits = 14;
    // The score at which a player may call Go or Stop.
    static constexpr int kStopScore = 7;

    // Returns the engine holding one reference for its creator (kept in G for the process).
    static GameManager* create(int user);
    explicit GameManager(int user);
    ~GameManager() override;

    void init_game_manager();
    void SetScene(RoundScene* scene) { m_pScene = scene; }
    void SetGameMain(GameMain* main) { m_pGameMain = main; }

    // --- playing a hand card ---
    void UserTurnStart();
    void UserCardSelect(int index);
    void onCompleteUserCardSelect(Card* card);
    void UserSelectCardPutDown(Card* card);
    void UserSelectBonusCardPutDown(Card* card);
    void UserSelectThreeCardPutDown(Card* card);
    void onShakeComplete(Card* card, int first, int second);
    void UserSelectSpecialBombCardPutDown(Card* card);
    void onToPlayerFromTable(Card* card);

    // --- the computer player's card choice (indexes into the hand) ---
    int ComAILevel0();
    int ComAILevel1();
    int ComAILevel2();
    // The user's auto-play: the level chosen for it (2 unless a simulation set another).
    int UserAutoChoice();
    // Plays the auto-play's card for the user; the expert may think first (see ComThinker).
    void PlayAutoChoice();

    // --- deck flip and capture resolution ---
    void UserBadakCardTurn();
    void UserBadakTurnCardPutDown(Card* card);
    void UserBadakTurnBonusCardPutDown(Card* card);
    void UserBadakCardGet();
    void BadakSlotCardGet(int slot, Next next);
    void BadakSlotCardCheckGet(int slot, Next next);
    void BadakSlotCardAllGet(int slot, Next next);
    void BadakSlotCardSelect(int slot, Next next);
    void BadakSlotCardSelectCommon(int slot, int index, Next next);
    void BadakSlotCardGetBySelectIndex(int slot, int index, Next next);
    void LastTurnBBukCardGet(int slot, Next next);
    void ReceivePee();
    void set_event_money(int units);

    // --- turn end ---
    void CheckFinalTurnRemainCard();
    void CheckSSakssl();
    void CheckReceivePee();
    void CheckGwang();
    void CheckGodori();
    void CheckHongDan();
    void CheckChungDan();
    void CheckChoDan();
    void CheckGodoriBisang();
    void CheckHongDanBisang();
    void CheckChungDanBisang();
    void CheckChoDanBisang();
    void UserTurnEnd();
    void CalcScale();
    // What the settlement reads: score, multiplier with its factors, penalties, points by kind.
    RoundOutcome Outcome() const;

    // The twelve shown-once flags, in this order.
    enum ShownFlag {
        kShownGwang3Bi,
        kShownGwang3,
        kShownGwang4,
        kShownGwang5,
        kShownGodori,
        kShownHongDan,
        kShownChungDan,
        kShownChoDan,
        kAlertGodori,
        kAlertHongDan,
        kAlertChungDan,
        kAlertChoDan,
        kShownCount
    };

    AppManager* m_pAppManager = nullptr;
    int32_t m_iUser;
    int32_t m_iPutSlot = -1;
    int32_t m_iTurnSlot = -1;
    int32_t m_iTurnCount = 0;
    int32_t m_iBBukCount = 0;
    int32_t m_iShakeCount = 0;
    int32_t m_iBombCount = 0;
    int32_t m_iGoCount = 0;
    int32_t m_iScore = 0;
    int32_t m_iViDuvuScore = kStopScore;
    int32_t m_iStealPee = 0;
    bool m_bShown[kShownCount] = {};
    bool m_bMungBak = false;
    bool m_bGoBak = false;
    bool m_bGwangBak = false;
    bool m_bPeeBak = false;
    bool m_bChongTongGo = false;
    int64_t m_lScale = 1;
    // The mission's share of m_lScale at the last CalcScale (1 when none applied).
    bool m_bMissionScaled = false;
    int64_t m_lMissionScale = 1;
    int32_t m_iNagariScale = 1, m_iShakeScale = 1, m_iBombScale = 1, m_iMungScale = 1, m_iGoScale = 1,
            m_iGwangBakScale = 1, m_iPeeBakScale = 1, m_iGoBakScale = 1;
    RoundScene* m_pScene = nullptr;
    GameMain* m_pGameMain = nullptr;
    BadakClosedSlot* m_pDeck = nullptr;
    BadakOpenedSlot* m_pFloor = nullptr;
    UserClosedSlot* m_pHand = nullptr;
    UserOpenedSlot* m_pCaptured = nullptr;
    UserClosedSlot* m_pOppHand = nullptr;
    UserOpenedSlot* m_pOppCaptured = nullptr;

  private:
    int MonthCount(int slot) const;
    void Decide33(Card* card, Next next);
    void TakeAt(int slot, int index, Next next);
    void TakeNow(int slot, int index, Next next);
    bool HandEmpty() const;
    void LandOnFloor(Card* card, bool emphasis, Next next);
    void FinishBomb(int blanks);
    void AfterBombAnnouncement();
    void ObtainCard(Card* card, Next next);
    void StealCard(Card* card, Next next);
    void FlyToPile(Card* card, eng::Vec2 target, bool notify, Next next);
    void FilePending();
    void FileCard(Card* card, bool notify); // into this player's pile, told to observers if `notify`
    void ContinueAllGet();
    void StuckAnnouncement(Next next);
    void ShowPopupThen(int kind, Next next);
    void ShowMoneyThen(int kind, Next next);
    void ShowCombination(ShownFlag flag, int kind, Next next);
    void ShowAlert(ShownFlag flag, int kind, Next next);
    void NotifyCapture(Card* card);
    void CollectDeckCard();
    // A missing object must not stall the chain: without it the step continues at once. The
    // fallback is taken by reference: it runs here or not at all, so it is never copied.
    template <class F> void AddNode(eng::Node* node, F&& fallback) {
        if (node)
            addToScene(node, false);
        else
            runFallback(fallback);
    }
    template <class F> void AddLayer(eng::Node* layer, F&& fallback) {
        if (layer)
            addToScene(layer, true);
        else
            runFallback(fallback);
    }
    template <class F> static void runFallback(F& fallback) {
        if constexpr (std::is_null_pointer_v<std::decay_t<F>>)
            return;
        else if constexpr (std::is_same_v<std::decay_t<F>, Next>) {
            if (fallback) fallback();
        } else
            fallback();
    }
    void addToScene(eng::Node* node, bool layer);

    // Bomb blanks created this round; the engine holds them (they are not in the deck's set).
    std::vector<eng::RefPtr<Card>> m_vBombBlanks;
    // The card of a capture as told to observers, kept so that telling does not allocate.
    std::vector<int> m_vCaptureNotice;
    // The continuations of the flight to the pile and of taking a whole floor slot, kept here
    // while they wait so that each step's callback is small (no copy, no allocation).
    struct Filing {
        bool pending = false;
        bool notify = false;
        Card* card = nullptr;
        Next next;
    } m_filing;
    struct AllGet {
        bool pending = false;
        int slot = -1;
        Next next;
    } m_allGet;
};

// Multiplier from its factors: the product of the eight factors, times the mission
// multiplier when one applies; 64-bit, capped at 999,999,999,999, never below 1.
struct ScaleFactors {
    int32_t nagari = 1, shake = 1, bomb = 1, mung = 1, go = 1, gwangBak = 1, peeBak = 1, goBak = 1;
};
ScaleFactors ComputeScaleFactors(int nagariCount, int shakeCount, int bombCount, int goCount, bool mungBak,
                                 bool gwangBak, bool peeBak, bool goBak);
int64_t ComputeScale(const ScaleFactors& f, bool missionApplies, int64_t missionScale);
