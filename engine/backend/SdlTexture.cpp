/*
 * Turns picture files into textures whose pixels can be let go and decoded again. Loading either
 * decodes at once and makes the renderer's texture, or reads just the picture's size and leaves
 * the decoding for later. Both ways store a closure over the path as the pixels' source, and that
 * closure is what lets unload() free the memory and decode() bring the pixels back.
 */
#include "engine/backend/SdlTexture.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>

#include "engine/backend/ImageSize.h"

namespace eng::backend {

namespace {

uint64_t nextSerial() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
}

} // namespace

SurfacePixels::SurfacePixels(SDL_Surface* s, Source src) : surface(s), source(std::move(src)), serial(nextSerial()) {}

SDL_Surface* SurfacePixels::decode() {
    // A held surface is copied, so the caller can free the result while this object keeps its own.
    if (surface) return SDL_DuplicateSurface(surface);
    if (!source || undecodable) return nullptr;
    SDL_Surface* s = source();
    undecodable = !s;
    return s;
}

size_t SurfacePixels::residentBytes() const {
    return textureBytes + (surface ? (size_t)surface->pitch * surface->h : 0);
}

bool SurfacePixels::unload() {
    // Without a source the pixels could not be decoded again, so they are kept.
    if (!source) return false;
    dropTexture();
    if (surface) SDL_FreeSurface(surface);
    surface = nullptr;
    return true;
}

SDL_Surface* decodePicture(const std::string& fullPath) {
    std::string why;
    SDL_Surface* loaded = decodePicture(fullPath, why);
    if (!loaded) {
        std::fprintf(stderr, "cannot read the picture %s: %s\n", fullPath.c_str(), why.c_str());
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return argb;
}

Texture2D* loadSurfaceTexture(const std::string& fullPath, const std::shared_ptr<RenderContext>& context,
                              bool decodeNow) {
    if (!decodeNow) {
        PictureInfo info;
        std::string why;
        if (!readPictureInfo(fullPath, info, &why)) {
            std::fprintf(stderr, "cannot read the picture %s: %s\n", fullPath.c_str(), why.c_str());
            return nullptr;
        }
        auto pixels = std::make_unique<SurfacePixels>(nullptr, [fullPath] { return decodePicture(fullPath); });
        return new Texture2D(info.width, info.height, std::move(pixels), fullPath);
    }
    SDL_Surface* argb = decodePicture(fullPath);
    if (!argb) return nullptr;
    // Read before the surface is handed over: textureFor() may drop it once the texture exists.
    int w = argb->w, h = argb->h;
    auto pixels = std::make_unique<SurfacePixels>(argb, [fullPath] { return decodePicture(fullPath); });
    textureFor(*pixels, context); // made now, so the first frame does not pay for it
    return new Texture2D(w, h, std::move(pixels), fullPath);
}

} // namespace eng::backend
