// Pixel storage of the drawing backends: a texture made for one renderer from a decoded
// picture. The decoded surface is dropped once the texture exists, so a picture is kept only
// once; it is decoded again from its source only when another renderer needs it (the texture
// cache outlives a backend, and the picture only destroys its texture while that renderer lives).
#pragma once
#include <SDL.h>

#include <cstdint>
#include <functional>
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
    // Decodes the picture afresh (ARGB8888, caller owns); null when it cannot.
    using Source = std::function<SDL_Surface*()>;

    SDL_Surface* surface = nullptr; // owned; ARGB8888; null once the texture holds the pixels
    SDL_Texture* texture = nullptr; // belongs to `owner`'s renderer
    std::weak_ptr<RenderContext> owner;
    Source source;
    bool opaque = false;      // every pixel has full alpha: drawn untinted, it may be copied, not blended
    bool undecodable = false; // the source failed once; not tried (and warned about) every frame
    // Unique per picture for the life of the process, unlike its address: tells one frame's
    // drawing from the next.
    const uint64_t serial;

    SurfacePixels(SDL_Surface* s, Source src);
    SurfacePixels(const SurfacePixels&) = delete;
    SurfacePixels& operator=(const SurfacePixels&) = delete;
    ~SurfacePixels() override {
        dropTexture();
        if (surface) SDL_FreeSurface(surface);
    }
    void dropTexture() {
        if (texture && !owner.expired()) SDL_DestroyTexture(texture);
        texture = nullptr;
        textureBytes = 0;
        owner.reset();
    }
    // A fresh copy of the pixels (caller owns); null when they cannot be had again.
    SDL_Surface* decode();

    size_t residentBytes() const override;
    bool unload() override;
    size_t textureBytes = 0; // of `texture`
};

// The picture as a texture of `context`'s renderer, made on first use (null on failure).
SDL_Texture* textureFor(SurfacePixels& pixels, const std::shared_ptr<RenderContext>& context);

// A picture file as a texture with pixels; null if unreadable. Decoded now and made a texture
// of `context`'s renderer, or, without `decodeNow`, only checked by its header and decoded
// when first drawn (a run that draws few frames then holds only the pictures it drew).
Texture2D* loadSurfaceTexture(const std::string& fullPath, const std::shared_ptr<RenderContext>& context,
                              bool decodeNow = true);

// A picture file decoded to ARGB8888 (caller owns); null with a message if unreadable.
SDL_Surface* decodePicture(const std::string& fullPath);

} // namespace eng::backend
