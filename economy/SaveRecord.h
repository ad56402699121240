// The persistent part of the global state: a 1348-byte little-endian image, and the table of
// the named fields used for defaults and for importing the text form of older saves.
#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>

#pragma pack(push, 4)
struct SaveRecord {
    // 64-bit slots, bytes 0..223.
    int64_t m_l누적획득금액;     // 0
    int64_t m_l누적잃은금액;     // 1
    int64_t m_l최고획득금액;     // 2
    int64_t m_l최고획득점수;     // 3
    int64_t m_l최고유저머니;     // 4
    int64_t m_l획득금액;         // 5
    int64_t m_l게임결과획득머니; // 6
    int64_t m_l총플레이타임;     // 7, seconds
    int64_t m_l구글저장시간;     // 8, seconds since the epoch
    int64_t m_lCrossDate;        // 9
    int64_t m_lReserved10[14];   // 10..23
    int64_t m_l유저머니;         // 24
    int64_t m_l컴머니;           // 25
    int64_t m_i점당판돈;         // 26: the stake, a 32-bit row kept in a 64-bit slot
    int64_t m_lReserved27;       // 27

    // 32-bit slots, bytes 224..1247.
    int32_t m_iSaveVer;         // 0
    int32_t m_iReserved1;       // 1
    int32_t m_i유저레벨;        // 2
    int32_t m_i현재게임선;      // 3
    int32_t m_iGameSpeed;       // 4
    int32_t m_i배경설정;        // 5
    int32_t m_i조커개수;        // 6
    int32_t m_i총게임수;        // 7
    int32_t m_i승리;            // 8
    int32_t m_i패배;            // 9
    int32_t m_i미션게임수;      // 10
    int32_t m_i레벨게임수;      // 11
    int32_t m_i레벨승리;        // 12
    int32_t m_i레벨패배;        // 13
    int32_t m_i연승;            // 14
    int32_t m_i연패;            // 15
    int32_t m_i최다연승;        // 16
    int32_t m_i상대파산;        // 17
    int32_t m_i유저파산;        // 18
    int32_t m_i자동치기;        // 19
    int32_t m_i고;              // 20
    int32_t m_i스톱;            // 21
    int32_t m_i총통;            // 22
    int32_t m_i나가리;          // 23
    int32_t m_i오광;            // 24
    int32_t m_i사광;            // 25
    int32_t m_i삼광;            // 26
    int32_t m_i비광;            // 27
    int32_t m_i고도리;          // 28
    int32_t m_i홍단;            // 29
    int32_t m_i청단;            // 30
    int32_t m_i초단;            // 31
    int32_t m_i쪽;              // 32
    int32_t m_i뻑;              // 33
    int32_t m_i자뻑;            // 34
    int32_t m_i따닥;            // 35
    int32_t m_i싹쓸;            // 36
    int32_t m_i광박;            // 37
    int32_t m_i고박;            // 38
    int32_t m_i멍박;            // 39
    int32_t m_i피박;            // 40
    int32_t m_i게임팁;          // 41
    int32_t m_iCrossCsr;        // 42
    int32_t m_iReserved43;      // 43
    int32_t m_iDataMark;        // 44
    int32_t m_iReserved45[211]; // 45..255

    // Single bytes, 1248..1251.
    uint8_t m_bReservedA;
    uint8_t m_bSound;
    uint8_t m_bReservedB;
    uint8_t m_bReserved1251;

    // Flag bytes, 1252..1283.
    uint8_t m_bReview;             // 0
    uint8_t m_bReservedFlag1;      // 1
    uint8_t m_bReservedFlag2;      // 2
    uint8_t m_bShare;              // 3
    uint8_t m_b2장폭탄;            // 4
    uint8_t m_b쪽피뺏기;           // 5
    uint8_t m_b조커피뺏기;         // 6
    uint8_t m_b미션룰;             // 7
    uint8_t m_b음악감상모드;       // 8
    uint8_t m_bDataMark;           // 9
    uint8_t m_bReservedFlag10;     // 10
    uint8_t m_bCrossShown;         // 11
    uint8_t m_bAutoCloudSave;      // 12
    uint8_t m_bReservedFlag13[19]; // 13..31

    // Zero-terminated text, 1284..1347.
    char m_sUID[64];
};
#pragma pack(pop)

constexpr size_t kSaveRecordSize = 1348;
constexpr size_t kSlot64Offset = 0, kSlot64Count = 28;
constexpr size_t kSlot32Offset = 224, kSlot32Count = 256;
constexpr size_t kFlagOffset = 1252, kFlagCount = 32;
constexpr size_t kUIDOffset = 1284, kUIDSize = 64;

