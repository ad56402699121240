#include "engine/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Node.h"
#include "engine/Sprites.h"

namespace eng {

namespace {

// Sums of per-frame steps fall a hair short of a duration; that much counts as reached.
constexpr double kTimeSlack = kStepSlack;
constexpr float kPi = 3.14159265358979323846f;
constexpr float kBackOvershoot = 1.70158f;

// More steps than any run takes at once; keeps sums of counts far from overflow.
constexpr unsigned kManySteps = 1u << 24;

// Up to this many steps ahead an end is found exactly (by division, or by adding the steps up
// where that is too near a whole step to tell); further off, with a step of margin.
constexpr double kExactSteps = 4096;

template <class T> T* autoreleased(T* a) {
    a->autorelease();
    return a;
}

float lerp(float a, float b, float t) { return t >= 1 ? b : a + (b - a) * t; }

// Rounds half away from zero, as lround does, without the library call (for |v| < 2^23, where
// v - (int)v is exact).
int roundHalfAway(float v) {
    const int whole = (int)v;
    const float rest = v - (float)whole;
    if (rest >= 0.5f) return whole + 1;
    if (rest <= -0.5f) return whole - 1;
    return whole;
}

// Inlined into the fades, which then hand the result straight on to the node.
[[gnu::always_inline]] inline uint8_t lerp8(uint8_t a, uint8_t b, float t) {
    if (t >= 1) return b;
    const float v = a + (float(b) - float(a)) * t;
    // Between the two ends (0 <= t < 1) it stays in the byte range; eased past them, it is bounded.
    if (v >= 0 && v <= 255) {
        const int whole = (int)v;
        return (uint8_t)(v - (float)whole >= 0.5f ? whole + 1 : whole);
    }
    return (uint8_t)std::clamp(roundHalfAway(std::clamp(v, -1.f, 256.f)), 0, 255);
}

// fmodf(t, slice) for 0 < slice <= 1, without the library call: in doubles the product and the
// difference below are exact (both are whole multiples of the last bit of slice, and small).
float floatRemainderOfNegative(float t, float slice);
[[gnu::always_inline]] inline float floatRemainder(float t, float slice) {
    if (!(t >= 0)) return floatRemainderOfNegative(t, slice);
    const double q = (double)t / slice;
    const double n = q < 0x1p62 ? floorOfCount(q) : std::floor(q);
    double r = (double)t - n * slice;
    if (r < 0)
        r += slice;
    else if (r >= slice)
        r -= slice;
    return (float)r;
}
float floatRemainderOfNegative(float t, float slice) { return t < 0 ? -floatRemainder(-t, slice) : t; }

// A part as a plain clock (see FiniteTimeAction::plainClock), a simple clock without asking.
const ActionInterval* plainClockOf(const FiniteTimeAction* a) {
    return a->isSimpleClock() ? static_cast<const ActionInterval*>(a) : a->plainClock();
}

// Stops a part of a composite unless it has already stopped (stop detaches the target).
void stopPart(Action* a) {
    if (a && a->getTarget()) a->stop();
}

std::vector<FiniteTimeAction*> cloneAll(const ActionParts& in) {
    std::vector<FiniteTimeAction*> out;
    out.reserve(in.size());
    for (FiniteTimeAction* a : in)
        out.push_back(a->clone());
    return out;
}

} // namespace

// --- bases ------------------------------------------------------------------------------------

unsigned Action::callFreeSteps(float dt, unsigned /*enough*/) const {
    const double remaining = timeToNextCall() - kTimeSlack;
    if (remaining <= 0) return 0;
    if (dt <= 0) return kManySteps;
    // A step of margin: sums of steps and handed-on left-overs round a little.
    return stepsShortOf(remaining / dt, kManySteps);
}

void Action::skipSteps(float dt, unsigned steps) {
    for (unsigned i = 0; i < steps; ++i)
        step(dt);
}

unsigned Action::skipThroughParts(float dt, unsigned steps, unsigned quiet) {
    while (steps > 0) {
        // What is known holds (a step where nothing ends is taken as well one by one): asked only
        // when nothing is.
        if (quiet == 0) quiet = quietSteps(dt, steps);
        if (quiet >= steps) {
            skipSteps(dt, steps);
            return quiet - steps;
        }
        if (quiet > 0) skipSteps(dt, quiet);
        step(dt);
        steps -= quiet + 1;
        quiet = 0;
    }
    return quiet;
}

void ActionInterval::step(float dt) {
    if (m_done) return;
    m_elapsed += dt;
    if (m_elapsed + kTimeSlack >= m_duration) {
        m_done = true;
        update(1);
    } else {
        // Short of the end, so below 1 (and the duration is not 0): only a backward step needs a bound.
        update((float)std::max(m_elapsed / m_duration, 0.0));
    }
}

// Exact even past what the caller needs: what it is told is kept and counted down, and a step of
// margin there would cost a frame stepped in full when the count runs out.
unsigned ActionInterval::quietSteps(float dt, unsigned /*enough*/) const {
    if (m_done) return 0;
    const double remaining = m_duration - m_elapsed - kTimeSlack;
    if (remaining <= 0) return 0;
    if (dt <= 0) return kManySteps;
    const double count = remaining / dt;
    // Far from the end: a step of margin is as good.
    if (count >= kExactSteps + 1) return stepsShortOf(count, kManySteps);
    // Nearer, the very additions step() will make tell the step that ends it.
    double elapsed = m_elapsed;
    return additionsUntil(elapsed, dt, m_duration, kManySteps) - 1;
}

void ActionInterval::skipSteps(float dt, unsigned steps) {
    if (m_done || steps == 0) return;
    addSteps(m_elapsed, dt, steps);
    update((float)std::min(std::max(m_elapsed / m_duration, 0.0), 1.0));
}

float ActionInterval::leftover() const { return m_done ? (float)std::max(0.0, m_elapsed - m_duration) : 0.f; }

void ActionInstant::step(float dt) {
    if (m_done) return;
    m_done = true;
    m_leftover = dt;
    execute();
}

// --- moves, scales, turns, fades --------------------------------------------------------------

MoveTo* MoveTo::create(float duration, Vec2 to) { return autoreleased(new MoveTo(duration, to)); }
void MoveTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    m_from = t->getPosition();
}
void MoveTo::update(float t) {
    if (m_target) m_target->setPosition(lerp(m_from.x, m_to.x, t), lerp(m_from.y, m_to.y, t));
}
MoveTo* MoveTo::clone() const { return create(m_duration, m_to); }

