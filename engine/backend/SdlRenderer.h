// The renderer of the window and offscreen backends: design coordinates mapped onto the
// output, textured triangles through SDL_RenderGeometry. A frame is recorded first and drawn
// at its end, in as few calls as texture and clip changes allow; a window frame that
// records exactly what the last one drew is not drawn again.
//
// The software renderer copies an upright quad as a rectangle and scales the picture anew
// each time it does, which is most of a frame's cost. A quad drawn at the same size again is
// copied instead from a picture already scaled to that size, made by the same scaling, so
// the pixels are the ones the renderer would have made. Its output also keeps the last
// picture, so a frame is drawn again only in the areas where it differs from that one.
#pragma once
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "engine/Renderer.h"
#include "engine/backend/SdlTexture.h"

namespace eng::backend {

// Design space (y up, origin bottom-left) to output pixels (y down, origin top-left).
// Stretched over the whole output, or letterboxed: one scale for both axes, the design area
// centred and the rest left as bars.
struct DesignMapping {
    Size design{960, 1600};
    int pixelsWide = 540, pixelsHigh = 900;
    bool letterbox = false;

    // The design area's size and top-left corner in output pixels.
    struct Fit {
        float width, height, offsetX, offsetY;
    };
    Fit fit() const;
    Vec2 toPixels(Vec2 p) const;
    Vec2 toDesign(Vec2 px) const;
    // The pixel rectangle covering a design rectangle, edges rounded to the nearest pixel.
    SDL_Rect toPixelRect(Rect r) const;
    // Where the design area lies on the output.
    SDL_Rect viewport() const { return toPixelRect(Rect(0, 0, design.width, design.height)); }
};

class SdlRenderer : public Renderer {
  public:
    explicit SdlRenderer(std::shared_ptr<RenderContext> context) : m_context(std::move(context)) {}
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    bool drawsPixels() const override { return true; }
    void drawTriangles(const Texture2D* tex, const Vertex* vertices, int count) override;
    void pushClip(Rect designRect) override;
    void popClip() override;

    // Starts recording a frame over an output of the given pixel size, no clip.
    void beginFrame(int pixelsWide, int pixelsHigh);
    // Draws the recorded frame onto a cleared output, unless it was drawn already or (without
    // `always`) it equals the last frame drawn and nothing asked for a redraw. True when the
    // output holds a new picture to present.
    bool render(bool always);
    // The next frames are drawn even if they look the same (the output was exposed or resized).
    void invalidate(int frames = 1) { m_invalidFrames = std::max(m_invalidFrames, frames); }

    // How long a scaled picture no frame drew stays, in drawn frames.
    void keepScaledFor(uint64_t frames) { m_keepScaledFrames = frames; }

    void setDesignSize(Size design) override { m_mapping.design = design; }
    void setLetterbox(bool on) { m_mapping.letterbox = on; }
    const DesignMapping& mapping() const { return m_mapping; }
    SDL_Renderer* sdl() const { return m_context->renderer; }

    struct FrameStats {
        int submitted = 0; // drawTriangles calls recorded
        int drawCalls = 0; // runs (or, drawn in part, quads) handed to SDL for them
        int triangles = 0;
        int scaledCopies = 0;   // quads copied from an already scaled picture
        long redrawnPixels = 0; // of the output, cleared and drawn again
        bool partial = false;   // only the changed areas were drawn again
        bool drawn = false;
        bool asked = false; // drawn like the frame before, only because the window was exposed or resized
    };
    // What the frame recorded and what its render did.
    const FrameStats& lastFrame() const { return m_stats; }
    // Already scaled pictures kept, and their bytes.
    int scaledCount() const { return (int)m_scaled.size(); }
    size_t scaledBytes() const { return m_scaledBytes; }

  private:
    struct Batch {
        SDL_Texture* texture; // valid while this frame is drawn
        uint64_t serial;      // 0 = solid colour
        SDL_BlendMode blend;
        SDL_Rect clip;
        bool clipped;
        int first, count;
    };
    struct Frame {
        std::vector<SDL_Vertex> vertices;
        std::vector<Batch> batches;
        int pixelsWide = 0, pixelsHigh = 0;
        bool sameAs(const Frame& other) const;
    };
    SDL_Rect currentClip(bool& clipped) const;
    // How the software renderer draws an upright quad: as triangles, copied unscaled, scaled
    // by the renderer because a clip cuts it, or scaled (from a picture scaled once if any).
    enum class QuadPlan { Triangles, Unscaled, ScaledCut, Scaled };
    QuadPlan planQuad(const Batch& b, const SDL_Vertex* v, int texW, int texH, SDL_Rect& src, SDL_Rect& dst) const;
    static bool copyableFormat(SDL_Texture* t, int& texW, int& texH);
    bool drawnAlikeUnderAnyClip(const Batch& b, int first, int count) const;
    void setClip(const SDL_Rect* clip);
    void drawBatchPart(const Batch& b, int first, int count);
    void drawGeometry(const Batch& b, int first, int count);
    void drawSoftware(const Batch& b, int first, int count);

    // One quad of a frame (or a run of other triangles), by content, and the pixels it may touch.
    struct Item {
        uint64_t hash;
        SDL_Rect box;
        int batch, first, count;
    };
    void collectItems(const Frame& f, std::vector<Item>& out) const;
    // The areas where this frame differs from the one on the output; false when the frame
    // should be drawn whole.
    bool findDamage(const std::vector<Item>& items, std::vector<SDL_Rect>& damage) const;
    void drawDamage(const std::vector<Item>& items, const std::vector<SDL_Rect>& damage);
    SDL_Texture* scaledCopy(const Batch& b, const SDL_Rect& src, int w, int h);
    void forgetOldScaled();

    // A picture's source rectangle scaled to w x h.
    using ScaledKey = std::tuple<uint64_t, int, int, int, int, int, int>; // serial, src x y w h, w, h
    struct Scaled {
        SDL_Texture* texture = nullptr;            // null: not made yet
        uint64_t lastFrame = 0, previousFrame = 0; // the last two frames drawn that had it
        int uses = 0;                              // in lastFrame
    };
    void noteScaledQuads(const std::vector<Item>& items);
    bool worthScaling(const Scaled& e) const;

    std::shared_ptr<RenderContext> m_context;
    DesignMapping m_mapping;
    std::vector<SDL_Rect> m_clips; // already intersected with the enclosing clips
    Frame m_frame, m_shown;        // being recorded; last drawn
    size_t m_drawnBatches = 0;     // of m_frame, already on the output
    int m_invalidFrames = 1;
    bool m_begun = false, m_rendered = false, m_haveShown = false;
    FrameStats m_stats;
    int m_software = -1; // the SDL renderer draws in software (-1: not asked yet)
    uint64_t m_frameNo = 0;
    uint64_t m_keepScaledFrames = 90;
    std::map<ScaledKey, Scaled> m_scaled;
    size_t m_scaledBytes = 0;
    std::vector<Item> m_shownItems; // of m_shown
    SDL_Rect m_clipInForce{};
    bool m_clipSet = false;
};

} // namespace eng::backend
