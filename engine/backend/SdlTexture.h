// Pixel storage of the drawing backends: the picture as an SDL surface, plus the texture
// made from it for one renderer. The renderer may go away before the picture (the texture
// cache outlives a backend), so the picture only destroys its texture while that renderer lives.
#pragma once
#include <SDL.h>

#include <memory>

#include "engine/Texture.h"

namespace eng::backend {

// Owns an SDL renderer (and with it every texture made for it) and what it draws into:
// a window or a memory surface. Torn down in the order SDL needs.
struct RenderContext {
    SDL_Renderer* renderer = nullptr;
    SDL_Window* window = nullptr;
    SDL_Surface* target = nullptr;
    bool ownsVideo = false; // SDL's video subsystem was started for this context

    RenderContext() = default;
    RenderContext(const RenderContext&) = delete;
    RenderContext& operator=(const RenderContext&) = delete;
    ~RenderContext() {
        if (renderer) SDL_DestroyRenderer(renderer);
        if (window) SDL_DestroyWindow(window);
        if (target) SDL_FreeSurface(target);
        if (ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

struct SurfacePixels : Texture2D::Pixels {
    SDL_Surface* surface = nullptr; // owned; ARGB8888
    SDL_Texture* texture = nullptr; // belongs to `owner`'s renderer
    std::weak_ptr<RenderContext> owner;

    explicit SurfacePixels(SDL_Surface* s) : surface(s) {}
    SurfacePixels(const SurfacePixels&) = delete;
    SurfacePixels& operator=(const SurfacePixels&) = delete;
    ~SurfacePixels() override {
        dropTexture();
        if (surface) SDL_FreeSurface(surface);
    }
    void dropTexture() {
        if (texture && !owner.expired()) SDL_DestroyTexture(texture);
        texture = nullptr;
        owner.reset();
    }
};

// The surface as a texture of `context`'s renderer, made on first use (null on failure).
SDL_Texture* textureFor(SurfacePixels& pixels, const std::shared_ptr<RenderContext>& context);

// A picture file as a texture with pixels; null if unreadable.
Texture2D* loadSurfaceTexture(const std::string& fullPath, const std::shared_ptr<RenderContext>& context);

} // namespace eng::backend
