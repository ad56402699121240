// The user's actions of a driven run, one a line, carried out as touches and key presses at
// their places on the screen so the real input path runs.
#pragma once
#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Types.h"

class ZemLayer;
struct PlayerPrompt;

struct ScriptCommand {
    enum Kind { Play, Answer, Auto, Back, Touch, Drag, Wait, Key } kind = Auto;
    int value = 0;          // play: card number; answer: popup value; key: the key's code
    float x = 0, y = 0;     // touch: design coordinates; drag: where the finger goes down
    float toX = 0, toY = 0; // drag: where it is lifted
    double seconds = 0;     // wait
    int line = 0;           // line in the file, for messages
};

// The keys a script may press by name ("1".."9", "0", "left", "right", "up", "down",
// "enter", "space", "a", "m", "back"); false for another name.
bool KeyByName(const std::string& name, eng::KeyCode* key);

// Parses the script text; false with `error` naming the line for anything unreadable.
// Blank lines and lines starting with '#' are skipped.
bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error);
bool LoadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error);

class ScriptRunner {
  public:
    // Game-clock seconds an `answer` of a driven run waits for a decision popup, and how long
    // it waits while the user's own turn waits for a card (no popup can come then).
    static constexpr double kAnswerWaitSeconds = 300;
    static constexpr double kAnswerIdleSeconds = 2;

    // autoWhenDone: once the script runs out the user plays by auto-play and the popups that
    // still wait are answered by the computer's rules (driven rounds); otherwise the driver
    // just stops acting and the person at the screen takes over.
    ScriptRunner(std::vector<ScriptCommand> commands, bool autoWhenDone);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Called once per frame, before the frame's input is dispatched.
    void Step();
    // Seconds of game time from `now` the runner goes on doing nothing while the game stays
    // as it is (0 when the last Step acted or counts frames): until the first of the moments
    // it waits for. Asked after every step, so it is inline.
    double QuietFor(double now) const {
        if (!m_quiet) return 0;
        double until = std::numeric_limits<double>::infinity();
        if (m_waitUntil >= 0) until = m_waitUntil;
        if (m_answerIdleSince >= 0) until = std::min(until, m_answerIdleSince + kAnswerIdleSeconds);
        if (m_answerSince >= 0) until = std::min(until, m_answerSince + kAnswerWaitSeconds);
        return until - now;
    }

    bool Done() const { return m_next >= m_commands.size(); }
    // Commands that could not be carried out (a card not in the hand, no button for a value,
    // an `answer` that nothing asked for).
    int Failures() const { return m_failures; }

    // The answer the computer's rules give to the popup now waiting (or -1 if none waits).
    static int DefaultAnswerForOpenPopup();

  private:
    // What a step may change besides the input it dispatches.
    struct State {
        size_t next;
        double waitUntil;
        const void* lastPopup;
        int popupFrames, failures;
        double answerSince, answerIdleSince;
        bool operator==(const State&) const = default;
    };
    State state() const {
        return {m_next, m_waitUntil, m_lastPopup, m_popupFrames, m_failures, m_answerSince, m_answerIdleSince};
    }
    void StepOnce();
    // The step once the topmost asking popup (or none) is known.
    void StepFrom(ZemLayer* popup, const PlayerPrompt& prompt);
    bool StepPopup(ZemLayer* popup, const PlayerPrompt& prompt);
    bool StepCommand(const ScriptCommand& c);
    void StepAuto();
    bool AnswerTimedOut(const ScriptCommand& c);
    void Fail(const ScriptCommand& c, const std::string& why);

    std::vector<ScriptCommand> m_commands;
    size_t m_next = 0;
    bool m_autoWhenDone = false;
    double m_waitUntil = -1;
    double m_answerSince = -1, m_answerIdleSince = -1; // when the pending `answer` started waiting
    int m_failures = 0;
    const void* m_lastPopup = nullptr; // the popup tapped last, so it is not tapped twice
    int m_popupFrames = 0;
    bool m_quiet = false; // the last Step changed nothing
};

// Where a player would touch now to move the game on: the button of the computer's answer on
// the popup that waits, else the user's first hand card when the turn waits. False when
// nothing waits for a touch.
bool NextPlayerTouch(eng::Vec2* point);

// A whole-number point that touches card `index` of the user's hand and no other card.
bool PointOnUserHandCard(int index, eng::Vec2* point);

// Taps (down and up) at a design point through the engine's event dispatcher.
void TapAt(eng::Vec2 point);
// Down at `from`, moves in steps of at most 20 design pixels, up at `to` (scrolls a list).
void DragFromTo(eng::Vec2 from, eng::Vec2 to);
void PressBackKey();
// Presses and releases a key through the engine's key dispatcher.
void PressKey(eng::KeyCode key);

// The topmost layer that waits for the player now (a question, an offer, a notice, the title
// or a menu screen), or null.
ZemLayer* OpenPopupForAnswer();
