// The scene graph: Node and its transform, children, visibility, colour, actions and timers.
#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Ref.h"
#include "Types.h"

namespace eng {

class Action;
class Renderer;

// What a node's draw() receives: the node-to-design-space transform and the cascaded colour.
struct DrawState {
    AffineTransform transform;
    Color3B color;         // displayed colour (own colour times cascaded parent colour)
    uint8_t opacity = 255; // displayed opacity (own opacity times cascaded parent opacity)
};

class Node : public Ref {
  public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // --- children ---------------------------------------------------------------------------
    // Children are kept sorted by local z-order; equal z keeps the order of insertion.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, std::string_view name);
    // cleanup stops the child's actions and timers (recursively) before it is released.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(std::string_view name, bool cleanup = true);
    virtual void removeAllChildren();
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent(); // with cleanup
    void removeFromParentAndCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(std::string_view name) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    int getChildrenCount() const { return (int)m_children.size(); }
    Node* getParent() const { return m_parent; }

    void setLocalZOrder(int z);
    int getLocalZOrder() const { return m_localZOrder; }
    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    // Names are identifiers from a small set (roles, class names): each distinct one is kept once
    // for the life of the process, so naming a node never allocates and a search by name
    // compares pointers.
    void setName(std::string_view name);
    const std::string& getName() const { return m_name ? *m_name : noName(); }

