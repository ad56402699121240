/*
 * Splits a simulation over several processes of the same program and adds their results together.
 * RunJobs turns the settings into one plan per job, starts each child by fork and exec with its
 * standard output on a pipe, then drains the pipes in job order. Totals come from parsing the
 * summary text each child prints, so the labels must match those of DriverSummary::Text, while
 * decision times travel through one file per job. RunSideBySide offers the same start and collect
 * steps for argument lists made elsewhere.
 */
#include "app/driver/JobSplit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "app/driver/GameDriver.h"
#include "round/DecisionTimes.h"

namespace {

// The defaults describe a job that never started: no process, no pipe and a failing exit code of
// 1.
struct Job {
    JobPlan plan;
    pid_t pid = -1;
    int out = -1; // read end of the job's standard output
    std::string summary;
    int code = 1;
};

// "key: value" lines of a job's summary.
std::map<std::string, std::string> summaryFields(const std::string& text) {
    std::map<std::string, std::string> fields;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        // Splits at the first colon and space: "frames: 120 (30 stepped one by one)" gives the key
        // "frames" and the rest as its value. Lines without that separator are ignored.
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) fields[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return fields;
}

// A missing key counts as 0, so a job that died before printing its summary adds nothing to the
// totals.
long long number(const std::map<std::string, std::string>& fields, const std::string& key) {
    auto it = fields.find(key);
    return it == fields.end() ? 0 : std::strtoll(it->second.c_str(), nullptr, 10);
}

bool start(const std::string& program, const std::vector<std::string>& args, Job& job) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return false;
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (pid == 0) {
        // Only standard output goes into the pipe; errors still reach the parent's stderr
        // directly. Both original descriptors can be closed because the duplicate keeps the write
        // end open.
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        close(pipeFds[1]);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        std::perror(program.c_str());
        // Reached only when execv fails. Unlike exit, _exit does not flush the stdio buffers
        // copied from the parent, which would print pending text twice.
        _exit(127);
    }
    // The parent must drop its copy of the write end, or reading the pipe would never come to an
    // end of file.
    close(pipeFds[1]);
    job.pid = pid;
    job.out = pipeFds[0];
    return true;
}

// Call only for a job that started. The pipe is read to its end before waiting: a child blocked on
// a full pipe could not exit, and waiting first would hang both. A child killed by a signal has no
// exit status and counts as code 1.
void finish(Job& job) {
    char buf[4096];
    ssize_t n;
    while ((n = read(job.out, buf, sizeof buf)) > 0)
        job.summary.append(buf, (size_t)n);
    close(job.out);
    int status = 0;
    if (waitpid(job.pid, &status, 0) == job.pid) job.code = WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

// Starts everything before collecting anything, so the children overlap. Results keep the order of
// the argument lists, and one that could not start yields code 1 with empty output.
std::vector<ChildRun> RunSideBySide(const std::string& program, const std::vector<std::vector<std::string>>& argLists) {
    std::vector<Job> jobs(argLists.size());
    for (size_t i = 0; i < argLists.size(); ++i)
        if (!start(program, argLists[i], jobs[i])) std::fprintf(stderr, "gostop: cannot start job %zu\n", i + 1);
    std::vector<ChildRun> runs(jobs.size());
    for (size_t i = 0; i < jobs.size(); ++i) {
        if (jobs[i].pid > 0) finish(jobs[i]);
        runs[i].code = jobs[i].code;
        runs[i].output = std::move(jobs[i].summary);
    }
    return runs;
}

bool JobsFolder::Open(const std::string& given, const char* prefix) {
    if (!given.empty()) {
        // A given folder is made when missing, as a single run makes its save folder.
        m_path = given;
        std::error_code made;
        std::filesystem::create_directories(m_path, made);
        if (made) {
            std::fprintf(stderr, "gostop: cannot make the folder '%s' for the jobs: %s\n", m_path.c_str(),
                         made.message().c_str());
            return false;
        }
        return true;
    }
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    // mkdtemp replaces the X characters in place, so it needs a writable, null-terminated buffer.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) {
        std::fprintf(stderr, "gostop: cannot make a folder for the jobs' save files\n");
        return false;
    }
    m_path = buf.data();
    // Marks the folder for removal by the destructor; a folder the user named is never deleted.
    m_own = true;
    return true;
}

