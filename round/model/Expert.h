// The expert: chooses from what its player may see by sampling the hidden cards (the
// opponent's hand and the deck order) consistently with it, playing every sample out on the
// model, and taking the choice worth the most money on average.
#pragma once
#include <cstdint>
#include <memory>

#include "round/model/Playout.h"
#include "round/model/Reading.h"

namespace model {

struct ExpertBudget {
    // Playouts per decision, shared among the choices; every choice is tried on the same
    // hidden deals, between the least and the most samples below.
    int playouts = 1600;
    int minSamples = 48, maxSamples = 400;
    Policy policy = Policy::Level2, opponent = Policy::Level2;
    // How the mover says Go or Stop later in the playouts of a card: going on only while the
    // opponent has next to nothing, as a search that counts the win beside the money does.
    GoRule ownGo = GoRule::Safe;
    // The chance, in percent, that a sample gives the opponent a card it is unlikely to hold
    // rather than another.
    int unlikelyPercent = 20;
    // When set, the opponent is taken to play by level 2's rules: each sample's hidden hand is
    // the first of up to `readingDraws` drawn that explains its plays of the round (else the
    // one, by chance weighted, that explains the most). Off at 1: the sharper hands did not
    // win more against level 2's rules and cost about half the thinking time again.
    std::shared_ptr<const Reading> reading;
    int readingDraws = 1;
    // Units of the stake a won round is worth beside its money (and a lost one costs), when
    // choosing a card or a floor card, and when saying Go or Stop: a Go that turns a won round
    // into a lost one costs more than the money it risks, and a card chosen on money alone
    // follows the few playouts of large multipliers.
    int winWorth = 50, goWinWorth = 60;
    // Hidden deals tried for Go or Stop (each with a few ways on after a Go).
    int goSamples = 800;
    // A card or option search stops once the best so far beats every other by this many
    // standard errors of their difference on the same deals (checked every few deals from
    // the least samples on); 0 tries every deal.
    double clearBy = 3.0;

    int SamplesFor(int choices) const {
        const int s = choices > 0 ? playouts / choices : maxSamples;
        return s < minSamples ? minSamples : s > maxSamples ? maxSamples : s;
    }
};

// `view` is the position as the mover sees it: its own hand, the floor, both piles and
// counts. The opponent's hand and the deck in it are ignored; `unseen` are the cards that can
// be in them (the opponent's bomb blanks, which are public, stay in view.hand).
// How the opponent plays, judged from all its plays seen: the share that took something. A
// player well below one who takes whenever it can is played out as choosing at random, and
// what it passed up tells nothing of its hand.
struct OpponentStyle {
    int plays = 0, captures = 0;
    void Note(bool captured) {
        ++plays;
        captures += captured ? 1 : 0;
    }
    bool Careless() const { return plays >= 8 && captures * 100 < plays * 70; }
    void Apply(ExpertBudget& budget) const;
};

// The search against an opponent who plays any card: it is played out so, and what it passed
// up tells nothing of its hand. Such a player loses most rounds and wins the few it does from a
// Go that turns or a card that reached for more than the round needed, so the win counts far
// beside the money: the expert stops at its first chance unless going on is safe, and plays for
// the points it needs, as it then does later in its playouts. The playouts are cheap against a
// random player; twice as many fit the time.
void AgainstCareless(ExpertBudget& budget);

// A whole position as its mover sees it: the opponent's cards (but its public blanks) and the
// deck are blanked out, and the cards that may be in them are returned.
CardSet HideFromMover(Position& v);

// One hidden deal for player `me`: the opponent's unknown cards (its public blanks kept) and
// the deck, drawn from `unseen`; a card the opponent is unlikely to hold goes to its hand only
// with that chance in percent.
void SampleHidden(const Position& view, int me, CardSet unseen, Rng& rng, int unlikelyPercent, Position& out);
// The same as the search samples under `budget` (its unlikely cards, or its reading).
void SampleHidden(const Position& view, int me, CardSet unseen, Rng& rng, const ExpertBudget& budget, Position& out);

// What a play tells of the hand it came from: when `card` takes nothing, the cards of the
// months on the floor (and the bonus cards) that player could have taken with instead.
CardSet PassedUp(const Round& before, int card);

int ExpertCard(const Position& view, CardSet unseen, const ExpertBudget& budget, uint64_t seed);
bool ExpertGo(const Position& view, CardSet unseen, const ExpertBudget& budget, uint64_t seed);

// The best of a few positions for player `me` (the index): each is what one answer to a
// choice in the middle of a turn leaves, seen by `me` as above, all tried on the same hidden
// deals. A position whose round is over at once counts its scores as they stand.
constexpr int kMaxOptions = 4;

// What taking floor cards `first` and `second` (-1 for none) of `place` in the middle of
// `me`'s turn leaves, handed on as the next decision: `me`'s Go or Stop when the take reaches
// its points, else the other's turn. Card 33 taken is of the kind given. The rest of the turn
// (the other place, steals) is the same for every answer and left out.
Position AfterTaking(const Position& view, int me, int place, int first, int second, bool card33Junk);
int ExpertBest(const Position* options, int count, int me, CardSet unseen, const ExpertBudget& budget, uint64_t seed);

// One decision's search, taken a few hidden deals at a time so that it can be spread over
// frames; its totals are kept between the steps. Once every deal is tried its answer is the
// one-call function's for the same position, budget and seed (those are loops over it).
class ExpertSearch {
  public:
    static ExpertSearch Card(const Position& view, CardSet unseen, const ExpertBudget& budget, uint64_t seed);
    static ExpertSearch Go(const Position& view, CardSet unseen, const ExpertBudget& budget, uint64_t seed);
    static ExpertSearch Best(const Position* options, int count, int me, CardSet unseen, const ExpertBudget& budget,
                             uint64_t seed);
    // Tries up to `deals` more hidden deals; true once all of them are tried.
    bool Step(int deals);
    bool Done() const { return m_done >= m_samples; }
    int DealsLeft() const { return m_samples - m_done; }
    int DealsTried() const { return m_done; }
    // When done: the card (Card), 1 for Go and 0 for Stop (Go), the option's index (Best).
    int Answer() const;

  private:
    enum class Kind { Card, Go, Best };
    static constexpr int kTotals = kHandCards > kMaxOptions ? kHandCards : kMaxOptions;
    ExpertSearch(Kind kind, int me, CardSet unseen, const ExpertBudget& budget, uint64_t seed);
    Kind m_kind;
    int m_me;
    ExpertBudget m_budget;
    uint8_t m_pool[64];
    int m_poolN;
    Rng m_deals;
    Position m_positions[kMaxOptions]; // the view (Card, Go) or the options (Best)
    int m_count = 0;                   // choices (Card) or options (Best)
    int m_choices[kHandCards] = {};
    int64_t m_total[kTotals] = {}; // by choice; for Go, Stop then each way on after a Go
    // Sums of products of two choices' worths on the same deal, for the spread of differences.
    int64_t m_cross[kTotals][kTotals] = {};
    void Note(const int64_t* worth);
    bool Clear() const;
    int m_samples = 0, m_done = 0;
    int m_fixed = 0; // the answer when there is nothing to search
};

} // namespace model
