/*
 * Carries the window's geometry between runs as five integer settings under "window.". Recall
 * fills the run options from them all or nothing, and Remember writes back the values that differ
 * from what is stored.
 */
#include "app/DesktopWindow.h"

#include <climits>
#include <cstdio>

#include "util/DesktopSettings.h"

namespace DesktopWindow {

namespace {

constexpr int kMaxSide = 16384;

} // namespace

void Recall(eng::RunOptions& run) {
    // Other backends, and runs that do not fit the display, keep their options untouched.
    if (run.kind != eng::BackendKind::Window || !run.fitToDisplay) return;
    eng::WindowPlace p;
    p.width = DesktopSettings::GetInt("window.w", 0, 1, kMaxSide);
    p.height = DesktopSettings::GetInt("window.h", 0, 1, kMaxSide);
    // Screen coordinates may be negative left of or above the first display.
    p.x = DesktopSettings::GetInt("window.x", INT_MIN, -kMaxSide, kMaxSide);
    p.y = DesktopSettings::GetInt("window.y", INT_MIN, -kMaxSide, kMaxSide);
    p.fullscreen = DesktopSettings::GetInt("window.fullscreen", 0, 0, 1) == 1;
    // The defaults 0 and INT_MIN lie outside the ranges asked for, so they mark an absent value.
    if (p.width == 0 || p.height == 0 || p.x == INT_MIN || p.y == INT_MIN) return;
    run.place = p;
    run.hasPlace = true;
}

bool Remember(const eng::Backend& backend) {
    eng::WindowPlace p;
    // No place to report counts as success, and nothing is written.
    if (!backend.windowPlace(p)) return true;
    const std::pair<const char*, int> values[] = {{"window.x", p.x},
                                                  {"window.y", p.y},
                                                  {"window.w", p.width},
                                                  {"window.h", p.height},
                                                  {"window.fullscreen", p.fullscreen ? 1 : 0}};
    bool ok = true;
    for (const auto& [key, value] : values) {
        if (DesktopSettings::GetInt(key, INT_MIN, INT_MIN + 1, INT_MAX) == value) continue; // nothing to write
        // SetInt stands before ok, so one failed write does not skip the later keys.
        ok = DesktopSettings::SetInt(key, value) && ok;
    }
    if (!ok)
        std::fprintf(stderr, "gostop: cannot keep the window's size and place in %s\n", DesktopSettings::kFileName);
    return ok;
}

} // namespace DesktopWindow
