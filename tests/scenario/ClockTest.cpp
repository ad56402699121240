// A seeded run on the virtual clock that passes quiet frames at once writes the same event
// log, byte for byte and timestamps included, the same summary and the same pictures as the
// run stepped frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Harness.h"

namespace fs = std::filesystem;

namespace {

// Reads in binary so that the bytes stay as written. A file that cannot be opened gives an empty
// string, so callers must check for content before trusting that two results are equal.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The summary without the lines that depend on the wall clock or on how frames were run.
std::string steadyPart(const std::string& summary, unsigned long long* frames, unsigned long long* stepped) {
    std::istringstream in(summary);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 can match only at the start of the line, which makes it a prefix
        // test.
        if (line.rfind("rounds per second:", 0) == 0) continue;
        if (line.rfind("frames:", 0) == 0) {
            // Takes the total and then the number in the parentheses. If the line is absent, the
            // caller's values stay as they were.
            std::sscanf(line.c_str(), "frames: %llu (%llu", frames, stepped);
            continue;
        }
        out += line + "\n";
    }
    return out;
}

// Holds all that a run produced in memory, so its directory can be deleted before the comparison.
struct ClockRun {
    RunResult result;
    std::string events, steady;
    std::vector<std::string> shots;
    unsigned long long frames = 0, stepped = 0;
};

// Takes args by value, since it appends this run's own paths to the list.
ClockRun runOnce(const fs::path& dir, std::vector<std::string> args, const std::vector<std::string>& shots,
                 bool frameStep) {
    fs::create_directories(dir);
    args.insert(args.end(), {"--save-dir", (dir / "save").string(), "--assets", GOSTOP_ASSET_DIR, "--events",
                             (dir / "events").string()});
    for (const std::string& s : shots)
        args.insert(args.end(), {"--shot", (dir / s).string()});
    if (frameStep) args.push_back("--frame-step");
    ClockRun r;
    r.result = RunGostopRaw(args);
    r.events = slurp((dir / "events").string());
    r.steady = steadyPart(r.result.out, &r.frames, &r.stepped);
    for (const std::string& s : shots)
        r.shots.push_back(slurp((dir / s.substr(0, s.find('@'))).string()));
    return r;
}

} // namespace

TEST(VirtualClock, PassingQuietFramesAtOnceGivesTheRunSteppedFrameByFrame) {
    const std::string script = std::string(GOSTOP_SOURCE_DIR) + "tools/shots/round.script";
    // The process id keeps test processes running at the same time out of each other's files.
    const fs::path base = fs::temp_directory_path() / ("gostop-clock-" + std::to_string(getpid()));
    // Answers that nothing asks for wait out their time on the game clock.
    const std::string waiting =
        (fs::temp_directory_path() / ("gostop-clock-script-" + std::to_string(getpid()))).string();
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before a run reads it.
    std::ofstream(waiting) << "answer 1\nwait 1.5\nanswer 0\nauto\n";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::vector<std::string> shots;
        int code = 0; // the script's failed lines give 1
    } cases[] = {
        {"three jokers, no missions", {"--headless", "--rounds", "120", "--seed", "3", "--set", "m_b미션룰=0"}, {}},
        {"no jokers, missions",
         {"--headless", "--rounds", "80", "--seed", "11", "--set", "m_i조커개수=0", "--set", "m_b미션룰=1"},
         {}},
        {"two jokers, missions, the weak computer",
         {"--headless", "--rounds", "80", "--seed", "5", "--set", "m_i조커개수=2", "--set", "m_b미션룰=1",
          "--com-level", "0"},
         {}},
        {"a script with waits and answers, offscreen with pictures between",
         {"--offscreen", "--rounds", "3", "--seed", "7", "--script", script},
         {"deal.png@1.6", "capture.png@6.15", "gostop.png@28"}},
        {"answers that wait out their time",
         {"--headless", "--rounds", "4", "--seed", "9", "--script", waiting},
         {},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two runs differ only in the frame-step flag and their directories. Separate save
        // directories keep the record saved by the first from changing the second.
        const ClockRun stepped = runOnce(base / "stepped", c.args, c.shots, true);
        const ClockRun jumped = runOnce(base / "jumped", c.args, c.shots, false);
        // Clears the saves as well, so the next case starts without a record from this one.
        fs::remove_all(base);
        ASSERT_EQ(stepped.result.code, c.code) << stepped.result.err;
        EXPECT_EQ(jumped.result.code, stepped.result.code);
        EXPECT_EQ(jumped.result.err, stepped.result.err);
        // Guards the comparison below, which two missing or empty logs would also pass.
        ASSERT_GT(stepped.events.size(), 1000u);
        // Compared inside EXPECT_TRUE so that a failure prints this short message and not two
        // whole logs.
        EXPECT_TRUE(jumped.events == stepped.events) << "the event logs differ";
        EXPECT_EQ(jumped.steady, stepped.steady);
        for (size_t i = 0; i < c.shots.size(); ++i) {
            EXPECT_FALSE(stepped.shots[i].empty());
            EXPECT_TRUE(jumped.shots[i] == stepped.shots[i]) << c.shots[i] << " differs";
        }
        EXPECT_EQ(jumped.frames, stepped.frames) << "the same game time";
        // Shows that --frame-step really turned jumping off; otherwise both runs could take the
        // same path and agree for no reason.
        EXPECT_EQ(stepped.stepped, stepped.frames);
        // Fewer than half of the frames may be stepped: of 1000, 499 pass and 500 fail. It also
        // fails when both counts stayed 0 because the summary had no frames line.
        EXPECT_LT(jumped.stepped * 2, jumped.frames) << "most frames pass at once";
    }
    fs::remove(waiting);
}
