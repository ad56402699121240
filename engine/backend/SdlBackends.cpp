// The two backends that draw: into a resizable window, or into a memory surface.
#include <SDL_image.h>

#include <cstdio>

#include "engine/backend/Backends.h"
#include "engine/backend/MixerAudio.h"
#include "engine/backend/SdlRenderer.h"
#include "engine/backend/TextLayout.h"

namespace eng::backend {

namespace {

std::string sdlError() { return SDL_GetError(); }

class DrawingBackend : public Backend {
  public:
    explicit DrawingBackend(std::shared_ptr<RenderContext> context) : m_context(context), m_renderer(context) {}

    Texture2D* loadTexture(const std::string& fullPath) override { return loadSurfaceTexture(fullPath, m_context); }

    Texture2D* renderText(const std::string& fontFullPath, float size, const std::string& utf8, int align) override {
        TTF_Font* font = openFont(fontFullPath, size);
        if (!font) return nullptr;
        TextLayout layout = layoutText(font, utf8, align);
        std::unique_ptr<Texture2D::Pixels> pixels;
        if (SDL_Surface* surface = renderTextSurface(font, layout)) {
            auto sp = std::make_unique<SurfacePixels>(surface);
            textureFor(*sp, m_context);
            pixels = std::move(sp);
        }
        return new Texture2D(layout.width, layout.height, std::move(pixels));
    }

    Renderer& renderer() override { return m_renderer; }

  protected:
    std::shared_ptr<RenderContext> m_context;
    SdlRenderer m_renderer;
};

class OffscreenBackend : public DrawingBackend {
  public:
    using DrawingBackend::DrawingBackend;

    std::unique_ptr<AudioDevice> createAudio() override { return nullptr; }
    void pollInput(std::vector<InputEvent>&) override {}
    void beginFrame() override { m_renderer.beginFrame(m_context->target->w, m_context->target->h); }
    void endFrame() override { SDL_RenderPresent(m_context->renderer); }
    bool savePNG(const std::string& path) override {
        SDL_RenderFlush(m_context->renderer);
        if (IMG_SavePNG(m_context->target, path.c_str()) != 0) {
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
    using DrawingBackend::DrawingBackend;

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
    void endFrame() override { SDL_RenderPresent(m_context->renderer); }

    // Reads the frame drawn so far; call before endFrame (the presented buffer is undefined).
    bool savePNG(const std::string& path) override {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(m_context->renderer, &w, &h);
        SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        bool ok = shot &&
                  SDL_RenderReadPixels(m_context->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                       shot->pitch) == 0 &&
                  IMG_SavePNG(shot, path.c_str()) == 0;
        if (!ok) std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), SDL_GetError());
        if (shot) SDL_FreeSurface(shot);
        return ok;
    }
    bool realTime() const override { return true; }

  private:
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
};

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

std::unique_ptr<Backend> createWindowBackend(const RunOptions& options, std::string& error) {
    auto context = std::make_shared<RenderContext>();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = "cannot open a window: " + sdlError();
        return nullptr;
    }
    context->ownsVideo = true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    int w = options.windowWidth > 0 ? options.windowWidth : 540;
    int h = options.windowHeight > 0 ? options.windowHeight : 900;
    context->window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                       SDL_WINDOW_RESIZABLE);
    if (!context->window) {
        error = "cannot open a window: " + sdlError();
        return nullptr;
    }
    context->renderer = SDL_CreateRenderer(context->window, -1, SDL_RENDERER_ACCELERATED);
    if (!context->renderer) context->renderer = SDL_CreateRenderer(context->window, -1, SDL_RENDERER_SOFTWARE);
    if (!context->renderer) {
        error = "cannot open a window: " + sdlError();
        return nullptr;
    }
    return std::make_unique<WindowBackend>(context);
}

} // namespace eng::backend
