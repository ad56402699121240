// The virtual clock that passes quiet frames at once: every call-back comes at the same time
// and frame, and every node ends in the same state, as when the same frames are stepped one
// by one.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

#include "EngineTestSupport.h"

using namespace enginetest;
using eng::Vec2;

namespace {

// Notes the engine clock bit for bit, so a sum that drifts by the last digit shows.
std::string at(const std::string& what) {
    // The %a format writes the exact value in hexadecimal, so two notes are equal just when time
    // and frame both are. A time of 0.5 at frame 30 gives something like "moved@0x1p-1/30"; a
    // decimal format could round a last-digit difference away.
    char text[96];
    std::snprintf(text, sizeof text, "@%a/%llu", eng::Director::getInstance().getTotalTime(),
                  (unsigned long long)eng::Director::getInstance().getTotalFrames());
    return what + text;
}

// Writes a node's state as text that can be compared with ==, floats again in exact hexadecimal. A
// particle node also gets its number of live particles, since position and scale say nothing of
// what it has emitted.
std::string stateOf(const eng::Node* n) {
    char text[160];
    std::snprintf(text, sizeof text, "pos %a,%a scale %a rot %a op %d vis %d", n->getPosition().x, n->getPosition().y,
                  n->getScaleX(), n->getRotation(), (int)n->getOpacity(), (int)n->isVisible());
    if (auto* sun = dynamic_cast<const eng::ParticleSun*>(n))
        return text + (" particles " + std::to_string(sun->getParticleCount()));
    return text;
}

// A node whose per-frame update only counts, and says whether it may be passed over.
class CountingNode : public eng::Node {
  public:
    // The flag is set before the node is handed out, so it holds its final value by the time
    // scheduleUpdate can bring the node to the clock's notice.
    static CountingNode* create(bool idle) {
        auto* n = eng::makeAutoreleased<CountingNode>();
        n->m_idle = idle;
        return n;
    }
    void update(float) override { ++updates; }
    // The clock's leave to skip: false must hold it to single frames, true must not hold it at
    // all. One case of the first test tries each.
    bool updateIsIdle() const override { return m_idle; }
    int updates = 0;

  private:
    bool m_idle = false;
};

// An interval action that counts the steps it is given one by one (not those passed at once),
// and, if asked to, how often the clock asks it how long nothing happens.
class CountingDelay : public eng::DelayTime {
  public:
    // The action starts out autoreleased, so a caller who doesn't run it at once must retain it.
    // Both counters are borrowed and must outlive the action and its clones. steps must not be
    // null, as step() writes through it unchecked; asks may be.
    static CountingDelay* create(float duration, int* steps, int* asks = nullptr) {
        auto* a = new CountingDelay(duration, steps, asks);
        a->autorelease();
        return a;
    }
    void step(float dt) override {
        ++*m_steps;
        eng::DelayTime::step(dt);
    }
    // Hands on the base class's answer unchanged, so counting the question can't alter what the
    // clock decides.
    unsigned callFreeSteps(float dt, unsigned enough) const override {
        if (m_asks) ++*m_asks;
        return eng::DelayTime::callFreeSteps(dt, enough);
    }
    // A clone shares the counters, so steps and questions of all copies add up in one place.
    CountingDelay* clone() const override { return create(m_duration, m_steps, m_asks); }

  private:
    CountingDelay(float d, int* steps, int* asks) : eng::DelayTime(d), m_steps(steps), m_asks(asks) {
        m_simpleClock = false; // it steps itself: a spawn must call its step
    }
    int* m_steps;
    int* m_asks;
};

// What one run leaves to compare: the call-backs in the order they came, the end states in the
// order the setup returned its nodes, and how many calls into the director it took. Log and finals
// must not depend on the way of running; passes should.
struct Outcome {
    std::vector<std::string> log;
    std::vector<std::string> finals;
    unsigned passes = 0; // calls into the director
};

} // namespace

// Plays a setup on a fresh director, either frame by frame or with quiet frames passed at once,
// and gathers the outcome. Each setup builds its nodes anew, so it can be played twice from the
// same start.
class ClockJump : public EngineTest {
  protected:
    using Setup = std::function<std::vector<eng::Node*>(eng::Scene*, std::vector<std::string>&)>;

