/*
 * Ranks listeners by where their nodes stand in the running scene and passes touches, keys and
 * wheel turns to them, topmost node first. One retained list holds the listeners of all kinds;
 * each touch start, key or scroll picks its own kind from it and sorts them afresh. A touch start
 * also fills the list of claimed listeners, and later moves and the end or cancel go to those
 * alone, without sorting again. Handlers may add or remove listeners as they run, so each loop
 * walks a retained list of its own and asks canReceive again before each call.
 */
#include "engine/Event.h"

#include <algorithm>

#include "engine/Director.h"
#include "engine/Node.h"

namespace eng {

namespace {

// A key that sorts nodes as the scene is visited (children with z < 0, the node, the others): from
// the scene down, 2 * index + 2 for the child taken at each level, then 2 * (children visited
// before the node) + 1 for the node itself. False when the node is not in the scene's tree.
bool visitKey(const Node* node, const Node* scene, std::vector<int>& key) {
    // Keys compare element by element, a greater one being visited later. With one child A at z -1
    // and one child B at z 0, the scene gets {3}, A {2, 1} and B {4, 1}: A, scene, B. The break
    // below counts on the children being in z order.
    key.clear();
    int before = 0;
    for (const Node* c : node->getChildren()) {
        if (c->getLocalZOrder() >= 0) break;
        ++before;
    }
    key.push_back(2 * before + 1);
    for (const Node* n = node; n != scene; n = n->getParent()) {
        const Node* parent = n->getParent();
        if (!parent) return false;
        const std::vector<Node*>& siblings = parent->getChildren();
        auto it = std::find(siblings.begin(), siblings.end(), n);
        if (it == siblings.end()) return false;
        key.push_back(2 * (int)(it - siblings.begin()) + 2);
    }
    std::reverse(key.begin(), key.end());
    return true;
}

// Gives back one reference per entry, so the list must have retained its entries or taken them
// over from one that did.
template <class T> void releaseAll(std::vector<T*>& v) {
    for (T* l : v)
        l->release();
    v.clear();
}

} // namespace

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return makeAutoreleased<EventListenerTouchOneByOne>();
}

EventListenerKeyboard* EventListenerKeyboard::create() { return makeAutoreleased<EventListenerKeyboard>(); }
EventListenerMouse* EventListenerMouse::create() { return makeAutoreleased<EventListenerMouse>(); }

// The node is tested for null before it is asked anything, as removal clears it. A listener
// removed in mid-dispatch fails already at m_registered.
bool EventDispatcher::canReceive(const EventListener* l) {
    return l->m_registered && l->m_enabled && !l->m_paused && l->m_node && l->m_node->isRunning() &&
           !l->m_node->isPaused();
}

