// Entry points that take one input from outside the program (a record file, an import text,
// a script, a command line, the achievements file, a picture header) and run it through the
// game's own reader. libFuzzer calls them, and the corpus test replays the seed files with them.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace fuzz {

struct Target {
    const char* name; // also the folder of its seed corpus
    int (*run)(const uint8_t* data, size_t size);
};

const std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);

// A private writable folder for the readers that work on files; made once per process.
const std::string& ScratchFolder();

// A broken expectation: by default printed and abort() (so libFuzzer keeps the input); the
// corpus test reports it as a test failure instead.
using FailureHandler = std::function<void(const std::string& what)>;
void SetFailureHandler(FailureHandler handler);

} // namespace fuzz
