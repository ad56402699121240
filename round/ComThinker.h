// Where the expert thinks. In the window the thinking runs on a worker thread while frames go
// on; the main thread looks for the answer each frame and only it changes the game. On the
// virtual clock (headless, offscreen) and in the browser the thinking runs in place, at the
// moment it is asked for, so seeded runs stay the same.
#pragma once
#include <functional>

#include "round/ComExpert.h"

class RoundScene;

namespace ComThinker {

// Thinks the plan and hands its answer to `answer` on the main thread: at once when thinking
// in place or when the plan needs no thinking, else on the first frame after the worker is
// done. The wait lives in a node of `scene`: when the scene goes, the answer is dropped.
void Think(RoundScene* scene, ComExpert::Plan plan, std::function<void(int)> answer);

// Whether thinking runs on a worker now (the frames follow the wall clock and threads exist).
bool OffMainThread();
// Whether an answer is awaited from a worker.
bool Waiting();

// Tests: runs on the worker before each thinking there (e.g. to hold it); empty to clear.
void SetWorkerHook(std::function<void()> hook);

} // namespace ComThinker
