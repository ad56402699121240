// The screen on which rounds are played, one after another: builds the table once, starts
// each round, routes touches and the back key, and leads from game over through the result,
// bankruptcy and level-up popups to the next round.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "presentation/ZemLayer.h"
#include "round/RoundScene.h"

class G;
class AppManager;
class GameMain;
class UserClosedSlot;
class CTimer;
class Card;

class CSceneGame : public ZemLayer, public RoundScene {
  public:
    static constexpr const char* kLayerName = "Gamelayer";

    static eng::Scene* createScene();
    static CSceneGame* create();
    CSceneGame();
    ~CSceneGame() override;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void update(float dt) override;
    bool updateIsIdle() const override;
    void pause() override;
    void resume() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // RoundScene
    void RoundAddNode(eng::Node* node) override;
    void RoundAddLayer(eng::Node* layer) override;
    void fn_game_auto_on() override;
    void fn_game_auto_off() override;
    void turn_start_back_ground() override;
    void fn_set_mission_notice() override;
    void fn_display_finger() override;
    void fn_GameOver() override;
    void SetMissionBoxVisible(bool visible) override;

    void fn_GameStart();
    void fn_NewGame();
    void fn_deal_card();
    void fn_auto_play_start();
    void fn_auto_play_stop();
    void go_to_home();
    void fn_show_Interstitial_ads(std::function<void()> callback);
    void fn_hide_finger();

    // Asked before every round starts; a false answer holds the round (drivers end the run
    // there). Cleared with an empty function.
    using RoundGate = std::function<bool()>;
    static void SetRoundGate(RoundGate gate);

    // A hand card counts a press only once it has stood still this long: the hand is re-laid
    // (enlarged) when the user's turn starts, and a press aimed at the old layout would land on
    // another card.
    static constexpr double kSettleSeconds = 0.25;
    bool IsHandCardSettled(const Card* card) const;
    // Every card of the user's hand has settled.
    bool IsHandSettled() const;

    // The game scene currently running, or null.
    static CSceneGame* Running();

    // Picture names of the mission notice.
    static const char* MissionClassTextFile(int missionClass); // 1..8, else null
    static const char* MultiplierFile(int scale);
    static void LayOutMissionBadge(eng::Node* badge, eng::Node* name, eng::Node* times);

    GameMain* GetGameMain() const { return m_pGameMain.get(); }
    CTimer* GetTimer() const { return m_pTimer.get(); }

    G* m_pG = nullptr;
    AppManager* m_pAppManager = nullptr;
    eng::Sprite* m_pBtnMenu = nullptr;
    eng::Sprite* m_pBtnAuto = nullptr;
    eng::Sprite* m_pBtnAutoOff = nullptr;
    eng::Sprite* m_pBtnHint = nullptr; // "추천": marks the card the expert would play
    eng::Sprite* m_pMissionBox = nullptr;
    eng::Sprite* m_pFinger = nullptr;
    eng::Sprite* m_pFingerText = nullptr;
    eng::Node* m_pBoardArea = nullptr;
    eng::LayerColor* m_pDimLayer = nullptr;
    bool m_bPaused = false;
    bool m_bTouching = false;
    bool m_bBgAnimation = true;
    bool m_bFingerDone = false; // the hint was hidden once: not shown again
    Card* m_pPressedCard = nullptr;
    int m_iRoundsStarted = 0;

  private:
    void buildChildren();
    void popInButtons(float secondStep);
    void afterResult();
    void showResultPopup();
    void reportRoundEnd();
    void openSetup();
    void onMenuClosed(int result);
    eng::Node* buttonUnder(float x, float y);
    void trackHandMotion();
    // Card `index` of the hand as laid out (the keys 1..9 and 0).
    void playHandCard(int index);
    UserClosedSlot* userHand() const; // null before the round's containers exist
    // The "추천" mark on the hand card the expert would play, shown only when asked for.
    void showHint();
    void clearHint();

  public:
    static constexpr const char* kHintName = "hint";

  private:
    // Where each hand card was last seen and since when it has stood there.
    struct CardRest {
        const Card* card;
        eng::Vec2 position;
        float scale;
        double since;
    };
    std::vector<CardRest> m_cardRest, m_cardRestNext;

    std::unique_ptr<GameMain> m_pGameMain;
    std::unique_ptr<CTimer> m_pTimer;
    int64_t m_lAmountBefore = 0;
};
