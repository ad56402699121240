#include "bridge/BridgeTimer.h"

void BridgeTimer::start(const std::string& key, std::function<void()> fn) {
    if (!m_target) m_target.reset(eng::Node::create());
    m_target->scheduleOnce([fn = std::move(fn)](float) { fn(); }, kDelay, key);
}

bool BridgeTimer::isPending(const std::string& key) const { return m_target && m_target->isScheduled(key); }
