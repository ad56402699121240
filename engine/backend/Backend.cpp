/*
 * Holds the backend in use and builds new ones from the run options. Building does not install:
 * the caller owns the result, passes its pointer to setCurrent, and must reset that before
 * destroying the backend.
 */
#include "engine/Backend.h"

#include <chrono>
#include <thread>

#include "engine/backend/Backends.h"

namespace eng {

namespace {

Backend* g_current = nullptr;

// Tests and tools that never set a backend still get sizes for pictures and texts.
Backend& fallbackHeadless() {
    // Built on first use and kept until the program exits.
    static std::unique_ptr<Backend> headless = backend::createHeadlessBackend();
    return *headless;
}

} // namespace

Backend* Backend::current() { return g_current ? g_current : &fallbackHeadless(); }

void Backend::setCurrent(Backend* b) { g_current = b; }

void Backend::waitForFrame(double seconds) {
    if (seconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

std::unique_ptr<Backend> createBackend(const RunOptions& options, std::string& error) {
    // Only the offscreen backend takes these defaulted sizes; the window one is given the options
    // unchanged.
    int w = options.windowWidth > 0 ? options.windowWidth : 540;
    int h = options.windowHeight > 0 ? options.windowHeight : 900;
    switch (options.kind) {
    case BackendKind::Window:
        return backend::createWindowBackend(options, error);
    case BackendKind::Offscreen:
        return backend::createOffscreenBackend(w, h, error);
    case BackendKind::Headless:
        return backend::createHeadlessBackend();
    }
    error = "unknown backend";
    return nullptr;
}

} // namespace eng
