// The folder a run keeps its record in, for the run's life. Play in the window uses the
// player's folder; every other run (a simulation, a script, a stacked deck, a seed, --set, a
// fixed computer level, offscreen or headless) gets a fresh temporary folder, removed at the end,
// unless --save-dir names one. The folder is locked, so one folder serves one running game.
#pragma once
#include <memory>
#include <string>

#include "app/CommandLine.h"
#include "util/FolderLock.h"

class SaveFolder {
  public:
    enum class Outcome {
        Ready,  // the writable folder is set and locked (or cannot be locked: a warning said so)
        Busy,   // another running game holds the folder
        Failed, // the folder cannot be made; `error` says why
    };

    SaveFolder() = default;
    ~SaveFolder();
    SaveFolder(const SaveFolder&) = delete;
    SaveFolder& operator=(const SaveFolder&) = delete;

    // True when the run would use the player's own record folder.
    static bool UsesPlayerRecord(const RunSettings& settings);

    // Chooses, makes and locks the folder, sets it as the writable folder, removes temporary
    // files a killed earlier run left there and sets the durability of the record writes.
    Outcome Open(const RunSettings& settings, std::string& error);

    // The folder, with a trailing slash.
    const std::string& Path() const { return m_path; }
    bool IsTemporary() const { return m_bTemporary; }

  private:
    std::string m_path;
    bool m_bTemporary = false;
    std::unique_ptr<FolderLock> m_lock;
};
