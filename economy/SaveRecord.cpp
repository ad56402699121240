/*
 * Describes the saved fields as data, one row each, so that defaults, storage place and permitted
 * range sit together. A row's type decides how its position is read: index 3 is a flag byte for
 * m_bShare, a 32-bit slot for m_i현재게임선 and a 64-bit slot for m_l최고획득점수. Negative positions are
 * special codes, such as kPosStake, which sends a 32-bit row to a 64-bit slot, or kPosNotStored
 * for rows without a place in the image. Code holding a field name gets its row from FindSaveField
 * and then passes the value and that row to ClampToField.
 */
#include "economy/SaveRecord.h"

#include <algorithm>
#include <climits>
#include <cstring>

// Defaults of the two time rows are milliseconds; the record keeps seconds. The last two columns
// are the range of values the game works with: counters from 0 up, saturating at the top.
const S_SAVE_FIELD g_SaveFieldTable[kSaveFieldCount] = {
    {"m_sUID", kFieldText, 0, kPosUID, 0, 0},
    {"m_iSaveVer", kField32, 0, 0, 0, INT32_MAX},
    {"m_bMessageAlarm", kFieldFlag, 1, kPosNotStored, 0, 1},
    {"m_bSound", kFieldFlag, 1, kPosSound, 0, 1},
    {"m_bBGM", kFieldFlag, 1, kPosNotStored, 0, 1},
    {"m_bReview", kFieldFlag, 0, 0, 0, 1},
    {"m_bShare", kFieldFlag, 0, 3, 0, 1},
    {"m_iGameSpeed", kField32, 3, 4, kSpeedLow, kSpeedHigh},
    {"m_i현재게임선", kField32, 1, 3, 0, 1},
    {"m_i유저레벨", kField32, 1, 2, 1, INT32_MAX},
    {"m_i점당판돈", kField32, 10, kPosStake, kStakeLow, kFieldMoneyHigh},
    {"m_l유저머니", kField64, 1000, kPosUserMoney, 0, kFieldMoneyHigh},
    {"m_l컴머니", kField64, 1000, kPosComMoney, 0, kFieldMoneyHigh},
    {"m_l게임결과획득머니", kField64, 0, 6, 0, kFieldMoneyHigh},
    {"m_i조커개수", kField32, 3, 6, kJokersLow, kJokersHigh},
    {"m_b2장폭탄", kFieldFlag, 1, 4, 0, 1},
    {"m_b쪽피뺏기", kFieldFlag, 1, 5, 0, 1},
    {"m_b조커피뺏기", kFieldFlag, 1, 6, 0, 1},
    {"m_b미션룰", kFieldFlag, 1, 7, 0, 1},
    {"m_i총게임수", kField32, 0, 7, 0, INT32_MAX},
    {"m_l총플레이타임", kField64, 0, kSlotPlayTime, 0, INT64_MAX},
    {"m_i승리", kField32, 0, 8, 0, INT32_MAX},
    {"m_i패배", kField32, 0, 9, 0, INT32_MAX},
    {"m_i미션게임수", kField32, 0, 10, 0, INT32_MAX},
    {"m_i레벨게임수", kField32, 0, 11, 0, INT32_MAX},
    {"m_i레벨승리", kField32, 0, 12, 0, INT32_MAX},
    {"m_i레벨패배", kField32, 0, 13, 0, INT32_MAX},
    {"m_i연승", kField32, 0, 14, 0, INT32_MAX},
    {"m_i연패", kField32, 0, 15, 0, INT32_MAX},
    {"m_i최다연승", kField32, 0, 16, 0, INT32_MAX},
    {"m_i상대파산", kField32, 0, 17, 0, INT32_MAX},
    {"m_i유저파산", kField32, 0, 18, 0, INT32_MAX},
    {"m_i자동치기", kField32, 0, 19, 0, INT32_MAX},
    {"m_l획득금액", kField64, 0, 5, -kFieldMoneyHigh, kFieldMoneyHigh},
    {"m_l누적획득금액", kField64, 0, 0, 0, kFieldMoneyHigh},
    {"m_l누적잃은금액", kField64, 0, 1, 0, kFieldMoneyHigh},
    {"m_l최고획득금액", kField64, 0, 2, 0, kFieldMoneyHigh},
    {"m_l최고획득점수", kField64, 0, 3, 0, kFieldMoneyHigh},
    {"m_l최고유저머니", kField64, 1000, 4, 0, kFieldMoneyHigh},
    {"m_i고", kField32, 0, 20, 0, INT32_MAX},
    {"m_i스톱", kField32, 0, 21, 0, INT32_MAX},
    {"m_i총통", kField32, 0, 22, 0, INT32_MAX},
    {"m_i나가리", kField32, 0, 23, 0, INT32_MAX},
    {"m_i오광", kField32, 0, 24, 0, INT32_MAX},
    {"m_i사광", kField32, 0, 25, 0, INT32_MAX},
    {"m_i삼광", kField32, 0, 26, 0, INT32_MAX},
    {"m_i비광", kField32, 0, 27, 0, INT32_MAX},
    {"m_i고도리", kField32, 0, 28, 0, INT32_MAX},
    {"m_i홍단", kField32, 0, 29, 0, INT32_MAX},
    {"m_i청단", kField32, 0, 30, 0, INT32_MAX},
    {"m_i초단", kField32, 0, 31, 0, INT32_MAX},
    {"m_i쪽", kField32, 0, 32, 0, INT32_MAX},
    {"m_i뻑", kField32, 0, 33, 0, INT32_MAX},
    {"m_i자뻑", kField32, 0, 34, 0, INT32_MAX},
    {"m_i따닥", kField32, 0, 35, 0, INT32_MAX},
    {"m_i싹쓸", kField32, 0, 36, 0, INT32_MAX},
    {"m_i광박", kField32, 0, 37, 0, INT32_MAX},
    {"m_i고박", kField32, 0, 38, 0, INT32_MAX},
    {"m_i멍박", kField32, 0, 39, 0, INT32_MAX},
    {"m_i피박", kField32, 0, 40, 0, INT32_MAX},
    {"m_i배경설정", kField32, 1, 5, kBackgroundLow, kBackgroundHigh},
    {"m_i게임팁", kField32, -1, 41, -1, 82},
    {"m_b음악감상모드", kFieldFlag, 0, 8, 0, 1},
    {"m_l구글저장시간", kField64, 0, kSlotCloudSaveTime, 0, INT64_MAX},
    {"m_iCrossCsr", kField32, 0, 42, 0, INT32_MAX},
    {"m_iCrossCheckDate", kField32, 0, kPosNotStored, 0, INT32_MAX},
};

// Walks the table from the top and compares whole names, case included; a null or unknown name
// gives null, which callers must check before using the row. The table has to fill all
// kSaveFieldCount entries: a missing row would be zero-initialized, and strcmp would then be
// handed its null name.
const S_SAVE_FIELD* FindSaveField(const char* name) {
    if (!name) return nullptr;
    for (const S_SAVE_FIELD& row : g_SaveFieldTable)
        if (std::strcmp(row.name, name) == 0) return &row;
    return nullptr;
}

// Needs low to be no greater than high in the row, as std::clamp requires. For m_iGameSpeed, with
// a range of 1 to 4, a 9 becomes 4 and a 0 becomes 1. The text row has 0 for both limits, so any
// number passed with it comes out as 0.
int64_t ClampToField(const S_SAVE_FIELD& row, int64_t value) { return std::clamp(value, row.low, row.high); }
