#include "platform/desktop/DesktopGameService.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/FileUtils.h"

std::string DesktopGameService::filePath() { return eng::FileUtils::getInstance().getWritablePath() + kFileName; }

DesktopGameService DesktopGameService::load() {
    DesktopGameService service;
    std::ifstream in(filePath());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        int id = 0;
        if (!(fields >> kind >> id)) continue;
        if (kind == "achievement") {
            Achievement a;
            int unlocked = 0;
            if (fields >> a.progress >> unlocked) {
                a.unlocked = unlocked != 0;
                service.m_achievements[id] = a;
            }
        } else if (kind == "leaderboard") {
            int64_t value = 0;
            if (fields >> value) service.m_leaderBoards[id] = value;
        }
    }
    return service;
}

bool DesktopGameService::save() const {
    const std::string path = filePath();
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        for (const auto& [id, a] : m_achievements)
            out << "achievement " << id << ' ' << a.progress << ' ' << (a.unlocked ? 1 : 0) << '\n';
        for (const auto& [id, value] : m_leaderBoards)
            out << "leaderboard " << id << ' ' << value << '\n';
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

void DesktopGameService::unlockAchievement(int id) { m_achievements[id].unlocked = true; }

void DesktopGameService::reportAchievement(int id, int value) {
    Achievement& a = m_achievements[id];
    a.progress = std::max(a.progress, value);
}

void DesktopGameService::submitLeaderBoard(int id, int64_t value) {
    auto it = m_leaderBoards.find(id);
    if (it == m_leaderBoards.end())
        m_leaderBoards[id] = value;
    else
        it->second = std::max(it->second, value);
}

bool DesktopGameService::isAchievementUnlocked(int id) const {
    auto it = m_achievements.find(id);
    return it != m_achievements.end() && it->second.unlocked;
}

int DesktopGameService::achievementProgress(int id) const {
    auto it = m_achievements.find(id);
    return it == m_achievements.end() ? 0 : it->second.progress;
}

bool DesktopGameService::hasLeaderBoard(int id) const { return m_leaderBoards.count(id) != 0; }

int64_t DesktopGameService::leaderBoardValue(int id) const {
    auto it = m_leaderBoards.find(id);
    return it == m_leaderBoards.end() ? 0 : it->second;
}
