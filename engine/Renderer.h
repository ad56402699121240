// What nodes draw through. Coordinates are design coordinates (y up); the backend maps them
// to its pixels. The headless renderer draws nothing.
#pragma once
#include <cstdint>

#include "Texture.h"
#include "Types.h"

namespace eng {

struct Vertex {
    float x, y; // design coordinates
    float u, v; // texture coordinates in [0, 1], v = 0 at the top of the picture
    uint8_t r, g, b, a;
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual bool drawsPixels() const = 0;
    // Triangles (count multiple of 3); tex null = solid colour.
    virtual void drawTriangles(const Texture2D* tex, const Vertex* vertices, int count) = 0;
    // Clip following draws to a design-space rectangle (axis-aligned); nested clips intersect.
    virtual void pushClip(Rect designRect) = 0;
    virtual void popClip() = 0;
    // The design area the next frame maps onto the output.
    virtual void setDesignSize(Size) {}

    // Helper: a textured quad of the texture rectangle `src` (pixels, from top-left) laid on the
    // node-space rectangle (0,0)-(w,h) under `transform`.
    void drawQuad(const Texture2D* tex, Rect src, float w, float h, const AffineTransform& transform, Color4B color,
                  bool flipX = false, bool flipY = false);
    void fillRect(Vec2 from, Vec2 to, const AffineTransform& transform, Color4B color);
};

} // namespace eng
