// The round model against the game: each seeded round is played by the game (the user on
// auto-play, the computer at a forced level), then replayed on the model from the same deal
// with the same choices (the cards played, Go or Stop). Every event the model reports (plays,
// turned cards, captures, steals, special events, event money, Go, Stop, each turn's end with
// both scores, the result) must equal the game's log in order, and at the end the penalty
// flags, the multiplier and the money the settlement moves must agree.
#include <map>
#include <sstream>

#include "RoundFixture.h"
#include "round/MissionManager.h"
#include "round/model/Playout.h"
#include "round/model/RoundModel.h"

namespace roundtest {
namespace {

// Prints an event for failure messages. kind is used as an index into kNames, so the names must
// stay in the order of model::Ev, with one entry for each kind. A capture of card 5 by player 1
// reads "capture p1 5 0 0".
std::string Describe(const model::Event& e) {
    static const char* const kNames[] = {"play",  "turn", "capture", "steal",    "special",
                                         "money", "go",   "stop",    "turn end", "decided"};
    std::ostringstream text;
    // player, a and b are cast to int because an int8_t would be streamed as a character.
    text << kNames[(int)e.kind] << " p" << int(e.player) << " " << int(e.a) << " " << int(e.b) << " " << e.units;
    return text.str();
}

// Fields a kind does not use are compared too, so both sides must leave them at the same value;
// Add fills them with 0.
bool Same(const model::Event& x, const model::Event& y) {
    return x.kind == y.kind && x.player == y.player && x.a == y.a && x.b == y.b && x.units == y.units;
}

// The game's log in the model's terms.
struct GameLog : RoundObserver {
    std::vector<model::Event> events;
    std::vector<int> heap;
    std::vector<std::vector<int>> floor;
    std::vector<int> hands[2];
    int leader = 0;
    // The divisor that turns event money into units, so it must never be 0. The test sets it
    // before each round starts.
    int64_t stake = 1;
    // Both callbacks are called without a check, and an empty std::function throws, so they must
    // be set before the log is registered as an observer.
    std::function<std::pair<int, int>()> scores; // user, computer at a turn end
    std::function<model::CardSet()> marked;      // the cards the mission marked
    model::CardSet mission = 0;

    // player, a and b are narrowed to int8_t, so only values from -128 to 127 survive; units stays
    // an int.
    void Add(model::Ev kind, int player, int a = 0, int b = 0, int units = 0) {
        events.push_back(model::Event{kind, int8_t(player), int8_t(a), int8_t(b), units});
    }
    // Drops the previous round's events and mission cards, so the log holds one round at a time.
    // The stake and the callbacks stay as they were set.
    void OnRoundStart(int, int lead, const std::vector<int>& order) override {
        events.clear();
        mission = 0;
        leader = lead;
        heap = order;
    }
    void OnDeal(const std::vector<std::vector<int>>& places, const std::vector<int>& user,
                const std::vector<int>& com) override {
        floor = places;
        hands[1] = user;
        hands[0] = com;
    }
    void OnCardPlayed(int p, int c) override {
        // While no card is marked the set stays 0 and is read again at each later play; once it is
        // not empty it is kept for the rest of the round.
        if (events.empty() || mission == 0) mission = marked(); // marked before the first play
        Add(model::Ev::Play, p, c);
    }
    void OnCardTurned(int p, int c) override { Add(model::Ev::Turn, p, c); }
    void OnCapture(int p, const std::vector<int>& cards) override {
        for (int c : cards)
            Add(model::Ev::Capture, p, c);
    }
    void OnJunkStolen(int from, int to, int card) override { Add(model::Ev::Steal, from, to, card); }
    // The kind travels in a as a number; the test casts it back to RoundEventKind to count
    // coverage.
    void OnSpecialEvent(int p, RoundEventKind kind) override { Add(model::Ev::Special, p, int(kind)); }
    void OnEventMoney(int payer, int payee, int64_t amount) override {
        // Money is compared in whole stakes: with a stake of 100, 300 becomes 3 units. An amount
        // that does not divide evenly, such as 250, becomes -1 so that rounding cannot hide it.
        Add(model::Ev::Money, payer, payee, 0, amount % stake ? -1 : int(amount / stake));
    }
    void OnGo(int p, int count, int score) override { Add(model::Ev::Go, p, count, score); }
    void OnStop(int p, int score) override { Add(model::Ev::Stop, p, score); }
    void OnTurnEnd(int p) override {
        // The order is user first, then computer, whichever player's turn ended.
        const auto [user, com] = scores();
        Add(model::Ev::TurnEnd, p, user, com);
    }
    void OnRoundDecided(int result) override { Add(model::Ev::Decided, result, result); }
};

class RoundModelDifferenceTest : public RoundTest {
  protected:
    // The base comes first because it creates the slots and managers the callbacks read. The
    // callbacks look the values up at each call, so they see the state of that moment.
    void SetUp() override {
        RoundTest::SetUp();
        log.scores = [this] { return std::pair<int, int>{M(1)->m_iScore, M(0)->m_iScore}; };
        log.marked = [this] {
            model::CardSet s = 0;
            // The lookup result is used without a null check, so the full set must hold every
            // number from 1 to 51, even for a round dealt without jokers.
            for (int n = 1; n <= 51; ++n)
                if (slots->GetDeck()->FindInFullSet(n)->m_bMission) s |= model::Bit(n);
            return s;
        };
        RoundObservers::Add(&log);
    }
    // The log is removed before the base clears the table, so no event can reach callbacks whose
    // objects are gone.
    void TearDown() override {
        RoundObservers::Remove(&log);
        RoundTest::TearDown();
    }