    // --- geometry ---------------------------------------------------------------------------
    void setPosition(Vec2 p) { m_position = p; }
    void setPosition(float x, float y) { m_position = {x, y}; }
    Vec2 getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { m_position.x = x; }
    void setPositionY(float y) { m_position.y = y; }
    void setAnchorPoint(Vec2 a) { m_anchor = a; }
    Vec2 getAnchorPoint() const { return m_anchor; }
    virtual void setContentSize(Size s) { m_contentSize = s; }
    Size getContentSize() const {
        if (m_contentSizePending) const_cast<Node*>(this)->settleContentSize();
        return m_contentSize;
    }
    void setScale(float s) { m_scaleX = m_scaleY = s; }
    void setScale(float sx, float sy) {
        m_scaleX = sx;
        m_scaleY = sy;
    }
    void setScaleX(float s) { m_scaleX = s; }
    void setScaleY(float s) { m_scaleY = s; }
    float getScale() const { return m_scaleX; } // meaningful when x and y agree
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }
    void setRotation(float degreesClockwise) { m_rotation = degreesClockwise; }
    float getRotation() const { return m_rotation; }
    // Turn about the vertical axis in degrees (the orbit-camera flip): drawn as a horizontal
    // squeeze by |cos|, mirrored past 90 degrees.
    void setRotationY(float degrees) { m_rotationY = degrees; }
    float getRotationY() const { return m_rotationY; }
    // When set, the position places the node's lower left corner (as for a screen layer);
    // scaling and rotation still turn about the anchor.
    void setIgnoreAnchorPointForPosition(bool on) { m_ignoreAnchor = on; }
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }

    // Parent space from node space (anchor, scale, rotation, position, turn about y).
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(Vec2 worldPoint) const;
    Vec2 convertToWorldSpace(Vec2 nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned hull of the transformed box).
    Rect getBoundingBox() const;

    // --- look --------------------------------------------------------------------------------
    void setVisible(bool v) { m_visible = v; }
    bool isVisible() const { return m_visible; }
    virtual void setOpacity(uint8_t o) { m_opacity = o; }
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(Color3B c) { m_color = c; }
    Color3B getColor() const { return m_color; }
    // Both cascade to children by default.
    void setCascadeOpacityEnabled(bool on) { m_cascadeOpacity = on; }
    void setCascadeColorEnabled(bool on) { m_cascadeColor = on; }
    bool isCascadeOpacityEnabled() const { return m_cascadeOpacity; }
    uint8_t getDisplayedOpacity() const; // own times the cascading ancestors'
    Color3B getDisplayedColor() const;

    // --- actions ------------------------------------------------------------------------------
    // The node keeps the action until it is done or stopped; the action keeps its target.
    Action* runAction(Action* action);
    void stopAllActions() {
        if (m_actionCount > 0) removeAllActions(); // most nodes have none: no call
    }
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    int getNumberOfRunningActions() const;

    // --- timers -------------------------------------------------------------------------------
    void scheduleUpdate(); // update(dt) every frame while running and not paused
    void unscheduleUpdate();
    virtual void update(float /*dt*/) {}
    // True when update(dt) would change nothing now and keeps so until something else changes
    // (a call-back, a timer, input): then a virtual clock may pass frames without calling it.
    virtual bool updateIsIdle() const { return false; }
    // True when update(dt) changes only this node's own state and calls nothing: a virtual clock
    // may then run it alone, frame by frame, with the action pass.
    virtual bool updateIsSelfContained() const { return false; }
    // Repeating timer under a key (interval 0 = every frame). Replaces a timer of the same key.
    void schedule(const std::function<void(float)>& cb, float interval, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks() { // timers and update
        if (m_timerCount > 0 || m_updateScheduled) removeAllTimers();
    }

    // Pauses this node's actions, timers and touch listeners (not its children's).
    virtual void pause();
    virtual void resume();
    bool isPaused() const { return m_paused; }

    // --- life cycle ---------------------------------------------------------------------------
    bool isRunning() const { return m_running; } // inside the running scene
    bool isTransitionFinished() const { return m_transitionFinished; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers of this node and all descendants.
    virtual void cleanup();

    // --- drawing ------------------------------------------------------------------------------
    // Visits children with z < 0, draws itself, then the others; skips invisible nodes.
    virtual void visit(Renderer& r, const DrawState& parent);
    virtual void draw(Renderer& /*r*/, const DrawState& /*state*/) {}

    void* getUserData() const { return m_userData; }
    void setUserData(void* p) { m_userData = p; }
    // Order of arrival among siblings, to keep z-order sorting stable.
    unsigned getOrderOfArrival() const { return m_orderOfArrival; }

  protected:
    // A walk over the children in progress (the life-cycle call-ins): it keeps reading the
    // children as they were when it began, copying them only if they change under it.
    struct ChildrenVisit;
    void childrenWillChange() {
        if (m_visits) copyChildrenForVisits(); // most changes happen outside any walk
    }
    void copyChildrenForVisits();
    void removeAllActions();
    void removeAllTimers();
    // Life-cycle call-ins a node's class overrides (kHooksUnknown until looked up, when the node
    // is first added), and those of every node ever added below it (never cleared). The walks call
    // only where a call-in is overridden, and do the plain work for the rest themselves.
    enum : uint8_t {
        kHookEnter = 1,
        kHookEntered = 2,
        kHookExitStart = 4,
        kHookExit = 8,
        kHookCleanup = 16,
        kAllHooks = 31,
        kHooksUnknown = 128,
    };
    bool hooked(uint8_t hooks) const { return ((m_ownHooks | m_hooksBelow) & hooks) != 0; }
    static uint8_t classHooks(Node* n);
    static void enterChild(Node* c);
    static void enteredChild(Node* c);
    static void exitChild(Node* c);
    static void cleanupChild(Node* c);
    static void enterPlain(Node* n);
    static void enteredPlain(Node* n);
    static void enterAndFinishPlain(Node* n);
    static void exitPlain(Node* n);
    static void cleanupPlain(Node* n);
    static void exitAndCleanupPlain(Node* n);
    void sortChildren();
    // This node's draw state under its parent's.
    DrawState childState(const DrawState& parent) const;
    inline void insertChild(Node* child); // in Node.cpp, its only user
    [[gnu::noinline]] void learnHooks(Node* child);
    [[gnu::noinline]] void placeChild(Node* child); // among its equals, into a list that may grow
    void detachChild(Node* child, bool cleanup);
    // Actions and timers of this node advance only while it is in the running scene, unpaused.
    bool isActive() const { return m_running && !m_paused; }
    friend class ActionManager;
    friend class Scheduler;
    friend class EventDispatcher;

    Node* m_parent = nullptr;
    std::vector<Node*> m_children;
    int m_localZOrder = 0;
    unsigned m_orderOfArrival = 0;
    int m_tag = -1;
    const std::string* m_name = nullptr; // interned; null when unnamed
    static const std::string& noName();
    Vec2 m_position;
    Vec2 m_anchor{0, 0};
    Size m_contentSize;
    // Set by a node whose size takes work to know (a text to lay out): settleContentSize() works
    // it out when it is first asked for, so a run that never asks never pays.
    bool m_contentSizePending = false;
    virtual void settleContentSize() { m_contentSizePending = false; }
    float m_scaleX = 1, m_scaleY = 1;
    float m_rotation = 0;
    float m_rotationY = 0;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3B m_color;
    bool m_cascadeOpacity = true;
    bool m_cascadeColor = true;
    bool m_running = false;
    bool m_paused = false;
    bool m_childrenDirty = false;
    bool m_transitionFinished = false;
    bool m_ignoreAnchor = false;
    void* m_userData = nullptr;
    // What the engine holds for this node, so tearing a node down skips the lists it is not in.
    unsigned m_actionCount = 0;   // live entries of the action manager
    unsigned m_timerCount = 0;    // live timers of the scheduler
    unsigned m_listenerCount = 0; // registered event listeners
    bool m_updateScheduled = false;
    uint8_t m_ownHooks = kHooksUnknown;
    uint8_t m_hooksBelow = 0;
    ChildrenVisit* m_visits = nullptr; // innermost first
};

} // namespace eng
