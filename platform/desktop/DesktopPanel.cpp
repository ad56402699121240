/*
 * Shows one modal box at a time over the running scene, either a text with a close button or a
 * countdown that ends in a reward. build() makes the node, lays it out and takes over touches and
 * keys; showIntermission() then adds the callback, the number and a tick each second. Button, key
 * and last tick all end in PanelNode::finish(), which takes the panel down before it gives the
 * answer. The query methods look the panel up by name in the running scene, so no pointer to it is
 * stored between calls.
 */
#include "platform/desktop/DesktopPanel.h"

#include <algorithm>

#include "engine/Engine.h"

namespace {

constexpr const char* kFont = "font/font.ttf";
constexpr const char* kTickKey = "desktop_panel_tick";
constexpr float kBoxX = 60, kBoxW = DesktopPanel::kBoxWidth;
constexpr float kTitleSize = 56, kLineSize = 34, kLineGap = 14, kCountSize = 140;
constexpr float kButtonW = 300, kButtonH = 100, kPad = 56, kTextMargin = 30;
constexpr eng::Color4F kBoxColour{0.12f, 0.14f, 0.18f, 0.97f};
constexpr eng::Color4F kButtonColour{0.85f, 0.55f, 0.15f, 1.0f};

// The panel keeps its own state, so nothing outlives it when the scene is torn down.
class PanelNode : public eng::Node {
  public:
    std::string title;
    std::function<void(bool)> done; // set for the intermission
    int secondsLeft = 0;
    // This and `button` point at children of the panel and do not own them. A text panel has no
    // count, so it stays null there.
    eng::Label* count = nullptr;
    eng::Node* button = nullptr;

    // Removes the panel, then answers (the answer may open the next panel).
    void finish(bool finished) {
        // Taken out of the member first, so a second finish() has nothing left to call. It is
        // called last because build() refuses a new panel while one with this name is in the
        // scene.
        auto answer = std::move(done);
        done = nullptr;
        unscheduleAllCallbacks();
        eng::Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
        // Removal gives up the scene's hold on the node, which could otherwise be deleted while
        // this method, and the listener or tick that called it, are still running.
        retain(); // alive until the end of the frame, the answer may still read it
        autorelease();
        removeFromParent();
        if (answer) answer(finished);
    }
};

// A centred line, shrunk when it is wider than the box leaves room for.
eng::Label* addText(eng::Node* parent, const std::string& text, float size, float x, float y,
                    float maxWidth = kBoxW - 2 * kTextMargin) {
    eng::Label* label = eng::Label::createWithTTF(text, kFont, size, eng::TextHAlign::Center);
    // Without a label the panel is still built, so callers have to cope with null.
    if (!label) return nullptr;
    label->setAnchorPoint({0.5f, 0.5f});
    label->setPosition(x, y);
    const float width = label->getContentSize().width;
    // A text 1000 wide with room for 800 is scaled to 0.8; a narrower one keeps its size.
    if (width > maxWidth) label->setScale(maxWidth / width);
    parent->addChild(label, 1);
    return label;
}

eng::Node* addButton(eng::Node* parent, const std::string& caption, float x, float y) {
    eng::Node* button = eng::Node::create();
    button->setContentSize({kButtonW, kButtonH});
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(x, y);
    eng::DrawNode* back = eng::DrawNode::create();
    back->drawSolidRect({0, 0}, {kButtonW, kButtonH}, kButtonColour);
    button->addChild(back, 0);
    addText(button, caption, 40, kButtonW / 2, kButtonH / 2, kButtonW - 20);
    parent->addChild(button, 1);
    return button;
}

bool hits(eng::Node* node, eng::Vec2 location) {
    if (!node || !node->getParent()) return false;
    // The bounding box is in the parent's coordinates, so the touch is converted into the parent's
    // space and not the node's own.
    return node->getBoundingBox().containsPoint(node->getParent()->convertToNodeSpace(location));
}

PanelNode* running() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    return scene ? dynamic_cast<PanelNode*>(scene->getChildByName(DesktopPanel::kNodeName)) : nullptr;
}

