// Small pieces shared by the card animations.
#pragma once
#include <string>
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

} // namespace cardani
