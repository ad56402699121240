#include "app/KeyboardPlay.h"

#include <algorithm>
#include <cfloat>
#include <vector>

#include "app/driver/DriverScript.h"
#include "presentation/ZemLayer.h"

namespace {

// Answer values a popup may give; every popup of the game answers within these.
constexpr int kValues[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr eng::Color4F kFrameColour{1.0f, 0.85f, 0.2f, 1.0f};
constexpr float kFrameWidth = 8;

struct Choice {
    int value;
    eng::Vec2 at;
};

// The popup's buttons, left to right then top to bottom, one per place.
std::vector<Choice> choicesOf(ZemLayer* popup) {
    std::vector<Choice> out;
    for (int value : kValues) {
        eng::Vec2 at;
        if (!AnswerButtonCenter(popup, value, &at)) continue;
        const bool samePlace = std::any_of(out.begin(), out.end(), [&](const Choice& c) { return c.at == at; });
        if (!samePlace) out.push_back({value, at});
    }
    std::sort(out.begin(), out.end(), [](const Choice& a, const Choice& b) {
        return a.at.y != b.at.y && std::abs(a.at.y - b.at.y) > 40 ? a.at.y > b.at.y : a.at.x < b.at.x;
    });
    return out;
}

// The world box of a node.
eng::Rect worldBox(const eng::Node* node) {
    const eng::Size size = node->getContentSize();
    const eng::Vec2 a = node->convertToWorldSpace({0, 0}), b = node->convertToWorldSpace({size.width, size.height});
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The smallest visible picture under a point: the button whose centre it is.
const eng::Node* smallestUnder(const eng::Node* node, eng::Vec2 at, const eng::Node* best = nullptr) {
    for (const eng::Node* child : node->getChildren()) {
        if (!child->isVisible()) continue;
        const eng::Rect box = worldBox(child);
        if (dynamic_cast<const eng::Sprite*>(child) && box.size.width > 0 && box.containsPoint(at)) {
            if (!best || box.size.width * box.size.height < worldBox(best).size.width * worldBox(best).size.height)
                best = child;
        }
        best = smallestUnder(child, at, best);
    }
    return best;
}

} // namespace

KeyboardPlay* KeyboardPlay::create() { return eng::makeAutoreleased<KeyboardPlay>(); }

void KeyboardPlay::AttachTo(eng::Scene* scene) {
    if (!scene || scene->getChildByName(kNodeName)) return;
    if (KeyboardPlay* keys = create()) scene->addChild(keys, kZOrder, std::string(kNodeName));
}

bool KeyboardPlay::init() {
    if (!eng::Node::init()) return false;
    auto* listener = eng::EventListenerKeyboard::create();
    listener->onKeyPressed = [this](eng::KeyCode key, eng::Event* event) {
        if ((key == eng::KeyCode::Left || key == eng::KeyCode::Right || key == eng::KeyCode::Up ||
             key == eng::KeyCode::Down || key == eng::KeyCode::Enter || key == eng::KeyCode::Space) &&
            OpenPopupForAnswer())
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
    ZemLayer* popup = OpenPopupForAnswer();
    if (popup != m_pMarkedPopup) { // a new popup starts unmarked
        m_pMarkedPopup = nullptr;
        m_iMarked = -1;
        if (m_pFrame) m_pFrame->setVisible(false);
    }
    if (!popup) return false;
    switch (key) {
    case eng::KeyCode::Left:
    case eng::KeyCode::Up:
        markNext(popup, -1);
        return true;
    case eng::KeyCode::Right:
    case eng::KeyCode::Down:
        markNext(popup, +1);
        return true;
    case eng::KeyCode::Enter:
        press(popup, m_pMarkedPopup == popup ? m_iMarked : DefaultAnswerOf(popup));
        return true;
    case eng::KeyCode::Space:
        press(popup, DefaultAnswerOf(popup));
        return true;
    default:
        return false;
    }
}

void KeyboardPlay::markNext(ZemLayer* popup, int step) {
    const std::vector<Choice> choices = choicesOf(popup);
    if (choices.empty()) return;
    // The first arrow marks the default answer; the next ones move from there.
    const int from = m_pMarkedPopup == popup ? m_iMarked : DefaultAnswerOf(popup);
    int index = 0;
    for (size_t i = 0; i < choices.size(); ++i)
        if (choices[i].value == from) index = (int)i;
    if (m_pMarkedPopup == popup) index = std::clamp(index + step, 0, (int)choices.size() - 1);
    m_pMarkedPopup = popup;
    m_iMarked = choices[index].value;
    showFrame(popup);
}

void KeyboardPlay::showFrame(ZemLayer* popup) {
    eng::Vec2 at;
    if (!AnswerButtonCenter(popup, m_iMarked, &at)) return;
    if (!m_pFrame) {
        m_pFrame = eng::DrawNode::create();
        addChild(m_pFrame, 0, kFrameTag);
    }
    m_pFrame->clear();
    eng::Rect box(at.x - 120, at.y - 50, 240, 100);
    if (const eng::Node* button = smallestUnder(popup, at)) box = worldBox(button);
    const eng::Vec2 lo = convertToNodeSpace(box.origin);
    const eng::Vec2 hi = convertToNodeSpace({box.maxX(), box.maxY()});
    const float w = kFrameWidth;
    m_pFrame->drawSolidRect({lo.x - w, lo.y - w}, {hi.x + w, lo.y}, kFrameColour);
    m_pFrame->drawSolidRect({lo.x - w, hi.y}, {hi.x + w, hi.y + w}, kFrameColour);
    m_pFrame->drawSolidRect({lo.x - w, lo.y}, {lo.x, hi.y}, kFrameColour);
    m_pFrame->drawSolidRect({hi.x, lo.y}, {hi.x + w, hi.y}, kFrameColour);
    m_pFrame->setVisible(true);
}

void KeyboardPlay::press(ZemLayer* popup, int value) {
    eng::Vec2 at;
    if (!AnswerButtonCenter(popup, value, &at)) return;
    m_pMarkedPopup = nullptr;
    m_iMarked = -1;
    if (m_pFrame) m_pFrame->setVisible(false);
    // After this key's dispatch: a touch dispatched inside it would nest two dispatches.
    eng::Director::getInstance().getScheduler().performFunctionInMainThread([at] { TapAt(at); });
}
