/*
 * Holds achievements and leaderboards in two maps ordered by id and turns them into lines of text
 * and back. load() fills a new object from the file in the writable folder; a line it cannot parse
 * is passed over. The reporting methods change memory only and tell whether anything changed, so
 * after a true the caller still has to call save() or saveTo() for it to reach the disk.
 */
#include "platform/desktop/DesktopGameService.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/FileUtils.h"
#include "util/TxUtil.h"

std::string DesktopGameService::filePath() { return eng::FileUtils::getInstance().getWritablePath() + kFileName; }

DesktopGameService DesktopGameService::load() {
    DesktopGameService service;
    std::ifstream in(filePath());
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        int id = 0;
        // A blank line, or one whose id is not a number, is skipped and reading goes on with the
        // next.
        if (!(fields >> kind >> id)) continue;
        if (kind == "achievement") {
            Achievement a;
            int unlocked = 0;
            // Both numbers must parse before anything is stored, so a cut line such as
            // "achievement 4 30" leaves no entry. If an id comes twice, the later line wins.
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

bool DesktopGameService::save() const { return saveTo(filePath()); }

bool DesktopGameService::saveTo(const std::string& path) const {
    // Built as one text and written at once: a round writes the file about twice.
    // Numbers are put straight into it, not through a string each.
    std::string text;
    text.reserve(32 * (m_achievements.size() + m_leaderBoards.size()));
    auto number = [&text](auto value) {
        // The longest int64_t, "-9223372036854775808", has 20 characters, so 24 hold any value and
        // the error code of to_chars needs no check.
        char digits[24];
        text.append(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    };
    for (const auto& [id, a] : m_achievements) {
        text += "achievement ";
        number(id);
        text += ' ';
        number(a.progress);
        text += a.unlocked ? " 1\n" : " 0\n";
    }
    for (const auto& [id, value] : m_leaderBoards) {
        text += "leaderboard ";
        number(id);
        text += ' ';
        number(value);
        text += '\n';
    }
    // Written as the record is: synced in play, swapped in without a sync in a simulation.
    return TxUtil::SaveFileAt(path, reinterpret_cast<const unsigned char*>(text.data()),
                              static_cast<long>(text.size()));
}

bool DesktopGameService::unlockAchievement(int id) {
    // An existing entry is left as it is, so progress reported before survives the unlocking; a
    // new one starts at progress 0.
    auto [it, added] = m_achievements.try_emplace(id);
    if (it->second.unlocked) return false;
    it->second.unlocked = true;
    return true;
}

bool DesktopGameService::reportAchievement(int id, int value) {
    auto [it, added] = m_achievements.try_emplace(id);
    // A first report counts as a change even at 0, because it creates the entry. Reports of 5, 3
    // and 8 return true, false and true and leave 8.
    if (!added && value <= it->second.progress) return false;
    it->second.progress = std::max(it->second.progress, value);
    return true;
}

bool DesktopGameService::submitLeaderBoard(int id, int64_t value) {
    // The first score is stored whatever its value, even a negative one; later ones must be
    // strictly higher.
    auto [it, added] = m_leaderBoards.try_emplace(id, value);
    if (added) return true;
    if (value <= it->second) return false;
    it->second = value;
    return true;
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
