// Small drawing helpers over Cairo shared by every placeholder picture.
#pragma once

#include <cairo.h>
#include <cstdint>
#include <string>

namespace assetgen {

// Deterministic pseudo-random numbers (splitmix64), so every run writes the same pictures.
class Rng {
  public:
    explicit Rng(uint64_t seed) : m_state(seed) {}
    uint64_t next();
    double uniform(); // [0, 1)
    double range(double lo, double hi) { return lo + (hi - lo) * uniform(); }

  private:
    uint64_t m_state;
};

uint64_t hashName(const std::string& text);

void setColour(cairo_t* cr, uint32_t rgb, double alpha = 1.0);
uint32_t mix(uint32_t a, uint32_t b, double t); // t = 0 gives a, 1 gives b
uint32_t lighter(uint32_t rgb, double t);
uint32_t darker(uint32_t rgb, double t);

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r);

struct TextStyle {
    double size = 40;
    bool bold = true;
    uint32_t fill = 0xFFFFFF;
    double fillAlpha = 1.0;
    uint32_t outline = 0x000000;
    double outlineWidth = 0; // 0: no outline
};

// Draws one or more lines ('\n') centred on (cx, cy); shrinks the size so the widest
// line fits maxWidth and the block fits maxHeight (either may be 0 for no limit).
void drawText(cairo_t* cr, const std::string& text, double cx, double cy, TextStyle style, double maxWidth = 0,
              double maxHeight = 0);

// Draws one line with its left end at x and its vertical middle at cy.
void drawTextLeft(cairo_t* cr, const std::string& text, double x, double cy, TextStyle style);

// A soft round blob: radial gradient from colour at alpha to transparent.
void softDisc(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha);

// Adds fine deterministic noise to every opaque pixel (felt and paper texture).
void addGrain(cairo_surface_t* surface, uint64_t seed, int amplitude);

} // namespace assetgen
