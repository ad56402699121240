// Writes every game event as one JSON object per line, stamped with the game clock.
#pragma once
#include <cstdio>
#include <string>

#include "round/RoundObserver.h"

class EventLog : public RoundObserver {
  public:
    // Opens (truncates) the file; false with `error` when it cannot be written.
    bool Open(const std::string& path, std::string& error);
    void Close();
    ~EventLog() override;

    void OnRoundStart(int roundNumber, int leader, const std::vector<int>& heapOrder) override;
    void OnDeal(const std::vector<std::vector<int>>& floor, const std::vector<int>& userHand,
                const std::vector<int>& comHand) override;
    void OnCardPlayed(int player, int card) override;
    void OnCardTurned(int player, int card) override;
    void OnCapture(int player, const std::vector<int>& cards) override;
    void OnJunkStolen(int from, int to, int card) override;
    void OnSpecialEvent(int player, RoundEventKind kind) override;
    void OnGo(int player, int count, int score) override;
    void OnStop(int player, int score) override;
    void OnEventMoney(int payer, int payee, int64_t amount) override;
    void OnRoundDecided(int result) override;
    void OnRoundEnd(const RoundEndInfo& info) override;
    void OnTurnEnd(int player) override;

    // The JSON text of a list of card numbers, e.g. "[1,5,9]".
    static std::string List(const std::vector<int>& cards);
    // One line of an event that is not the round's own (`fields` is JSON without braces).
    void Write(const char* event, const std::string& fields);

  private:
    static std::string Mission();
    void Write(const char* event, const std::string& fields, double time);
    std::FILE* m_file = nullptr;
    double m_decidedAt = 0; // game time the last round was decided (and settled)
};
