// The two backends that draw: into a resizable window, or into a memory surface.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/backend/Backends.h"
#include "engine/backend/ImageLibrary.h"
#include "engine/backend/MixerAudio.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/backend/TextLayout.h"

namespace eng::backend {

namespace {

std::string sdlError() { return SDL_GetError(); }

class DrawingBackend : public Backend {
  public:
    DrawingBackend(std::shared_ptr<RenderContext> context, bool decodeAtLoad)
        : m_context(context), m_renderer(context), m_decodeAtLoad(decodeAtLoad) {}

    Texture2D* loadTexture(const std::string& fullPath) override {
        return loadSurfaceTexture(fullPath, m_context, m_decodeAtLoad);
    }

    Texture2D* renderText(const std::string& fontFullPath, float size, const std::string& utf8, int align) override {
        TTF_Font* font = openFont(fontFullPath, size);
        if (!font) return nullptr;
        TextLayout layout = layoutText(font, utf8, align);
        std::unique_ptr<Texture2D::Pixels> pixels;
        if (SDL_Surface* surface = renderTextSurface(font, layout)) {
            auto again = [fontFullPath, size, utf8, align]() -> SDL_Surface* {
                TTF_Font* f = openFont(fontFullPath, size);
                return f ? renderTextSurface(f, layoutText(f, utf8, align)) : nullptr;
            };
            auto sp = std::make_unique<SurfacePixels>(surface, again);
            textureFor(*sp, m_context);
            pixels = std::move(sp);
        }
        return new Texture2D(layout.width, layout.height, std::move(pixels));
    }

    Renderer& renderer() override { return m_renderer; }

  protected:
    // Pictures no scene holds keep their pixels up to this much, for the next scene that
    // wants them; beyond it the longest unused are read again when next needed.
    void trimPictures() { TextureCache::getInstance().trimUnused(m_keptUnusedPictureBytes); }
    size_t m_keptUnusedPictureBytes = 8u << 20;

    std::shared_ptr<RenderContext> m_context;
    SdlRenderer m_renderer;
    // The window draws every frame and has every picture ready for its first; offscreen
    // draws only the frames it saves, and decodes a picture when one of those first shows it.
    bool m_decodeAtLoad;
};

class OffscreenBackend : public DrawingBackend {
  public:
    // Offscreen draws a frame only for a shot, seconds of game time apart: what it keeps
    // between shots would mostly wait for nothing.
    explicit OffscreenBackend(std::shared_ptr<RenderContext> context) : DrawingBackend(std::move(context), false) {
        m_keptUnusedPictureBytes = 2u << 20;
        m_renderer.keepScaledFor(2);
    }

    std::unique_ptr<AudioDevice> createAudio() override { return nullptr; }
    void pollInput(std::vector<InputEvent>&) override {}
    void beginFrame() override { m_renderer.beginFrame(m_context->target->w, m_context->target->h); }
    void endFrame() override {
        m_renderer.render(true);
        SDL_RenderPresent(m_context->renderer);
        trimPictures();
    }
    bool savePNG(const std::string& path) override {
        m_renderer.render(true);
        SDL_RenderFlush(m_context->renderer);
        const ImageLibrary* img = imageLibrary();
        if (!img || img->savePNG(m_context->target, path.c_str()) != 0) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), IMG_GetError());
            return false;
        }
        return true;
    }
    bool realTime() const override { return false; }
};

KeyCode keyCodeOf(SDL_Keycode key) {
    switch (key) {
    case SDLK_ESCAPE:
    case SDLK_BACKSPACE:
    case SDLK_AC_BACK:
        return KeyCode::Back;
    case SDLK_MENU:
    case SDLK_APPLICATION:
        return KeyCode::Menu;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Enter;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_m:
        return KeyCode::Menu;
    case SDLK_a:
        return KeyCode::KeyA;
    case SDLK_h:
        return KeyCode::KeyH;
    case SDLK_LEFT:
        return KeyCode::Left;
    case SDLK_RIGHT:
        return KeyCode::Right;
    case SDLK_UP:
        return KeyCode::Up;
    case SDLK_DOWN:
        return KeyCode::Down;
    case SDLK_KP_0:
        return KeyCode::Digit0;
    default:
        if (key >= SDLK_0 && key <= SDLK_9) return KeyCode((int)KeyCode::Digit0 + (key - SDLK_0));
        if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return KeyCode((int)KeyCode::Digit1 + (key - SDLK_KP_1));
        return KeyCode::Unknown;
    }
}

class WindowBackend : public DrawingBackend {
  public:
    WindowBackend(std::shared_ptr<RenderContext> context, bool fullscreen) : DrawingBackend(std::move(context), true) {
        // Any window shape shows the whole design area at its proportions.
        m_renderer.setLetterbox(true);
        rememberWindowed();
        if (fullscreen) toggleFullscreen();
    }

    std::unique_ptr<AudioDevice> createAudio() override { return openMixerAudio(); }