    // Runs `frames` frames of the setup, stepped or passed at once where quiet.
    Outcome run(const Setup& setup, unsigned frames, bool jump) {
        // Both ways of running must start from the same clock: the loop below counts frames from
        // zero, and the notes carry absolute times. This also drops the scene and actions of the
        // run before.
        director().reset();
        scene = eng::Scene::create();
        director().runWithScene(scene);
        Outcome r;
        // The call-backs made here keep a reference to r.log, so no frame of this scene may run
        // once this function has returned.
        std::vector<eng::Node*> nodes = setup(scene, r.log);
        // Keeps the watched nodes alive to the end, even if the scene lets go of one, so their
        // state can still be read.
        for (eng::Node* n : nodes)
            n->retain();
        // Counts by the director's frames and not by passes, as one advance may cover many. The
        // limit handed to it is what is left, for example 210 after 30 of 240 frames, and can't
        // wrap below zero because the loop runs only while frames remain.
        while (director().getTotalFrames() < frames) {
            ++r.passes;
            if (jump)
                director().advance(kFrame, frames - (unsigned)director().getTotalFrames());
            else
                director().mainLoop(kFrame);
        }
        // The state is read before the release, which may delete the node.
        for (eng::Node* n : nodes) {
            r.finals.push_back(stateOf(n));
            n->release();
        }
        return r;
    }
    using BesideSetup = std::function<void(eng::Scene*, std::vector<std::string>&)>;

    // Passes `frames` frames of the setup at once where quiet, beside a delay of `witnessFor`
    // seconds on a node of its own that counts the frames stepping every action.
    Outcome runBeside(const BesideSetup& setup, float witnessFor, unsigned frames, int& witnessed) {
        // The witness sits on its own node, so nothing but a frame that steps every action reaches
        // its step. Its delay must outlast the frames run, or its own end would add a step: 3 s is
        // 180 frames against 120 run, 5 s is 300 against 240. The count is added to witnessed,
        // which the caller must start at zero.
        return run(
            [&](eng::Scene* s, std::vector<std::string>& log) {
                setup(s, log);
                auto* other = eng::Node::create();
                s->addChild(other);
                other->runAction(CountingDelay::create(witnessFor, &witnessed));
                return std::vector<eng::Node*>{};
            },
            frames, true);
    }
};

