// The keyboard in any popup that waits for an answer: the arrow keys move a marked choice
// between its buttons, Enter presses the marked one (or the default before any arrow),
// Space the default answer. The press is a tap on the button, so the popup's own touch path
// decides. Other keys pass on to the screen (the hand's digits, A, M, the back key).
#pragma once
#include "engine/Engine.h"

class ZemLayer;
struct KeyTarget; // a popup waiting for a press, with its buttons

class KeyboardPlay : public eng::Node {
  public:
    static constexpr const char* kNodeName = "keyboard_play";
    static constexpr int kZOrder = 12000; // above every popup (10000), below the desktop's panels
    static constexpr int kFrameTag = 1;

    static KeyboardPlay* create();
    // Adds one to `scene` (once).
    static void AttachTo(eng::Scene* scene);

    bool init() override;
    // The value the marked button gives, -1 when none is marked.
    int MarkedValue() const { return m_pMarkedPopup ? m_iMarked : -1; }
    // The frame drawn around the marked button (null when none is marked).
    eng::Node* MarkFrame() const;

  private:
    bool onKey(eng::KeyCode key);
    void mark(const KeyTarget& target, int step);
    void showFrame(const KeyTarget& target);
    void press(const KeyTarget& target, int value);

    const ZemLayer* m_pMarkedPopup = nullptr; // compared only, never used
    int m_iMarked = -1;
    eng::DrawNode* m_pFrame = nullptr;
};
