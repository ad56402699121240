// The director: running scene, transitions, the engine clock, the scheduler of timers and
// per-frame updates, the action pass, and the main-thread hand-over.
#pragma once
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Event.h"
#include "Node.h"
#include "Sprites.h"

namespace eng {

class Backend;

// Timers and per-frame updates of nodes, keyed by (node, key). Runs on the main thread.
class Scheduler {
  public:
    void scheduleUpdate(Node* node);
    void unscheduleUpdate(Node* node);
    void schedule(Node* node, const std::function<void(float)>& cb, float interval, unsigned repeat, float delay,
                  const std::string& key); // repeat = number of extra runs; UINT_MAX = for ever
    void unschedule(Node* node, const std::string& key);
    bool isScheduled(const Node* node, const std::string& key) const;
    void unscheduleAllForTarget(Node* node);
    // Thread-safe: fn runs on the main thread at the start of the next scheduler pass.
    void performFunctionInMainThread(std::function<void()> fn);
    // Runs the functions handed over so far (also while the director is paused). Inline, so the
    // frame without any (nearly every one) asks only the flag.
    void runFunctionsInMainThread() {
        if (m_runningFns.empty() && m_handedOver.load(std::memory_order_acquire)) runHandedOver();
    }
    void update(float dt);
    int timerCount() const;
    // Busy self-contained updates: none, only on nodes no action runs on (their frames do not
    // depend on the action pass), or one on a node an action changes (frame by frame with it).
    enum class Ticking { None, Apart, WithActions };
    // Virtual clock: frames of dt during which no timer fires, every per-frame update is idle
    // (but self-contained ones: how they tick goes to `ticking`) and nothing is handed over;
    // skipFrames adds those frames' time to every timer as stepping them one by one would.
    // `now` is the frame count: what was found of a timer holds, counted down frame by frame,
    // until it fires or the frame time changes.
    unsigned quietFrames(float dt, Ticking& ticking, uint64_t now);
    void skipFrames(float dt, unsigned frames);
    // Both in one pass (ticking is left None once idle is false).
    void updateStates(bool& idle, Ticking& ticking) const;
    void runSelfContainedUpdates(float dt);
    // Drops every timer, update and pending hand-over.
    void clear();

  private:
    struct Timer {
        Node* node;
        std::string key;
        // Shared, so a callback may replace or remove its own timer while it runs.
        std::shared_ptr<const std::function<void(float)>> cb;
        float interval;
        float due; // the delay before the first run, the interval after
        double elapsed;
        unsigned repeat, runs;
        bool removed;
        uint64_t quietUntil = 0; // no frame before this one fires it (0: not known)
    };
    void compact();
    void drop(Timer& t);
    void runHandedOver();
    std::vector<Node*> m_updates; // null = unscheduled during a pass
    std::vector<Timer> m_timers;
    bool m_inUpdate = false;
    bool m_dirty = false;
    float m_quietDt = 0; // the frame time of what was found of the timers
    std::mutex m_mutex;
    std::atomic<bool> m_handedOver{false}; // m_mainThreadFns is not empty: checked without the lock
    std::vector<std::function<void()>> m_mainThreadFns;
    std::vector<std::function<void()>> m_runningFns;
};

// Steps every running action once per frame; done actions are removed and released.
class ActionManager {
  public:
    void addAction(Action* action, Node* target, bool paused);
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    int getNumberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    void update(float dt);
    // Virtual clock: frames of dt in which no running action calls back or ends, nor ends a part
    // while another action runs on its target, and taking them at once with the same result as
    // stepping (an action alone on its target steps through the ends of its parts).
    // `now` is the frame count: what was found of an action stays good, counted down frame by
    // frame (a frame it is not stepped in only makes the count short), until its pace changes
    // (forgetQuiet) or the frame time does.
    unsigned quietFrames(float dt, uint64_t now);
    // Takes the frames at once, but for the actions on nodes marked ticking (stepped beside them).
    void skipFrames(float dt, unsigned frames, uint64_t now);
    // Marks the actions on nodes whose self-contained update ticks, to step them one frame at a
    // time with it (such an update reads its own node alone); the next skipFrames clears it.
    void markTicking();
    void stepTicking(float dt);
    // Frames of dt in which no call-back runs and no action ends as a whole (parts may end).
    // With `quiet`, the quiet frames too, in the same walk.
    unsigned callFreeFrames(float dt, uint64_t now, unsigned* quiet = nullptr);
    // An action's pace changed (a speed was set).
    void forgetQuiet() { ++m_epoch; }
    int totalActions() const { return (int)m_actions.size(); }
    void clear();

