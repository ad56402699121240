#include "engine/Node.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <unordered_set>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Renderer.h"

namespace eng {

namespace {

unsigned g_nextArrival = 0;

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;

uint8_t mul8(uint8_t a, uint8_t b) { return (uint8_t)((a * b + 127) / 255); }

Color3B mulColor(Color3B a, Color3B b) { return {mul8(a.r, b.r), mul8(a.g, b.g), mul8(a.b, b.b)}; }

// Never destroyed: nodes still alive while statics go (caches, the last scene) keep naming and
// recycling.
template <class T> union Immortal {
    T value;
    constexpr Immortal() : value() {}
    ~Immortal() {}
};

struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};
using NameTable = std::unordered_set<std::string, NameHash, std::equal_to<>>;

NameTable& nameTable() {
    static Immortal<NameTable> table;
    return table.value;
}

// Names mostly come from the same few literals: the last name seen at each address answers
// without hashing, once its text is seen to match (a buffer may have been reused).
struct RecentName {
    const char* data = nullptr;
    size_t size = 0;
    const std::string* name = nullptr;
};
RecentName g_recentNames[64];

RecentName& recentSlot(std::string_view name) {
    return g_recentNames[(reinterpret_cast<uintptr_t>(name.data()) >> 3) % std::size(g_recentNames)];
}

const std::string* findName(std::string_view name) {
    RecentName& recent = recentSlot(name);
    if (recent.data == name.data() && recent.size == name.size() &&
        std::memcmp(recent.name->data(), name.data(), name.size()) == 0)
        return recent.name;
    const NameTable& names = nameTable();
    auto it = names.find(name);
    if (it == names.end()) return nullptr;
    recent = {name.data(), name.size(), &*it};
    return &*it;
}

// Children vectors of nodes that are gone, kept for the next parents: a round makes and frees
// hundreds of small parents (card animations, number strips), each with a child or two.
constexpr size_t kSpareLists = 256;
constexpr size_t kLargestSpare = 16;

// A fixed shelf: lists beyond `count` are empty (no storage), so keeping or taking one is a
// swap.
struct SpareChildLists {
    std::vector<Node*> lists[kSpareLists];
    size_t count = 0;
};

#if defined(__cpp_lib_constexpr_vector)
// Constant-initialised: no guard on each of the thousands of uses a round.
constinit Immortal<SpareChildLists> g_spareChildLists;
SpareChildLists& spareChildLists() { return g_spareChildLists.value; }
#else
SpareChildLists& spareChildLists() {
    static Immortal<SpareChildLists> spares;
    return spares.value;
}
#endif

void keepSpare(std::vector<Node*>& children) {
    if (children.capacity() == 0 || children.capacity() > kLargestSpare) return;
    SpareChildLists& spares = spareChildLists();
    if (spares.count == kSpareLists) return;
    children.clear();
    spares.lists[spares.count++].swap(children);
}

// Out of line: a parent's first child only (its list has no storage).
[[gnu::noinline]] void takeSpareChildList(std::vector<Node*>& children) {
    SpareChildLists& spares = spareChildLists();
    if (spares.count == 0) {
        children.reserve(4); // parents mostly have a few
        return;
    }
    children.swap(spares.lists[--spares.count]);
}

} // namespace

const std::string& Node::noName() {
    static const Immortal<std::string> empty;
    return empty.value;
}

void Node::setName(std::string_view name) {
    if (name.empty()) {
        m_name = nullptr;
        return;
    }
    if (const std::string* known = findName(name)) {
        m_name = known;
        return;
    }
    m_name = &*nameTable().emplace(name).first;
    recentSlot(name) = {name.data(), name.size(), m_name};
}

// Call-ins may add or remove children while the children are walked; the walk goes on over the
// children it found. Most walks see no change and copy nothing.
struct Node::ChildrenVisit {
    explicit ChildrenVisit(Node* n) : node(n), outer(n->m_visits), view(&n->m_children), count(n->m_children.size()) {
        n->m_visits = this;
    }
    ~ChildrenVisit() { node->m_visits = outer; }
    ChildrenVisit(const ChildrenVisit&) = delete;
    ChildrenVisit& operator=(const ChildrenVisit&) = delete;
    size_t size() const { return count; }
    Node* operator[](size_t i) const { return (*view)[i]; }

    Node* node;
    ChildrenVisit* outer;
    const std::vector<Node*>* view; // the node's children until they change, then `found`
    size_t count;
    std::vector<Node*> found;
};

