// Basic value types of the engine: vectors, sizes, rectangles, colours, affine transforms.
#pragma once
#include <cmath>
#include <cstdint>

namespace eng {

// Small value types that carry geometry and colour by value, with no shared state and no required
// order of calls. A Rect is a Vec2 corner plus a Size, and AffineTransform moves Vec2 points,
// chains with concat and maps back through inverse. Equality compares member by member with no
// tolerance, so floats that differ only by rounding are unequal.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr float minX() const { return origin.x; }
    constexpr float minY() const { return origin.y; }
    constexpr float maxX() const { return origin.x + size.width; }
    constexpr float maxY() const { return origin.y + size.height; }
    // Edges included, as hit tests on buttons expect.
    constexpr bool containsPoint(Vec2 p) const {
        // Rect(0, 0, 10, 10) contains (10, 10), so two rectangles sharing an edge both claim a
        // point on it. A negative width or height puts max below min and no point matches.
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    constexpr bool operator==(const Rect&) const = default;
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    // Omitted trailing members keep 255, so {10, 20, 30} is opaque.
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
};

struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color4F&) const = default;
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static constexpr AffineTransform identity() { return {}; }
    constexpr Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // (this * o): apply o first, then this.
    constexpr AffineTransform concat(const AffineTransform& o) const {
        // Order matters: move by x 10 concat scale 2 takes (1, 0) to (12, 0), the reverse to (22,
        // 0).
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    AffineTransform inverse() const {
        float det = a * d - b * c;
        // A zero scale, for one, cannot be undone; identity avoids the division by zero, but
        // callers cannot tell it from a real result.
        if (det == 0) return identity();
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The offset goes back through the inverted matrix: scale 2 with tx 10 gives 0.5 and -5,
        // so 12 returns to 1.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

} // namespace eng
