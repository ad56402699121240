#include "engine/Director.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/Action.h"
#include "engine/Renderer.h"

namespace eng {

namespace {

// Per-frame steps of a float time step add up a hair short of a delay; that much counts.
constexpr double kTimeSlack = kStepSlack;

bool g_directorAlive = false;

constexpr unsigned kManyFrames = 1u << 24;

// The frames left of a bound found before, up to frame `until`: none once it is spent.
unsigned framesLeft(uint64_t until, uint64_t now) {
    return until > now ? (unsigned)std::min<uint64_t>(until - now, kManyFrames) : 0;
}

// A bound found before is counted down; a spent one is asked again (`ask`), and kept.
template <class Ask> unsigned countDownOrAsk(uint64_t& until, uint64_t now, Ask&& ask) {
    if (until > now) return framesLeft(until, now);
    const unsigned found = ask();
    until = now + found;
    return found;
}

// Frames of dt that certainly stay short of `remaining` seconds, one frame of margin kept so
// the rounding of summed steps cannot cross it unseen.
unsigned framesBefore(double remaining, float dt) {
    remaining -= kTimeSlack;
    if (remaining <= 0) return 0;
    if (dt <= 0) return kManyFrames;
    return stepsShortOf(remaining / dt, kManyFrames);
}

// Frames before the one whose added step reaches `due`: up to a few thousand frames off, as the
// very additions the timer pass makes tell it; further, with a frame of margin.
unsigned framesBeforeDue(double elapsed, float due, float dt) {
    if (elapsed + kTimeSlack >= due) return 0;
    if (dt <= 0) return kManyFrames;
    if ((due - elapsed) / dt > 4096) return framesBefore(due - elapsed, dt);
    return additionsUntil(elapsed, dt, due, kManyFrames) - 1;
}

} // namespace

// --- Scheduler ----------------------------------------------------------------------------------

void Scheduler::scheduleUpdate(Node* node) {
    if (!node || node->m_updateScheduled) return;
    node->m_updateScheduled = true;
    m_updates.push_back(node);
}

void Scheduler::unscheduleUpdate(Node* node) {
    if (!node || !node->m_updateScheduled) return;
    auto it = std::find(m_updates.begin(), m_updates.end(), node);
    if (it == m_updates.end()) return;
    node->m_updateScheduled = false;
    if (m_inUpdate) {
        *it = nullptr;
        m_dirty = true;
    } else {
        m_updates.erase(it);
    }
}

void Scheduler::drop(Timer& t) {
    t.removed = true;
    m_dirty = true;
    if (t.node) --t.node->m_timerCount;
}

void Scheduler::schedule(Node* node, const std::function<void(float)>& cb, float interval, unsigned repeat, float delay,
                         const std::string& key) {
    if (!cb) return;
    if (!node || node->m_timerCount > 0)
        for (Timer& t : m_timers)
            if (!t.removed && t.node == node && t.key == key) drop(t);
    if (node) ++node->m_timerCount;
    interval = interval > 0 ? interval : 0;
    m_timers.push_back(Timer{node, key, std::make_shared<const std::function<void(float)>>(cb), interval,
                             delay > 0 ? delay : interval, 0.0, repeat, 0, false});
    if (!m_inUpdate && m_dirty) compact();
}

void Scheduler::unschedule(Node* node, const std::string& key) {
    if (node && node->m_timerCount == 0) return;
    for (Timer& t : m_timers)
        if (!t.removed && t.node == node && t.key == key) drop(t);
    if (!m_inUpdate && m_dirty) compact();
}

bool Scheduler::isScheduled(const Node* node, const std::string& key) const {
    if (node && node->m_timerCount == 0) return false;
    for (const Timer& t : m_timers)
        if (!t.removed && t.node == node && t.key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(Node* node) {
    if (!node || node->m_timerCount > 0)
        for (Timer& t : m_timers)
            if (!t.removed && t.node == node) drop(t);
    unscheduleUpdate(node);
    if (!m_inUpdate && m_dirty) compact();
}

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    if (!fn) return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mainThreadFns.push_back(std::move(fn));
    m_handedOver.store(true, std::memory_order_release);
}

// Not while a hand-over function is running right now (the flag is asked first, inline).
void Scheduler::runHandedOver() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_mainThreadFns.empty()) return;
        m_runningFns.swap(m_mainThreadFns);
        m_handedOver.store(false, std::memory_order_relaxed);
    }
    for (size_t i = 0; i < m_runningFns.size(); ++i)
        m_runningFns[i]();
    m_runningFns.clear();
}

