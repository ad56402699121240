/*
 * Draws the game's generated pictures with cairo: one PictureJob goes into paintPicture at the
 * end, whose switch on job.art hands it to one painter. Each painter works in picture pixels with
 * y growing downward and takes its size, colour, label and frame number from the job, so the
 * painters share no data beyond the cairo context. That context carries the current path, colour,
 * line width and caps from one step to the next, which makes the order of calls inside a painter
 * matter. Random detail comes from generators seeded by a name, so a picture or frame strip can be
 * drawn again with the same layout.
 */
#include "tools/assetgen/Art.h"

#include "tools/assetgen/Cards.h"
#include "tools/assetgen/Paint.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace assetgen {

namespace {

// ---- settings and statistics page labels --------------------------------------------------

struct PageLabel {
    // paintSetupPage turns this into a picture row with h - y. Option rows are drawn 148 px tall,
    // so centres 160 apart, such as 2762 and 2602, leave a 12 px gap between the boxes.
    int y; // design height of the row's centre (origin at the bottom of the page)
    const char* text;
    // A heading gets gold text and a thin rule below it; other rows get white text on a pale box.
    bool heading;
};

// The heights are spaced by hand, with no running offset. The heading at 2890 has its rule at 2860
// to 2858 and the box of the row at 2762 starts at 2836, so 22 px stay free between them. Moving
// one entry means checking the distance to both neighbours.
const PageLabel kSetupLabels[] = {
    {2890, "게임 설정", true},  {2762, "사운드", false},      {2602, "게임 속도", false}, {2442, "게임 배경", false},
    {2320, "클라우드", true},   {2192, "게임 데이터", false}, {2032, "자동 저장", false}, {1920, "기록", true},
    {1796, "순위", false},      {1636, "업적", false},        {1476, "통계", false},      {1360, "게임 규칙", true},
    {1236, "미션 모드", false}, {1076, "조커 장수", false},   {970, "정보", true},
};

// The order is the order on the page. paintStatsPage leaves a wider gap after the 8th and the 12th
// entry and its loop bound is also 33, so adding, removing or moving an entry means changing those
// numbers too.
const char* const kStatsRows[33] = {
    "총 게임 수",
    "총 플레이 시간",
    "판당 평균 시간",
    "전체 전적",
    "레벨 전적",
    "최다 연승",
    "상대 파산",
    "유저 파산",
    "누적 획득 금액",
    "누적 잃은 금액",
    "최고 획득 금액",
    "최고 획득 점수",
    "고",
    "스톱",
    "총통",
    "나가리",
    "오광",
    "사광",
    "삼광",
    "비광",
    "고도리",
    "홍단",
    "청단",
    "초단",
    "쪽",
    "뻑",
    "자뻑",
    "따닥",
    "싹쓸",
    "광박",
    "고박",
    "멍박",
    "피박",
};

// Splits UTF-8 text into its characters.
std::vector<std::string> characters(const std::string& text) {
    // The paint strips need one string per cell, and a Hangul syllable takes three bytes, so
    // indexing the text by byte would cut characters apart.
    std::vector<std::string> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length: below 0x80 one byte, 110xxxxx two, 1110xxxx three,
        // anything else four. For example 0xEB shifted right by 4 is 14, so three bytes are taken.
        // The length is at least 1, so the loop moves on with each pass.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        // substr stops at the end of the text, so a last character that is cut short gives a
        // shorter piece instead of reading past the end.
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

// Place of this frame in its strip, from 0 at job.first to 1 at job.last. With first 3, last 7 and
// index 5 the count is 5 and the result is 2 / 4 = 0.5. A strip of one frame gives 0, which also
// avoids dividing by zero.
double frameTime(const PictureJob& job) {
    int count = job.last - job.first + 1;
    return count > 1 ? static_cast<double>(job.index - job.first) / (count - 1) : 0.0;
}

// Fast start and slow finish for t from 0 to 1: 0 stays 0, 0.5 becomes 0.75 and 1 stays 1. The
// frame strips use it for things flung outward.
double easeOut(double t) { return 1 - (1 - t) * (1 - t); }

// Fills the current path with a vertical blend and then clears that path. A caller that wants an
// outline as well must build the shape again before stroking. y0 and y1 place the blend, not the
// shape; beyond them the end colours simply continue.
void fillGradientV(cairo_t* cr, double y0, double y1, uint32_t top, uint32_t bottom, double alpha = 1.0) {
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, y0, 0, y1);
    auto stop = [&](double at, uint32_t c) {
        // Colours are packed as 0xRRGGBB and cairo wants each channel from 0 to 1: 0xFFD54F gives
        // 255, 213 and 79, so about 1.0, 0.84 and 0.31.
        cairo_pattern_add_color_stop_rgba(pat, at, ((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0,
                                          (c & 255) / 255.0, alpha);
    };
    stop(0, top);
    stop(1, bottom);
    cairo_set_source(cr, pat);
    cairo_fill_preserve(cr);
    // The context holds its own reference once the pattern is set as its source, so our reference
    // can be dropped here.
    cairo_pattern_destroy(pat);
    cairo_new_path(cr);
}

// Shorthand for a text style. TextStyle members not set here keep their own defaults.
TextStyle caption(double size, uint32_t fill = 0xFFFFFF, uint32_t outline = 0x000000, double outlineWidth = 0) {
    TextStyle s;
    s.size = size;
    s.fill = fill;
    s.outline = outline;
    s.outlineWidth = outlineWidth;
    return s;
}

// Builds a closed star path without painting it, dropping whatever path was there before. Corners
// alternate between the outer and inner radius. With 5 points there are 10 corners 36 degrees
// apart, and with turn 0 the first tip points straight up because of the - M_PI / 2.
void starPath(cairo_t* cr, double cx, double cy, double outer, double inner, int points, double turn) {
    cairo_new_path(cr);
    for (int i = 0; i < points * 2; ++i) {
        double r = i % 2 == 0 ? outer : inner;
        double a = turn - M_PI / 2 + i * M_PI / points;
        double x = cx + r * std::cos(a), y = cy + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// ---- cards --------------------------------------------------------------------------------

// One of the title's two cards: the face of the card whose number is the label, kept in the
// card's proportions and centred in the picture.
void paintLogoCard(cairo_t* cr, const PictureJob& job) {
    // Works on a copy so that the card painter sees its full 204 by 316 size and the card's number
    // while the caller's job stays as it is. A label that is not a number makes atoi return 0.
    PictureJob face = job;
    face.width = 204;
    face.height = 316;
    face.index = std::atoi(job.label.c_str());
    // The smaller ratio wins, so the whole card fits. A 102 by 200 picture gives min(0.5, 0.63) =
    // 0.5: the card becomes 102 by 158 and is moved down by (200 - 158) / 2 = 21 px.
    const double scale = std::min(job.width / 204.0, job.height / 316.0);
    cairo_save(cr);
    // The offsets are in picture pixels, so the move has to come before the scale; the other way
    // round they would be scaled as well.
    cairo_translate(cr, (job.width - 204 * scale) / 2, (job.height - 316 * scale) / 2);
    cairo_scale(cr, scale, scale);
    paintCardFace(cr, face);
    cairo_restore(cr);
}

// ---- plain shapes -------------------------------------------------------------------------

void paintBlind(cairo_t* cr, const PictureJob& job) {
    roundedRect(cr, 3, 3, job.width - 6, job.height - 6, 16);
    setColour(cr, job.colour, 0.55);
    cairo_fill(cr);
}

void paintCover(cairo_t* cr, const PictureJob& job) {
    cairo_rectangle(cr, 0, 0, job.width, job.height);
    setColour(cr, job.colour, 0.6);
    cairo_fill(cr);
}

// Builds a soft edge from ten stacked layers, each 1.6 px further in and each only 5 percent
// opaque. The rim is covered by one layer, the middle by ten, which adds up to 1 - 0.95^10, about
// 40 percent. Changing the layer count or the alpha changes both the softness and the darkness.
void paintShadow(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    for (int i = 0; i < 10; ++i) {
        double inset = i * 1.6;
        roundedRect(cr, inset, inset, w - 2 * inset, h - 2 * inset, 18 - i);
        setColour(cr, job.colour, 0.05);
        cairo_fill(cr);
    }
}

// Four outlines going inward, each thinner and fainter: widths 5, 4, 3, 2 and alphas 0.9, 0.7,
// 0.5, 0.3. The outermost is centred 4 px from the edge and 5 px wide, so it ends 1.5 px inside
// the picture.
void paintCardGlow(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    for (int i = 0; i < 4; ++i) {
        roundedRect(cr, 4 + i * 2, 4 + i * 2, w - 8 - i * 4, h - 8 - i * 4, 16);
        setColour(cr, job.colour, 0.9 - i * 0.2);
        cairo_set_line_width(cr, 5 - i);
        cairo_stroke(cr);
    }
}

void paintPill(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    roundedRect(cr, 2, 2, w - 4, h - 4, h / 2);
    fillGradientV(cr, 0, h, lighter(job.colour, 0.2), darker(job.colour, 0.2));
    // The gradient fill has cleared the path, so the same shape is built again for the white rim.
    roundedRect(cr, 2, 2, w - 4, h - 4, h / 2);
    setColour(cr, 0xFFFFFF);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    drawText(cr, job.label, w / 2, h / 2, caption(h * 0.5, 0xFFFFFF, darker(job.colour, 0.5), 2), w - 16);
}

void paintStar(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    // A five-pointed star reaches its full radius above its centre but only about 0.81 of it
    // below, so the centre sits 2 px low to balance it in the picture. The label goes 2 px lower
    // still.
    starPath(cr, w / 2, h / 2 + 2, w / 2 - 2, w / 4.4, 5, 0);
    setColour(cr, job.colour);
    cairo_fill_preserve(cr);
    setColour(cr, darker(job.colour, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    drawText(cr, job.label, w / 2, h / 2 + 4, caption(h * 0.3, 0x4E342E), w * 0.4);
}

// Short fibres in random directions, lighter and darker than the cloth.
void feltFibres(cairo_t* cr, double w, double h, uint32_t colour, uint64_t seed) {
    Rng rng(seed);
    // The count follows the area: 960 by 1600 gives 38400 fibres, half of them in the light pass
    // and half in the dark one.
    const int count = static_cast<int>(w * h / 40);
    cairo_set_line_width(cr, std::max(0.8, w / 800));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        setColour(cr, pass == 0 ? lighter(colour, 0.3) : darker(colour, 0.4), 0.12);
        for (int i = 0; i < count / 2; ++i) {
            // The declarators are evaluated from left to right, so the random draws come in a
            // fixed order; reordering them changes the cloth for the same seed. Half a turn of
            // angle is enough because a line has no front end. Lengths of 2 to 6 are meant for a
            // width of 960 and shrink with narrower pictures.
            double x = rng.range(0, w), y = rng.range(0, h), a = rng.range(0, M_PI), len = rng.range(2, 6) * w / 960;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x + len * std::cos(a), y + len * std::sin(a));
        }
        // One stroke for the whole pass: fibres of the same shade that cross are painted once and
        // do not build up to darker spots. It also spares thousands of separate strokes.
        cairo_stroke(cr);
    }
}

// A woollen blanket: a broad check of darker bands woven into the cloth.
void blanketCheck(cairo_t* cr, double w, double h, uint32_t colour) {
    // Starting half a step in gives six upright bands, centred in equal columns. At w = 960 the
    // step is 160, the band 35.2 px wide and the centres lie at 80, 240 and so on to 880. The rows
    // use the same step, so the checks are square whatever the height.
    const double step = w / 6, band = step * 0.22;
    setColour(cr, darker(colour, 0.35), 0.17);
    for (double x = step / 2; x < w; x += step)
        cairo_rectangle(cr, x - band / 2, 0, band, h);
    for (double y = step / 2; y < h; y += step)
        cairo_rectangle(cr, 0, y - band / 2, w, band);
    // Upright and level bands are filled as one path, so a crossing gets the same tint as the rest
    // of the band. Filling them separately would darken the crossings.
    cairo_fill(cr);
    setColour(cr, lighter(colour, 0.4), 0.12);
    cairo_set_line_width(cr, std::max(1.0, w / 480));
    for (double x = step / 2; x < w; x += step) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, h);
    }
    for (double y = step / 2; y < h; y += step) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, w, y);
    }
    cairo_stroke(cr);
}

// Planks with wavy grain and a seam between them.
void woodGrain(cairo_t* cr, double w, double h, uint32_t colour, uint64_t seed) {
    Rng rng(seed);
    const double plank = h / 5;
    // One grain line per w / 240, which is 4 px at a width of 960. Each line has its own random
    // phase, depth, shade and thickness, so each needs its own stroke.
    for (double y = 0; y < h; y += w / 240) {
        double phase = rng.range(0, 2 * M_PI), depth = rng.range(0.05, 0.35);
        setColour(cr, rng.uniform() < 0.5 ? darker(colour, depth) : lighter(colour, depth * 0.5), 0.25);
        cairo_set_line_width(cr, rng.range(0.6, 2.2) * w / 960);
        cairo_move_to(cr, 0, y);
        for (double x = 0; x <= w; x += w / 48)
            cairo_line_to(cr, x,
                          y + std::sin(x / w * 5 + phase) * w / 160 + std::sin(x / w * 17 + phase * 2) * w / 480);
        cairo_stroke(cr);
    }
    setColour(cr, darker(colour, 0.6), 0.6);
    // Seams start one plank down, so there is none along the top edge. Each is w / 240 thick and
    // centred on the join.
    for (double y = plank; y < h; y += plank)
        cairo_rectangle(cr, 0, y - w / 480, w, w / 240);
    cairo_fill(cr);
}

// The night table: dark cloth with a faint pattern of waves and a pool of lamplight.
void nightWaves(cairo_t* cr, double w, double h, uint32_t colour) {
    const double r = w / 12;
    setColour(cr, lighter(colour, 0.3), 0.2);
    cairo_set_line_width(cr, std::max(1.0, w / 480));
    // Rows are half a radius apart and alternate rows are shifted by one radius, so the arcs
    // overlap like scales. At w = 960 that is r = 80, rows 40 px apart and a shift of 80. The loop
    // runs to h + r because an arc centred below the picture still reaches up into it.
    for (int row = 0; row * r * 0.5 < h + r; ++row) {
        for (double x = (row % 2) * r; x < w + 2 * r; x += 2 * r) {
            for (int ring = 1; ring <= 3; ++ring) {
                // Without a new sub-path cairo would join the end of the last arc to the start of
                // this one with a straight line.
                cairo_new_sub_path(cr);
                cairo_arc(cr, x, row * r * 0.5, r * ring / 3, M_PI, 2 * M_PI);
            }
        }
    }
    cairo_stroke(cr);
}

// Common painter for the full table and its thumbnail: flat colour, texture, light and shade, then
// the ring. The texture is chosen from the colour alone, so a new table colour has to be known to
// tableTexture as well. The order matters because the light has to fall on the texture, too.
void paintBackgroundTo(cairo_t* cr, double w, double h, uint32_t colour, uint64_t seed) {
    cairo_rectangle(cr, 0, 0, w, h);
    setColour(cr, colour);
    cairo_fill(cr);
    switch (tableTexture(colour)) {
    case TableTexture::Felt:
        feltFibres(cr, w, h, colour, seed);
        // The fibres go over the check, so they cross the bands and the blanket reads as one
        // cloth.
        break;
    case TableTexture::Blanket:
        blanketCheck(cr, w, h, colour);
        feltFibres(cr, w, h, colour, seed);
        break;
    case TableTexture::Wood:
        woodGrain(cr, w, h, colour, seed);
        break;
    case TableTexture::Night:
        nightWaves(cr, w, h, colour);
        break;
    }
    // Light falls on the middle of the table; the edges sink into shade.
    cairo_pattern_t* pat = cairo_pattern_create_radial(w / 2, h * 0.55, 0, w / 2, h * 0.55, std::max(w, h) * 0.75);
    // The white fades out at 0.55 and the black starts at 0.6, both with alpha 0, so the two do
    // not mix into a grey ring. At 960 by 1600 the radius is 1200; a top corner lies about 1002 px
    // out, at 0.835, and gets about 0.32 of black.
    cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 1, tableTexture(colour) == TableTexture::Night ? 0.1 : 0.16);
    cairo_pattern_add_color_stop_rgba(pat, 0.55, 1, 1, 1, 0);
    cairo_pattern_add_color_stop_rgba(pat, 0.6, 0, 0, 0, 0);
    cairo_pattern_add_color_stop_rgba(pat, 1, 0, 0, 0, 0.55);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    // A faint ring where the floor cards lie.
    cairo_save(cr);
    // 912 of 1600 is measured from the bottom, so it is turned round: at h = 1600 the ring's
    // centre is at y = 688.
    cairo_translate(cr, w / 2, h * (1 - 912.0 / 1600));
    cairo_scale(cr, 1.0, 0.62);
    cairo_arc(cr, 0, 0, w * 0.47, 0, 2 * M_PI);
    // The path keeps its flattened shape after the restore, but the stroke below then uses the
    // unscaled pen. Stroking before the restore would make the line thinner at the top and bottom
    // than at the sides.
    cairo_restore(cr);
    setColour(cr, 0xFFFFFF, 0.07);
    cairo_set_line_width(cr, std::max(1.0, w / 240));
    cairo_stroke(cr);
}

