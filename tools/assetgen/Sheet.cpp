/*
 * Builds one large PNG out of many smaller ones, so that a whole set can be looked over at once.
 * Both functions take the same path: size a grid, fill the ground, paint each picture into its
 * cell, then write the sheet. The card sheet works from fixed names and a fixed card size, while
 * the montage must load its pictures first because the largest one sets the cell. An unreadable
 * picture is reported and the others are still tried, but then no sheet is written and the result
 * is false.
 */
#include "tools/assetgen/Sheet.h"

#include "tools/assetgen/Paint.h"
#include "util/Format.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace assetgen {

namespace {
constexpr int kColumns = 8;
constexpr int kCardW = 204, kCardH = 316;
// In sheet pixels and not scaled, so the gap stays 14 wide whatever the scale.
constexpr double kGap = 14;
} // namespace

bool writeCardSheet(const std::string& root, const std::string& out, double scale) {
    std::vector<std::string> files;
    for (int n = 1; n <= 52; ++n)
        files.push_back(FormatText("%02d.png", n));
    files.push_back("back1.png");
    const double cellW = kCardW * scale + kGap, cellH = kCardH * scale + kGap;
    // Rounds up so that a partly filled last row gets its space: 53 files give (53 + 7) / 8 = 7
    // rows. At scale 0.5 the sheet is then 8 * 116 + 14 = 942 wide and 7 * 172 + 14 = 1218 high.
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
            // The move comes before the scaling, so the offset counts in sheet pixels and only the
            // card shrinks.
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

bool writeMontage(const std::vector<std::string>& files, const std::string& out, double scale, int columns) {
    std::vector<cairo_surface_t*> pictures;
    bool ok = true;
    // Starting from 1 keeps the cell size positive even when no picture can be read.
    int cellW = 1, cellH = 1;
    for (const std::string& file : files) {
        cairo_surface_t* picture = cairo_image_surface_create_from_png(file.c_str());
        if (cairo_surface_status(picture) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "assetgen: cannot read %s\n", file.c_str());
            ok = false;
        } else {
            cellW = std::max(cellW, cairo_image_surface_get_width(picture));
            cellH = std::max(cellH, cairo_image_surface_get_height(picture));
        }
        // Failed surfaces are kept as well; the loop below skips them by their status and destroys
        // them like the others.
        pictures.push_back(picture);
    }
    // At least one column even for an empty list, because the row count and the cell positions
    // divide by it.
    columns = std::max(1, std::min(columns, static_cast<int>(files.size())));
    const double w = cellW * scale + kGap, h = cellH * scale + kGap;
    const int rows = (static_cast<int>(files.size()) + columns - 1) / columns;
    cairo_surface_t* sheet =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(columns * w + kGap)),
                                   static_cast<int>(std::ceil(rows * h + kGap)));
    cairo_t* cr = cairo_create(sheet);
    setColour(cr, 0x6E7378);
    cairo_paint(cr);
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (cairo_surface_status(pictures[i]) == CAIRO_STATUS_SUCCESS) {
            cairo_save(cr);
            cairo_translate(cr, kGap + (i % columns) * w, kGap + (i / columns) * h);
            cairo_scale(cr, scale, scale);
            cairo_set_source_surface(cr, pictures[i], 0, 0);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(pictures[i]);
    }
    cairo_destroy(cr);
    if (ok && cairo_surface_write_to_png(sheet, out.c_str()) != CAIRO_STATUS_SUCCESS) ok = false;
    cairo_surface_destroy(sheet);
    return ok;
}

} // namespace assetgen