static_assert(sizeof(SaveRecord) == kSaveRecordSize, "record image size");
// The image is the record's memory as it stands, which is little-endian only on such hosts.
static_assert(std::endian::native == std::endian::little, "the record image is little-endian");
static_assert(offsetof(SaveRecord, m_l누적획득금액) == 0);
static_assert(offsetof(SaveRecord, m_l누적잃은금액) == 8);
static_assert(offsetof(SaveRecord, m_l최고획득금액) == 16);
static_assert(offsetof(SaveRecord, m_l최고획득점수) == 24);
static_assert(offsetof(SaveRecord, m_l최고유저머니) == 32);
static_assert(offsetof(SaveRecord, m_l획득금액) == 40);
static_assert(offsetof(SaveRecord, m_l게임결과획득머니) == 48);
static_assert(offsetof(SaveRecord, m_l총플레이타임) == 56);
static_assert(offsetof(SaveRecord, m_l구글저장시간) == 64);
static_assert(offsetof(SaveRecord, m_lCrossDate) == 72);
static_assert(offsetof(SaveRecord, m_lReserved10) == 80);
static_assert(offsetof(SaveRecord, m_l유저머니) == 192);
static_assert(offsetof(SaveRecord, m_l컴머니) == 200);
static_assert(offsetof(SaveRecord, m_i점당판돈) == 208);
static_assert(offsetof(SaveRecord, m_lReserved27) == 216);
static_assert(offsetof(SaveRecord, m_iSaveVer) == 224 + 4 * 0);
static_assert(offsetof(SaveRecord, m_iReserved1) == 224 + 4 * 1);
static_assert(offsetof(SaveRecord, m_i유저레벨) == 224 + 4 * 2);
static_assert(offsetof(SaveRecord, m_i현재게임선) == 224 + 4 * 3);
static_assert(offsetof(SaveRecord, m_iGameSpeed) == 224 + 4 * 4);
static_assert(offsetof(SaveRecord, m_i배경설정) == 224 + 4 * 5);
static_assert(offsetof(SaveRecord, m_i조커개수) == 224 + 4 * 6);
static_assert(offsetof(SaveRecord, m_i총게임수) == 224 + 4 * 7);
static_assert(offsetof(SaveRecord, m_i승리) == 224 + 4 * 8);
static_assert(offsetof(SaveRecord, m_i패배) == 224 + 4 * 9);
static_assert(offsetof(SaveRecord, m_i미션게임수) == 224 + 4 * 10);
static_assert(offsetof(SaveRecord, m_i레벨게임수) == 224 + 4 * 11);
static_assert(offsetof(SaveRecord, m_i레벨승리) == 224 + 4 * 12);
static_assert(offsetof(SaveRecord, m_i레벨패배) == 224 + 4 * 13);
static_assert(offsetof(SaveRecord, m_i연승) == 224 + 4 * 14);
static_assert(offsetof(SaveRecord, m_i연패) == 224 + 4 * 15);
static_assert(offsetof(SaveRecord, m_i최다연승) == 224 + 4 * 16);
static_assert(offsetof(SaveRecord, m_i상대파산) == 224 + 4 * 17);
static_assert(offsetof(SaveRecord, m_i유저파산) == 224 + 4 * 18);
static_assert(offsetof(SaveRecord, m_i자동치기) == 224 + 4 * 19);
static_assert(offsetof(SaveRecord, m_i고) == 224 + 4 * 20);
static_assert(offsetof(SaveRecord, m_i스톱) == 224 + 4 * 21);
static_assert(offsetof(SaveRecord, m_i총통) == 224 + 4 * 22);
static_assert(offsetof(SaveRecord, m_i나가리) == 224 + 4 * 23);
static_assert(offsetof(SaveRecord, m_i오광) == 224 + 4 * 24);
static_assert(offsetof(SaveRecord, m_i사광) == 224 + 4 * 25);
static_assert(offsetof(SaveRecord, m_i삼광) == 224 + 4 * 26);
static_assert(offsetof(SaveRecord, m_i비광) == 224 + 4 * 27);
static_assert(offsetof(SaveRecord, m_i고도리) == 224 + 4 * 28);
static_assert(offsetof(SaveRecord, m_i홍단) == 224 + 4 * 29);
static_assert(offsetof(SaveRecord, m_i청단) == 224 + 4 * 30);
static_assert(offsetof(SaveRecord, m_i초단) == 224 + 4 * 31);
static_assert(offsetof(SaveRecord, m_i쪽) == 224 + 4 * 32);
static_assert(offsetof(SaveRecord, m_i뻑) == 224 + 4 * 33);
static_assert(offsetof(SaveRecord, m_i자뻑) == 224 + 4 * 34);
static_assert(offsetof(SaveRecord, m_i따닥) == 224 + 4 * 35);
static_assert(offsetof(SaveRecord, m_i싹쓸) == 224 + 4 * 36);
static_assert(offsetof(SaveRecord, m_i광박) == 224 + 4 * 37);
static_assert(offsetof(SaveRecord, m_i고박) == 224 + 4 * 38);
static_assert(offsetof(SaveRecord, m_i멍박) == 224 + 4 * 39);
static_assert(offsetof(SaveRecord, m_i피박) == 224 + 4 * 40);
static_assert(offsetof(SaveRecord, m_i게임팁) == 224 + 4 * 41);
static_assert(offsetof(SaveRecord, m_iCrossCsr) == 224 + 4 * 42);
static_assert(offsetof(SaveRecord, m_iReserved43) == 224 + 4 * 43);
static_assert(offsetof(SaveRecord, m_iDataMark) == 224 + 4 * 44);
static_assert(offsetof(SaveRecord, m_iReserved45) == 224 + 4 * 45);
static_assert(offsetof(SaveRecord, m_bReservedA) == 1248);
static_assert(offsetof(SaveRecord, m_bSound) == 1249);
static_assert(offsetof(SaveRecord, m_bReservedB) == 1250);
static_assert(offsetof(SaveRecord, m_bReserved1251) == 1251);
static_assert(offsetof(SaveRecord, m_bReview) == 1252 + 0);
static_assert(offsetof(SaveRecord, m_bShare) == 1252 + 3);
static_assert(offsetof(SaveRecord, m_b2장폭탄) == 1252 + 4);
static_assert(offsetof(SaveRecord, m_b쪽피뺏기) == 1252 + 5);
static_assert(offsetof(SaveRecord, m_b조커피뺏기) == 1252 + 6);
static_assert(offsetof(SaveRecord, m_b미션룰) == 1252 + 7);
static_assert(offsetof(SaveRecord, m_b음악감상모드) == 1252 + 8);
static_assert(offsetof(SaveRecord, m_bDataMark) == 1252 + 9);
static_assert(offsetof(SaveRecord, m_bCrossShown) == 1252 + 11);
static_assert(offsetof(SaveRecord, m_bAutoCloudSave) == 1252 + 12);
static_assert(offsetof(SaveRecord, m_bReservedFlag13) == 1252 + 13);
static_assert(offsetof(SaveRecord, m_sUID) == 1284);

