// How long the expert took over each of its decisions, kept for the run's summary and the
// match tool: wall time on the calling thread, in nanoseconds, by kind of decision.
#pragma once
#include <cstdint>
#include <vector>

namespace DecisionTimes {

enum class Kind { Card, FloorCard, Card33, GoStop, Count };

void Record(Kind kind, int64_t nanoseconds);
// Every duration recorded since the start or the last Clear, of one kind or of all.
std::vector<int64_t> Recorded(Kind kind);
std::vector<int64_t> RecordedAll();
void Clear();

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
