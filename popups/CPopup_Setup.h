// The settings panel opened from the game's menu button: slides in from the left over a
// scrolling page of 27 buttons that change the record's options or open services and
// screens. Reports 3 (back) or 2 (home).
#pragma once
#include <functional>
#include <vector>

#include "popups/MenuCommon.h"
#include "presentation/ZemLayer.h"

class CPopup_Setup : public ZemLayer {
  public:
    static constexpr int kBack = 3;
    static constexpr int kHome = 2;
    // The page: the help section under the picture of the settings, whose rows keep their
    // heights above it (Buttons() counts from the picture's bottom; help rows are below 0).
    static constexpr float kPictureHeight = 3018;
    static constexpr float kHelpHeight = 420;
    static constexpr float kContentHeight = kPictureHeight + kHelpHeight;
    // Blank room above the page picture, under the fixed menu bar (its height), so the panel
    // opens with the first header in view.
    static constexpr float kTopGap = 160;
    // A press on a page button is dropped once the finger has moved this far vertically.
    static constexpr float kScrollDrop = 161;
    static constexpr int kMarkTag = 1001;
    static constexpr int kTagBack = 1;
    static constexpr int kTagHome = 2;
    static constexpr int kTagInfo = 3;
    static constexpr int kTagPrivacyOptions = 4;
    static constexpr int kStatePrivacyOptions = 3;
    static constexpr int kStateChild = 5;
    static constexpr const char* kInfoToast = "5판마다, 레벨 클리어 시 게임 데이터가 서버에 저장됩니다.";

    enum Tag {
        kSoundOn = 100,
        kSoundOff,
        kSpeed4,
        kSpeed3,
        kSpeed2,
        kSpeed1,
        kBackground1,
        kBackground5 = kBackground1 + 4,
        kCloudSave,
        kCloudLoad,
        kAutoSave,
        kLeaderBoards,
        kAchievements,
        kStatistics,
        kMissionOn,
        kMissionOff,
        kJoker3,
        kJoker2,
        kJoker0,
        kStore,
        kMoreApps,
        kShare,
        kPrivacy,
        kRating,
        kDetailsOn,
        kDetailsOff,
        kRules,
        kLastTag = kRules,
    };

    struct ButtonRow {
        int tag;
        int picture;
        int mark; // 0: none
        float x, y;
    };
    static const std::vector<ButtonRow>& Buttons();

    static CPopup_Setup* create(std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    PlayerPrompt Prompt() const override;
    void onExitCC() override;
    // The page scrolls only while the panel takes input (not under a child screen, the busy
    // indicator or while sliding).
    void update(float dt) override;
    void Close() override;
    void Make_Display();
    void MakeHelpSection(eng::Node* page);
    // Marks, cursor and switch picture from the record.
    void UpdateMarks();

    // The page button of a tag (100..126), or the fixed ones (kTagBack .. kTagPrivacyOptions).
    eng::Node* ButtonForTag(int tag) const;
    bool IsMarkShown(int tag) const;
    // Whether a design point lies on the fixed menu bar over the page.
    bool IsOnMenuBar(eng::Vec2 p) const;

    eng::Node* m_pPanel = nullptr;
    eng::ScrollView* m_pScroll = nullptr;
    eng::Node* m_pMenuBar = nullptr;
    eng::Node* m_pBackButton = nullptr;
    eng::Node* m_pHomeButton = nullptr;
    eng::Node* m_pInfoMark = nullptr;
    eng::Node* m_pPrivacyOptions = nullptr; // null when not offered
    eng::Sprite* m_pCursor = nullptr;
    eng::Sprite* m_pAutoSaveSwitch = nullptr;
    std::vector<eng::Node*> m_buttons; // by tag - 100
    int m_iPressTag = -1;
    float m_fTouchDownY = 0;
    bool m_bPrivacyOptions = false;
    int m_iResult = kBack;

  private:
    void Act(int tag);
    void SetBackground(int number);
    void SaveChoice();
    void OpenChild(ZemLayer* child);
    void OpenServiceBoard(int kind);
    void SlideAway(int result);
    menu::AliveToken m_alive;
};