// Plays each setup twice, stepped and then jumping, and demands the same notes and end states. The
// number of passes then shows whether frames really were passed at once, as equal results alone
// would also come from a clock that never jumps.
TEST_F(ClockJump, PassingQuietFramesAtOnceEndsAsSteppingThem) {
    // The text is captured by value because the call-back runs long after this helper has
    // returned; the log is captured by reference so the note lands in the run's outcome.
    auto called = [](std::vector<std::string>& log, const std::string& what) {
        return eng::CallFunc::create([&log, what] { log.push_back(at(what)); });
    };
    struct Case {
        const char* what;
        Setup setup;
        unsigned frames;
        bool jumps; // the quiet stretches are long enough to pass at once
    } cases[] = {
        {"a move, its call-back, a turn for ever and a repeating timer",
         [&](eng::Scene* s, std::vector<std::string>& log) -> std::vector<eng::Node*> {
             // The move ends at 1 s, while the timer first comes after 0.7 s and then every 0.3 s,
             // so one of its firings falls close to the end of the move. The endless turn begins
             // anew every quarter second, sixteen times in the 240 frames, without ever calling
             // back.
             auto* a = eng::Node::create();
             auto* b = eng::Node::create();
             s->addChild(a);
             s->addChild(b);
             a->runAction(eng::Sequence::create({eng::MoveTo::create(1.f, {300, 120}), called(log, "moved"),
                                                 eng::ScaleTo::create(0.7f, 2.5f), called(log, "scaled")}));
             b->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.25f, 33)));
             eng::Director::getInstance().getScheduler().schedule(
                 b, [&log](float passed) { log.push_back(at("timer " + std::to_string(passed))); }, 0.3f, 3, 0.7f, "t");
             return {a, b};
         },
         240, true},
        {"a spawn whose parts end apart, a fade and a blink",
         [&](eng::Scene* s, std::vector<std::string>& log) -> std::vector<eng::Node*> {
             // The parts end at 0.5, 0.8, 1.2 and 1.5 s, and only the first end calls back. The
             // spawn itself lasts as long as its longest part, the blink.
             auto* a = eng::Node::create();
             s->addChild(a);
             a->runAction(
                 eng::Spawn::create({eng::MoveTo::create(0.8f, {10, 20}),
                                     eng::Sequence::create({eng::DelayTime::create(0.5f), called(log, "half")}),
                                     eng::FadeTo::create(1.2f, 40), eng::Blink::create(1.5f, 5)}));
             return {a};
         },
         150, true},
        {"slowed by a speed, repeated thirds of a second",
         [&](eng::Scene* s, std::vector<std::string>& log) -> std::vector<eng::Node*> {
             // At half speed the first 0.4 s move takes 0.8 s of the clock, so "slow" is due near
             // frame 48. A third of a second is twenty frames on paper, but neither number is
             // exact in binary, so rounding settles the frame and both runs must round alike.
             auto* a = eng::Node::create();
             auto* b = eng::Node::create();
             s->addChild(a);
             s->addChild(b);
             a->runAction(
                 eng::Speed::create(eng::Sequence::create({eng::MoveBy::create(0.4f, {50, 0}), called(log, "slow"),
                                                           eng::MoveBy::create(0.4f, {0, 50})}),
                                    0.5f));
             b->runAction(eng::Repeat::create(
                 eng::Sequence::create({eng::DelayTime::create(1.f / 3), called(log, "third")}), 4));
             return {a, b};
         },
         200, true},
        {"a speed raised by another action's call-back brings its own call-back forward",
         [&](eng::Scene* s, std::vector<std::string>& log) -> std::vector<eng::Node*> {
             auto* a = eng::Node::create();
             auto* b = eng::Node::create();
             s->addChild(a);
             s->addChild(b);
             // At half speed the 2 s delay would end at 4 s, past the 150 frames. The change at
             // 0.5 s finds 0.25 s of it done, and the other 1.75 s at speed 4 take about 0.44 s,
             // so "sped" comes near 0.94 s. A stretch reckoned with the old speed would miss it.
             auto* sped = eng::Speed::create(eng::Sequence::create({eng::DelayTime::create(2.f), called(log, "sped"),
                                                                    eng::MoveBy::create(1.f, {0, 9})}),
                                             0.5f);
             a->runAction(sped);
             b->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::CallFunc::create([&log, sped] {
                                                     log.push_back(at("faster"));
                                                     sped->setSpeed(4.f);
                                                 })}));
             return {a, b};
         },
         150, true},
        {"an ease over a sequence steps by eased time",
         [&](eng::Scene* s, std::vector<std::string>& log) -> std::vector<eng::Node*> {
             // The ease feeds the sequence uneven time, so the end of the inner delay can't be
             // found by counting equal frames. The second action goes on to 2 s, a quiet second
             // after the ease has ended.
             auto* a = eng::Node::create();
             s->addChild(a);
             a->runAction(
                 eng::EaseOut::create(eng::Sequence::create({eng::DelayTime::create(0.5f), called(log, "eased"),
                                                             eng::MoveTo::create(0.5f, {90, 90})}),
                                      2.f));
             a->runAction(eng::Sequence::create({eng::DelayTime::create(2.f), called(log, "late")}));
             return {a};
         },
         180, true},
        {"particles that follow a moving emitter",
         [&](eng::Scene* s, std::vector<std::string>& log) -> std::vector<eng::Node*> {
             // Emission stops at 0.8 s and the last particles live 0.2 to 0.4 s more, so some may
             // still be alive when the move ends at 1 s. The emitter's place matters in every
             // frame that emits.
             auto* sun = eng::ParticleSun::createWithTotalParticles(40);
             sun->setDuration(0.8f);
             sun->setEmissionRate(30);
             sun->setLife(0.3f);
             sun->setLifeVar(0.1f);
             s->addChild(sun);
             sun->runAction(eng::Sequence::create({eng::MoveBy::create(1.f, {200, 0}), called(log, "moved")}));
             return {sun};
         },
         120, true},
        {"a part that starts reads what another action on its node set in that frame",
         [&](eng::Scene* s, std::vector<std::string>& log) -> std::vector<eng::Node*> {
             // The second move starts at 0.5 s, when the first is about halfway to x = 100, and
             // takes its start from the position it finds. Were the first move not brought up to
             // that very frame beforehand, the path would differ.
             auto* a = eng::Node::create();
             s->addChild(a);
             a->runAction(eng::MoveTo::create(1.f, {100, 0}));
             a->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::MoveBy::create(1.f, {0, 50}),
                                                 eng::FadeTo::create(0.3f, 90), called(log, "moved by")}));
             return {a};
         },
         120, true},
        {"parts that end apart on a node of their own",
         [&](eng::Scene* s, std::vector<std::string>& log) -> std::vector<eng::Node*> {
             // The parts end between frames: 0.21 s is 12.6 frames, so the thirteenth leaves about
             // 0.007 s for the next part. These remainders carry through the whole chain, which
             // lasts 1.49 s, and set the frame of the call-back.
             auto* a = eng::Node::create();
             auto* b = eng::Node::create();
             s->addChild(a);
             s->addChild(b);
             a->runAction(eng::Sequence::create(
                 {eng::MoveBy::create(0.21f, {7, 0}), eng::ScaleTo::create(0.33f, 1.5f),
                  eng::Spawn::create({eng::RotateTo::create(0.4f, 200), eng::FadeTo::create(0.15f, 20)}),
                  eng::Blink::create(0.5f, 3), eng::MoveBy::create(0.05f, {0, 3}), called(log, "a")}));
             b->runAction(eng::RepeatForever::create(
                 eng::Sequence::create({eng::ScaleTo::create(0.1f, 2), eng::ScaleTo::create(0.17f, 1)})));
             return {a, b};
         },
         120, true},
        {"particles on a node no action changes, beside a moving node",
         [&](eng::Scene* s, std::vector<std::string>& log) -> std::vector<eng::Node*> {
             // No action touches the emitter, so its ticks depend on nothing the moving node does.
             // Particles can outlast the call-back at 1.2 s: emission runs to 0.9 s and a life may
             // reach 0.55 s.
             auto* sun = eng::ParticleSun::createWithTotalParticles(40);
             sun->setDuration(0.9f);
             sun->setEmissionRate(40);
             sun->setLife(0.35f);
             sun->setLifeVar(0.2f);
             s->addChild(sun);
             auto* a = eng::Node::create();
             s->addChild(a);
             a->runAction(eng::Sequence::create({eng::MoveBy::create(1.2f, {90, 0}), called(log, "moved")}));
             return {sun, a};
         },
         120, true},
        {"a spawn of plain parts hands its left-over time to a turn, then a call-back",
         [&](eng::Scene* s, std::vector<std::string>& log) -> std::vector<eng::Node*> {
             // Each 0.15 s part is nine frames on paper, so the tiniest remainder handed on
             // decides whether "edge" comes in one frame or the next. The remainder has to be the
             // same however the frames were passed.
             auto* a = eng::Node::create();
             s->addChild(a);
             a->runAction(eng::Sequence::create(
                 {eng::Spawn::create({eng::MoveBy::create(0.15f, {0, 200}), eng::ScaleTo::create(0.1f, 3)}),
                  eng::OrbitCamera::create(0.15f, 1, 0, 0, 90, 0, 0), called(log, "edge"),
                  eng::OrbitCamera::create(0.15f, 1, 0, 270, 90, 0, 0), eng::DelayTime::create(0.2f),
                  called(log, "turned")}));
             return {a};
         },
         60, true},
        {"a spawn that ends by an ease over a sequence, beside a shorter move",
         [&](eng::Scene* s, std::vector<std::string>& log) -> std::vector<eng::Node*> {
             // The eased sequence lasts 1.3 s against 0.5 s for the plain move, so the end of the
             // spawn, and with it "eased", hangs on the part that runs on uneven time.
             auto* a = eng::Node::create();
             s->addChild(a);
             a->runAction(eng::Sequence::create(
                 {eng::Spawn::create({eng::EaseOut::create(eng::Sequence::create({eng::MoveBy::create(0.7f, {9, 0}),
                                                                                  eng::ScaleTo::create(0.6f, 2)}),
                                                           2),
                                      eng::MoveTo::create(0.5f, {3, 3})}),
                  called(log, "eased"), eng::FadeTo::create(0.4f, 7), called(log, "faded")}));
             return {a};
         },
         150, true},
        {"a busy per-frame update keeps every frame",
         [&](eng::Scene* s, std::vector<std::string>& log) -> std::vector<eng::Node*> {
             // The one-second delay alone could be passed at once, so the update that isn't idle
             // is all that holds the clock to single frames here.
             auto* n = CountingNode::create(false);
             s->addChild(n);
             n->scheduleUpdate();
             n->runAction(eng::Sequence::create({eng::DelayTime::create(1.f), called(log, "second")}));
             return {n};
         },
         90, false},
        {"a timer whose node is paused for a while fires late by as much",
         [&](eng::Scene* s, std::vector<std::string>& log) -> std::vector<eng::Node*> {
             // The pause lasts from 0.5 to 0.85 s, so the firing due at 0.7 s comes near 1.05 s.
             // The actions that pause and resume run on the other node; on the paused one, the
             // resume would never come.
             auto* a = eng::Node::create();
             auto* b = eng::Node::create();
             s->addChild(a);
             s->addChild(b);
             eng::Director::getInstance().getScheduler().schedule(
                 a, [&log](float passed) { log.push_back(at("timer " + std::to_string(passed))); }, 0.4f, 5, 0.3f, "t");
             b->runAction(eng::Sequence::create({eng::DelayTime::create(0.5f), eng::CallFunc::create([a, &log] {
                                                     log.push_back(at("pause"));
                                                     a->pause();
                                                 }),
                                                 eng::DelayTime::create(0.35f), eng::CallFunc::create([a, &log] {
                                                     log.push_back(at("resume"));
                                                     a->resume();
                                                 })}));
             return {a, b};
         },
         180, true},
        {"an idle per-frame update lets frames pass",
         [&](eng::Scene* s, std::vector<std::string>& log) -> std::vector<eng::Node*> {
             // The same setup as the busy update but for the idle flag, so the flag alone accounts
             // for the different number of passes.
             auto* n = CountingNode::create(true);
             s->addChild(n);
             n->scheduleUpdate();
             n->runAction(eng::Sequence::create({eng::DelayTime::create(1.f), called(log, "second")}));
             return {n};
         },
         90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Outcome stepped = run(c.setup, c.frames, false);
        const Outcome jumped = run(c.setup, c.frames, true);
        // Two empty logs would agree as well, so a setup whose call-backs never come must fail
        // here.
        EXPECT_FALSE(stepped.log.empty());
        EXPECT_EQ(jumped.log, stepped.log);
        EXPECT_EQ(jumped.finals, stepped.finals);
        // Each mainLoop call has to count as exactly one frame, or the comparison with the jumping
        // run means nothing.
        EXPECT_EQ(stepped.passes, c.frames);
        // Fewer than half as many passes as frames: at most 119 for 240 frames, 29 for 60.
        if (c.jumps)
            EXPECT_LT(jumped.passes * 2, c.frames) << "most frames pass at once";
        else
            EXPECT_EQ(jumped.passes, c.frames);
    }
}

