// The one-shot 0.1 s timer on which the ad and review bridges decide a result on the main thread.
// Each bridge owns a node outside the scene graph as its timer target; a result arriving while
// one waits replaces it (same key).
#pragma once
#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/Ref.h"

class BridgeTimer {
  public:
    static constexpr float kDelay = 0.1f;

    void start(const std::string& key, std::function<void()> fn);
    bool isPending(const std::string& key) const;

  private:
    eng::RefPtr<eng::Node> m_target;
};
