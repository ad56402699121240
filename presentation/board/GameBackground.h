// The board: the table picture, per player a row of fourteen event marks, a blinking row of
// one-card-short warnings and the score box. Sides are player indexes: 1 user, 0 computer;
// any other side is ignored.
#pragma once
#include <string>

#include "engine/Engine.h"

class CSpriteChar;
class CSpriteNumber;
class GameManager;

class GameBackground : public eng::Node {
  public:
    static constexpr int kSlots = 14;
    static constexpr int kCounters = 5;
    static constexpr int kWarnings = 5;
    static constexpr int kFailTag = 1000;
    static constexpr unsigned char kDim = 50;
    static constexpr unsigned char kLit = 255;

    // Mark slots on a row.
    enum Slot {
        kSlotGo = 0,
        kSlotShake = 1,
        kSlotBBuk = 2,
        kSlotKwang = 3,
        kSlotGodori = 4,
        kSlotGreen = 5,
        kSlotBlue = 6,
        kSlotRed = 7,
        kSlotBakKwang = 8,
        kSlotBakMung = 9,
        kSlotBakPee = 10,
        kSlotBakGo = 11,
        kSlotNagari = 12,
        kSlotMission = 13,
    };
    // Marks on the warning row.
    enum Warning { kWarnGodori = 0, kWarnGreen = 1, kWarnBlue = 2, kWarnRed = 3, kWarnMission = 4 };

    static GameBackground* create();
    bool init() override;

    void start_ani_background();
    void init_back_ground();
    void TurnStart();
    void Update();
    // True when Update would change nothing (the shown numbers are the current ones).
    bool IsSettled() const;

    void fn_check_go(int a);
    void fn_check_shake(int a);
    void fn_check_BBuk(int a);
    void fn_check_kwang(int a, int n);
    void fn_check_godori(int a);
    void fn_check_green(int a);
    void fn_check_blue(int a);
    void fn_check_red(int a);
    void fn_check_alert_godori(int a);
    void fn_check_alert_green(int a);
    void fn_check_alert_blue(int a);
    void fn_check_alert_red(int a);
    void fn_release_alert_godori(int a);
    void fn_release_alert_green(int a);
    void fn_release_alert_blue(int a);
    void fn_release_alert_red(int a);
    void fn_release_godori(int a);
    void fn_release_green(int a);
    void fn_release_blue(int a);
    void fn_release_red(int a);
    void fn_check_bak_kwang(int a);
    void fn_check_bak_mung(int a);
    void fn_check_bak_pee(int a);
    void fn_check_bak_go(int a);
    void fn_release_bak_kwang(int a);
    void fn_release_bak_pee(int a);
    void fn_release_bak_go(int a);
    void fn_check_mission(int a);
    void fn_release_mission(int a);
    void fn_change_bg();

    // Kept for the round flow; they change nothing visible.
    void TurnSwitch(int) {}
    void GameEnd() {}
    void fn_Change_Turn(int) {}
    void fn_Ani_TurnStart(eng::Node*) {}

    // State queries, for the scene and for tests.
    bool IsLit(int a, int slot) const;
    bool IsFailShown(int a, int slot) const;
    bool IsCounterShown(int a, int slot) const;
    std::string CounterText(int a, int slot) const;
    bool IsWarningShown(int a, int warning) const;
    // Slot place on the row and the mission picture number ("mark_" N ".png").
    static eng::Vec2 SlotPosition(int slot);
    int MissionPicture(int a) const { return valid(a) ? m_iMissionPicture[a] : 0; }

    eng::Sprite* m_pBackground = nullptr;
    eng::Node* m_pRow[2] = {};
    eng::Node* m_pWarnRow[2] = {};
    eng::Sprite* m_pMarkBox[2][kSlots] = {};
    eng::Sprite* m_pMark[2][kSlots] = {};
    CSpriteChar* m_pCounter[2][kCounters] = {};
    eng::Sprite* m_pWarnMark[2][kWarnings] = {};
    eng::Sprite* m_pScoreBox[2] = {};
    CSpriteNumber* m_pScoreNum[2] = {};
    // Whether side a's score number shows its manager's score (or there is none to show).
    bool scoreShown(int a, const GameManager* m) const;
    void showScore(int a, int score);
    int m_iMissionPicture[2] = {14, 14};
    int m_iShownScore[2] = {-1, -1};

  private:
    static bool valid(int a) { return a == 0 || a == 1; }
    static int counterIndex(int slot); // -1 for slots without a counter
    static GameManager* engine(int a);

    void buildSide(int a);
    void setLit(int a, int slot, bool lit);
    void setFail(int a, int slot, bool shown);
    eng::Node* failMark(int a, int slot) const;
    void showCounter(int a, int slot, int value);
    void showCounterText(int a, int slot, const std::string& text);
    void hideCounter(int a, int slot);
    void setWarning(int a, int warning, bool shown);
    void setMissionPicture(int a, int number);
    void checkCombination(int a, int slot);
    void releaseCombination(int a, int slot, bool alertShown);
    void checkBak(int a, int slot);
    void stopRoundActions();
};
