// Achievements and leaderboards of the desktop, kept in a small text file in the writable folder,
// one line each: "achievement <id> <progress> <unlocked 0|1>" or "leaderboard <id> <value>".
#pragma once
#include <cstdint>
#include <map>
#include <string>

class DesktopGameService {
  public:
    static constexpr const char* kFileName = "gameservice.txt";

    struct Achievement {
        int progress = 0;
        bool unlocked = false;
    };

    // Reads the file of the writable folder; a missing file or bad lines give nothing.
    static DesktopGameService load();
    // Written to a temporary file and renamed over the old one, so a failed write loses nothing.
    bool save() const;
    bool saveTo(const std::string& path) const;

    // Each returns whether anything changed.
    bool unlockAchievement(int id);
    // Progress: the highest value reported stays.
    bool reportAchievement(int id, int value);
    // The best value submitted stays.
    bool submitLeaderBoard(int id, int64_t value);

    bool isAchievementUnlocked(int id) const;
    int achievementProgress(int id) const; // 0 when never reported
    bool hasLeaderBoard(int id) const;
    int64_t leaderBoardValue(int id) const; // 0 when never submitted
    const std::map<int, Achievement>& achievements() const { return m_achievements; }
    const std::map<int, int64_t>& leaderBoards() const { return m_leaderBoards; }

    static std::string filePath();

  private:
    std::map<int, Achievement> m_achievements;
    std::map<int, int64_t> m_leaderBoards;
};