void Node::copyChildrenForVisits() {
    for (ChildrenVisit* v = m_visits; v; v = v->outer) {
        if (v->view != &m_children) continue; // has its copy already
        v->found = m_children;
        v->view = &v->found;
    }
}

Node* Node::create() { return makeAutoreleased<Node>(); }

Node::Node() : m_orderOfArrival(++g_nextArrival) {}

Node::~Node() {
    // Most nodes hold nothing of the engine's: two tests of their own fields.
    if ((m_actionCount | m_timerCount | m_listenerCount) != 0 || m_updateScheduled) [[unlikely]] {
        if (Director::exists()) {
            Director& d = Director::getInstance();
            if (m_actionCount > 0) d.getActionManager().removeAllActionsFromTarget(this);
            if (m_timerCount > 0 || m_updateScheduled) d.getScheduler().unscheduleAllForTarget(this);
            if (m_listenerCount > 0) d.getEventDispatcher().removeEventListenersForTarget(this);
        }
    }
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    keepSpare(m_children);
}

// --- children -------------------------------------------------------------------------------

void Node::learnHooks(Node* child) {
    if (child->m_ownHooks & kHooksUnknown) child->m_ownHooks = classHooks(child);
    // Each ancestor learns what is below it; one that knows it already has ancestors that do.
    const uint8_t hooks = (child->m_ownHooks | child->m_hooksBelow) & kAllHooks;
    for (Node* n = this; n && (n->m_hooksBelow & hooks) != hooks; n = n->m_parent)
        n->m_hooksBelow |= hooks;
}

// Inline: every addChild passes through it, mostly to its first few lines.
inline void Node::insertChild(Node* child) {
    child->m_orderOfArrival = ++g_nextArrival;
    // Most children are known, and like others this parent has had: nothing to learn (a parent's
    // hooks below never have kHooksUnknown).
    if ((child->m_ownHooks | child->m_hooksBelow) & ~m_hooksBelow) [[unlikely]]
        learnHooks(child);
    childrenWillChange();
    // Most children come last among their parent's (cards onto a pile, parts in z order), into
    // room the list has.
    const size_t count = m_children.size();
    if (count != m_children.capacity() && (count == 0 || m_children.back()->m_localZOrder <= child->m_localZOrder))
        [[likely]] {
        m_children.push_back(child);
        return;
    }
    placeChild(child);
}

void Node::placeChild(Node* child) {
    if (m_children.capacity() == 0) takeSpareChildList(m_children);
    if (m_children.empty() || m_children.back()->m_localZOrder <= child->m_localZOrder) {
        m_children.push_back(child);
        return;
    }
    auto at = std::upper_bound(m_children.begin(), m_children.end(), child->m_localZOrder,
                               [](int z, const Node* n) { return z < n->m_localZOrder; });
    m_children.insert(at, child);
}

void Node::addChild(Node* child) {
    if (child) addChild(child, child->m_localZOrder);
}

void Node::addChild(Node* child, int localZOrder) {
    if (!child || child == this || child->m_parent) return;
    child->retain();
    child->m_localZOrder = localZOrder;
    child->m_parent = this;
    insertChild(child);
    if (!m_running) return;
    if (!child->hooked(kHookEnter | kHookEntered) && m_transitionFinished) {
        enterAndFinishPlain(child); // nothing in it to tell: one walk
        return;
    }
    enterChild(child);
    if (m_transitionFinished) enteredChild(child);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    child->m_tag = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, std::string_view name) {
    if (!child) return;
    child->setName(name);
    addChild(child, localZOrder);
}

