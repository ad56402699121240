// The global game state: the save record as its first 1348 bytes, then run-time state of the
// running app and of the current round. Money, settlement, statistics and achievement reports
// are members too. One instance, main thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/SaveRecord.h"
#include "engine/Ref.h"

class CardSlotManager;
class GameManager;
class MissionManager;
class GameBar;
class GameBackground;

// The winner's points by kind as the pile scored them; ten and five include the set bonuses
// named beside them. Their sum plus go is the score.
struct ScoreParts {
    int32_t gwang = 0, ten = 0, godori = 0, five = 0, hongDan = 0, chungDan = 0, choDan = 0, pee = 0, go = 0;
    int32_t peeCards = 0; // junk count (double junk counting two)
};

// The factors of the winner's multiplier as the turn engine multiplied them.
struct ScaleParts {
    int32_t goCount = 0;
    int32_t go = 1, shake = 1, bomb = 1, peeBak = 1, gwangBak = 1, mungBak = 1, goBak = 1, nagari = 1;
    bool mission = false; // a mission applied its multiplier
    int64_t missionScale = 1;
};

// What the settlement reads from the winner's turn engine.
struct RoundOutcome {
    int32_t score = 0;
    int32_t turnCount = 0;
    int64_t scale = 1;
    bool gwangBak = false, goBak = false, mungBak = false, peeBak = false;
    ScoreParts points;
    ScaleParts factors;
};

// A settlement's money: the figures it is made of and what the loser could pay.
struct SettlementMoney {
    int64_t score = 0, scale = 1, stake = 0;
    int64_t amount = 0; // stake x multiplier x score, saturating
    int64_t paid = 0;   // amount limited by the loser's balance
};

// The last settled round as it was paid, kept for the breakdown board.
struct Settlement {
    int winner = 9;                              // 1 user, 0 computer, 9 none yet
    bool chongTong = false, threeStucks = false; // the score was fixed by the way the round ended
    ScoreParts points;
    ScaleParts factors;
    SettlementMoney money;
};

class G : public SaveRecord {
  public:
    // Inline and without a guard: it is asked for many times a frame. The first call makes it.
    static G* GetInstance() {
        if (s_pInstance) [[likely]]
            return s_pInstance;
        return MakeInstance();
    }

    static constexpr const char* kSaveFileName = "uZemVizoviZirov.100";
    static constexpr int64_t kMoneyCeiling = 9000000000000000000LL;
    static constexpr int kPrevSaveFromCloud = 201;
    // Scores set by the way a round ended: four of a month in the deal, a third stuck (three
    // stucks in the first three turns pay more).
    static constexpr int kChongTongScore = 7;
    static constexpr int kThreeStucksScore = 7;
    static constexpr int kThreeStucksInARowScore = 21;

    // ---- Save record ----
    bool Load();
    bool Save();
    // Stamps the version, writes a scrambled copy; returns whether the write succeeded. The
    // first failure after a good write is told (a toast and a line on stderr with the reason),
    // and so is the first success after failures.
    bool WriteRecord();
    static constexpr const char* kTextSaveFailed = "저장하지 못했습니다 — 저장 공간을 확인하세요";
    static constexpr const char* kTextSavedAgain = "다시 저장되었습니다";
    static constexpr const char* kTextDamagedRecord = "저장 파일이 손상되어 새로 시작합니다";
    // Whether the latest write failed, and its reason ("<file>: <system's reason> (<step>)").
    bool LastSaveFailed() const { return m_bSaveFailing; }
    const std::string& LastSaveError() const { return m_sSaveError; }
    // The name a record too short to be one was kept under by Load(); empty when none was.
    const std::string& DamagedRecordName() const { return m_sDamagedRecordName; }
    // Where the app's version number comes from (the record is stamped with it at every write);
    // kDefaultAppVersion until a source is set.
    static constexpr int32_t kDefaultAppVersion = 100;
    void SetAppVersionSource(std::function<int32_t()> source) { m_appVersion = std::move(source); }
    void init_save_new();
    void set_save_default(int row);
    void fix_save_data();
    void OnPrevSave(int code, const char* text);
    void OnGoogleLoadPrev(const char* text);
    void setPrevSaveData();
    static int FindIdx(const std::string& text, const std::string& name);
    static std::string ReadString(const std::string& text, const std::string& name);
    void set_save_value(int type, int position, int64_t value);
    void set_save_string(int type, int position, const std::string& text);
    // Applies one named field of the table with the import rules; false with a message for an
    // unknown name or a row that is never stored.
    bool SetFieldByName(const std::string& name, const std::string& value, std::string* error);
    // Record to defaults, run-time members to their start values.
    void ResetForTests();