// Where parts of an action end or particles apart from every action tick, and nothing calls
// back, every other action passes on: only the frames of call-backs step the lot.
TEST_F(ClockJump, QuietStretchesBreakOnlyWhereSomethingCallsBack) {
    struct Case {
        const char* what;
        BesideSetup setup;
    } cases[] = {
        {"the eight parts of a move end apart",
         [](eng::Scene* s, std::vector<std::string>& log) {
             // The eight moves last 0.10 to 0.17 s, 1.08 s together, so the call-back is due near
             // frame 65. The seven ends before the last start another move but call nothing, and
             // must not break the stretch for the others.
             auto* mover = eng::Node::create();
             s->addChild(mover);
             std::vector<eng::FiniteTimeAction*> parts;
             for (int i = 0; i < 8; ++i)
                 parts.push_back(eng::MoveBy::create(0.1f + 0.01f * (float)i, {3, 0}));
             parts.push_back(eng::CallFunc::create([&log] { log.push_back(at("end")); }));
             mover->runAction(eng::Sequence::create(parts));
         }},
        {"a spawn whose parts end apart, then a call-back",
         [](eng::Scene* s, std::vector<std::string>& log) {
             // The parts end at 0.3, 0.4 and 0.55 s; only the last of these ends the spawn and
             // lets the call-back come.
             auto* mover = eng::Node::create();
             s->addChild(mover);
             mover->runAction(eng::Sequence::create(
                 {eng::Spawn::create({eng::MoveTo::create(0.3f, {40, 0}), eng::ScaleTo::create(0.55f, 2),
                                      eng::RotateBy::create(0.4f, 90)}),
                  eng::CallFunc::create([&log] { log.push_back(at("end")); })}));
         }},
        {"particles tick on a node an action moves",
         [](eng::Scene* s, std::vector<std::string>& log) {
             // The emitter moves while it emits, so each tick of its particles needs the position
             // of that frame, yet the witness must not be stepped for it.
             auto* sun = eng::ParticleSun::createWithTotalParticles(30);
             sun->setDuration(1.f);
             s->addChild(sun);
             sun->runAction(eng::Sequence::create(
                 {eng::MoveBy::create(1.5f, {120, 0}), eng::CallFunc::create([&log] { log.push_back(at("end")); })}));
         }},
        {"particles tick on a node of their own",
         [](eng::Scene* s, std::vector<std::string>& log) {
             // The delay runs on the scene, so no action sits on the emitter's own node.
             auto* sun = eng::ParticleSun::createWithTotalParticles(30);
             sun->setDuration(1.f);
             s->addChild(sun);
             s->runAction(eng::Sequence::create(
                 {eng::DelayTime::create(1.5f), eng::CallFunc::create([&log] { log.push_back(at("end")); })}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at zero for each case, as runBeside only adds to it.
        int witnessed = 0;
        // One note proves that the call-back came within the 120 frames; without it, a low witness
        // count would prove nothing.
        EXPECT_EQ(runBeside(c.setup, 3.f, 120, witnessed).log.size(), 1u);
        EXPECT_EQ(witnessed, 1) << "only the frame of the call-back stepped every action";
    }
}

// An end known to the frame leaves no frame of margin before it: only the frames where a
// call-back or a timer comes or an action ends step every action.
TEST_F(ClockJump, EndsFarOffOrPastASpawnAreKnownToTheFrame) {
    struct Case {
        const char* what;
        BesideSetup setup;
        // Ends count here even when nothing calls back, so a case with a silent end besides its
        // call-back has two.
        int due = 1; // frames where something comes or ends
    } cases[] = {
        {"a move asked about while a call-back came sooner, then counted down to its end",
         [](eng::Scene* s, std::vector<std::string>& log) {
             // The call-back at 0.1 s is the first thing due, and the move's end at 0.5 s the
             // second. While the nearer one bounds the stretch, the far end needn't be known
             // exactly; later it must be, without a frame stepped early to make sure.
             auto* a = eng::Node::create();
             auto* b = eng::Node::create();
             s->addChild(a);
             s->addChild(b);
             a->runAction(eng::Sequence::create(
                 {eng::DelayTime::create(0.1f), eng::CallFunc::create([&log] { log.push_back(at("soon")); })}));
             b->runAction(eng::MoveTo::create(0.5f, {30, 0}));
         },
         2},
        {"a spawn of plain parts, a turn, then a call-back",
         [](eng::Scene* s, std::vector<std::string>& log) {
             // The spawn hands over to the turn at 0.15 s and the turn ends at 0.3 s. Only that
             // last end brings a call-back, so one frame is due.
             auto* card = eng::Node::create();
             s->addChild(card);
             card->runAction(eng::Sequence::create(
                 {eng::Spawn::create({eng::MoveBy::create(0.15f, {0, 200}), eng::ScaleTo::create(0.15f, 1)}),
                  eng::OrbitCamera::create(0.15f, 1, 0, 0, 90, 0, 0),
                  eng::CallFunc::create([&log] { log.push_back(at("turned")); })}));
         }},
        {"a spawn that ends by an ease over a sequence, then a call-back elsewhere",
         [](eng::Scene* s, std::vector<std::string>& log) {
             // The spawn ends silently at 2 s, the length of the eased sequence, and the call-back
             // follows at 3 s: two frames due.
             auto* a = eng::Node::create();
             s->addChild(a);
             a->runAction(eng::Spawn::create(
                 {eng::EaseOut::create(
                      eng::Sequence::create({eng::MoveBy::create(1.f, {9, 0}), eng::MoveBy::create(1.f, {0, 9})}), 2),
                  eng::MoveTo::create(0.5f, {3, 3})}));
             s->runAction(eng::Sequence::create(
                 {eng::DelayTime::create(3.f), eng::CallFunc::create([&log] { log.push_back(at("after")); })}));
         },
         2},
        {"a call-back three seconds off",
         [](eng::Scene* s, std::vector<std::string>& log) {
             // Three seconds are 180 additions of the frame time, enough for rounding to gather.
             // An end known only roughly would show as an extra frame stepped ahead of it.
             s->runAction(eng::Sequence::create(
                 {eng::DelayTime::create(3.f), eng::CallFunc::create([&log] { log.push_back(at("late")); })}));
         }},
        {"a spawn that ends three seconds off",
         [](eng::Scene* s, std::vector<std::string>& log) {
             auto* a = eng::Node::create();
             s->addChild(a);
             a->runAction(eng::Sequence::create(
                 {eng::Spawn::create({eng::MoveTo::create(3.f, {40, 0}), eng::FadeTo::create(2.5f, 9)}),
                  eng::CallFunc::create([&log] { log.push_back(at("moved")); })}));
         }},
        {"a timer three seconds off",
         [](eng::Scene* s, std::vector<std::string>& log) {
             // Interval and repeat are zero, so the timer comes once, after its 3 s delay. It is
             // held by the scheduler, which the clock has to heed as well as the actions.
             eng::Director::getInstance().getScheduler().schedule(
                 s, [&log](float) { log.push_back(at("timer")); }, 0, 0, 3.f, "late");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int witnessed = 0;
        EXPECT_EQ(runBeside(c.setup, 5.f, 240, witnessed).log.size(), 1u);
        EXPECT_EQ(witnessed, c.due) << "no frame of margin was stepped";
    }
}

// The frame after a stretch is the one where something is due: it is stepped without asking
// every action again.
TEST_F(ClockJump, TheFrameAfterAStretchIsSteppedWithoutAskingAgain) {
    // Half a second is 30 frames: 29 pass at once and the thirtieth is stepped, all in one advance
    // that stops well short of its limit of 100. One question and one step are all the delay
    // should see.
    int steps = 0, asks = 0;
    scene->runAction(CountingDelay::create(0.5f, &steps, &asks));
    EXPECT_EQ(director().advance(kFrame, 100), 30u);
    EXPECT_EQ(director().getActionManager().totalActions(), 0) << "it ended in the frame stepped";
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(asks, 1);
}

// A loop with nothing in it that calls back never comes due: the clock does not ask its parts.
TEST_F(ClockJump, ALoopWithoutCallBacksIsNeverAskedAbout) {
    // The counting delay needs a step counter to write through even though only the questions are
    // checked.
    int steps = 0, asks = 0;
    auto* looping = eng::Node::create();
    scene->addChild(looping);
    looping->runAction(eng::RepeatForever::create(CountingDelay::create(0.25f, &steps, &asks)));
    int calls = 0;
    // Twenty call-backs, one every 0.1 s, make the clock look for the next due frame over and over
    // until 2 s. Each time it could have asked the loop's part, and it never may.
    scene->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::DelayTime::create(0.1f), eng::CallFunc::create([&calls] { ++calls; })}), 20));
    // An advance can stop at a call-back before its limit, so it is called until all 180 frames
    // are done.
    while (director().getTotalFrames() < 180)
        director().advance(kFrame, 180 - (unsigned)director().getTotalFrames());
    EXPECT_EQ(calls, 20);
    EXPECT_EQ(asks, 0);
}

// The only action is due 5 s off, 300 frames away, so nothing but the queued function or the scene
// change can keep an advance to a single frame. The advance between them passes several, which
// shows that the hand-over holds the clock only while it is pending.
TEST_F(ClockJump, NothingPassesOverAPendingSceneChangeOrHandOver) {
    scene->runAction(eng::Sequence::create({eng::DelayTime::create(5.f), eng::CallFunc::create([] {})}));
    director().getScheduler().performFunctionInMainThread([] {});
    EXPECT_EQ(director().advance(kFrame, 100), 1u) << "the hand-over runs in a frame of its own";
    EXPECT_GT(director().advance(kFrame, 100), 1u);
    director().replaceScene(eng::Scene::create());
    EXPECT_EQ(director().advance(kFrame, 100), 1u) << "the new scene enters in a frame of its own";
}

// The count of steps to an end, found by division, is the count adding the steps up gives, for
// ends that fall on a whole number of frames and ends between.
TEST(StepCount, AdditionsUntilADueTimeCountAsAddingUp) {
    // These are floats widened to double in the sums, so dt is not exactly a sixtieth and totals
    // drift a little from round numbers. The half step is the one an action sees at half speed.
    const float steps[] = {1.f / 60, 1.f / 30, 1.f / 60 * 0.5f, 0.0125f};
    const double dues[] = {0.5, 1.0 / 3, 0.25, 1.0, 0.7f, 1.5, 2.0, 0.016f, 0.3f, 2.25, 0.1f + 0.01f * 7};
    int cases = 0;
    for (float dt : steps) {
        std::vector<double> due_times(std::begin(dues), std::end(dues));
        // Ends a hair either side of what a whole number of steps adds up to.
        for (int n : {7, 30, 61, 240, 499}) {
            // Adds up as a running clock does, so that the due time lands right on the comparison
            // with the slack, where one last digit decides between n and n + 1 steps.
            double sum = 0;
            for (int i = 0; i < n; ++i)
                sum += dt;
            for (double hair : {-1e-15, 0.0, 1e-15})
                due_times.push_back(sum + eng::kStepSlack + hair);
        }
        for (double due : due_times) {
            double elapsed = 0;
            // Starts from every point on the way to the due time, as the clock may ask in any
            // frame. For a due time of 0.5 and steps of a sixtieth the count is 30 from the start
            // and 1 from frame 29.
            for (int k = 0; elapsed + eng::kStepSlack < due; ++k, elapsed += dt) {
                unsigned counted = 0;
                double added = elapsed;
                // At least one addition is always needed, because the outer loop stops once the
                // due time is reached.
                do {
                    added += dt;
                    ++counted;
                } while (added + eng::kStepSlack < due);
                // The call moves this value on to the time reached, so it works on a copy. The
                // limit of 1000 is above any count that arises here, 499 steps and a few at most.
                double found = elapsed;
                ASSERT_EQ(eng::additionsUntil(found, dt, due, 1000), counted) << dt << " " << due << " " << k;
                // The time may differ from the summed one by rounding, but the count above may not
                // differ at all.
                EXPECT_NEAR(found, added, 1e-9);
                if (counted > 1) {
                    // With a limit one below the true count, the limit itself must come back. A
                    // count of 1 is left out, as its limit would be zero.
                    double capped = elapsed;
                    EXPECT_EQ(eng::additionsUntil(capped, dt, due, counted - 1), counted - 1) << "at most the limit";
                }
                ++cases;
            }
        }
    }
    // Fails if the loops above ever come to check next to nothing.
    EXPECT_GT(cases, 1000);
}

// The quick floor and ceil of counts give the library's, at and a hair either side of whole
// numbers, small and large.
TEST(StepCount, WholeCountsAreTheLibrarysFloorAndCeil) {
    // The large values matter for how numbers are stored: past 2^24 a float can't hold every whole
    // number, and from 2^52 on a double has no room for a fraction, so floor and ceil must return
    // the value itself.
    for (double whole : {0.0, 1.0, 2.0, 59.0, 60.0, 4096.0, 4097.0, 16777216.0, 0x1p52, 0x1p62}) {
        // The neighbours are the closest doubles there are. Just above zero, the floor must be 0
        // and the ceil 1.
        for (double x : {std::nextafter(whole, 0.0), whole, std::nextafter(whole, 1e300), whole + 0.5, whole + 1e-6}) {
            if (x < 0) continue;
            EXPECT_EQ(eng::floorOfCount(x), std::floor(x)) << x;
            if (x > 0) {
                EXPECT_EQ(eng::ceilOfCount(x), std::ceil(x)) << x;
            }
        }
    }
}

// Steps added at once make the very sum adding them one by one makes, to the last bit.
TEST(StepCount, StepsAddedAtOnceSumAsOneByOne) {
    // A sixtieth as a float and as a double are different steps once widened, and both are tried.
    for (double step : {(double)(1.f / 60), 1.0 / 60, (double)0.0125f, 0.1}) {
        // A count of zero must leave the start untouched.
        for (unsigned count : {0u, 1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 15u, 16u, 17u, 61u, 1000u}) {
            for (double start : {0.0, 0.3, 1234.5678}) {
                double one = start;
                // Each addition rounds, so this sum is not start + count * step: 0.1 added ten
                // times gives 0.9999999999999999, not 1. A shortcut by multiplication would fail
                // the exact comparison below.
                for (unsigned i = 0; i < count; ++i)
                    one += step;
                double all = start;
                eng::addSteps(all, step, count);
                EXPECT_EQ(all, one) << step << " x" << count << " from " << start;
            }
        }
    }
}
