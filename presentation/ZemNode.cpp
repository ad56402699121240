/*
 * Winds down nodes that only play: leaving the scene stops timers, actions and listeners before
 * the hook and the engine's exit run, and self-removal calls back last.
 */
#include "presentation/ZemNode.h"

namespace {
constexpr int kOnTopZOrder = 10000;
}

ZemNode::ZemNode() : m_pDraw(CDraw::GetInstance()) {}

ZemNode::~ZemNode() = default;

bool ZemNode::init() { return eng::Node::init(); }

void ZemNode::onExit() {
    unscheduleAllCallbacks();
    stopAllActions();
    eng::Director::getInstance().getEventDispatcher().removeEventListenersForTarget(this);
    onExitCC();
    eng::Node::onExit();
}

ZemNode* ZemNode::Add_Child_Node(eng::Node* child) {
    if (child) addChild(child, kOnTopZOrder);
    return this;
}

void ZemNode::Remove_From_Parent(std::function<void()> callback) {
    // The copy outlives the node (and a class-wide callback reassigned by the callback itself).
    std::function<void()> done = std::move(callback);
    stopAllActions();
    unscheduleAllCallbacks();
    removeAllChildrenWithCleanup(true);
    // May release the last reference to this node, so only the local callback is used afterwards.
    removeFromParentAndCleanup(true);
    if (done) done();
}
