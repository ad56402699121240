// Actions: timed changes of a node, composed with sequence, spawn, repeat, speed and easing.
//
// Timing: an action run during a frame gets its first step in the next frame's action pass,
// with that frame's time step. Interval actions accumulate elapsed time and call update(t)
// with t = elapsed / duration clamped to [0, 1]; at completion update(1) is always called
// exactly once, so end states are exact. A zero-duration interval completes on its first step.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "Ref.h"
#include "Texture.h"
#include "Types.h"

namespace eng {

class Node;
class Sprite;

// Sums of per-frame steps fall a hair short of a duration; that much counts as reached.
constexpr double kStepSlack = 1e-6;
// std::floor of 0 <= x < 2^63, and std::ceil of 0 < x < 2^63, as one conversion: without
// rounding instructions the library's sequence is long, and these are asked on every stretch.
inline double floorOfCount(double x) { return (double)(int64_t)x; }
inline double ceilOfCount(double x) {
    const double whole = floorOfCount(x);
    return whole < x ? whole + 1 : whole;
}

// Whole steps of a `count` that end short of it by at least one (a step of margin, as sums of
// steps round a little), at most `most`; none for a NaN.
inline unsigned stepsShortOf(double count, unsigned most) {
    if (!(count >= 2)) return 0;
    if (count >= (double)most + 1) return most;
    return (unsigned)(floorOfCount(count) - 1);
}

// Adds `step` `steps` times, one addition after another as stepping makes them (so the sum is
// the same to the last bit): eight to a turn of the loop, the rest (most stretches are short)
// straight down a switch.
inline void addSteps(double& sum, double step, unsigned steps) {
    double s = sum;
    for (; steps >= 8; steps -= 8) {
        s += step;
        s += step;
        s += step;
        s += step;
        s += step;
        s += step;
        s += step;
        s += step;
    }
    switch (steps) {
    case 7:
        s += step;
        [[fallthrough]];
    case 6:
        s += step;
        [[fallthrough]];
    case 5:
        s += step;
        [[fallthrough]];
    case 4:
        s += step;
        [[fallthrough]];
    case 3:
        s += step;
        [[fallthrough]];
    case 2:
        s += step;
        [[fallthrough]];
    case 1:
        s += step;
        [[fallthrough]];
    default:
        break;
    }
    sum = s;
}
// The additions of dt that bring `elapsed` to `due` (elapsed + kStepSlack >= due; at least one,
// `limit` when more are needed), as steps one by one make them, and `elapsed` about as they
// leave it (by a hair: exact only where the count came from adding up).
// By division where the count is clear of a whole number (the rounding of a few thousand sums is
// far smaller than that), else by adding them up.
inline unsigned additionsUntil(double& elapsed, float dt, double due, unsigned limit) {
    const double x = (due - kStepSlack - elapsed) / dt;
    if (!(x < limit)) return limit;
    if (x > 0) {
        const double whole = ceilOfCount(x); // x < limit
        if (whole - x > 1e-6 && whole - x < 1 - 1e-6) {
            elapsed += whole * dt;
            return (unsigned)whole;
        }
    }
    unsigned n = 0;
    do {
        elapsed += dt;
        ++n;
    } while (elapsed + kStepSlack < due && n < limit);
    return n;
}

class Action : public Ref {
  public:
    // Inline, so the starts and stops of every part fold into their callers.
    virtual void startWithTarget(Node* target) { m_target = target; }
    virtual void stop() { m_target = nullptr; } // detaches from the target
    virtual void step(float dt) = 0;
    // Set by the step that finishes it (a repeat for ever never is); asked after every step, so
    // no virtual call.
    bool isDone() const { return m_done; }
    // Virtual clock: how many steps of dt certainly end nothing (no part finishes, no call-back
    // runs; `enough`: the caller needs to know no more than that many), and taking that many
    // steps at once. skipSteps must leave the action exactly as the
    // same number of step(dt) calls would; an action that cannot promise that says 0.
    virtual unsigned quietSteps(float /*dt*/, unsigned /*enough*/) const { return 0; }
    // Steps of dt certainly before the action ends as a whole (exact near the end where it can
    // be told); the end of a part is none of its own unless it ends the whole.
    virtual unsigned endSteps(float dt, unsigned enough) const { return quietSteps(dt, enough); }
    virtual void skipSteps(float dt, unsigned steps);
    // Takes `steps` steps as step(dt) would, parts that end in them included, where no call-back
    // runs and the action does not end (steps within callFreeSteps): quiet stretches at once, the
    // step that ends a part as a step. Alike only while no other action changes the target (a
    // part that starts reads what the target shows then). `quiet`: quiet steps known (0 when
    // none are); returns those known after.
    unsigned skipThroughParts(float dt, unsigned steps, unsigned quiet = 0);
    // Game time (of the steps it is given) until the next call-back runs or the whole action
    // ends; parts may end before. Never more than the truth, and 0 when unknown.
    double timeToNextCall() const { return std::min(timeToCall(), timeLeft()); }
    // Steps of dt certainly before the next call-back or the end (exact where it can be told).
    virtual unsigned callFreeSteps(float dt, unsigned enough) const;
    // Never calls back nor ends, whatever its state: callFreeSteps is always all there are.
    bool callFreeForever() const { return m_callFreeForever; }
    virtual double timeToCall() const { return 0; }      // from now; infinite when none is left
    virtual double timeToFirstCall() const { return 0; } // from a fresh start
    virtual double timeLeft() const { return 0; }        // until the action is done
    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int t) { m_tag = t; }
    bool init() { return true; }
    // No part of it ends before the whole does (a simple clock, or parts that all end with it):
    // its steps certainly before a call-back or the end are quiet ones.
    bool endsAsAWhole() const { return m_endsAsAWhole; }
    // Steps and skips as ActionInterval does, by its own clock alone (see m_simpleClock).
    bool isSimpleClock() const { return m_simpleClock; }
    // A sequence, spawn or repeat (or made from one): what easing steps forward by time.
    bool isComposite() const { return m_composite; }

