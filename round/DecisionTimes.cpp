/*
 * Keeps one list of durations per kind of decision behind a single mutex, and turns such lists
 * into text and back. A Scope reads the clock when built and calls Record when destroyed. The
 * reading functions hand out copies, so callers work on them without the lock. ReadLine takes what
 * Lines wrote, once its caller has consumed the leading T.
 */
#include "round/DecisionTimes.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <mutex>
#include <sstream>

namespace DecisionTimes {
namespace {

// A worker thread may think for the computer, so the lists are guarded.
std::mutex g_mutex;
std::array<std::vector<int64_t>, size_t(Kind::Count)> g_times;

// The steady clock does not jump when the system time is set, so differences stay meaningful.
int64_t Now() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

void Record(Kind kind, int64_t nanoseconds) {
    std::lock_guard lock(g_mutex);
    g_times[size_t(kind)].push_back(nanoseconds);
}

std::vector<int64_t> Recorded(Kind kind) {
    std::lock_guard lock(g_mutex);
    return g_times[size_t(kind)];
}

std::vector<int64_t> RecordedAll() {
    std::lock_guard lock(g_mutex);
    std::vector<int64_t> all;
    // Grouped by kind, not in the order in which the decisions were made.
    for (const auto& times : g_times)
        all.insert(all.end(), times.begin(), times.end());
    return all;
}

std::vector<std::vector<int64_t>> RecordedByKind() {
    std::lock_guard lock(g_mutex);
    return {g_times.begin(), g_times.end()};
}

std::string Lines(const std::vector<std::vector<int64_t>>& byKind) {
    std::ostringstream out;
    for (size_t k = 0; k < byKind.size(); ++k) {
        if (byKind[k].empty()) continue;
        out << "T " << k;
        for (int64_t ns : byKind[k])
            out << " " << ns;
        out << "\n";
    }
    return out.str();
}

// Adds to what byKind already holds, so several runs can be merged by repeated calls. The stream
// must hold this one line alone, since reading has to end at its end.
bool ReadLine(std::istream& words, std::vector<std::vector<int64_t>>& byKind) {
    byKind.resize(size_t(Kind::Count));
    size_t kind = 0;
    if (!(words >> kind) || kind >= byKind.size()) return false;
    // Collected apart first, so a line rejected halfway adds no durations to byKind.
    std::vector<int64_t> read;
    for (int64_t ns; words >> ns;)
        read.push_back(ns);
    // Stopped by something that is not a number: the line is not one of ours.
    if (!words.eof()) return false;
    byKind[kind].insert(byKind[kind].end(), read.begin(), read.end());
    return true;
}

void Clear() {
    std::lock_guard lock(g_mutex);
    for (auto& times : g_times)
        times.clear();
}

int64_t Quantile(std::vector<int64_t> durations, double q) {
    if (durations.empty()) return 0;
    q = std::clamp(q, 0.0, 1.0);
    // Nearest rank counted from 1, then made an index: 10 durations at q 0.95 give ceil(9.5) = 10,
    // index 9. The floor of 1 keeps q 0 at index 0.
    const size_t rank = size_t(std::max(1.0, std::ceil(q * double(durations.size())))) - 1;
    // Puts only the wanted element in its sorted place; the reordering touches the by-value copy,
    // not the caller's list.
    std::nth_element(durations.begin(), durations.begin() + long(rank), durations.end());
    return durations[rank];
}

Scope::Scope(Kind kind) : m_kind(kind), m_start(Now()) {}

Scope::~Scope() { Record(m_kind, Now() - m_start); }

} // namespace DecisionTimes