    // The record image: plain bytes, and the scrambled form of the file and the cloud payload.
    const uint8_t* RecordBytes() const {
        return reinterpret_cast<const uint8_t*>(static_cast<const SaveRecord*>(this));
    }
    uint8_t* RecordBytes() { return reinterpret_cast<uint8_t*>(static_cast<SaveRecord*>(this)); }
    std::vector<uint8_t> GetScrambledImage() const;
    // Reads a scrambled image (exactly 1348 bytes) without touching the record.
    static bool UnscrambleImage(const std::vector<uint8_t>& image, SaveRecord* out);
    // Accepts a scrambled image into the record and writes it; false (record untouched) for a
    // wrong size.
    bool SetRecordFromImage(const std::vector<uint8_t>& image);

    // Raw slot access by index (out-of-range indices read 0 and write nothing).
    int64_t GetSlot64(int slot) const;
    void SetSlot64(int slot, int64_t value);
    int32_t GetSlot32(int slot) const;
    void SetSlot32(int slot, int32_t value);
    uint8_t GetFlag(int index) const;
    void SetFlag(int index, uint8_t value);

    // Loading tip: the greeting first, then a random tip different from the last one.
    std::string fn_game_tip();
    static int GameTipCount();             // 82
    static std::string GameTipText(int n); // 0 greeting, 1..82 tips, with their quotes

    // ---- Money ----
    int64_t fn_GetUserMoney() const { return m_l유저머니; }
    int64_t fn_GetComMoney() const { return m_l컴머니; }
    void fn_SetComMoney(int64_t money) { m_l컴머니 = money; }
    void fn_AddUserMoney(int64_t a);
    void fn_DelUserMoney(int64_t a);
    void fn_AddComMoney(int64_t a);
    void fn_DelComMoney(int64_t a);
    int64_t fn_AddUserWinMoney(int64_t a);
    int64_t fn_AddComWinMoney(int64_t a);
    int64_t fn_GetableMoney(int64_t a) const;
    bool fn_CheckUserPasan() const { return m_l유저머니 <= 0; }
    bool fn_CheckComPasan() const { return m_l컴머니 <= 0; }
    int64_t get_event_money(int n) const;
    // The stake as the rules use it: a record's value below 1 counts as 1.
    int64_t fn_GetStake() const;
    void fn_SaveRecoverMoney();
    void fn_GiveRecoverMoney();
    void fn_init_user_money();
    void fn_init_com_money();
    static int64_t fn_get_seedmoney(int level);
    static int64_t fn_get_user_refill(int level);
    // The list of opponent balances (× stake) for a level.
    static std::vector<int64_t> fn_get_com_money_table(int level);
    void fn_set_com_difficult() { m_iComLevel = 0; }
    // The settlement for a winner given by value (m_iGameResult 1 or 0); the score is adjusted
    // in place for rounds ended by chongtong or a third stuck.
    void fn_SettleRound(RoundOutcome& winner);
    // The money a win by this side (1 user, 0 computer) with this score and multiplier moves
    // now; the settlement pays exactly this.
    SettlementMoney fn_SettlementMoney(int winnerSide, int64_t score, int64_t scale) const;
    bool fn_user_levelup();
    std::string fn_MoneyString(int64_t money) const;
    std::string fn_UserMoneyString() const;
    std::string fn_ComMoneyString() const;
    std::string fn_SeedString() const;
    static int GetToThePowerOf(int n);
    // x + a, stopping at the money ceiling; a negative x counts as 0.
    static int64_t SaturatingAdd(int64_t x, int64_t a);
    // a × b × c for non-negative factors, stopping at the money ceiling.
    static int64_t SaturatingProduct(int64_t a, int64_t b, int64_t c);

