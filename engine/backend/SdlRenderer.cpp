#include "engine/backend/SdlRenderer.h"

#include <cmath>
#include <cstring>

namespace eng::backend {

DesignMapping::Fit DesignMapping::fit() const {
    float pw = (float)pixelsWide, ph = (float)pixelsHigh;
    if (!letterbox || design.width <= 0 || design.height <= 0) return {pw, ph, 0, 0};
    // Whichever side limits the scale fills the output exactly; the other gets bars.
    float w = pw, h = ph;
    if (pw * design.height <= ph * design.width)
        h = pw * design.height / design.width;
    else
        w = ph * design.width / design.height;
    return {w, h, std::floor((pw - w) / 2), std::floor((ph - h) / 2)};
}

Vec2 DesignMapping::toPixels(Vec2 p) const {
    Fit f = fit();
    return {f.offsetX + p.x * f.width / design.width, f.offsetY + (design.height - p.y) * f.height / design.height};
}

Vec2 DesignMapping::toDesign(Vec2 px) const {
    Fit f = fit();
    return {(px.x - f.offsetX) * design.width / f.width, design.height - (px.y - f.offsetY) * design.height / f.height};
}

SDL_Rect DesignMapping::toPixelRect(Rect r) const {
    Vec2 topLeft = toPixels({r.minX(), r.maxY()});
    Vec2 bottomRight = toPixels({r.maxX(), r.minY()});
    int x0 = (int)std::lround(topLeft.x), y0 = (int)std::lround(topLeft.y);
    int x1 = (int)std::lround(bottomRight.x), y1 = (int)std::lround(bottomRight.y);
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

bool fullyOpaque(SDL_Surface* s) {
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        auto* row = (const Uint32*)((const Uint8*)s->pixels + (size_t)y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

} // namespace

SDL_Texture* textureFor(SurfacePixels& pixels, const std::shared_ptr<RenderContext>& context) {
    if (pixels.texture && pixels.owner.lock() == context) return pixels.texture;
    pixels.dropTexture();
    if (!context || !context->renderer) return nullptr;
    SDL_Surface* surface = pixels.surface ? pixels.surface : pixels.decode();
    if (!surface) return nullptr;
    pixels.opaque = fullyOpaque(surface);
    SDL_Texture* t = SDL_CreateTextureFromSurface(context->renderer, surface);
    // The texture has its own copy; the surface stays only when it could not be had again.
    if (t && pixels.source) {
        SDL_FreeSurface(surface);
        surface = nullptr;
    }
    pixels.surface = surface;
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    pixels.texture = t;
    pixels.owner = context;
    return t;
}

bool SdlRenderer::Frame::sameAs(const Frame& o) const {
    if (pixelsWide != o.pixelsWide || pixelsHigh != o.pixelsHigh || vertices.size() != o.vertices.size() ||
        batches.size() != o.batches.size())
        return false;
    for (size_t i = 0; i < batches.size(); ++i) {
        const Batch &a = batches[i], &b = o.batches[i];
        if (a.serial != b.serial || a.blend != b.blend || a.first != b.first || a.count != b.count ||
            a.clipped != b.clipped || (a.clipped && std::memcmp(&a.clip, &b.clip, sizeof a.clip) != 0))
            return false;
    }
    return vertices.empty() ||
           std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0;
}

void SdlRenderer::beginFrame(int pixelsWide, int pixelsHigh) {
    m_mapping.pixelsWide = pixelsWide > 0 ? pixelsWide : 1;
    m_mapping.pixelsHigh = pixelsHigh > 0 ? pixelsHigh : 1;
    m_clips.clear();
    m_frame.vertices.clear();
    m_frame.batches.clear();
    m_frame.pixelsWide = m_mapping.pixelsWide;
    m_frame.pixelsHigh = m_mapping.pixelsHigh;
    m_drawnBatches = 0;
    m_begun = true;
    m_rendered = false;
    m_stats = {};
}

SDL_Rect SdlRenderer::currentClip(bool& clipped) const {
    clipped = true;
    if (!m_clips.empty()) return m_clips.back();
    // Letterboxed, nothing is drawn on the bars.
    SDL_Rect view = m_mapping.viewport();
    clipped = view.x > 0 || view.y > 0 || view.w < m_mapping.pixelsWide || view.h < m_mapping.pixelsHigh;
    return view;
}

void SdlRenderer::drawTriangles(const Texture2D* tex, const Vertex* vertices, int count) {
    if (!vertices || count < 3) return;
    if (!m_clips.empty() && (m_clips.back().w <= 0 || m_clips.back().h <= 0)) return;
    SDL_Texture* texture = nullptr;
    uint64_t serial = 0;
    bool opaque = false;
    if (tex) {
        // A texture without pixels (a headless one, or a text with no glyphs) shows nothing.
        auto* pixels = dynamic_cast<SurfacePixels*>(tex->getPixels());
        if (!pixels) return;
        texture = textureFor(*pixels, m_context);
        if (!texture) return;
        serial = pixels->serial;
        opaque = pixels->opaque;
    }
    count -= count % 3;
    ++m_stats.submitted;
    for (int i = 0; opaque && i < count; ++i)
        opaque = vertices[i].a == 255;
    // An opaque picture drawn untinted replaces what lies under it: a copy gives the same
    // pixels as blending, and the software renderer copies far faster.
    SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    bool clipped;
    SDL_Rect clip = currentClip(clipped);
    std::vector<SDL_Vertex>& out = m_frame.vertices;
    std::vector<Batch>& batches = m_frame.batches;
    // Every texture blends alike, so only a change of texture or clip needs a call of its own.
    if (batches.size() > m_drawnBatches && batches.back().serial == serial && batches.back().blend == blend &&
        batches.back().clipped == clipped && (!clipped || std::memcmp(&batches.back().clip, &clip, sizeof clip) == 0))
        batches.back().count += count;
    else
        batches.push_back({texture, serial, blend, clip, clipped, (int)out.size(), count});
    DesignMapping::Fit f = m_mapping.fit();
    const float dw = m_mapping.design.width, dh = m_mapping.design.height;
    for (int i = 0; i < count; ++i) {
        const Vertex& v = vertices[i];
        // As DesignMapping::toPixels, without recomputing the fit per vertex.
        SDL_FPoint p{f.offsetX + v.x * f.width / dw, f.offsetY + (dh - v.y) * f.height / dh};
        out.push_back(SDL_Vertex{p, {v.r, v.g, v.b, v.a}, {v.u, v.v}});
    }
}

bool SdlRenderer::render(bool always) {
    SDL_Renderer* r = sdl();
    if (!m_rendered) {
        if (!always && m_invalidFrames == 0 && m_haveShown && m_frame.sameAs(m_shown)) return false;
        if (m_begun) {
            SDL_RenderSetClipRect(r, nullptr);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
        }
        // Untextured geometry blends by the renderer's draw mode.
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        m_rendered = true;
        if (m_invalidFrames > 0) --m_invalidFrames;
        m_stats.drawn = true;
    }
    for (; m_drawnBatches < m_frame.batches.size(); ++m_drawnBatches) {
        const Batch& b = m_frame.batches[m_drawnBatches];
        // An empty clip is not passed on (SDL reads an empty rectangle as no clipping);
        // drawTriangles drops what it would hide instead.
        SDL_RenderSetClipRect(r, b.clipped ? &b.clip : nullptr);
        if (b.texture) SDL_SetTextureBlendMode(b.texture, b.blend);
        SDL_RenderGeometry(r, b.texture, m_frame.vertices.data() + b.first, b.count, nullptr, 0);
        ++m_stats.drawCalls;
        m_stats.triangles += b.count / 3;
    }
    // Kept as the picture now on the output; the next frame records into the other buffers.
    m_shown.pixelsWide = m_frame.pixelsWide;
    m_shown.pixelsHigh = m_frame.pixelsHigh;
    m_shown.vertices = m_frame.vertices;
    m_shown.batches = m_frame.batches;
    m_haveShown = true;
    return true;
}

void SdlRenderer::pushClip(Rect designRect) {
    SDL_Rect r = m_mapping.toPixelRect(designRect);
    bool clipped;
    SDL_Rect outer = currentClip(clipped);
    if (clipped) {
        SDL_Rect inner;
        if (!SDL_IntersectRect(&outer, &r, &inner)) inner = {0, 0, 0, 0};
        r = inner;
    }
    m_clips.push_back(r);
}

void SdlRenderer::popClip() {
    if (!m_clips.empty()) m_clips.pop_back();
}

} // namespace eng::backend
