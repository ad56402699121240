/*
 * Turns node-space rectangles into two triangles each and hands them to the backend through
 * drawTriangles. The corners go through the caller's transform here, so the vertices arrive in
 * design coordinates. The whole quad carries one colour.
 */
#include "engine/Renderer.h"

#include <utility>

namespace eng {

namespace {

Vertex vertexAt(const AffineTransform& t, float x, float y, float u, float v, Color4B c) {
    Vec2 p = t.apply({x, y});
    return {p.x, p.y, u, v, c.r, c.g, c.b, c.a};
}

} // namespace

void Renderer::drawQuad(const Texture2D* tex, Rect src, float w, float h, const AffineTransform& transform,
                        Color4B color, bool flipX, bool flipY) {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // Without a usable texture or source size the full 0 to 1 range stays. In a texture 256 pixels
    // wide, a source from x = 64 to 96 gives u from 0.25 to 0.375.
    if (tex && src.size.width > 0 && src.size.height > 0 && tex->getPixelsWide() > 0 && tex->getPixelsHigh() > 0) {
        float tw = (float)tex->getPixelsWide(), th = (float)tex->getPixelsHigh();
        u0 = src.minX() / tw;
        u1 = src.maxX() / tw;
        v0 = src.minY() / th;
        v1 = src.maxY() / th;
    }
    // Flips swap only the texture edges; the corners, and so the triangles' winding, stay.
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(v0, v1);
    // v = 0 is the top of the picture, which lies at node y = h.
    Vertex bl = vertexAt(transform, 0, 0, u0, v1, color);
    Vertex br = vertexAt(transform, w, 0, u1, v1, color);
    Vertex tl = vertexAt(transform, 0, h, u0, v0, color);
    Vertex tr = vertexAt(transform, w, h, u1, v0, color);
    const Vertex quad[6] = {bl, br, tl, tl, br, tr};
    drawTriangles(tex, quad, 6);
}

void Renderer::fillRect(Vec2 from, Vec2 to, const AffineTransform& transform, Color4B color) {
    Vertex a = vertexAt(transform, from.x, from.y, 0, 0, color);
    Vertex b = vertexAt(transform, to.x, from.y, 0, 0, color);
    Vertex c = vertexAt(transform, from.x, to.y, 0, 0, color);
    Vertex d = vertexAt(transform, to.x, to.y, 0, 0, color);
    const Vertex quad[6] = {a, b, c, c, b, d};
    drawTriangles(nullptr, quad, 6);
}

} // namespace eng