void paintBackground(cairo_t* cr, cairo_surface_t* surface, const PictureJob& job) {
    paintBackgroundTo(cr, job.width, job.height, job.colour, hashName(job.file));
    // The grain goes onto the surface itself and not through the drawing context, so it comes
    // last, over the finished picture. Both seeds come from the file name, so renaming a
    // background can change its pattern.
    addGrain(surface, hashName(job.file), 5);
}

void paintBgThumb(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    cairo_save(cr);
    roundedRect(cr, 4, 4, w - 8, h - 8, 10);
    cairo_clip(cr);
    paintBackgroundTo(cr, w, h, job.colour, hashName(job.file));
    // Drops the clip before the border is drawn. The 3 px line straddles the clip's edge, so its
    // outer half would otherwise be cut off.
    cairo_restore(cr);
    roundedRect(cr, 4, 4, w - 8, h - 8, 10);
    setColour(cr, 0xFFFFFF, 0.8);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    drawText(cr, job.label, w / 2, h / 2, caption(30, 0xFFFFFF, 0x000000, 2), w - 16);
}

// A gold bracket in one corner of a panel; (sx, sy) point from the corner into the panel.
void cornerOrnament(cairo_t* cr, double x, double y, double sx, double sy, double size) {
    cairo_move_to(cr, x + sx * size, y);
    cairo_line_to(cr, x, y);
    cairo_line_to(cr, x, y + sy * size);
    cairo_move_to(cr, x + sx * size * 0.55, y + sy * size * 0.22);
    cairo_line_to(cr, x + sx * size * 0.22, y + sy * size * 0.22);
    cairo_line_to(cr, x + sx * size * 0.22, y + sy * size * 0.55);
    setColour(cr, 0xFFD54F);
    cairo_set_line_width(cr, std::max(1.5, size / 12));
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    cairo_stroke(cr);
    // The stroke has used up the path, so the dot starts fresh, and it is filled with the gold
    // still set as the source.
    cairo_arc(cr, x + sx * size * 0.42, y + sy * size * 0.42, size / 10, 0, 2 * M_PI);
    cairo_fill(cr);
}