  protected:
    Node* m_target = nullptr;
    int m_tag = -1;
    bool m_done = false;
    bool m_endsAsAWhole = false;
    bool m_callFreeForever = false;
    // An interval that steps, skips and tells its quiet steps as ActionInterval does, by its own
    // clock alone (no parts, no easing of another action): a spawn then steps it by its own clock.
    // It calls nothing back and is its own plain clock, as ActionInterval tells.
    // Composites, easings and whatever overrides step, skipSteps, quietSteps, the times to its
    // call-backs or plainClock clear it.
    bool m_simpleClock = false;
    bool m_composite = false;
    friend class Spawn;
};

class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return m_duration; }
    // Fresh copy that can run again (used by repeat and by reusing one action on many nodes).
    virtual FiniteTimeAction* clone() const = 0;
    // Time of the last step that lay beyond the end (0 until done); a sequence or repeat
    // hands it on to the next action.
    virtual float leftover() const = 0;
    // This action as an interval whose end its own clock alone tells (no parts), else null.
    virtual const class ActionInterval* plainClock() const { return nullptr; }

  protected:
    float m_duration = 0;
};

class ActionInterval : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        m_elapsed = 0;
        m_done = false;
    }
    void step(float dt) override;
    float getElapsed() const { return (float)m_elapsed; }
    double getElapsedExactly() const { return m_elapsed; }
    const ActionInterval* plainClock() const override { return this; }
    float leftover() const override;
    // t in [0, 1]
    virtual void update(float t) = 0;
    // Simple interval actions set their target from t alone, so the last update stands for all.
    unsigned quietSteps(float dt, unsigned enough) const override;
    void skipSteps(float dt, unsigned steps) override;
    double timeToCall() const override { return kNever; }
    double timeToFirstCall() const override { return kNever; }
    double timeLeft() const override { return m_done ? 0 : m_duration - m_elapsed; }
    unsigned callFreeSteps(float dt, unsigned enough) const override {
        return quietSteps(dt, enough);
    } // its end is the event
    static constexpr double kNever = 1e300;

  protected:
    friend class Spawn;
    // Inline: every timed action and composite is built through it.
    explicit ActionInterval(float duration) {
        m_duration = duration > 0 ? duration : 0;
        m_endsAsAWhole = true;
        m_simpleClock = true;
    }
    double m_elapsed = 0; // double, so many small steps add up to the duration exactly enough
};

// A step and a skip of any action, a simple clock's without the virtual call: composites make
// these for their parts every frame, and most parts are simple clocks.
inline void stepAction(Action* a, float dt) {
    if (a->isSimpleClock())
        static_cast<ActionInterval*>(a)->ActionInterval::step(dt);
    else
        a->step(dt);
}
inline void skipAction(Action* a, float dt, unsigned steps) {
    if (a->isSimpleClock())
        static_cast<ActionInterval*>(a)->ActionInterval::skipSteps(dt, steps);
    else
        a->skipSteps(dt, steps);
}