MoveBy* MoveBy::create(float duration, Vec2 delta) { return autoreleased(new MoveBy(duration, delta)); }
void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    m_start = t->getPosition();
}
void MoveBy::update(float t) {
    if (m_target) m_target->setPosition(m_start + m_delta * (t >= 1 ? 1.f : t));
}
MoveBy* MoveBy::clone() const { return create(m_duration, m_delta); }

ScaleTo* ScaleTo::create(float duration, float s) { return autoreleased(new ScaleTo(duration, s, s)); }
ScaleTo* ScaleTo::create(float duration, float sx, float sy) { return autoreleased(new ScaleTo(duration, sx, sy)); }
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    m_fromX = t->getScaleX();
    m_fromY = t->getScaleY();
}
void ScaleTo::update(float t) {
    if (m_target) m_target->setScale(lerp(m_fromX, m_toX, t), lerp(m_fromY, m_toY, t));
}
ScaleTo* ScaleTo::clone() const { return create(m_duration, m_toX, m_toY); }

RotateTo* RotateTo::create(float duration, float degrees) { return autoreleased(new RotateTo(duration, degrees)); }
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    m_from = t->getRotation();
    // Within a turn fmod gives the difference itself: the library call only for more.
    const float diff = m_to - m_from;
    m_diff = std::fabs(diff) < 360.f ? diff : std::fmod(diff, 360.f);
    if (m_diff > 180) m_diff -= 360;
    if (m_diff < -180) m_diff += 360;
}
void RotateTo::update(float t) {
    if (m_target) m_target->setRotation(t >= 1 ? m_to : m_from + m_diff * t);
}
RotateTo* RotateTo::clone() const { return create(m_duration, m_to); }

RotateBy* RotateBy::create(float duration, float degrees) { return autoreleased(new RotateBy(duration, degrees)); }
void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    m_start = t->getRotation();
}
void RotateBy::update(float t) {
    if (m_target) m_target->setRotation(m_start + m_delta * (t >= 1 ? 1.f : t));
}
RotateBy* RotateBy::clone() const { return create(m_duration, m_delta); }

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return autoreleased(new FadeTo(duration, opacity)); }
void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    m_from = t->getOpacity();
}
void FadeTo::update(float t) {
    if (m_target) m_target->setOpacity(lerp8(m_from, m_to, t));
}
FadeTo* FadeTo::clone() const { return create(m_duration, m_to); }

FadeIn* FadeIn::create(float duration) { return autoreleased(new FadeIn(duration, 255)); }
FadeIn* FadeIn::clone() const { return create(m_duration); }
FadeOut* FadeOut::create(float duration) { return autoreleased(new FadeOut(duration, 0)); }
FadeOut* FadeOut::clone() const { return create(m_duration); }