// Popup panel: dark lacquer with a faint lattice, a gold and red double border, gold corners.
void paintBox(cairo_t* cr, const PictureJob& job) {
    // Low panels get a smaller radius: h = 80 gives 20 instead of 28.
    const double w = job.width, h = job.height, r = std::min(28.0, h / 4);
    roundedRect(cr, 3, 3, w - 6, h - 6, r);
    fillGradientV(cr, 0, h, lighter(job.colour, 0.12), job.colour, 0.94);
    cairo_save(cr);
    roundedRect(cr, 10, 10, w - 20, h - 20, std::max(4.0, r - 6));
    cairo_clip(cr);
    // The lattice is made of circles of diameter cell on a grid of cell, so neighbours just touch.
    // An 800 by 600 panel gives cells of 75 px; small panels stop at 24 so that the lattice does
    // not become a blur.
    const double cell = std::max(24.0, std::min(w, h) / 8);
    setColour(cr, 0xFFFFFF, 0.035);
    cairo_set_line_width(cr, 1.5);
    for (double x = 0; x < w + cell; x += cell)
        for (double y = 0; y < h + cell; y += cell) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, x, y, cell / 2, 0, 2 * M_PI);
        }
    cairo_stroke(cr);
    // The clip kept the lattice off the border zone; it has to go before the borders, which lie
    // outside it.
    cairo_restore(cr);
    roundedRect(cr, 3, 3, w - 6, h - 6, r);
    setColour(cr, 0xFFD54F);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    // The gold line covers 1 to 5 px from the edge and the red one 7.5 to 10.5, so a strip of the
    // panel shows between them.
    roundedRect(cr, 9, 9, w - 18, h - 18, std::max(4.0, r - 6));
    setColour(cr, 0xB71C1C, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    // Low panels have no room for corners. At h = 120 an ornament is at most 20 px, and larger
    // panels stop at 44.
    if (h >= 120) {
        const double size = std::min(44.0, std::min(w, h) / 6), in = 16;
        cornerOrnament(cr, in, in, 1, 1, size);
        cornerOrnament(cr, w - in, in, -1, 1, size);
        cornerOrnament(cr, in, h - in, 1, -1, size);
        cornerOrnament(cr, w - in, h - in, -1, -1, size);
    }
}

