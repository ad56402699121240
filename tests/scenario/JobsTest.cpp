// A simulation split over processes: every job plays its share with a seed of its own, the
// merged summary adds up, each job is the run its seed gives alone, and what cannot be split
// is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "Harness.h"
#include "app/driver/JobSplit.h"

namespace fs = std::filesystem;

namespace {

// Splits at the first ": ", so a value may contain more of them. A line such as "job 2: seed 7,
// rounds 8" is stored under "job 2"; lines without the separator are dropped, and a repeated name
// keeps its last value.
std::map<std::string, std::string> fields(const std::string& text) {
    std::map<std::string, std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) out[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return out;
}

} // namespace

// Job seeds are base seed times jobs plus index: 5 * 3 gives 15, 16 and 17, and base 6 goes on at
// 18. Two runs with neighbouring base seeds and the same number of jobs thus never play the same
// seed.
TEST(Jobs, SeedsAndRoundsAreSharedWithoutOverlap) {
    RunSettings s;
    s.kind = eng::BackendKind::Headless;
    s.rounds = 10;
    s.seed = 5;
    s.jobs = 3;
    const std::vector<JobPlan> jobs = PlanJobs(s, "/saves");
    ASSERT_EQ(jobs.size(), 3u);
    EXPECT_EQ(jobs[0].seed, 15u);
    EXPECT_EQ(jobs[2].seed, 17u);
    EXPECT_EQ(jobs[0].rounds + jobs[1].rounds + jobs[2].rounds, 10);
    // Ten rounds over three jobs leave one over, and the first job takes it; the sum above makes
    // sure no round is lost.
    EXPECT_EQ(jobs[0].rounds, 4);
    // Folder numbers start at 1, so index 1 has job-2, matching the "job 2" line of the summary.
    EXPECT_EQ(jobs[1].saveDir, "/saves/job-2");
    s.seed = 6; // the next base seed starts after the last job of this one
    EXPECT_EQ(PlanJobs(s, "/saves")[0].seed, 18u);
    s.rounds = 2; // fewer rounds than jobs: no empty job
    EXPECT_EQ(PlanJobs(s, "/saves").size(), 2u);
}

TEST(Jobs, EveryJobPlaysTheChosenLevels) {
    struct Case {
        int com, user;
        std::vector<std::string> expected; // the level options a job is given
    };
    // A level of -1 means not chosen and must add no option, while 0 is a real level and must be
    // passed on. The third case keeps the two from being confused.
    const Case cases[] = {
        {-1, -1, {}},
        {3, -1, {"--com-level", "3"}},
        {-1, 0, {"--user-level", "0"}},
        {2, 3, {"--com-level", "2", "--user-level", "3"}},
    };
    for (const Case& c : cases) {
        RunSettings s;
        s.kind = eng::BackendKind::Headless;
        s.rounds = 4;
        s.jobs = 2;
        s.comLevel = c.com;
        s.userLevel = c.user;
        const std::vector<std::string> args = JobArguments(s, PlanJobs(s, "/saves")[1]);
        std::vector<std::string> levels;
        // Options and values are neighbours, so the scan stops one short of the end. The pairs are
        // collected in the order found, which makes the order of the two options part of the
        // check.
        for (size_t i = 0; i + 1 < args.size(); ++i)
            if (args[i] == "--com-level" || args[i] == "--user-level")
                levels.insert(levels.end(), {args[i], args[i + 1]});
        EXPECT_EQ(levels, c.expected) << "com " << c.com << ", user " << c.user;
    }
}