// A dimmed screen with a box of `lines`, sized to its texts, and a button under them. Every
// touch and key stays with the panel while it is shown.
PanelNode* build(const std::string& title, const std::vector<std::string>& lines, const std::string& caption) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    // Null tells the caller that nothing was shown: there is no scene to hold the panel, or one is
    // already up.
    if (!scene || running()) return nullptr;
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    auto* panel = new PanelNode();
    panel->autorelease();
    panel->init();
    panel->title = title;
    panel->setName(DesktopPanel::kNodeName);
    panel->setContentSize(screen);
    panel->addChild(eng::LayerColor::create(eng::Color4B{0, 0, 0, 170}, screen.width, screen.height), 0);

    // The labels are made first, all at height 0, because the box can be sized only once their
    // heights are known. A second pass moves them into place.
    std::vector<eng::Label*> labels;
    float textH = 0;
    for (const std::string& line : lines) {
        eng::Label* label = addText(panel, line.empty() ? " " : line, kLineSize, screen.width / 2, 0);
        const float h = label ? label->getContentSize().height * label->getScale() : kLineSize;
        labels.push_back(label);
        textH += h + kLineGap;
    }
    const float boxH = kPad + kTitleSize + kPad + textH + kPad + kButtonH + kPad;
    // A box taller than the screen starts at the lower edge, so the button stays in view and the
    // excess goes off the top.
    const float bottom = std::max(0.0f, (screen.height - boxH) / 2);
    eng::DrawNode* box = eng::DrawNode::create();
    box->drawSolidRect({kBoxX, bottom}, {kBoxX + kBoxW, bottom + boxH}, kBoxColour);
    panel->addChild(box, 0);
    float y = bottom + boxH - kPad - kTitleSize / 2;
    addText(panel, title, kTitleSize, screen.width / 2, y);
    y -= kTitleSize / 2 + kPad;
    for (eng::Label* label : labels) {
        if (!label) {
            // The same step the first pass counted for a missing label, so the lines below it stay
            // where the box expects them.
            y -= kLineSize + kLineGap;
            continue;
        }
        const float h = label->getContentSize().height * label->getScale();
        label->setPosition(screen.width / 2, y - h / 2);
        y -= h + kLineGap;
    }
    panel->button = addButton(panel, caption, screen.width / 2, bottom + kPad + kButtonH / 2);

    auto* touches = eng::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Claiming each touch, together with swallowing, keeps it from what lies beneath. Only the
    // place of release decides, so a finger may slide onto the button or off it again.
    touches->onTouchBegan = [](eng::Touch*, eng::Event*) { return true; };
    touches->onTouchEnded = [panel](eng::Touch* touch, eng::Event*) {
        if (hits(panel->button, touch->getLocation())) panel->finish(false);
    };
    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyPressed = [](eng::KeyCode, eng::Event* event) { event->stopPropagation(); };
    // Closing waits for the release, so the panel is still there to stop that event too; closing
    // on the press would let the release reach the scene below.
    keys->onKeyReleased = [panel](eng::KeyCode key, eng::Event* event) {
        event->stopPropagation();
        if (key == eng::KeyCode::Back || key == eng::KeyCode::Enter) panel->finish(false);
    };
    eng::EventDispatcher& dispatcher = eng::Director::getInstance().getEventDispatcher();
    dispatcher.addEventListenerWithSceneGraphPriority(touches, panel);
    dispatcher.addEventListenerWithSceneGraphPriority(keys, panel);
    scene->addChild(panel, DesktopPanel::kZOrder);
    return panel;
}

} // namespace

bool DesktopPanel::showText(const std::string& title, const std::vector<std::string>& lines) {
    return build(title, lines, kCloseCaption) != nullptr;
}

bool DesktopPanel::showIntermission(std::function<void(bool)> done) {
    // The four empty lines make room for the large number, which is added after the box is laid
    // out.
    const std::vector<std::string> lines = {
        "이 게임에는 광고가 없습니다.", "잠시 쉬는 동안 보상을 준비합니다.", "", "", "", ""};
    PanelNode* panel = build(kIntermissionTitle, lines, kCancelCaption);
    if (!panel) return false;
    // Set only once the panel exists. When false is returned, `done` has not been called and the
    // caller has to give the answer.
    panel->done = std::move(done);
    panel->secondsLeft = kIntermissionSeconds;
    const eng::Size screen = eng::Director::getInstance().getWinSize();
    // The centre of the number lies 50 + 56 + 112 = 218 above the centre of the button.
    panel->count = addText(panel, std::to_string(kIntermissionSeconds), kCountSize, screen.width / 2,
                           panel->button->getPositionY() + kButtonH / 2 + kPad + kCountSize * 0.8f);
    panel->schedule(
        [panel](float) {
            // Starting from 3, the ticks show 2 and then 1, and the third one finishes with true.
            // finish() also unschedules this tick.
            if (--panel->secondsLeft > 0) {
                if (panel->count) panel->count->setString(std::to_string(panel->secondsLeft));
                return;
            }
            panel->finish(true);
        },
        1.0f, kTickKey);
    return true;
}

eng::Node* DesktopPanel::shown() { return running(); }

std::string DesktopPanel::shownTitle() {
    PanelNode* panel = running();
    return panel ? panel->title : std::string();
}

eng::Node* DesktopPanel::button() {
    PanelNode* panel = running();
    return panel ? panel->button : nullptr;
}

int DesktopPanel::secondsLeft() {
    PanelNode* panel = running();
    // A text panel gives 0 as well, so 0 does not mean that no panel is shown.
    return panel ? panel->secondsLeft : 0;
}
