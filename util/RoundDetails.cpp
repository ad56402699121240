#include "util/RoundDetails.h"

#include <string>

#include "engine/FileUtils.h"
#include "util/DesktopSettings.h"

namespace RoundDetails {

bool Shown() {
    // The board's displays ask several hundred times a round: the stored choice is read again
    // only when the settings or the writable folder changed.
    static bool known = false, shown = true;
    static unsigned long generation = 0;
    static std::string folder;
    const std::string& now = eng::FileUtils::getInstance().getWritablePath();
    if (!known || generation != DesktopSettings::Generation() || folder != now) {
        shown = DesktopSettings::GetInt(kKey, 1, 0, 1) == 1;
        generation = DesktopSettings::Generation(); // after the read, which may have loaded the file
        folder = now;
        known = true;
    }
    return shown;
}

bool SetShown(bool on) { return DesktopSettings::SetInt(kKey, on ? 1 : 0); }

} // namespace RoundDetails
