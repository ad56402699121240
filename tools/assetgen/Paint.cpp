/*
 * Drawing helpers over Cairo: colour arithmetic, rounded outlines, fitted text, soft glows and
 * pixel grain, plus a seeded generator and a string hash. Colours are 0xRRGGBB integers, split
 * into 0..1 channels before they reach Cairo. The text functions select a font, measure with it
 * and pass a baseline to a shared line painter. Grain bypasses the drawing context and edits
 * surface memory, so it affects only what has already been painted.
 */
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <vector>

namespace assetgen {

// The state moves by a fixed odd step and only the returned copy is scrambled, so equal seeds
// repeat the same sequence.
uint64_t Rng::next() {
    uint64_t z = (m_state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, which a double holds exactly, and divides by 2^53, so the result can be 0
// but never reaches 1.
double Rng::uniform() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }

uint64_t hashName(const std::string& text) {
    uint64_t h = 1469598103934665603ULL; // FNV-1a
    for (unsigned char c : text) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return h;
}

static double channel(uint32_t rgb, int shift) { return ((rgb >> shift) & 0xFF) / 255.0; }

void setColour(cairo_t* cr, uint32_t rgb, double alpha) {
    cairo_set_source_rgba(cr, channel(rgb, 16), channel(rgb, 8), channel(rgb, 0), alpha);
}

// Blends each channel separately: black and white at t = 0.5 give 127.5, rounded to 128, so
// 0x808080. A t outside 0..1 extrapolates, and the clamp stops a channel from spilling into its
// neighbour.
uint32_t mix(uint32_t a, uint32_t b, double t) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        double v = channel(a, shift) * (1 - t) + channel(b, shift) * t;
        out |= static_cast<uint32_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255)) << shift;
    }
    return out;
}

uint32_t lighter(uint32_t rgb, double t) { return mix(rgb, 0xFFFFFF, t); }
uint32_t darker(uint32_t rgb, double t) { return mix(rgb, 0x000000, t); }

// Only builds the path; the caller fills or strokes it. Capping r at half the shorter side keeps
// the corners from overlapping, and the new sub-path avoids a line from the previous point. Cairo
// joins the arcs with the straight edges.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    r = std::min({r, w / 2, h / 2});
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

static std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    // Empty text still counts as one line, so callers can divide by the line count. A trailing
    // newline adds no extra line.
    if (lines.empty()) lines.push_back("");
    return lines;
}

static void selectFont(cairo_t* cr, const TextStyle& style) {
    cairo_select_font_face(cr, "NanumGothic", CAIRO_FONT_SLANT_NORMAL,
                           style.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, style.size);
}

static void paintLine(cairo_t* cr, const std::string& line, double x, double baseline, const TextStyle& style) {
    cairo_move_to(cr, x, baseline);
    cairo_text_path(cr, line.c_str());
    if (style.outlineWidth > 0) {
        setColour(cr, style.outline);
        // A stroke is centred on the glyph edge, so double width leaves outlineWidth showing
        // outside; the fill then paints over the inner half.
        cairo_set_line_width(cr, style.outlineWidth * 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        cairo_stroke_preserve(cr);
    }
    setColour(cr, style.fill, style.fillAlpha);
    cairo_fill(cr);
}

void drawText(cairo_t* cr, const std::string& text, double cx, double cy, TextStyle style, double maxWidth,
              double maxHeight) {
    std::vector<std::string> lines = splitLines(text);
    selectFont(cr, style);
    double widest = 0;
    for (const std::string& line : lines) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, line.c_str(), &ext);
        widest = std::max(widest, ext.x_advance + 2 * style.outlineWidth);
    }
    double lineHeight = style.size * 1.2;
    // The text only ever shrinks, and a limit of zero or less is ignored. Two lines at size 40
    // need 96 units; with maxHeight 48 the factor is 0.5, giving size 20 and line height 24.
    double factor = 1.0;
    if (maxWidth > 0 && widest > maxWidth) factor = std::min(factor, maxWidth / widest);
    if (maxHeight > 0 && lineHeight * lines.size() > maxHeight)
        factor = std::min(factor, maxHeight / (lineHeight * lines.size()));
    style.size *= factor;
    style.outlineWidth *= factor;
    lineHeight *= factor;
    // The measurements below must use the reduced size, so the font is set again.
    selectFont(cr, style);

    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    double top = cy - lineHeight * lines.size() / 2;
    for (size_t i = 0; i < lines.size(); ++i) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, lines[i].c_str(), &ext);
        double middle = top + lineHeight * (i + 0.5);
        // Y grows downwards: with ascent 18 and descent 6 the baseline sits 6 below the middle,
        // leaving 12 units on either side.
        double baseline = middle + (font.ascent - font.descent) / 2;
        paintLine(cr, lines[i], cx - ext.x_advance / 2, baseline, style);
    }
}

void drawTextLeft(cairo_t* cr, const std::string& text, double x, double cy, TextStyle style) {
    selectFont(cr, style);
    cairo_font_extents_t font;
    cairo_font_extents(cr, &font);
    paintLine(cr, text, x, cy + (font.ascent - font.descent) / 2, style);
}

void softDisc(cairo_t* cr, double cx, double cy, double r, uint32_t rgb, double alpha) {
    if (r <= 0 || alpha <= 0) return;
    cairo_pattern_t* pat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
    double red = channel(rgb, 16), green = channel(rgb, 8), blue = channel(rgb, 0);
    cairo_pattern_add_color_stop_rgba(pat, 0, red, green, blue, alpha);
    // A straight fade would have 0.4 of the alpha left here; holding 0.6 keeps the centre fuller
    // and steepens the fall towards the rim.
    cairo_pattern_add_color_stop_rgba(pat, 0.6, red, green, blue, alpha * 0.6);
    cairo_pattern_add_color_stop_rgba(pat, 1, red, green, blue, 0);
    cairo_set_source(cr, pat);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
}

void addGrain(cairo_surface_t* surface, uint64_t seed, int amplitude) {
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    Rng rng(seed);
    for (int y = 0; y < h; ++y) {
        uint32_t* row = reinterpret_cast<uint32_t*>(data + y * stride);
        for (int x = 0; x < w; ++x) {
            uint32_t px = row[x];
            uint32_t a = px >> 24;
            if (a != 255) continue; // premultiplied: only opaque pixels take grain safely
            // Amplitude 4 gives a shift from -4 to 4. All three channels share it, so the grain
            // changes brightness rather than tint, apart from clamping. Skipped pixels use up no
            // random number, so the opaque area also influences the pattern.
            int d = static_cast<int>(rng.next() % (2 * amplitude + 1)) - amplitude;
            uint32_t out = 0xFF000000;
            for (int shift = 0; shift <= 16; shift += 8) {
                int v = static_cast<int>((px >> shift) & 0xFF) + d;
                out |= static_cast<uint32_t>(std::clamp(v, 0, 255)) << shift;
            }
            row[x] = out;
        }
    }
    // Tells Cairo the pixels changed behind its back, pairing with the flush before the direct
    // access.
    cairo_surface_mark_dirty(surface);
}

} // namespace assetgen
