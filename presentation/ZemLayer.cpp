/*
 * Gives layers a common life: entering puts a layer on top of a shared list of open ones, and
 * leaving takes it off and drops its timers, actions and listeners. Touches arrive through
 * listeners bound to the virtual handlers; the press helpers remember the node that was hit and
 * the scale it had, so a release can be matched to its press and the look restored. A box pops
 * open into state 1 or a callback, and later shrinks in state 6 until Close() runs.
 */
#include "presentation/ZemLayer.h"

#include <iterator>

#include "presentation/GameSpeedManager.h"
#include "presentation/SoundPlayManager.h"

namespace {

constexpr int kOnTopZOrder = 10000;
constexpr float kPressedScale = 0.9f;
constexpr float kFlashTime = 0.2f;

eng::EventDispatcher& dispatcher() { return eng::Director::getInstance().getEventDispatcher(); }

std::vector<ZemLayer*>& openLayers() {
    static std::vector<ZemLayer*> layers;
    return layers;
}

void forget(ZemLayer* layer) {
    std::vector<ZemLayer*>& layers = openLayers();
    // Layers close in about the reverse order they opened: search from the top.
    for (auto it = layers.rbegin(); it != layers.rend(); ++it)
        if (*it == layer) {
            // A reverse iterator's base() is one element further on. With A, B, C listed and B
            // found, it.base() is C and std::next(it).base() is B, the one to erase.
            layers.erase(std::next(it).base());
            return;
        }
}

bool hits(eng::Node* node, float x, float y) {
    eng::Vec2 p(x, y);
    // The bounding box is in the parent's space, so the point has to be taken there first.
    if (eng::Node* parent = node->getParent()) p = parent->convertToNodeSpace(p);
    return node->getBoundingBox().containsPoint(p);
}

void flashAt(eng::Node* button, eng::Node* flash) {
    if (!button || !flash) return;
    // Ends the flash still running: after taps at 0 and 0.15 s, the first tap's Hide would
    // otherwise cut the second flash off at 0.2 s.
    flash->stopAllActions();
    flash->setPosition(button->getPosition());
    flash->setVisible(true);
    flash->runAction(eng::Sequence::create({eng::DelayTime::create(kFlashTime), eng::Hide::create()}));
}

} // namespace

ZemLayer::ZemLayer() : m_pDraw(CDraw::GetInstance()) {}

// Covers a layer destroyed while still listed; forget() does nothing for one already gone.
ZemLayer::~ZemLayer() { forget(this); }

// This is the live list, not a copy: a layer that enters or exits while a caller walks it
// invalidates the caller's iterators.
const std::vector<ZemLayer*>& ZemLayer::OpenLayers() { return openLayers(); }

bool ZemLayer::init() {
    if (!eng::Layer::init()) return false;
    setContentSize(eng::Size(960, 1600));
    return true;
}

bool ZemLayer::onTouchBegan(eng::Touch*, eng::Event*) { return true; }

void ZemLayer::onKeyReleased(eng::KeyCode, eng::Event* event) {
    if (event) event->stopPropagation();
}

void ZemLayer::initListeners(bool withMoveAndCancel) {
    // A second call replaces the first pair of listeners instead of handling each touch twice.
    dropListeners();
    auto* touch = eng::EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](eng::Touch* t, eng::Event* e) { return onTouchBegan(t, e); };
    touch->onTouchEnded = [this](eng::Touch* t, eng::Event* e) { onTouchEnded(t, e); };
    // A subclass that overrides onTouchMoved or onTouchCancelled must pass true, or this listener
    // does not call them.
    if (withMoveAndCancel) {
        touch->onTouchMoved = [this](eng::Touch* t, eng::Event* e) { onTouchMoved(t, e); };
        touch->onTouchCancelled = [this](eng::Touch* t, eng::Event* e) { onTouchCancelled(t, e); };
    }
    dispatcher().addEventListenerWithSceneGraphPriority(touch, this);
    m_pTouchListener = touch;

    auto* keys = eng::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](eng::KeyCode k, eng::Event* e) { onKeyReleased(k, e); };
    dispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    m_pBackKeyListener = keys;
}

void ZemLayer::dropListeners() {
    if (m_pTouchListener) dispatcher().removeEventListener(m_pTouchListener);
    if (m_pBackKeyListener) dispatcher().removeEventListener(m_pBackKeyListener);
    m_pTouchListener = nullptr;
    m_pBackKeyListener = nullptr;
}

void ZemLayer::onEnter() {
    // Before the children enter, so that a layer's child layers come after it.
    forget(this);
    openLayers().push_back(this);
    eng::Layer::onEnter();
}