// One row of the save-field table.
struct S_SAVE_FIELD {
    const char* name; // the field's name, also its key in the import text
    int type;         // kFieldFlag, kField32, kField64 or kFieldText
    int32_t def;      // default (milliseconds for the two time rows)
    int position;     // slot or flag index, or one of the kPos codes
    // The values the game works with, in the row's own unit (milliseconds for the time rows);
    // a value from outside is used clamped to them. Both 0 for the text row.
    int64_t low, high;
};

constexpr int kFieldFlag = 0, kField32 = 1, kField64 = 2, kFieldText = 3;
constexpr int kPosUID = -10000;
constexpr int kPosReservedA = -9999;
constexpr int kPosSound = -9998;
constexpr int kPosReservedB = -9997;
constexpr int kPosStake = -9996;
constexpr int kPosUserMoney = -9995;
constexpr int kPosComMoney = -9994;
constexpr int kPosNotStored = -9993;
// 64-bit slots whose table values are milliseconds and whose record values are seconds.
constexpr int kSlotPlayTime = 7, kSlotCloudSaveTime = 8;
constexpr int kSlotUserMoney = 24, kSlotComMoney = 25, kSlotStake = 26;

// Ranges the table gives and the game's rules use.
constexpr int64_t kFieldMoneyHigh = 9000000000000000000LL;
constexpr int64_t kStakeLow = 1; // the stake lives in a 64-bit slot: up to the money ceiling
constexpr int kBackgroundLow = 1, kBackgroundHigh = 5;
constexpr int kJokersLow = 0, kJokersHigh = 3;
constexpr int kSpeedLow = 1, kSpeedHigh = 4;

constexpr int kSaveFieldCount = 66;
extern const S_SAVE_FIELD g_SaveFieldTable[kSaveFieldCount];

// The row of that name, or null.
const S_SAVE_FIELD* FindSaveField(const char* name);
// `value` brought within the row's range.
int64_t ClampToField(const S_SAVE_FIELD& row, int64_t value);
