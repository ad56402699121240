// The scoring model against the game: over seeded whole rounds (jokers 0 and 3, missions on
// and off, every computer level) the model is fed only what the event log tells (captures,
// steals, shakes, bombs, Go calls) and must agree with the game at every turn end on each
// pile, its points, the junk count, the score and the penalty flags, and at the round's end on
// the multiplier and the money the settlement moves.
#include <map>
#include <sstream>

#include "RoundFixture.h"
#include "round/MissionManager.h"
#include "round/model/ScoreModel.h"

namespace roundtest {
namespace {

// Builds the model's two sides from the events alone.
struct ModelFeed : RoundObserver {
    model::Side side[2];
    int turns[2] = {0, 0};
    std::function<void(int)> onTurnEnd;

    void Reset() {
        side[0] = side[1] = model::Side{};
        turns[0] = turns[1] = 0;
    }
    // The computer and the user's auto-play always use card 33 as double junk.
    void Take(int player, int card) {
        if (card == model::kCard33) side[player].pile.card33Junk = true;
        side[player].pile.Add(card);
        side[player].NoteAnimals();
    }
    void OnCapture(int player, const std::vector<int>& cards) override {
        for (int c : cards)
            Take(player, c);
    }
    void OnJunkStolen(int from, int to, int card) override {
        side[from].pile.Remove(card);
        Take(to, card);
    }
    void OnSpecialEvent(int player, RoundEventKind kind) override {
        if (kind == RoundEventKind::Shake) side[player].shakes += 1;
        if (kind == RoundEventKind::Bomb) side[player].bombs += 1;
    }
    void OnGo(int player, int count, int) override { side[player].goCount = count; }
    void OnTurnEnd(int player) override {
        turns[player] += 1;
        if (onTurnEnd) onTurnEnd(player);
    }
};

class ScoreModelDifferenceTest : public RoundTest {
  protected:
    void SetUp() override {
        RoundTest::SetUp();
        RoundObservers::Add(&feed);
    }
    void TearDown() override {
        RoundObservers::Remove(&feed);
        RoundTest::TearDown();
    }

    model::CardSet RealPile(int p) {
        model::CardSet s = 0;
        for (int c : PileCards(p))
            s |= model::Bit(c);
        return s;
    }

    // Every difference between the model and the game for player p, as text.
    void Compare(int p, const std::string& when, std::vector<std::string>& out) {
        const model::Side& s = feed.side[p];
        const UserOpenedSlot* pile = Pile(p);
        const PileScore real = pile->GetPileScore();
        const model::Points m = s.pile.Score();
        auto differ = [&](const char* what, int64_t model, int64_t game) {
            if (model == game) return;
            std::ostringstream text;
            text << when << ", player " << p << ": " << what << " model " << model << " game " << game;
            out.push_back(text.str());
        };
        differ("pile", (int64_t)s.pile.cards, (int64_t)RealPile(p));
        differ("bright points", m.gwang, real.gwang);
        differ("animal points", m.ten, real.ten);
        differ("ribbon points", m.five, real.five);
        differ("junk points", m.pee, real.pee);
        differ("junk count", s.pile.Junk(), pile->GetPeeCount());
        differ("animal count", s.pile.Tens(), pile->GetTenCount());
        differ("score", s.Score(), M(p)->m_iScore);
        differ("seven animals", s.mungBak, M(p)->m_bMungBak);
        differ("bright penalty", s.gwangBak, M(p)->m_bGwangBak);
        differ("junk penalty", s.peeBak, M(p)->m_bPeeBak);
        differ("go penalty", s.goBak, M(p)->m_bGoBak);
        differ("go count", s.goCount, M(p)->m_iGoCount);
    }

