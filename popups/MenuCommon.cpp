/*
 * Builds the sliding panel, bar and scroll page of the menu screens and runs their manual cloud
 * save and load. A page opens in state 0, takes input in state 1 once its panel has arrived, and
 * goes to state 6 when it starts to slide out, after which Close reports to the callback. Cloud
 * requests hold the layer in state 4, and their answers pass through an AliveToken because they
 * may come after the screen has gone.
 */
#include "popups/MenuCommon.h"

#include "app/AppManager.h"
#include "bridge/JNIAddon.h"
#include "bridge/JNI_Google.h"
#include "economy/G.h"
#include "popups/PopupCommon.h"

namespace menu {

namespace {
constexpr int kKeyTime = 1001;
}

// The wrapper holds only a weak reference, so it never prolongs the token's life; expire() or the
// owner's destruction turns it into a no-op. A copy of the token would share the pointer and keep
// the callbacks running.
std::function<void()> AliveToken::guard(std::function<void()> fn) const {
    std::weak_ptr<char> alive = m_alive;
    return [alive, fn = std::move(fn)] {
        if (!alive.expired() && fn) fn();
    };
}

std::function<void(int)> AliveToken::guard(std::function<void(int)> fn) const {
    std::weak_ptr<char> alive = m_alive;
    return [alive, fn = std::move(fn)](int value) {
        if (!alive.expired() && fn) fn(value);
    };
}

eng::Node* MakeSlidingPanel(eng::Node* parent, std::function<void()> shown) {
    eng::Node* panel = eng::Node::create();
    panel->setContentSize(eng::Size(960, 1600));
    panel->setPosition(kPanelHiddenX, 0);
    parent->addChild(panel);
    // `shown` is the last step of the slide, so stopping the panel's actions early means it never
    // runs.
    panel->runAction(eng::Sequence::create(
        {eng::MoveTo::create(kSlideTime, eng::Vec2(0, 0)), eng::CallFunc::create(std::move(shown))}));
    return panel;
}

void SlideOut(eng::Node* panel, std::function<void()> hidden) {
    // Without a panel `hidden` runs at once, so the caller's closing still completes.
    if (!panel) {
        hidden();
        return;
    }
    // Cancels an entry slide still under way, whose final callback could otherwise reopen input
    // during the closing.
    panel->stopAllActions();
    panel->runAction(eng::Sequence::create(
        {eng::MoveTo::create(kSlideTime, eng::Vec2(kPanelHiddenX, 0)), eng::CallFunc::create(std::move(hidden))}));
}

eng::Sprite* MakeMenuBar(eng::Node* parent, const std::string& title) {
    CDraw* draw = CDraw::GetInstance();
    eng::Sprite* bar =
        draw->createSpriteWithTexture(parent, popup::kPopupFolder, "menu_bar.png", eng::Vec2(480, 1520), ALIGN_CENTER);
    eng::Size size = bar->getContentSize();
    draw->DrawText(bar, title, (int)(size.width / 2), (int)(size.height / 2), popup::kFont, 60, popup::kWhite,
                   ALIGN_CENTER);
    return bar;
}

eng::ScrollView* MakeScrollPage(eng::Node* parent, const char* background, float contentHeight) {
    eng::Node* content = eng::Node::create();
    content->setContentSize(eng::Size(960, contentHeight));
    if (background)
        CDraw::GetInstance()->createSpriteWithTexture(content, popup::kPopupFolder, background, eng::Vec2(0, 0),
                                                      ALIGN_LEFT_BOTTOM);
    eng::ScrollView* scroll = eng::ScrollView::create(eng::Size(960, 1600), content);
    parent->addChild(scroll);
    // The offset is that of the content's bottom edge: a page 3438 high starts at -1838, which
    // puts its top at the screen's top.
    scroll->setContentOffset(eng::Vec2(0, 1600 - contentHeight)); // the top of the content
    return scroll;
}

// The callbacks capture `layer` as a raw pointer, so the token must be the one owned by that
// layer.
void StartManualCloudSave(ZemLayer* layer, const AliveToken& token) {
    AppManager* app = AppManager::GetInstance();
    if (!JNIAddon::isNetwork()) {
        app->showToast(kNeedNetwork);
        return;
    }
    // Must precede the request: an answer that finds any other state is dropped, even one that
    // arrives immediately.
    layer->m_iState = kStateCloud;
    app->make_proc_bar(layer, true);
    // The bridge keeps these after the answer: a repeated answer must not act twice.
    auto success = token.guard([layer] {
        if (layer->m_iState != kStateCloud) return;
        AppManager* app = AppManager::GetInstance();
        app->stop_proc_bar(layer);
        G* g = G::GetInstance();
        // Stamped before WriteRecord so that the time is part of what gets written.
        g->m_l구글저장시간 = app->getInt64Value(kKeyTime);
        g->WriteRecord();
        app->showToast(kSaveDone);
        layer->m_iState = kStateInput;
    });
    auto fail = token.guard([layer] {
        if (layer->m_iState != kStateCloud) return;
        AppManager::GetInstance()->stop_proc_bar(layer);
        layer->m_iState = kStateInput;
        AppManager::GetInstance()->showToast(kSaveFailed);
    });
    JNI_Google::GetInstance()->requestGoogleSave(success, fail);
}

// Success leaves the layer in state 4, so `loaded` has to move it on or input stays blocked.
// `loaded` must not be empty, as it is called unchecked.
void StartManualCloudLoad(ZemLayer* layer, const AliveToken& token, std::function<void()> loaded) {
    AppManager* app = AppManager::GetInstance();
    if (!JNIAddon::isNetwork()) {
        app->showToast(kNeedNetwork);
        return;
    }
    layer->m_iState = kStateCloud;
    app->make_proc_bar(layer, false);
    auto success = token.guard([layer, loaded = std::move(loaded)] {
        if (layer->m_iState != kStateCloud) return;
        AppManager::GetInstance()->stop_proc_bar(layer);
        loaded();
    });
    // The failure value is ignored and, unlike a failed save, no toast appears.
    auto fail = token.guard([layer](int) {
        if (layer->m_iState != kStateCloud) return;
        AppManager::GetInstance()->stop_proc_bar(layer);
        layer->m_iState = kStateInput;
    });
    JNI_Google::GetInstance()->requestGoogleLoad(success, fail);
}

} // namespace menu