    // ---- Statistics and achievements ----
    void GooglePlayGameServiceLog(int64_t seconds);
    // The same with the drawn-round factor of the user's engine given.
    void GooglePlayGameServiceLog(int64_t seconds, int userNagariScale);
    void send_start_achivement();
    void send_start_achivement(int hour);
    void send_clear_achivement();
    int get_ach_money(int id) const;
    void fn_ach_init();
    void fn_ach_steal(int player, int n);
    void fn_ach_bbuk(int player);
    void fn_ach_bbuk_ja(int player);
    void fn_ach_kiss(int player);
    void fn_ach_clean(int player);
    // Go announcement of the user with its Go count (1st, 3rd, 6th, 9th unlock).
    void fn_ach_go(int player, int goCount);
    // Five brights announced for the user.
    void fn_ach_kwang5(int player);
    bool isAutoGoogleSave() const;
    int get_cross_save_csr();
    int get_cross_save_csr(int64_t now);
    bool set_cross_save_csr(int csr);

    // ---- Run-time members (not saved) ----
    CardSlotManager* m_pCardSlotManager = nullptr; // non-owning; the round's objects live
    GameManager* m_pUserManager = nullptr;         // until the process ends
    GameManager* m_pComManager = nullptr;
    MissionManager* m_pMissionManager = nullptr;
    GameBar* m_pGameBar = nullptr;
    GameBackground* m_pGameBackground = nullptr;
    // The one reference to each round object above that is kept for the process (dropped only
    // by ResetForTests, so test runs do not pile up round objects).
    std::vector<eng::RefPtr<eng::Ref>> m_roundObjects;

    uint8_t m_bHomeReady = 1;
    uint8_t m_bAutoPlay = 0;
    uint8_t m_bUserHandShow = 1;  // the user's hand is shown
    uint8_t m_bUserHandSmall = 0; // the user's hand is in its small row
    uint8_t m_bComHandView = 0;   // the computer's hand view flag
    uint8_t m_bChongTongEnd = 0;
    uint8_t m_bThreeBBukEnd = 0;
    uint8_t m_bUserWin = 0;
    uint8_t m_bComWin = 0;
    uint8_t m_bUserPasan = 0;
    uint8_t m_bComPasan = 0;
    uint8_t m_bNewRecordMoney = 0;
    uint8_t m_bNewRecordScore = 0;
    uint8_t m_bNewRecordStreak = 0;
    uint8_t m_bBigGame = 0;

    int64_t m_lResultScale = 0;
    int64_t m_lResultScore = 0;
    int64_t m_lResultPoint = 0;
    Settlement m_LastSettlement;
    int64_t m_lSessionPlayTime = 0;
    int64_t m_lRecoverUserMoney = 0;
    int64_t m_lRecoverComMoney = 0;

    int32_t m_iComLevel = 0;
    int32_t m_iTurn = 1;
    int32_t m_iGameResult = 9;
    int32_t m_iPrevGameResult = 9;
    int32_t m_iChongTongMonth = 0;
    int32_t m_iNagariCount = 0;
    int32_t m_iBigGameScale = 1;
    int32_t m_iSessionGames = 0;
    int32_t m_iStealCount = 0;
    int32_t m_iJaBBukCount = 0;
    int32_t m_iKissCount = 0;
    int32_t m_iCleanState = 0;

    std::string m_sPrevSaveText;

  private:
    G();
    [[gnu::noinline, gnu::cold]] static G* MakeInstance();
    static inline constinit G* s_pInstance = nullptr; // set once the instance is made

    void ResetRunTime();
    void SetAsideDamagedRecord();

    std::function<int32_t()> m_appVersion;
    bool m_bSaveFailing = false;
    std::string m_sSaveError;
    std::string m_sDamagedRecordName;
    void StoreImported(const S_SAVE_FIELD& row, const std::string& value);
    void ApplyLevelUpReports();
};