TintTo* TintTo::create(float duration, Color3B to) { return autoreleased(new TintTo(duration, to)); }
void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    m_from = t->getColor();
}
void TintTo::update(float t) {
    if (m_target)
        m_target->setColor({lerp8(m_from.r, m_to.r, t), lerp8(m_from.g, m_to.g, t), lerp8(m_from.b, m_to.b, t)});
}
TintTo* TintTo::clone() const { return create(m_duration, m_to); }

Blink* Blink::create(float duration, int times) { return autoreleased(new Blink(duration, times)); }
void Blink::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    m_originalVisible = t->isVisible();
}
void Blink::update(float t) {
    if (!m_target) return;
    if (t >= 1 || m_times <= 0) {
        m_target->setVisible(m_originalVisible);
        return;
    }
    m_target->setVisible(floatRemainder(t, m_slice) > m_slice / 2);
}
void Blink::stop() {
    if (m_target) m_target->setVisible(m_originalVisible);
    ActionInterval::stop();
}
Blink* Blink::clone() const { return create(m_duration, m_times); }

DelayTime* DelayTime::create(float duration) { return autoreleased(new DelayTime(duration)); }
DelayTime* DelayTime::clone() const { return create(m_duration); }

// --- sequence, spawn, repeat --------------------------------------------------------------------

template <class Learn> inline ActionParts::ActionParts(FiniteTimeAction* const* parts, size_t count, Learn&& learn) {
    FiniteTimeAction** out = m_inline;
    if (count > kInline) out = onTheHeap(count);
    size_t kept = 0; // counted aside: stores through `out` could alias m_size
    for (size_t i = 0; i < count; ++i) {
        FiniteTimeAction* const part = parts[i];
        if (!part) continue;
        part->retain();
        learn(part, kept);
        out[kept++] = part;
    }
    m_size = kept;
}

FiniteTimeAction** ActionParts::Room::take(size_t count) {
    m_bytes = count * sizeof(FiniteTimeAction*);
    m_block = detail::takeBlock(m_bytes);
    return static_cast<FiniteTimeAction**>(m_block);
}

FiniteTimeAction** ActionParts::onTheHeap(size_t count) {
    m_data = m_heap.take(count);
    return m_data;
}

ActionParts::~ActionParts() {
    for (FiniteTimeAction* a : *this)
        a->release();
}

