#include "platform/desktop/DesktopToast.h"

#include <algorithm>
#include <climits>
#include <deque>

#include "engine/Engine.h"

namespace {

constexpr const char* kWaitKey = "desktop_toast_wait";
constexpr float kFontSize = 36;
constexpr float kPadX = 36, kPadY = 22, kCorner = 12;
constexpr float kBottomY = 260; // centre height of the toast in design units

std::string& current() {
    static std::string s_current;
    return s_current;
}

std::deque<std::string>& queue() {
    static std::deque<std::string> s_queue;
    return s_queue;
}

// Queued toasts are shown by a scheduler timer without a target node (it runs with no scene).
eng::Scheduler& scheduler() { return eng::Director::getInstance().getScheduler(); }

// A dark rectangle with corners cut in steps, so it reads as rounded.
eng::DrawNode* makeBacking(float w, float h) {
    eng::DrawNode* back = eng::DrawNode::create();
    eng::Color4F dark{0.1f, 0.1f, 0.1f, 0.85f};
    back->drawSolidRect({0, kCorner}, {w, h - kCorner}, dark);
    const float steps[][2] = {{kCorner * 0.3f, kCorner * 0.5f}, {kCorner * 0.5f, 0}, {kCorner, 0}};
    float prev = kCorner;
    for (const auto& step : steps) {
        float inset = step[0], y = step[1];
        back->drawSolidRect({inset, y}, {w - inset, prev}, dark);
        back->drawSolidRect({inset, h - prev}, {w - inset, h - y}, dark);
        prev = y;
    }
    return back;
}

void display(eng::Scene* scene, const std::string& text) {
    current() = text;
    eng::Node* toast = eng::Node::create();
    toast->setName(DesktopToast::kNodeName);
    eng::Label* label = eng::Label::createWithTTF(text, "font/font.ttf", kFontSize, eng::TextHAlign::Center);
    eng::Size textSize = label ? label->getContentSize() : eng::Size(kFontSize * 0.6f * text.size(), kFontSize);
    float w = std::min(textSize.width + 2 * kPadX, 920.0f), h = textSize.height + 2 * kPadY;
    toast->setContentSize({w, h});
    toast->setAnchorPoint({0.5f, 0.5f});
    toast->setPosition(eng::Director::getInstance().getWinSize().width / 2, kBottomY);
    toast->addChild(makeBacking(w, h), 0);
    if (label) {
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(w / 2, h / 2);
        toast->addChild(label, 1, 1);
    }
    scene->addChild(toast, DesktopToast::kZOrder);
    toast->runAction(eng::Sequence::create({eng::DelayTime::create(DesktopToast::kSeconds - 0.3f),
                                            eng::FadeOut::create(0.3f), eng::RemoveSelf::create()}));
}

void showNext(float) {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    if (!scene || scene->getChildByName(DesktopToast::kNodeName)) return;
    if (!queue().empty()) {
        std::string text = std::move(queue().front());
        queue().pop_front();
        display(scene, text);
    }
    if (queue().empty()) scheduler().unschedule(nullptr, kWaitKey);
}

// Toasts wait only while the wait timer runs; a reset of the director drops that timer, and the
// toasts queued before it belong to a run that has ended.
void dropOrphanedToasts() {
    if (!queue().empty() && !scheduler().isScheduled(nullptr, kWaitKey)) queue().clear();
}

} // namespace

void DesktopToast::show(const std::string& text) {
    dropOrphanedToasts();
    queue().push_back(text);
    showNext(0);
    if (!queue().empty() && !scheduler().isScheduled(nullptr, kWaitKey))
        scheduler().schedule(nullptr, showNext, 0, UINT_MAX, 0, kWaitKey);
}

int DesktopToast::pendingCount() {
    dropOrphanedToasts();
    return (int)queue().size();
}

std::string DesktopToast::visibleText() {
    eng::Scene* scene = eng::Director::getInstance().getRunningScene();
    return scene && scene->getChildByName(kNodeName) ? current() : std::string();
}