void Scheduler::update(float dt) {
    runFunctionsInMainThread();
    m_inUpdate = true;
    // Only what was there when the pass began: new updates and timers start next frame.
    const size_t updates = m_updates.size();
    for (size_t i = 0; i < updates; ++i) {
        Node* node = m_updates[i];
        if (node && node->isActive()) node->update(dt);
    }
    const size_t timers = m_timers.size();
    for (size_t i = 0; i < timers; ++i) {
        Timer& t = m_timers[i];
        if (t.removed || (t.node && !t.node->isActive())) continue;
        t.elapsed += dt;
        const float due = t.due;
        if (t.elapsed + kTimeSlack < due) continue;
        t.quietUntil = 0;
        const float passed = (float)t.elapsed;
        // Keep the cadence of a repeating timer, but never fire more than once a frame.
        t.elapsed = (t.interval > 0 && t.elapsed - due < t.interval) ? std::max(0.0, t.elapsed - due) : 0.0;
        ++t.runs;
        t.due = t.interval;
        if (t.repeat != UINT_MAX && t.runs > t.repeat) drop(t);
        auto cb = t.cb; // t may move when the callback schedules another timer
        (*cb)(passed);
    }
    m_inUpdate = false;
    if (m_dirty) compact();
}

void Scheduler::updateStates(bool& idle, Ticking& ticking) const {
    idle = true;
    ticking = Ticking::None;
    for (Node* node : m_updates) {
        if (!node || !node->isActive() || node->updateIsIdle()) continue;
        if (!node->updateIsSelfContained()) {
            idle = false;
            ticking = Ticking::None;
            return; // the stretch ends here: whether others tick does not matter
        }
        if (node->m_actionCount > 0)
            ticking = Ticking::WithActions;
        else if (ticking == Ticking::None)
            ticking = Ticking::Apart;
    }
}

void Scheduler::runSelfContainedUpdates(float dt) {
    // As in a frame's pass, in the order scheduled (the others are idle).
    for (Node* node : m_updates)
        if (node && node->isActive() && !node->updateIsIdle()) node->update(dt);
}

unsigned Scheduler::quietFrames(float dt, Ticking& ticking, uint64_t now) {
    ticking = Ticking::None;
    if (m_handedOver.load(std::memory_order_acquire)) return 0;
    bool idle = true;
    updateStates(idle, ticking);
    if (!idle) return 0;
    if (dt != m_quietDt) {
        m_quietDt = dt;
        for (Timer& t : m_timers)
            t.quietUntil = 0;
    }
    unsigned quiet = kManyFrames;
    for (Timer& t : m_timers) {
        if (t.removed || (t.node && !t.node->isActive())) continue;
        // Its time moves one step a frame, or not at all while its node is paused: a count found
        // before stays good, or falls short.
        quiet =
            std::min(quiet, countDownOrAsk(t.quietUntil, now, [&] { return framesBeforeDue(t.elapsed, t.due, dt); }));
        if (quiet == 0) break;
    }
    return quiet;
}

void Scheduler::skipFrames(float dt, unsigned frames) {
    for (Timer& t : m_timers) {
        if (t.removed || (t.node && !t.node->isActive())) continue;
        addSteps(t.elapsed, dt, frames);
    }
}

void Scheduler::compact() {
    m_timers.erase(std::remove_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return t.removed; }),
                   m_timers.end());
    m_updates.erase(std::remove(m_updates.begin(), m_updates.end(), nullptr), m_updates.end());
    m_dirty = false;
}

int Scheduler::timerCount() const {
    int n = 0;
    for (const Timer& t : m_timers)
        if (!t.removed) ++n;
    return n;
}

