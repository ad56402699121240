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

// How long a scaled picture nobody drew stays, in drawn frames.
constexpr uint64_t kScaledKeptFrames = 90;

// An upright quad as Renderer::drawQuad lays it out (bl, br, tl, tl, br, tr), with the
// picture the right way up and one colour: the software renderer copies it as a rectangle.
// Gives the source rectangle and the destination the renderer takes from it (truncated, as
// it does). False for anything else, which is left to the renderer as triangles.
bool uprightQuad(const SDL_Vertex* v, float texW, float texH, SDL_Rect& src, SDL_Rect& dst) {
    const SDL_Vertex &bl = v[0], &br = v[1], &tl = v[2], &tr = v[5];
    if (std::memcmp(&v[3], &tl, sizeof tl) != 0 || std::memcmp(&v[4], &br, sizeof br) != 0) return false;
    if (tl.position.x != bl.position.x || tr.position.x != br.position.x || tl.position.y != tr.position.y ||
        bl.position.y != br.position.y || !(tl.position.x < br.position.x) || !(tl.position.y < br.position.y))
        return false;
    if (tl.tex_coord.x != bl.tex_coord.x || tr.tex_coord.x != br.tex_coord.x || tl.tex_coord.y != tr.tex_coord.y ||
        bl.tex_coord.y != br.tex_coord.y || !(tl.tex_coord.x < br.tex_coord.x) || !(tl.tex_coord.y < br.tex_coord.y) ||
        tl.tex_coord.x < 0 || tl.tex_coord.y < 0 || br.tex_coord.x > 1 || br.tex_coord.y > 1)
        return false;
    if (std::memcmp(&tl.color, &bl.color, sizeof tl.color) != 0 ||
        std::memcmp(&tl.color, &br.color, sizeof tl.color) != 0 ||
        std::memcmp(&tl.color, &tr.color, sizeof tl.color) != 0)
        return false;
    src.x = (int)(tl.tex_coord.x * texW);
    src.y = (int)(tl.tex_coord.y * texH);
    src.w = (int)(br.tex_coord.x * texW - (float)src.x);
    src.h = (int)(br.tex_coord.y * texH - (float)src.y);
    float w = br.position.x - tl.position.x, h = br.position.y - tl.position.y;
    dst = {(int)tl.position.x, (int)tl.position.y, (int)w, (int)h};
    return src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0;
}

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
    const int w = surface->w, h = surface->h;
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
    pixels.textureBytes = (size_t)w * h * 4;
    pixels.owner = context;
    return t;
}

SdlRenderer::~SdlRenderer() {
    for (auto& [key, scaled] : m_scaled)
        if (scaled.texture) SDL_DestroyTexture(scaled.texture);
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
    ++m_frameNo;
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
        if (m_software < 0) {
            SDL_RendererInfo info{};
            m_software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
                         (info.flags & SDL_RENDERER_TARGETTEXTURE);
        }
        if (m_software && b.texture)
            drawSoftwareBatch(b);
        else
            drawGeometry(b, b.first, b.count);
        ++m_stats.drawCalls;
        m_stats.triangles += b.count / 3;
    }
    forgetOldScaled();
    // Kept as the picture now on the output; the next frame records into the other buffers.
    m_shown.pixelsWide = m_frame.pixelsWide;
    m_shown.pixelsHigh = m_frame.pixelsHigh;
    m_shown.vertices = m_frame.vertices;
    m_shown.batches = m_frame.batches;
    m_haveShown = true;
    return true;
}

void SdlRenderer::drawGeometry(const Batch& b, int first, int count) {
    if (count > 0) SDL_RenderGeometry(sdl(), b.texture, m_frame.vertices.data() + first, count, nullptr, 0);
}

void SdlRenderer::drawSoftwareBatch(const Batch& b) {
    Uint32 format = 0;
    int texW = 0, texH = 0;
    if (SDL_QueryTexture(b.texture, &format, nullptr, &texW, &texH) != 0 || format != SDL_PIXELFORMAT_ARGB8888) {
        drawGeometry(b, b.first, b.count);
        return;
    }
    SDL_Renderer* r = sdl();
    const SDL_Vertex* v = m_frame.vertices.data();
    const int end = b.first + b.count;
    int run = b.first; // start of the triangles not drawn yet
    for (int q = b.first; q + 6 <= end; q += 6) {
        SDL_Rect src, dst;
        if (!uprightQuad(v + q, (float)texW, (float)texH, src, dst)) continue;
        if (src.w == dst.w && src.h == dst.h) continue; // copied unscaled anyway
        // A scaled copy that a clip cuts is scaled from the part of the picture left, with
        // other sampling; one that leaves the output is scaled whole and then cut, as here.
        bool leaves =
            dst.x < 0 || dst.y < 0 || dst.x + dst.w > m_frame.pixelsWide || dst.y + dst.h > m_frame.pixelsHigh;
        if (b.clipped && !leaves &&
            (dst.x < b.clip.x || dst.y < b.clip.y || dst.x + dst.w > b.clip.x + b.clip.w ||
             dst.y + dst.h > b.clip.y + b.clip.h))
            continue;
        SDL_Texture* scaled = scaledCopy(b, src, dst.w, dst.h);
        if (!scaled) continue;
        drawGeometry(b, run, q - run);
        const SDL_Color& c = v[q].color;
        // The picture is left tinted as the renderer's own copy would leave it.
        SDL_SetTextureColorMod(b.texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(b.texture, c.a);
        SDL_SetTextureColorMod(scaled, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(scaled, c.a);
        SDL_SetTextureBlendMode(scaled, b.blend);
        SDL_RenderCopy(r, scaled, nullptr, &dst);
        ++m_stats.scaledCopies;
        run = q + 6;
    }
    drawGeometry(b, run, end - run);
}

SDL_Texture* SdlRenderer::scaledCopy(const Batch& b, const SDL_Rect& src, int w, int h) {
    ScaledKey key{b.serial, src.x, src.y, src.w, src.h, w, h};
    auto it = m_scaled.find(key);
    if (it == m_scaled.end()) {
        // A size seen once (a card in flight, a zoom) is not worth a picture of its own.
        m_scaled.emplace(key, Scaled{nullptr, m_frameNo});
        return nullptr;
    }
    Scaled& s = it->second;
    if (!s.texture && s.lastFrame + 1 < m_frameNo) {
        s.lastFrame = m_frameNo;
        return nullptr;
    }
    s.lastFrame = m_frameNo;
    if (s.texture) return s.texture;
    SDL_Renderer* r = sdl();
    SDL_Texture* t = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!t) return nullptr;
    // Scaled as the renderer scales a copy: the same filter, straight into the picture.
    SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(b.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(b.texture, 255);
    bool ok = SDL_SetRenderTarget(r, t) == 0 && SDL_RenderCopy(r, b.texture, &src, nullptr) == 0;
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetTextureBlendMode(b.texture, b.blend);
    SDL_RenderSetClipRect(r, b.clipped ? &b.clip : nullptr);
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    s.texture = t;
    m_scaledBytes += (size_t)w * h * 4;
    return t;
}

void SdlRenderer::forgetOldScaled() {
    if (m_frameNo % 32 != 0) return;
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        if (it->second.lastFrame + kScaledKeptFrames >= m_frameNo) {
            ++it;
            continue;
        }
        if (SDL_Texture* t = it->second.texture) {
            int w = 0, h = 0;
            SDL_QueryTexture(t, nullptr, nullptr, &w, &h);
            m_scaledBytes -= (size_t)w * h * 4;
            SDL_DestroyTexture(t);
        }
        it = m_scaled.erase(it);
    }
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