bool MenuPagePopup::initPage(const char* name) {
    if (!ZemLayer::init()) return false;
    initListeners();
    setName(name);
    setContentSize(eng::Size(960, 1600));
    m_iState = 0;
    return true;
}

eng::Node* MenuPagePopup::BuildPage(float alpha, const char* background, float contentHeight) {
    m_pPanel = menu::MakeSlidingPanel(this, [this] { m_iState = 1; });
    // Added before the scroll page so that the dimming lies behind it.
    m_pDraw->make_blind(m_pPanel, 0, 0, 960, 1600, eng::Color4F{0, 0, 0, alpha});
    m_pScroll = menu::MakeScrollPage(m_pPanel, background, contentHeight);
    return m_pScroll->getContainer();
}

// Call after BuildPage: the bar hangs on m_pPanel and must come after the page to cover it. The
// back button is the bar's child and so stays put while the page scrolls.
void MenuPagePopup::BuildBar(const std::string& title) {
    eng::Sprite* bar = menu::MakeMenuBar(m_pPanel, title);
    m_pBackButton =
        m_pDraw->createSpriteWithTexture(bar, popup::kPopupFolder, "btn_back.png", eng::Vec2(68, 94), ALIGN_CENTER);
}

bool MenuPagePopup::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return true;
    TouchCancel();
    PressFirstHit({m_pBackButton}, touch->getLocation());
    return true;
}

void MenuPagePopup::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return;
    if (m_pPressNode) ButtonUpEffect();
    eng::Vec2 p = touch->getLocation();
    if (TouchUpCheck(m_pBackButton, (int)p.x, (int)p.y)) SlideAway();
}

void MenuPagePopup::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    if (event) event->stopPropagation();
    if (key == eng::KeyCode::Back && m_iState == 1) SlideAway();
}

void MenuPagePopup::SlideAway() {
    // Blocks touches and the back key during the 0.2 s slide, so Close cannot be queued twice.
    m_iState = 6;
    menu::SlideOut(m_pPanel, [this] { Close(); });
}

void MenuPagePopup::Close() {
    stopAllActions();
    Remove_From_Parent(Callback(), popup::kClosedValue);
}

PlayerPrompt MenuPagePopup::Prompt() const { return PlayerPrompt::ScreenLeftByBack(m_iState == 1); }
