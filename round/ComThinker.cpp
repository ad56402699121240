#include "round/ComThinker.h"

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <utility>

#include "engine/Backend.h"
#include "engine/Node.h"
#include "round/RoundScene.h"

#ifndef __EMSCRIPTEN__
#include <condition_variable>
#include <deque>
#include <thread>
#endif

namespace {

using Thought = std::function<bool(int, int&)>;

std::mutex g_hookMutex;
std::function<void()> g_hook;
int g_waiting = 0; // main thread only
#ifdef __EMSCRIPTEN__
bool g_slices = true;
#else
bool g_slices = false;
#endif
std::function<int64_t()> g_clock;

int64_t Now() {
    if (g_clock) return g_clock();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Waits in the scene for an answer and gives it on the main thread; when the scene goes first,
// the answer is dropped with the node.
class WaitNode : public eng::Node {
  public:
    explicit WaitNode(std::function<void(int)> answer) : m_answer(std::move(answer)) {
        setName("ComThinker");
        ++g_waiting;
    }
    ~WaitNode() override {
        if (m_answer) --g_waiting;
    }
    void onEnter() override {
        eng::Node::onEnter();
        scheduleUpdate();
    }

  protected:
    void Answer(int value) {
        std::function<void(int)> answer = std::move(m_answer);
        m_answer = nullptr;
        --g_waiting;
        unscheduleUpdate();
        removeFromParent(); // may release this node: only locals from here on
        answer(value);
    }

  private:
    std::function<void(int)> m_answer;
};

// Thinks within the frames, one hidden deal at a time until the frame's share is spent.
class SliceNode : public WaitNode {
  public:
    SliceNode(Thought think, std::function<void(int)> answer)
        : WaitNode(std::move(answer)), m_think(std::move(think)) {}
    void update(float) override {
        const int64_t start = Now();
        int value = 0;
        do {
            if (m_think(1, value)) {
                Answer(value);
                return;
            }
        } while (Now() - start < ComThinker::kSliceNanoseconds);
    }

  private:
    Thought m_think;
};

#ifndef __EMSCRIPTEN__

// One plan handed to the worker, and what it hands back.
struct Job {
    explicit Job(Thought t) : think(std::move(t)) {}
    Thought think;
    std::atomic<bool> dropped{false}, done{false};
    int answer = 0;
};

// One thread for the whole run, thinking the plans in turn; it reads only the plans' own
// copies of their positions. Joined on exit.
class Worker {
  public:
    static Worker& Get() {
        static Worker worker;
        return worker;
    }
    void Post(std::shared_ptr<Job> job) {
        {
            std::lock_guard lock(m_mutex);
            m_jobs.push_back(std::move(job));
        }
        m_wake.notify_one();
    }
    ~Worker() {
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

  private:
    // Deals between two looks at whether the plan is still wanted (well under a millisecond).
    static constexpr int kDeals = 16;
    Worker() : m_thread([this] { Run(); }) {}
    void Run() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stop.load() || !m_jobs.empty(); });
                if (m_stop) return;
                job = std::move(m_jobs.front());
                m_jobs.pop_front();
            }
            std::function<void()> hook;
            {
                std::lock_guard lock(g_hookMutex);
                hook = g_hook;
            }
            if (hook) hook();
            int value = 0;
            while (!job->dropped.load(std::memory_order_relaxed) && !m_stop.load() && !job->think(kDeals, value)) {
            }
            job->answer = value;
            job->done.store(true, std::memory_order_release);
        }
    }
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::shared_ptr<Job>> m_jobs;
    std::atomic<bool> m_stop{false};
    std::thread m_thread; // last: it starts once the rest is made
};

// Waits for the worker's answer; dropped, it tells the worker to leave the plan.
class WorkerNode : public WaitNode {
  public:
    WorkerNode(Thought think, std::function<void(int)> answer)
        : WaitNode(std::move(answer)), m_job(std::make_shared<Job>(std::move(think))) {
        Worker::Get().Post(m_job);
    }
    ~WorkerNode() override { m_job->dropped.store(true, std::memory_order_relaxed); }
    void update(float) override {
        if (m_job->done.load(std::memory_order_acquire)) Answer(m_job->answer);
    }

  private:
    std::shared_ptr<Job> m_job;
};

#endif

} // namespace

namespace ComThinker {

bool OffMainThread() {
    const eng::Backend* backend = eng::Backend::current();
    return backend && backend->realTime();
}

bool Waiting() { return g_waiting > 0; }

void Think(RoundScene* scene, ComExpert::Plan plan, std::function<void(int)> answer) {
    if (!plan.think || !scene || !OffMainThread()) {
        answer(ComExpert::Settle(plan));
        return;
    }
    eng::Node* node = nullptr;
#ifndef __EMSCRIPTEN__
    if (!g_slices) node = new WorkerNode(std::move(plan.think), std::move(answer));
#endif
    if (!node) node = new SliceNode(std::move(plan.think), std::move(answer));
    node->autorelease();
    scene->RoundAddNode(node);
}

void SetWorkerHook(std::function<void()> hook) {
    std::lock_guard lock(g_hookMutex);
    g_hook = std::move(hook);
}

void SetSlices(bool on, std::function<int64_t()> clock) {
#ifndef __EMSCRIPTEN__
    g_slices = on;
#else
    (void)on;
#endif
    g_clock = std::move(clock);
}

} // namespace ComThinker