// The length of a sequence, added up part by part as the parts are taken (in a temporary of the
// delegating constructor, so it stays in a register).
struct Sequence::Survey {
    float total = 0;
    void operator()(const FiniteTimeAction* a, size_t) { total += a->getDuration(); }
};
[[gnu::always_inline]] inline Sequence::Sequence(FiniteTimeAction* const* actions, size_t count, Survey&& survey)
    : ActionInterval(0), m_actions(actions, count, survey) {
    m_simpleClock = false;
    m_composite = true;
    m_endsAsAWhole = false;
    m_duration = survey.total;
}
Sequence::Sequence(FiniteTimeAction* const* actions, size_t count) : Sequence(actions, count, Survey{}) {}
Sequence::~Sequence() = default;
Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return autoreleased(new Sequence(actions.begin(), actions.size()));
}
Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(actions.data(), actions.size()));
}
void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    m_current = 0;
    if (!m_actions.empty()) m_actions[0]->startWithTarget(t);
}
void Sequence::step(float dt) {
    if (m_done) return;
    m_elapsed += dt;
    // Most steps end no part: the running part's step alone, the hand-over out of line.
    if (m_current < m_actions.size()) {
        FiniteTimeAction* a = m_actions[m_current];
        stepAction(a, dt);
        if (!m_target || !a->isDone()) return; // stopped from inside the step, or not ended
    }
    nextParts();
}
void Sequence::nextParts() {
    FiniteTimeAction* const* parts = m_actions.begin(); // the parts never change
    const size_t count = m_actions.size();
    while (m_current < count) {
        FiniteTimeAction* a = parts[m_current];
        const float left = a->leftover();
        stopPart(a);
        if (++m_current >= count) break;
        FiniteTimeAction* next = parts[m_current];
        next->startWithTarget(m_target);
        stepAction(next, left);
        if (!m_target) return; // stopped from inside the step (a callback removed the node)
        if (!next->isDone()) return;
    }
    m_done = true;
}
void Sequence::stop() {
    if (m_current < m_actions.size()) stopPart(m_actions[m_current]);
    ActionInterval::stop();
}
unsigned Sequence::quietSteps(float dt, unsigned enough) const {
    return m_done || m_current >= m_actions.size() ? 0 : m_actions[m_current]->quietSteps(dt, enough);
}
void Sequence::skipSteps(float dt, unsigned steps) {
    if (m_done || m_current >= m_actions.size()) return;
    addSteps(m_elapsed, dt, steps);
    skipAction(m_actions[m_current], dt, steps);
}
unsigned Sequence::callFreeSteps(float dt, unsigned enough) const {
    if (m_done || m_current >= m_actions.size()) return 0;
    const FiniteTimeAction* part = m_actions[m_current];
    // A simple clock calls nothing back and is a plain clock: nothing to ask it.
    const bool simple = part->isSimpleClock();
    unsigned exact;
    if (!simple && part->timeToCall() < kNever) {
        exact = part->callFreeSteps(dt, enough);
    } else if (simple || part->plainClock()) {
        bool reached = false;
        exact = plainSteps(dt, std::min(enough, (unsigned)kExactSteps), reached);
        if (reached) return exact;
    } else {
        exact = part->endSteps(dt, enough); // nothing calls back before the running part ends
    }
    return exact >= enough ? exact : std::max(exact, Action::callFreeSteps(dt, enough));
}
unsigned Sequence::plainSteps(float dt, unsigned limit, bool& reached) const {
    const ActionInterval* part = plainClockOf(m_actions[m_current]);
    if (!part) return 0;
    double elapsed = part->getElapsedExactly();
    size_t i = m_current;
    unsigned steps = 0; // before the step under way
    float first = dt;   // what the part gets in that step
    for (;;) {
        elapsed += first;
        const double before = part->getDuration() - (elapsed + kTimeSlack); // > 0: not ended
        // Sums found by division may round apart from the steps' by a hair: too near to tell.
        if (std::abs(before) < 1e-7) return steps;
        if (before > 0) {
            // It ends some steps later: those before are quiet.
            steps += additionsUntil(elapsed, dt, part->getDuration(), limit - steps);
            if (steps >= limit) return limit;
        }
        // It ends in this step, and what it leaves over starts the next part in it.
        first = (float)std::max(0.0, elapsed - part->getDuration());
        reached = true;
        if (++i >= m_actions.size()) return steps; // the whole ends
        const FiniteTimeAction* next = m_actions[i];
        if (!next->isSimpleClock() && next->timeToFirstCall() < kNever) return steps;
        reached = false;
        part = plainClockOf(next);
        if (!part) return steps;
        elapsed = 0;
    }
}
double Sequence::timeToCall() const {
    if (m_done || m_current >= m_actions.size()) return kNever;
    double call = m_actions[m_current]->timeToCall();
    double start = m_actions[m_current]->timeLeft(); // when the next part starts
    for (size_t i = m_current + 1; i < m_actions.size() && start < call; ++i) {
        call = std::min(call, start + m_actions[i]->timeToFirstCall());
        start += m_actions[i]->getDuration();
    }
    return call;
}
double Sequence::timeToFirstCall() const {
    double call = kNever, start = 0;
    for (size_t i = 0; i < m_actions.size() && start < call; ++i) {
        call = std::min(call, start + m_actions[i]->timeToFirstCall());
        start += m_actions[i]->getDuration();
    }
    return call;
}
Sequence* Sequence::clone() const { return create(cloneAll(m_actions)); }

