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

void SdlRenderer::setClip(const SDL_Rect* clip) {
    m_clipSet = clip != nullptr;
    if (clip) m_clipInForce = *clip;
    SDL_RenderSetClipRect(sdl(), clip);
}

void SdlRenderer::drawBatchPart(const Batch& b, int first, int count) {
    if (b.texture) SDL_SetTextureBlendMode(b.texture, b.blend);
    if (m_software && b.texture)
        drawSoftware(b, first, count);
    else
        drawGeometry(b, first, count);
}

bool SdlRenderer::render(bool always) {
    SDL_Renderer* r = sdl();
    if (m_software < 0) {
        SDL_RendererInfo info{};
        m_software = SDL_GetRendererInfo(r, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
                     (info.flags & SDL_RENDERER_TARGETTEXTURE);
    }
    std::vector<Item> items;
    if (!m_rendered) {
        // Compared only when it matters: a frame drawn always is not asked for.
        const bool same = !always && m_haveShown && m_frame.sameAs(m_shown);
        if (m_invalidFrames == 0 && same) return false;
        m_stats.asked = same;
        collectItems(m_frame, items);
        if (m_software) noteScaledQuads(items);
        std::vector<SDL_Rect> damage;
        // The software renderer's output keeps the last picture: only what changed is drawn again.
        if (m_software && m_begun && m_haveShown && m_invalidFrames == 0 && m_drawnBatches == 0 &&
            m_shown.pixelsWide == m_frame.pixelsWide && m_shown.pixelsHigh == m_frame.pixelsHigh &&
            findDamage(items, damage)) {
            drawDamage(items, damage);
            m_drawnBatches = m_frame.batches.size();
        } else if (m_begun) {
            setClip(nullptr);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
            SDL_RenderClear(r);
            m_stats.redrawnPixels = (long)m_frame.pixelsWide * m_frame.pixelsHigh;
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
        setClip(b.clipped ? &b.clip : nullptr);
        drawBatchPart(b, b.first, b.count);
        ++m_stats.drawCalls;
        m_stats.triangles += b.count / 3;
    }
    forgetOldScaled();
    // Kept as the picture now on the output; the next frame records into the other buffers.
    m_shown.pixelsWide = m_frame.pixelsWide;
    m_shown.pixelsHigh = m_frame.pixelsHigh;
    m_shown.vertices = m_frame.vertices;
    m_shown.batches = m_frame.batches;
    if (items.empty()) collectItems(m_shown, items);
    m_shownItems = std::move(items);
    m_haveShown = true;
    return true;
}

namespace {

uint64_t fnv(uint64_t h, const void* data, size_t n) {
    auto* p = (const unsigned char*)data;
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 1099511628211ull;
    return h;
}

bool overlaps(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Damaged areas kept apart, so nothing is drawn twice where two would overlap.
void addDamage(std::vector<SDL_Rect>& damage, SDL_Rect box) {
    if (box.w <= 0 || box.h <= 0) return;
    for (size_t i = 0; i < damage.size();) {
        if (overlaps(damage[i], box)) {
            box = unite(box, damage[i]);
            damage.erase(damage.begin() + (long)i);
            i = 0;
        } else {
            ++i;
        }
    }
    damage.push_back(box);
}

} // namespace

void SdlRenderer::collectItems(const Frame& f, std::vector<Item>& out) const {
    out.clear();
    for (size_t bi = 0; bi < f.batches.size(); ++bi) {
        const Batch& b = f.batches[bi];
        // Quads are items of their own; other triangles stay with their whole run, as the
        // renderer pairs them across it.
        const int step = b.count % 6 == 0 ? 6 : b.count;
        for (int first = b.first; first < b.first + b.count; first += step) {
            uint64_t h = 1469598103934665603ull;
            h = fnv(h, &b.serial, sizeof b.serial);
            h = fnv(h, &b.blend, sizeof b.blend);
            h = fnv(h, &b.clipped, sizeof b.clipped);
            if (b.clipped) h = fnv(h, &b.clip, sizeof b.clip);
            h = fnv(h, f.vertices.data() + first, sizeof(SDL_Vertex) * (size_t)step);
            float x0 = f.vertices[first].position.x, x1 = x0, y0 = f.vertices[first].position.y, y1 = y0;
            for (int i = first; i < first + step; ++i) {
                const SDL_FPoint& p = f.vertices[i].position;
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            // A pixel of room on every side: copies truncate, triangles cover pixel centres.
            SDL_Rect box{(int)std::floor(x0) - 1, (int)std::floor(y0) - 1, 0, 0};
            box.w = (int)std::ceil(x1) + 1 - box.x;
            box.h = (int)std::ceil(y1) + 1 - box.y;
            SDL_Rect out_{0, 0, f.pixelsWide, f.pixelsHigh}, cut;
            if (!SDL_IntersectRect(&box, &out_, &cut)) cut = {0, 0, 0, 0};
            if (b.clipped && !SDL_IntersectRect(&cut, &b.clip, &cut)) cut = {0, 0, 0, 0};
            out.push_back({h, cut, (int)bi, first, step});
        }
    }
}

bool SdlRenderer::findDamage(const std::vector<Item>& items, std::vector<SDL_Rect>& damage) const {
    auto same = [&](const Item& a, const Item& b) {
        const Batch &ba = m_frame.batches[a.batch], &bb = m_shown.batches[b.batch];
        return a.hash == b.hash && a.count == b.count && ba.serial == bb.serial && ba.blend == bb.blend &&
               ba.clipped == bb.clipped && (!ba.clipped || std::memcmp(&ba.clip, &bb.clip, sizeof ba.clip) == 0) &&
               std::memcmp(m_frame.vertices.data() + a.first, m_shown.vertices.data() + b.first,
                           sizeof(SDL_Vertex) * (size_t)a.count) == 0;
    };
    // What was drawn last, by content; an item drawn again must keep its order among the
    // others kept, or where it overlaps them would change.
    std::vector<std::pair<uint64_t, int>> old;
    old.reserve(m_shownItems.size());
    for (size_t i = 0; i < m_shownItems.size(); ++i)
        old.emplace_back(m_shownItems[i].hash, (int)i);
    std::sort(old.begin(), old.end());
    std::vector<char> kept(m_shownItems.size(), 0);
    int last = -1;
    for (const Item& it : items) {
        auto at = std::lower_bound(old.begin(), old.end(), std::make_pair(it.hash, last + 1));
        if (at != old.end() && at->first == it.hash && same(it, m_shownItems[at->second])) {
            last = at->second;
            kept[last] = 1;
        } else {
            addDamage(damage, it.box);
        }
    }
    for (size_t i = 0; i < m_shownItems.size(); ++i)
        if (!kept[i]) addDamage(damage, m_shownItems[i].box);
    long area = 0;
    for (const SDL_Rect& d : damage)
        area += (long)d.w * d.h;
    // Most of the picture changed: drawing it whole costs no more.
    if (area * 2 > (long)m_frame.pixelsWide * m_frame.pixelsHigh) return false;
    // What the renderer scales itself would be sampled differently where a damaged area cuts it.
    for (const Item& it : items) {
        if (drawnAlikeUnderAnyClip(m_frame.batches[it.batch], it.first, it.count)) continue;
        for (const SDL_Rect& d : damage)
            if (overlaps(d, it.box) && !contains(d, it.box)) return false;
    }
    return true;
}

void SdlRenderer::drawDamage(const std::vector<Item>& items, const std::vector<SDL_Rect>& damage) {
    SDL_Renderer* r = sdl();
    for (const SDL_Rect& d : damage) {
        setClip(&d);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderFillRect(r, &d);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        m_stats.redrawnPixels += (long)d.w * d.h;
        for (const Item& it : items) {
            if (!overlaps(d, it.box)) continue;
            const Batch& b = m_frame.batches[it.batch];
            SDL_Rect clip = d;
            if (b.clipped && !SDL_IntersectRect(&d, &b.clip, &clip)) continue;
            setClip(&clip);
            drawBatchPart(b, it.first, it.count);
            ++m_stats.drawCalls;
            m_stats.triangles += it.count / 3;
        }
    }
    m_stats.partial = true;
}

void SdlRenderer::drawGeometry(const Batch& b, int first, int count) {
    if (count > 0) SDL_RenderGeometry(sdl(), b.texture, m_frame.vertices.data() + first, count, nullptr, 0);
}

SdlRenderer::QuadPlan SdlRenderer::planQuad(const Batch& b, const SDL_Vertex* v, int texW, int texH, SDL_Rect& src,
                                            SDL_Rect& dst) const {
    if (!uprightQuad(v, (float)texW, (float)texH, src, dst)) return QuadPlan::Triangles;
    if (src.w == dst.w && src.h == dst.h) return QuadPlan::Unscaled; // copied unscaled anyway
    // A scaled copy that a clip cuts is scaled from the part of the picture left, with
    // other sampling; one that leaves the output is scaled whole and then cut, as here.
    bool leaves = dst.x < 0 || dst.y < 0 || dst.x + dst.w > m_frame.pixelsWide || dst.y + dst.h > m_frame.pixelsHigh;
    if (b.clipped && !leaves &&
        (dst.x < b.clip.x || dst.y < b.clip.y || dst.x + dst.w > b.clip.x + b.clip.w ||
         dst.y + dst.h > b.clip.y + b.clip.h))
        return QuadPlan::ScaledCut;
    return QuadPlan::Scaled;
}

bool SdlRenderer::copyableFormat(SDL_Texture* t, int& texW, int& texH) {
    Uint32 format = 0;
    return SDL_QueryTexture(t, &format, nullptr, &texW, &texH) == 0 && format == SDL_PIXELFORMAT_ARGB8888;
}

void SdlRenderer::drawSoftware(const Batch& b, int first, int count) {
    int texW = 0, texH = 0;
    if (!copyableFormat(b.texture, texW, texH)) {
        drawGeometry(b, first, count);
        return;
    }
    SDL_Renderer* r = sdl();
    const SDL_Vertex* v = m_frame.vertices.data();
    const int end = first + count;
    int run = first; // start of the triangles not drawn yet
    for (int q = first; q + 6 <= end; q += 6) {
        SDL_Rect src, dst;
        if (planQuad(b, v + q, texW, texH, src, dst) != QuadPlan::Scaled) continue;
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

bool SdlRenderer::drawnAlikeUnderAnyClip(const Batch& b, int first, int count) const {
    if (!b.texture) return true; // filled rectangles and triangles: each pixel on its own
    int texW = 0, texH = 0;
    if (!copyableFormat(b.texture, texW, texH)) return false;
    const SDL_Vertex* v = m_frame.vertices.data();
    for (int q = first; q + 6 <= first + count; q += 6) {
        SDL_Rect src, dst;
        QuadPlan plan = planQuad(b, v + q, texW, texH, src, dst);
        if (plan == QuadPlan::ScaledCut) return false;
        if (plan != QuadPlan::Scaled) continue;
        auto it = m_scaled.find(ScaledKey{b.serial, src.x, src.y, src.w, src.h, dst.w, dst.h});
        if (it == m_scaled.end() || !worthScaling(it->second)) return false;
    }
    return true;
}

void SdlRenderer::noteScaledQuads(const std::vector<Item>& items) {
    for (const Item& it : items) {
        const Batch& b = m_frame.batches[it.batch];
        int texW = 0, texH = 0;
        if (!b.texture || !copyableFormat(b.texture, texW, texH)) continue;
        for (int q = it.first; q + 6 <= it.first + it.count; q += 6) {
            SDL_Rect src, dst;
            if (planQuad(b, m_frame.vertices.data() + q, texW, texH, src, dst) != QuadPlan::Scaled) continue;
            Scaled& e = m_scaled[ScaledKey{b.serial, src.x, src.y, src.w, src.h, dst.w, dst.h}];
            if (e.lastFrame != m_frameNo) {
                e.previousFrame = e.lastFrame;
                e.lastFrame = m_frameNo;
                e.uses = 0;
            }
            ++e.uses;
        }
    }
}

bool SdlRenderer::worthScaling(const Scaled& e) const {
    // A size seen in one frame only (a card in flight, a zoom) is not worth a picture of its own.
    return e.texture || (e.previousFrame != 0 && e.previousFrame + 1 == m_frameNo) || e.uses >= 2;
}

SDL_Texture* SdlRenderer::scaledCopy(const Batch& b, const SDL_Rect& src, int w, int h) {
    auto it = m_scaled.find(ScaledKey{b.serial, src.x, src.y, src.w, src.h, w, h});
    if (it == m_scaled.end() || !worthScaling(it->second)) return nullptr;
    Scaled& s = it->second;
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
    SDL_RenderSetClipRect(r, m_clipSet ? &m_clipInForce : nullptr);
    if (!ok) {
        SDL_DestroyTexture(t);
        return nullptr;
    }
    s.texture = t;
    m_scaledBytes += (size_t)w * h * 4;
    return t;
}

void SdlRenderer::forgetOldScaled() {
    if (m_frameNo % std::max<uint64_t>(1, std::min<uint64_t>(32, m_keepScaledFrames)) != 0) return;
    for (auto it = m_scaled.begin(); it != m_scaled.end();) {
        if (it->second.lastFrame + m_keepScaledFrames >= m_frameNo) {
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
