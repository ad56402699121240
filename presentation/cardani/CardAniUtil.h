// Small pieces shared by the card animations.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

class Card;

namespace cardani {

// The floor place's centre (0, 0 outside 0..11).
eng::Vec2 SlotCentre(int slot);
// Frames "pattern" % i for i in first .. first + count - 1 from the effect folder.
std::vector<eng::AnimationFrame> StripFrames(const char* pattern, int first, int count);
// Removes the node from its parent but keeps it alive until the end of the frame.
void RemoveOnlySelf(eng::Node* node);
// Moves along and scales together.
eng::FiniteTimeAction* MoveAndScale(float time, eng::Vec2 to, float scale);
// The half turns of the flip about the vertical axis.
eng::FiniteTimeAction* TurnToEdge(float time);
eng::FiniteTimeAction* TurnFromEdge(float time);

// Counts the live objects of one animation class, so that its End can tell whether another
// object could still end with the class-wide callback.
template <class Owner> class LiveCount {
  public:
    LiveCount() { ++s_count; }
    LiveCount(const LiveCount&) { ++s_count; }
    LiveCount& operator=(const LiveCount&) = default;
    ~LiveCount() { --s_count; }
    static int Count() { return s_count; }

  private:
    static inline int s_count = 0;
};

// The class-wide callback for an ending object: handed over whole when that object is the only
// one alive (none other can end with it, and a copy of a long chain of continuations is costly),
// copied otherwise.
template <class F> F TakeShared(F& shared, int alive) {
    if (alive <= 1) return std::move(shared);
    return shared;
}

} // namespace cardani
