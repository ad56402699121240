/*
 * Writes what happens in a round as text, one JSON object a line, stamped with game time. The
 * handlers turn their arguments into a string of JSON members and pass it to Write, which adds the
 * time and event name. While no file is open, Write drops the line, so the handlers can be called
 * regardless. OnRoundDecided must run before OnRoundEnd, which reuses the time it stored.
 */
#include "app/driver/EventLog.h"

#include "economy/G.h"
#include "engine/Director.h"
#include "round/MissionManager.h"

namespace {

// Takes 64 bits so that money amounts and plain ints share one helper without narrowing.
std::string num(int64_t v) { return std::to_string(v); }
std::string flag(bool v) { return v ? "true" : "false"; }

} // namespace

EventLog::~EventLog() { Close(); }

bool EventLog::Open(const std::string& path, std::string& error) {
    // Reopening closes the earlier file first, so its handle is not lost. Mode "w" then empties an
    // existing file at the path.
    Close();
    m_file = std::fopen(path.c_str(), "w");
    if (!m_file) {
        error = "cannot write the events file '" + path + "'";
        return false;
    }
    return true;
}

void EventLog::Close() {
    if (m_file) std::fclose(m_file);
    // Cleared so that a second Close, such as the destructor's, does not close the same handle
    // twice.
    m_file = nullptr;
}

// Cards 3 and 17 give [3,17]; an empty vector gives [], which is still valid JSON.
std::string EventLog::List(const std::vector<int>& cards) {
    std::string s = "[";
    for (size_t i = 0; i < cards.size(); ++i)
        s += (i ? "," : "") + std::to_string(cards[i]);
    return s + "]";
}

void EventLog::Write(const char* event, const std::string& fields) {
    Write(event, fields, eng::Director::getInstance().getTotalTime());
}

// The fields go in as they are, so they must be finished JSON members without a leading comma. For
// example, "stop" at 12.5 with player 1 and score 7 gives
// {"t":12.500,"event":"stop","player":1,"score":7}. Empty fields drop the comma too.
void EventLog::Write(const char* event, const std::string& fields, double time) {
    if (!m_file) return;
    std::fprintf(m_file, "{\"t\":%.3f,\"event\":\"%s\"%s%s}\n", time, event, fields.empty() ? "" : ",", fields.c_str());
}

void EventLog::OnRoundStart(int roundNumber, int leader, const std::vector<int>& heapOrder) {
    // The balances and the stake the round starts with, so a reader can follow every payment.
    G* g = G::GetInstance();
    // Read from G at the time of the call, so it has to come before the round moves any money.
    Write("round_start", "\"round\":" + num(roundNumber) + ",\"leader\":" + num(leader) +
                             ",\"heap\":" + List(heapOrder) + ",\"stake\":" + num(g->m_i점당판돈) +
                             ",\"user_money\":" + num(g->m_l유저머니) + ",\"com_money\":" + num(g->m_l컴머니));
}

void EventLog::OnDeal(const std::vector<std::vector<int>>& floor, const std::vector<int>& userHand,
                      const std::vector<int>& comHand) {
    std::string places = "[";
    // An empty place stays in the list as [], so a position in the list is still the place's
    // index: {5}, {}, {9,10} gives [[5],[],[9,10]].
    for (size_t i = 0; i < floor.size(); ++i)
        places += (i ? "," : "") + List(floor[i]);
    places += "]";
    Write("deal", "\"floor\":" + places + ",\"user_hand\":" + List(userHand) + ",\"com_hand\":" + List(comHand));
}

void EventLog::OnCardPlayed(int player, int card) {
    Write("play", "\"player\":" + num(player) + ",\"card\":" + num(card));
}

void EventLog::OnCardTurned(int player, int card) {
    Write("turn", "\"player\":" + num(player) + ",\"card\":" + num(card));
}

void EventLog::OnCapture(int player, const std::vector<int>& cards) {
    Write("capture", "\"player\":" + num(player) + ",\"cards\":" + List(cards));
}

void EventLog::OnJunkStolen(int from, int to, int card) {
    Write("steal", "\"from\":" + num(from) + ",\"to\":" + num(to) + ",\"card\":" + num(card));
}

void EventLog::OnSpecialEvent(int player, RoundEventKind kind) {
    Write("special", "\"player\":" + num(player) + ",\"kind\":\"" + RoundEventKindName(kind) + "\"");
}

void EventLog::OnGo(int player, int count, int score) {
    Write("go", "\"player\":" + num(player) + ",\"count\":" + num(count) + ",\"score\":" + num(score));
}

void EventLog::OnStop(int player, int score) {
    Write("stop", "\"player\":" + num(player) + ",\"score\":" + num(score));
}

void EventLog::OnEventMoney(int payer, int payee, int64_t amount) {
    Write("money", "\"payer\":" + num(payer) + ",\"payee\":" + num(payee) + ",\"amount\":" + num(amount));
}

void EventLog::OnRoundDecided(int result) {
    // Because OnRoundEnd writes this time later, its line can carry a smaller t than the lines
    // just above it.
    m_decidedAt = eng::Director::getInstance().getTotalTime();
    Write("decided", "\"result\":" + num(result));
}

void EventLog::OnRoundEnd(const RoundEndInfo& i) {
    // Reported once the round's popups are over; stamped with the moment it was settled.
    Write("round_end",
          "\"result\":" + num(i.result) + ",\"score\":" + num(i.score) + ",\"multiplier\":" + num(i.multiplier) +
              ",\"amount\":" + num(i.amountMoved) + ",\"user_money\":" + num(i.userMoney) +
              ",\"com_money\":" + num(i.comMoney) + ",\"gwang_bak\":" + flag(i.gwangBak) +
              ",\"pee_bak\":" + flag(i.peeBak) + ",\"go_bak\":" + flag(i.goBak) + ",\"mung_bak\":" + flag(i.mungBak) +
              ",\"level\":" + num(i.level) + Mission(),
          m_decidedAt);
}

// The round's mission as it ended: its kind and the multiplier each player earned from it.
std::string EventLog::Mission() {
    const MissionManager* m = MissionManager::GetInstance();
    // Starts with a comma because it is appended after the level field. Without an active mission
    // the kind is 0, but both scales are still written.
    return ",\"mission\":" + num(m->m_bActive ? m->m_iMissionType : 0) +
           ",\"mission_user_scale\":" + num(m->m_iUserScale) + ",\"mission_com_scale\":" + num(m->m_iComScale);
}

void EventLog::OnTurnEnd(int player) { Write("turn_end", "\"player\":" + num(player)); }