  private:
    // Why an entry is passed by: one byte, so a pass tests both at once.
    static constexpr uint8_t kRemoved = 1, kPaused = 2;
    struct Entry {
        Action* action; // retained
        Node* target;   // retained while the action runs
        uint8_t off;    // kRemoved | kPaused
        bool removed() const { return off & kRemoved; }
        // Stepped in a pass (its node active): neither removed nor paused.
        bool runs() const { return off == 0 && target->isActive(); }
        bool ticking = false;         // on a node whose self-contained update ticks in this stretch
        bool callFreeForever = false; // alone on its target, it bounds no stretch
        bool endsAsAWhole = false;    // its call-free frames are quiet ones
        // What the virtual clock found out, good until frame ..Until while the epoch holds.
        unsigned epoch = 0;
        uint64_t quietUntil = 0, callFreeUntil = 0;
    };
    // The call-free frames (with `callFree`) and the quiet ones (into `quiet`) of the running
    // actions: the first bound of each kind to run out.
    unsigned boundFrames(float dt, uint64_t now, unsigned* quiet, bool callFree);
    static bool alone(const Entry& e) { return e.target->m_actionCount == 1; }
    unsigned m_epoch = 1;
    float m_boundDt = 0; // the frame time of what was found
    void checkDt(float dt) {
        if (dt != m_boundDt) {
            m_boundDt = dt;
            forgetQuiet();
        }
    }
    void removeEntry(size_t i);
    // `passEnd`: called as a pass over the actions ends, with no call-back running.
    void compact(bool passEnd = false);
    std::vector<Entry> m_actions;
    size_t m_firstRemoved = SIZE_MAX; // where compact() starts
    bool m_inUpdate = false;
    bool m_dirty = false;
};

// A scene that fades the old scene out to black and the new one in (each half of the time).
class TransitionFade : public Scene {
  public:
    static TransitionFade* create(float duration, Scene* next, Color3B color = Color3B::black());
    Scene* getInScene() const { return m_in.get(); }
    float getDuration() const { return m_duration; }
    void onEnter() override;
    void onExit() override;
    void visit(Renderer& r, const DrawState& parent) override;
    void update(float dt) override;

  private:
    friend class Director;
    RefPtr<Scene> m_in, m_out;
    float m_duration = 0.3f, m_elapsed = 0;
    Color3B m_color;
    bool m_finished = false;
};

class Director {
  public:
    // Asked for all the time: once made, without the guard of a function-local static.
    static Director& getInstance() { return s_instance ? *s_instance : make(); }
    // False once the director has been destroyed at exit (nodes released later skip it).
    static bool exists();
    ~Director();

    void runWithScene(Scene* scene);
    // Takes effect at the start of the next frame (as with every replacement).
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return m_running.get(); }

    // Design resolution (exact fit: the whole design area stretched over the window).
    void setDesignResolutionSize(float width, float height) { m_design = Size(width, height); }
    Size getWinSize() const { return m_design; }
    Size getVisibleSize() const { return m_design; }
    Vec2 getVisibleOrigin() const { return {0, 0}; }

    void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
    double getAnimationInterval() const { return m_animationInterval; }
    void setDisplayStats(bool on) { m_displayStats = on; }
    void stopAnimation() { m_animating = false; }
    void startAnimation() { m_animating = true; }
    bool isAnimating() const { return m_animating; }
    // Whole-engine pause: timers, actions and the engine clock stop; drawing and the
    // main-thread hand-over go on.
    void pause();
    void resume();
    bool isPaused() const { return m_paused; }
    void end() { m_ending = true; }
    bool isEnding() const { return m_ending; }

    // The one engine clock: seconds of game time since start.
    double getTotalTime() const { return m_totalTime; }
    uint64_t getTotalFrames() const { return m_frames; }
    // Frames run one by one (mainLoop calls); the rest were passed at once by advance.
    uint64_t getSteppedFrames() const { return m_stepped; }

    Scheduler& getScheduler() { return m_scheduler; }
    ActionManager& getActionManager() { return m_actions; }
    EventDispatcher& getEventDispatcher() { return m_events; }

    // One frame: pending scene change, scheduler, actions, autorelease drain, then drawing
    // (when the backend draws). Input must have been dispatched before.
    void mainLoop(float dt);
    // Up to `maxFrames` frames of dt: at once when nothing discrete can happen in them (no
    // scene change, hand-over, timer, action end, busy per-frame update), else one mainLoop.
    // Returns the frames passed; times, counts and states end as frame stepping leaves them.
    unsigned advance(float dt, unsigned maxFrames);
    void drawScene(Renderer& r);

    // For tests and for the end of the app: drop the running scene, listeners, timers, actions.
    void reset();

  private:
    friend class TransitionFade;
    Director();
    static Director& make();
    static inline Director* s_instance = nullptr;
    void setNextScene();
    // `quiet`: the quiet frames of the actions now; `ticking`: how self-contained updates tick.
    unsigned passQuietFrames(float dt, unsigned frames, unsigned quiet, Scheduler::Ticking ticking, bool& idle);
    void finishTransition(TransitionFade* t);

    RefPtr<Scene> m_running, m_next;
    Size m_design{960, 1600};
    double m_animationInterval = 1.0 / 60;
    double m_totalTime = 0;
    uint64_t m_frames = 0; // 64 bits: a long simulation passes 2^32 frames
    uint64_t m_stepped = 0;
    bool m_displayStats = false, m_animating = true, m_paused = false, m_ending = false;
    bool m_inFrame = false; // inside mainLoop: the pool drains at the frame's end
    Scheduler m_scheduler;
    ActionManager m_actions;
    EventDispatcher m_events;
};

} // namespace eng
