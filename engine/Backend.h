// The small interface each backend (window, offscreen, headless) implements, and the frame
// loop that runs the director over it.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Audio.h"
#include "Event.h"
#include "Renderer.h"
#include "Texture.h"

namespace eng {

struct InputEvent {
    enum Kind { TouchDown, TouchMove, TouchUp, Key, Quit, Scroll } kind;
    Vec2 location; // design coordinates
    KeyCode key = KeyCode::Unknown;
    bool pressed = false;
    float notches = 0; // Scroll: > 0 towards the top
};

// A window's place on the desktop: its inner area in screen coordinates, and whether it
// fills its display. When full screen, the rectangle is where it returns to.
struct WindowPlace {
    int x = 0, y = 0, width = 0, height = 0;
    bool fullscreen = false;
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Pictures: full pixels when the backend draws, only the size when headless.
    virtual Texture2D* loadTexture(const std::string& fullPath) = 0; // not autoreleased; null if unreadable
    // A TrueType text as a texture (white on transparent, multiply by colour); lines at '\n'.
    // The caller gets one reference (the same texture may go to several callers).
    virtual Texture2D* renderText(const std::string& fontFullPath, float size, const std::string& utf8,
                                  int align /*0 left, 1 centre, 2 right*/) = 0;
    virtual Renderer& renderer() = 0;
    virtual std::unique_ptr<AudioDevice> createAudio() = 0;
    virtual void pollInput(std::vector<InputEvent>& out) = 0;
    virtual void beginFrame() = 0;
    virtual void endFrame() = 0;                       // present
    virtual bool savePNG(const std::string& path) = 0; // the last frame
    // True when frames follow the wall clock (the window); false for the virtual clock.
    virtual bool realTime() const = 0;
    // Where the window is now (false when there is none), to be remembered for the next run.
    virtual bool windowPlace(WindowPlace&) const { return false; }
    // Waits until the next real-time frame is due, `seconds` from now; a browser waits for its
    // animation frame instead, so the page stays responsive.
    virtual void waitForFrame(double seconds);

    static Backend* current(); // the one in use
    static void setCurrent(Backend* b);
};

enum class BackendKind { Window, Offscreen, Headless };

struct RunOptions {
    BackendKind kind = BackendKind::Window;
    int windowWidth = 540, windowHeight = 900;
    // The window opens at `place` when that still lies on a display; otherwise, with
    // `fitToDisplay`, it is made to fit the display's usable area at the design's proportions.
    bool fitToDisplay = false;
    bool hasPlace = false;
    WindowPlace place;
    std::string title;
    double endAtSeconds = -1;                          // --for
    std::vector<std::pair<std::string, double>> shots; // --shot FILE@SECONDS
    // Virtual clock only: every frame is stepped, instead of passing at once the frames in
    // which nothing can happen.
    bool frameStep = false;
};

// Creates a backend; on failure returns null and sets `error` (e.g. no display).
std::unique_ptr<Backend> createBackend(const RunOptions& options, std::string& error);

// A request to end the program (the window closed, Ctrl+Q, or postQuit) runs this handler,
// then the loop stops; without one the loop just stops.
void setQuitHandler(std::function<void()> handler);
// Asks the running loop to quit at its next frame; safe inside a signal handler.
void postQuit();

// The frame loop: input -> dispatch -> director frame -> draw -> present, until the director
// ends, the window closes, the --for time passes, or the last shot is written. `perFrame`, if
// set, runs before each frame's input dispatch (drivers inject input there). On the virtual
// clock the loop passes quiet frames at once; with a perFrame it does so only when `quietFor`
// is given, which says for how many seconds of game time perFrame will go on doing nothing
// as long as nothing else changes (0: it acts now).
int runLoop(Backend& backend, const RunOptions& options, const std::function<void()>& perFrame = {},
            const std::function<double()>& quietFor = {});

} // namespace eng
