// A seeded simulation split over processes: job j of N plays its share of the rounds with seed
// S·N + j in a save folder of its own; the summaries are merged into one.
#pragma once
#include <string>
#include <vector>

#include "app/CommandLine.h"

struct JobPlan {
    unsigned long long seed = 0;
    long long rounds = 0;
    std::string saveDir;
    std::string timesPath; // the expert's decision times, beside the save folder
};

// Where the jobs of a split run keep their save folders: the folder given, or a fresh temporary
// one that goes with this object.
class JobsFolder {
  public:
    // The given folder (made when missing), else a temporary one removed at the end; false,
    // with a line on stderr, when neither could be made.
    bool Open(const std::string& given, const char* prefix);
    const std::string& Path() const { return m_path; }
    ~JobsFolder();

  private:
    std::string m_path;
    bool m_own = false;
};

// The jobs of a split run, in order; `saveRoot` holds their save folders.
std::vector<JobPlan> PlanJobs(const RunSettings& settings, const std::string& saveRoot);

// The options one job runs with (without the program name).
std::vector<std::string> JobArguments(const RunSettings& settings, const JobPlan& job);

// Runs `settings.jobs` copies of `program` side by side and prints the merged summary; returns
// the exit code (2 for options a split run refuses).
int RunJobs(const std::string& program, const RunSettings& settings);

// Runs `program` once for each argument list, side by side; the exit code and standard output
// of each run, in order (exit code 1 for one that could not be started).
struct ChildRun {
    int code = 1;
    std::string output;
};
std::vector<ChildRun> RunSideBySide(const std::string& program, const std::vector<std::vector<std::string>>& argLists);