// onEnter does not bind listeners again, so a layer that comes back needs another initListeners().
// The onExitCC hook runs once timers and listeners are gone.
void ZemLayer::onExit() {
    forget(this);
    unscheduleAllCallbacks();
    stopAllActions();
    dropListeners();
    dispatcher().removeEventListenersForTarget(this);
    onExitCC();
    eng::Layer::onExit();
}

void ZemLayer::addChildOnTop(eng::Node* child) {
    if (child) addChild(child, kOnTopZOrder);
}

void ZemLayer::Remove_From_Parent(std::function<void()> callback) {
    // The copy outlives the layer (and a class-wide callback reassigned by the callback itself).
    std::function<void()> done = std::move(callback);
    stopAllActions();
    unscheduleAllCallbacks();
    removeAllChildrenWithCleanup(true);
    // This may release the last reference to the layer; from here on only the locals are used.
    removeFromParentAndCleanup(true);
    if (done) done();
}

void ZemLayer::Remove_From_Parent(std::function<void(int)> callback, int value) {
    std::function<void(int)> done = std::move(callback);
    stopAllActions();
    unscheduleAllCallbacks();
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
    if (done) done(value);
}

bool ZemLayer::TouchDownCheck(eng::Node* node, float x, float y) {
    if (!node || !hits(node, x, y)) return false;
    m_pTouchNode = node;
    return true;
}

bool ZemLayer::TouchUpCheck(eng::Node* node, float x, float y) {
    // A release counts only on the node that took the press, and only while the point is still
    // inside it.
    return node && node == m_pTouchNode && hits(node, x, y);
}

eng::Node* ZemLayer::PressFirstHit(std::initializer_list<eng::Node*> buttons, eng::Vec2 point) {
    for (eng::Node* button : buttons) {
        // List order settles overlaps: the first button hit wins and the rest are not tried.
        if (TouchDownCheck(button, (int)point.x, (int)point.y)) {
            ButtonDownEffect(button, true);
            return button;
        }
    }
    return nullptr;
}

void ZemLayer::TouchCancel() {
    if (m_pPressNode) m_pPressNode->setScale(m_fPressScale);
    m_pPressNode = nullptr;
    m_pTouchNode = nullptr;
    m_fPressScale = 1.0f;
}

void ZemLayer::ButtonDownEffect(eng::Node* node, bool sound) {
    if (!node) return;
    m_pPressNode = node;
    // Remembers the scale at this moment, so a node at 0.5 shrinks to 0.45 and returns to 0.5.
    // Restore it before pressing the same node again.
    m_fPressScale = node->getScale();
    node->setScale(kPressedScale * m_fPressScale);
    if (sound) SoundPlayManager::GetInstance()->fn_snd_button();
}

void ZemLayer::ButtonDownEffect(eng::Node* node, const char* soundFile) {
    if (!node) return;
    ButtonDownEffect(node, false);
    if (soundFile) SoundPlayManager::GetInstance()->PlayEff(soundFile, false);
}

void ZemLayer::ButtonUpEffect() {
    if (m_pPressNode) m_pPressNode->setScale(m_fPressScale);
}

void ZemLayer::fn_btn_eff_down(eng::Node* button, eng::Node* flash) { flashAt(button, flash); }

void ZemLayer::fn_btn_eff_up(eng::Node* button, eng::Node* flash) {
    SoundPlayManager::GetInstance()->fn_snd_button();
    flashAt(button, flash);
}

void ZemLayer::popStart(eng::Node* box, bool sound, std::function<void()> done) {
    if (sound) SoundPlayManager::GetInstance()->fn_snd_popup();
    // With nothing to animate, the callback runs at once, before this call returns.
    if (!box) {
        if (done) done();
        return;
    }
    box->setScale(0.0f);
    auto* grow = eng::EaseBackOut::create(eng::ScaleTo::create(GameSpeedManager::PopupSpeed(), 1.0f));
    box->runAction(eng::Sequence::create({grow, eng::CallFunc::create([done] {
                                              if (done) done();
                                          })}));
}

void ZemLayer::fn_Pop_Start(eng::Node* box, bool sound) {
    popStart(box, sound, [this] { openDone(); });
}

void ZemLayer::fn_Pop_Start_SoundOff(eng::Node* box, std::function<void()> callback) {
    popStart(box, false, std::move(callback));
}

void ZemLayer::openDone() { m_iState = 1; }

void ZemLayer::fn_Pop_End(eng::Node* box) {
    // Set before the shrink starts, so code that looks at the state sees the layer closing during
    // the animation. Without a box, Close() is not called from here.
    m_iState = 6;
    if (!box) return;
    auto* shrink = eng::EaseBackIn::create(eng::ScaleTo::create(GameSpeedManager::PopupSpeed(), 0.0f));
    box->runAction(eng::Sequence::create({shrink, eng::CallFunc::create([this] { Close(); })}));
}
