#include "util/RoundDetails.h"

#include <string>

#include "engine/FileUtils.h"
#include "util/DesktopSettings.h"

namespace RoundDetails {

namespace {

// Set up before anything runs, so the several hundred asks a round take no guard.
constinit bool s_known = false, s_shown = true;
constinit unsigned long s_generation = 0, s_folderChanges = 0;

} // namespace

bool Shown() {
    // The board's displays ask several hundred times a round: the stored choice is read again
    // only when the settings or the writable folder changed.
    const eng::FileUtils& files = eng::FileUtils::getInstance();
    if (s_known && s_generation == DesktopSettings::Generation() && s_folderChanges == files.getWritablePathChanges())
        return s_shown;
    s_folderChanges = files.getWritablePathChanges();
    s_shown = DesktopSettings::GetInt(kKey, 1, 0, 1) == 1;
    s_generation = DesktopSettings::Generation(); // after the read, which may have loaded the file
    s_known = true;
    return s_shown;
}

bool SetShown(bool on) { return DesktopSettings::SetInt(kKey, on ? 1 : 0); }

} // namespace RoundDetails