    // Replays the logged round on the model; the first difference, or empty.
    // level2[p]: player p played by the level-2 rules, which the model's own must then choose.
    std::string Replay(model::Round& round, std::vector<model::Event>& out, bool card33Junk,
                       const bool level2[2] = nullptr) {
        // Zero-filled, so places the game did not log count as empty. Each logged place must hold
        // at most kPlaceCards cards, the width of a row.
        uint8_t floor[model::Round::kPlaces][model::Round::kPlaceCards] = {};
        uint8_t counts[model::Round::kPlaces] = {};
        for (size_t s = 0; s < log.floor.size() && s < (size_t)model::Round::kPlaces; ++s) {
            counts[s] = uint8_t(log.floor[s].size());
            for (size_t i = 0; i < log.floor[s].size(); ++i)
                floor[s][i] = uint8_t(log.floor[s][i]);
        }
        // The first 28 cards from the heap's end are the 8 floor cards and two hands of 10. With a
        // heap of 48, i = 28 reads heap[19] and the last step reads heap[0], which gives 20 draws.
        std::vector<uint8_t> hands[2], draws;
        for (int p : {0, 1})
            hands[p].assign(log.hands[p].begin(), log.hands[p].end());
        // The deal draws from the heap's end: the deck is what remains, last first.
        for (size_t i = 28; i < log.heap.size(); ++i)
            draws.push_back(uint8_t(log.heap[log.heap.size() - 1 - i]));
        const model::CardSet mission = log.mission;
        out.clear();
        // The lambda captures nothing; the vector to fill comes back through the context pointer,
        // which is the &out given to Deal.
        auto sink = [](void* context, const model::Event& e) {
            static_cast<std::vector<model::Event>*>(context)->push_back(e);
        };
        round.Deal(floor, counts, hands[1].data(), (int)hands[1].size(), hands[0].data(), (int)hands[0].size(),
                   draws.data(), (int)draws.size(), log.leader, mission, card33Junk, sink, &out);
        const std::vector<model::Event>& real = log.events;
        while (round.Next() != model::Round::Need::Over) {
            // The model has reported k events and now waits, so the game's event k must be the
            // choice it needs. After 12 model events, real[12] has to be the play or the Go or
            // Stop that comes next.
            const size_t k = out.size();
            if (k >= real.size()) return "the model wants a choice after the game's log ended";
            const model::Event& next = real[k];
            if (round.Next() == model::Round::Need::Card) {
                if (next.kind != model::Ev::Play || next.player != round.ToMove())
                    return "at event " + std::to_string(k) + " the model plays, the game has " + Describe(next);
                // Level2Card is asked before Play, while the model still stands at the position
                // the choice was made from. A null level2 turns this check off.
                if (level2 && level2[round.ToMove()]) {
                    ++level2Plays;
                    if (const int mine = model::Level2Card(round); mine != next.a)
                        return "at event " + std::to_string(k) + " the model's level 2 plays " + std::to_string(mine) +
                               ", the game's " + std::to_string(next.a);
                }
                if (!round.Play(next.a)) return "card " + std::to_string(next.a) + " is not in the model's hand";
            } else {
                if ((next.kind != model::Ev::Go && next.kind != model::Ev::Stop) || next.player != round.ToMove())
                    return "at event " + std::to_string(k) + " the model asks Go or Stop, the game has " +
                           Describe(next);
                round.Decide(next.kind == model::Ev::Go);
            }
        }
        // An empty result here does not mean the round matched: the model gave up on it, so the
        // caller has to look at Stopped() as well.
        if (round.Stopped() != model::Round::Unmodelled::None) return {};
        // Runs to the longer of the two lists, so an extra event at the end of either one is also
        // a difference, shown against "(none)".
        for (size_t k = 0; k < std::max(out.size(), real.size()); ++k) {
            const bool both = k < out.size() && k < real.size();
            if (both && Same(out[k], real[k])) continue;
            std::string context;
            // Shows up to six events before the difference. The test on k keeps the unsigned
            // subtraction from wrapping when k is below 6, and real[j] exists because everything
            // before k matched.
            for (size_t j = k >= 6 ? k - 6 : 0; j < k; ++j)
                context += Describe(real[j]) + "; ";
            return "event " + std::to_string(k) + ": model " + (k < out.size() ? Describe(out[k]) : "(none)") +
                   ", game " + (k < real.size() ? Describe(real[k]) : "(none)") + " after " + context;
        }
        return {};
    }

