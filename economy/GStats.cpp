// Leaderboard and achievement reports at the end of a round and at moments of play, the
// automatic cloud-save rule and the cross-promotion cursor.
#include <ctime>

#include "bridge/JNI_Google.h"
#include "bridge/JNI_Tool.h"
#include "economy/G.h"
#include "round/GameManager.h"
#include "util/TxUtil.h"

namespace {

// Selects what is reported: the win count, the current streak, or a reached-or-not mark for the
// balance.
enum class AchKind { Wins, Streak, Money };

struct WinAchievement {
    int id;
    AchKind kind;
    int64_t threshold; // balance needed for kind Money
};

// Reported in this order after every round the user wins.
const WinAchievement kWinAchievements[] = {
    {1, AchKind::Wins, 0},
    {4, AchKind::Money, 5000},
    {7, AchKind::Money, 50000},
    {8, AchKind::Wins, 0},
    {10, AchKind::Streak, 0},
    {11, AchKind::Money, 1000000},
    {16, AchKind::Money, 5000000},
    {20, AchKind::Money, 10000000},
    {23, AchKind::Money, 15000000},
    {28, AchKind::Money, 20000000},
    {30, AchKind::Wins, 0},
    {31, AchKind::Money, 30000000},
    {32, AchKind::Streak, 0},
    {34, AchKind::Money, 40000000},
    {37, AchKind::Money, 60000000},
    {41, AchKind::Money, 100000000},
    {43, AchKind::Wins, 0},
    {45, AchKind::Money, 200000000},
    {48, AchKind::Money, 300000000},
    {50, AchKind::Money, 1000000000},
    {52, AchKind::Money, 2000000000},
    {54, AchKind::Money, 10000000000LL},
};

// Each of these ids is sent the same value, the current level.
const int kLevelAchievements[] = {2, 9, 12, 27, 29, 40, 55};

// goCount is matched exactly, so a count of 4 reports nothing.
struct GoAchievement {
    int goCount, id;
};
const GoAchievement kGoAchievements[] = {{1, 3}, {3, 5}, {6, 22}, {9, 44}};

constexpr int64_t kLongSessionSeconds = 3 * 3600;
constexpr int64_t kQuickWinSeconds = 30;

JNI_Google* google() { return JNI_Google::GetInstance(); }

} // namespace

// Gives 1 once the balance reaches the threshold, otherwise -1, which also answers ids that are
// unknown or not of kind Money. For id 7, 50000 gives 1 and 49999 gives -1.
int G::get_ach_money(int id) const {
    for (const WinAchievement& a : kWinAchievements)
        if (a.id == id && a.kind == AchKind::Money) return m_l유저머니 >= a.threshold ? 1 : -1;
    return -1;
}

// Without a user manager the scale falls back to 1, which leaves achievement 15 unsent.
void G::GooglePlayGameServiceLog(int64_t seconds) {
    GooglePlayGameServiceLog(seconds, m_pUserManager ? m_pUserManager->m_iNagariScale : 1);
}

// Reads the counters and flags that fn_SettleRound leaves behind, so settlement has to come first;
// otherwise the previous round's outcome would be reported.
void G::GooglePlayGameServiceLog(int64_t seconds, int userNagariScale) {
    google()->SendLeaderBoard(2, m_i승리);
    google()->SendLeaderBoard(3, m_i총게임수);
    google()->SendLeaderBoard(4, m_l최고획득금액);
    google()->SendLeaderBoard(5, m_l최고획득점수);
    google()->SendLeaderBoard(6, m_l최고유저머니);

    if (m_bUserWin) {
        for (const WinAchievement& a : kWinAchievements) {
            int value = a.kind == AchKind::Wins ? m_i승리 : a.kind == AchKind::Streak ? m_i연승 : get_ach_money(a.id);
            // A balance below its threshold arrives here as -1 and is skipped; win and streak
            // counts pass through as values.
            if (value >= 0) google()->SendAchievement(a.id, value);
        }
        if (userNagariScale > 1) google()->SendAchievement(15);
        if (seconds < kQuickWinSeconds) google()->SendAchievement(17);
        if (m_bChongTongEnd) google()->SendAchievement(19);
        if (m_bThreeBBukEnd) google()->SendAchievement(39);
        google()->SendAchievement(49, m_i멍박);
        google()->SendAchievement(51, m_i고박);
        JNI_Tool::SendFBEventPage("game_win");
    } else {
        // This branch takes every round the user did not win, a drawn one included, since both
        // leave m_bUserWin at 0.
        google()->SendAchievement(13, m_i연패);
        if (m_bUserPasan) {
            google()->SendAchievement(35);
            google()->SendAchievement(47, m_i유저파산);
        }
    }

    google()->SendAchievement(14, m_i자동치기);
    if (m_lSessionPlayTime >= kLongSessionSeconds) google()->SendAchievement(33);
    google()->SendAchievement(53, m_i총게임수);
    // Called once, after the last achievement of the batch has been sent.
    google()->SaveAchievement();
}