class ActionInstant : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override {
        Action::startWithTarget(target);
        m_done = false;
        m_leftover = 0;
    }
    void step(float dt) override;
    float leftover() const override { return m_done ? m_leftover : 0; }
    virtual void execute() = 0;
    double timeToCall() const override { return m_done ? ActionInterval::kNever : 0; }
    double timeToFirstCall() const override { return 0; }
    double timeLeft() const override { return 0; }

  protected:
    float m_leftover = 0;
};

// --- interval actions --------------------------------------------------------------------------

class MoveTo : public ActionInterval {
  public:
    static MoveTo* create(float duration, Vec2 to);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    MoveTo* clone() const override;

  protected:
    MoveTo(float d, Vec2 to) : ActionInterval(d), m_to(to) {}
    Vec2 m_from, m_to;
};

class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, Vec2 delta);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    MoveBy* clone() const override;

  protected:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), m_delta(delta) {}
    Vec2 m_start, m_delta;
};

class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float s);
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    ScaleTo* clone() const override;

  protected:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), m_toX(sx), m_toY(sy) {}
    float m_fromX = 1, m_fromY = 1, m_toX, m_toY;
};

class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees); // shortest way round
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RotateTo* clone() const override;

  protected:
    RotateTo(float d, float deg) : ActionInterval(d), m_to(deg) {}
    float m_from = 0, m_to, m_diff = 0;
};

class RotateBy : public ActionInterval {
  public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    RotateBy* clone() const override;

  protected:
    RotateBy(float d, float deg) : ActionInterval(d), m_delta(deg) {}
    float m_start = 0, m_delta;
};

class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    FadeTo* clone() const override;

  protected:
    FadeTo(float d, uint8_t o) : ActionInterval(d), m_to(o) {}
    uint8_t m_from = 255, m_to;
};

class FadeIn : public FadeTo { // to 255
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;

  protected:
    using FadeTo::FadeTo;
};

class FadeOut : public FadeTo { // to 0
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;

  protected:
    using FadeTo::FadeTo;
};

class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, Color3B to);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    TintTo* clone() const override;

  protected:
    TintTo(float d, Color3B c) : ActionInterval(d), m_to(c) {}
    Color3B m_from, m_to;
};

// Toggles visibility `times` times over the duration; restores the original visibility at the end.
class Blink : public ActionInterval {
  public:
    static Blink* create(float duration, int times);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    Blink* clone() const override;

  protected:
    Blink(float d, int n) : ActionInterval(d), m_times(n), m_slice(n > 0 ? 1.0f / (float)n : 1) {}
    int m_times;
    float m_slice; // of t, one blink
    bool m_originalVisible = true;
};

class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    void update(float) override {}
    DelayTime* clone() const override;

  protected:
    using ActionInterval::ActionInterval;
};

// The parts of a composite, retained (nulls skipped); a few are kept inline, so most composites
// need no second allocation.
class ActionParts {
  public:
    // Inline where the composites are made (Action.cpp), as every one is made through it.
    // `learn(part, index)` sees each part kept as it is taken, so the maker reads its parts
    // in the same pass.
    template <class Learn>
    [[gnu::always_inline]] inline ActionParts(FiniteTimeAction* const* parts, size_t count, Learn&& learn);
    ~ActionParts();
    ActionParts(const ActionParts&) = delete;
    ActionParts& operator=(const ActionParts&) = delete;
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    FiniteTimeAction* operator[](size_t i) const { return data()[i]; }
    FiniteTimeAction* const* begin() const { return data(); }
    FiniteTimeAction* const* end() const { return data() + m_size; }

  private:
    // Where the parts are, inline or on the heap, so reading one tests nothing. The parts never
    // move (no copies, no moves), so it stays good.
    FiniteTimeAction* const* data() const { return m_data; }
    FiniteTimeAction** onTheHeap(size_t count); // room for more parts than fit inline
    // That room, from the engine's free lists (long sequences are made and let go of all the
    // time).
    class Room {
      public:
        Room() = default;
        Room(const Room&) = delete;
        Room& operator=(const Room&) = delete;
        ~Room() {
            if (m_block) detail::giveBlock(m_block, m_bytes);
        }
        FiniteTimeAction** take(size_t count);

      private:
        void* m_block = nullptr;
        size_t m_bytes = 0;
    };
    static constexpr size_t kInline = 4;
    FiniteTimeAction* m_inline[kInline] = {};
    Room m_heap;
    FiniteTimeAction** m_data = m_inline;
    size_t m_size = 0;
};

