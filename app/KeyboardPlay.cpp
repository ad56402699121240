/*
 * Lets a popup be answered from the keyboard by turning keys into taps. Each key looks up the
 * topmost waiting layer afresh and gets its buttons as values with tap points. Arrows move a mark,
 * drawn as a frame round the button's picture, while Enter and Space choose a button and queue a
 * tap at its point. Key presses are only swallowed; the release does the work. The mark belongs to
 * one popup and is dropped as soon as a key finds another target.
 */
#include "app/KeyboardPlay.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/driver/DriverScript.h"
#include "popups/CPopup_License.h"
#include "popups/CPopup_Quit.h"
#include "popups/PopupCommon.h"
#include "presentation/ZemLayer.h"

struct KeyChoice {
    // The prompt's own answer value, or for screens without published buttons the index in
    // otherPopup's list.
    int value;
    eng::Vec2 at;
};

// A popup that waits for a press, its buttons left to right then top to bottom (one per
// place), and the button of its default.
struct KeyTarget {
    // Null when nothing waits for an answer; the key then passes on to other listeners.
    ZemLayer* popup = nullptr;
    std::vector<KeyChoice> choices;
    // May name a value missing from choices, so look it up with choiceOf before use.
    int defaultValue = -1;
};

namespace {

constexpr eng::Color4F kFrameColour{1.0f, 0.85f, 0.2f, 1.0f};
constexpr float kFrameWidth = 8;

void sortChoices(std::vector<KeyChoice>& choices) {
    std::sort(choices.begin(), choices.end(), [](const KeyChoice& a, const KeyChoice& b) {
        return std::abs(a.at.y - b.at.y) > 40 ? a.at.y > b.at.y : a.at.x < b.at.x;
    });
}

// The screens that publish no buttons of their own: their buttons, the safe one (stay,
// close) first as the default.
bool otherPopup(ZemLayer* layer, KeyTarget& out) {
    std::vector<const eng::Node*> buttons;
    if (auto* quit = dynamic_cast<CPopup_Quit*>(layer))
        buttons = {quit->m_pCloseButton, quit->m_pSaveButton, quit->m_pQuitButton};
    else if (auto* license = dynamic_cast<CPopup_License*>(layer))
        buttons = {license->m_pCloseButton};
    else
        return false;
    // A popup in another state is not taken here; targetNow then tries the choices its prompt
    // publishes.
    if (layer->m_iState != 1 || !layer->isRunning() || !layer->isVisible()) return false;
    out.popup = layer;
    for (size_t i = 0; i < buttons.size(); ++i)
        if (buttons[i] && buttons[i]->isVisible()) out.choices.push_back({(int)i, popup::DesignPointOf(buttons[i])});
    // Must run before sorting, while the list is still in safe-first order. With the close button
    // hidden, the save button leads and the default becomes 1.
    out.defaultValue = out.choices.empty() ? -1 : out.choices.front().value;
    sortChoices(out.choices);
    return !out.choices.empty();
}

// The topmost layer that waits for the player, with the buttons it publishes (or, for the
// screens that publish none, the ones of the table above).
KeyTarget targetNow() {
    KeyTarget t;
    const std::vector<ZemLayer*>& layers = ZemLayer::OpenLayers();
    for (auto it = layers.rbegin(); it != layers.rend(); ++it) {
        ZemLayer* layer = *it;
        if (!layer->isVisible()) continue;
        const PlayerPrompt prompt = layer->Prompt();
        if (prompt.kind == PlayerPrompt::kNone) continue;
        if (otherPopup(layer, t)) return t;
        std::vector<int> values(prompt.choices, prompt.choices + prompt.choiceCount);
        if (values.empty()) values.push_back(prompt.defaultAnswer); // the title: a tap goes on
        for (int value : values) {
            eng::Vec2 at;
            if (layer->AnswerPoint(value, &at)) t.choices.push_back({value, at});
        }
        // Returning here, rather than trying the next layer, keeps the keys from reaching a popup
        // covered by this one.
        if (t.choices.empty()) return {}; // a screen left by the back key only
        t.popup = layer;
        t.defaultValue = prompt.defaultAnswer;
        sortChoices(t.choices);
        return t;
    }
    return t;
}

// Points into t.choices, so the result lives no longer than the target; null when the value is not
// offered.
const KeyChoice* choiceOf(const KeyTarget& t, int value) {
    for (const KeyChoice& c : t.choices)
        if (c.value == value) return &c;
    return nullptr;
}

// The world box of a node.
eng::Rect worldBox(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    // Mirroring can swap the two corners, hence the min and abs.
    const eng::Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({size.width, size.height});
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The smallest visible picture under a point: the button whose centre it is.
const eng::Node* smallestUnder(const eng::Node* node, eng::Vec2 at, const eng::Node* best = nullptr) {
    for (const eng::Node* child : node->getChildren()) {
        // Skips everything below a hidden node as well.
        if (!child->isVisible()) continue;
        const eng::Rect box = worldBox(child);
        if (dynamic_cast<const eng::Sprite*>(child) && box.size.width > 0 && box.containsPoint(at)) {
            // With a 500x800 background and a 200x80 button both under the point, 16000 beats
            // 400000 and the button wins. Equal areas keep the one found first.
            if (!best || box.size.width * box.size.height < worldBox(best).size.width * worldBox(best).size.height)
                best = child;
        }
        // Nodes that are not sprites are searched too, since they may hold the picture.
        best = smallestUnder(child, at, best);
    }
    return best;
}

} // namespace

KeyboardPlay* KeyboardPlay::create() { return eng::makeAutoreleased<KeyboardPlay>(); }

void KeyboardPlay::AttachTo(eng::Scene* scene) {
    // The node's name guards against a second instance, which would handle each key twice.
    if (!scene || scene->getChildByName(kNodeName)) return;
    if (KeyboardPlay* keys = create()) scene->addChild(keys, kZOrder, std::string(kNodeName));
}

bool KeyboardPlay::init() {
    if (!eng::Node::init()) return false;
    auto* listener = eng::EventListenerKeyboard::create();
    listener->onKeyPressed = [](eng::KeyCode key, eng::Event* event) {
        if ((key == eng::KeyCode::Left || key == eng::KeyCode::Right || key == eng::KeyCode::Up ||
             key == eng::KeyCode::Down || key == eng::KeyCode::Enter || key == eng::KeyCode::Space) &&
            targetNow().popup)
            event->stopPropagation();
    };
    listener->onKeyReleased = [this](eng::KeyCode key, eng::Event* event) {
        if (onKey(key)) event->stopPropagation();
    };
    eng::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

eng::Node* KeyboardPlay::MarkFrame() const { return m_pFrame && m_pFrame->isVisible() ? m_pFrame : nullptr; }

bool KeyboardPlay::onKey(eng::KeyCode key) {
    const KeyTarget target = targetNow();
    // Past this block the mark is either empty or belongs to the current target.
    if (target.popup != m_pMarkedPopup) { // a new popup starts unmarked
        m_pMarkedPopup = nullptr;
        m_iMarked = -1;
        if (m_pFrame) m_pFrame->setVisible(false);
    }
    if (!target.popup) return false;
    switch (key) {
    case eng::KeyCode::Left:
    case eng::KeyCode::Up:
        mark(target, -1);
        return true;
    case eng::KeyCode::Right:
    case eng::KeyCode::Down:
        mark(target, +1);
        return true;
    case eng::KeyCode::Enter:
        // Enter takes the marked button, or the default when none is marked; Space ignores the
        // mark.
        press(target, m_pMarkedPopup == target.popup ? m_iMarked : target.defaultValue);
        return true;
    case eng::KeyCode::Space:
        press(target, target.defaultValue);
        return true;
    default:
        return false;
    }
}

void KeyboardPlay::mark(const KeyTarget& target, int step) {
    if (target.choices.empty()) return;
    // The first arrow marks the default; the next ones move from there.
    const bool marked = m_pMarkedPopup == target.popup;
    const int from = marked ? m_iMarked : target.defaultValue;
    // Stays 0 if the value is not found, so the first button is marked.
    int index = 0;
    for (size_t i = 0; i < target.choices.size(); ++i)
        if (target.choices[i].value == from) index = (int)i;
    // With values 1, 0, 2 in order and default 0, the first Right marks 0, the second marks 2, and
    // a third stays there because the ends do not wrap.
    if (marked) index = std::clamp(index + step, 0, (int)target.choices.size() - 1);
    m_pMarkedPopup = target.popup;
    // Set before showFrame, which reads it to find the button.
    m_iMarked = target.choices[index].value;
    showFrame(target);
}

void KeyboardPlay::showFrame(const KeyTarget& target) {
    const KeyChoice* choice = choiceOf(target, m_iMarked);
    if (!choice) return;
    if (!m_pFrame) {
        m_pFrame = eng::DrawNode::create();
        addChild(m_pFrame, 0, kFrameTag);
    }
    m_pFrame->clear();
    const eng::Vec2 at = choice->at;
    // Used when no visible picture lies under the point: a 240x100 box centred on it.
    eng::Rect box(at.x - 120, at.y - 50, 240, 100);
    if (const eng::Node* button = smallestUnder(target.popup, at)) box = worldBox(button);
    // The box is in world coordinates, but the frame is drawn as a child of this node.
    const eng::Vec2 lo = convertToNodeSpace(box.origin);
    const eng::Vec2 hi = convertToNodeSpace({box.maxX(), box.maxY()});
    const float w = kFrameWidth;
    // Four strips lie outside the box, so the picture stays uncovered. The horizontal ones run 8
    // further at each end to fill the corners: a box from 100 to 300 gets strips from 92 to 308.
    m_pFrame->drawSolidRect({lo.x - w, lo.y - w}, {hi.x + w, lo.y}, kFrameColour);
    m_pFrame->drawSolidRect({lo.x - w, hi.y}, {hi.x + w, hi.y + w}, kFrameColour);
    m_pFrame->drawSolidRect({lo.x - w, lo.y}, {lo.x, hi.y}, kFrameColour);
    m_pFrame->drawSolidRect({hi.x, lo.y}, {hi.x + w, hi.y}, kFrameColour);
    m_pFrame->setVisible(true);
}

void KeyboardPlay::press(const KeyTarget& target, int value) {
    const KeyChoice* choice = choiceOf(target, value);
    if (!choice) return;
    // Copied out because the queued tap runs after the caller's target is gone.
    const eng::Vec2 at = choice->at;
    // If the popup stays open, the next arrow starts from the default again.
    m_pMarkedPopup = nullptr;
    m_iMarked = -1;
    if (m_pFrame) m_pFrame->setVisible(false);
    // After this key's dispatch: a touch dispatched inside it would nest two dispatches.
    eng::Director::getInstance().getScheduler().performFunctionInMainThread([at] { TapAt(at); });
}
