// Where files are: the read-only asset folder and the app's writable folder.
#pragma once
#include <string>

namespace eng {

class FileUtils {
  public:
    static FileUtils& getInstance();
    void setAssetRoot(const std::string& dir); // ends with '/'
    const std::string& getAssetRoot() const { return m_assetRoot; }
    std::string fullPathForFilename(const std::string& relative) const; // asset root + relative
    bool isFileExist(const std::string& fullPath) const;
    // The writable folder, ending with '/'; created on first use.
    void setWritablePath(const std::string& dir);
    const std::string& getWritablePath() const { return m_writable; }
    // Counts the calls of setWritablePath: what was read from the folder may be kept while
    // this stays the same, without comparing the paths.
    unsigned long getWritablePathChanges() const { return m_writableChanges; }
    static bool createDirectories(const std::string& dir);

    // Defaults: assets beside the executable ("<exe dir>/assets/") or in the installed data
    // folder; writable: $XDG_DATA_HOME/<app>/ or ~/.local/share/<app>/.
    static std::string defaultAssetRoot();
    static std::string defaultWritablePath(const std::string& appName);

  private:
    std::string m_assetRoot, m_writable;
    unsigned long m_writableChanges = 0;
};

} // namespace eng
