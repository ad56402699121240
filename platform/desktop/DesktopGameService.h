// Achievements and leaderboards of the desktop, kept in a small text file in the writable folder:
// one line "achievement <id> <value>" or "leaderboard <id> <value>" each.
#pragma once
#include <cstdint>
#include <map>
#include <string>

class DesktopGameService {
  public:
    static constexpr const char* kFileName = "gameservice.txt";
    static constexpr int kUnlocked = -1; // the value of an achievement unlocked outright

    // Reads the file of the writable folder (missing or bad lines give nothing).
    static DesktopGameService load();
    bool save() const; // written to a temporary file and renamed over the old one

    void unlockAchievement(int id);
    // Progress: the highest value reported stays.
    void reportAchievement(int id, int value);
    // The best value submitted stays.
    void submitLeaderBoard(int id, int64_t value);

    bool isAchievementUnlocked(int id) const;
    int achievementValue(int id) const; // 0 when never reported
    bool hasLeaderBoard(int id) const;
    int64_t leaderBoardValue(int id) const;
    const std::map<int, int>& achievements() const { return m_achievements; }
    const std::map<int, int64_t>& leaderBoards() const { return m_leaderBoards; }

    static std::string filePath();

  private:
    std::map<int, int> m_achievements;
    std::map<int, int64_t> m_leaderBoards;
};