// What a spawn learns of its parts as they are taken (in a temporary of the delegating
// constructor, so it stays in registers).
struct Spawn::Survey {
    float longest = 0, first = 0;
    bool even = true, plain = true;
    void operator()(const FiniteTimeAction* a, size_t index) {
        const float duration = a->getDuration();
        if (index == 0) first = duration;
        longest = std::max(longest, duration);
        // A simple clock is a plain one: asked only of the others.
        if (a->isSimpleClock()) {
            even = even && duration == first;
        } else {
            even = false;
            plain = plain && a->plainClock();
        }
    }
};
[[gnu::always_inline]] inline Spawn::Spawn(FiniteTimeAction* const* actions, size_t count, Survey&& survey)
    : ActionInterval(0), m_actions(actions, count, survey) {
    m_simpleClock = false;
    m_composite = true;
    m_duration = survey.longest;
    m_plain = survey.plain;
    m_even = survey.even && !m_actions.empty();
    m_endsAsAWhole = m_even;
}
Spawn::Spawn(FiniteTimeAction* const* actions, size_t count) : Spawn(actions, count, Survey{}) {}
Spawn::~Spawn() = default;
Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return autoreleased(new Spawn(actions.begin(), actions.size()));
}
Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(actions.data(), actions.size()));
}
void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    for (FiniteTimeAction* a : m_actions)
        a->startWithTarget(t);
}
void Spawn::step(float dt) {
    if (m_done) return;
    m_elapsed += dt;
    if (m_even) {
        // What each part's own step would find: the same elapsed time against the same duration.
        // The last step apart, as it ends and stops each part.
        const double elapsed = m_elapsed;
        if (elapsed + kTimeSlack < m_duration) {
            const float t = (float)std::max(elapsed / m_duration, 0.0);
            for (FiniteTimeAction* a : m_actions) {
                auto* part = static_cast<ActionInterval*>(a);
                if (part->m_done) continue;
                part->m_elapsed = elapsed;
                part->update(t);
                if (!m_target) return;
            }
            return;
        }
        for (FiniteTimeAction* a : m_actions) {
            auto* part = static_cast<ActionInterval*>(a);
            if (part->m_done) continue;
            part->m_elapsed = elapsed;
            part->m_done = true;
            part->update(1);
            if (!m_target) return;
            stopPart(part);
        }
        m_done = true;
        return;
    }
    bool all = true;
    for (FiniteTimeAction* a : m_actions) {
        if (a->isDone()) continue;
        stepAction(a, dt);
        if (!m_target) return;
        if (a->isDone())
            stopPart(a);
        else
            all = false;
    }
    m_done = all;
}
void Spawn::stop() {
    // Done, it stopped each part as the part ended.
    if (!m_done)
        for (FiniteTimeAction* a : m_actions)
            stopPart(a);
    ActionInterval::stop();
}
unsigned Spawn::quietSteps(float dt, unsigned enough) const {
    if (m_done) return 0;
    if (m_even) return ActionInterval::quietSteps(dt, enough); // each part's, on the same clock
    unsigned quiet = kManySteps;
    bool any = false;
    for (FiniteTimeAction* a : m_actions) {
        if (a->isDone()) continue;
        any = true;
        quiet = std::min(quiet, a->quietSteps(dt, enough));
    }
    return any ? quiet : 0;
}
void Spawn::skipSteps(float dt, unsigned steps) {
    if (m_done) return;
    addSteps(m_elapsed, dt, steps);
    if (m_even) {
        if (steps == 0) return;
        const float t = (float)std::min(std::max(m_elapsed / m_duration, 0.0), 1.0);
        for (FiniteTimeAction* a : m_actions) {
            auto* part = static_cast<ActionInterval*>(a);
            if (part->m_done) continue;
            part->m_elapsed = m_elapsed;
            part->update(t);
        }
        return;
    }
    for (FiniteTimeAction* a : m_actions)
        if (!a->isDone()) skipAction(a, dt, steps);
}
// It ends in the step its last part ends in.
unsigned Spawn::endSteps(float dt, unsigned enough) const {
    if (m_done) return 0;
    if (m_plain) return ActionInterval::quietSteps(dt, enough); // its own clock tells it
    unsigned last = 0;
    for (FiniteTimeAction* a : m_actions)
        if (!a->isDone()) last = std::max(last, a->endSteps(dt, enough));
    return last;
}
unsigned Spawn::callFreeSteps(float dt, unsigned enough) const {
    if (m_done) return 0;
    // Parts without call-backs only end: what counts of them is the end of the whole.
    unsigned parts = endSteps(dt, enough);
    if (!m_even) // simple clocks never call back
        for (FiniteTimeAction* a : m_actions)
            if (!a->isDone() && a->timeToCall() < kNever) parts = std::min(parts, a->callFreeSteps(dt, enough));
    return parts >= enough ? parts : std::max(parts, Action::callFreeSteps(dt, enough));
}
double Spawn::timeToCall() const {
    double call = kNever;
    if (!m_done && !m_even)
        for (FiniteTimeAction* a : m_actions)
            if (!a->isDone()) call = std::min(call, a->timeToCall());
    return call;
}
double Spawn::timeToFirstCall() const {
    double call = kNever;
    if (!m_even)
        for (FiniteTimeAction* a : m_actions)
            call = std::min(call, a->timeToFirstCall());
    return call;
}
// Its parts start together and are given the very same steps, so with plain clocks alone it ends
// in the step its own clock reaches the longest of them.
const ActionInterval* Spawn::plainClock() const { return m_plain ? this : nullptr; }
Spawn* Spawn::clone() const { return create(cloneAll(m_actions)); }