// Runs its actions one after another; time left over by one step flows into the next.
class Sequence : public ActionInterval {
  public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions); // nulls skipped
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    void stop() override;
    void update(float) override {}
    Sequence* clone() const override;
    ~Sequence() override;

    const ActionInterval* plainClock() const override { return nullptr; }
    unsigned quietSteps(float dt, unsigned enough) const override;
    void skipSteps(float dt, unsigned steps) override;
    unsigned callFreeSteps(float dt, unsigned enough) const override;
    double timeToCall() const override;
    double timeToFirstCall() const override;

  protected:
    // Steps (up to `limit`) before a call-back or the end, told by the very additions the steps
    // will make, as far as the parts ahead are plain clocks; `reached`: up to the call-back or end.
    unsigned plainSteps(float dt, unsigned limit, bool& reached) const;
    // The running part has ended: starts the next ones with what its step left over.
    void nextParts();
    Sequence(FiniteTimeAction* const* actions, size_t count); // nulls skipped
    struct Survey;
    Sequence(FiniteTimeAction* const* actions, size_t count, Survey&& survey);
    ActionParts m_actions;
    size_t m_current = 0;
};

// Runs its actions together; lasts as long as the longest.
class Spawn : public ActionInterval {
  public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    void stop() override;
    void update(float) override {}
    Spawn* clone() const override;
    ~Spawn() override;

    const ActionInterval* plainClock() const override;
    unsigned quietSteps(float dt, unsigned enough) const override;
    void skipSteps(float dt, unsigned steps) override;
    unsigned endSteps(float dt, unsigned enough) const override;
    unsigned callFreeSteps(float dt, unsigned enough) const override;
    double timeToCall() const override;
    double timeToFirstCall() const override;

  protected:
    Spawn(FiniteTimeAction* const* actions, size_t count); // nulls skipped
    struct Survey;
    Spawn(FiniteTimeAction* const* actions, size_t count, Survey&& survey);
    ActionParts m_actions;
    bool m_plain = true; // every part a plain clock
    // Every part a simple clock as long as the whole: given the same steps from the same start,
    // each keeps the very elapsed time, end and t of the spawn's own clock.
    bool m_even = false;
};

class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* t) override;
    void step(float dt) override;
    void stop() override;
    void update(float) override {}
    Repeat* clone() const override;
    ~Repeat() override;

    const ActionInterval* plainClock() const override { return nullptr; }
    unsigned quietSteps(float dt, unsigned enough) const override;
    void skipSteps(float dt, unsigned steps) override;
    unsigned callFreeSteps(float dt, unsigned enough) const override;
    double timeToCall() const override;
    double timeToFirstCall() const override;

  protected:
    Repeat(FiniteTimeAction* a, unsigned times);
    FiniteTimeAction* m_inner;
    unsigned m_times, m_done_count = 0;
};

// A frame animation over texture rectangles (or whole textures), delayPerUnit seconds each.
struct AnimationFrame {
    RefPtr<Texture2D> texture;
    Rect rect; // in pixels; empty = whole texture
};

class Animate : public ActionInterval {
  public:
    static Animate* create(const std::vector<AnimationFrame>& frames, float delayPerUnit,
                           bool restoreOriginalFrame = false);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    void stop() override;
    Animate* clone() const override;

  protected:
    Animate(const AnimationFrame* frames, size_t count, float delay, bool restore);
    Sprite* targetSprite() const;
    // A copy of the frames given, made and let go of with each animation.
    std::vector<AnimationFrame, PoolAllocator<AnimationFrame>> m_frames;
    Sprite* m_sprite = nullptr; // m_spriteOf as a sprite, or null
    const Node* m_spriteOf = nullptr;
    float m_delay;
    bool m_restore;
    int m_lastFrame = -1;
    RefPtr<Texture2D> m_origTexture;
    Rect m_origRect;
};

// A camera orbiting the target: only the turn about the vertical axis (angleX deltas 0) is
// shown, as the node's rotation about y. Angles in degrees.
class OrbitCamera : public ActionInterval {
  public:
    static OrbitCamera* create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                               float angleX, float deltaAngleX);
    void startWithTarget(Node* t) override;
    void update(float t) override;
    OrbitCamera* clone() const override;

  protected:
    OrbitCamera(float d, float r, float dr, float z, float dz, float x, float dx);
    float m_radius, m_deltaRadius, m_angleZ, m_deltaAngleZ, m_angleX, m_deltaAngleX;
};

// Changes the pace of its inner action (factor 2 = twice as fast). Not finite-time itself.
class Speed : public Action {
  public:
    static Speed* create(ActionInterval* action, float speed);
    void startWithTarget(Node* t) override;
    void stop() override;
    void step(float dt) override;
    void setSpeed(float s);
    float getSpeed() const { return m_speed; }
    ~Speed() override;

