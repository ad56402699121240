#include "tools/assetgen/Sheet.h"

#include "tools/assetgen/Paint.h"

#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <vector>

namespace assetgen {

namespace {
constexpr int kColumns = 8;
constexpr int kCardW = 204, kCardH = 316;
constexpr double kGap = 14;
} // namespace

bool writeCardSheet(const std::string& root, const std::string& out, double scale) {
    std::vector<std::string> files;
    for (int n = 1; n <= 52; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "%02d.png", n);
        files.push_back(name);
    }
    files.push_back("back1.png");
    const double cellW = kCardW * scale + kGap, cellH = kCardH * scale + kGap;
    const int rows = static_cast<int>((files.size() + kColumns - 1) / kColumns);
    const int width = static_cast<int>(std::ceil(kColumns * cellW + kGap));
    const int height = static_cast<int>(std::ceil(rows * cellH + kGap));
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(sheet);
    cairo_rectangle(cr, 0, 0, width, height);
    setColour(cr, 0x1E5A34); // the felt the cards lie on in the game
    cairo_fill(cr);
    bool ok = true;
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string path = root + "/qmImage/card/" + files[i];
        cairo_surface_t* card = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(card) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen: cannot read %s\n", path.c_str());
            ok = false;
        } else {
            cairo_save(cr);
            cairo_translate(cr, kGap + (i % kColumns) * cellW, kGap + (i / kColumns) * cellH);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, card, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(card);
    }
    cairo_destroy(cr);
    if (ok && cairo_surface_write_to_png(sheet, out.c_str()) != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", out.c_str());
        ok = false;
    }
    cairo_surface_destroy(sheet);
    return ok;
}

} // namespace assetgen