JobsFolder::~JobsFolder() {
    if (!m_own) return;
    // Errors are collected and dropped, because a destructor must not throw.
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

// Needs at least one job, as it divides by the count. Base seed 5 with 3 jobs gives seeds 15, 16
// and 17, and base seed 6 continues with 18, 19 and 20.
std::vector<JobPlan> PlanJobs(const RunSettings& settings, const std::string& saveRoot) {
    std::vector<JobPlan> jobs;
    const int n = settings.jobs;
    for (int j = 0; j < n; ++j) {
        JobPlan p;
        // Disjoint across jobs, and across base seeds for the same number of jobs.
        p.seed = settings.seed * (unsigned long long)n + (unsigned long long)j;
        // The remainder goes to the first jobs: 10 rounds over 3 jobs become 4, 3 and 3.
        p.rounds = settings.rounds / n + (j < settings.rounds % n ? 1 : 0);
        p.saveDir = (std::filesystem::path(saveRoot) / ("job-" + std::to_string(j + 1))).string();
        p.timesPath = p.saveDir + "-decision-times.txt";
        // With more jobs than rounds the empty ones are dropped, so 2 rounds over 4 jobs start
        // only 2 processes.
        if (p.rounds > 0) jobs.push_back(p);
    }
    return jobs;
}

// Rebuilds a command line for one child. The jobs option is left out on purpose, or each child
// would split again.
std::vector<std::string> JobArguments(const RunSettings& s, const JobPlan& job) {
    std::vector<std::string> a;
    a.push_back(s.kind == eng::BackendKind::Offscreen ? "--offscreen" : "--headless");
    a.insert(a.end(),
             {"--rounds", std::to_string(job.rounds), "--seed", std::to_string(job.seed), "--save-dir", job.saveDir});
    if (!s.assetDir.empty()) a.insert(a.end(), {"--assets", s.assetDir});
    if (s.comLevel >= 0) a.insert(a.end(), {"--com-level", std::to_string(s.comLevel)});
    if (s.userLevel >= 0) a.insert(a.end(), {"--user-level", std::to_string(s.userLevel)});
    if (s.forSeconds >= 0) {
        std::ostringstream t;
        // Seventeen significant digits are enough for a double to survive the trip through text
        // unchanged.
        t.precision(17);
        t << s.forSeconds;
        a.insert(a.end(), {"--for", t.str()});
    }
    for (const auto& [name, value] : s.fields)
        a.insert(a.end(), {"--set", name + "=" + value});
    if (s.frameStep) a.push_back("--frame-step");
    if (!job.timesPath.empty()) a.insert(a.end(), {"--decision-times", job.timesPath});
    return a;
}

int RunJobs(const std::string& program, const RunSettings& given) {
    RunSettings settings = given;
    if (settings.rounds <= 0 || settings.kind == eng::BackendKind::Window) {
        std::fprintf(stderr,
                     "gostop: --jobs splits a simulation: use it with --rounds and --headless or --offscreen\n");
        return 2;
    }
    if (!settings.scriptPath.empty() || !settings.eventsPath.empty() || !settings.deck.empty() ||
        !settings.shots.empty()) {
        std::fprintf(stderr, "gostop: --jobs takes no --script, --events, --deck or --shot (run those as one job)\n");
        return 2;
    }
    // Drawn once in the parent, so all job seeds derive from one base and stay distinct. The
    // report prints each job's seed, which lets a single job be repeated.
    if (!settings.seedGiven) settings.seed = std::random_device{}();

    // Must live until the times files have been read below, since a temporary folder disappears
    // with this object.
    JobsFolder folder;
    if (!folder.Open(settings.saveDir, "gostop-jobs")) return 1;
    const std::string& root = folder.Path();

    const auto begin = std::chrono::steady_clock::now();
    std::vector<Job> jobs;
    for (const JobPlan& plan : PlanJobs(settings, root)) {
        Job job;
        job.plan = plan;
        if (!start(program, JobArguments(settings, plan), job)) {
            std::fprintf(stderr, "gostop: cannot start job %zu\n", jobs.size() + 1);
            job.code = 1;
        }
        // A job that failed to start is kept too, so the numbering in the report stays in step
        // with the plans.
        jobs.push_back(job);
    }
    for (Job& job : jobs)
        if (job.pid > 0) finish(job);
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    long long rounds = 0, user = 0, com = 0, drawn = 0, frames = 0, stepped = 0;
    std::vector<std::vector<int64_t>> times;
    int code = 0;
    std::ostringstream lines;
    for (size_t j = 0; j < jobs.size(); ++j) {
        const auto f = summaryFields(jobs[j].summary);
        rounds += number(f, "rounds played");
        user += number(f, "user wins");
        com += number(f, "computer wins");
        drawn += number(f, "drawn rounds");
        auto fr = f.find("frames");
        if (fr != f.end()) {
            long long a = 0, b = 0;
            if (std::sscanf(fr->second.c_str(), "%lld (%lld", &a, &b) == 2) {
                frames += a;
                stepped += b;
            }
        }
        lines << "job " << j + 1 << ": seed " << jobs[j].plan.seed << ", rounds " << number(f, "rounds played")
              << ", user balance " << number(f, "user balance") << ", computer balance "
              << number(f, "computer balance") << ", user level " << number(f, "user level") << ", exit "
              << jobs[j].code << "\n";
        // The exit code is that of the first failing job in job order, not the first to fail in
        // time.
        if (jobs[j].code != 0 && code == 0) code = jobs[j].code;
        // Medians do not add up: the jobs' own times are merged.
        std::ifstream in(jobs[j].plan.timesPath);
        // A times file that cannot be opened is passed over quietly; only a malformed line is
        // reported, and it ends the reading of that job's file.
        for (std::string line; in && std::getline(in, line);) {
            std::istringstream words(line);
            std::string tag;
            if (!(words >> tag) || tag != "T" || !DecisionTimes::ReadLine(words, times)) {
                std::fprintf(stderr, "gostop: job %zu: not a line of decision times: %s\n", j + 1, line.c_str());
                if (code == 0) code = 1;
                break;
            }
        }
    }
    char rate[64];
    // Measured on the parent's clock over all jobs: 400 rounds in 20 s give 20.0, however many
    // processes shared them.
    const double rps = wall > 0 ? rounds / wall : 0;
    std::snprintf(rate, sizeof rate, rps >= 10 ? "%.1f" : "%.3f", rps);
    std::printf("rounds played: %lld\nuser wins: %lld\ncomputer wins: %lld\ndrawn rounds: %lld\n"
                "rounds per second: %s\nframes: %lld (%lld stepped one by one)\njobs: %zu\n%s",
                rounds, user, com, drawn, rate, frames, stepped, jobs.size(), lines.str().c_str());
    std::fputs(DriverSummary::DecisionLines(DriverSummary::DecisionsOf(times)).c_str(), stdout);
    return code;
}
