// The desktop's own view of the game service: the leaderboard values or the achievements that
// the desktop provider keeps in its file, on a scrolling panel that slides in like the
// statistics. Opened by the settings when the desktop provider answers the Java layer.
// Reports 3 when closed by its back button or the back key.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "popups/MenuCommon.h"

class DesktopGameService;

class CPopup_ServiceBoard : public MenuPagePopup {
  public:
    enum Kind { kLeaderBoards = 0, kAchievements = 1 };
    static constexpr int kLeaderBoardCount = 6;

    struct Row {
        std::string name;
        std::string value;
        bool done = false; // an unlocked achievement
        int id = 0;        // the board or achievement
        std::string what;  // what earns an achievement
    };
    // The desktop's achievements: what each is called, what earns it, and the reported value
    // that completes it (1 for those the game unlocks outright).
    struct Achievement {
        int id;
        const char* name;
        const char* what;
        int goal;
    };
    static const std::vector<Achievement>& Achievements();
    static const Achievement* FindAchievement(int id);

    // What the panel lists for the service's current contents.
    static std::vector<Row> RowsFor(int kind, const DesktopGameService& service);
    static const char* LeaderBoardName(int id); // 1..6, "" otherwise
    // Whether the installed Java layer is the desktop provider (whose file these panels read).
    static bool IsAvailable();

    // `focusBoard` (1..6) marks one leaderboard, the one a notice's ranking button asked for.
    static CPopup_ServiceBoard* create(int kind, std::function<void(int)> callback, int focusBoard = 0);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void Make_Display();

    int m_iKind = kLeaderBoards;
    int m_iFocusBoard = 0;
    bool m_bNothingReported = false;
    std::vector<Row> m_rows;

  protected:
    const std::function<void(int)>& Callback() const override { return _successCallback; }
};
