#include "util/RoundDetails.h"

#include "util/DesktopSettings.h"

namespace RoundDetails {

bool Shown() { return DesktopSettings::GetInt(kKey, 1, 0, 1) == 1; }

bool SetShown(bool on) { return DesktopSettings::SetInt(kKey, on ? 1 : 0); }

} // namespace RoundDetails
