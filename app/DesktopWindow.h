// The window's size and place, kept in the desktop settings from one run to the next.
#pragma once
#include "engine/Backend.h"

namespace DesktopWindow {

// Where the window was when the last window run ended, for a run without a given size.
void Recall(eng::RunOptions& run);
// Keeps where the window is now; says so on stderr and returns false when it cannot be written.
bool Remember(const eng::Backend& backend);

} // namespace DesktopWindow