    unsigned quietSteps(float dt, unsigned enough) const override;
    void skipSteps(float dt, unsigned steps) override;
    unsigned endSteps(float dt, unsigned enough) const override;
    unsigned callFreeSteps(float dt, unsigned enough) const override;
    double timeToCall() const override;
    double timeToFirstCall() const override;
    double timeLeft() const override;

  protected:
    Speed(ActionInterval* a, float s);
    ActionInterval* m_inner;
    float m_speed;
};

class RepeatForever : public Action {
  public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* t) override;
    void stop() override;
    void step(float dt) override;
    ~RepeatForever() override;

    unsigned quietSteps(float dt, unsigned enough) const override;
    void skipSteps(float dt, unsigned steps) override;
    unsigned callFreeSteps(float dt, unsigned enough) const override;
    double timeToCall() const override;
    double timeToFirstCall() const override;
    double timeLeft() const override { return ActionInterval::kNever; }

  protected:
    explicit RepeatForever(ActionInterval* a);
    ActionInterval* m_inner;
};

// --- easing ------------------------------------------------------------------------------------

// Drives a simple inner action through update(eased t). A composite inner action (sequence,
// spawn, repeat) is stepped forward to the eased time instead; it cannot run backwards, so
// the overshoot of back and elastic easing flattens there.
class ActionEase : public ActionInterval {
  public:
    void startWithTarget(Node* t) override;
    void stop() override;
    void update(float t) override;
    virtual float ease(float t) const = 0;
    ~ActionEase() override;

    unsigned quietSteps(float dt, unsigned enough) const override;
    void skipSteps(float dt, unsigned steps) override;
    unsigned callFreeSteps(float dt, unsigned enough) const override;
    double timeToCall() const override;
    double timeToFirstCall() const override;

  protected:
    explicit ActionEase(ActionInterval* inner);
    ActionInterval* m_inner;
    bool m_byTime = false; // the inner action is a composite
    double m_driven = 0;   // inner time stepped so far
};

class EaseOut : public ActionEase { // t^(1/rate)
  public:
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseOut* clone() const override;

  protected:
    EaseOut(ActionInterval* a, float rate) : ActionEase(a), m_rate(rate) {}
    float m_rate;
};

class EaseIn : public ActionEase { // t^rate
  public:
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    EaseIn* clone() const override;

  protected:
    EaseIn(ActionInterval* a, float rate) : ActionEase(a), m_rate(rate) {}
    float m_rate;
};

class EaseBackIn : public ActionEase {
  public:
    static EaseBackIn* create(ActionInterval* action);
    float ease(float t) const override;
    EaseBackIn* clone() const override;

  protected:
    using ActionEase::ActionEase;
};

class EaseBackOut : public ActionEase {
  public:
    static EaseBackOut* create(ActionInterval* action);
    float ease(float t) const override;
    EaseBackOut* clone() const override;

  protected:
    using ActionEase::ActionEase;
};

class EaseElasticOut : public ActionEase {
  public:
    static EaseElasticOut* create(ActionInterval* action, float period = 0.3f);
    float ease(float t) const override;
    EaseElasticOut* clone() const override;

  protected:
    EaseElasticOut(ActionInterval* a, float p) : ActionEase(a), m_period(p) {}
    float m_period;
};

// --- instant actions ---------------------------------------------------------------------------

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(const std::function<void()>& fn);
    static CallFunc* create(std::function<void()>&& fn); // a lambda is moved in, not copied
    void execute() override;
    CallFunc* clone() const override;

  protected:
    // By reference, so a function is moved or copied once, straight into its place.
    explicit CallFunc(const std::function<void()>& fn) : m_fn(fn) {}
    explicit CallFunc(std::function<void()>&& fn) : m_fn(std::move(fn)) {}
    std::function<void()> m_fn;
};

class Show : public ActionInstant {
  public:
    static Show* create();
    void execute() override;
    Show* clone() const override;
};

class Hide : public ActionInstant {
  public:
    static Hide* create();
    void execute() override;
    Hide* clone() const override;
};

class Place : public ActionInstant {
  public:
    static Place* create(Vec2 pos);
    void execute() override;
    Place* clone() const override;

  protected:
    explicit Place(Vec2 p) : m_pos(p) {}
    Vec2 m_pos;
};

// Removes the target from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create();
    void execute() override;
    RemoveSelf* clone() const override;
};

} // namespace eng
