/*
 * Hands the callback to the engine's scheduler with no target, so the key alone tells one timer
 * from another, in start as in isPending.
 */
#include "bridge/BridgeTimer.h"

#include "engine/Director.h"

void BridgeTimer::start(const std::string& key, std::function<void()> fn) {
    eng::Director::getInstance().getScheduler().schedule(
        nullptr, [fn = std::move(fn)](float) { fn(); }, 0, 0, kDelay, key);
}

bool BridgeTimer::isPending(const std::string& key) {
    return eng::Director::getInstance().getScheduler().isScheduled(nullptr, key);
}
