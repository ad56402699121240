// The one frame loop of every backend.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>

#include "engine/Action.h"
#include "engine/Audio.h"
#include "engine/Backend.h"
#include "engine/Director.h"

namespace eng {

namespace {

using Clock = std::chrono::steady_clock;

// Sums of the frame interval drift below the exact time; a time counts as reached within this.
constexpr double kTimeSlack = 1e-6;
constexpr double kMaxRealStep = 0.1;
// Frames passed at once at most, so a run with nothing due still comes round to its checks.
constexpr unsigned kMaxJump = 1u << 16;

volatile std::sig_atomic_t g_quitPosted = 0;

std::function<void()>& quitHandler() {
    static std::function<void()> s_handler;
    return s_handler;
}

// The program's own ending runs once, whatever asked for it.
void quit() {
    if (auto handler = quitHandler(); handler && !Director::getInstance().isEnding()) handler();
}

// Returns false on Quit (the events after it are dropped with the window).
bool dispatchInput(const std::vector<InputEvent>& input, EventDispatcher& events) {
    for (const InputEvent& e : input) {
        switch (e.kind) {
        case InputEvent::TouchDown:
            events.dispatchTouchBegan(e.location);
            break;
        case InputEvent::TouchMove:
            events.dispatchTouchMoved(e.location);
            break;
        case InputEvent::TouchUp:
            events.dispatchTouchEnded(e.location);
            break;
        case InputEvent::Key:
            events.dispatchKey(e.key, e.pressed);
            break;
        case InputEvent::Scroll:
            events.dispatchScroll(e.location, e.notches);
            break;
        case InputEvent::Quit:
            quit();
            return false;
        }
    }
    return true;
}

double frameInterval(const Director& director) {
    double interval = director.getAnimationInterval();
    return interval > 0 ? interval : 1.0 / 60;
}

// Frames of `interval` that keep the clock short of `at` (one frame of margin), so the frame
// that reaches it is stepped and looked at on its own.
unsigned framesBefore(double clock, double at, double interval) {
    return stepsShortOf((at - clock - kTimeSlack) / interval, kMaxJump); // a NaN steps a frame
}

} // namespace

void setQuitHandler(std::function<void()> handler) { quitHandler() = std::move(handler); }

void postQuit() { g_quitPosted = 1; }

int runLoop(Backend& backend, const RunOptions& options, const std::function<void()>& perFrame,
            const std::function<double()>& quietFor) {
    Director& director = Director::getInstance();
    const bool realTime = backend.realTime();
    const bool draws = backend.renderer().drawsPixels();
    // The virtual clock jumps over frames in which nothing can happen; a driver without a
    // quietFor might act in any of them.
    const bool jumps = !realTime && !options.frameStep && (!perFrame || quietFor);
    EventDispatcher& events = director.getEventDispatcher();

    auto shots = options.shots;
    std::stable_sort(shots.begin(), shots.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    size_t nextShot = 0;
    int result = 0;

    // Read once: the options do not change while the loop runs.
    const double endAt = options.endAtSeconds;
    const bool hasEnd = endAt >= 0;
    const bool shotsEnd = !hasEnd && !shots.empty(); // without a run time, the shots decide
    // The clock only times the end and the shots: a run with neither keeps none (it would sum
    // every frame passed, one by one).
    const bool keepsClock = hasEnd || !shots.empty();
    double clock = 0;
    auto last = Clock::now() -
                std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameInterval(director)));
    std::vector<InputEvent> input;

    while (!director.isEnding()) {
        const auto frameStart = realTime ? Clock::now() : Clock::time_point{}; // the virtual clock needs none
        const double interval = frameInterval(director);
        double dt = interval;
        if (realTime) {
            dt = std::min(kMaxRealStep, std::chrono::duration<double>(frameStart - last).count());
            last = frameStart;
        }

        const unsigned long dispatched = events.dispatchCount();
        if (perFrame) perFrame();
        input.clear();
        backend.pollInput(input);
        if (g_quitPosted) {
            g_quitPosted = 0;
            input.push_back({InputEvent::Quit, {}});
        }
        if (!dispatchInput(input, events)) break;

        unsigned frames = 1;
        if (jumps && input.empty() && events.dispatchCount() == dispatched) {
            frames = kMaxJump;
            if (quietFor) frames = std::min(frames, framesBefore(0, quietFor(), interval));
            if (nextShot < shots.size())
                frames = std::min(frames, framesBefore(clock, shots[nextShot].second, interval));
            if (hasEnd) frames = std::min(frames, framesBefore(clock, endAt, interval));
        }
        if (frames > 1) {
            frames = director.advance((float)dt, frames);
        } else {
            frames = 1;
            director.mainLoop((float)dt);
        }
        if (keepsClock) addSteps(clock, dt, frames);

        auto shotDue = [&] { return nextShot < shots.size() && clock + kTimeSlack >= shots[nextShot].second; };
        // Offscreen draws only the frames it saves; the window draws every frame.
        if (draws && (realTime || shotDue())) {
            backend.renderer().setDesignSize(director.getWinSize());
            backend.beginFrame();
            director.drawScene(backend.renderer());
            for (; shotDue(); ++nextShot) {
                if (!backend.savePNG(shots[nextShot].first)) result = 1;
            }
            backend.endFrame();
        }
        for (; shotDue(); ++nextShot) {
            std::fprintf(stderr, "cannot take %s: this backend draws nothing\n", shots[nextShot].first.c_str());
            result = 1;
        }

        if (hasEnd && clock + kTimeSlack >= endAt) break;
        if (shotsEnd && nextShot == shots.size()) break;

        if (realTime) {
            auto next =
                frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(interval));
            backend.waitForFrame(std::chrono::duration<double>(next - Clock::now()).count());
        }
    }

    for (; nextShot < shots.size(); ++nextShot) {
        std::fprintf(stderr, "%s was not taken: the run ended before %g s\n", shots[nextShot].first.c_str(),
                     shots[nextShot].second);
        result = 1;
    }
    AudioEngine::end();
    return result;
}

} // namespace eng
