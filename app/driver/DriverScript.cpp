#include "app/driver/DriverScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

#include "app/CSceneGame.h"
#include "cards/CardSlotManager.h"
#include "economy/G.h"
#include "engine/Engine.h"
#include "popups/CPopup_Result.h"
#include "presentation/ZemLayer.h"
#include "round/GameManager.h"

namespace {

bool readInt(const std::string& word, int& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(word.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = (int)v;
    return true;
}

bool readNumber(const std::string& word, double& out) {
    if (word.empty()) return false;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(word.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Keys that answer a popup; the others act on the table.
bool isPopupKey(eng::KeyCode key) {
    return key == eng::KeyCode::Left || key == eng::KeyCode::Right || key == eng::KeyCode::Up ||
           key == eng::KeyCode::Down || key == eng::KeyCode::Enter || key == eng::KeyCode::Space;
}

bool parseLine(const std::vector<std::string>& w, ScriptCommand& c, std::string& why) {
    const std::string& verb = w[0];
    auto argc = [&](size_t n) {
        if (w.size() == n + 1) return true;
        why = "'" + verb + "' takes " + std::to_string(n) + (n == 1 ? " value" : " values");
        return false;
    };
    if (verb == "play") {
        c.kind = ScriptCommand::Play;
        if (!argc(1)) return false;
        if (!readInt(w[1], c.value) || c.value < 1 || c.value > 52) {
            why = "'play' expects a card number 1..52, got '" + w[1] + "'";
            return false;
        }
    } else if (verb == "answer") {
        c.kind = ScriptCommand::Answer;
        if (!argc(1)) return false;
        if (!readInt(w[1], c.value)) {
            why = "'answer' expects a whole number, got '" + w[1] + "'";
            return false;
        }
    } else if (verb == "auto" || verb == "back") {
        c.kind = verb == "auto" ? ScriptCommand::Auto : ScriptCommand::Back;
        if (!argc(0)) return false;
    } else if (verb == "touch") {
        c.kind = ScriptCommand::Touch;
        if (!argc(2)) return false;
        double x = 0, y = 0;
        if (!readNumber(w[1], x) || !readNumber(w[2], y) || x < 0 || y < 0 || x > 960 || y > 1600) {
            why = "'touch' expects X Y inside 960 x 1600";
            return false;
        }
        c.x = (float)x;
        c.y = (float)y;
    } else if (verb == "drag") {
        c.kind = ScriptCommand::Drag;
        if (!argc(4)) return false;
        double v[4] = {};
        for (int i = 0; i < 4; ++i) {
            if (!readNumber(w[i + 1], v[i]) || v[i] < 0 || v[i] > (i % 2 ? 1600 : 960)) {
                why = "'drag' expects X1 Y1 X2 Y2 inside 960 x 1600";
                return false;
            }
        }
        c.x = (float)v[0];
        c.y = (float)v[1];
        c.toX = (float)v[2];
        c.toY = (float)v[3];
    } else if (verb == "key") {
        c.kind = ScriptCommand::Key;
        if (!argc(1)) return false;
        eng::KeyCode key = eng::KeyCode::Unknown;
        if (!KeyByName(w[1], &key)) {
            why = "'key' expects 0..9, left, right, up, down, enter, space, a, m or back, got '" + w[1] + "'";
            return false;
        }
        c.value = (int)key;
    } else if (verb == "wait") {
        c.kind = ScriptCommand::Wait;
        if (!argc(1)) return false;
        if (!readNumber(w[1], c.seconds) || c.seconds < 0) {
            why = "'wait' expects seconds >= 0, got '" + w[1] + "'";
            return false;
        }
    } else {
        why = "unknown action '" + verb + "'";
        return false;
    }
    return true;
}

eng::Director& director() { return eng::Director::getInstance(); }

// The topmost layer that waits for the player now, with what it waits for. The layers keep
// their own registry as they open and close; a hidden one takes no touches. Asked every frame,
// so it is inlined.
[[gnu::always_inline]] inline ZemLayer* openPopup(PlayerPrompt* prompt = nullptr) {
    const std::vector<ZemLayer*>& layers = ZemLayer::OpenLayers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        if (!(*it)->isVisible()) continue;
        PlayerPrompt p = (*it)->Prompt();
        if (p.kind == PlayerPrompt::kNone) continue;
        if (prompt) *prompt = p;
        return *it;
    }
    return nullptr;
}

std::string choicesText(const PlayerPrompt& p) {
    std::string out;
    for (int i = 0; i < p.choiceCount; ++i)
        out += (i == 0 ? "" : i + 1 == p.choiceCount ? " or " : ", ") + std::to_string(p.choices[i]);
    return out;
}

UserClosedSlot* userHand() {
    G* g = G::GetInstance();
    return g->m_pCardSlotManager ? g->m_pCardSlotManager->GetHand(1) : nullptr;
}

bool userTurnWaits() {
    G* g = G::GetInstance();
    return g->m_bHomeReady && g->m_iTurn == 1 && !director().getEventDispatcher().isTouchActive() &&
           CSceneGame::Running() && !openPopup();
}

// A whole-number point on card `index` of the hand that the hand itself reports as that card
// (hand cards overlap, so the middle of a card may belong to its neighbour).
bool pointOnHandCard(UserClosedSlot* hand, int index, eng::Vec2* out) {
    if (!hand || index < 0 || index >= hand->GetCardCount()) return false;
    Card* card = hand->GetCardReference(index);
    eng::Node* parent = card ? ((eng::Node*)card)->getParent() : nullptr;
    if (!parent) return false;
    eng::Rect box = ((eng::Node*)card)->getBoundingBox();
    for (float fy : {0.5f, 0.75f, 0.25f})
        for (float fx : {0.5f, 0.8f, 0.2f, 0.95f, 0.05f}) {
            eng::Vec2 local(box.origin.x + box.size.width * fx, box.origin.y + box.size.height * fy);
            eng::Vec2 world = parent->convertToWorldSpace(local);
            world = eng::Vec2(std::trunc(world.x), std::trunc(world.y));
            if (hand->TouchCheck(world.x, world.y) == index) {
                *out = world;
                return true;
            }
        }
    return false;
}

// The auto button once it has popped in (a tap on a button still at scale 0 misses it).
bool autoButtonReady(eng::Vec2* at) {
    CSceneGame* scene = CSceneGame::Running();
    eng::Node* button = scene ? (eng::Node*)scene->m_pBtnAuto : nullptr;
    if (!button || !button->isVisible() || button->getNumberOfRunningActions() > 0 || button->getScale() < 0.99f)
        return false;
    *at = button->getParent()->convertToWorldSpace(button->getPosition());
    return true;
}

} // namespace

bool ParseScript(const std::string& text, std::vector<ScriptCommand>& out, std::string& error) {
    out.clear();
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;)
            w.push_back(s);
        if (w.empty() || w[0][0] == '#') continue;
        ScriptCommand c;
        c.line = number;
        std::string why;
        if (!parseLine(w, c, why)) {
            error = "script line " + std::to_string(number) + ": " + why;
            return false;
        }
        out.push_back(c);
    }
    return true;
}

