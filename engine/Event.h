// Input events: a single touch (the mouse in the window) and keys, dispatched to listeners.
//
// Touch listeners registered with scene-graph priority are asked topmost node first (the
// reverse of drawing order). A listener is skipped while its node is not running, is paused,
// or the listener is disabled. If the began handler returns true, that listener owns the touch
// (moved/ended/cancelled go to it); if it also swallows, no further listener sees the touch.
#pragma once
#include <functional>
#include <vector>

#include "Ref.h"
#include "Types.h"

namespace eng {

class Node;

class Touch {
  public:
    int getId() const { return m_id; }
    Vec2 getLocation() const { return m_location; } // design coordinates, y up
    Vec2 getStartLocation() const { return m_start; }
    Vec2 getPreviousLocation() const { return m_previous; }
    Vec2 getDelta() const { return m_location - m_previous; }
    void setTouchInfo(int id, Vec2 location, Vec2 start, Vec2 previous) {
        m_id = id;
        m_location = location;
        m_start = start;
        m_previous = previous;
    }

  private:
    int m_id = 0;
    Vec2 m_location, m_start, m_previous;
};

class Event {
  public:
    void stopPropagation() { m_stopped = true; }
    bool isStopped() const { return m_stopped; }

  private:
    bool m_stopped = false;
};

// Back is Escape or Backspace; Menu also the M key. The digits are those of the top row and
// the keypad.
enum class KeyCode {
    Unknown,
    Back,
    Menu,
    Enter,
    Space,
    Other,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Left,
    Right,
    Up,
    Down,
    KeyA,
    KeyH,
};
// 0..9 for a digit key, -1 for any other.
inline int DigitOf(KeyCode key) {
    return key >= KeyCode::Digit0 && key <= KeyCode::Digit9 ? (int)key - (int)KeyCode::Digit0 : -1;
}

class EventListener : public Ref {
  public:
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }
    Node* getNode() const { return m_node; }
    bool init() { return true; }

  protected:
    friend class EventDispatcher;
    Node* m_node = nullptr; // not retained; the dispatcher drops listeners of a node on request
    bool m_enabled = true;
    bool m_registered = false;
    bool m_paused = false; // pauseEventListenersForTarget
};

class EventListenerTouchOneByOne : public EventListener {
  public:
    static EventListenerTouchOneByOne* create();
    void setSwallowTouches(bool on) { m_swallow = on; }
    bool isSwallowTouches() const { return m_swallow; }
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;

  private:
    bool m_swallow = false;
};

class EventListenerKeyboard : public EventListener {
  public:
    static EventListenerKeyboard* create();
    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

// The mouse wheel: `notches` > 0 when turned away from the user (towards the top of a page).
class EventListenerMouse : public EventListener {
  public:
    static EventListenerMouse* create();
    std::function<void(Vec2 location, float notches, Event*)> onScroll;
};

class EventDispatcher {
  public:
    // Retains the listener until it is removed.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeAllEventListeners();
    void pauseEventListenersForTarget(Node* node);
    void resumeEventListenersForTarget(Node* node);
    int listenerCount() const { return (int)m_listeners.size(); }

    // Input from the backend (locations in design coordinates).
    void dispatchTouchBegan(Vec2 location);
    void dispatchTouchMoved(Vec2 location);
    void dispatchTouchEnded(Vec2 location);
    void dispatchTouchCancelled();
    void dispatchKey(KeyCode key, bool pressed);
    // Topmost listener first, until one stops the event.
    void dispatchScroll(Vec2 location, float notches);
    bool isTouchActive() const { return m_touchActive; }
    // Inputs dispatched so far (a frame with none is one where input changed nothing).
    unsigned long dispatchCount() const { return m_dispatches; }
    // Off during scene transitions: input is dropped.
    void setEnabled(bool on) { m_enabled = on; }
    bool isEnabled() const { return m_enabled; }

  private:
    // Listeners of running nodes, topmost node first; retained until releaseOrdered.
    template <class T> void collectInOrder(std::vector<T*>& out) const;
    static bool canReceive(const EventListener* l);
    void clearClaimed();
    std::vector<EventListener*> m_listeners;            // retained
    std::vector<EventListenerTouchOneByOne*> m_claimed; // owners of the active touch, retained
    // collectInOrder's working room, kept between inputs: its keys keep their capacity.
    struct Ranked {
        std::vector<int> key; // the node's place in the scene
        EventListener* listener = nullptr;
        size_t added = 0; // order among the listeners
    };
    mutable std::vector<Ranked> m_ranked;
    Touch m_touch;
    bool m_touchActive = false;
    bool m_enabled = true;
    unsigned long m_dispatches = 0;
    int m_nextTouchId = 0;
};

} // namespace eng