Repeat::Repeat(FiniteTimeAction* a, unsigned times)
    : ActionInterval(a->getDuration() * times), m_inner(a), m_times(times) {
    m_simpleClock = false;
    m_composite = true;
    m_endsAsAWhole = false;
    m_inner->retain();
}
Repeat::~Repeat() { m_inner->release(); }
Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return action ? autoreleased(new Repeat(action, times)) : nullptr;
}
void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    m_done_count = 0;
    m_inner->startWithTarget(t);
}
void Repeat::step(float dt) {
    if (m_done) return;
    m_elapsed += dt;
    if (m_times == 0) {
        stopPart(m_inner);
        m_done = true;
        return;
    }
    float left = dt;
    for (;;) {
        stepAction(m_inner, left);
        if (!m_target) return;
        if (!m_inner->isDone()) return;
        left = m_inner->leftover();
        stopPart(m_inner);
        if (++m_done_count >= m_times) {
            m_done = true;
            return;
        }
        m_inner->startWithTarget(m_target);
        if (left <= 0 && m_inner->getDuration() > 0) return;
    }
}
void Repeat::stop() {
    stopPart(m_inner);
    ActionInterval::stop();
}
unsigned Repeat::quietSteps(float dt, unsigned enough) const {
    return m_done || m_times == 0 ? 0 : m_inner->quietSteps(dt, enough);
}
void Repeat::skipSteps(float dt, unsigned steps) {
    if (m_done || m_times == 0) return;
    addSteps(m_elapsed, dt, steps);
    skipAction(m_inner, dt, steps);
}
unsigned Repeat::callFreeSteps(float dt, unsigned enough) const {
    if (m_done || m_times == 0) return 0;
    const unsigned inner = m_inner->callFreeSteps(dt, enough);
    return inner >= enough ? inner : std::max(inner, Action::callFreeSteps(dt, enough));
}
double Repeat::timeToCall() const {
    if (m_done || m_times == 0) return kNever;
    double call = m_inner->timeToCall();
    if (m_done_count + 1 < m_times) call = std::min(call, m_inner->timeLeft() + m_inner->timeToFirstCall());
    return call;
}
double Repeat::timeToFirstCall() const { return m_times == 0 ? kNever : m_inner->timeToFirstCall(); }
Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

RepeatForever::RepeatForever(ActionInterval* a) : m_inner(a) {
    m_callFreeForever = a->timeToFirstCall() >= ActionInterval::kNever;
    m_inner->retain();
}
RepeatForever::~RepeatForever() { m_inner->release(); }
RepeatForever* RepeatForever::create(ActionInterval* action) {
    return action ? autoreleased(new RepeatForever(action)) : nullptr;
}
void RepeatForever::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    m_inner->startWithTarget(t);
}
void RepeatForever::step(float dt) {
    stepAction(m_inner, dt);
    // A zero-length inner action runs once per frame; a longer one as often as the time allows.
    for (int guard = 0; m_target && m_inner->isDone() && guard < 1000; ++guard) {
        float left = m_inner->leftover();
        stopPart(m_inner);
        m_inner->startWithTarget(m_target);
        if (m_inner->getDuration() <= 0 || left <= 0) return;
        stepAction(m_inner, left);
    }
}
unsigned RepeatForever::quietSteps(float dt, unsigned enough) const { return m_inner->quietSteps(dt, enough); }
void RepeatForever::skipSteps(float dt, unsigned steps) { skipAction(m_inner, dt, steps); }
unsigned RepeatForever::callFreeSteps(float dt, unsigned enough) const {
    if (m_callFreeForever) return kManySteps; // a looping decoration: nothing ever calls back or ends
    const unsigned inner = m_inner->callFreeSteps(dt, enough);
    return inner >= enough ? inner : std::max(inner, Action::callFreeSteps(dt, enough));
}
double RepeatForever::timeToCall() const {
    if (m_callFreeForever) return ActionInterval::kNever;
    return std::min(m_inner->timeToCall(), m_inner->timeLeft() + m_inner->timeToFirstCall());
}
double RepeatForever::timeToFirstCall() const { return m_inner->timeToFirstCall(); }
void RepeatForever::stop() {
    stopPart(m_inner);
    Action::stop();
}

Speed::Speed(ActionInterval* a, float s) : m_inner(a), m_speed(s) { m_inner->retain(); }
Speed::~Speed() { m_inner->release(); }
Speed* Speed::create(ActionInterval* action, float speed) {
    return action ? autoreleased(new Speed(action, speed)) : nullptr;
}
void Speed::startWithTarget(Node* t) {
    Action::startWithTarget(t);
    m_inner->startWithTarget(t);
    m_done = m_inner->isDone();
}
void Speed::stop() {
    stopPart(m_inner);
    Action::stop();
}
void Speed::step(float dt) {
    m_inner->step(dt * m_speed);
    m_done = m_inner->isDone();
}
void Speed::setSpeed(float s) {
    if (s == m_speed) return;
    m_speed = s;
    // What the virtual clock found out about this action's call-backs no longer holds.
    if (Director::exists()) Director::getInstance().getActionManager().forgetQuiet();
}
// The inner action's time runs at m_speed times the given steps.
static double scaled(double innerTime, float speed) {
    if (innerTime >= ActionInterval::kNever) return innerTime;
    if (speed > 0) return innerTime / speed;
    return speed == 0 ? ActionInterval::kNever : 0;
}
unsigned Speed::callFreeSteps(float dt, unsigned enough) const {
    const unsigned inner = m_inner->callFreeSteps(dt * m_speed, enough);
    return inner >= enough ? inner : std::max(inner, Action::callFreeSteps(dt, enough));
}
double Speed::timeToCall() const { return scaled(m_inner->timeToCall(), m_speed); }
double Speed::timeToFirstCall() const { return scaled(m_inner->timeToFirstCall(), m_speed); }
double Speed::timeLeft() const { return scaled(m_inner->timeLeft(), m_speed); }
unsigned Speed::quietSteps(float dt, unsigned enough) const { return m_inner->quietSteps(dt * m_speed, enough); }
unsigned Speed::endSteps(float dt, unsigned enough) const { return m_inner->endSteps(dt * m_speed, enough); }
void Speed::skipSteps(float dt, unsigned steps) {
    m_inner->skipSteps(dt * m_speed, steps);
    m_done = m_inner->isDone();
}

