#include "app/SaveFolder.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/FileUtils.h"
#include "util/TxUtil.h"

namespace {

constexpr const char* kAppFolder = "gostop-morabi";

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// A new empty folder of this run's own under the system's temporary folder.
bool makeTemporaryFolder(std::string& path, std::string& error) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "gostop-run-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        error = "cannot make a temporary save folder in '" + base.string() + "'";
        return false;
    }
    path = withSlash(buffer.data());
    return true;
}

} // namespace

bool SaveFolder::UsesPlayerRecord(const RunSettings& s) {
    return s.saveDir.empty() && s.kind == eng::BackendKind::Window && s.rounds == 0 && s.scriptPath.empty() &&
           s.deck.empty() && !s.seedGiven && s.fields.empty() && s.comLevel < 0 && s.userLevel < 0;
}

SaveFolder::Outcome SaveFolder::Open(const RunSettings& settings, std::string& error) {
    if (!settings.saveDir.empty()) {
        m_path = withSlash(settings.saveDir);
    } else if (UsesPlayerRecord(settings)) {
        m_path = eng::FileUtils::defaultWritablePath(kAppFolder);
    } else {
        if (!makeTemporaryFolder(m_path, error)) return Outcome::Failed;
        m_bTemporary = true;
    }
    if (!eng::FileUtils::createDirectories(m_path)) {
        error = "cannot create the save folder '" + m_path + "'";
        return Outcome::Failed;
    }
    std::string why;
    switch (FolderLock::Acquire(m_path, m_lock, &why)) {
    case FolderLock::Result::Busy:
        return Outcome::Busy;
    case FolderLock::Result::Failed:
        // A folder that cannot hold a lock file cannot take a record either; saving will say so.
        std::fprintf(stderr, "gostop: cannot lock the save folder (%s)\n", why.c_str());
        break;
    case FolderLock::Result::Locked:
        break;
    }
    eng::FileUtils::getInstance().setWritablePath(m_path);
    if (m_lock) TxUtil::RemoveLeftoverTemporaries();
    // A simulation's record is worth no sync per round; the player's play keeps every write.
    const bool durable = settings.rounds == 0 && !m_bTemporary;
    TxUtil::SetDurableWrites(durable);
    // Only a folder no one else writes into keeps older copies for the next writes to reuse.
    TxUtil::SetReuseReplacedFiles(!durable && m_lock);
    return Outcome::Ready;
}

SaveFolder::~SaveFolder() {
    TxUtil::SetReuseReplacedFiles(false);
    TxUtil::SetDurableWrites(true);
    m_lock.reset();
    if (m_bTemporary && !m_path.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
}