void Node::detachChild(Node* child, bool cleanup) {
    if (child->m_running) {
        if (child->hooked(kHookExitStart)) child->onExitTransitionDidStart();
        if (cleanup && !child->hooked(kHookExit | kHookCleanup)) {
            exitAndCleanupPlain(child); // nothing in it to tell: one walk
            cleanup = false;
        } else {
            exitChild(child);
        }
    }
    if (cleanup) cleanupChild(child);
    child->m_parent = nullptr;
    // Deferred: the child may be the one whose callback is running right now.
    child->autorelease();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    // From the back: the child leaving is mostly one of the last to come (an animation, a card
    // on top of its pile), often the very last.
    Node* const* const first = m_children.data();
    Node* const* at = first + m_children.size();
    do {
        if (at == first) return;
    } while (*--at != child);
    childrenWillChange();
    m_children.erase(m_children.begin() + (at - first));
    detachChild(child, cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(std::string_view name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    childrenWillChange();
    children.swap(m_children);
    for (Node* child : children) {
        if (child->m_parent == this) detachChild(child, cleanup);
    }
    // The emptied list stays with the node (or a later parent) instead of going to the heap.
    children.clear();
    if (m_children.capacity() == 0)
        m_children.swap(children);
    else
        keepSpare(children);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (m_parent) m_parent->removeChild(this, cleanup);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : m_children)
        if (c->m_tag == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(std::string_view name) const {
    // An empty name finds the first unnamed child; a name no node was ever given finds none.
    const std::string* key = nullptr;
    if (!name.empty() && !(key = findName(name))) return nullptr;
    for (Node* c : m_children)
        if (c->m_name == key) return c;
    return nullptr;
}

void Node::setLocalZOrder(int z) {
    if (z == m_localZOrder) return; // an unchanged z keeps the place among equals
    m_localZOrder = z;
    if (!m_parent) return;
    std::vector<Node*>& siblings = m_parent->m_children;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it == siblings.end()) return;
    m_parent->childrenWillChange();
    siblings.erase(it);
    m_parent->insertChild(this); // reordered nodes go last among equals
}

void Node::sortChildren() {
    if (!m_childrenDirty) return;
    childrenWillChange();
    std::stable_sort(m_children.begin(), m_children.end(), [](const Node* a, const Node* b) {
        if (a->m_localZOrder != b->m_localZOrder) return a->m_localZOrder < b->m_localZOrder;
        return a->m_orderOfArrival < b->m_orderOfArrival;
    });
    m_childrenDirty = false;
}

// --- geometry -------------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    const Size size = getContentSize();
    const float ax = m_anchor.x * size.width, ay = m_anchor.y * size.height;
    float sx = m_scaleX;
    if (m_rotationY != 0) sx *= std::cos(m_rotationY * kDegToRad); // negative past 90: mirrored
    float cs = 1, sn = 0;
    if (m_rotation != 0) {
        cs = std::cos(m_rotation * kDegToRad);
        sn = std::sin(m_rotation * kDegToRad);
    }
    // Clockwise rotation in a y-up space.
    AffineTransform t;
    t.a = sx * cs;
    t.b = -sx * sn;
    t.c = m_scaleY * sn;
    t.d = m_scaleY * cs;
    Vec2 origin = m_ignoreAnchor ? m_position + Vec2(ax, ay) : m_position;
    t.tx = origin.x - (t.a * ax + t.c * ay);
    t.ty = origin.y - (t.b * ax + t.d * ay);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = m_parent; p; p = p->m_parent)
        t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
    AffineTransform t = getNodeToParentTransform();
    const Size size = getContentSize();
    const float w = size.width, h = size.height;
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({w, 0}), t.apply({0, h}), t.apply({w, h})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- look -----------------------------------------------------------------------------------

uint8_t Node::getDisplayedOpacity() const {
    if (m_parent && m_parent->m_cascadeOpacity) return mul8(m_opacity, m_parent->getDisplayedOpacity());
    return m_opacity;
}

Color3B Node::getDisplayedColor() const {
    if (m_parent && m_parent->m_cascadeColor) return mulColor(m_color, m_parent->getDisplayedColor());
    return m_color;
}

// --- actions and timers -----------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    Director::getInstance().getActionManager().addAction(action, this, false);
    return action;
}

void Node::removeAllActions() { Director::getInstance().getActionManager().removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    if (action && action->getTarget() == this) Director::getInstance().getActionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) { Director::getInstance().getActionManager().removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance().getActionManager().getActionByTag(tag, this);
}

int Node::getNumberOfRunningActions() const { return (int)m_actionCount; }

void Node::scheduleUpdate() { Director::getInstance().getScheduler().scheduleUpdate(this); }

void Node::unscheduleUpdate() { Director::getInstance().getScheduler().unscheduleUpdate(this); }

void Node::schedule(const std::function<void(float)>& cb, float interval, const std::string& key) {
    Director::getInstance().getScheduler().schedule(this, cb, interval, UINT_MAX, 0, key);
}