void paintDataBox(cairo_t* cr, const PictureJob& job) {
    roundedRect(cr, 2, 2, job.width - 4, job.height - 4, 18);
    setColour(cr, job.colour, 0.45);
    cairo_fill_preserve(cr);
    setColour(cr, 0xFFFFFF, 0.25);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

// Shared body of the three button painters: shadow, gradient, dark rim, then a pale gloss on the
// upper part. The shadow ends at h - 3 and the body at h - 5, so 2 px of shadow show below.
// Captions must come afterwards or the gloss would cover them.
void buttonBody(cairo_t* cr, double w, double h, uint32_t colour) {
    const double r = h * 0.3;
    roundedRect(cr, 3, 5, w - 6, h - 8, r);
    setColour(cr, 0x000000, 0.35);
    cairo_fill(cr);
    roundedRect(cr, 3, 3, w - 6, h - 8, r);
    fillGradientV(cr, 0, h, lighter(colour, 0.25), darker(colour, 0.2));
    // Built again because the gradient fill cleared the path; the numbers must match the fill
    // above, or the rim leaves the body.
    roundedRect(cr, 3, 3, w - 6, h - 8, r);
    setColour(cr, darker(colour, 0.45));
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 10, 8, w - 20, (h - 8) * 0.42, r * 0.7);
    setColour(cr, 0xFFFFFF, 0.15);
    cairo_fill(cr);
}

void paintButton(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    buttonBody(cr, w, h, job.colour);
    drawText(cr, job.label, w / 2, h / 2 - 2, caption(h * 0.4, 0xFFFFFF, darker(job.colour, 0.6), 2.5), w - 28, h - 20);
}

// The big-game popup centres its 72 px badge 4 px right of the button's left edge, so the
// badge reaches 40 px into the button; the caption is centred in what is left beyond it.
void paintAdButton(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    // The badge covers the first 40 px and 8 more are left as a gap. At w = 300 the caption is
    // centred at (48 + 286) / 2 = 167 in a room of 238 px.
    const double left = 48, right = w - 14;
    buttonBody(cr, w, h, job.colour);
    drawText(cr, job.label, (left + right) / 2, h / 2 - 2, caption(h * 0.4, 0xFFFFFF, darker(job.colour, 0.6), 2.5),
             right - left, h - 20);
}

// The chosen option: the plain button's caption at the plain button's size (the two
// alternate in one place), a yellow rim and a yellow check in the top left corner.
void paintButtonLit(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    buttonBody(cr, w, h, job.colour);
    roundedRect(cr, 3, 3, w - 6, h - 8, h * 0.3);
    setColour(cr, 0xFFEB3B);
    cairo_set_line_width(cr, 5);
    cairo_stroke(cr);
    // The check grows with the height but its left end stays at x = 14. At h = 100, s is 10 and
    // the line runs from (14, 22) to (22, 30) to (34, 12).
    const double s = h * 0.1, x = 14, y = 12 + s;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + s * 0.8, y + s * 0.8);
    cairo_line_to(cr, x + s * 2.0, y - s);
    setColour(cr, 0xFFEB3B);
    cairo_set_line_width(cr, 4);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    // Must stay equal to the drawText call in paintButton, or the caption jumps when the two
    // pictures change places.
    drawText(cr, job.label, w / 2, h / 2 - 2, caption(h * 0.4, 0xFFFFFF, darker(job.colour, 0.6), 2.5), w - 28, h - 20);
}

// A speech balloon with no text of its own. job.index picks the shape: 0 is the wide money
// balloon, and from 1 up the body widens by 100 px a step, so 240, 340, 440.
void paintBalloon(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    // Label centre in picture coordinates (the game places text in bottom-up coordinates).
    const bool money = job.index == 0;
    // These centres are where the game puts its text, so they do not follow the picture's width.
    // The money body is w - 24 wide around x = 240, which is even on both sides only at w = 480,
    // with 12 px left and right.
    const double cx = money ? 240 : 280;
    const double cy = h - (money ? 92 : 120);
    const double bodyW = money ? w - 24 : 240 + (job.index - 1) * 100;
    const double bodyH = money ? 150 : 180;
    const double x0 = cx - bodyW / 2, y0 = cy - bodyH / 2;
    roundedRect(cr, x0, y0, bodyW, bodyH, bodyH * 0.45);
    // The tail starts 6 px inside the body so that the two shapes overlap. The body ends at h - 17
    // for money and h - 30 otherwise; adding 34 passes the bottom both times, so the tip lands on
    // h - 3.
    cairo_move_to(cr, cx - 36, y0 + bodyH - 6);
    cairo_line_to(cr, cx - 56, std::min(h - 3, y0 + bodyH + 34));
    cairo_line_to(cr, cx + 4, y0 + bodyH - 6);
    cairo_close_path(cr);
    setColour(cr, job.colour);
    cairo_fill_preserve(cr);
    setColour(cr, 0x212121);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
    roundedRect(cr, x0, y0, bodyW, bodyH, bodyH * 0.45); // hide the seam of the tail
    setColour(cr, job.colour);
    cairo_fill(cr);
    roundedRect(cr, x0, y0, bodyW, bodyH, bodyH * 0.45);
    setColour(cr, 0x212121);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - 34, y0 + bodyH - 4);
    cairo_line_to(cr, cx + 2, y0 + bodyH - 4);
    setColour(cr, job.colour);
    cairo_set_line_width(cr, 6);
    cairo_stroke(cr);
}

void paintTextArt(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    // The letters take 72 percent of the height up to 120 px. A height of 100 gives 72 px with an
    // outline of about 5.8; from about 167 on the size stays at 120 and the outline at 9.6.
    double size = std::min(h * 0.72, 120.0);
    drawText(cr, job.label, w / 2, h / 2, caption(size, job.colour, 0x1A1A1A, std::max(1.5, size * 0.08)), w - 8,
             h - 4);
}