    void pollInput(std::vector<InputEvent>& out) override {
        SDL_Event e;
        while (SDL_PollEvent(&e))
            translate(e, out);
    }

    void beginFrame() override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_context->renderer, &w, &h);
        m_renderer.beginFrame(w, h);
    }
    // A frame like the one on screen is neither drawn nor presented: an idle table costs
    // only the walk that records it.
    void endFrame() override {
        if (m_renderer.render(false)) SDL_RenderPresent(m_context->renderer);
        trimPictures();
    }

    // Reads the frame drawn so far; call before endFrame (the presented buffer is undefined).
    bool savePNG(const std::string& path) override {
        m_renderer.render(true);
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_context->renderer, &w, &h);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        const ImageLibrary* img = imageLibrary();
        bool ok = img && shot &&
                  SDL_RenderReadPixels(m_context->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                       shot->pitch) == 0 &&
                  img->savePNG(shot, path.c_str()) == 0;
        if (!ok) std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), SDL_GetError());
        if (shot) SDL_FreeSurface(shot);
        return ok;
    }
    bool realTime() const override { return true; }

    bool windowPlace(WindowPlace& out) const override {
        out = m_windowed;
        out.fullscreen = isFullscreen();
        if (!out.fullscreen) {
            SDL_GetWindowPosition(m_context->window, &out.x, &out.y);
            SDL_GetWindowSize(m_context->window, &out.width, &out.height);
        }
        return true;
    }

  private:
    bool isFullscreen() const { return (SDL_GetWindowFlags(m_context->window) & SDL_WINDOW_FULLSCREEN) != 0; }

    // The place to return to from full screen.
    void rememberWindowed() {
        if (isFullscreen()) return;
        SDL_GetWindowPosition(m_context->window, &m_windowed.x, &m_windowed.y);
        SDL_GetWindowSize(m_context->window, &m_windowed.width, &m_windowed.height);
    }

    void toggleFullscreen() {
        bool to = !isFullscreen();
        if (to) rememberWindowed();
        SDL_SetWindowFullscreen(m_context->window, to ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        m_renderer.invalidate(2);
    }

    // F11 and Alt+Enter belong to the window, not the game.
    bool windowKey(const SDL_KeyboardEvent& k) {
        bool altEnter = (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER) && (k.keysym.mod & KMOD_ALT);
        if (k.keysym.sym != SDLK_F11 && !altEnter) {
            if (k.type == SDL_KEYUP && (k.keysym.sym == SDLK_RETURN || k.keysym.sym == SDLK_KP_ENTER) &&
                m_swallowEnterUp) {
                m_swallowEnterUp = false;
                return true; // the release of the Enter that toggled
            }
            return false;
        }
        if (k.type == SDL_KEYDOWN && !k.repeat) {
            toggleFullscreen();
            m_swallowEnterUp = altEnter;
        }
        return true;
    }

    void windowEvent(const SDL_WindowEvent& w) {
        switch (w.event) {
        case SDL_WINDOWEVENT_MOVED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            rememberWindowed();
            // A GL drawable may take its new size only at the next present: draw twice.
            m_renderer.invalidate(2);
            break;
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            m_renderer.invalidate();
            break;
        default:
            break;
        }
    }

    Vec2 designPoint(int x, int y) const {
        DesignMapping m = m_renderer.mapping();
        SDL_GetWindowSize(m_context->window, &m.pixelsWide, &m.pixelsHigh);
        if (m.pixelsWide <= 0 || m.pixelsHigh <= 0) return {};
        return m.toDesign({(float)x, (float)y});
    }

    void translate(const SDL_Event& e, std::vector<InputEvent>& out) {
        switch (e.type) {
        case SDL_QUIT:
            out.push_back({InputEvent::Quit, {}});
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) out.push_back({InputEvent::Quit, {}});
            windowEvent(e.window);
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT && !m_mouseDown) {
                m_mouseDown = true;
                out.push_back({InputEvent::TouchDown, designPoint(e.button.x, e.button.y)});
            }
            break;
        case SDL_MOUSEMOTION:
            if (m_mouseDown) out.push_back({InputEvent::TouchMove, designPoint(e.motion.x, e.motion.y)});
            break;
        case SDL_MOUSEWHEEL: {
            int x = 0, y = 0;
            SDL_GetMouseState(&x, &y);
            InputEvent ev{InputEvent::Scroll, designPoint(x, y)};
            ev.notches = (float)(e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y);
            if (ev.notches != 0) out.push_back(ev);
            break;
        }
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT && m_mouseDown) {
                m_mouseDown = false;
                out.push_back({InputEvent::TouchUp, designPoint(e.button.x, e.button.y)});
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (windowKey(e.key)) break;
            // Ctrl+Q ends the game as closing the window does.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) {
                out.push_back({InputEvent::Quit, {}});
                break;
            }
            KeyCode key = keyCodeOf(e.key.keysym.sym);
            if (key == KeyCode::Unknown || e.key.repeat) break;
            InputEvent ev{InputEvent::Key, {}};
            ev.key = key;
            ev.pressed = e.type == SDL_KEYDOWN;
            out.push_back(ev);
            break;
        }
        default:
            break;
        }
    }

    bool m_mouseDown = false;
    bool m_swallowEnterUp = false;
    WindowPlace m_windowed;
};

