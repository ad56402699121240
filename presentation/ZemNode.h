// Base of everything that only plays and ends: card animations, non-interactive effects and
// the captured-card piles.
#pragma once
#include <functional>

#include "engine/Engine.h"
#include "presentation/CDraw.h"

class ZemNode : public eng::Node {
  public:
    ZemNode();
    ~ZemNode() override;
    bool init() override;

    virtual void onExitCC() {}
    // Exit notification: timers and actions stop, listeners targeting the node go.
    void onExit() override;

    // Adds the child at local z-order 10000; returns this node (the parent).
    ZemNode* Add_Child_Node(eng::Node* child);

    // Copies the callback, stops and removes everything, leaves the parent, then calls back.
    void Remove_From_Parent(std::function<void()> callback);

    CDraw* m_pDraw = nullptr;
};