void paintMarkBox(cairo_t* cr, const PictureJob& job) {
    roundedRect(cr, 3, 3, job.width - 6, job.height - 6, 16);
    setColour(cr, job.colour, 0.75);
    cairo_fill_preserve(cr);
    setColour(cr, 0xCFD8DC);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void paintScoreBox(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    roundedRect(cr, 2, 2, w - 4, h - 4, h / 2 - 2);
    setColour(cr, job.colour, 0.8);
    cairo_fill_preserve(cr);
    setColour(cr, 0xFFD54F);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    // The label sits at a fixed x of 184 whatever the picture's width, so a wider box does not
    // move it.
    drawText(cr, job.label, 184, h / 2, caption(h * 0.5, 0xFFD54F), 24);
}

void paintBadge(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height, r = std::min(w, h) / 2 - 3;
    // The inner circle lies up and to the left of the middle, which puts the highlight there and
    // makes the disc look round.
    cairo_pattern_t* pat = cairo_pattern_create_radial(w * 0.4, h * 0.35, 2, w / 2, h / 2, r);
    uint32_t a = lighter(job.colour, 0.35), b = darker(job.colour, 0.2);
    cairo_pattern_add_color_stop_rgb(pat, 0, ((a >> 16) & 255) / 255.0, ((a >> 8) & 255) / 255.0, (a & 255) / 255.0);
    cairo_pattern_add_color_stop_rgb(pat, 1, ((b >> 16) & 255) / 255.0, ((b >> 8) & 255) / 255.0, (b & 255) / 255.0);
    cairo_arc(cr, w / 2, h / 2, r, 0, 2 * M_PI);
    cairo_set_source(cr, pat);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(pat);
    setColour(cr, 0xFFFFFF);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    drawText(cr, job.label, w / 2, h / 2, caption(h * 0.36, 0xFFFFFF, darker(job.colour, 0.6), 1.5), r * 1.6);
}

// Draws a ring, not a check mark. One path is stroked twice, white at 16 px and then colour at 10
// px, which leaves a 3 px white rim on both sides. The radius of w / 2 - 10 keeps the wide stroke
// 2 px inside the picture.
void paintTick(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    cairo_arc(cr, w / 2, h / 2, w / 2 - 10, 0, 2 * M_PI);
    setColour(cr, 0xFFFFFF);
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    setColour(cr, job.colour);
    cairo_set_line_width(cr, 10);
    cairo_stroke(cr);
}

void paintCross(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height, m = w * 0.18;
    // Both bars are one path, so the wide white stroke is finished before the coloured one goes on
    // top and the crossing shows no white seam. At w = 100 the widths are 20 and 13, a rim of 3.5
    // px.
    cairo_move_to(cr, m, m);
    cairo_line_to(cr, w - m, h - m);
    cairo_move_to(cr, w - m, m);
    cairo_line_to(cr, m, h - m);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    setColour(cr, 0xFFFFFF);
    cairo_set_line_width(cr, w * 0.2);
    cairo_stroke_preserve(cr);
    setColour(cr, job.colour);
    cairo_set_line_width(cr, w * 0.13);
    cairo_stroke(cr);
}

// ---- frame strips: one shared random layout per strip, moved by the frame time ----------

void paintDust(cairo_t* cr, const PictureJob& job) {
    const double t = frameTime(job), w = job.width, h = job.height;
    // The seed is a fixed word and not the file name, so each frame of the strip draws the same
    // puffs and only t moves them. The draws must not depend on t, or the puffs would jump between
    // frames. The other random strips follow the same rule.
    Rng rng(hashName("dust"));
    const double ox = w / 2, oy = h * 0.78;
    for (int i = 0; i < 16; ++i) {
        // Angles from -pi to 0 point upward here, as y grows downward. Puffs spread wider than
        // they rise: the sideways speed is multiplied by 1.3 and the upward one by 0.55.
        double a = rng.range(-M_PI, 0), speed = rng.range(40, 100), r0 = rng.range(14, 26);
        double dx = std::cos(a) * speed * 1.3 * easeOut(t), dy = std::sin(a) * speed * 0.55 * easeOut(t);
        // Falls from 0.75 in the first frame to 0 in the last, so the strip ends empty.
        double alpha = 0.75 * std::pow(1 - t, 1.3);
        softDisc(cr, ox + dx, oy + dy - 30 * t, r0 * (0.6 + 1.2 * t), job.colour, alpha);
    }
}

// The spark where a card lands on another: a white flash, rays flying out, stars at their tips.
void paintSpark(cairo_t* cr, const PictureJob& job) {
    const double t = frameTime(job), w = job.width, h = job.height;
    Rng rng(hashName("spark"));
    // fade scales the opacity of each part below and reaches 0 at t = 1, so the last frame is
    // blank.
    const double cx = w / 2, cy = h / 2, fade = std::pow(1 - t, 0.7);
    softDisc(cr, cx, cy, 50, job.colour, 0.85 * fade);
    softDisc(cr, cx, cy, 34 * (1 - 0.5 * t), 0xFFFFFF, fade);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 12; ++i) {
        const double a = i * 2 * M_PI / 12 + rng.range(-0.15, 0.15), reach = rng.range(40, 52);
        // Both ends move out by 0.55 * reach, so a ray flies without growing. With reach 40 it
        // goes from 6..18 at the start to 28..40 at the end. The factor 0.8 on y then flattens the
        // whole spark.
        const double r0 = 6 + reach * 0.55 * easeOut(t), r1 = reach * (0.45 + 0.55 * easeOut(t));
        const double x0 = cx + std::cos(a) * r0, y0 = cy + std::sin(a) * r0 * 0.8;
        const double x1 = cx + std::cos(a) * r1, y1 = cy + std::sin(a) * r1 * 0.8;
        const double width = 5 * (1 - t) + 1.5;
        // The coloured line is 3 px wider than the white one drawn over it, which gives the white
        // ray a 1.5 px rim.
        for (int pass = 0; pass < 2; ++pass) {
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
            setColour(cr, pass == 0 ? job.colour : 0xFFFFFF, fade);
            cairo_set_line_width(cr, pass == 0 ? width + 3 : width);
            cairo_stroke(cr);
        }
        // Rays 0, 3, 6 and 9 carry a star at the tip that shrinks from 10 to 3 px.
        if (i % 3 == 0) {
            starPath(cr, x1, y1, 7 * (1 - t) + 3, 2, 4, 0);
            setColour(cr, 0xFFFFFF, fade);
            cairo_fill(cr);
        }
    }
}

void paintBurst(cairo_t* cr, const PictureJob& job) {
    const double t = frameTime(job), w = job.width, h = job.height;
    const double cx = w / 2, cy = h / 2;
    softDisc(cr, cx, cy, 80 + 60 * t, 0xFFFFFF, 0.7 * (1 - t));
    // The ring grows from 60 to 200 px while its line thins from 32 to 6. It still has 0.3 of its
    // opacity in the last frame; the flash and the star have faded by then.
    double r = 60 + 140 * easeOut(t);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    setColour(cr, job.colour, 1 - 0.7 * t);
    cairo_set_line_width(cr, 26 * (1 - t) + 6);
    cairo_stroke(cr);
    starPath(cr, cx, cy, r * 0.9, r * 0.35, 8, t * 0.5);
    setColour(cr, 0xFFFFFF, 0.35 * (1 - t));
    cairo_fill(cr);
}

void paintSmoke(cairo_t* cr, const PictureJob& job) {
    const double t = frameTime(job), w = job.width, h = job.height;
    Rng rng(hashName("smoke"));
    for (int i = 0; i < 12; ++i) {
        double x = rng.range(w * 0.2, w * 0.8), y = rng.range(h * 0.2, h * 0.85), r0 = rng.range(40, 62);
        double drift = rng.range(20, 50);
        // Puffs rise, grow from 0.8 to 1.3 of their size and pale toward white. Their alpha ends
        // at 0.3, so the strip does not finish empty.
        softDisc(cr, x, y - drift * t, r0 * (0.8 + 0.5 * t), mix(job.colour, 0xFFFFFF, 0.3 * t), 0.85 - 0.55 * t);
    }
}