void Scheduler::clear() {
    for (Timer& t : m_timers)
        if (!t.removed && t.node) --t.node->m_timerCount;
    for (Node* node : m_updates)
        if (node) node->m_updateScheduled = false;
    if (m_inUpdate) {
        for (Timer& t : m_timers)
            t.removed = true;
        std::fill(m_updates.begin(), m_updates.end(), nullptr);
        m_dirty = true;
    } else {
        m_timers.clear();
        m_updates.clear();
        m_dirty = false;
    }
    std::lock_guard<std::mutex> lock(m_mutex);
    m_mainThreadFns.clear();
    m_handedOver.store(false, std::memory_order_relaxed);
}

// --- ActionManager ------------------------------------------------------------------------------

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    // An action runs on one target at a time; a running one is left alone.
    if (!action || !target || action->getTarget()) return;
    action->retain();
    target->retain();
    ++target->m_actionCount;
    Entry e{action, target, paused ? kPaused : uint8_t(0)};
    e.callFreeForever = action->callFreeForever();
    e.endsAsAWhole = action->endsAsAWhole();
    m_actions.push_back(e);
    action->startWithTarget(target);
}

void ActionManager::removeEntry(size_t i) {
    Entry& e = m_actions[i];
    if (e.removed()) return;
    e.off |= kRemoved;
    m_dirty = true;
    m_firstRemoved = std::min(m_firstRemoved, i);
    --e.target->m_actionCount;
    if (e.action->getTarget()) e.action->stop();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (!target || target->m_actionCount == 0) return;
    if (target->m_actionCount == 1) {
        // One to find, so no order of stops to keep: from the end, where the newest are.
        for (size_t i = m_actions.size(); i-- > 0;)
            if (m_actions[i].target == target && !m_actions[i].removed()) {
                removeEntry(i);
                break;
            }
    } else {
        // In order, as they were run; the count of its live entries tells when the last one is found.
        for (size_t i = 0; i < m_actions.size() && target->m_actionCount > 0; ++i)
            if (m_actions[i].target == target && !m_actions[i].removed()) removeEntry(i);
    }
    if (!m_inUpdate) compact();
}

void ActionManager::removeAction(Action* action) {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].action == action && !m_actions[i].removed()) {
            removeEntry(i);
            if (!m_inUpdate) compact();
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (size_t i = 0; i < m_actions.size(); ++i) {
        const Entry& e = m_actions[i];
        if (e.target == target && !e.removed() && e.action->getTag() == tag) {
            removeEntry(i);
            if (!m_inUpdate) compact();
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (!target || target->m_actionCount == 0) return nullptr;
    for (const Entry& e : m_actions)
        if (e.target == target && !e.removed() && e.action->getTag() == tag) return e.action;
    return nullptr;
}

int ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    return target ? (int)target->m_actionCount : 0;
}

void ActionManager::pauseTarget(Node* target) {
    for (Entry& e : m_actions)
        if (e.target == target) e.off |= kPaused;
}

void ActionManager::resumeTarget(Node* target) {
    for (Entry& e : m_actions)
        if (e.target == target) e.off &= uint8_t(~kPaused);
}

void ActionManager::update(float dt) {
    checkDt(dt);
    m_inUpdate = true;
    // Actions added during the pass get their first step next frame.
    const size_t n = m_actions.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = m_actions[i];
        if (!e.runs()) continue;
        Action* action = e.action;
        action->step(dt);
        // The step may have added entries (moving the vector) or removed this one.
        if (action->isDone() && !m_actions[i].removed()) removeEntry(i);
    }
    m_inUpdate = false;
    if (m_dirty) compact(true);
}

// Steps taken since a bound was found only use it up: it is asked again once spent. An action
// alone on its target takes the ends of its parts within a stretch (nothing else changes what a
// starting part reads), so its quiet frames are its call-free ones.
unsigned ActionManager::quietFrames(float dt, uint64_t now) {
    unsigned quiet = 0;
    boundFrames(dt, now, &quiet, false);
    return quiet;
}

unsigned ActionManager::callFreeFrames(float dt, uint64_t now, unsigned* quiet) {
    return boundFrames(dt, now, quiet, true);
}