void Node::scheduleOnce(const std::function<void(float)>& cb, float delay, const std::string& key) {
    Director::getInstance().getScheduler().schedule(this, cb, 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) { Director::getInstance().getScheduler().unschedule(this, key); }

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance().getScheduler().isScheduled(this, key);
}

void Node::removeAllTimers() { Director::getInstance().getScheduler().unscheduleAllForTarget(this); }

void Node::pause() { m_paused = true; }

void Node::resume() { m_paused = false; }

// --- life cycle -----------------------------------------------------------------------------

uint8_t Node::classHooks(Node* n) {
#if defined(__GNUC__) && !defined(__clang__)
    // A class's call-ins are the same for all its nodes: the answer is kept by the node's table
    // of virtual functions (the first word of the object in this ABI), as a round makes
    // hundreds of nodes of a few dozen classes.
    struct Known {
        const void* vtable;
        uint8_t hooks;
    };
    static Known s_known[64];
    const void* const vtable = *reinterpret_cast<const void* const*>(n);
    Known& known = s_known[(reinterpret_cast<uintptr_t>(vtable) >> 4) % std::size(s_known)];
    if (known.vtable == vtable) return known.hooks;
        // The function a call-in would run for this node, compared with the plain one (a GNU
        // extension: a bound member pointer gives the address it calls).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    using CallIn = void (*)(Node*);
    uint8_t hooks = 0;
    if ((CallIn)(n->*(&Node::onEnter)) != (CallIn)(&Node::onEnter)) hooks |= kHookEnter;
    if ((CallIn)(n->*(&Node::onEnterTransitionDidFinish)) != (CallIn)(&Node::onEnterTransitionDidFinish))
        hooks |= kHookEntered;
    if ((CallIn)(n->*(&Node::onExitTransitionDidStart)) != (CallIn)(&Node::onExitTransitionDidStart))
        hooks |= kHookExitStart;
    if ((CallIn)(n->*(&Node::onExit)) != (CallIn)(&Node::onExit)) hooks |= kHookExit;
    if ((CallIn)(n->*(&Node::cleanup)) != (CallIn)(&Node::cleanup)) hooks |= kHookCleanup;
    known = {vtable, hooks};
    return hooks;
#pragma GCC diagnostic pop
#else
    (void)n;
    return kAllHooks; // every call-in is called
#endif
}

// A child's call-in, or the plain work where neither it nor anything below it overrides it.
void Node::enterChild(Node* c) {
    if (c->hooked(kHookEnter))
        c->onEnter();
    else
        enterPlain(c);
}

void Node::enteredChild(Node* c) {
    if (c->hooked(kHookEntered))
        c->onEnterTransitionDidFinish();
    else
        enteredPlain(c);
}

void Node::exitChild(Node* c) {
    if (c->hooked(kHookExit))
        c->onExit();
    else
        exitPlain(c);
}

void Node::cleanupChild(Node* c) {
    if (c->hooked(kHookCleanup))
        c->cleanup();
    else
        cleanupPlain(c);
}

// What the plain call-ins do, for subtrees where no node overrides them: nothing else runs, so
// the children cannot change under the walk.
void Node::enterPlain(Node* n) {
    n->m_transitionFinished = false;
    n->m_running = true;
    for (Node* c : n->m_children) {
        if (c->m_running) continue;
        if (c->m_children.empty()) {
            c->m_transitionFinished = false;
            c->m_running = true;
        } else {
            enterPlain(c);
        }
    }
}

void Node::enteredPlain(Node* n) {
    n->m_transitionFinished = true;
    for (Node* c : n->m_children) {
        if (!c->m_running || c->m_transitionFinished) continue;
        if (c->m_children.empty())
            c->m_transitionFinished = true;
        else
            enteredPlain(c);
    }
}

// enterPlain, then enteredPlain, in one walk.
// Most nodes are leaves: their flags are set here, without a call.
void Node::enterAndFinishPlain(Node* n) {
    n->m_running = true;
    n->m_transitionFinished = true;
    for (Node* c : n->m_children) {
        if (!c->m_running) {
            if (c->m_children.empty()) {
                c->m_running = true;
                c->m_transitionFinished = true;
            } else {
                enterAndFinishPlain(c);
            }
        } else if (!c->m_transitionFinished) {
            enteredPlain(c);
        }
    }
}

void Node::exitPlain(Node* n) {
    n->m_running = false;
    n->m_transitionFinished = false;
    for (Node* c : n->m_children) {
        if (!c->m_running) continue;
        if (c->m_children.empty()) {
            c->m_running = false;
            c->m_transitionFinished = false;
        } else {
            exitPlain(c);
        }
    }
}