// Layers from back to front: smoke, flame, glow, hot core, shock ring, flying sparks. They take
// their random numbers from one generator in turn, so an extra draw in an early layer shifts the
// layout of the later ones. The parts die at different times, and only faint smoke is left at t =
// 1.
void paintExplosion(cairo_t* cr, const PictureJob& job) {
    const double t = frameTime(job), w = job.width, h = job.height;
    const double cx = w / 2, cy = h / 2;
    Rng rng(hashName("explosion"));
    // Smoke that rises late in the strip.
    for (int i = 0; i < 8; ++i) {
        double a = rng.range(0, 2 * M_PI), d = rng.range(30, 80);
        // Stays 0 until t = 0.3 and reaches 1 at the end; t = 0.65 gives 0.5. Since it also scales
        // the alpha, no smoke shows in the first part of the strip.
        double grow = std::max(0.0, t - 0.3) / 0.7;
        softDisc(cr, cx + std::cos(a) * d * (0.5 + t), cy + std::sin(a) * d * (0.5 + t) - 30 * t, 30 + 30 * grow,
                 0x616161, 0.6 * grow * (1.1 - t));
    }
    // Tongues of flame: an uneven star filled from a yellow heart through orange to red.
    const double flame = 50 + 80 * easeOut(t), fire = std::max(0.0, 1 - 1.15 * t);
    cairo_new_path(cr);
    for (int i = 0; i < 28; ++i) {
        const double a = i * M_PI / 14 + t * 0.4;
        // Corners alternate between long and short with a random length each. The draws do not
        // depend on t, so the flame keeps its outline while it grows and turns.
        const double r = flame * (i % 2 == 0 ? rng.range(0.85, 1.1) : rng.range(0.5, 0.7));
        if (i == 0)
            cairo_move_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
        else
            cairo_line_to(cr, cx + r * std::cos(a), cy + r * std::sin(a));
    }
    cairo_close_path(cr);
    cairo_pattern_t* heat = cairo_pattern_create_radial(cx, cy, 0, cx, cy, flame);
    cairo_pattern_add_color_stop_rgba(heat, 0, 1, 0.98, 0.75, fire);
    cairo_pattern_add_color_stop_rgba(heat, 0.4, 1, 0.7, 0.1, fire);
    cairo_pattern_add_color_stop_rgba(heat, 0.8, 0.85, 0.2, 0.05, fire * 0.9);
    // The last stop is transparent and lies at radius flame, so tips up to 1.1 times that long
    // fade out instead of ending in a hard edge.
    cairo_pattern_add_color_stop_rgba(heat, 1, 0.6, 0.1, 0.05, 0);
    cairo_set_source(cr, heat);
    cairo_fill(cr);
    cairo_pattern_destroy(heat);
    softDisc(cr, cx, cy, 40 + 100 * easeOut(t), job.colour, 0.5 * (1 - t));
    softDisc(cr, cx, cy, 30 + 30 * t, 0xFFFDE7, std::max(0.0, 1 - 1.8 * t));
    double ring = 30 + 115 * easeOut(t);
    cairo_arc(cr, cx, cy, ring, 0, 2 * M_PI);
    setColour(cr, 0xFFCC80, std::max(0.0, 0.9 - t));
    cairo_set_line_width(cr, 10 * (1 - t) + 2);
    cairo_stroke(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 14; ++i) {
        double a = rng.range(0, 2 * M_PI), speed = rng.range(80, 140);
        double r1 = speed * easeOut(t), r0 = r1 * 0.7;
        cairo_move_to(cr, cx + std::cos(a) * r0, cy + std::sin(a) * r0);
        cairo_line_to(cr, cx + std::cos(a) * r1, cy + std::sin(a) * r1);
        setColour(cr, 0xFFE082, std::max(0.0, 1 - 1.2 * t));
        cairo_set_line_width(cr, 4);
        cairo_stroke(cr);
    }
}

void paintSparkle(cairo_t* cr, const PictureJob& job) {
    const double t = frameTime(job), w = job.width, h = job.height;
    const double cx = w / 2, cy = h / 2;
    Rng rng(hashName("sparkle"));
    for (int i = 0; i < 12; ++i) {
        // Twelve stars 30 degrees apart, each off by up to 0.25 radians, so the circle looks
        // uneven but has no large holes.
        double a = i * 2 * M_PI / 12 + rng.range(-0.25, 0.25), reach = rng.range(70, 110);
        double d = reach * easeOut(t), size = rng.range(12, 20) * (1 - 0.7 * t);
        double x = cx + std::cos(a) * d, y = cy + std::sin(a) * d;
        // Adding i gives each star its own starting angle; t * 2 then turns them all by 2 radians
        // over the strip.
        starPath(cr, x, y, size, size * 0.3, 4, t * 2 + i);
        setColour(cr, job.colour, 1 - 0.85 * t);
        cairo_fill(cr);
        softDisc(cr, x, y, size * 1.4, 0xFFFFFF, 0.5 * (1 - t));
    }
}

void paintHitFlash(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    softDisc(cr, w / 2, h / 2, w / 2, job.colour, 0.8);
    starPath(cr, w / 2, h / 2, w * 0.48, w * 0.2, 12, 0);
    setColour(cr, 0xFFFFFF, 0.9);
    cairo_fill(cr);
    // Twelve points are 30 degrees apart, so a turn of M_PI / 12, or 15 degrees, puts the tips of
    // the inner star in the notches of the outer one.
    starPath(cr, w / 2, h / 2, w * 0.3, w * 0.14, 12, M_PI / 12);
    setColour(cr, job.colour);
    cairo_fill(cr);
}

void paintParticle(cairo_t* cr, const PictureJob& job) {
    softDisc(cr, job.width / 2.0, job.height / 2.0, job.width / 2.0, job.colour, 1.0);
}

// ---- glyph strips -------------------------------------------------------------------------

// One glyph, kept at least one pixel inside its cell so neighbouring cells never bleed.
void glyph(cairo_t* cr, const std::string& text, double x, double y, double cw, double ch, uint32_t colour) {
    cairo_save(cr);
    cairo_rectangle(cr, x + 1, y + 1, cw - 2, ch - 2);
    cairo_clip(cr);
    drawText(cr, text, x + cw / 2, y + ch / 2, caption(ch * 0.8, colour, 0x1A1A1A, std::max(1.0, ch * 0.04)), cw - 4,
             ch - 4);
    cairo_restore(cr);
}

// Digits 0..9 and the thousands separator in the top row; the unit glyphs at columns 1..3
// and the suffix at column 6 of the row below, as the bitmap number lays them out.
void paintDigitStrip(cairo_t* cr, const PictureJob& job) {
    // The grid is 11 columns by 2 rows: a strip 660 px wide has cells of 60 px, and the comma sits
    // at x = 600.
    const double cw = job.width / 11.0, ch = job.height / 2.0;
    for (int d = 0; d < 10; ++d)
        glyph(cr, std::to_string(d), d * cw, 0, cw, ch, job.colour);
    glyph(cr, ",", 10 * cw, 0, cw, ch, job.colour);
    std::vector<std::string> units = characters(job.label);
    // The first three characters of the label go to columns 1 to 3 and the fourth to column 6.
    // Further characters are ignored and a shorter label leaves its cells empty.
    const int columns[4] = {1, 2, 3, 6};
    for (size_t i = 0; i < units.size() && i < 4; ++i)
        glyph(cr, units[i], columns[i] * cw, ch, cw, ch, job.colour);
}

void paintCharStrip(cairo_t* cr, const PictureJob& job) {
    // Cells are square with the side of the strip's height, so the width has to be the number of
    // characters times the height: four characters at 50 px need 200 px. Characters beyond the
    // picture's edge are lost.
    const double cell = job.height;
    std::vector<std::string> chars = characters(job.label);
    for (size_t i = 0; i < chars.size(); ++i)
        glyph(cr, chars[i], i * cell, 0, cell, cell, job.colour);
}

// ---- loading, icons, bars -----------------------------------------------------------------

