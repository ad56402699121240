// The driver itself: refusals before anything starts, the summary, the same game from the
// same seed, and script actions carried out through the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <unistd.h>

#include "Harness.h"
#include "app/driver/DriverScript.h"
#include "engine/Engine.h"

namespace fs = std::filesystem;

namespace {

std::string FullDeckExcept(int dropped, int duplicate) {
    std::string s;
    for (int n = 1; n <= 51; ++n) {
        if (n == dropped) continue;
        s += (s.empty() ? "" : ",") + std::to_string(n);
    }
    if (duplicate > 0) s += "," + std::to_string(duplicate);
    return s;
}

struct Refusal {
    const char* name;
    std::vector<std::string> args;
    const char* script; // written to a file and passed with --script when not null
    const char* message;
};

class Refused : public testing::TestWithParam<Refusal> {};

TEST_P(Refused, BeforeAnythingStartsWithExitCodeTwo) {
    const Refusal& c = GetParam();
    const fs::path dir = fs::temp_directory_path() / ("gostop-refusal-" + std::string(c.name));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> args = {"--headless", "--rounds",      "1", "--save-dir", (dir / "save").string(),
                                     "--assets",   GOSTOP_ASSET_DIR};
    args.insert(args.end(), c.args.begin(), c.args.end());
    if (c.script) {
        std::ofstream(dir / "script") << c.script;
        args.push_back("--script");
        args.push_back((dir / "script").string());
    }
    RunResult r = RunGostopRaw(args);
    EXPECT_EQ(r.code, 2) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << "stderr: " << r.err;
    EXPECT_EQ(r.out.find("rounds played"), std::string::npos) << "no round was played";
    EXPECT_FALSE(fs::exists(dir / "save" / "uZemVizoviZirov.100")) << "no record was written";
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Options, Refused,
    testing::Values(Refusal{"UnknownOption", {"--fast"}, nullptr, "unknown option '--fast'"},
                    Refusal{"ZeroRounds", {"--rounds", "0"}, nullptr, "--rounds"},
                    Refusal{"WordRounds", {"--rounds", "ten"}, nullptr, "'ten'"},
                    Refusal{"NegativeSeed", {"--seed", "-1"}, nullptr, "--seed"},
                    Refusal{"ComLevelFour", {"--com-level", "4"}, nullptr, "--com-level"},
                    Refusal{"UserLevelFour", {"--user-level", "4"}, nullptr, "--user-level"},
                    Refusal{"UserLevelWord", {"--user-level", "hard"}, nullptr, "'hard'"},
                    Refusal{"DeckWord", {"--deck", "1,2,x"}, nullptr, "'x' is not a card number"},
                    Refusal{"DeckUnknownCard", {"--deck", "1,2,60"}, nullptr, "'60'"},
                    Refusal{"DeckBlank", {"--deck", FullDeckExcept(51, 0) + ",52"}, nullptr, "unknown card 52"},
                    Refusal{"DeckDuplicate", {"--deck", FullDeckExcept(51, 7)}, nullptr, "card 7 appears twice"},
                    Refusal{"DeckShort", {"--deck", FullDeckExcept(51, 0)}, nullptr, "needs 51 cards, got 50"},
                    Refusal{"DeckJokerOff",
                            {"--set", "m_i조커개수=0", "--deck", FullDeckExcept(0, 0)},
                            nullptr,
                            "not in a deck with 0 jokers"},
                    Refusal{"UnknownField", {"--set", "m_iNoSuchField=1"}, nullptr, "m_iNoSuchField"},
                    Refusal{"FieldWithoutValue", {"--set", "m_l유저머니"}, nullptr, "NAME=VALUE"},
                    Refusal{"ScriptVerb", {}, "play 5\njump 3\n", "script line 2: unknown action 'jump'"},
                    Refusal{"ScriptCard", {}, "play 60\n", "script line 1: 'play' expects a card number"},
                    Refusal{"ScriptTouch", {}, "touch 10\n", "script line 1: 'touch' takes 2 values"},
                    Refusal{"ScriptWait", {}, "# wait a little\nwait -2\n", "script line 2"},
                    Refusal{"ScriptMissing", {"--script", "/nonexistent/script"}, nullptr, "cannot read the script"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Driver, SummaryCountsTheRoundsTheEventsShow) {
    RunSpec spec;
    spec.stacked = false;
    spec.seed = 9;
    spec.rounds = 6;
    RunResult r = RunGostop(spec);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<Event> ends = r.All("round_end");
    ASSERT_EQ(ends.size(), 6u);
    int wins[3] = {0, 0, 0};
    for (const Event& e : ends)
        ++wins[e.Int("result") == 1 ? 0 : e.Int("result") == 0 ? 1 : 2];
    EXPECT_NE(r.out.find("rounds played: 6\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("user wins: " + std::to_string(wins[0]) + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("computer wins: " + std::to_string(wins[1]) + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("drawn rounds: " + std::to_string(wins[2]) + "\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("user level: "), std::string::npos);
    EXPECT_NE(r.out.find("rounds per second: "), std::string::npos);
    // Without a bankruptcy in the last round the balances are those it settled.
    if (ends.back().Int("user_money") > 0 && ends.back().Int("com_money") > 0) {
        EXPECT_NE(r.out.find("user balance: " + std::to_string(ends.back().Int("user_money")) + "\n"),
                  std::string::npos)
            << r.out;
        EXPECT_NE(r.out.find("computer balance: " + std::to_string(ends.back().Int("com_money")) + "\n"),
                  std::string::npos)
            << r.out;
    }
    EXPECT_EQ(r.All("round_start").size(), 6u);
    EXPECT_EQ(r.All("deal").size(), 6u);
}

// "expert decisions, KIND: N (median A ms, p95 B ms, max C ms)"; N is -1 when the line is absent.
struct DecisionLine {
    long long count = -1;
    double median = 0, p95 = 0, max = 0;
};
DecisionLine FindDecisionLine(const std::string& out, const std::string& kind) {
    DecisionLine d;
    const std::string head = "expert decisions, " + kind + ": ";
    const size_t at = out.find(head);
    if (at == std::string::npos) return d;
    if (std::sscanf(out.c_str() + at + head.size(), "%lld (median %lf ms, p95 %lf ms, max %lf ms)", &d.count, &d.median,
                    &d.p95, &d.max) != 4)
        d.count = -2;
    return d;
}

TEST(Driver, SummaryGivesTheExpertsDecisionTimesByKindOnlyWhenItPlayed) {
    struct Case {
        int comLevel;
        const char* userLevel;
        int expertSeat; // -1: the expert did not play
    } cases[] = {{-1, nullptr, -1}, {2, nullptr, -1}, {3, nullptr, 0}, {1, "3", 1}};
    for (const Case& c : cases) {
        RunSpec spec;
        spec.stacked = false;
        spec.seed = 5;
        spec.rounds = 8; // the computer says Go or Stop in some of them
        spec.comLevel = c.comLevel;
        if (c.userLevel) spec.extra = {"--user-level", c.userLevel};
        RunResult r = RunGostop(spec);
        ASSERT_EQ(r.code, 0) << r.err;
        const std::string what = "computer level " + std::to_string(c.comLevel) + ", user level " +
                                 (c.userLevel ? c.userLevel : "usual") + ":\n" + r.out;
        if (c.expertSeat < 0) {
            EXPECT_EQ(r.out.find("expert"), std::string::npos) << what;
            continue;
        }
        // One card decision a turn; a bomb plays more than one card, a bonus card asks again.
        const DecisionLine cards = FindDecisionLine(r.out, "card");
        EXPECT_GE(cards.count, (long long)r.All("turn_end", "player", c.expertSeat).size()) << what;
        EXPECT_LE(cards.count, (long long)r.All("play", "player", c.expertSeat).size()) << what;
        EXPECT_GT(cards.median, 0) << what;
        EXPECT_LE(cards.median, cards.p95) << what;
        EXPECT_LE(cards.p95, cards.max) << what;
        // The expert's seat says Go or Stop as the expert, the computer's by itself, the user's
        // auto-play in answer to the question.
        const DecisionLine goStop = FindDecisionLine(r.out, "go/stop");
        const long long gos = (long long)r.All("go", "player", c.expertSeat).size();
        EXPECT_GE(goStop.count, std::max(gos, 1LL)) << what;
        EXPECT_LE(goStop.count, gos + (long long)r.All("stop", "player", c.expertSeat).size()) << what;
        // The floor card and card 33 are shown once the expert thinks about them, never empty.
        for (const char* kind : {"floor card", "card 33"}) {
            const DecisionLine d = FindDecisionLine(r.out, kind);
            EXPECT_TRUE(d.count == -1 || (d.count > 0 && d.median <= d.p95 && d.p95 <= d.max)) << kind << what;
        }
    }
}

TEST(Driver, SameSeedGivesTheSameGameAndAnotherSeedAnother) {
    auto events = [](uint64_t seed) {
        RunSpec spec;
        spec.stacked = false;
        spec.seed = seed;
        spec.rounds = 3;
        spec.comLevel = -1; // the game's own computer level, random at level 0
        RunResult r = RunGostop(spec);
        EXPECT_EQ(r.code, 0) << r.err;
        std::string all;
        for (const Event& e : r.events)
            for (const auto& [k, v] : e.fields)
                all += k + "=" + std::to_string(v.number) + v.text + std::to_string(v.items.size()) + ";";
        return all;
    };
    const std::string a = events(41);
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, events(41));
    EXPECT_NE(a, events(42));
}

TEST(Driver, UserLevelChoosesTheAutoPlaysCardsAndTwoIsTheUsualOne) {
    auto userPlays = [](const char* level) {
        RunSpec spec;
        spec.stacked = false;
        spec.seed = 41;
        spec.rounds = 3;
        spec.comLevel = -1;
        if (level) spec.extra = {"--user-level", level};
        RunResult r = RunGostop(spec);
        EXPECT_EQ(r.code, 0) << r.err;
        std::vector<int64_t> cards;
        for (const Event& e : r.All("play", "player", 1))
            cards.push_back(e.Int("card"));
        return cards;
    };
    const std::vector<int64_t> usual = userPlays(nullptr);
    ASSERT_GE(usual.size(), 15u);
    EXPECT_EQ(userPlays("2"), usual);
    EXPECT_NE(userPlays("1"), usual);
    EXPECT_NE(userPlays("0"), usual);
    EXPECT_NE(userPlays("3"), usual);
}

TEST(Driver, StackedDeckIsTheFirstRoundsHeapOrder) {
    Table t;
    t.floor = {7, 11, 15, 19, 23, 27, 31, 35};
    t.user = {1, 2};
    RunSpec spec;
    spec.table = t;
    spec.rounds = 2;
    RunResult r = RunGostop(spec);
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<Event> starts = r.All("round_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].Ints("heap"), StackDeck(t));
    EXPECT_NE(starts[1].Ints("heap"), StackDeck(t)) << "only the first round is stacked";
    const Event deal = r.All("deal")[0];
    std::vector<int> floorCards;
    for (const JValue& place : deal.fields.at("floor").items)
        for (int c : place.Ints())
            floorCards.push_back(c);
    std::sort(floorCards.begin(), floorCards.end());
    EXPECT_EQ(floorCards, t.floor);
    std::vector<int> hand = deal.Ints("user_hand");
    EXPECT_NE(std::find(hand.begin(), hand.end(), 1), hand.end());
    EXPECT_NE(std::find(hand.begin(), hand.end(), 2), hand.end());
    EXPECT_EQ(hand.size(), 10u);
    EXPECT_EQ(deal.Ints("com_hand").size(), 10u);
}

TEST(Driver, ComputerLevelIsKeptForEveryRound) {
    // At level 1 the computer plays the first hand card that matches the floor: with this deal
    // its first card (8) is the only February card and the floor shows 7.
    Table t;
    t.floor = {7, 11, 15, 19, 23, 27, 31, 35};
    t.com = {41, 42, 43, 45, 46, 8};
    t.user = {1};
    t.draws = {3, 47};
    RunSpec spec;
    spec.table = t;
    spec.script = "play 1\n";
    RunResult r = RunGostop(spec);
    ASSERT_EQ(r.code, 0) << r.err;
    const std::vector<Event> plays = r.All("play", "player", 0);
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays[0].Int("card"), 8) << r.Dump();
}

struct ScreenCase {
    const char* name;
    const char* script;
};

class ScreenActions : public testing::TestWithParam<ScreenCase> {};

// Each script pauses the user's first turn through the screen and then plays the kiss card:
// the round must carry on from where it stopped.
TEST_P(ScreenActions, PauseTheTurnAndTheRoundCarriesOn) {
    Table t;
    t.floor = {7, 11, 15, 19, 23, 27, 31, 35};
    t.user = {1};
    t.draws = {3};
    RunSpec spec;
    spec.table = t;
    spec.script = GetParam().script;
    RunResult r = RunGostop(spec);
    ASSERT_EQ(r.code, 0) << r.err;
    const int play = r.Find("play");
    ASSERT_GE(play, 0);
    EXPECT_EQ(r.events[play].Int("player"), 1);
    EXPECT_EQ(r.events[play].Int("card"), 1);
    EXPECT_GE(r.events[play].fields.at("t").number, 10.0) << "played after the pause";
    EXPECT_GE(r.FindSpecial(1, "kiss"), 0);
    EXPECT_EQ(r.All("round_end").size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScreenActions,
                         testing::Values(
                             // The back key on the user's turn shows the title over the round; a tap goes back.
                             ScreenCase{"BackKeyTitle", "wait 8\nback\nwait 2\nplay 1\n"},
                             // The menu button opens the settings panel; leaving it resumes the turn.
                             ScreenCase{"MenuButton", "wait 8\ntouch 480 744\nwait 2\nplay 1\n"},
                             // A touch on the empty board without a mission changes nothing.
                             ScreenCase{"EmptyBoard", "wait 8\ntouch 40 1000\nwait 2\nplay 1\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Driver, ScriptCardNotInTheHandIsReportedAndTheRunFails) {
    Table t;
    t.floor = {7, 11, 15, 19, 23, 27, 31, 35};
    t.user = {1};
    t.spare = {2};
    RunSpec spec;
    spec.table = t;
    spec.script = "play 2\n";
    RunResult r = RunGostop(spec);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("script line 1: card 2 is not in the hand"), std::string::npos) << r.err;
    EXPECT_EQ(r.All("round_end").size(), 1u) << "auto-play finishes the round";
}

// A table whose only floor match in the user's hand is 24, played with `script`.
RunResult RunOnTheTableWithOneMatch(const std::string& script) {
    Table t;
    t.floor = {7, 11, 15, 19, 23, 27, 31, 35};
    t.user = {24, 1, 2, 3, 37, 38, 41, 42, 45, 46};
    RunSpec spec;
    spec.table = t;
    spec.script = script;
    return RunGostop(spec);
}

TEST(Driver, KeysPlayTheHandAsLaidOutAndToggleAutoPlay) {
    // A turns auto-play on at the first turn (it plays the only floor match, 24), the back key
    // stops it; then 1 plays the first card of the hand as laid out (the lowest number, 1) and
    // 3 on the next turn the third of 2, 3, 37, ...
    RunResult r = RunOnTheTableWithOneMatch("key a\nkey back\nkey 1\nkey 3\n");
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<Event> userPlays = r.All("play", "player", 1);
    ASSERT_GE(userPlays.size(), 3u);
    EXPECT_EQ(userPlays[0].Int("card"), 24) << r.Dump();
    EXPECT_EQ(userPlays[1].Int("card"), 1) << r.Dump();
    EXPECT_EQ(userPlays[2].Int("card"), 37) << r.Dump();
}

TEST(Driver, AutoButtonStartsAutoPlayAndBackStopsIt) {
    // Auto-play on at the first turn plays the hand's only floor match (24); the back key
    // while the computer plays stops it, and the user's next card is the scripted one.
    RunResult r = RunOnTheTableWithOneMatch("auto\nback\nplay 1\n");
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<Event> userPlays = r.All("play", "player", 1);
    ASSERT_GE(userPlays.size(), 2u);
    EXPECT_EQ(userPlays[0].Int("card"), 24) << r.Dump();
    EXPECT_EQ(userPlays[1].Int("card"), 1) << r.Dump();
}

} // namespace

namespace {

TEST(Driver, WithoutRoundsTheAppStartsFromItsFirstSceneAndWaitsForTheUser) {
    const fs::path dir = fs::temp_directory_path() / ("gostop-first-scene-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "script") << "wait 3\ntouch 480 800\n"; // a tap on the title
    RunResult r =
        RunGostopRaw({"--headless", "--for", "40", "--seed", "2", "--save-dir", (dir / "save").string(), "--assets",
                      GOSTOP_ASSET_DIR, "--events", (dir / "events").string(), "--script", (dir / "script").string()});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.out.find("rounds played"), std::string::npos) << "no summary without --rounds";
    std::ifstream in(dir / "events");
    std::vector<std::string> names;
    for (std::string line; std::getline(in, line);) {
        Event e;
        ASSERT_TRUE(ParseEventLine(line, e)) << line;
        names.push_back(e.name);
    }
    ASSERT_GE(names.size(), 2u) << "the title led through the loading scene into a round";
    EXPECT_EQ(names[0], "round_start");
    EXPECT_EQ(names[1], "deal");
    EXPECT_EQ(std::count(names.begin(), names.end(), "round_end"), 0) << "nobody plays for the user";
    EXPECT_TRUE(fs::exists(dir / "save" / "uZemVizoviZirov.100")) << "the start scene made the record";
    fs::remove_all(dir);
}

} // namespace

namespace {

// --- what the driver does where a person would go on ---------------------------------------

struct LeftOpenCase {
    const char* name;
    const char* script; // ends with a screen open over the user's first turn
    bool cloudBackup;   // a record in the desktop's cloud folder, for the load screen
};

class LeftOpen : public testing::TestWithParam<LeftOpenCase> {};

// Once the script has run out, auto-play leaves the screen as a player would and plays on.
TEST_P(LeftOpen, AutoPlayLeavesTheScreenAndFinishesTheRound) {
    const fs::path dir = fs::temp_directory_path() / ("gostop-left-open-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "save" / "cloud");
    if (GetParam().cloudBackup) {
        RunResult other = RunGostopRaw({"--headless", "--rounds", "1", "--seed", "3", "--save-dir",
                                        (dir / "other").string(), "--assets", GOSTOP_ASSET_DIR});
        ASSERT_EQ(other.code, 0) << other.err;
        fs::copy_file(dir / "other" / "uZemVizoviZirov.100", dir / "save" / "cloud" / "uZemVizoviZirov.100");
    }
    RunSpec spec;
    spec.stacked = false;
    spec.script = GetParam().script;
    spec.extra = {"--save-dir", (dir / "save").string()};
    RunResult r = RunGostop(spec);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("stalled"), std::string::npos) << r.err;
    EXPECT_EQ(r.All("round_end").size(), 1u) << r.Dump();
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LeftOpen,
    testing::Values(
        // The back key on the user's turn shows the title over the round; on the title, the quit popup.
        LeftOpenCase{"QuitOverTheTitle", "wait 8\nback\nwait 5\nback\n", false},
        // The menu button opens the settings; their statistics, leaderboards and cloud-load buttons.
        LeftOpenCase{"StatisticsOverTheSettings", "wait 8\ntouch 480 744\nwait 1\ntouch 746 58\n", false},
        LeftOpenCase{"LeaderboardsOverTheSettings", "wait 8\ntouch 480 744\nwait 1\ntouch 746 378\n", false},
        LeftOpenCase{"LoadOverTheSettings", "wait 8\ntouch 480 744\nwait 1\ntouch 746 774\n", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Driver, AnswerWithNothingToAnswerFailsItsLineInsteadOfStalling) {
    Table t;
    t.floor = {7, 11, 15, 19, 23, 27, 31, 35};
    t.user = {1};
    RunSpec spec;
    spec.table = t;
    spec.script = "# the user's turn comes first\nanswer 1\n";
    RunResult r = RunGostop(spec);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("script line 2: nothing to answer"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("stalled"), std::string::npos) << r.err;
    ASSERT_EQ(r.All("round_end").size(), 1u) << "auto-play finishes the round";
    EXPECT_LT(r.All("round_end")[0].fields.at("t").number, 120.0) << "the line failed soon";
}

TEST(Driver, AnswersAreKeptForDecisionsAndNoticesAreClosed) {
    // With this seed the user levels up after round 5; `answer 1` on that notice would press
    // its ranking button and hold the game. The answers go to the Go/Stop popups; the notices
    // are closed as a player closes them.
    RunSpec spec;
    spec.stacked = false;
    spec.seed = 11;
    spec.comLevel = -1;
    spec.rounds = 7;
    spec.script = "auto\n";
    for (int i = 0; i < 3000; ++i)
        spec.script += "answer 1\n";
    RunResult r = RunGostop(spec);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(r.err.find("stalled"), std::string::npos) << r.err;
    std::vector<Event> ends = r.All("round_end");
    ASSERT_EQ(ends.size(), 7u) << r.err;
    EXPECT_GT(ends.back().Int("level"), ends.front().Int("level")) << "the run went through a level-up";
    EXPECT_FALSE(r.All("go", "player", 1).empty()) << "the answers went to the Go/Stop popups";
}

TEST(Driver, RunThatItsInputQuitsExitsWithItsOwnCode) {
    // Back on the user's turn, back on the title, then the quit popup's quit button.
    RunSpec spec;
    spec.stacked = false;
    spec.rounds = 3;
    spec.script = "wait 8\nback\nwait 5\nback\nwait 1\ntouch 661 738\n";
    RunResult r = RunGostop(spec);
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.out.find("rounds played: 0\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("ended: the input quit the game before the rounds were played\n"), std::string::npos) << r.out;
    EXPECT_TRUE(r.All("round_end").empty());
}

} // namespace

namespace {

// Nothing on the screen ever asks: each `answer` gives up after its bounded wait, in turn.
TEST(Driver, AnswerGivesUpAfterItsBoundedWait) {
    eng::Director& director = eng::Director::getInstance();
    director.reset();
    director.runWithScene(eng::Scene::create());
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(ParseScript("answer 1\nanswer 0\n", commands, error)) << error;
    ScriptRunner runner(commands, true);
    auto runFor = [&](double seconds) {
        const double until = director.getTotalTime() + seconds;
        while (director.getTotalTime() < until) {
            runner.Step();
            director.mainLoop(1.0f / 60);
        }
    };
    runFor(ScriptRunner::kAnswerWaitSeconds - 1);
    EXPECT_EQ(runner.Failures(), 0);
    runFor(2);
    EXPECT_EQ(runner.Failures(), 1);
    EXPECT_FALSE(runner.Done()) << "the next answer waits its own time";
    runFor(ScriptRunner::kAnswerWaitSeconds);
    EXPECT_EQ(runner.Failures(), 2);
    EXPECT_TRUE(runner.Done());
    director.reset();
}

} // namespace