bool LoadScript(const std::string& path, std::vector<ScriptCommand>& out, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read the script '" + path + "'";
        return false;
    }
    std::stringstream text;
    text << file.rdbuf();
    if (!ParseScript(text.str(), out, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

ZemLayer* OpenPopupForAnswer() { return openPopup(); }

bool PointOnUserHandCard(int index, eng::Vec2* point) { return pointOnHandCard(userHand(), index, point); }

bool NextPlayerTouch(eng::Vec2* point) {
    PlayerPrompt prompt;
    if (ZemLayer* popup = openPopup(&prompt)) return popup->AnswerPoint(prompt.defaultAnswer, point);
    return userTurnWaits() && pointOnHandCard(userHand(), 0, point);
}

void TapAt(eng::Vec2 point) {
    eng::EventDispatcher& d = director().getEventDispatcher();
    d.dispatchTouchBegan(point);
    d.dispatchTouchEnded(point);
}

void DragFromTo(eng::Vec2 from, eng::Vec2 to) {
    eng::EventDispatcher& d = director().getEventDispatcher();
    d.dispatchTouchBegan(from);
    const eng::Vec2 delta = to - from;
    const int steps = 1 + (int)(std::max(std::fabs(delta.x), std::fabs(delta.y)) / 20);
    for (int i = 1; i <= steps; ++i)
        d.dispatchTouchMoved(from + delta * ((float)i / (float)steps));
    d.dispatchTouchEnded(to);
}

void PressKey(eng::KeyCode key) {
    eng::EventDispatcher& d = director().getEventDispatcher();
    d.dispatchKey(key, true);
    d.dispatchKey(key, false);
}

void PressBackKey() { PressKey(eng::KeyCode::Back); }

bool KeyByName(const std::string& name, eng::KeyCode* key) {
    static const std::pair<const char*, eng::KeyCode> kNames[] = {
        {"left", eng::KeyCode::Left}, {"right", eng::KeyCode::Right}, {"up", eng::KeyCode::Up},
        {"down", eng::KeyCode::Down}, {"enter", eng::KeyCode::Enter}, {"space", eng::KeyCode::Space},
        {"a", eng::KeyCode::KeyA},    {"h", eng::KeyCode::KeyH},      {"m", eng::KeyCode::Menu},
        {"back", eng::KeyCode::Back},
    };
    if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
        *key = eng::KeyCode((int)eng::KeyCode::Digit0 + (name[0] - '0'));
        return true;
    }
    for (const auto& [text, code] : kNames)
        if (name == text) {
            *key = code;
            return true;
        }
    return false;
}

ScriptRunner::ScriptRunner(std::vector<ScriptCommand> commands, bool autoWhenDone)
    : m_commands(std::move(commands)), m_autoWhenDone(autoWhenDone) {
    // The result's settlement board waits for a tap; the driver gives it as a player would.
    CPopup_Result::SetStandIn([](eng::Vec2 at) { TapAt(at); });
}

ScriptRunner::~ScriptRunner() { CPopup_Result::SetStandIn(nullptr); }

int ScriptRunner::DefaultAnswerForOpenPopup() {
    PlayerPrompt prompt;
    return openPopup(&prompt) ? prompt.defaultAnswer : -1;
}

void ScriptRunner::Fail(const ScriptCommand& c, const std::string& why) {
    ++m_failures;
    std::fprintf(stderr, "gostop: script line %d: %s\n", c.line, why.c_str());
}

void ScriptRunner::Step() {
    eng::EventDispatcher& events = director().getEventDispatcher();
    // Most frames of a driven run: the script done, the auto-play on, nothing tapped last.
    // Without a popup asking, the step does nothing and changes nothing. The popup is looked
    // for once, as the full step does: a decision's default answer may draw a random number.
    if (m_waitUntil < 0 && !m_lastPopup && m_autoWhenDone && Done() && G::GetInstance()->m_bAutoPlay &&
        !events.isTouchActive()) {
        PlayerPrompt prompt;
        ZemLayer* popup = openPopup(&prompt);
        if (!popup) {
            m_quiet = true;
            return;
        }
        const State before = state();
        const unsigned long dispatched = events.dispatchCount();
        StepFrom(popup, prompt);
        m_quiet = state() == before && events.dispatchCount() == dispatched;
        return;
    }
    const State before = state();
    const unsigned long dispatched = events.dispatchCount();
    StepOnce();
    m_quiet = state() == before && events.dispatchCount() == dispatched;
}

void ScriptRunner::StepOnce() {
    if (m_waitUntil >= 0) {
        if (director().getTotalTime() < m_waitUntil) return;
        m_waitUntil = -1;
    }
    if (director().getEventDispatcher().isTouchActive()) return;
    PlayerPrompt prompt;
    ZemLayer* popup = openPopup(&prompt);
    StepFrom(popup, prompt);
}

void ScriptRunner::StepFrom(ZemLayer* popup, const PlayerPrompt& prompt) {
    if (StepPopup(popup, prompt)) return;
    if (!Done()) {
        if (StepCommand(m_commands[m_next])) ++m_next;
        return;
    }
    if (m_autoWhenDone) StepAuto();
}

// A layer waiting for the player: a decision is answered by the script's next `answer`;
// anything else (and a decision the script does not answer) as the computer's rules would:
// the button of the default answer, else the back key where that leaves the screen.
bool ScriptRunner::StepPopup(ZemLayer* popup, const PlayerPrompt& prompt) {
    if (!popup) {
        m_lastPopup = nullptr;
        return false;
    }
    // The same popup still open a moment after a tap: the tap missed; try again.
    if (popup == m_lastPopup && ++m_popupFrames < 30) return true;
    const ScriptCommand* next = Done() ? nullptr : &m_commands[m_next];
    if (next && (next->kind == ScriptCommand::Touch || next->kind == ScriptCommand::Drag ||
                 next->kind == ScriptCommand::Back || next->kind == ScriptCommand::Wait ||
                 (next->kind == ScriptCommand::Key && isPopupKey((eng::KeyCode)next->value))))
        return false; // the script acts on the popup itself
    if (!next && !m_autoWhenDone) return true;
    int value = prompt.defaultAnswer;
    if (next && next->kind == ScriptCommand::Answer && prompt.kind == PlayerPrompt::kDecision) {
        ++m_next;
        m_answerSince = m_answerIdleSince = -1;
        if (popup->AnswerPoint(next->value, nullptr))
            value = next->value;
        else
            Fail(*next, "the open popup takes " + choicesText(prompt) + ", not " + std::to_string(next->value));
    }
    eng::Vec2 at;
    if (popup->AnswerPoint(value, &at))
        TapAt(at);
    else if (prompt.backCloses)
        PressBackKey();
    m_lastPopup = popup;
    m_popupFrames = 0;
    return true;
}

// An `answer` waits for a decision popup. In a driven run nobody else can bring one when the
// user's own turn waits for a card, and none may come at all: either way the line fails
// after a while instead of holding the round until it counts as stalled.
bool ScriptRunner::AnswerTimedOut(const ScriptCommand& c) {
    const double now = director().getTotalTime();
    if (m_answerSince < 0) m_answerSince = now;
    if (!m_autoWhenDone) return false;
    const bool turnWaits = userTurnWaits() && !G::GetInstance()->m_bAutoPlay;
    if (!turnWaits)
        m_answerIdleSince = -1;
    else if (m_answerIdleSince < 0)
        m_answerIdleSince = now;
    std::string why;
    if (m_answerIdleSince >= 0 && now - m_answerIdleSince >= kAnswerIdleSeconds)
        why = "nothing to answer: the user's turn waits for a card";
    else if (now - m_answerSince >= kAnswerWaitSeconds)
        why = "no decision popup came to answer within " + std::to_string((int)kAnswerWaitSeconds) + " s of game time";
    else
        return false;
    Fail(c, why);
    m_answerSince = m_answerIdleSince = -1;
    return true;
}

bool ScriptRunner::StepCommand(const ScriptCommand& c) {
    switch (c.kind) {
    case ScriptCommand::Wait:
        m_waitUntil = director().getTotalTime() + c.seconds;
        return true;
    case ScriptCommand::Touch:
        TapAt(eng::Vec2(c.x, c.y));
        return true;
    case ScriptCommand::Drag:
        DragFromTo(eng::Vec2(c.x, c.y), eng::Vec2(c.toX, c.toY));
        return true;
    case ScriptCommand::Back:
        PressBackKey();
        return true;
    case ScriptCommand::Key: {
        // As a player does: a popup key once a popup asks, a table key on the user's turn.
        const auto key = (eng::KeyCode)c.value;
        if (key != eng::KeyCode::Back) {
            if (isPopupKey(key) ? !openPopup() : !userTurnWaits()) return false;
        }
        PressKey(key);
        return true;
    }
    case ScriptCommand::Answer:
        return AnswerTimedOut(c); // StepPopup takes it when a decision popup opens
    case ScriptCommand::Auto: {
        eng::Vec2 at;
        if (!userTurnWaits() || !autoButtonReady(&at)) return false;
        TapAt(at);
        return true;
    }
    case ScriptCommand::Play: {
        // As a player does: aim once the hand has stopped moving.
        if (!userTurnWaits() || !CSceneGame::Running()->IsHandSettled()) return false;
        UserClosedSlot* hand = userHand();
        if (!hand) return false;
        for (int i = 0; i < hand->GetCardCount(); ++i)
            if (hand->GetCardReference(i)->m_iCardNum == c.value) {
                eng::Vec2 at;
                if (pointOnHandCard(hand, i, &at))
                    TapAt(at);
                else
                    Fail(c, "card " + std::to_string(c.value) + " cannot be touched");
                return true;
            }
        Fail(c, "card " + std::to_string(c.value) + " is not in the hand");
        return true;
    }
    }
    return true;
}

void ScriptRunner::StepAuto() {
    if (G::GetInstance()->m_bAutoPlay) return;
    eng::Vec2 at;
    if (userTurnWaits() && autoButtonReady(&at)) TapAt(at);
}