// --- frame animation and the orbit turn ---------------------------------------------------------

Animate::Animate(const AnimationFrame* frames, size_t count, float delay, bool restore)
    : ActionInterval(delay * (float)count), m_frames(frames, frames + count), m_delay(delay), m_restore(restore) {}
Animate* Animate::create(const std::vector<AnimationFrame>& frames, float delayPerUnit, bool restoreOriginalFrame) {
    return autoreleased(new Animate(frames.data(), frames.size(), delayPerUnit, restoreOriginalFrame));
}
void Animate::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    m_lastFrame = -1;
    m_sprite = dynamic_cast<Sprite*>(t);
    m_spriteOf = t;
    if (m_sprite) {
        m_origTexture = m_sprite->getTexture();
        m_origRect = m_sprite->getTextureRect();
    }
}
Sprite* Animate::targetSprite() const {
    // Cast once per start: frames are stepped far more often than started.
    if (!m_target) return nullptr;
    return m_target == m_spriteOf ? m_sprite : dynamic_cast<Sprite*>(m_target);
}
void Animate::update(float t) {
    Sprite* sprite = targetSprite();
    if (!sprite || m_frames.empty()) return;
    const int n = (int)m_frames.size();
    int index = t >= 1 ? n - 1 : std::min(n - 1, (int)(t * (float)n));
    if (index == m_lastFrame) return;
    m_lastFrame = index;
    const AnimationFrame& f = m_frames[index];
    if (f.texture && f.texture.get() != sprite->getTexture()) sprite->setTexture(f.texture.get());
    if (f.rect.size.width > 0 && f.rect.size.height > 0)
        sprite->setTextureRect(f.rect);
    else if (f.texture)
        sprite->setTextureRect(Rect(0, 0, (float)f.texture->getPixelsWide(), (float)f.texture->getPixelsHigh()));
}
void Animate::stop() {
    if (m_restore) {
        if (Sprite* sprite = targetSprite()) {
            if (m_origTexture) sprite->setTexture(m_origTexture.get());
            sprite->setTextureRect(m_origRect);
        }
    }
    ActionInterval::stop();
}
Animate* Animate::clone() const {
    return autoreleased(new Animate(m_frames.data(), m_frames.size(), m_delay, m_restore));
}

OrbitCamera::OrbitCamera(float d, float r, float dr, float z, float dz, float x, float dx)
    : ActionInterval(d), m_radius(r), m_deltaRadius(dr), m_angleZ(z), m_deltaAngleZ(dz), m_angleX(x),
      m_deltaAngleX(dx) {}
OrbitCamera* OrbitCamera::create(float duration, float radius, float deltaRadius, float angleZ, float deltaAngleZ,
                                 float angleX, float deltaAngleX) {
    return autoreleased(new OrbitCamera(duration, radius, deltaRadius, angleZ, deltaAngleZ, angleX, deltaAngleX));
}
void OrbitCamera::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    t->setRotationY(m_angleZ);
}
void OrbitCamera::update(float t) {
    if (m_target) m_target->setRotationY(m_angleZ + m_deltaAngleZ * (t >= 1 ? 1.f : t));
}
OrbitCamera* OrbitCamera::clone() const {
    return create(m_duration, m_radius, m_deltaRadius, m_angleZ, m_deltaAngleZ, m_angleX, m_deltaAngleX);
}

