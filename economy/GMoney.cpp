// Balances, stakes by level, event money, round settlement, level-up and the money texts.
#include <algorithm>
#include <climits>

#include "bridge/JNI_Google.h"
#include "bridge/JNI_Tool.h"
#include "economy/G.h"
#include "util/TxUtil.h"

namespace {

constexpr int64_t kCeiling = G::kMoneyCeiling;

// The argument is 128 bits wide so that callers can add or multiply two 64-bit values first and
// clamp afterwards; doing the sum in int64_t could overflow before the clamp saw it.
int64_t clampMoney(__int128 v) {
    if (v > kCeiling) return kCeiling;
    if (v < -kCeiling) return -kCeiling;
    return static_cast<int64_t>(v);
}

// Net figures that may go negative; kept within ±ceiling so they cannot overflow.
int64_t addSigned(int64_t x, int64_t a) { return clampMoney(static_cast<__int128>(x) + a); }

// A counter stays at INT32_MAX once it gets there, since one more step would be signed overflow.
void increment(int32_t& counter) {
    if (counter < INT32_MAX) ++counter;
}

struct LevelBand {
    int lastLevel; // inclusive upper bound of the band
    int64_t value;
};

// Balance after a bankruptcy by level.
const LevelBand kUserRefill[] = {
    {9, 1000},         {27, 10000},          {54, 100000},
    {90, 1000000},     {135, 10000000},      {189, 100000000},
    {252, 1000000000}, {324, 10000000000LL}, {INT_MAX, 100000000000LL},
};

// The multiples are scaled by the stake in fn_init_com_money, so a band holds no absolute amounts.
struct ComMoneyBand {
    int lastLevel;
    std::vector<int64_t> values; // multiples of the stake
};

// Bands must stay in ascending order because the lookup takes the first whose lastLevel is not
// below the level: 28 passes 9 and 27 and lands on 54. INT_MAX makes the last band catch the rest.
const ComMoneyBand kComMoney[] = {
    {9, {100, 200, 300, 500}},
    {27, {200, 300, 500, 700, 1000}},
    {54, {300, 500, 700, 1000, 2000}},
    {90, {500, 700, 1000, 2000, 3000}},
    {189, {1000, 2000, 3000, 4000, 5000}},
    {252, {1000, 2000, 3000, 5000, 10000}},
    {324, {2000, 3000, 5000, 7000, 10000, 20000}},
    {INT_MAX, {3000, 5000, 10000, 20000, 30000, 50000}},
};

// Stake bands from level 12 on: from `first` the stake is base × (start + (level − first) / step).
struct StakeBand {
    // Both ends are inclusive, and the division by step drops the remainder. In the band from 28,
    // level 30 gives 1000 × (1 + 2 / 3) = 1000, and level 31 gives 1000 × (1 + 3 / 3) = 2000.
    int first, last;
    int64_t base;
    int start, step;
};

const StakeBand kStakes[] = {
    {12, 27, 100, 2, 2},       {28, 54, 1000, 1, 3},       {55, 90, 10000, 1, 4},       {91, 135, 100000, 1, 5},
    {136, 189, 1000000, 1, 6}, {190, 252, 10000000, 1, 7}, {253, 316, 100000000, 1, 8},
};

} // namespace

// A negative balance counts as 0 and a non-positive amount adds nothing. The room left below the
// ceiling is compared with the amount before adding, so the sum itself cannot overflow.
int64_t G::SaturatingAdd(int64_t x, int64_t a) {
    if (x < 0) x = 0;
    if (a <= 0) return x;
    if (x >= kCeiling || kCeiling - x < a) return kCeiling;
    return x + a;
}

// Callers with two factors pass 1 as the third.
int64_t G::SaturatingProduct(int64_t a, int64_t b, int64_t c) {
    // Two steps, each within 128 bits, clamped to ±ceiling in between.
    int64_t ab = clampMoney(static_cast<__int128>(a) * b);
    return clampMoney(static_cast<__int128>(ab) * c);
}

// Also books the net figure, the running total and the highest balance, which is compared after
// the credit. At the ceiling it returns before touching any of them.
void G::fn_AddUserMoney(int64_t a) {
    if (a <= 0 || m_l유저머니 > kCeiling - 1) return;
    m_l획득금액 = addSigned(m_l획득금액, a);
    m_l유저머니 = SaturatingAdd(m_l유저머니, a);
    m_l누적획득금액 = SaturatingAdd(m_l누적획득금액, a);
    if (m_l유저머니 > m_l최고유저머니) m_l최고유저머니 = m_l유저머니;
}

void G::fn_DelUserMoney(int64_t a) {
    if (m_l유저머니 <= 0) {
        m_l유저머니 = 0;
        return;
    }
    // Rejecting amounts below 1 also keeps the negation further down representable.
    if (a <= 0) return;
    m_l유저머니 = std::max<int64_t>(m_l유저머니 - a, 0);
    m_l획득금액 = addSigned(m_l획득금액, -a);
    m_l누적잃은금액 = SaturatingAdd(m_l누적잃은금액, a);
}

