// What one player learns of the other from the other's plays, public ones only: whether it
// takes whenever it can or plays any card, and, for a player of the computer's level-2 rules,
// which hidden hands could have made the plays of this round.
#pragma once
#include <cstdint>

#include "round/model/RoundModel.h"

namespace model {

class Reading {
  public:
    static constexpr int kMaxPlays = 12;

    // A play of the read player, `card` from its hand. `before` is the position at the start of
    // the play as the reader saw it: the read player's hidden cards 0, its public blanks kept,
    // and before.turn the read player; `unseen` the cards the reader could not see then.
    void Play(const Position& before, CardSet unseen, int card);
    // A further card of the same play (a bomb's) that left the hand with it.
    void Left(int card);
    // A new round: the plays go; what they told of the style stays, for the same player.
    void NewRound();
    // A new player: nothing is known.
    void Forget();

    // The chance that the player plays any card at random rather than take whenever it can,
    // from its plays in earlier rounds and in this one, as judged now: `hidden` unknown cards
    // in its hand among `unseen`.
    double RandomChance(int hidden, CardSet unseen) const;
    // The same, now as after its last play.
    double RandomChance() const;

    // Whether the plays of this round can be checked against hands under level 2's rules:
    // some were seen, and none of them contradicts those rules on the cards known to have
    // been in the hand.
    bool Level2Like() const;
    // How many plays of this round hidden cards `hidden` (the read player's unknown cards
    // now) fail to explain under level 2's rules; plays whose hand cannot be rebuilt (a card
    // came into it since) are not counted. The count stops at `enough`.
    int Level2Misses(const uint8_t* hidden, int n, int enough = kMaxPlays) const;

    // The plays of this round whose hand can be rebuilt from `hidden` unknown cards now.
    int Rebuilt(int hidden) const;

    int Plays() const { return m_playsN; }

  private:
    struct Seen {
        Position before;
        Round round; // the same, ready for the rules
        int blanks = 0;
        CardSet unseen = 0, takes = 0; // cards that would have taken something then
        int hiddenN = 0;               // the hand's unknown cards then
        uint8_t card = 0;
    };
    // The cards known to have left the hand since play k began (its own card included).
    int KnownSince(int k, uint8_t* out) const;
    // The log of the odds "random" against "takes", for the round's plays as judged with
    // `hidden` unknown cards among `unseen`.
    double RoundEvidence(int hidden, CardSet unseen) const;
    // The plays of the round (of a choice) that fit level 2's rules on the cards known to
    // have been in the hand, or -1 when one does not.
    int Level2Fits() const;
    double Evidence(int hidden, CardSet unseen) const;
    void AfterLast(int& hidden, CardSet& unseen) const;
    bool Explains(const Seen& s, const uint8_t* hand, int n, int player) const;

    Seen m_plays[kMaxPlays];
    int m_playsN = 0;
    uint8_t m_left[kMaxPlays][4] = {}; // further cards of each play
    int m_leftN[kMaxPlays] = {};
    double m_earlier = 0; // evidence of earlier rounds
};

} // namespace model
