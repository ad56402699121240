// Base of every screen layer, popup and interactive effect: touch and back-key listeners,
// the open/close state, pressed-button bookkeeping, the pop animations and self-removal.
//
// Subclasses keep their completion callback in a class-wide static named _successCallback
// (std::function<void(int)> or std::function<void()>), assigned in their init and passed to
// Remove_From_Parent by their Close.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Engine.h"
#include "presentation/CDraw.h"

// What an open layer waits for from the player, published so that a driver can act as a
// player would without knowing the layer's class.
struct PlayerPrompt {
    enum Kind {
        kNone,     // not taking the player's input now
        kDecision, // a question of the round, answered by one of the choices
        kOffer,    // an offer before the deal: take it as it is or otherwise
        kNotice,   // read, then closed
        kTitle,    // a tap goes on
        kScreen,   // a menu screen the player can leave
    };
    Kind kind = kNone;
    int choices[2] = {};
    int choiceCount = 0;
    int defaultAnswer = 0;   // a decision: the computer's rules' answer; otherwise the value that closes it
    bool backCloses = false; // the back key leaves it (where no button gives defaultAnswer)

    // A menu screen, open or not, that the back key leaves.
    static PlayerPrompt ScreenLeftByBack(bool open) {
        PlayerPrompt p;
        if (!open) return p;
        p.kind = kScreen;
        p.backCloses = true;
        return p;
    }
};

class ZemLayer : public eng::Layer {
  public:
    ZemLayer();
    ~ZemLayer() override;
    bool init() override;

    // Every layer now in a running scene, in the order they entered (the last one is on top).
    // Kept as layers enter and exit, so nothing has to search the tree for open popups.
    static const std::vector<ZemLayer*>& OpenLayers();

    // What the layer waits for now; kNone by default and whenever it takes no input.
    virtual PlayerPrompt Prompt() const { return {}; }
    // Design coordinates of the button that gives `value`; false when none does.
    virtual bool AnswerPoint(int /*value*/, eng::Vec2* /*designPoint*/) const { return false; }

    // Hooks, all empty by default.
    virtual void onExitCC() {}
    virtual void Move_Next() {}
    virtual void onSendIntValue(int /*value*/) {}
    virtual void onClosePopupValue(int /*value*/) {}
    virtual void onNetResult(const std::string& /*text*/, int /*code*/) {}
    virtual void Close() {}

    // Default touch and key handlers the listeners of initListeners() are bound to.
    // The touch-down default claims (and, the listener swallowing, hides) every touch.
    virtual bool onTouchBegan(eng::Touch* touch, eng::Event* event);
    virtual void onTouchMoved(eng::Touch* /*touch*/, eng::Event* /*event*/) {}
    virtual void onTouchEnded(eng::Touch* /*touch*/, eng::Event* /*event*/) {}
    virtual void onTouchCancelled(eng::Touch* /*touch*/, eng::Event* /*event*/) {}
    virtual void onKeyReleased(eng::KeyCode key, eng::Event* event);

    void onEnter() override;
    // Exit notification: timers, actions and listeners go before the engine's own exit.
    void onExit() override;

    // Creates and registers the swallowing single-touch listener and the key listener, bound
    // to the virtual handlers above.
    void initListeners(bool withMoveAndCancel = false);

    // Adds the child at local z-order 10000 (above the screen's own content); returns it.
    template <class T> T* Add_Child_Layer(T* child) {
        static_assert(std::is_base_of_v<eng::Layer, T>);
        addChildOnTop(child);
        return child;
    }
    template <class T> T* Add_Child_Node(T* child) {
        static_assert(std::is_base_of_v<eng::Node, T>);
        addChildOnTop(child);
        return child;
    }

    // Copies the callback, stops and removes everything, leaves the parent, then calls back.
    void Remove_From_Parent(std::function<void()> callback);
    void Remove_From_Parent(std::function<void(int)> callback, int value);

    // Touch points are design coordinates; converted into the node's parent space.
    bool TouchDownCheck(eng::Node* node, float x, float y);
    bool TouchUpCheck(eng::Node* node, float x, float y);
    void TouchCancel();
    void ButtonDownEffect(eng::Node* node, bool sound);
    void ButtonDownEffect(eng::Node* node, const char* soundFile);
    void ButtonUpEffect();
    // The usual touch-down of a popup: the first of the buttons under the point (truncated to
    // whole numbers) is recorded and shown pressed with the button sound; returns it, or null.
    eng::Node* PressFirstHit(std::initializer_list<eng::Node*> buttons, eng::Vec2 point);
    void fn_btn_eff_down(eng::Node* button, eng::Node* flash);
    void fn_btn_eff_up(eng::Node* button, eng::Node* flash);

    // Pop-open over PopupSpeed with back-out easing, then openDone (state 1).
    void fn_Pop_Start(eng::Node* box, bool sound);
    // Same animation (always with the popup sound), then the callback instead of openDone.
    template <class F, class = std::enable_if_t<std::is_invocable_v<F&>>> void fn_Pop_Start(eng::Node* box, F&& cb) {
        popStart(box, true, std::function<void()>(std::forward<F>(cb)));
    }
    void fn_Pop_Start_SoundOff(eng::Node* box, std::function<void()> callback);
    void openDone();
    // State 6 at once; with a box, shrink over PopupSpeed with back-in easing, then Close().
    void fn_Pop_End(eng::Node* box);

    CDraw* m_pDraw = nullptr;
    eng::EventListenerTouchOneByOne* m_pTouchListener = nullptr;
    eng::EventListenerKeyboard* m_pBackKeyListener = nullptr;
    int m_iState = 0;
    eng::Node* m_pTouchNode = nullptr;
    eng::Node* m_pPressNode = nullptr;
    float m_fPressScale = 1.0f;

  protected:
    void addChildOnTop(eng::Node* child);
    void popStart(eng::Node* box, bool sound, std::function<void()> done);
    void dropListeners();
};