    GameLog log;
    int level2Plays = 0;
};

// Plays each round in the game, replays it on the model, then compares the end-of-round flags,
// multiplier and settlement. Differences are collected rather than asserted at once, and the loop
// ends when ten or more have been found.
TEST_F(RoundModelDifferenceTest, ReplaysEveryEventOfTwoThousandSeededRounds) {
    constexpr int kRounds = 2000;
    std::vector<std::string> differences;
    std::map<std::string, int> skipped, covered;
    int compared = 0;
    // With auto-play on, Drive leaves the user's cards to the game instead of calling
    // PlayUserCard.
    g->m_bAutoPlay = 1;
    model::Round round;
    std::vector<model::Event> events;
    for (int r = 0; r < kRounds && differences.size() < 10; ++r) {
        // Must come before NewRound and the shuffle, which work from these settings. For r = 8 it
        // gives seed 5008, no jokers, missions on, the computer leading and computer level 2.
        SetUpMixedRound(5000 + r, r);
        rec = Recorder();
        // RunRound stops as soon as this is above 0, so a count left from the last round would end
        // the new one at once.
        testScene->gameOvers = 0;
        log.stake = g->m_i점당판돈;
        const std::string name = "round " + std::to_string(r) + " (seed " + std::to_string(5000 + r) + ")";
        NewRound();
        // Card 33 keeps the kind the last round gave it: the model is told, as it sees the card.
        // Every fourth round starts with it as printed, as the first round of a game does.
        Card* card33 = slots->GetDeck()->FindInFullSet(model::kCard33);
        if (r % 4 == 0) {
            card33->m_bPee = false;
            card33->m_bTen = true;
        }
        const bool card33Junk = card33->m_bPee;
        if (card33Junk) covered["card 33 dealt as junk"]++;
        slots->CardShuffle();
        flow.StartGameReadyEffect();
        ASSERT_TRUE(RunRound()) << name << " stalled";

        // Indexed by player, 0 being the computer. r % 3 has to follow the level that
        // SetUpMixedRound forces.
        const bool level2[2] = {r % 3 == 2, true}; // the computer's forced level; the user's auto-play
        const std::string why = Replay(round, events, card33Junk, level2);
        if (round.Stopped() == model::Round::Unmodelled::FourInUserHand) {
            skipped["four of a month in the user's hand (the game asks the player)"]++;
            continue;
        }
        if (!why.empty()) {
            differences.push_back(name + ": " + why);
            continue;
        }
        ++compared;
        const int w = round.Result();
        for (const model::Event& e : events)
            if (e.kind == model::Ev::Special) covered[RoundEventKindName(RoundEventKind(e.a))]++;
        // Without a winner there are no penalties, multiplier or settlement to compare.
        if (w != 0 && w != 1) {
            covered["drawn"]++;
            continue;
        }
        const model::Side& winner = round.Player(w);
        auto flag = [&](const char* what, bool model, bool game) {
            if (model != game)
                differences.push_back(name + ": " + what + " model " + std::to_string(model) + " game " +
                                      std::to_string(game));
        };
        flag("seven animals", winner.mungBak, M(w)->m_bMungBak);
        flag("bright penalty", winner.gwangBak, M(w)->m_bGwangBak);
        flag("junk penalty", winner.peeBak, M(w)->m_bPeeBak);
        flag("go penalty", winner.goBak, M(w)->m_bGoBak);
        MissionManager* mission = MissionManager::GetInstance();
        // The mission's own multiplier is read from the game: the model does not choose missions.
        const int64_t multiplier =
            model::Multiplier(winner, g->m_iNagariCount, mission->m_bActive, mission->GetScale(w));
        if (multiplier != M(w)->m_lScale)
            differences.push_back(name + ": multiplier model " + std::to_string(multiplier) + " game " +
                                  std::to_string(M(w)->m_lScale));
        const int score =
            model::FinalScore(winner.Score(), round.FourOnFloorEnd(), round.ThreeStucksEnd(), round.Turns(w));
        // The last argument is the loser's money. It has to be read before fn_SettleRound, which
        // moves it.
        const int64_t money =
            model::Settlement(g->m_i점당판돈, multiplier, score, w == 1 ? g->m_l컴머니 : g->m_l유저머니);
        RoundOutcome outcome = M(w)->Outcome();
        g->fn_SettleRound(outcome);
        if (money != g->m_LastSettlement.money.paid)
            differences.push_back(name + ": settlement model " + std::to_string(money) + " game " +
                                  std::to_string(g->m_LastSettlement.money.paid));
        if (winner.goCount > 0) covered["won after a Go"]++;
    }
    std::string report;
    for (const auto& [what, n] : skipped)
        report += "skipped " + std::to_string(n) + ": " + what + "; ";
    for (const auto& [what, n] : covered)
        report += what + " " + std::to_string(n) + "; ";
    report += "plays checked against the model's level 2 " + std::to_string(level2Plays) + "; ";
    std::cout << "compared " << compared << " rounds; " << report << "\n";
    RecordProperty("coverage", report);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences, the first: " << differences.front();
    for (const std::string& d : differences)
        ADD_FAILURE() << d;
    int skippedTotal = 0;
    for (const auto& [what, n] : skipped)
        skippedTotal += n;
    // Also fails when the loop ended early or a round was dropped for a difference, since those
    // rounds are in neither count.
    EXPECT_EQ(compared + skippedTotal, kRounds);
    EXPECT_LT(skippedTotal, kRounds / 20) << "the model must cover nearly every round";
    EXPECT_GT(level2Plays, kRounds * 10);
    // These strings must equal what RoundEventKindName returns; a name that was never counted is
    // inserted with 0 and fails.
    for (const char* kind : {"kiss", "stuck", "double_pair", "clean_sweep", "shake", "bomb"})
        EXPECT_GT(covered[kind], 0) << "no compared round had " << kind;
}

} // namespace
} // namespace roundtest