constexpr int kDisplayAttempts = 10;
constexpr Uint32 kDisplayRetryMs = 200;

// SDL's stand-in drivers accept a window and show it nowhere.
bool showsWindows(const char* driver) {
    return driver && SDL_strcasecmp(driver, "offscreen") != 0 && SDL_strcasecmp(driver, "dummy") != 0;
}

} // namespace

std::unique_ptr<Backend> createOffscreenBackend(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "the offscreen size must be positive";
        return nullptr;
    }
    auto context = std::make_shared<RenderContext>();
    context->target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!context->target) {
        error = "cannot create the offscreen surface: " + sdlError();
        return nullptr;
    }
    context->renderer = SDL_CreateSoftwareRenderer(context->target);
    if (!context->renderer) {
        error = "cannot create the offscreen renderer: " + sdlError();
        return nullptr;
    }
    return std::make_unique<OffscreenBackend>(context);
}

WindowPlace chooseWindowPlace(const RunOptions& options, const std::vector<SDL_Rect>& usable) {
    constexpr int kMinWidth = 120, kMinHeight = 200;
    if (options.hasPlace && options.place.width >= kMinWidth && options.place.height >= kMinHeight) {
        const WindowPlace& p = options.place;
        SDL_Point centre{p.x + p.width / 2, p.y + p.height / 2};
        for (const SDL_Rect& u : usable) {
            if (u.w < kMinWidth || u.h < kMinHeight || !SDL_PointInRect(&centre, &u)) continue;
            WindowPlace kept = p;
            kept.width = std::min(p.width, u.w);
            kept.height = std::min(p.height, u.h);
            kept.x = std::clamp(p.x, u.x, u.x + u.w - kept.width);
            kept.y = std::clamp(p.y, u.y, u.y + u.h - kept.height);
            return kept;
        }
    }
    int w = options.windowWidth > 0 ? options.windowWidth : 540;
    int h = options.windowHeight > 0 ? options.windowHeight : 900;
    WindowPlace place{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                      options.hasPlace && options.place.fullscreen};
    if (!options.fitToDisplay || usable.empty() || usable[0].w <= 0 || usable[0].h <= 0) return place;
    const SDL_Rect& u = usable[0];
    // Room is left for the title bar and the panels the usable area may not count.
    double shrink = std::min({1.0, 0.9 * u.h / h, 0.9 * u.w / w});
    place.width = std::max(1, (int)(w * shrink));
    place.height = std::max(1, (int)(h * shrink));
    place.x = u.x + (u.w - place.width) / 2;
    place.y = u.y + (u.h - place.height) / 2;
    return place;
}

std::unique_ptr<Backend> createWindowBackend(const RunOptions& options, std::string& error) {
    auto context = std::make_shared<RenderContext>();
    // A display that is named but does not answer (a busy or starting X server refuses the
    // connection) makes SDL fall back to a driver that shows nothing: ask it again for a moment
    // before giving up. A driver chosen by name is taken at its word.
    const bool displayNamed =
        (std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) && !std::getenv("SDL_VIDEODRIVER");
    for (int attempt = 0;; ++attempt) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = "cannot open a window: " + sdlError();
            return nullptr;
        }
        if (showsWindows(SDL_GetCurrentVideoDriver()) || !displayNamed || attempt == kDisplayAttempts - 1) break;
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SDL_Delay(kDisplayRetryMs);
    }
    context->ownsVideo = true;
    if (!showsWindows(SDL_GetCurrentVideoDriver())) {
        error = std::string("no display (SDL's video driver \"") +
                (SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none") + "\" shows nothing)";
        return nullptr;
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The software renderer presents its picture straight to the window; otherwise SDL would
    // load a GL stack only to copy it there (about 90 MB and twice the CPU under a virtual display).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    std::vector<SDL_Rect> usable;
    for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
        SDL_Rect r;
        if (SDL_GetDisplayUsableBounds(i, &r) == 0) usable.push_back(r);
    }
    WindowPlace place = chooseWindowPlace(options, usable);
    context->window =
        SDL_CreateWindow(options.title.c_str(), place.x, place.y, place.width, place.height, SDL_WINDOW_RESIZABLE);
    if (!context->window) {
        error = "cannot open a window: " + sdlError();
        return nullptr;
    }
    SDL_SetWindowMinimumSize(context->window, 120, 200);
    context->renderer = SDL_CreateRenderer(context->window, -1, SDL_RENDERER_ACCELERATED);
    if (!context->renderer) context->renderer = SDL_CreateRenderer(context->window, -1, SDL_RENDERER_SOFTWARE);
    if (!context->renderer) {
        error = "cannot open a window: " + sdlError();
        return nullptr;
    }
    return std::make_unique<WindowBackend>(context, place.fullscreen);
}

} // namespace eng::backend
