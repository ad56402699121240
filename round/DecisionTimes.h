// How long the expert took over each of its decisions, kept for the run's summary and the
// match tool: wall time on the calling thread, in nanoseconds, by kind of decision.
#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace DecisionTimes {

enum class Kind { Card, FloorCard, Card33, GoStop, Count };

void Record(Kind kind, int64_t nanoseconds);
// Every duration recorded since the start or the last Clear, of one kind or of all.
std::vector<int64_t> Recorded(Kind kind);
std::vector<int64_t> RecordedAll();
// Every kind's durations, indexed by kind.
std::vector<std::vector<int64_t>> RecordedByKind();
void Clear();

// Durations by kind as text, so that runs in other processes can be merged: a line
// "T kind ns ns …" for each kind that has any.
std::string Lines(const std::vector<std::vector<int64_t>>& byKind);
// Reads the rest of one such line (after its "T") into `byKind`, sized to every kind; false
// when it is not one.
bool ReadLine(std::istream& words, std::vector<std::vector<int64_t>>& byKind);

// The q-quantile (0..1) of the durations, nearest rank; 0 when there are none.
int64_t Quantile(std::vector<int64_t> durations, double q);

// Measures the enclosing scope and records it on leaving.
class Scope {
  public:
    explicit Scope(Kind kind);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

  private:
    Kind m_kind;
    int64_t m_start;
};

} // namespace DecisionTimes
