// The round flow: from the end of the deal to the moment the round is decided. It owns no
// cards; it sequences the round objects kept in G, and each step continues in the callback
// of the animation, effect or popup it starts.
#pragma once
#include <cstdint>
#include <functional>

class G;
class GameBackground;
class GameBar;
class MissionManager;
class CardSlotManager;
class GameManager;
class RoundScene;

// Where the chain waits.
enum class RoundState {
    Idle,
    Dealing,
    FloorBonus,
    FloorChongTong,
    LeaderHandChongTong,
    OtherHandChongTong,
    Mission,
    Turn,
    Decide,
    ViDuvuUser,
    GoEffect,
    Stopping,
    Over
};

class GameMain {
  public:
    GameMain() = default;

    void initGame(RoundScene* scene);
    void StartGameReadyEffect();
    void Update();
    bool IsSettled() const; // Update would change nothing
    void fn_set_user_cardview(bool shown);

    void CheckBadakOpenedBonusCard();
    void CheckGameStartChongTong();
    void CheckChongTong1();
    void CheckChongTong2();
    void CheckMission();
    void GameTurnStart();

    bool CheckBadakOpenedChongTong();
    bool CheckUserClosedChongTong();
    bool CheckComClosedChongTong();
    void ShowChongTongDlg(int player);

    void GameTurnEnd();
    void CheckUserBak();
    void CheckComBak();
    void CheckGameOver();
    void ShowGoAndStopDlg();
    void StartGameStopEffect(int winner);
    void GameTurnSwitch();

    // The turn engine of a player (1 user, 0 computer).
    GameManager* Manager(int player) const { return player == 1 ? m_pUserManager : m_pComManager; }
    RoundState GetState() const { return m_eState; }
    void SetState(RoundState s) { m_eState = s; }
    int GetRoundNumber() const { return m_iRoundNumber; }

    // The computer's level forced for every round (0..2); -1 leaves G's per-round level.
    static void SetForcedComLevel(int level);
    static int GetForcedComLevel();

    RoundScene* m_pScene = nullptr;
    G* m_pG = nullptr;
    GameBackground* m_pBackground = nullptr;
    MissionManager* m_pMission = nullptr;
    CardSlotManager* m_pCardSlotManager = nullptr;
    GameManager* m_pUserManager = nullptr;
    GameManager* m_pComManager = nullptr;

  private:
    int Leader() const;
    bool Reached(int player) const;
    void Over();
    void Go(int player);
    void ComDecideGoStop();
    void UserHandChongTong(std::function<void()> playOn);
    void ApplyBigGameBeforeMission();
    void AfterDeal();
    void PlaceReplacementFromDeck();
    void SetBak(GameManager* winner, GameManager* loser, int side);

    RoundState m_eState = RoundState::Idle;
    int m_iRoundNumber = 0;
};
