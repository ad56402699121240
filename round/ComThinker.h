// Where the expert thinks. In the window the thinking runs on a worker thread while frames go
// on; the main thread looks for the answer each frame and only it changes the game. In the
// browser, which has no threads, it runs in slices of a few milliseconds in each frame. On the
// virtual clock (headless, offscreen) it runs in place, at the moment it is asked for, so
// seeded runs stay the same.
#pragma once
#include <cstdint>
#include <functional>

#include "round/ComExpert.h"

class RoundScene;

namespace ComThinker {

// The most a frame spends thinking in slices: a quarter of a 60 Hz frame, leaving the rest to
// the frame's own work. A decision of 25 ms then takes about seven frames.
constexpr int64_t kSliceNanoseconds = 4'000'000;

// Thinks the plan and hands its answer to `answer` on the main thread: at once when thinking
// in place or when the plan needs no thinking, else on the frame in which the thinking ends.
// The wait lives in a node of `scene`: when the scene goes, the answer is dropped.
void Think(RoundScene* scene, ComExpert::Plan plan, std::function<void(int)> answer);

// Whether thinking runs beside the frames now (the frames follow the wall clock).
bool OffMainThread();
// Whether an answer is awaited.
bool Waiting();

// Tests: runs on the worker before each thinking there (e.g. to hold it); empty to clear.
void SetWorkerHook(std::function<void()> hook);
// Tests: thinks in slices within the frames, as in the browser, wherever frames follow the
// wall clock; `clock` (nanoseconds) measures the slices, empty for the steady clock.
void SetSlices(bool on, std::function<int64_t()> clock = {});

} // namespace ComThinker