void G::fn_AddComMoney(int64_t a) {
    if (a <= 0 || m_l컴머니 > kCeiling - 1) return;
    m_l컴머니 = SaturatingAdd(m_l컴머니, a);
}

void G::fn_DelComMoney(int64_t a) {
    if (m_l컴머니 <= 0) {
        m_l컴머니 = 0;
        return;
    }
    if (a <= 0) return;
    m_l컴머니 = std::max<int64_t>(m_l컴머니 - a, 0);
}

// Moves money from the computer to the user, at most what the computer holds, and returns the sum
// moved. fn_AddUserMoney does the bookkeeping for the user's side.
int64_t G::fn_AddUserWinMoney(int64_t a) {
    const int64_t m = std::min(a, m_l컴머니);
    if (m <= 0) return 0;
    fn_AddUserMoney(m);
    m_l컴머니 = std::max<int64_t>(m_l컴머니 - m, 0);
    return m;
}

// The opposite transfer. fn_AddComMoney keeps no statistics, so the user's loss is booked here,
// using the capped sum: asked for 500 with 300 left, it moves, books and returns 300.
int64_t G::fn_AddComWinMoney(int64_t a) {
    const int64_t m = std::min(a, m_l유저머니);
    if (m <= 0) return 0;
    fn_AddComMoney(m);
    m_l유저머니 = std::max<int64_t>(m_l유저머니 - m, 0);
    m_l획득금액 = addSigned(m_l획득금액, -m);
    m_l누적잃은금액 = SaturatingAdd(m_l누적잃은금액, m);
    return m;
}

int64_t G::fn_GetableMoney(int64_t a) const { return std::min(a, m_l컴머니); }

// Clamping on read keeps a stored stake of 0 or less from turning every product built on it into
// zero or a negative sum.
int64_t G::fn_GetStake() const { return std::clamp<int64_t>(m_i점당판돈, kStakeLow, kFieldMoneyHigh); }

int64_t G::get_event_money(int n) const { return SaturatingProduct(n, fn_GetStake(), 1); }

void G::fn_SaveRecoverMoney() {
    m_lRecoverUserMoney = m_l유저머니;
    m_lRecoverComMoney = m_l컴머니;
}

// Restores just the two balances; the net figure, totals and highest balance stay as they are.
// fn_SaveRecoverMoney has to run first, as the saved pair is copied back unchecked.
void G::fn_GiveRecoverMoney() {
    m_l유저머니 = m_lRecoverUserMoney;
    m_l컴머니 = m_lRecoverComMoney;
}

// Levels up to 9 pay 10 per level, with anything below 1 treated as 1. The table covers 12 to 316
// without gaps, so the 900000000 line serves 317 to 324.
int64_t G::fn_get_seedmoney(int level) {
    if (level <= 9) return static_cast<int64_t>(std::max(level, 1)) * 10;
    if (level <= 11) return 100;
    for (const StakeBand& b : kStakes)
        if (level >= b.first && level <= b.last) return b.base * (b.start + (level - b.first) / b.step);
    if (level <= 324) return 900000000;
    return 1000000000;
}

int64_t G::fn_get_user_refill(int level) {
    for (const LevelBand& b : kUserRefill)
        if (level <= b.lastLevel) return b.value;
    return kUserRefill[std::size(kUserRefill) - 1].value;
}

std::vector<int64_t> G::fn_get_com_money_table(int level) {
    for (const ComMoneyBand& b : kComMoney)
        if (level <= b.lastLevel) return b.values;
    return kComMoney[std::size(kComMoney) - 1].values;
}

void G::fn_init_user_money() { m_l유저머니 = fn_get_user_refill(m_i유저레벨); }

// The stake must already match the level, since the picked multiple is applied to it: at level 1
// with a stake of 10 the result is 1000, 2000, 3000 or 5000.
void G::fn_init_com_money() {
    const std::vector<int64_t> values = fn_get_com_money_table(m_i유저레벨);
    const int64_t pick = values[TxUtil::GetRandom(0, static_cast<int>(values.size()) - 1)];
    m_l컴머니 = SaturatingProduct(pick, fn_GetStake(), 1);
}

