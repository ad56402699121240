/*
 * Joins file names onto an asset folder and keeps a writable folder, both held as strings in one
 * shared object. The setters end each non-empty folder with '/', so a name can be appended
 * directly. The two default functions only work out a path; it takes effect once passed to a
 * setter.
 */
#include "engine/FileUtils.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string dir) {
    // Empty stays empty: a lone '/' would turn relative names into paths from the filesystem root.
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

} // namespace

FileUtils& FileUtils::getInstance() {
    static FileUtils instance;
    return instance;
}

void FileUtils::setAssetRoot(const std::string& dir) { m_assetRoot = withSlash(dir); }

std::string FileUtils::fullPathForFilename(const std::string& relative) const {
    if (!relative.empty() && relative[0] == '/') return relative;
    return m_assetRoot + relative;
}

bool FileUtils::isFileExist(const std::string& fullPath) const {
    std::error_code ec;
    // With ec, a failed lookup gives false instead of throwing; a directory gives false too.
    return !fullPath.empty() && fs::is_regular_file(fullPath, ec);
}

void FileUtils::setWritablePath(const std::string& dir) {
    m_writable = withSlash(dir);
    ++m_writableChanges;
    if (!m_writable.empty()) createDirectories(m_writable);
}

bool FileUtils::createDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    fs::create_directories(dir, ec);
    // create_directories returns false for a folder that already exists, so the result comes from
    // looking at the folder itself.
    return fs::is_directory(dir, ec);
}

std::string FileUtils::defaultAssetRoot() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path beside = exe.parent_path() / "assets";
        if (fs::is_directory(beside, ec)) return withSlash(beside.string());
        // Installed under a prefix: PREFIX/bin/gostop beside PREFIX/share/gostop-morabi/assets.
        fs::path installed = exe.parent_path().parent_path() / "share" / "gostop-morabi" / "assets";
        if (fs::is_directory(installed, ec)) return withSlash(installed.string());
    }
    return "/usr/share/gostop-morabi/assets/";
}

std::string FileUtils::defaultWritablePath(const std::string& appName) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored; "/data" with app "x" gives "/data/x/".
    if (xdg && *xdg == '/') return withSlash(withSlash(xdg) + appName);
    const char* home = std::getenv("HOME");
    std::string base = (home && *home) ? std::string(home) : std::string();
    if (base.empty()) {
        // No HOME (a service or a stripped environment): the account's home folder.
        const passwd* pw = getpwuid(getuid());
        base = (pw && pw->pw_dir && *pw->pw_dir) ? std::string(pw->pw_dir) : std::string("/tmp");
    }
    return withSlash(withSlash(base) + ".local/share/" + appName);
}

} // namespace eng
