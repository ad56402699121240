// The program's body: options, folders, backend, then either the app from its first scene or
// a driven run of rounds straight in the game scene, with script, events and summary.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/driver/DriverScript.h"
#include "app/driver/EventLog.h"
#include "round/RoundObserver.h"

namespace eng {
class Backend;
}

struct DriverSummary {
    long long rounds = 0, userWins = 0, comWins = 0, drawn = 0;
    int64_t userMoney = 0, comMoney = 0;
    int level = 0;
    double wallSeconds = 0;
    bool stalled = false;
    bool quitByInput = false; // the run's own input (script, keys, window) quit the game first
    int scriptFailures = 0;
    unsigned long long frames = 0, steppedFrames = 0; // of game time; run one by one
    std::string saveError; // the reason the last record write failed; empty when it succeeded
    // The expert's decisions of one kind and their wall times; only kinds it decided are kept.
    struct Decisions {
        std::string kind;
        size_t count = 0;
        int64_t median = 0, p95 = 0, max = 0; // nanoseconds
    };
    std::vector<Decisions> decisions;
    // The decisions of each kind decided in `byKind` (indexed by kind), and their summary lines.
    static std::vector<Decisions> DecisionsOf(const std::vector<std::vector<int64_t>>& byKind);
    static std::string DecisionLines(const std::vector<Decisions>& decisions);
    double RoundsPerSecond() const { return wallSeconds > 0 ? rounds / wallSeconds : 0; }
    std::string Text() const;
};

// Writes `text` into a file the run was asked to write; false, with a line on stderr naming
// `what`, when it cannot.
bool WriteRunOutput(const std::string& path, const std::string& text, const char* what);

class GameDriver : public RoundObserver {
  public:
    // Game-clock seconds without any event after which a driven round counts as stalled.
    static constexpr double kStallSeconds = 600;
    // Exit code of a driven run that its input quit before the rounds were played.
    static constexpr int kExitQuitByInput = 3;

    explicit GameDriver(RunSettings settings);
    ~GameDriver() override;

    // Everything that can be refused, before anything starts: the record (loaded, or made
    // from the defaults in memory), the --set fields, the deck, the script, the events file.
    bool Prepare(std::string& error);
    // Runs the frame loop; returns the exit code.
    int Run(eng::Backend& backend);

    const DriverSummary& Summary() const { return m_summary; }
    // Called as each driven round is about to start, with the rounds played so far (a match
    // sets the round up there); the driver's own summary is then left to the caller.
    void SetBeforeRound(std::function<void(long long played)> hook) { m_beforeRound = std::move(hook); }
    // The run's event log (writes nothing without --events), for a match's own lines.
    EventLog& Events() { return m_events; }

    void OnRoundEnd(const RoundEndInfo& info) override;
    void OnRoundStart(int, int, const std::vector<int>&) override { Progress(); }
    void OnCardPlayed(int, int) override { Progress(); }
    void OnCardTurned(int, int) override { Progress(); }
    void OnTurnEnd(int) override { Progress(); }
    void OnRoundDecided(int) override { Progress(); }

  private:
    bool RoundGate();
    void PerFrame();
    double QuietFor() const;
    void Progress();
    void Launch();

    RunSettings m_settings;
    bool m_bCreatedRecord = false;
    bool m_bDeckPlaced = false;
    std::vector<ScriptCommand> m_script;
    std::unique_ptr<ScriptRunner> m_pRunner;
    EventLog m_events;
    bool m_bEvents = false;
    DriverSummary m_summary;
    double m_lastProgress = 0;
    bool m_bDriverEnded = false; // the driver itself ended the loop (rounds played, stall)
    std::function<void(long long)> m_beforeRound;
};

// main(): parse, set up, run. Extra observers (tests) listen to the driven rounds.
int GostopMain(int argc, const char* const* argv, const std::vector<RoundObserver*>& extraObservers = {});