// --- easing -------------------------------------------------------------------------------------

ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getDuration()), m_inner(inner) {
    m_simpleClock = false;
    m_endsAsAWhole = false;
    m_inner->retain();
}
ActionEase::~ActionEase() { m_inner->release(); }
void ActionEase::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    m_inner->startWithTarget(t);
    m_byTime = m_inner->isComposite();
    m_driven = 0;
}
void ActionEase::stop() {
    stopPart(m_inner);
    ActionInterval::stop();
}
// Driven by eased time, a composite's parts end at moments a plain step count cannot tell.
unsigned ActionEase::quietSteps(float dt, unsigned enough) const {
    return m_byTime ? 0 : ActionInterval::quietSteps(dt, enough);
}
unsigned ActionEase::callFreeSteps(float dt, unsigned enough) const {
    return m_byTime ? Action::callFreeSteps(dt, enough) : ActionInterval::callFreeSteps(dt, enough);
}
// Eased time reaches the inner call-backs at moments of its own: with any, nothing is promised.
double ActionEase::timeToCall() const {
    if (!m_byTime) return kNever;
    return std::min(m_inner->timeToCall(), m_inner->timeToFirstCall()) >= kNever ? kNever : 0;
}
double ActionEase::timeToFirstCall() const {
    return m_inner->isComposite() && m_inner->timeToFirstCall() < kNever ? 0 : kNever;
}
void ActionEase::skipSteps(float dt, unsigned steps) {
    if (!m_byTime) ActionInterval::skipSteps(dt, steps);
}
void ActionEase::update(float t) {
    const float e = t >= 1 ? 1.f : ease(t);
    if (!m_byTime) {
        m_inner->update(e);
        return;
    }
    // At the end, enough to finish whatever the sums of steps left over.
    const double to = t >= 1 ? m_duration + 1e-3 : std::clamp((double)e, 0.0, 1.0) * m_duration;
    if (to <= m_driven || m_inner->isDone()) return;
    const float delta = (float)(to - m_driven);
    m_driven = to;
    m_inner->step(delta);
}

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    return action ? autoreleased(new EaseOut(action, rate)) : nullptr;
}
float EaseOut::ease(float t) const { return m_rate > 0 ? std::pow(t, 1.0f / m_rate) : t; }
EaseOut* EaseOut::clone() const { return create(static_cast<ActionInterval*>(m_inner->clone()), m_rate); }

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    return action ? autoreleased(new EaseIn(action, rate)) : nullptr;
}
float EaseIn::ease(float t) const { return std::pow(t, m_rate); }
EaseIn* EaseIn::clone() const { return create(static_cast<ActionInterval*>(m_inner->clone()), m_rate); }

EaseBackIn* EaseBackIn::create(ActionInterval* action) {
    return action ? autoreleased(new EaseBackIn(action)) : nullptr;
}
float EaseBackIn::ease(float t) const { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }
EaseBackIn* EaseBackIn::clone() const { return create(static_cast<ActionInterval*>(m_inner->clone())); }

EaseBackOut* EaseBackOut::create(ActionInterval* action) {
    return action ? autoreleased(new EaseBackOut(action)) : nullptr;
}
float EaseBackOut::ease(float t) const {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}
EaseBackOut* EaseBackOut::clone() const { return create(static_cast<ActionInterval*>(m_inner->clone())); }

EaseElasticOut* EaseElasticOut::create(ActionInterval* action, float period) {
    return action ? autoreleased(new EaseElasticOut(action, period > 0 ? period : 0.3f)) : nullptr;
}
float EaseElasticOut::ease(float t) const {
    if (t <= 0 || t >= 1) return t <= 0 ? 0.f : 1.f;
    float s = m_period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * kPi * 2 / m_period) + 1;
}
EaseElasticOut* EaseElasticOut::clone() const {
    return create(static_cast<ActionInterval*>(m_inner->clone()), m_period);
}

// --- instant actions ----------------------------------------------------------------------------

CallFunc* CallFunc::create(const std::function<void()>& fn) { return autoreleased(new CallFunc(fn)); }
CallFunc* CallFunc::create(std::function<void()>&& fn) { return autoreleased(new CallFunc(std::move(fn))); }
void CallFunc::execute() {
    if (m_fn) m_fn();
}
CallFunc* CallFunc::clone() const { return create(m_fn); }

Show* Show::create() { return autoreleased(new Show()); }
void Show::execute() {
    if (m_target) m_target->setVisible(true);
}
Show* Show::clone() const { return create(); }

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::execute() {
    if (m_target) m_target->setVisible(false);
}
Hide* Hide::clone() const { return create(); }

Place* Place::create(Vec2 pos) { return autoreleased(new Place(pos)); }
void Place::execute() {
    if (m_target) m_target->setPosition(m_pos);
}
Place* Place::clone() const { return create(m_pos); }

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }
void RemoveSelf::execute() {
    if (m_target) m_target->removeFromParent();
}
RemoveSelf* RemoveSelf::clone() const { return create(); }

} // namespace eng
