#include "engine/backend/SdlRenderer.h"

#include <cmath>

namespace eng::backend {

SDL_Rect DesignMapping::toPixelRect(Rect r) const {
    Vec2 topLeft = toPixels({r.minX(), r.maxY()});
    Vec2 bottomRight = toPixels({r.maxX(), r.minY()});
    int x0 = (int)std::lround(topLeft.x), y0 = (int)std::lround(topLeft.y);
    int x1 = (int)std::lround(bottomRight.x), y1 = (int)std::lround(bottomRight.y);
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Texture* textureFor(SurfacePixels& pixels, const std::shared_ptr<RenderContext>& context) {
    if (pixels.texture && pixels.owner.lock() == context) return pixels.texture;
    pixels.dropTexture();
    if (!pixels.surface || !context || !context->renderer) return nullptr;
    SDL_Texture* t = SDL_CreateTextureFromSurface(context->renderer, pixels.surface);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    pixels.texture = t;
    pixels.owner = context;
    return t;
}

void SdlRenderer::beginFrame(int pixelsWide, int pixelsHigh) {
    m_mapping.pixelsWide = pixelsWide > 0 ? pixelsWide : 1;
    m_mapping.pixelsHigh = pixelsHigh > 0 ? pixelsHigh : 1;
    m_clips.clear();
    SDL_Renderer* r = sdl();
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    // Untextured geometry blends by the renderer's draw mode.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::drawTriangles(const Texture2D* tex, const Vertex* vertices, int count) {
    if (!vertices || count < 3) return;
    if (!m_clips.empty() && (m_clips.back().w <= 0 || m_clips.back().h <= 0)) return;
    SDL_Texture* texture = nullptr;
    if (tex) {
        // A texture without pixels (a headless one, or a text with no glyphs) shows nothing.
        auto* pixels = dynamic_cast<SurfacePixels*>(tex->getPixels());
        if (!pixels) return;
        texture = textureFor(*pixels, m_context);
        if (!texture) return;
    }
    count -= count % 3;
    m_scratch.resize(count);
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        Vec2 p = m_mapping.toPixels({v.x, v.y});
        m_scratch[i] = SDL_Vertex{{p.x, p.y}, {v.r, v.g, v.b, v.a}, {v.u, v.v}};
    }
    SDL_RenderGeometry(sdl(), texture, m_scratch.data(), count, nullptr, 0);
}

void SdlRenderer::pushClip(Rect designRect) {
    SDL_Rect r = m_mapping.toPixelRect(designRect);
    if (!m_clips.empty()) {
        SDL_Rect inner;
        if (!SDL_IntersectRect(&m_clips.back(), &r, &inner)) inner = {0, 0, 0, 0};
        r = inner;
    }
    m_clips.push_back(r);
    applyClip();
}

void SdlRenderer::popClip() {
    if (!m_clips.empty()) m_clips.pop_back();
    applyClip();
}

void SdlRenderer::applyClip() {
    // An empty clip is not passed on (SDL reads an empty rectangle as no clipping);
    // drawTriangles skips drawing instead.
    if (m_clips.empty() || m_clips.back().w <= 0 || m_clips.back().h <= 0)
        SDL_RenderSetClipRect(sdl(), nullptr);
    else
        SDL_RenderSetClipRect(sdl(), &m_clips.back());
}

} // namespace eng::backend