void G::send_start_achivement() { send_start_achivement(TxUtil::GetCurrentHour()); }

// Hours 2, 3 and 4 count for one achievement and hour 6 for the other; hour 5 gives neither.
void G::send_start_achivement(int hour) {
    if (hour >= 2 && hour <= 4) google()->SendAchievement(21);
    if (hour == 6) google()->SendAchievement(18);
}

void G::send_clear_achivement() {
    for (int id : kLevelAchievements)
        google()->SendAchievement(id, m_i유저레벨);
    google()->SaveAchievement();
}

void G::fn_ach_init() { m_iStealCount = m_iJaBBukCount = m_iKissCount = m_iCleanState = 0; }

// Player 1 is the user, and other players are ignored. Steals add up since fn_ach_init: 2 and then
// 5 make 7, so the second call sends all three ids.
void G::fn_ach_steal(int player, int n) {
    if (player != 1) return;
    m_iStealCount += n;
    google()->SendAchievement(6);
    if (m_iStealCount >= 3) google()->SendAchievement(24);
    if (m_iStealCount >= 7) google()->SendAchievement(42);
}

// Sends the count kept in the record, unlike fn_ach_bbuk_ja and fn_ach_kiss, whose counts restart
// with fn_ach_init.
void G::fn_ach_bbuk(int player) {
    if (player != 1) return;
    google()->SendAchievement(25, m_i뻑);
}

void G::fn_ach_bbuk_ja(int player) {
    if (player != 1) return;
    ++m_iJaBBukCount;
    if (m_iJaBBukCount >= 3) google()->SendAchievement(46);
}

void G::fn_ach_kiss(int player) {
    if (player != 1) return;
    ++m_iKissCount;
    if (m_iKissCount >= 3) google()->SendAchievement(38);
}

// Fires once: state 1 is required, and moving to 2 blocks repeats until the state is set to 1
// again.
void G::fn_ach_clean(int player) {
    if (player != 1 || m_iCleanState != 1) return;
    m_iCleanState = 2;
    google()->SendAchievement(26);
}

void G::fn_ach_go(int player, int goCount) {
    if (player != 1) return;
    for (const GoAchievement& a : kGoAchievements)
        if (a.goCount == goCount) google()->SendAchievement(a.id);
}

void G::fn_ach_kwang5(int player) {
    if (player == 1) google()->SendAchievement(36);
}

// Needs at least five games in total. After that it is true when the computer went bankrupt, on
// the session's first game and on every fifth: session game 10 qualifies, 7 does not. The check
// above 0 matters because 0 % 5 is also 0.
bool G::isAutoGoogleSave() const {
    if (!m_bAutoCloudSave || m_i총게임수 < 5) return false;
    return m_bComPasan || m_iSessionGames == 1 || (m_iSessionGames > 0 && m_iSessionGames % 5 == 0);
}

int G::get_cross_save_csr() { return get_cross_save_csr(static_cast<int64_t>(std::time(nullptr))); }

// The cursor is kept while getDailyChk returns 0 for the stored time. Otherwise, or with no time
// stored yet, it restarts at 0 from now. The change is in memory only; this method writes no
// record.
int G::get_cross_save_csr(int64_t now) {
    if (m_lCrossDate != 0 && TxUtil::getDailyChk(m_lCrossDate, now) == 0) return m_iCrossCsr;
    m_iCrossCsr = 0;
    m_lCrossDate = now;
    return 0;
}

// A negative cursor leaves the old one in place, but the record is still written.
bool G::set_cross_save_csr(int csr) {
    if (csr >= 0) m_iCrossCsr = csr;
    return WriteRecord();
}
