/*
 * Supplies the card animations with slot positions, strip frames, deferred removal and ready-made
 * actions, none of which keeps state here.
 */
#include "presentation/cardani/CardAniUtil.h"

#include <cstdio>

#include "cards/Slot.h"
#include "presentation/CDraw.h"

namespace cardani {

eng::Vec2 SlotCentre(int slot) { return Slot::Anchor(slot); }

// The last argument passed on is an inclusive index: first 0 and count 8 ask for 0 to 7.
std::vector<eng::AnimationFrame> StripFrames(const char* pattern, int first, int count) {
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    const std::vector<std::string>& paths =
        CDraw::GetInstance()->StripPaths("qmImage/effect/", pattern, first, first + count - 1);
    std::vector<eng::AnimationFrame> frames;
    frames.reserve(paths.size());
    for (const std::string& path : paths)
        frames.push_back({eng::RefPtr<eng::Texture2D>(cache.addImage(path)), {}});
    return frames;
}

// The extra retain is balanced by the autorelease, so a node may remove itself from within its own
// method.
void RemoveOnlySelf(eng::Node* node) {
    node->retain();
    node->autorelease();
    node->removeFromParentAndCleanup(true);
}

eng::FiniteTimeAction* MoveAndScale(float time, eng::Vec2 to, float scale) {
    return eng::Spawn::create({eng::MoveTo::create(time, to), eng::ScaleTo::create(time, scale)});
}

eng::FiniteTimeAction* TurnToEdge(float time) { return eng::OrbitCamera::create(time, 1, 0, 0, 90, 0, 0); }

// Starts at 270, edge-on like the 90 where TurnToEdge stops, and ends at 360, so the new face is
// not mirrored.
eng::FiniteTimeAction* TurnFromEdge(float time) { return eng::OrbitCamera::create(time, 1, 0, 270, 90, 0, 0); }

} // namespace cardani
