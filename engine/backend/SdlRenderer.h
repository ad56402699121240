// The renderer of the window and offscreen backends: design coordinates stretched over the
// whole output (exact fit), textured triangles through SDL_RenderGeometry.
#pragma once
#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/Renderer.h"
#include "engine/backend/SdlTexture.h"

namespace eng::backend {

// Design space (y up, origin bottom-left) to output pixels (y down, origin top-left).
struct DesignMapping {
    Size design{960, 1600};
    int pixelsWide = 540, pixelsHigh = 900;

    Vec2 toPixels(Vec2 p) const {
        return {p.x * pixelsWide / design.width, (design.height - p.y) * pixelsHigh / design.height};
    }
    Vec2 toDesign(Vec2 px) const {
        return {px.x * design.width / pixelsWide, design.height - px.y * design.height / pixelsHigh};
    }
    // The pixel rectangle covering a design rectangle, edges rounded to the nearest pixel.
    SDL_Rect toPixelRect(Rect r) const;
};

class SdlRenderer : public Renderer {
  public:
    explicit SdlRenderer(std::shared_ptr<RenderContext> context) : m_context(std::move(context)) {}

    bool drawsPixels() const override { return true; }
    void drawTriangles(const Texture2D* tex, const Vertex* vertices, int count) override;
    void pushClip(Rect designRect) override;
    void popClip() override;

    // Starts a frame over an output of the given pixel size: clears to black, no clip.
    void beginFrame(int pixelsWide, int pixelsHigh);
    void setDesignSize(Size design) override { m_mapping.design = design; }
    const DesignMapping& mapping() const { return m_mapping; }
    SDL_Renderer* sdl() const { return m_context->renderer; }

  private:
    void applyClip();

    std::shared_ptr<RenderContext> m_context;
    DesignMapping m_mapping;
    std::vector<SDL_Rect> m_clips; // already intersected with the enclosing clips
    std::vector<SDL_Vertex> m_scratch;
};

} // namespace eng::backend