// exitPlain, then cleanupPlain, in one walk.
void Node::exitAndCleanupPlain(Node* n) {
    n->m_running = false;
    n->m_transitionFinished = false;
    n->stopAllActions();
    n->unscheduleAllCallbacks();
    for (size_t i = 0; i < n->m_children.size(); ++i) {
        Node* c = n->m_children[i];
        if (c->m_children.empty()) {
            if (c->m_running) {
                c->m_running = false;
                c->m_transitionFinished = false;
            }
            c->stopAllActions();
            c->unscheduleAllCallbacks();
        } else if (c->m_running) {
            exitAndCleanupPlain(c);
        } else {
            cleanupPlain(c);
        }
    }
}

void Node::cleanupPlain(Node* n) {
    n->stopAllActions();
    n->unscheduleAllCallbacks();
    // Stopped actions may let go of what they held, but not of these children (n holds them).
    for (size_t i = 0; i < n->m_children.size(); ++i) {
        Node* c = n->m_children[i];
        if (c->m_children.empty()) {
            c->stopAllActions();
            c->unscheduleAllCallbacks();
        } else {
            cleanupPlain(c);
        }
    }
}

void Node::onEnter() {
    m_transitionFinished = false;
    m_running = true;
    if (m_children.empty()) return;
    if (!(m_hooksBelow & kHookEnter)) {
        enterPlain(this); // the children's walk (this node's flags are set already)
        return;
    }
    const ChildrenVisit children(this);
    for (size_t i = 0; i < children.size(); ++i)
        if (Node* c = children[i]; c->m_parent == this && !c->m_running) enterChild(c);
}

void Node::onEnterTransitionDidFinish() {
    m_transitionFinished = true;
    if (m_children.empty()) return;
    if (!(m_hooksBelow & kHookEntered)) {
        enteredPlain(this); // the children's walk (this node's flag is set already)
        return;
    }
    const ChildrenVisit children(this);
    for (size_t i = 0; i < children.size(); ++i)
        if (Node* c = children[i]; c->m_parent == this && c->m_running && !c->m_transitionFinished) enteredChild(c);
}

void Node::onExitTransitionDidStart() {
    if (!(m_hooksBelow & kHookExitStart)) return; // the plain call-in does nothing itself
    const ChildrenVisit children(this);
    for (size_t i = 0; i < children.size(); ++i)
        if (Node* c = children[i]; c->m_parent == this && c->hooked(kHookExitStart)) c->onExitTransitionDidStart();
}

void Node::onExit() {
    m_running = false;
    m_transitionFinished = false;
    if (m_children.empty()) return;
    if (!(m_hooksBelow & kHookExit)) {
        exitPlain(this); // the children's walk (this node's flags are set already)
        return;
    }
    const ChildrenVisit children(this);
    for (size_t i = 0; i < children.size(); ++i)
        if (Node* c = children[i]; c->m_parent == this && c->m_running) exitChild(c);
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (m_children.empty()) return;
    if (!(m_hooksBelow & kHookCleanup)) {
        for (size_t i = 0; i < m_children.size(); ++i)
            cleanupPlain(m_children[i]);
        return;
    }
    const ChildrenVisit children(this);
    for (size_t i = 0; i < children.size(); ++i)
        if (Node* c = children[i]; c->m_parent == this) cleanupChild(c);
}

// --- drawing --------------------------------------------------------------------------------

DrawState Node::childState(const DrawState& parent) const {
    DrawState s;
    s.transform = parent.transform.concat(getNodeToParentTransform());
    s.color = mulColor(m_color, parent.color);
    s.opacity = mul8(m_opacity, parent.opacity);
    return s;
}

void Node::visit(Renderer& r, const DrawState& parent) {
    if (!m_visible) return;
    const DrawState self = childState(parent);
    DrawState passed = self;
    if (!m_cascadeOpacity) passed.opacity = 255;
    if (!m_cascadeColor) passed.color = Color3B::white();
    sortChildren();
    size_t i = 0;
    for (; i < m_children.size() && m_children[i]->m_localZOrder < 0; ++i)
        m_children[i]->visit(r, passed);
    draw(r, self);
    for (; i < m_children.size(); ++i)
        m_children[i]->visit(r, passed);
}

} // namespace eng