unsigned ActionManager::boundFrames(float dt, uint64_t now, unsigned* quietOut, bool callFree) {
    checkDt(dt);
    unsigned bound = callFree ? kManyFrames : 0, quiet = quietOut ? kManyFrames : 0;
    for (Entry& e : m_actions) {
        if (!e.runs()) continue;
        const bool alone = this->alone(e);
        // Its call-free frames, and so (alone) its quiet ones, are all there are: nothing to ask.
        if (alone && e.callFreeForever) continue;
        if (e.epoch != m_epoch) {
            e.epoch = m_epoch;
            e.quietUntil = e.callFreeUntil = now; // both unknown
        }
        // Asked no more than needed.
        unsigned free = 0;
        if (bound > 0 || (quiet > 0 && alone)) {
            const unsigned enough = std::max(bound, quiet);
            free = countDownOrAsk(e.callFreeUntil, now, [&] { return e.action->callFreeSteps(dt, enough); });
            bound = std::min(bound, free);
        }
        if (quiet > 0) {
            if (!alone) free = countDownOrAsk(e.quietUntil, now, [&] { return e.action->quietSteps(dt, quiet); });
            quiet = std::min(quiet, free);
        }
        if (bound == 0 && quiet == 0) break;
    }
    if (quietOut) *quietOut = quiet;
    return bound;
}

void ActionManager::skipFrames(float dt, unsigned frames, uint64_t now) {
    checkDt(dt);
    // No call-back runs in a quiet stretch, so nothing is added: the entries stay where they are
    // (a removal only marks one).
    m_inUpdate = true;
    const uint64_t end = now + frames;
    Entry* entries = m_actions.data();
    const size_t count = m_actions.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries[i];
        if (e.ticking) {
            e.ticking = false;
            continue;
        }
        if (!e.runs()) continue;
        if (!alone(e)) {
            e.action->skipSteps(dt, frames);
            continue;
        }
        // What is known of the ends of its parts saves asking again; most often no part ends.
        if (e.epoch != m_epoch) {
            if (!e.callFreeForever) {
                e.action->skipThroughParts(dt, frames, 0);
                continue;
            }
            // The bound walk passes it by: what it would have marked (nothing known yet).
            e.epoch = m_epoch;
            e.quietUntil = e.callFreeUntil = now;
        }
        // Steps certainly before its end are quiet when no part ends before it.
        if (e.endsAsAWhole && e.callFreeUntil > e.quietUntil) e.quietUntil = e.callFreeUntil;
        if (e.quietUntil >= end) {
            e.action->skipSteps(dt, frames);
            continue;
        }
        e.quietUntil = end + e.action->skipThroughParts(dt, frames, framesLeft(e.quietUntil, now));
    }
    m_inUpdate = false;
    if (m_dirty) compact(true);
}

void ActionManager::markTicking() {
    for (Entry& e : m_actions)
        e.ticking = !e.removed() && e.target->m_updateScheduled && e.target->isActive() && !e.target->updateIsIdle();
}

void ActionManager::stepTicking(float dt) {
    checkDt(dt);
    m_inUpdate = true;
    for (size_t i = 0; i < m_actions.size(); ++i) {
        const Entry& e = m_actions[i];
        if (!e.ticking || !e.runs()) continue;
        Action* action = e.action;
        action->step(dt);
        if (!m_actions[i].removed() && action->isDone()) removeEntry(i);
    }
    m_inUpdate = false;
}

void ActionManager::compact(bool passEnd) {
    // The entries before the first removed one stay where they are.
    size_t keep = std::min(m_firstRemoved, m_actions.size());
    m_firstRemoved = SIZE_MAX;
    // Released at the end of the frame: the target may be running its own callback now. At the end
    // of a pass nothing runs, and what another still holds cannot be deleted by letting go now.
    auto let = [passEnd](Ref* r) {
        if (passEnd && r->getReferenceCount() > 1)
            r->release();
        else
            r->autorelease();
    };
    // Letting go deletes nothing here (nor anything that could run actions), so the entries stay
    // put while they are walked: where they are and how many, read once.
    Entry* entries = m_actions.data();
    const size_t count = m_actions.size();
    for (size_t i = keep; i < count; ++i) {
        Entry& e = entries[i];
        if (e.removed()) {
            let(e.action);
            let(e.target);
        } else {
            if (keep != i) entries[keep] = e;
            ++keep;
        }
    }
    m_actions.resize(keep);
    m_dirty = false;
}

