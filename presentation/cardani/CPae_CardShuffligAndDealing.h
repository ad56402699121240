// The whole deal of a round: the heap is stirred three times, gathered into the deck, and the
// cards are sent in batches to the floor and both hands; then the node removes itself.
#pragma once
#include <functional>

#include "presentation/ZemNode.h"

class BadakSortSlot;
class BadakClosedSlot;
class BadakOpenedSlot;
class UserClosedSlot;

class CPae_CardShuffligAndDealing : public ZemNode {
  public:
    static constexpr int kStirs = 3;
    static constexpr float kGatherPause = 0.4f;
    static constexpr int kFloorBatch = 4;
    static constexpr int kHandBatch = 5;

    static CPae_CardShuffligAndDealing* create(std::function<void()> callback);
    // Seconds from the entry to the callback at the current speed.
    static float TotalTime();

    void onEnterTransitionDidFinish() override;

    int GetFloorDealt() const { return m_iFloorCount; }
    int GetUserDealt() const { return m_iUserCount; }
    int GetComDealt() const { return m_iComCount; }

  private:
    enum class Target { Floor, User, Com };

    CPae_CardShuffligAndDealing() = default;
    bool initWith(std::function<void()> callback);
    void Scatter();
    void Gather();
    void FillDeck();
    void StartBatch(int step);
    void SendOne(Target target);
    void SendToFloor();
    void SendToHand(bool user);
    void Finish();

    std::function<void()> m_callback;
    BadakSortSlot* m_pHeap = nullptr;
    BadakClosedSlot* m_pDeck = nullptr;
    BadakOpenedSlot* m_pFloor = nullptr;
    UserClosedSlot* m_pUserHand = nullptr;
    UserClosedSlot* m_pComHand = nullptr;
    float m_fSendInterval = 0;
    int m_iFloorCount = 0;
    int m_iUserCount = 0;
    int m_iComCount = 0;
    bool m_bStarted = false;
};