TEST(Jobs, TheMergedSummaryAddsUpTheJobsEachPlayedAsItsSeedAlone) {
    const fs::path dir = fs::temp_directory_path() / ("gostop-jobs-test-" + std::to_string(getpid()));
    // Base seed 2 with three jobs gives seeds 6, 7 and 8, and 24 rounds give each job 8. The
    // second job should therefore equal a plain run of 8 rounds with seed 7, played below.
    RunResult split = RunGostopRaw({"--headless", "--rounds", "24", "--seed", "2", "--jobs", "3", "--save-dir",
                                    (dir / "split").string(), "--assets", GOSTOP_ASSET_DIR});
    ASSERT_EQ(split.code, 0) << split.err;
    auto merged = fields(split.out);
    EXPECT_EQ(merged["rounds played"], "24");
    EXPECT_EQ(merged["jobs"], "3");
    // Each round is won by one side or drawn, so the three counts must cover all 24. A missing
    // line reads as empty text, on which stoll throws and the test fails.
    EXPECT_EQ(
        std::stoll(merged["user wins"]) + std::stoll(merged["computer wins"]) + std::stoll(merged["drawn rounds"]), 24);
    ASSERT_NE(merged.find("job 2"), merged.end()) << split.out;
    EXPECT_EQ(split.out.find("expert decisions"), std::string::npos) << "no expert played";
    // rfind with position 0 can match only at the start, so this tests a prefix; the balances that
    // follow are compared below.
    EXPECT_EQ(merged["job 2"].rfind("seed 7, rounds 8,", 0), 0u) << merged["job 2"];

    // The separate save folder keeps this run from starting with balances the split run stored.
    RunResult alone = RunGostopRaw({"--headless", "--rounds", "8", "--seed", "7", "--save-dir",
                                    (dir / "alone").string(), "--assets", GOSTOP_ASSET_DIR});
    fs::remove_all(dir);
    ASSERT_EQ(alone.code, 0) << alone.err;
    auto single = fields(alone.out);
    // The three values are searched as one piece of text, so their order and wording in the job
    // line are checked too.
    EXPECT_NE(merged["job 2"].find("user balance " + single["user balance"] + ", computer balance " +
                                   single["computer balance"] + ", user level " + single["user level"]),
              std::string::npos)
        << merged["job 2"];
}

// Medians of jobs cannot be merged: the merged lines come from every job's own times, so their
// counts are the sums of the counts each job's seed gives alone.
TEST(Jobs, TheExpertsDecisionsAreCountedOverEveryJob) {
    const fs::path dir = fs::temp_directory_path() / ("gostop-jobs-times-" + std::to_string(getpid()));
    // stoll reads the leading number and ignores what follows it on the line. A missing line
    // counts as 0, as a run may have no decisions of a kind.
    auto count = [](const std::map<std::string, std::string>& f, const std::string& kind) {
        auto it = f.find("expert decisions, " + kind);
        return it == f.end() ? 0LL : std::stoll(it->second);
    };
    RunResult split = RunGostopRaw({"--headless", "--rounds", "4", "--seed", "3", "--jobs", "2", "--com-level", "3",
                                    "--save-dir", (dir / "split").string(), "--assets", GOSTOP_ASSET_DIR});
    ASSERT_EQ(split.code, 0) << split.err;
    const auto merged = fields(split.out);
    long long alone[2] = {0, 0}; // card, go/stop
    // Base seed 3 with two jobs gives seeds 6 and 7, and four rounds give two each, so these runs
    // repeat the jobs one at a time.
    for (const char* seed : {"6", "7"}) {
        RunResult r = RunGostopRaw({"--headless", "--rounds", "2", "--seed", seed, "--com-level", "3", "--save-dir",
                                    (dir / seed).string(), "--assets", GOSTOP_ASSET_DIR});
        ASSERT_EQ(r.code, 0) << r.err;
        alone[0] += count(fields(r.out), "card");
        alone[1] += count(fields(r.out), "go/stop");
    }
    fs::remove_all(dir);
    // Without this, a run with no expert decisions would pass the comparison below as 0 equal to
    // 0.
    EXPECT_GT(alone[0], 0) << split.out;
    EXPECT_EQ(count(merged, "card"), alone[0]) << split.out;
    EXPECT_EQ(count(merged, "go/stop"), alone[1]) << split.out;
    EXPECT_NE(merged.at("expert decisions, card").find("p95"), std::string::npos);
}

TEST(Jobs, WhatCannotBeSplitIsRefused) {
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--jobs", "2"},    // no rounds
        {"--rounds", "4", "--jobs", "2"}, // the window
        {"--headless", "--rounds", "4", "--jobs", "2", "--events", "e.jsonl"},
        {"--headless", "--rounds", "4", "--jobs", "0"},
        {"--headless", "--rounds", "4", "--jobs", "many"},
    };
    for (const auto& args : cases) {
        RunResult r = RunGostopRaw(args);
        // A refusal needs both signs: exit code 2, and an error text that names the option at
        // fault.
        EXPECT_EQ(r.code, 2) << args.back() << ": " << r.err;
        EXPECT_NE(r.err.find("--jobs"), std::string::npos) << r.err;
    }
}
