// A whole round as plain values, for thinking ahead: the deal, the plays, the deck turn, the
// captures, steals and special events, Go and Stop, as the game plays them. Fixed arrays only,
// so a playout allocates nothing. The caller answers the choices: the card to play and Go/Stop;
// the floor card and card 33 follow the computer's rules (both players), as under auto-play.
#pragma once
#include <cstdint>

#include "round/model/ScoreModel.h"

namespace model {

enum class Ev : uint8_t { Play, Turn, Capture, Steal, Special, Money, Go, Stop, TurnEnd, Decided };

// Special kinds, numbered as the game's round events.
enum Special : int8_t {
    kKiss,
    kStuck,
    kOwnStuck,
    kDoublePair,
    kCleanSweep,
    kShake,
    kBomb,
    kFour,
    kThreeStucks,
    kLastStuck
};

struct Event {
    Ev kind;
    int8_t player; // Steal: the player giving; Money: the payer
    int8_t a;      // card; Steal: the taker; Special: its kind; Money: the payee; Go: count; Stop and TurnEnd: score
    int8_t b;      // Steal: the card; Go: the score; TurnEnd: the other player's score
    int32_t units; // Money: units of the stake
};

using Sink = void (*)(void* context, const Event& event);

constexpr int kPlaces = 12, kPlaceCards = 12, kHandCards = 20;

// A round between turns, as plain values: what a thinking player starts a search from.
struct Position {
    uint8_t floor[kPlaces][kPlaceCards] = {};
    uint8_t floorN[kPlaces] = {};
    int8_t stuckBy[kPlaces] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    uint8_t hand[2][kHandCards] = {};
    uint8_t handN[2] = {};
    uint8_t deck[64] = {}; // in draw order
    int deckN = 0;
    Side side[2];
    int turns[2] = {0, 0}, stucks[2] = {0, 0}, needed[2] = {7, 7};
    int leader = 0, turn = 0;
    bool card33Junk = false;
    CardSet mission = 0;
    bool goStop = false; // the mover is to say Go or Stop rather than play
    // Cards each player is unlikely to hold: of months it could have taken when it played a
    // card that took nothing. Only a thinking player's guess; the rules ignore it.
    CardSet unlikely[2] = {0, 0};
};

class Round {
  public:
    enum class Need : uint8_t { Card, GoStop, Over };
    // Parts of the rules the model leaves to the game; a round that reaches one stops there.
    enum class Unmodelled : uint8_t { None, FourInUserHand };

    static constexpr int kPlaces = model::kPlaces, kPlaceCards = model::kPlaceCards, kHandCards = model::kHandCards;

    // floor: the twelve places after the deal's regrouping; hands in hand order (user sorted);
    // draws: the deck in draw order; missionCards: the cards marked by the round's mission;
    // card33Junk: card 33 keeps the kind it was last given, so it may come to the deal as junk.
    void Deal(const uint8_t floor[kPlaces][kPlaceCards], const uint8_t floorCount[kPlaces], const uint8_t* userHand,
              int userCount, const uint8_t* comHand, int comCount, const uint8_t* draws, int drawCount, int leader,
              CardSet missionCards, bool card33Junk = false, Sink sink = nullptr, void* context = nullptr);

    // Starts from a position between turns (no events are reported).
    void Set(const Position& position);
    // Replaces player p's hand (in hand order), as a guess at a hidden one.
    void SetHand(int p, const uint8_t* cards, int count);
    // The whole position between turns (every hidden card included).
    Position Snapshot() const;

    Need Next() const { return m_need; }
    int ToMove() const { return m_turn; }
    Unmodelled Stopped() const { return m_unmodelled; }
    int Result() const { return m_result; } // 0, 1 or 9 once over
    bool ThreeStucksEnd() const { return m_threeStucks; }
    bool FourOnFloorEnd() const { return m_fourOnFloor; }
    // Plays a card of the mover's hand (its number); false when it is not in the hand.
    bool Play(int card);
    void Decide(bool go);

    const Side& Player(int p) const { return m_side[p]; }
    int Turns(int p) const { return m_turns[p]; }
    int HandCount(int p) const { return m_handN[p]; }
    int HandCard(int p, int i) const { return m_hand[p][i]; }
    int DeckCount() const { return m_deckN; }
    // Whether playing this card of the mover's hand takes something (or is a bonus or blank).
    bool Captures(int card) const { return card >= 49 || FindMonth(kCards[card].month) >= 0; }
    // Cards of this month on the floor (bonus cards not counted).
    int FloorMonthCount(int month) const;
    // Units of the stake paid to p during the round (first-turn bombs, stucks, kisses), less those p paid.
    int Paid(int p) const { return m_paid[p]; }
    // Card 33's kind as last given, wherever it lies.
    bool Card33Junk() const { return m_33junk; }

  private:
    void Emit(Ev kind, int player, int a = 0, int b = 0, int units = 0);
    void Pay(int payee, int units);
    int FindMonth(int month) const;
    int FirstEmpty() const;
    int AddToFloor(int card);
    void PutOn(int place, int card);
    int TakeFrom(int place, int index);
    int TakeBonus(int place);
    int MonthCount(int place) const;
    int HandMonthCount(int p, int month) const;
    void RemoveFromHand(int p, int index);
    int FindInHand(int p, int card) const;
    int DrawDeck();
    void Capture(int p, int card, bool fromFloor = false);
    void StealOne(int p, int value);

    void FloorBonus();
    void StartTurn(int p);
    void DeckTurn();
    void Resolve();
    void TakeSlot(int place);
    void TakeBoth(int place);
    void TakeSame(int place);
    void Choose(int place);
    void TakeAt(int place, int index);
    void TakeAll(int place);
    void FinalRemain();
    void Steals();
    void EndTurn();
    void GameOverCheck();
    void Switch();
    void Over(int result);
    void Rearrange();

    uint8_t m_floor[kPlaces][kPlaceCards];
    uint8_t m_floorN[kPlaces];
    uint8_t m_month[kPlaces];
    int8_t m_stuckBy[kPlaces];
    uint8_t m_hand[2][kHandCards];
    uint8_t m_handN[2];
    uint8_t m_deck[64];
    int m_deckN = 0;
    Side m_side[2];
    int m_turns[2] = {0, 0};
    int m_stucks[2] = {0, 0};
    int m_needed[2] = {7, 7};
    int m_leader = 0, m_turn = 0;
    int m_put = -1, m_turned = -1, m_steal = 0;
    int m_result = 9;
    int m_paid[2] = {0, 0};
    bool m_threeStucks = false, m_fourOnFloor = false;
    CardSet m_mission = 0;
    bool m_33junk = false;
    Need m_need = Need::Over;
    Unmodelled m_unmodelled = Unmodelled::None;
    Sink m_sink = nullptr;
    void* m_context = nullptr;
};

} // namespace model
