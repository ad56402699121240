#include "round/ComThinker.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/Backend.h"
#include "engine/Node.h"
#include "round/RoundScene.h"

#ifndef __EMSCRIPTEN__
#include <thread>
#endif

namespace {

std::mutex g_hookMutex;
std::function<void()> g_hook;
int g_waiting = 0; // main thread only

#ifndef __EMSCRIPTEN__

// What the worker hands back.
struct Result {
    std::atomic<bool> done{false};
    int answer = 0;
};

// Waits in the scene for the worker's answer, then gives it on the main thread. The worker
// only reads its own copy of the position, so dropping the node merely waits for it to end.
class ThinkerNode : public eng::Node {
  public:
    ThinkerNode(std::function<int()> think, std::function<void(int)> answer)
        : m_answer(std::move(answer)), m_result(std::make_shared<Result>()) {
        setName("ComThinker");
        ++g_waiting;
        m_worker = std::thread([think = std::move(think), result = m_result] {
            std::function<void()> hook;
            {
                std::lock_guard lock(g_hookMutex);
                hook = g_hook;
            }
            if (hook) hook();
            result->answer = think();
            result->done.store(true, std::memory_order_release);
        });
    }
    ~ThinkerNode() override {
        if (m_worker.joinable()) m_worker.join();
        if (m_answer) --g_waiting;
    }
    void onEnter() override {
        eng::Node::onEnter();
        scheduleUpdate();
    }
    void update(float) override {
        if (!m_result->done.load(std::memory_order_acquire)) return;
        m_worker.join();
        std::function<void(int)> answer = std::move(m_answer);
        m_answer = nullptr;
        --g_waiting;
        const int value = m_result->answer;
        unscheduleUpdate();
        removeFromParent(); // may release this node: only locals from here on
        answer(value);
    }

  private:
    std::function<void(int)> m_answer;
    std::shared_ptr<Result> m_result;
    std::thread m_worker;
};

#endif

} // namespace

namespace ComThinker {

bool OffMainThread() {
#ifdef __EMSCRIPTEN__
    return false;
#else
    const eng::Backend* backend = eng::Backend::current();
    return backend && backend->realTime();
#endif
}

bool Waiting() { return g_waiting > 0; }

void Think(RoundScene* scene, ComExpert::Plan plan, std::function<void(int)> answer) {
    if (!plan.think || !scene || !OffMainThread()) {
        answer(ComExpert::Settle(plan));
        return;
    }
#ifndef __EMSCRIPTEN__
    auto* node = new ThinkerNode(std::move(plan.think), std::move(answer));
    node->autorelease();
    scene->RoundAddNode(node);
#endif
}

void SetWorkerHook(std::function<void()> hook) {
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

} // namespace ComThinker
