#include "engine/backend/SdlTexture.h"

#include <SDL.h>

#include <cstdio>

#include "engine/backend/ImageSize.h"

namespace eng::backend {

Texture2D* loadSurfaceTexture(const std::string& fullPath, const std::shared_ptr<RenderContext>& context) {
    std::string why;
    SDL_Surface* loaded = decodePicture(fullPath, why);
    if (!loaded) {
        std::fprintf(stderr, "cannot read the picture %s: %s\n", fullPath.c_str(), why.c_str());
        return nullptr;
    }
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return nullptr;
    int w = argb->w, h = argb->h;
    auto pixels = std::make_unique<SurfacePixels>(argb);
    textureFor(*pixels, context); // made now, so the first frame does not pay for it
    return new Texture2D(w, h, std::move(pixels), fullPath);
}

} // namespace eng::backend
