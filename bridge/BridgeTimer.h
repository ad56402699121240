// The one-shot 0.1 s timer on which the ad and review bridges decide a result on the main thread.
// Kept by the engine's scheduler under the bridge's key with no target node, so it runs whatever
// scene is shown; a result arriving while one waits replaces it (same key).
#pragma once
#include <functional>
#include <string>

class BridgeTimer {
  public:
    static constexpr float kDelay = 0.1f;

    static void start(const std::string& key, std::function<void()> fn);
    static bool isPending(const std::string& key);
};