    ModelFeed feed;
};

TEST_F(ScoreModelDifferenceTest, AgreesWithTheGameTurnByTurnOverTwoThousandRounds) {
    constexpr int kRounds = 2000;
    std::vector<std::string> differences;
    std::map<std::string, int> covered; // what the rounds exercised, so a thin run shows
    int settled = 0, drawn = 0;
    g->m_bAutoPlay = 1;
    for (int round = 0; round < kRounds && differences.size() < 20; ++round) {
        SetUpMixedRound(1000 + round, round);
        feed.Reset();
        rec = Recorder();
        testScene->gameOvers = 0;
        const std::string name = "round " + std::to_string(round);
        feed.onTurnEnd = [&](int player) {
            const std::string when = name + " turn " + std::to_string(feed.turns[0] + feed.turns[1]);
            for (int p : {0, 1})
                Compare(p, when, differences);
            // The game refreshes the flags right after this report; the model does the same.
            model::AfterTurn(feed.side[1], feed.side[0]);
            (void)player;
        };
        NewRound();
        slots->CardShuffle();
        flow.StartGameReadyEffect();
        ASSERT_TRUE(RunRound()) << name << " stalled";
        ASSERT_EQ(rec.decided.size(), 1u) << name;
        for (int p : {0, 1})
            Compare(p, name + " end", differences);

        const int result = rec.decided.back();
        if (result != 0 && result != 1) {
            ++drawn;
            g->m_iNagariCount += 1; // as the scene counts drawn rounds in a row
            continue;
        }
        const int w = result;
        const model::Side& winner = feed.side[w];
        MissionManager* mission = MissionManager::GetInstance();
        // The mission's own multiplier is read from the game: the model does not choose missions.
        const int64_t multiplier =
            model::Multiplier(winner, g->m_iNagariCount, mission->m_bActive, mission->GetScale(w));
        if (multiplier != M(w)->m_lScale)
            differences.push_back(name + ": multiplier model " + std::to_string(multiplier) + " game " +
                                  std::to_string(M(w)->m_lScale));
        const int score = model::FinalScore(winner.Score(), g->m_bChongTongEnd, g->m_bThreeBBukEnd, feed.turns[w]);
        const int64_t loserMoney = w == 1 ? g->m_l컴머니 : g->m_l유저머니;
        const int64_t money = model::Settlement(g->m_i점당판돈, multiplier, score, loserMoney);
        RoundOutcome outcome = M(w)->Outcome();
        g->fn_SettleRound(outcome);
        if (money != g->m_LastSettlement.money.paid)
            differences.push_back(name + ": settlement model " + std::to_string(money) + " game " +
                                  std::to_string(g->m_LastSettlement.money.paid));
        ++settled;
        if (g->m_iNagariCount > 0) covered["after a drawn round"]++;
        g->m_iNagariCount = 0;
        if (g->m_bChongTongEnd) covered["four of a month"]++;
        if (g->m_bThreeBBukEnd) covered["three stucks"]++;
        if (winner.goCount > 0) covered["won after a Go"]++;
        if (winner.shakes + winner.bombs > 0) covered["shake or bomb"]++;
        if (winner.gwangBak || winner.peeBak || winner.goBak || winner.mungBak) covered["a penalty flag"]++;
        if (mission->m_bActive && mission->GetScale(w) > 1) covered["a mission multiplier"]++;
        if (winner.pile.Has(model::kCard33)) covered["card 33 as junk"]++;
    }
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences, the first: " << differences.front();
    std::string coverage;
    for (const auto& [what, n] : covered)
        coverage += what + " " + std::to_string(n) + "; ";
    RecordProperty("coverage", coverage);
    std::cout << "settled " << settled << ", drawn " << drawn << "; " << coverage << "\n";
    EXPECT_EQ(settled + drawn, kRounds);
    for (const char* what :
         {"won after a Go", "shake or bomb", "a penalty flag", "a mission multiplier", "card 33 as junk"})
        EXPECT_GT(covered[what], 0) << "no round exercised " << what;
}

} // namespace
} // namespace roundtest
