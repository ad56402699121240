#include "engine/Event.h"

#include <algorithm>
#include <unordered_map>

#include "engine/Director.h"
#include "engine/Node.h"

namespace eng {

namespace {

// Visit order (children with z < 0, the node, the others), numbering only the nodes asked for.
void rankNodes(const Node* node, std::unordered_map<const Node*, int>& rank, int& counter) {
    const std::vector<Node*>& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        rankNodes(children[i], rank, counter);
    auto it = rank.find(node);
    if (it != rank.end()) it->second = counter;
    ++counter;
    for (; i < children.size(); ++i)
        rankNodes(children[i], rank, counter);
}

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

bool EventDispatcher::canReceive(const EventListener* l) {
    return l->m_registered && l->m_enabled && !l->m_paused && l->m_node && l->m_node->isRunning() &&
           !l->m_node->isPaused();
}

template <class T> void EventDispatcher::collectInOrder(std::vector<T*>& out) const {
    out.clear();
    std::unordered_map<const Node*, int> rank;
    for (EventListener* l : m_listeners) {
        if (canReceive(l) && dynamic_cast<T*>(l)) rank.emplace(l->m_node, -1);
    }
    if (rank.empty()) return;
    Scene* scene = Director::getInstance().getRunningScene();
    if (!scene) return;
    int counter = 0;
    rankNodes(scene, rank, counter);
    std::vector<std::pair<int, T*>> ranked;
    for (EventListener* l : m_listeners) {
        if (!canReceive(l)) continue;
        T* typed = dynamic_cast<T*>(l);
        if (!typed) continue;
        int r = rank[l->m_node];
        if (r >= 0) ranked.emplace_back(r, typed); // -1: not in the running scene
    }
    // Topmost first; listeners of one node in the order they were added.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    out.reserve(ranked.size());
    for (auto& [r, l] : ranked) {
        l->retain();
        out.push_back(l);
    }
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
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
    listener->release(); // a dispatch in progress holds its own reference
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    if (node->m_listenerCount > 0) {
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
    if (!m_enabled) return;
    if (m_touchActive) dispatchTouchCancelled(); // one touch at a time
    m_touch.setTouchInfo(++m_nextTouchId, location, location, location);
    m_touchActive = true;
    std::vector<EventListenerTouchOneByOne*> order;
    collectInOrder(order);
    for (EventListenerTouchOneByOne* l : order) {
        if (!canReceive(l) || !l->onTouchBegan) continue; // removed or stopped by an earlier handler
        Event event;
        Touch touch = m_touch;
        const bool claimed = l->onTouchBegan(&touch, &event);
        if (claimed && l->m_registered) {
            l->retain();
            m_claimed.push_back(l);
        }
        if ((claimed && l->isSwallowTouches()) || event.isStopped()) break;
    }
    releaseAll(order);
}

void EventDispatcher::dispatchTouchMoved(Vec2 location) {
    ++m_dispatches;
    if (!m_touchActive) return;
    m_touch.setTouchInfo(m_touch.getId(), location, m_touch.getStartLocation(), m_touch.getLocation());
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
    for (EventListenerMouse* l : order) {
        if (!canReceive(l) || !l->onScroll) continue;
        Event event;
        l->onScroll(location, notches, &event);
        if (event.isStopped()) break;
    }
    releaseAll(order);
}

} // namespace eng
