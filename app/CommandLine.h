// The command line of the gostop program: a table of options parsed into RunSettings.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/Backend.h"

struct RunSettings {
    eng::BackendKind kind = eng::BackendKind::Window;
    bool kindGiven = false;
    std::vector<std::pair<std::string, double>> shots; // file, seconds of game time
    double forSeconds = -1;                            // -1: until the window closes
    std::string saveDir;                               // empty: the default writable folder
    std::string assetDir;                              // empty: the default asset folder
    int width = 540, height = 900;
    bool sizeGiven = false; // else the window fits the display, or opens where it was last
    bool help = false;
    bool version = false;

    // The driver: rounds played straight in the game scene, and what shapes them.
    long long rounds = 0; // 0: run the app from its first scene
    bool seedGiven = false;
    unsigned long long seed = 0;
    std::vector<int> deck;                                   // heap order of the first round
    int comLevel = -1;                                       // -1: the level each round sets
    int userLevel = -1;                                      // -1: the auto-play's usual level 2
    std::vector<std::pair<std::string, std::string>> fields; // --set NAME=VALUE, in order
    std::string scriptPath;
    std::string eventsPath;
    std::string timesPath;  // where the expert's decision times go, for merging split runs
    bool frameStep = false; // step every frame of the virtual clock instead of jumping
    int jobs = 1;           // processes a seeded simulation is split over

    // A match of two policies on duplicate deals (rounds is then twice the deals).
    std::string matchA, matchB; // the policies' names as given; empty: no match
    long long deals = 0;        // deal pairs to play
    long long firstDeal = 1;    // the number of the first pair in the seed's sequence
    std::string pairsPath;      // where each round's result and the decision times are written
    int matchSeat = -1;         // A's seat by --seat: 0 computer, 1 user, 2 alternate; -1 as the pairing gives

    // Deal pairs over which the expert keeps what it read of its opponent (0: every round anew).
    long long readingBlock = 20;
    bool readingBlockGiven = false;
};

class CommandLine {
  public:
    enum class Result { Run, Help, Version, Error };

    // Parses argv[1..]; on Error, `error` names the problem.
    static Result Parse(int argc, const char* const* argv, RunSettings& out, std::string& error);
    // The files and folders the settings name, checked before anything starts: false, with
    // `error` naming the problem, for one the run could not use.
    static bool CheckFiles(const RunSettings& settings, std::string& error);
    // Every option, the default save folder and the fields --set accepts with their ranges.
    static std::string Usage();
    // "gostop (고스톱 모라비) VERSION".
    static std::string VersionText();
    // The options for the engine's frame loop.
    static eng::RunOptions ToRunOptions(const RunSettings& settings);
};