void ActionManager::clear() {
    for (size_t i = 0; i < m_actions.size(); ++i)
        removeEntry(i);
    if (!m_inUpdate) compact();
}

// --- TransitionFade -----------------------------------------------------------------------------

TransitionFade* TransitionFade::create(float duration, Scene* next, Color3B color) {
    if (!next) return nullptr;
    auto* t = new TransitionFade();
    if (!t->init()) {
        delete t;
        return nullptr;
    }
    t->m_in = next;
    t->m_duration = duration > 0 ? duration : 0;
    t->m_color = color;
    t->autorelease();
    return t;
}

void TransitionFade::onEnter() {
    Scene::onEnter();
    Director::getInstance().getEventDispatcher().setEnabled(false);
    if (m_out) m_out->onExitTransitionDidStart();
    if (!m_in->isRunning()) m_in->onEnter();
    scheduleUpdate();
}

void TransitionFade::update(float dt) {
    m_elapsed += dt;
    if (!m_finished && m_elapsed + kTimeSlack >= m_duration) Director::getInstance().finishTransition(this);
}

void TransitionFade::onExit() {
    Scene::onExit();
    unscheduleUpdate();
    Director::getInstance().getEventDispatcher().setEnabled(true);
    if (m_out && m_out->isRunning()) {
        m_out->onExit();
        m_out->cleanup();
    }
    // Replaced before it finished: the incoming scene leaves with it.
    if (!m_finished && m_in->isRunning()) {
        m_in->onExitTransitionDidStart();
        m_in->onExit();
        m_in->cleanup();
    }
}

void TransitionFade::visit(Renderer& r, const DrawState& parent) {
    const float half = m_duration / 2;
    const bool firstHalf = half > 0 && m_elapsed < half;
    Scene* shown = firstHalf ? m_out.get() : m_in.get();
    if (shown) shown->visit(r, parent);
    float cover = half > 0 ? (firstHalf ? m_elapsed / half : 1 - (m_elapsed - half) / half) : 0;
    cover = std::clamp(cover, 0.f, 1.f);
    if (cover <= 0) return;
    Size win = Director::getInstance().getWinSize();
    r.fillRect({0, 0}, {win.width, win.height}, parent.transform,
               Color4B{m_color.r, m_color.g, m_color.b, (uint8_t)(cover * 255 + 0.5f)});
}

// --- Director -----------------------------------------------------------------------------------

Director::Director() { g_directorAlive = true; }

Director::~Director() { g_directorAlive = false; }

bool Director::exists() { return g_directorAlive; }

Director& Director::make() {
    static Director director;
    s_instance = &director;
    return director;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    m_next = scene;
    setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (scene) m_next = scene;
}

void Director::setNextScene() {
    RefPtr<Scene> next = std::move(m_next);
    m_next.reset();
    RefPtr<Scene> old = m_running;
    if (!next || next.get() == old.get()) return;
    auto* transition = dynamic_cast<TransitionFade*>(next.get());
    if (transition) {
        // The old scene stays on screen until the fade is done with it.
        transition->m_out = old;
    } else if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
    }
    m_running = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
    if (old) {
        old->retain();
        old->autorelease(); // a call-in of the old scene may be on the stack
    }
}

void Director::finishTransition(TransitionFade* t) {
    if (m_running.get() != t) return;
    RefPtr<Scene> keep(t);
    RefPtr<Scene> in = t->m_in;
    t->m_finished = true;
    t->onExit();
    t->cleanup();
    m_running = in;
    in->onEnterTransitionDidFinish();
    t->retain();
    t->autorelease();
}

void Director::pause() { m_paused = true; }

void Director::resume() { m_paused = false; }

void Director::mainLoop(float dt) {
    if (dt < 0) dt = 0;
    m_inFrame = true;
    if (m_next) setNextScene();
    if (!m_paused) {
        m_scheduler.update(dt);
        m_actions.update(dt);
        m_totalTime += dt;
    } else {
        m_scheduler.runFunctionsInMainThread();
    }
    ++m_frames;
    ++m_stepped;
    m_inFrame = false;
    AutoreleasePool::drain();
}