void paintGaugeBack(cairo_t* cr, const PictureJob& job) {
    roundedRect(cr, 1, 1, job.width - 2, job.height - 2, job.height / 2.0 - 1);
    setColour(cr, job.colour, 0.9);
    cairo_fill_preserve(cr);
    setColour(cr, 0xFFFFFF, 0.6);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

void paintGaugeFill(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    // The fill has square ends and covers the whole picture, unlike the rounded back above.
    cairo_rectangle(cr, 0, 0, w, h);
    fillGradientV(cr, 0, h, lighter(job.colour, 0.4), darker(job.colour, 0.15));
    cairo_rectangle(cr, 0, 2, w, h * 0.35);
    setColour(cr, 0xFFFFFF, 0.3);
    cairo_fill(cr);
}

void paintSpinner(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height, r = w * 0.36;
    for (int i = 0; i < 12; ++i) {
        double a = i * 2 * M_PI / 12;
        cairo_arc(cr, w / 2 + r * std::cos(a), h / 2 + r * std::sin(a), w * 0.07, 0, 2 * M_PI);
        // The dots go from 0.15 to full opacity clockwise, so a single picture turned by the game
        // looks like a trail behind a bright head.
        setColour(cr, job.colour, 0.15 + 0.85 * i / 11.0);
        cairo_fill(cr);
    }
}

void paintAppIcon(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    roundedRect(cr, 4, 4, w - 8, h - 8, w * 0.2);
    fillGradientV(cr, 0, h, lighter(job.colour, 0.2), darker(job.colour, 0.35));
    cairo_save(cr);
    cairo_translate(cr, w / 2, h * 0.42);
    // A negative angle leans the card to the left by about 11 degrees. The restore below undoes
    // it, so the label stays level.
    cairo_rotate(cr, -0.2);
    roundedRect(cr, -w * 0.17, -h * 0.26, w * 0.34, h * 0.52, 10);
    setColour(cr, 0xFBF3E0);
    cairo_fill(cr);
    cairo_arc(cr, 0, 0, w * 0.09, 0, 2 * M_PI);
    setColour(cr, 0xD32F2F);
    cairo_fill(cr);
    cairo_restore(cr);
    drawText(cr, job.label, w / 2, h * 0.83, caption(h * 0.16, 0xFFFFFF, 0x000000, 2), w - 24);
}

void paintFinger(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    cairo_save(cr);
    // The hand is laid out in fixed pixels around the picture's centre, so it does not grow with a
    // larger picture.
    cairo_translate(cr, w / 2, h / 2);
    cairo_rotate(cr, -0.45);
    roundedRect(cr, -14, -62, 28, 76, 14); // index finger
    roundedRect(cr, -34, -4, 66, 62, 20);  // fist
    cairo_restore(cr);
    setColour(cr, job.colour);
    cairo_fill_preserve(cr);
    setColour(cr, 0x5D4037);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

void paintBar(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    cairo_rectangle(cr, 0, 0, w, h);
    fillGradientV(cr, 0, h, lighter(job.colour, 0.1), job.colour, 0.82);
    // The lower bar shows its top edge on screen, the upper bar its bottom edge.
    cairo_rectangle(cr, 0, 0, w, 2);
    cairo_rectangle(cr, 0, h - 2, w, 2);
    setColour(cr, 0xFFD54F, 0.8);
    cairo_fill(cr);
}

void paintMenuBar(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    cairo_rectangle(cr, 0, 0, w, h);
    fillGradientV(cr, 0, h, lighter(job.colour, 0.15), darker(job.colour, 0.2), 0.97);
    cairo_rectangle(cr, 0, h - 4, w, 4);
    setColour(cr, 0xFFD54F);
    cairo_fill(cr);
}

// Draws the round button and then leaves the pen ready for the sign: white, 9 percent of the
// width, round ends and joins. The icon painters that call it only add lines and stroke, so
// changes to this final state change their signs too.
void roundIcon(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    cairo_arc(cr, w / 2, h / 2, w / 2 - 4, 0, 2 * M_PI);
    fillGradientV(cr, 0, h, lighter(job.colour, 0.25), darker(job.colour, 0.2));
    cairo_arc(cr, w / 2, h / 2, w / 2 - 4, 0, 2 * M_PI);
    setColour(cr, 0xFFFFFF);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    setColour(cr, 0xFFFFFF);
    cairo_set_line_width(cr, w * 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
}

void paintIconBack(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    roundIcon(cr, job);
    cairo_move_to(cr, w * 0.56, h * 0.3);
    cairo_line_to(cr, w * 0.36, h * 0.5);
    cairo_line_to(cr, w * 0.56, h * 0.7);
    cairo_stroke(cr);
}

void paintIconHome(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    roundIcon(cr, job);
    cairo_move_to(cr, w * 0.28, h * 0.5);
    cairo_line_to(cr, w * 0.5, h * 0.3);
    cairo_line_to(cr, w * 0.72, h * 0.5);
    // The walls start a little above the roof's ends, at 0.46 against 0.5, so they tuck under the
    // slope.
    cairo_move_to(cr, w * 0.36, h * 0.46);
    cairo_line_to(cr, w * 0.36, h * 0.7);
    cairo_line_to(cr, w * 0.64, h * 0.7);
    cairo_line_to(cr, w * 0.64, h * 0.46);
    cairo_stroke(cr);
}

void paintIconClose(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    roundIcon(cr, job);
    cairo_move_to(cr, w * 0.34, h * 0.34);
    cairo_line_to(cr, w * 0.66, h * 0.66);
    cairo_move_to(cr, w * 0.66, h * 0.34);
    cairo_line_to(cr, w * 0.34, h * 0.66);
    cairo_stroke(cr);
}

void paintIconInfo(cairo_t* cr, const PictureJob& job) {
    roundIcon(cr, job);
    drawText(cr, "i", job.width / 2.0, job.height / 2.0, caption(job.height * 0.6, 0xFFFFFF));
}

// One picture holds both states, on in the upper half and off in the lower half, so its height
// must be twice that of one switch.
void paintToggle(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, half = job.height / 2.0;
    struct State {
        double top;
        bool on;
        const char* text;
    };
    const State states[2] = {{0, true, "켜짐"}, {half, false, "꺼짐"}};
    for (const State& s : states) {
        const double trackW = w * 0.5, trackH = half * 0.5, tx = 16, ty = s.top + (half - trackH) / 2;
        roundedRect(cr, tx, ty, trackW, trackH, trackH / 2);
        setColour(cr, s.on ? job.colour : 0x616161);
        cairo_fill(cr);
        // The knob's centre is half a track height in from the end. For a 300 by 200 picture the
        // track runs from x = 16 to 166 and is 50 px high, so the knob stands at 141 when on and
        // 41 when off.
        double knobX = s.on ? tx + trackW - trackH / 2 : tx + trackH / 2;
        cairo_arc(cr, knobX, ty + trackH / 2, trackH / 2 + 4, 0, 2 * M_PI);
        setColour(cr, 0xFAFAFA);
        cairo_fill(cr);
        // The word is centred in the space to the right of the track: 166 + 134 / 2 = 233 in the
        // same example.
        drawText(cr, s.text, tx + trackW + (w - tx - trackW) / 2, s.top + half / 2, caption(40, 0xFFFFFF), w * 0.4);
    }
}

void paintCursor(cairo_t* cr, const PictureJob& job) {
    roundedRect(cr, 4, 4, job.width - 8, job.height - 8, 12);
    setColour(cr, job.colour);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
}

void pageGround(cairo_t* cr, const PictureJob& job) {
    cairo_rectangle(cr, 0, 0, job.width, job.height);
    fillGradientV(cr, 0, job.height, lighter(job.colour, 0.08), darker(job.colour, 0.3));
}

void paintSetupPage(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    // The ground covers the whole picture, so it comes before the rows.
    pageGround(cr, job);
    for (const PageLabel& label : kSetupLabels) {
        const double y = h - label.y; // design heights count from the bottom
        if (label.heading) {
            drawTextLeft(cr, label.text, 40, y, caption(40, 0xFFD54F));
            cairo_rectangle(cr, 40, y + 30, w - 80, 2);
            setColour(cr, 0xFFD54F, 0.5);
            cairo_fill(cr);
        } else {
            roundedRect(cr, 20, y - 74, w - 40, 148, 18);
            setColour(cr, 0xFFFFFF, 0.06);
            cairo_fill(cr);
            drawTextLeft(cr, label.text, 44, y, caption(38, 0xFFFFFF));
        }
    }
}

void paintStatsPage(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    pageGround(cr, job);
    drawTextLeft(cr, "레벨", 60, h - 2528, caption(60, 0xFFDA00));
    // Heights count from the bottom, like those of the settings page. Rows are 68 apart and 64
    // high: row 8 is at 1916, row 9 at 1784 after the extra gap, row 13 at 1448 and row 33 at 88,
    // so its box ends 56 px above the bottom.
    double y = 2392;
    for (int row = 1; row <= 33; ++row) {
        const double iy = h - y;
        roundedRect(cr, 30, iy - 32, w - 60, 64, 12);
        // Odd rows are a little brighter, which helps the eye follow a line across the page.
        setColour(cr, 0xFFFFFF, row % 2 ? 0.07 : 0.03);
        cairo_fill(cr);
        drawTextLeft(cr, kStatsRows[row - 1], 60, iy, caption(40, 0xCFD8DC, 0, 0));
        y -= 68;
        if (row == 8 || row == 12) y -= 64; // the gaps between the groups of rows
    }
}

void paintRatingMark(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    roundedRect(cr, 4, 4, w - 8, h - 8, 16);
    setColour(cr, job.colour);
    cairo_fill_preserve(cr);
    setColour(cr, 0xFFFFFF);
    cairo_set_line_width(cr, 4);
    cairo_stroke(cr);
    drawText(cr, job.label, w / 2, h * 0.42, caption(h * 0.42, 0xFFFFFF), w - 24);
    drawText(cr, "이용가", w / 2, h * 0.8, caption(h * 0.15, 0xFFFFFF), w - 24);
}

void paintRatingInfo(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    const char* rows[4][2] = {
        {"제명", "고스톱 모라비"}, {"이용등급", "12세 이용가"}, {"등급분류번호", "-"}, {"내용정보", "사행성"}};
    roundedRect(cr, 2, 2, w - 4, h - 4, 12);
    setColour(cr, job.colour, 0.95);
    cairo_fill(cr);
    // Four equal rows inside the 2 px margin: at h = 204 each is 50 px, with centres at 27, 77,
    // 127 and 177.
    const double rowH = (h - 4) / 4;
    for (int i = 0; i < 4; ++i) {
        double cy = 2 + rowH * (i + 0.5);
        drawText(cr, rows[i][0], w * 0.18, cy, caption(30, 0x263238), w * 0.32);
        drawText(cr, rows[i][1], w * 0.64, cy, caption(30, 0x263238), w * 0.6);
        // Rules are drawn between rows only, so the first row has none above it.
        if (i > 0) {
            cairo_rectangle(cr, 10, 2 + rowH * i, w - 20, 1.5);
            setColour(cr, 0x90A4AE);
            cairo_fill(cr);
        }
    }
    // The upright rule at 0.36 of the width parts names from values; the names are centred at
    // 0.18, the middle of the left column.
    cairo_rectangle(cr, w * 0.36, 10, 1.5, h - 20);
    setColour(cr, 0x90A4AE);
    cairo_fill(cr);
}

} // namespace

// The way in from outside: paints one job into cr. surface must be the one cr draws on, because
// the background painter changes its pixels directly; the other painters do not get it. A new Art
// value needs a case here, since there is no default and a value without a case leaves the picture
// untouched.
void paintPicture(cairo_t* cr, cairo_surface_t* surface, const PictureJob& job) {
    switch (job.art) {
    case Art::CardFace:
        return paintCardFace(cr, job);
    case Art::CardBack:
        return paintCardBack(cr, job);
    case Art::Blind:
        return paintBlind(cr, job);
    case Art::Cover:
        return paintCover(cr, job);
    case Art::Shadow:
        return paintShadow(cr, job);
    case Art::CardGlow:
        return paintCardGlow(cr, job);
    case Art::Pill:
        return paintPill(cr, job);
    case Art::Star:
        return paintStar(cr, job);
    case Art::Background:
        return paintBackground(cr, surface, job);
    case Art::BgThumb:
        return paintBgThumb(cr, job);
    case Art::Box:
        return paintBox(cr, job);
    case Art::DataBox:
        return paintDataBox(cr, job);
    case Art::Button:
        return paintButton(cr, job);
    case Art::ButtonLit:
        return paintButtonLit(cr, job);
    case Art::AdButton:
        return paintAdButton(cr, job);
    case Art::Balloon:
        return paintBalloon(cr, job);
    case Art::TextArt:
        return paintTextArt(cr, job);
    case Art::MarkBox:
        return paintMarkBox(cr, job);
    case Art::ScoreBox:
        return paintScoreBox(cr, job);
    case Art::Badge:
        return paintBadge(cr, job);
    case Art::Tick:
        return paintTick(cr, job);
    case Art::Cross:
        return paintCross(cr, job);
    case Art::Dust:
        return paintDust(cr, job);
    case Art::Spark:
        return paintSpark(cr, job);
    case Art::Burst:
        return paintBurst(cr, job);
    case Art::Smoke:
        return paintSmoke(cr, job);
    case Art::Explosion:
        return paintExplosion(cr, job);
    case Art::Sparkle:
        return paintSparkle(cr, job);
    case Art::Particle:
        return paintParticle(cr, job);
    case Art::HitFlash:
        return paintHitFlash(cr, job);
    case Art::DigitStrip:
        return paintDigitStrip(cr, job);
    case Art::CharStrip:
        return paintCharStrip(cr, job);
    case Art::GaugeBack:
        return paintGaugeBack(cr, job);
    case Art::GaugeFill:
        return paintGaugeFill(cr, job);
    case Art::Spinner:
        return paintSpinner(cr, job);
    case Art::AppIcon:
        return paintAppIcon(cr, job);
    case Art::Finger:
        return paintFinger(cr, job);
    case Art::Bar:
        return paintBar(cr, job);
    case Art::MenuBar:
        return paintMenuBar(cr, job);
    case Art::IconBack:
        return paintIconBack(cr, job);
    case Art::IconHome:
        return paintIconHome(cr, job);
    case Art::IconClose:
        return paintIconClose(cr, job);
    case Art::IconInfo:
        return paintIconInfo(cr, job);
    case Art::Toggle:
        return paintToggle(cr, job);
    case Art::Cursor:
        return paintCursor(cr, job);
    case Art::SetupPage:
        return paintSetupPage(cr, job);
    case Art::StatsPage:
        return paintStatsPage(cr, job);
    case Art::LogoCard:
        return paintLogoCard(cr, job);
    case Art::RatingMark:
        return paintRatingMark(cr, job);
    case Art::RatingInfo:
        return paintRatingInfo(cr, job);
    }
}

} // namespace assetgen