// Result 1 means the user won and 0 the computer. The flags are cleared before the early return,
// so a drawn round leaves none from the round before.
void G::fn_SettleRound(RoundOutcome& winner) {
    m_bUserWin = m_bComWin = 0;
    m_bUserPasan = m_bComPasan = 0;
    m_bNewRecordMoney = m_bNewRecordScore = m_bNewRecordStreak = 0;
    const bool userWon = m_iGameResult == 1;
    if (!userWon && m_iGameResult != 0) return; // a drawn round is not settled
    (userWon ? m_bUserWin : m_bComWin) = 1;
    // Read before the win counter moves: the first win sets the money and score bests without
    // announcing them as new records.
    const bool wonBefore = m_i승리 > 0;

    m_i현재게임선 = m_iGameResult;

    // The fixed scores replace the counted one in the caller's object too, and m_bChongTongEnd
    // takes precedence when both flags are set.
    if (m_bChongTongEnd)
        winner.score = kChongTongScore;
    else if (m_bThreeBBukEnd)
        winner.score = winner.turnCount == 3 ? kThreeStucksInARowScore : kThreeStucksScore;
    const int64_t score = winner.score;
    const int64_t scale = winner.scale;
    m_lResultScale = scale;
    m_lResultScore = score;
    m_lResultPoint = SaturatingProduct(scale, score, 1);
    // Must come before the balances change, because the paid sum is capped by what the loser holds
    // now.
    const SettlementMoney money = fn_SettlementMoney(m_iGameResult, score, scale);
    const int64_t amount = money.paid;
    m_LastSettlement =
        Settlement{m_iGameResult, m_bChongTongEnd != 0, m_bThreeBBukEnd != 0, winner.points, winner.factors, money};

    if (userWon) {
        if (amount > 0) {
            fn_AddUserMoney(amount);
            m_l컴머니 = std::max<int64_t>(m_l컴머니 - amount, 0);
        }
        // Tested outside the amount check, so an empty balance counts as bankrupt even when
        // nothing was paid.
        m_bComPasan = m_l컴머니 <= 0;
    } else {
        if (amount > 0) {
            fn_AddComMoney(amount);
            m_l유저머니 = std::max<int64_t>(m_l유저머니 - amount, 0);
            m_l획득금액 = addSigned(m_l획득금액, -amount);
            m_l누적잃은금액 = SaturatingAdd(m_l누적잃은금액, amount);
        }
        m_bUserPasan = m_l유저머니 <= 0;
    }

    increment(m_i총게임수);
    increment(m_i레벨게임수);
    increment(m_iSessionGames);

    if (userWon) {
        m_i연패 = 0;
        increment(m_i승리);
        increment(m_i레벨승리);
        const int32_t streakBefore = m_i연승;
        increment(m_i연승);
        // Compares the streak before this win: with a best of 4, a streak going from 4 to 5 is a
        // record, while one going from 3 to 4 only equals it.
        if (streakBefore >= m_i최다연승) {
            m_i최다연승 = m_i연승;
            m_bNewRecordStreak = 1;
        }
        if (amount > m_l최고획득금액) {
            m_l최고획득금액 = amount;
            m_bNewRecordMoney = wonBefore;
        }
        if (m_lResultPoint > m_l최고획득점수) {
            m_l최고획득점수 = m_lResultPoint;
            m_bNewRecordScore = wonBefore;
        }
        if (winner.gwangBak) increment(m_i광박);
        if (winner.goBak) increment(m_i고박);
        if (winner.mungBak) increment(m_i멍박);
        if (winner.peeBak) increment(m_i피박);
    } else {
        m_i연승 = 0;
        increment(m_i패배);
        increment(m_i레벨패배);
        increment(m_i연패);
    }
    // Holds the sum paid whichever side won, so its sign does not tell a win from a loss.
    m_l게임결과획득머니 = amount;
}

// Keeps the full amount beside the payable one. Stake 100, scale 2 and score 7 make 1400; if the
// loser holds 1000, paid is 1000. Side 1 is the user, so the computer's balance is the limit.
SettlementMoney G::fn_SettlementMoney(int winnerSide, int64_t score, int64_t scale) const {
    SettlementMoney m;
    m.score = score;
    m.scale = scale;
    m.stake = fn_GetStake();
    m.amount = SaturatingProduct(m.stake, scale, score);
    m.paid = std::max<int64_t>(std::min(m.amount, winnerSide == 1 ? m_l컴머니 : m_l유저머니), 0);
    return m;
}

// The order matters: the new level sets the stake, both set the computer's money, and the record
// is written after the level counters are reset. Reports go out even if writing failed, and the
// result tells the caller.
bool G::fn_user_levelup() {
    // A record's level below 1 plays as level 1, so the next level is 2.
    m_i유저레벨 = std::max(m_i유저레벨, 1);
    if (m_i유저레벨 < INT32_MAX) ++m_i유저레벨;
    m_i점당판돈 = fn_get_seedmoney(m_i유저레벨);
    fn_init_com_money();
    m_i레벨게임수 = m_i레벨승리 = m_i레벨패배 = 0;
    m_l획득금액 = 0;
    const bool written = WriteRecord();
    JNI_Google::GetInstance()->SendLeaderBoard(1, m_i유저레벨);
    if (m_i유저레벨 > 1) send_clear_achivement();
    JNI_Tool::SendFBEventPage("level_up", m_i유저레벨);
    return written;
}

std::string G::fn_MoneyString(int64_t money) const { return TxUtil::GetNumString(money, 2) + "냥"; }
std::string G::fn_UserMoneyString() const { return fn_MoneyString(m_l유저머니); }
std::string G::fn_ComMoneyString() const { return fn_MoneyString(m_l컴머니); }
std::string G::fn_SeedString() const { return fn_MoneyString(fn_GetStake()); }

int G::GetToThePowerOf(int n) {
    if (n <= 0) return 1;
    if (n >= 31) return INT32_MAX; // 2^31 does not fit
    return 1 << n;
}
