// Observing a round: the rules report what happens at the moment they decide it.
// Observers only listen; the round engine never formats output itself.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

// Special events of a round, as reported by OnSpecialEvent.
enum class RoundEventKind {
    Kiss,         // 쪽: the turned card matched the player's lone played card
    Stuck,        // 뻑: the turned card was the third of the month
    OwnStuck,     // 자뻑: a player took back the stuck pile he left
    DoublePair,   // 따닥: played onto a pair, turned the fourth
    CleanSweep,   // 싹쓸: the floor was emptied
    Shake,        // 흔들기
    Bomb,         // 폭탄 (three- or two-card)
    FourOfAMonth, // 총통
    ThreeStucks,  // a third stuck ends the round
    LastCardStuck // a stuck on the last card: two cards taken, no stuck counted
};

// Stable lower-case names of the kinds, for logs.
const char* RoundEventKindName(RoundEventKind kind);

// The round as settled, filled by the one who settles it (the game scene, after the result).
struct RoundEndInfo {
    int result = 9;          // 0 computer won, 1 user won, 9 drawn
    int score = 0;           // the winner's score (0 when drawn)
    int64_t multiplier = 1;  // the winner's m_lScale
    int64_t amountMoved = 0; // money that changed hands in the settlement
    int64_t userMoney = 0;
    int64_t comMoney = 0;
    bool gwangBak = false, peeBak = false, goBak = false, mungBak = false; // the winner's penalty flags
    int level = 0;                                                         // the user's level after the settlement
};

// Players: 1 user, 0 computer. Cards are card numbers (1..52).
struct RoundObserver {
    virtual ~RoundObserver() = default;
    // heapOrder: the shuffled heap, h0 first (the deal draws from the end).
    virtual void OnRoundStart(int /*roundNumber*/, int /*leader*/, const std::vector<int>& /*heapOrder*/) {}
    // floor: the twelve places with their cards after the regrouping; hands in hand order.
    virtual void OnDeal(const std::vector<std::vector<int>>& /*floor*/, const std::vector<int>& /*userHand*/,
                        const std::vector<int>& /*comHand*/) {}
    virtual void OnCardPlayed(int /*player*/, int /*card*/) {}
    virtual void OnCardTurned(int /*player*/, int /*card*/) {}
    virtual void OnCapture(int /*player*/, const std::vector<int>& /*cards*/) {}
    virtual void OnJunkStolen(int /*from*/, int /*to*/, int /*card*/) {}
    virtual void OnSpecialEvent(int /*player*/, RoundEventKind /*kind*/) {}
    virtual void OnGo(int /*player*/, int /*count*/, int /*score*/) {}
    virtual void OnStop(int /*player*/, int /*score*/) {}
    virtual void OnEventMoney(int /*payer*/, int /*payee*/, int64_t /*amount*/) {}
    // The round is decided (result 0, 1 or 9) just before the scene's game-over step.
    virtual void OnRoundDecided(int /*result*/) {}
    virtual void OnRoundEnd(const RoundEndInfo& /*info*/) {}
    // A turn of the player has ended (after the turn-end chain, before the decision).
    virtual void OnTurnEnd(int /*player*/) {}
};

// The registry of observers. Observers are not owned; remove one before it goes away.
class RoundObservers {
  public:
    static void Add(RoundObserver* observer);
    static void Remove(RoundObserver* observer);
    static bool Empty();

    // Calls the member on every observer in the list as it was when called (a copy, so observers
    // may add or remove observers, themselves too). A few observers are copied onto the stack:
    // the rules tell something many times a turn.
    template <class F, class... Args> static void Notify(F member, const Args&... args) {
        const std::vector<RoundObserver*>& list = List();
        if (list.empty()) return;
        constexpr std::size_t kOnStack = 8;
        if (list.size() <= kOnStack) {
            RoundObserver* copy[kOnStack];
            const std::size_t n = list.size();
            std::copy(list.begin(), list.end(), copy);
            for (std::size_t i = 0; i < n; ++i)
                (copy[i]->*member)(args...);
            return;
        }
        std::vector<RoundObserver*> copy = list;
        for (RoundObserver* o : copy)
            (o->*member)(args...);
    }

  private:
    static std::vector<RoundObserver*>& List();
};