unsigned Director::advance(float dt, unsigned maxFrames) {
    if (dt < 0) dt = 0;
    unsigned done = 0;
    unsigned frames = m_next ? 0 : maxFrames;
    Scheduler::Ticking ticking = Scheduler::Ticking::None;
    if (frames > 0) frames = std::min(frames, m_scheduler.quietFrames(dt, ticking, m_frames));
    unsigned quiet = 0; // the stretch's, found with the call-free frames
    if (frames > 0 && !m_paused) frames = std::min(frames, m_actions.callFreeFrames(dt, m_frames, &quiet));
    if (frames > 0) {
        if (m_paused) { // only hand-overs would run, and there are none
            m_frames += frames;
            return frames;
        }
        bool idle = true;
        done = passQuietFrames(dt, frames, quiet, ticking, idle);
        if (!idle) return done;
    }
    // The frame after the stretch is the one where something is due, or, past an end far off
    // (known with a frame of margin), one before it: stepped in full either way, without asking
    // again. Whoever gave maxFrames expects nothing of its own before it, and nothing else changed.
    if (done < maxFrames || done == 0) {
        mainLoop(dt);
        ++done;
    }
    return done;
}

// Frames in which no call-back runs and no timer fires pass at once, but for a frame where a part
// of an action that shares its node ends: that one runs the action pass (and the ticking updates)
// alone, the rest of such a frame would do nothing. Particles an action moves tick frame by frame
// with the actions on their node. Stops early, not idle, when a per-frame update has something to do.
unsigned Director::passQuietFrames(float dt, unsigned frames, unsigned quiet, Scheduler::Ticking ticking, bool& idle) {
    m_inFrame = true;
    unsigned done = 0;
    idle = true;
    while (done < frames && idle) {
        // A self-contained update (particles) reads its own node, which an action may change: then
        // frame by frame with the actions on it. Apart from the actions, its frames run on their own.
        if (done > 0) quiet = m_actions.quietFrames(dt, m_frames);
        unsigned n = std::min(frames - done, quiet);
        if (n >= 2) {
            if (ticking == Scheduler::Ticking::WithActions) {
                // The actions on the ticking nodes step with them, frame by frame; nothing else
                // reads those nodes or is read by them, so the rest pass at once after.
                m_actions.markTicking();
                for (unsigned i = 0; i < n; ++i) {
                    m_scheduler.runSelfContainedUpdates(dt);
                    m_actions.stepTicking(dt);
                }
            } else if (ticking != Scheduler::Ticking::None) {
                for (unsigned i = 0; i < n; ++i)
                    m_scheduler.runSelfContainedUpdates(dt);
            }
            m_actions.skipFrames(dt, n, m_frames);
        } else {
            n = 1;
            if (ticking != Scheduler::Ticking::None) m_scheduler.runSelfContainedUpdates(dt);
            m_actions.update(dt);
        }
        m_scheduler.skipFrames(dt, n);
        addSteps(m_totalTime, dt, n);
        m_frames += n;
        done += n;
        // A part that began may have changed what a per-frame update looks at. After the last
        // frame it does not matter: the next one is stepped in full, or asked about afresh.
        if (done < frames) m_scheduler.updateStates(idle, ticking);
    }
    m_inFrame = false;
    AutoreleasePool::drain();
    return done;
}

void Director::drawScene(Renderer& r) {
    if (!m_running) return;
    m_running->visit(r, DrawState{});
}

void Director::reset() {
    m_events.removeAllEventListeners();
    m_events.setEnabled(true);
    m_next.reset();
    if (m_running) {
        RefPtr<Scene> old = std::move(m_running);
        m_running.reset();
        if (old->isRunning()) {
            old->onExitTransitionDidStart();
            old->onExit();
        }
        old->cleanup();
        old->retain();
        old->autorelease();
    }
    m_actions.clear();
    m_scheduler.clear();
    m_events.removeAllEventListeners();
    m_paused = false;
    m_ending = false;
    m_animating = true;
    m_totalTime = 0;
    m_frames = 0;
    m_stepped = 0;
    // From inside a frame, a callback of what was dropped may still be running.
    if (!m_inFrame) AutoreleasePool::drain();
}

} // namespace eng