template <class T> void EventDispatcher::collectInOrder(std::vector<T*>& out) const {
    out.clear();
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return;
    // Only the listeners' nodes are placed, not the whole scene walked.
    size_t count = 0;
    for (EventListener* l : m_listeners) {
        if (!canReceive(l) || !dynamic_cast<T*>(l)) continue;
        // The slots are reused from input to input, and count moves on only when a node was found
        // in the scene, so a failed one is overwritten by the next listener.
        if (count == m_ranked.size()) m_ranked.emplace_back();
        Ranked& r = m_ranked[count];
        // Listeners added one after another for the same node share its key, which saves a second
        // walk up the tree.
        if (count > 0 && m_ranked[count - 1].listener->m_node == l->m_node)
            r.key = m_ranked[count - 1].key;
        else if (!visitKey(l->m_node, scene, r.key))
            continue; // not in the running scene
        r.listener = l;
        r.added = count++;
    }
    // Topmost first; listeners of one node in the order they were added.
    const auto end = m_ranked.begin() + (std::ptrdiff_t)count;
    // Sorts only up to end: the slots beyond it are left over from earlier inputs and their
    // listener pointers may be stale. std::sort is not stable, so the order of adding has to be
    // compared explicitly.
    std::sort(m_ranked.begin(), end, [](const Ranked& a, const Ranked& b) {
        if (a.key != b.key) return a.key > b.key;
        return a.added < b.added;
    });
    out.reserve(count);
    for (auto it = m_ranked.begin(); it != end; ++it) {
        // The dynamic_cast above has already proved the type. The reference taken here is given
        // back by the caller through releaseAll.
        T* typed = static_cast<T*>(it->listener);
        typed->retain();
        out.push_back(typed);
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    // A listener belongs to one node at a time: adding it again does nothing until it has been
    // removed.
    if (!listener || !node || listener->m_registered) return;
    listener->retain();
    listener->m_node = node;
    ++node->m_listenerCount;
    listener->m_registered = true;
    listener->m_paused = false;
    m_listeners.push_back(listener);
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
    if (it == m_listeners.end()) return;
    m_listeners.erase(it);
    listener->m_registered = false;
    if (listener->m_node) --listener->m_node->m_listenerCount;
    listener->m_node = nullptr;
    // Released last, since this may destroy the listener. If it owns the touch, it stays in
    // m_claimed with that list's own reference until the touch is over.
    listener->release(); // a dispatch in progress holds its own reference
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    if (node->m_listenerCount > 0) {
        // Collected first, because removeEventListener erases from m_listeners, which would upset
        // a loop over it.
        std::vector<EventListener*> mine;
        for (EventListener* l : m_listeners)
            if (l->m_node == node) mine.push_back(l);
        for (EventListener* l : mine)
            removeEventListener(l);
    }
    if (recursive)
        for (Node* child : node->getChildren())
            removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<EventListener*> all;
    // The member list is emptied before the first release, so anything a listener's destruction
    // sets off finds no half-removed entries. An active touch is dropped without calling
    // onTouchCancelled.
    all.swap(m_listeners);
    for (EventListener* l : all) {
        l->m_registered = false;
        if (l->m_node) --l->m_node->m_listenerCount;
        l->m_node = nullptr;
        l->release();
    }
    clearClaimed();
    m_touchActive = false;
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
    // Marks only the listeners registered now; one added to the node later starts with the flag
    // clear.
    for (EventListener* l : m_listeners)
        if (l->m_node == node) l->m_paused = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
    for (EventListener* l : m_listeners)
        if (l->m_node == node) l->m_paused = false;
}

void EventDispatcher::clearClaimed() {
    std::vector<EventListenerTouchOneByOne*> claimed;
    claimed.swap(m_claimed);
    releaseAll(claimed);
}

void EventDispatcher::dispatchTouchBegan(Vec2 location) {
    ++m_dispatches;
    // Only the start of a touch asks m_enabled. A touch begun before input was turned off still
    // gets its moves and its end.
    if (!m_enabled) return;
    if (m_touchActive) dispatchTouchCancelled(); // one touch at a time
    // All three locations are the same, so the delta starts at zero.
    m_touch.setTouchInfo(++m_nextTouchId, location, location, location);
    m_touchActive = true;
    std::vector<EventListenerTouchOneByOne*> order;
    collectInOrder(order);
    for (EventListenerTouchOneByOne* l : order) {
        if (!canReceive(l) || !l->onTouchBegan) continue; // removed or stopped by an earlier handler
        Event event;
        Touch touch = m_touch;
        const bool claimed = l->onTouchBegan(&touch, &event);
        // A handler may remove its own listener; it then does not become an owner, even if it
        // returned true.
        if (claimed && l->m_registered) {
            l->retain();
            m_claimed.push_back(l);
        }
        // Swallowing needs a claim, but a stopped event ends the round with or without one.
        if ((claimed && l->isSwallowTouches()) || event.isStopped()) break;
    }
    releaseAll(order);
}

void EventDispatcher::dispatchTouchMoved(Vec2 location) {
    ++m_dispatches;
    if (!m_touchActive) return;
    // The old location is read before it is overwritten and becomes the previous one: from (10,
    // 10) to (13, 14) the delta is (3, 4).
    m_touch.setTouchInfo(m_touch.getId(), location, m_touch.getStartLocation(), m_touch.getLocation());
    // A copy with its own references, as a handler may end the touch and so empty m_claimed.
    // Stopping the event has no effect here: the other owners still get the move.
    std::vector<EventListenerTouchOneByOne*> owners = m_claimed;
    for (auto* l : owners)
        l->retain();
    for (auto* l : owners) {
        if (!canReceive(l) || !l->onTouchMoved) continue;
        Event event;
        Touch touch = m_touch;
        l->onTouchMoved(&touch, &event);
    }
    releaseAll(owners);
}

void EventDispatcher::dispatchTouchEnded(Vec2 location) {
    ++m_dispatches;
    if (!m_touchActive) return;
    m_touch.setTouchInfo(m_touch.getId(), location, m_touch.getStartLocation(), m_touch.getLocation());
    // The touch is closed before the handlers run, so one that starts a new touch does not cancel
    // this one first. The swap takes over the references of m_claimed, so no retain is needed.
    m_touchActive = false;
    std::vector<EventListenerTouchOneByOne*> owners;
    owners.swap(m_claimed);
    for (auto* l : owners) {
        if (!canReceive(l) || !l->onTouchEnded) continue;
        Event event;
        Touch touch = m_touch;
        l->onTouchEnded(&touch, &event);
    }
    releaseAll(owners);
}

void EventDispatcher::dispatchTouchCancelled() {
    // Counted here too, so a touch start that cuts off an active touch adds two to the count.
    ++m_dispatches;
    if (!m_touchActive) return;
    m_touchActive = false;
    std::vector<EventListenerTouchOneByOne*> owners;
    owners.swap(m_claimed);
    for (auto* l : owners) {
        if (!canReceive(l) || !l->onTouchCancelled) continue;
        Event event;
        Touch touch = m_touch;
        l->onTouchCancelled(&touch, &event);
    }
    releaseAll(owners);
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    ++m_dispatches;
    if (!m_enabled) return;
    std::vector<EventListenerKeyboard*> order;
    collectInOrder(order);
    for (EventListenerKeyboard* l : order) {
        // Keys have no owner: each press or release goes down the whole order until a handler
        // stops it.
        if (!canReceive(l)) continue;
        Event event;
        if (pressed && l->onKeyPressed)
            l->onKeyPressed(key, &event);
        else if (!pressed && l->onKeyReleased)
            l->onKeyReleased(key, &event);
        else
            continue;
        if (event.isStopped()) break;
    }
    releaseAll(order);
}

void EventDispatcher::dispatchScroll(Vec2 location, float notches) {
    ++m_dispatches;
    if (!m_enabled) return;
    std::vector<EventListenerMouse*> order;
    collectInOrder(order);
    // The location is only handed on, not tested against the nodes, so a handler has to decide for
    // itself whether the wheel was turned over it.
    for (EventListenerMouse* l : order) {
        if (!canReceive(l) || !l->onScroll) continue;
        Event event;
        l->onScroll(location, notches, &event);
        if (event.isStopped()) break;
    }
    releaseAll(order);
}

} // namespace eng
