/*
 * Paints the faces and the back of a deck of 52 numbered flower cards onto a cairo context. A face
 * starts from its number, which selects a role and, for the first 48 cards, a month and a place
 * within it; plant, subject and marks are then layered back to front over the paper. Scene code
 * works in fixed 204 by 316 coordinates, and the entry point scales and clips it to the requested
 * picture. The helpers share the context's current path: shape helpers append to it, and the fill
 * and stroke helpers consume it, so each shape must be painted before an unrelated one is begun.
 */
#include "tools/assetgen/Cards.h"

#include "tools/assetgen/Paint.h"

#include <cmath>
#include <string>

namespace assetgen {

namespace {

// ---- palette: red, black and white on cream, with a few accents ---------------------------

constexpr uint32_t kCream = 0xF6EBD2;
constexpr uint32_t kCreamEdge = 0xE9D8B4;
constexpr uint32_t kRed = 0xC8141E;
constexpr uint32_t kDeepRed = 0x8C0B12;
constexpr uint32_t kInk = 0x1A1613;
constexpr uint32_t kWhite = 0xFFFDF6;
constexpr uint32_t kBlue = 0x1D4C9A;
constexpr uint32_t kGold = 0xE3A51F;
constexpr uint32_t kNeedle = 0x1F3D28; // pine and leaves: black with a green cast
constexpr uint32_t kBrown = 0x7A4322;
constexpr uint32_t kViolet = 0x6E2470;

// ---- which card is which -------------------------------------------------------------------

enum class Kind { Bright, Animal, Ribbon, Junk, Bonus, Blank };
// The value decides how a ribbon is painted: Blue gives blue cloth and the others red, Poem and
// Blue carry writing, Plain gets a black band, and Grass stays bare.
enum class Strip { None, Poem, Blue, Grass, Plain };

// The role drives the choice of marks rather than the picture itself. On a bonus card the junk
// value is also the large printed numeral and the number of small coins, while on an animal a
// value of 2 or more asks for the hollow tag.
struct CardRole {
    Kind kind;
    Strip strip;
    int junk; // junk value: 2 double, 3 triple; card 33 carries 2 as it may count as double junk
};

// Cards 1..52 in catalogue order: per month bright, animal, ribbon, junk.
const CardRole kRoles[52] = {
    {Kind::Bright, Strip::None, 0},  {Kind::Ribbon, Strip::Poem, 0},
    {Kind::Junk, Strip::None, 1},    {Kind::Junk, Strip::None, 1}, // 1 pine
    {Kind::Animal, Strip::None, 0},  {Kind::Ribbon, Strip::Poem, 0},
    {Kind::Junk, Strip::None, 1},    {Kind::Junk, Strip::None, 1}, // 2 plum
    {Kind::Bright, Strip::None, 0},  {Kind::Ribbon, Strip::Poem, 0},
    {Kind::Junk, Strip::None, 1},    {Kind::Junk, Strip::None, 1}, // 3 cherry
    {Kind::Animal, Strip::None, 0},  {Kind::Ribbon, Strip::Grass, 0},
    {Kind::Junk, Strip::None, 1},    {Kind::Junk, Strip::None, 1}, // 4 black bush clover
    {Kind::Animal, Strip::None, 0},  {Kind::Ribbon, Strip::Grass, 0},
    {Kind::Junk, Strip::None, 1},    {Kind::Junk, Strip::None, 1}, // 5 orchid
    {Kind::Animal, Strip::None, 0},  {Kind::Ribbon, Strip::Blue, 0},
    {Kind::Junk, Strip::None, 1},    {Kind::Junk, Strip::None, 1}, // 6 peony
    {Kind::Animal, Strip::None, 0},  {Kind::Ribbon, Strip::Grass, 0},
    {Kind::Junk, Strip::None, 1},    {Kind::Junk, Strip::None, 1}, // 7 red bush clover
    {Kind::Bright, Strip::None, 0},  {Kind::Animal, Strip::None, 0},
    {Kind::Junk, Strip::None, 1},    {Kind::Junk, Strip::None, 1}, // 8 pampas
    {Kind::Animal, Strip::None, 2},  {Kind::Ribbon, Strip::Blue, 0},
    {Kind::Junk, Strip::None, 1},    {Kind::Junk, Strip::None, 1}, // 9 chrysanthemum
    {Kind::Animal, Strip::None, 0},  {Kind::Ribbon, Strip::Blue, 0},
    {Kind::Junk, Strip::None, 1},    {Kind::Junk, Strip::None, 1}, // 10 maple
    {Kind::Bright, Strip::None, 0},  {Kind::Junk, Strip::None, 2},
    {Kind::Junk, Strip::None, 1},    {Kind::Junk, Strip::None, 1}, // 11 paulownia
    {Kind::Bright, Strip::None, 0},  {Kind::Animal, Strip::None, 0},
    {Kind::Ribbon, Strip::Plain, 0}, {Kind::Junk, Strip::None, 2}, // 12 rain
    {Kind::Bonus, Strip::None, 2},   {Kind::Bonus, Strip::None, 2},
    {Kind::Bonus, Strip::None, 3},   {Kind::Blank, Strip::None, 0},
};

// ---- path helpers --------------------------------------------------------------------------

void ellipse(cairo_t* cr, double cx, double cy, double rx, double ry, double angle = 0) {
    // A unit circle is stretched by the transform, and the transform is undone before anything is
    // painted. Path points are stored already transformed, so a later stroke has an even width;
    // stroking under the scale would make the line thicker along the longer radius. The new
    // sub-path stops a connecting line from an earlier shape. Both radii must be non-zero, as
    // cairo rejects a zero scale.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, rx, ry);
    cairo_new_sub_path(cr);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
}

// Fills the current path and strokes its outline in ink.
void inked(cairo_t* cr, uint32_t fill, double line = 2, uint32_t ink = kInk) {
    // The fill keeps the path so that the same outline can be stroked, and the stroke then clears
    // it. The line is centred on the outline, so a width of 2 adds 1 unit around the shape and
    // covers 1 unit of the fill.
    setColour(cr, fill);
    cairo_fill_preserve(cr);
    setColour(cr, ink);
    cairo_set_line_width(cr, line);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Paints all the sub-paths gathered so far in one go and leaves the path empty. The round caps
// matter where a trunk or stem is built from two curves, because they close the seam between the
// pieces.
void stroke(cairo_t* cr, uint32_t colour, double width) {
    setColour(cr, colour);
    cairo_set_line_width(cr, width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// A pointed leaf from (x, y) along `angle`.
void leafPath(cairo_t* cr, double x, double y, double len, double wid, double angle) {
    // Only builds the path; the caller chooses the paint. Both control points of a side lie `wid`
    // from the axis, which makes the curve bulge to three quarters of that. A leaf with `wid` 9
    // therefore reaches 6.75 to each side and is 13.5 across.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, angle);
    cairo_move_to(cr, 0, 0);
    cairo_curve_to(cr, len * 0.3, -wid, len * 0.7, -wid, len, 0);
    cairo_curve_to(cr, len * 0.7, wid, len * 0.3, wid, 0, 0);
    cairo_close_path(cr);
    cairo_restore(cr);
}

// Starts with a move, so each call opens its own sub-path. Several curves can be collected for one
// stroke, or lines can be added after a call to turn its curve into the edge of a filled area.
void curve(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_move_to(cr, x0, y0);
    cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
}

// A round blossom of `petals` petals.
void blossom(cairo_t* cr, double cx, double cy, double r, int petals, uint32_t petal, uint32_t heart, double turn = 0) {
    // Each petal is centred half a radius out and is half a radius long on either side, so it runs
    // from the middle to the full radius `r`. Petals are inked one after another, each overlapping
    // the one before, and the heart goes on last to hide where they meet.
    for (int i = 0; i < petals; ++i) {
        double a = turn + i * 2 * M_PI / petals;
        ellipse(cr, cx + r * 0.5 * std::cos(a), cy + r * 0.5 * std::sin(a), r * 0.5, r * 0.38, a);
        inked(cr, petal, 1.2);
    }
    cairo_arc(cr, cx, cy, r * 0.24, 0, 2 * M_PI);
    setColour(cr, heart);
    cairo_fill(cr);
}

// A fan of pine needles opening upwards from (cx, cy).
void pineTuft(cairo_t* cr, double cx, double cy, double r) {
    // A dark oval is laid down first so that the gaps between the needles don't show the paper.
    ellipse(cr, cx, cy - r * 0.25, r, r * 0.55);
    setColour(cr, kNeedle);
    cairo_fill(cr);
    for (int i = 0; i <= 12; ++i) {
        // With y pointing down, angles from pi to two pi lie above the centre. The 13 needles are
        // 15 degrees apart; i = 6 gives the upright one, whose tip is 0.78 r above the centre.
        double a = M_PI + i * M_PI / 12;
        curve(cr, cx, cy, cx + r * 0.5 * std::cos(a), cy + r * 0.4 * std::sin(a), cx + r * 0.9 * std::cos(a),
              cy + r * 0.7 * std::sin(a), cx + r * 1.08 * std::cos(a), cy + r * 0.78 * std::sin(a));
    }
    stroke(cr, 0x0E1F14, 1.6);
}

// A hanging or rising strand of bush clover: a curved stem with small leaves along it.
void cloverStrand(cairo_t* cr, double x0, double y0, double dx, double dy, double bend, uint32_t leaf,
                  uint32_t flower) {
    const int leaves = 9;
    curve(cr, x0, y0, x0 + bend, y0 + dy * 0.35, x0 + dx + bend * 0.4, y0 + dy * 0.7, x0 + dx, y0 + dy);
    stroke(cr, kInk, 2);
    for (int i = 1; i <= leaves; ++i) {
        // The leaves sit on the stem because x and y evaluate the same cubic curve that was just
        // stroked. Its control points are repeated in these formulas, so a change to the stem must
        // be made in both places. Starting at i = 1 leaves the root bare, and i = 9 gives t = 1,
        // the tip.
        double t = static_cast<double>(i) / leaves;
        double u = 1 - t;
        double x = u * u * u * x0 + 3 * u * u * t * (x0 + bend) + 3 * u * t * t * (x0 + dx + bend * 0.4) +
                   t * t * t * (x0 + dx);
        double y =
            u * u * u * y0 + 3 * u * u * t * (y0 + dy * 0.35) + 3 * u * t * t * (y0 + dy * 0.7) + t * t * t * (y0 + dy);
        // An approximate direction of the stem at t: the sideways part swings from plus `bend` at
        // the root to minus `bend` at the tip. The two leaves of a pair open 0.9 radians to either
        // side of it.
        double along = std::atan2(dy, dx + bend * (1 - 2 * t));
        // Leaves shrink towards the tip, from about 13.4 units at the first pair to 9 at the last.
        double size = 14 - 5 * t;
        leafPath(cr, x, y, size, size * 0.42, along - 0.9);
        inked(cr, leaf, 1);
        leafPath(cr, x, y, size, size * 0.42, along + 0.9);
        inked(cr, leaf, 1);
        if (i % 3 == 0) {
            cairo_arc(cr, x, y, 3.2, 0, 2 * M_PI);
            setColour(cr, flower);
            cairo_fill(cr);
        }
    }
}

// A five-pointed maple leaf.
void mapleLeaf(cairo_t* cr, double cx, double cy, double r, double turn, uint32_t colour) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_new_path(cr);
    const int lobes = 7;
    for (int i = 0; i < lobes; ++i) {
        // The middle lobe, i = 3, points straight up, and the others fan out at 0.72 radian steps.
        // The outermost pair ends up about 124 degrees from the top, pointing down and outwards,
        // and is the shortest.
        double a = -M_PI / 2 + (i - 3) * 0.72;
        double reach = r * (i == 3 ? 1.0 : i == 2 || i == 4 ? 0.92 : i == 1 || i == 5 ? 0.72 : 0.45);
        double inner = r * 0.3;
        // Half a step further on lies the notch between two lobes. The last lobe has none, since
        // the outline goes from there to the foot of the leaf and closes.
        double b = a + 0.36;
        if (i == 0)
            cairo_move_to(cr, reach * std::cos(a), reach * std::sin(a));
        else
            cairo_line_to(cr, reach * std::cos(a), reach * std::sin(a));
        if (i < lobes - 1) cairo_line_to(cr, inner * std::cos(b), inner * std::sin(b));
    }
    cairo_line_to(cr, 0, r * 0.25);
    cairo_close_path(cr);
    cairo_restore(cr);
    inked(cr, colour, 1.2);
    // The stalk is built after the rotation is undone, so it hangs down whatever the turn: it ends
    // 0.7 r below the centre, and the turn only shifts it sideways.
    curve(cr, cx, cy, cx, cy, cx + r * 0.3 * std::sin(turn), cy + r * 0.5, cx + r * 0.35 * std::sin(turn),
          cy + r * 0.7);
    stroke(cr, kInk, 1.4);
}

// ---- the months' plants --------------------------------------------------------------------
// Each draws the whole scene of its month; `variant` (0..3, the card's place in the month)
// moves parts aside where the card's subject needs the room.

void redHills(cairo_t* cr, double top) {
    // `top` is the rough height of the crest, so a smaller value raises the hills. The shape runs
    // down to the foot of the card and covers whatever was there, which is why it has to be
    // painted before the trunk.
    cairo_move_to(cr, 0, 316);
    cairo_line_to(cr, 0, top + 10);
    cairo_curve_to(cr, 40, top - 16, 80, top - 10, 110, top + 10);
    cairo_curve_to(cr, 140, top + 28, 180, top - 8, 204, top + 4);
    cairo_line_to(cr, 204, 316);
    cairo_close_path(cr);
    setColour(cr, kRed);
    cairo_fill(cr);
    curve(cr, 0, top + 34, 50, top + 14, 90, top + 22, 204, top + 30);
    stroke(cr, kWhite, 2);
}

void pine(cairo_t* cr, int variant) {
    redHills(cr, variant == 0 ? 268 : 252);
    // Trunk from the lower left, leaning over the card.
    curve(cr, 24, 300, 40, 220, 20, 160, 60, 110);
    // This piece starts exactly where the first one ends, at (60, 110), so that a single stroke
    // shows one continuous trunk. The tufts come last and cover the joints and the branch ends.
    curve(cr, 60, 110, 90, 70, 150, 90, 186, 60);
    stroke(cr, kInk, 9);
    curve(cr, 36, 200, 70, 190, 100, 210, 130, 190);
    stroke(cr, kInk, 5);
    const double tufts[][3] = {{60, 112, 30}, {120, 86, 28}, {178, 64, 26}, {128, 192, 26}, {30, 168, 22}};
    for (const auto& t : tufts)
        pineTuft(cr, t[0], t[1], t[2]);
}

void plum(cairo_t* cr, int variant) {
    curve(cr, 10, 290, 70, 240, 60, 160, 120, 120);
    curve(cr, 120, 120, 150, 100, 170, 70, 196, 40);
    stroke(cr, kInk, 8);
    curve(cr, 64, 200, 100, 196, 130, 210, 170, 196);
    stroke(cr, kInk, 4);
    curve(cr, 120, 120, 100, 90, 80, 80, 60, 50);
    stroke(cr, kInk, 4);
    const double flowers[][2] = {{60, 50},   {90, 82},  {150, 98},  {196, 44}, {172, 196},
                                 {130, 206}, {46, 240}, {100, 160}, {176, 72}};
    int skip = variant == 1 ? 3 : -1; // room for the bird
    // The bound is written out, so it must be kept equal to the number of rows in `flowers`.
    for (int i = 0; i < 9; ++i) {
        if (i == skip) continue;
        // Turning each blossom 0.3 radians further than the one before keeps the repeated shape
        // from looking stamped.
        blossom(cr, flowers[i][0], flowers[i][1], 15, 5, kRed, kWhite, 0.3 * i);
    }
}

void cherry(cairo_t* cr, int variant) {
    // A red haze across the sky, then the blossom cloud.
    curve(cr, 0, 130, 60, 110, 140, 150, 204, 120);
    // Continues from the end of the curve above, so the two curves become the upper and lower
    // edges of one closed band.
    cairo_line_to(cr, 204, 160);
    cairo_curve_to(cr, 140, 190, 60, 150, 0, 170);
    cairo_close_path(cr);
    setColour(cr, kRed, 0.85);
    cairo_fill(cr);
    curve(cr, 20, 300, 40, 220, 70, 140, 110, 60);
    stroke(cr, kInk, 7);
    // The seed depends only on the name and the variant, so the four cherry cards start from
    // different seeds.
    Rng rng(hashName("cherry") + variant);
    for (int i = 0; i < 22; ++i) {
        // On the bright card the blossoms stop at y = 150, which keeps them above the curtain that
        // hangs from y = 172. The other three cards may be covered down to 290.
        double x = rng.range(20, 190), y = rng.range(24, variant == 0 ? 150 : 290);
        blossom(cr, x, y, rng.range(12, 17), 5, kWhite, kRed, rng.range(0, 1.2));
        cairo_arc(cr, x, y, 3, 0, 2 * M_PI);
        setColour(cr, kRed);
        cairo_fill(cr);
    }
}

void blackClover(cairo_t* cr, int variant) {
    // Each row holds a root position and the offset to the tip. The roots lie at y = -4, just
    // outside the card, so the strands seem to come in over its upper edge.
    const double strands[][4] = {{30, -4, 10, 230}, {80, -4, -10, 260}, {130, -4, 12, 200}, {180, -4, -14, 250}};
    for (int i = 0; i < 4; ++i) {
        if (variant == 0 && i == 1) continue; // room for the bird
        cloverStrand(cr, strands[i][0], strands[i][1], strands[i][2], strands[i][3], i % 2 ? -18 : 18, kInk, kRed);
    }
}

void orchid(cairo_t* cr, int variant) {
    const double blades[][4] = {{40, 300, 20, 40},   {70, 300, 110, 30},   {100, 300, 60, 60},
                                {120, 300, 170, 50}, {150, 300, 190, 120}, {30, 300, 6, 140}};
    for (const auto& b : blades) {
        // A blade is a thin sliver between two curves that meet at the tip. Its foot is 10 units
        // wide, from 4 left of the base point to 6 right of it.
        cairo_move_to(cr, b[0] - 4, b[1]);
        cairo_curve_to(cr, b[0], b[1] - 120, b[2] - 20, b[3] + 60, b[2], b[3]);
        cairo_curve_to(cr, b[2] - 14, b[3] + 70, b[0] + 8, b[1] - 110, b[0] + 6, b[1]);
        cairo_close_path(cr);
        inked(cr, kNeedle, 1.2);
    }
    const double flowers[][2] = {{60, 90}, {150, 70}, {110, 140}};
    for (const auto& f : flowers) {
        // The bright or animal place of the month drops the flower at y = 140 and keeps the two
        // upper ones, so the space above the bridge stays open.
        if (variant == 0 && f[1] > 120) continue;
        for (int p = 0; p < 3; ++p) {
            // Three violet petals point up, one radian apart. Each is paired with a smaller red
            // one turned a further 108 degrees, which places the red petals to the right and
            // below.
            double a = -M_PI / 2 + (p - 1) * 1.0;
            leafPath(cr, f[0], f[1], 24, 9, a);
            inked(cr, kViolet, 1.2);
            leafPath(cr, f[0], f[1], 18, 7, a + M_PI * 0.6);
            inked(cr, kRed, 1.2);
        }
    }
}

// Rings are painted from the outside in, so each smaller ring covers the inner ends of the larger
// one. For r = 40 the ring sizes are 40, 28.8 and 17.6. A turn of 0.45 radians per ring shifts the
// petals so they don't line up.
void peonyFlower(cairo_t* cr, double cx, double cy, double r) {
    for (int ring = 0; ring < 3; ++ring) {
        double rr = r * (1 - ring * 0.28);
        for (int i = 0; i < 7; ++i) {
            double a = i * 2 * M_PI / 7 + ring * 0.45;
            ellipse(cr, cx + rr * 0.55 * std::cos(a), cy + rr * 0.5 * std::sin(a), rr * 0.48, rr * 0.4, a);
            inked(cr, ring == 2 ? kDeepRed : kRed, 1.2);
        }
    }
    cairo_arc(cr, cx, cy, r * 0.16, 0, 2 * M_PI);
    setColour(cr, kGold);
    cairo_fill(cr);
}

void peony(cairo_t* cr, int variant) {
    // Each row is a base point, a length and an angle; the width follows from the length. Negative
    // angles point upwards, and -1.6 is almost vertical.
    const double leaves[][4] = {{30, 290, 60, -1.2}, {90, 300, 70, -1.6},  {150, 300, 64, -2.0},
                                {60, 250, 54, -0.5}, {150, 240, 54, -2.6}, {100, 230, 50, -1.3}};
    for (const auto& l : leaves) {
        leafPath(cr, l[0], l[1], l[2], l[2] * 0.3, l[3]);
        inked(cr, kNeedle, 1.2);
    }
    // The card with the butterflies gets a single flower low down, which leaves the upper part
    // free for them.
    if (variant == 0) {
        peonyFlower(cr, 100, 230, 40);
    } else {
        peonyFlower(cr, 70, 110, 40);
        peonyFlower(cr, 140, 200, 36);
    }
}

void redClover(cairo_t* cr, int variant) {
    // The vertical offsets are negative, so these strands grow up from near the foot of the card.
    // The last one slants right across the middle, and it is the one left out where the boar
    // stands.
    const double strands[][4] = {
        {20, 310, 120, -250}, {60, 310, 130, -200}, {110, 310, 80, -270}, {10, 200, 170, -160}};
    for (int i = 0; i < 4; ++i) {
        if (variant == 0 && i == 3) continue;
        cloverStrand(cr, strands[i][0], strands[i][1], strands[i][2], strands[i][3], 40, kRed, kDeepRed);
    }
}

// All four cards of the month share the same sky and hill. The parameter is there only because the
// function has to fit the `PlantFn` table.
void pampas(cairo_t* cr, int variant) {
    (void)variant;
    cairo_rectangle(cr, 0, 0, 204, 316);
    setColour(cr, kRed);
    cairo_fill(cr);
    // The black hill with white grass along its crest.
    cairo_move_to(cr, 0, 316);
    cairo_line_to(cr, 0, 190);
    cairo_curve_to(cr, 60, 150, 140, 150, 204, 180);
    cairo_line_to(cr, 204, 316);
    cairo_close_path(cr);
    setColour(cr, kInk);
    cairo_fill(cr);
    for (int i = 0; i < 26; ++i) {
        double x = 4 + i * 7.8;
        // An approximation of the hill's edge rather than its exact height: at x = 115 the sine is
        // 1 and the crest is 150, and beyond 140 it is lowered by 0.2 per unit. Each blade starts
        // 30 units below this value, so its foot is rooted in the black even where the two curves
        // differ.
        double crest = 190 - 40 * std::sin(M_PI * x / 230) + (x > 140 ? (x - 140) * 0.2 : 0);
        curve(cr, x, crest + 30, x + 2, crest + 10, x + 6, crest - 8, x + 10, crest - 22);
        stroke(cr, kWhite, 1.6);
    }
}

// Twenty narrow petals, 18 degrees apart, all start from the centre, and the gold heart hides the
// crowded middle where they overlap.
void chrysanthemumFlower(cairo_t* cr, double cx, double cy, double r, uint32_t colour) {
    for (int i = 0; i < 20; ++i) {
        double a = i * 2 * M_PI / 20;
        leafPath(cr, cx, cy, r, r * 0.16, a);
        inked(cr, colour, 0.9);
    }
    cairo_arc(cr, cx, cy, r * 0.3, 0, 2 * M_PI);
    inked(cr, kGold, 1);
}

void chrysanthemum(cairo_t* cr, int variant) {
    // Each row gives the foot and the tip of a stem. The flowers below are placed at these tips by
    // hand, so moving a tip means moving its flower too. On variant 0 the first stem is drawn
    // without one.
    const double stems[][4] = {{60, 310, 70, 120}, {120, 310, 140, 80}, {170, 310, 150, 190}};
    for (const auto& s : stems) {
        curve(cr, s[0], s[1], s[0] + 10, s[1] - 60, s[2] - 10, s[3] + 60, s[2], s[3]);
        stroke(cr, kInk, 3);
        leafPath(cr, (s[0] + s[2]) / 2, (s[1] + s[3]) / 2 + 30, 34, 10, -0.5);
        inked(cr, kNeedle, 1);
        leafPath(cr, (s[0] + s[2]) / 2, (s[1] + s[3]) / 2 + 60, 34, 10, -2.6);
        inked(cr, kNeedle, 1);
    }
    if (variant != 0) chrysanthemumFlower(cr, 70, 120, 28, kRed);
    chrysanthemumFlower(cr, 140, 80, 26, kGold);
    chrysanthemumFlower(cr, 150, 190, 24, kRed);
}

void maple(cairo_t* cr, int variant) {
    curve(cr, 0, 30, 60, 40, 120, 20, 204, 60);
    stroke(cr, kInk, 5);
    curve(cr, 100, 30, 110, 80, 90, 120, 120, 160);
    stroke(cr, kInk, 3);
    // The order of the rows matters: the three leaves that variant 0 leaves out must stay at the
    // end.
    const double leaves[][3] = {{30, 70, 0.3},   {80, 60, -0.2},  {150, 70, 0.4}, {190, 100, -0.3}, {120, 160, 0.1},
                                {60, 130, -0.5}, {160, 140, 0.6}, {40, 200, 0.2}, {150, 230, -0.3}};
    int count = variant == 0 ? 6 : 9; // the deer needs the lower half
    for (int i = 0; i < count; ++i)
        mapleLeaf(cr, leaves[i][0], leaves[i][1], 24, leaves[i][2], kRed);
}

void paulowniaLeaf(cairo_t* cr, double cx, double cy, double r, double turn, uint32_t fill) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, 0, r * 0.6);
    cairo_curve_to(cr, -r * 1.3, r * 0.2, -r * 0.9, -r * 0.9, 0, -r);
    cairo_curve_to(cr, r * 0.9, -r * 0.9, r * 1.3, r * 0.2, 0, r * 0.6);
    cairo_close_path(cr);
    cairo_restore(cr);
    inked(cr, fill, 1.6);
    // Inking the leaf cleared the path, so the same frame is set up again and the veins are
    // collected as a second path of their own.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_move_to(cr, 0, r * 0.6);
    cairo_line_to(cr, 0, -r * 0.8);
    for (int side = -1; side <= 1; side += 2) {
        cairo_move_to(cr, 0, 0);
        cairo_line_to(cr, side * r * 0.6, -r * 0.4);
        cairo_move_to(cr, 0, r * 0.3);
        cairo_line_to(cr, side * r * 0.7, 0);
    }
    cairo_restore(cr);
    // Veins in ink would vanish on an ink leaf, so black leaves get grey ones.
    stroke(cr, fill == kInk ? 0x4A4A4A : kInk, 1.2);
}

void paulownia(cairo_t* cr, int variant) {
    // Place 1 of this month is card 42, which the role table gives a junk value of 2. Gold and red
    // leaves set it apart from the two plain junk cards beside it.
    const bool coloured = variant == 1; // the double junk
    const uint32_t leaf = coloured ? kGold : kInk;
    paulowniaLeaf(cr, 60, 250, 50, -0.4, leaf);
    paulowniaLeaf(cr, 150, 260, 48, 0.35, leaf);
    paulowniaLeaf(cr, 104, 200, 44, 0.0, coloured ? kRed : leaf);
    // The flower stalk with its heads above the leaves.
    double top = variant == 0 ? 200 : 60;
    // Variant 0 starts the stalk's heads at y = 200, over the leaves, which keeps the upper part
    // free for the phoenix. The other cards start them at 60.
    curve(cr, 104, 170, 104, 150, 100, top + 40, 104, top);
    stroke(cr, kInk, 3);
    for (int i = 0; i < 5; ++i) {
        // The pairs of heads spread from 10 to 30 units on their way down, so the stalk looks like
        // a cone with its point at the top.
        double y = top + i * 18, spread = 10 + i * 5;
        for (int side = -1; side <= 1; side += 2) {
            ellipse(cr, 104 + side * spread, y + 4, 8, 6);
            inked(cr, coloured ? kRed : 0xD9D2C2, 1);
        }
    }
}

void willow(cairo_t* cr, double x, double y, double scale) {
    // The scale is multiplied into line widths as well as positions, so the smaller willow also
    // has a thinner trunk and thinner twigs.
    curve(cr, x, y, x + 20 * scale, y + 60 * scale, x - 10 * scale, y + 100 * scale, x + 10 * scale, y + 180 * scale);
    stroke(cr, kInk, 4 * scale);
    for (int i = 0; i < 6; ++i) {
        // Subtracting 2.5 centres the six twigs on the trunk; at full scale they start from 35
        // units left to 35 units right of it.
        double sx = x + (i - 2.5) * 14 * scale, sy = y + i * 10 * scale;
        curve(cr, sx, sy, sx + 8 * scale, sy + 40 * scale, sx - 8 * scale, sy + 80 * scale, sx + 4 * scale,
              sy + 120 * scale);
        stroke(cr, kNeedle, 2.2 * scale);
    }
}

void rainScene(cairo_t* cr) {
    setColour(cr, 0x9A948A, 0.55);
    cairo_set_line_width(cr, 1.2);
    // All the drops go into one path with a single stroke. They run past the top of the stream,
    // which is painted afterwards and covers their lower ends.
    for (int i = 0; i < 24; ++i) {
        double x = 8 + i * 9;
        cairo_move_to(cr, x, 10);
        cairo_line_to(cr, x - 30, 306);
    }
    cairo_stroke(cr);
    // A red stream at the foot of the card.
    cairo_move_to(cr, 0, 316);
    cairo_line_to(cr, 0, 272);
    cairo_curve_to(cr, 60, 258, 140, 290, 204, 266);
    cairo_line_to(cr, 204, 316);
    cairo_close_path(cr);
    setColour(cr, kRed);
    cairo_fill(cr);
    curve(cr, 10, 290, 60, 280, 120, 300, 196, 286);
    stroke(cr, kWhite, 2);
}

// The thunder drum of the rain's double junk: black sky, red drums, a white bolt.
void thunder(cairo_t* cr) {
    cairo_rectangle(cr, 0, 0, 204, 190);
    setColour(cr, kInk);
    cairo_fill(cr);
    cairo_move_to(cr, 0, 190);
    cairo_curve_to(cr, 60, 170, 140, 210, 204, 186);
    // The wavy strip reaches back up to y = 150, well into the black rectangle, so the two fills
    // overlap and no gap shows where the wave rises above 190.
    cairo_line_to(cr, 204, 150);
    cairo_line_to(cr, 0, 150);
    cairo_close_path(cr);
    setColour(cr, kInk);
    cairo_fill(cr);
    const double drums[][2] = {{58, 70}, {146, 70}, {102, 140}};
    for (const auto& d : drums) {
        cairo_arc(cr, d[0], d[1], 26, 0, 2 * M_PI);
        inked(cr, kRed, 3, kWhite);
        // Three blots at 120 degree steps, each tilted against its own direction, give the drum a
        // swirling mark.
        for (int k = 0; k < 3; ++k) {
            double a = k * 2 * M_PI / 3;
            ellipse(cr, d[0] + 10 * std::cos(a), d[1] + 10 * std::sin(a), 9, 6, a + 1.2);
            setColour(cr, kInk);
            cairo_fill(cr);
        }
    }
    cairo_move_to(cr, 120, 190);
    cairo_line_to(cr, 100, 230);
    cairo_line_to(cr, 116, 232);
    cairo_line_to(cr, 92, 290);
    cairo_line_to(cr, 132, 222);
    cairo_line_to(cr, 116, 220);
    cairo_line_to(cr, 136, 190);
    cairo_close_path(cr);
    inked(cr, kGold, 2);
}

void rain(cairo_t* cr, int variant) {
    // The fourth card of this month has a scene of its own, so neither the rain nor the willows
    // are drawn for it.
    if (variant == 3) return thunder(cr);
    rainScene(cr);
    // The umbrella card gets one willow, moved to the right edge; the other two cards get a pair.
    willow(cr, variant == 0 ? 170 : 120, 0, 1.0);
    if (variant != 0) willow(cr, 40, 0, 0.8);
}

using PlantFn = void (*)(cairo_t*, int);
// Indexed by month minus one, so the order must match the groups of four in `kRoles`.
const PlantFn kPlants[12] = {pine,      plum,   cherry,        blackClover, orchid,    peony,
                             redClover, pampas, chrysanthemum, maple,       paulownia, rain};

// ---- subjects of the brights and animals ---------------------------------------------------

void sun(cairo_t* cr, double cx, double cy, double r) {
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    inked(cr, kRed, 2.5, kDeepRed);
}

void crane(cairo_t* cr) {
    sun(cr, 132, 96, 50);
    // Legs, tail, body, neck, head.
    cairo_move_to(cr, 96, 226);
    cairo_line_to(cr, 90, 276);
    cairo_move_to(cr, 110, 226);
    cairo_line_to(cr, 114, 276);
    stroke(cr, kInk, 3);
    ellipse(cr, 66, 222, 26, 14, 0.5);
    inked(cr, kInk, 1);
    ellipse(cr, 100, 206, 44, 26, -0.35);
    inked(cr, kWhite, 2.5);
    curve(cr, 74, 214, 96, 196, 118, 194, 136, 186);
    stroke(cr, 0xB8B2A4, 2);
    curve(cr, 126, 190, 146, 160, 120, 130, 96, 110);
    // An open curve can't be outlined the way a closed shape is, so the neck is stroked twice: 14
    // units in ink, then 9 in white on top. This leaves an edge of 2.5 units on each side. Each
    // stroke clears the path, hence the repeated curve.
    stroke(cr, kInk, 14);
    curve(cr, 126, 190, 146, 160, 120, 130, 96, 110);
    stroke(cr, kWhite, 9);
    curve(cr, 112, 124, 108, 118, 102, 114, 96, 110);
    stroke(cr, kInk, 9);
    cairo_arc(cr, 94, 106, 9, 0, 2 * M_PI);
    inked(cr, kWhite, 2);
    cairo_arc(cr, 94, 99, 4.5, 0, 2 * M_PI);
    setColour(cr, kRed);
    cairo_fill(cr);
    cairo_move_to(cr, 87, 103);
    cairo_line_to(cr, 62, 112);
    cairo_line_to(cr, 87, 110);
    cairo_close_path(cr);
    inked(cr, 0x5A4A3A, 1);
}

// A small perched or flying bird: body, head, beak, wing and tail.
struct BirdLook {
    // The looks are filled in by position, so the order of the fields must not change without
    // changing the birds too. A throat of the same colour as the body means that no throat patch
    // is drawn.
    uint32_t body, wing, belly, throat;
    bool flying;
    bool forkedTail;
    double neck = 0; // extra neck length in body sizes (geese stretch theirs in flight)
};

// At `turn` 0 the bird faces left, and a positive turn lifts its head. Parts are painted from back
// to front: tail, far wing, body, belly, near wing, head. Wings and tail are laid out with one
// unit equal to the body size.
void bird(cairo_t* cr, double cx, double cy, double size, double turn, const BirdLook& look) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_scale(cr, size, size);
    // Tail.
    if (look.forkedTail) {
        cairo_move_to(cr, 0.6, -0.1);
        cairo_line_to(cr, 1.9, -0.5);
        cairo_line_to(cr, 1.2, 0.0);
        cairo_line_to(cr, 1.9, 0.45);
        cairo_line_to(cr, 0.6, 0.15);
    } else {
        cairo_move_to(cr, 0.6, -0.15);
        cairo_line_to(cr, 1.45, -0.3);
        cairo_line_to(cr, 1.5, 0.1);
        cairo_line_to(cr, 0.6, 0.2);
    }
    cairo_close_path(cr);
    // The scale has to be undone before inking, because line widths follow the transform: at size
    // 40 a line of 1.4 would come out 56 units wide. The path itself survives the restore.
    cairo_restore(cr);
    inked(cr, look.wing, 1.4);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_scale(cr, size, size);
    if (look.flying) { // the far wing, raised behind the body
        cairo_move_to(cr, -0.1, -0.2);
        cairo_curve_to(cr, 0.2, -0.9, 0.6, -1.2, 1.1, -1.35);
        cairo_curve_to(cr, 0.7, -0.8, 0.6, -0.4, 0.4, -0.1);
        cairo_close_path(cr);
    }
    cairo_restore(cr);
    // The condition is repeated because a perched bird added nothing to the path above.
    if (look.flying) inked(cr, darker(look.wing, 0.2), 1.4);
    ellipse(cr, cx, cy, size * 0.75, size * 0.42, turn);
    inked(cr, look.body, 1.8);
    // Belly.
    ellipse(cr, cx + std::sin(turn) * size * 0.15, cy + std::cos(turn) * size * 0.18, size * 0.5, size * 0.2, turn);
    setColour(cr, look.belly);
    cairo_fill(cr);
    // Near wing.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    cairo_scale(cr, size, size);
    if (look.flying) {
        cairo_move_to(cr, -0.2, -0.05);
        cairo_curve_to(cr, 0.1, -0.7, 0.3, -1.2, 0.7, -1.5);
        cairo_curve_to(cr, 0.55, -0.9, 0.5, -0.3, 0.45, 0.05);
    } else {
        cairo_move_to(cr, -0.25, -0.1);
        cairo_curve_to(cr, 0.1, -0.35, 0.6, -0.3, 0.95, -0.05);
        cairo_curve_to(cr, 0.5, 0.15, 0.1, 0.15, -0.25, -0.1);
    }
    cairo_close_path(cr);
    cairo_restore(cr);
    inked(cr, look.wing, 1.4);
    // Head with throat, eye and beak.
    const double reach = 0.75 + look.neck;
    // The head sits ahead of the body along the turned axis, then a little straight up. Without
    // extra neck it is centred on the front tip of the body, 0.75 sizes out; a goose with 0.35
    // extra reaches 1.1 sizes, or 28.6 units at size 26.
    const double hx = cx - std::cos(turn) * size * reach, hy = cy - std::sin(turn) * size * reach - size * 0.12;
    // The neck is the same line stroked wide in ink and then narrower in the body colour. It
    // starts inside the body, and the head painted next covers its other end.
    if (look.neck > 0) {
        cairo_move_to(cr, cx - std::cos(turn) * size * 0.5, cy - std::sin(turn) * size * 0.5);
        cairo_line_to(cr, hx, hy);
        stroke(cr, kInk, size * 0.34);
        cairo_move_to(cr, cx - std::cos(turn) * size * 0.5, cy - std::sin(turn) * size * 0.5);
        cairo_line_to(cr, hx, hy);
        stroke(cr, look.body, size * 0.24);
    }
    cairo_arc(cr, hx, hy, size * 0.32, 0, 2 * M_PI);
    inked(cr, look.body, 1.8);
    if (look.throat != look.body) {
        cairo_arc(cr, hx + size * 0.02, hy + size * 0.2, size * 0.14, 0, 2 * M_PI);
        setColour(cr, look.throat);
        cairo_fill(cr);
    }
    cairo_arc(cr, hx - size * 0.1, hy - size * 0.06, size * 0.07, 0, 2 * M_PI);
    setColour(cr, kWhite);
    cairo_fill_preserve(cr);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    const double bx = hx - std::cos(turn) * size * 0.3, by = hy - std::sin(turn) * size * 0.3;
    cairo_move_to(cr, bx, by - size * 0.08);
    cairo_line_to(cr, bx - std::cos(turn) * size * 0.34, by - std::sin(turn) * size * 0.34 + size * 0.04);
    cairo_line_to(cr, bx, by + size * 0.08);
    cairo_close_path(cr);
    inked(cr, 0x3A2A1A, 1);
}

void warbler(cairo_t* cr) { bird(cr, 112, 136, 40, 0.25, {0x9C9A2C, 0x5F6A1E, 0xE0D78A, 0x9C9A2C, false, false}); }

void cuckoo(cairo_t* cr) {
    // A gold crescent moon behind the bird: a disc with an offset disc cut away.
    cairo_push_group(cr);
    cairo_arc(cr, 150, 70, 34, 0, 2 * M_PI);
    inked(cr, kGold, 2, kDeepRed);
    // Clearing here acts on the temporary group alone, so it cuts the crescent without touching
    // the plants already painted. Done straight on the card, it would leave a transparent hole.
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_arc(cr, 166, 60, 30, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    // Ending the group also brings back the drawing state from before it, and turns the finished
    // crescent into the source for the paint that follows.
    cairo_pop_group_to_source(cr);
    cairo_paint(cr);
    bird(cr, 96, 150, 44, -0.15, {0x3B3B44, kInk, 0xD8D0C0, kRed, true, false});
}

void curtain(cairo_t* cr) {
    // The festival curtain hanging from a pole across the lower half.
    cairo_move_to(cr, 6, 172);
    cairo_line_to(cr, 198, 172);
    stroke(cr, kInk, 6);
    cairo_move_to(cr, 12, 174);
    cairo_line_to(cr, 192, 174);
    cairo_line_to(cr, 192, 280);
    // The hem is drawn from right to left in six scallops of 30 units, taking x from 192 to 12.
    // Closing the path then draws the left side.
    for (int i = 0; i < 6; ++i) {
        double x1 = 192 - (i + 1) * 30;
        cairo_curve_to(cr, x1 + 24, 300, x1 + 6, 300, x1, 280);
    }
    cairo_close_path(cr);
    inked(cr, kRed, 2.5);
    // The seams fall at x = 42, 72, 102, 132 and 162, exactly where two scallops of the hem meet.
    for (int i = 1; i < 6; ++i) {
        cairo_move_to(cr, 12 + i * 30, 176);
        cairo_line_to(cr, 12 + i * 30, 282);
    }
    stroke(cr, kDeepRed, 2);
    const double crests[][2] = {{57, 222}, {147, 222}, {102, 252}};
    for (const auto& c : crests) {
        cairo_arc(cr, c[0], c[1], 16, 0, 2 * M_PI);
        inked(cr, kWhite, 2);
        blossom(cr, c[0], c[1], 12, 5, kRed, kWhite, 0.3);
    }
    // Painted after the cloth and the seams so that the band covers their upper ends.
    cairo_rectangle(cr, 12, 176, 180, 12);
    inked(cr, kInk, 1.2);
    for (int i = 0; i < 9; ++i) {
        cairo_arc(cr, 22 + i * 20, 182, 3, 0, 2 * M_PI);
        setColour(cr, kGold);
        cairo_fill(cr);
    }
}

void bridge(cairo_t* cr) {
    const double planks[][4] = {{20, 190, 110, 220}, {96, 230, 186, 200}, {30, 256, 130, 284}};
    for (const auto& p : planks) {
        cairo_move_to(cr, p[0], p[1]);
        cairo_line_to(cr, p[2], p[3]);
        cairo_line_to(cr, p[2], p[3] + 16);
        cairo_line_to(cr, p[0], p[1] + 16);
        cairo_close_path(cr);
        inked(cr, kBrown, 2);
        // The cross lines divide a plank into fifths; its ends already have the outline.
        for (double t = 0.2; t < 1; t += 0.2) {
            double x = p[0] + (p[2] - p[0]) * t, y = p[1] + (p[3] - p[1]) * t;
            cairo_move_to(cr, x, y);
            cairo_line_to(cr, x, y + 16);
        }
        stroke(cr, darker(kBrown, 0.4), 1);
        for (double x : {p[0] + 6, p[2] - 6}) {
            // Finds the height of the sloping plank at the post by linear interpolation. For the
            // first plank and x = 26 this is 190 + 30 * 6 / 90 = 192, so the post starts at 206,
            // two units above the plank's lower edge, and leaves no gap.
            double y = p[1] + (p[3] - p[1]) * (x - p[0]) / (p[2] - p[0]);
            cairo_rectangle(cr, x - 3, y + 14, 6, 16);
            inked(cr, kInk, 1);
        }
    }
}

void butterfly(cairo_t* cr, double cx, double cy, double size, double turn, uint32_t wing) {
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, turn);
    // Both halves come from the same numbers with x and the tilt negated, so a change to one side
    // changes the other.
    for (int side = -1; side <= 1; side += 2) {
        ellipse(cr, side * size * 0.55, -size * 0.35, size * 0.6, size * 0.42, side * 0.5);
        inked(cr, wing, 1.6);
        ellipse(cr, side * size * 0.45, size * 0.35, size * 0.4, size * 0.3, -side * 0.5);
        inked(cr, wing, 1.6);
        cairo_arc(cr, side * size * 0.6, -size * 0.4, size * 0.15, 0, 2 * M_PI);
        setColour(cr, kInk);
        cairo_fill(cr);
    }
    ellipse(cr, 0, 0, size * 0.1, size * 0.6);
    setColour(cr, kInk);
    cairo_fill(cr);
    curve(cr, 0, -size * 0.5, -size * 0.1, -size * 0.8, -size * 0.25, -size * 0.9, -size * 0.3, -size);
    curve(cr, 0, -size * 0.5, size * 0.1, -size * 0.8, size * 0.25, -size * 0.9, size * 0.3, -size);
    // The feelers are built in the turned frame but stroked after it is left.
    cairo_restore(cr);
    stroke(cr, kInk, 1.4);
}

void butterflies(cairo_t* cr) {
    butterfly(cr, 150, 64, 30, 0.3, kGold);
    butterfly(cr, 62, 200, 26, -0.4, kBlue);
}

void boar(cairo_t* cr) {
    const uint32_t hide = 0x8A3A1C;
    // Legs, running to the left: thick at the body, thin above the hoof.
    const double legs[][4] = {{72, 214, 50, 262}, {90, 220, 84, 266}, {130, 218, 150, 260}, {148, 212, 172, 250}};
    for (const auto& l : legs) {
        // The leg's unit direction and its normal turn a centre line into a tapering
        // quadrilateral, 18 units wide at the body and 7 at the hoof. The division needs the two
        // ends of a row to differ. The body is painted later and hides the upper ends.
        const double dx = l[2] - l[0], dy = l[3] - l[1], len = std::hypot(dx, dy);
        const double nx = -dy / len, ny = dx / len;
        cairo_move_to(cr, l[0] + nx * 9, l[1] + ny * 9);
        cairo_line_to(cr, l[2] + nx * 3.5, l[3] + ny * 3.5);
        cairo_line_to(cr, l[2] - nx * 3.5, l[3] - ny * 3.5);
        cairo_line_to(cr, l[0] - nx * 9, l[1] - ny * 9);
        cairo_close_path(cr);
        inked(cr, darker(hide, 0.35), 1.6);
        // The hoof is pushed 3 units past the end of the leg, and the extra quarter turn puts its
        // long side across the leg.
        ellipse(cr, l[2] + dx / len * 3, l[3] + dy / len * 3, 5, 3.5, std::atan2(dy, dx) + M_PI / 2);
        setColour(cr, kInk);
        cairo_fill(cr);
    }
    ellipse(cr, 110, 200, 58, 32, -0.08);
    inked(cr, hide, 2.5);
    // Bristled back.
    for (int i = 0; i < 10; ++i) {
        // Ten bristles follow the curve of the back: the sine is 0 at both ends and largest in the
        // middle, and raises the tips more than the roots. Dividing by 9.0 rather than 9 avoids
        // integer division, which would flatten the curve.
        double x = 70 + i * 9;
        cairo_move_to(cr, x, 174 - std::sin(i / 9.0 * M_PI) * 6);
        cairo_line_to(cr, x + 6, 160 - std::sin(i / 9.0 * M_PI) * 8);
    }
    stroke(cr, kInk, 3);
    // Head with snout and tusk.
    cairo_move_to(cr, 66, 180);
    cairo_curve_to(cr, 40, 180, 26, 196, 20, 210);
    cairo_line_to(cr, 30, 222);
    cairo_curve_to(cr, 50, 224, 62, 222, 74, 214);
    cairo_close_path(cr);
    inked(cr, hide, 2.5);
    ellipse(cr, 22, 214, 6, 8, 0.3);
    inked(cr, 0x4A2010, 1.4);
    curve(cr, 36, 216, 32, 222, 30, 228, 36, 232);
    stroke(cr, kWhite, 3.5);
    cairo_arc(cr, 50, 194, 3.2, 0, 2 * M_PI);
    setColour(cr, kInk);
    cairo_fill(cr);
    curve(cr, 166, 190, 176, 186, 180, 180, 178, 172);
    stroke(cr, kInk, 3);
}

void fullMoon(cairo_t* cr) {
    cairo_arc(cr, 102, 96, 54, 0, 2 * M_PI);
    inked(cr, kWhite, 2.5, kDeepRed);
}

void geese(cairo_t* cr) {
    const BirdLook goose{0x2A2622, kInk, 0x6E675C, 0x2A2622, true, false, 0.35};
    bird(cr, 56, 62, 26, -0.1, goose);
    bird(cr, 124, 100, 28, -0.05, goose);
    bird(cr, 164, 48, 22, -0.15, goose);
}

void sakeCup(cairo_t* cr) {
    // Foot, bowl, rim, and the gold character of long life.
    cairo_move_to(cr, 84, 236);
    // The parts overlap from the bottom up: the bowl covers the top of the foot, the rim covers
    // the edge of the bowl, and the smaller oval leaves a ring of the rim showing.
    cairo_line_to(cr, 120, 236);
    cairo_line_to(cr, 128, 254);
    cairo_line_to(cr, 76, 254);
    cairo_close_path(cr);
    inked(cr, kDeepRed, 2);
    cairo_move_to(cr, 40, 176);
    cairo_curve_to(cr, 46, 226, 80, 240, 102, 240);
    cairo_curve_to(cr, 124, 240, 158, 226, 164, 176);
    cairo_close_path(cr);
    inked(cr, kRed, 2.5);
    ellipse(cr, 102, 176, 62, 14);
    inked(cr, kDeepRed, 2.5);
    ellipse(cr, 102, 176, 52, 9);
    setColour(cr, 0xE9C46A);
    cairo_fill(cr);
    TextStyle mark;
    mark.size = 36;
    mark.fill = kGold;
    mark.outline = kInk;
    mark.outlineWidth = 1.2;
    drawText(cr, "壽", 102, 212, mark);
}

void deer(cairo_t* cr) {
    const uint32_t hide = 0xA0612F;
    const double legs[][4] = {{80, 220, 76, 282}, {92, 222, 96, 282}, {136, 220, 132, 282}, {148, 216, 156, 280}};
    for (const auto& l : legs) {
        cairo_move_to(cr, l[0], l[1]);
        cairo_line_to(cr, l[2], l[3]);
        stroke(cr, kInk, 6);
    }
    ellipse(cr, 114, 206, 48, 24, -0.05);
    inked(cr, hide, 2.2);
    Rng rng(hashName("deer"));
    for (int i = 0; i < 7; ++i) {
        // The limits lie inside the body, an oval reaching 48 by 24 units around (114, 206), so
        // the spots stay on the hide.
        cairo_arc(cr, rng.range(80, 148), rng.range(194, 216), 3, 0, 2 * M_PI);
        setColour(cr, kWhite);
        cairo_fill(cr);
    }
    // Neck turned back and the head looking over the shoulder.
    cairo_move_to(cr, 80, 200);
    cairo_curve_to(cr, 70, 170, 72, 150, 84, 136);
    cairo_line_to(cr, 100, 144);
    cairo_curve_to(cr, 92, 160, 96, 180, 104, 196);
    cairo_close_path(cr);
    inked(cr, hide, 2.2);
    ellipse(cr, 78, 132, 18, 11, 0.5);
    inked(cr, hide, 2.2);
    cairo_arc(cr, 72, 128, 2.6, 0, 2 * M_PI);
    setColour(cr, kInk);
    cairo_fill(cr);
    leafPath(cr, 88, 124, 16, 5, -0.6);
    inked(cr, hide, 1.4);
    // Antlers.
    curve(cr, 84, 122, 90, 100, 104, 92, 110, 74);
    curve(cr, 94, 102, 84, 94, 80, 86, 82, 76);
    curve(cr, 104, 92, 114, 92, 120, 88, 124, 80);
    curve(cr, 80, 122, 70, 106, 62, 100, 54, 90);
    stroke(cr, kInk, 3.2);
    curve(cr, 160, 200, 168, 194, 170, 190, 168, 184);
    stroke(cr, kInk, 3);
}

void phoenix(cairo_t* cr) {
    // Tail feathers sweeping down, each with an eye.
    const uint32_t plumes[] = {kRed, 0x2E7D4F, kGold, kBlue, kRed};
    for (int i = 0; i < 5; ++i) {
        // The middle feather is the longest: it ends at y = 280, its neighbours at 262 and the
        // outer two at 244.
        double endX = 20 + i * 30, endY = 280 - std::abs(i - 2) * 18;
        cairo_move_to(cr, 110, 150);
        cairo_curve_to(cr, 120 - i * 4, 200, endX + 30, endY - 40, endX, endY);
        cairo_curve_to(cr, endX + 40, endY - 30, 126 - i * 2, 200, 122, 150);
        cairo_close_path(cr);
        inked(cr, plumes[i], 1.4);
        ellipse(cr, endX + 8, endY - 8, 7, 5, 0.6);
        inked(cr, kGold, 1);
    }
    // Body and wings.
    cairo_move_to(cr, 90, 150);
    cairo_curve_to(cr, 40, 110, 30, 80, 20, 50);
    cairo_curve_to(cr, 60, 80, 80, 100, 110, 124);
    cairo_close_path(cr);
    inked(cr, kRed, 1.8);
    cairo_move_to(cr, 130, 140);
    cairo_curve_to(cr, 170, 110, 186, 90, 190, 60);
    cairo_curve_to(cr, 160, 84, 140, 100, 116, 120);
    cairo_close_path(cr);
    inked(cr, 0x2E7D4F, 1.8);
    ellipse(cr, 112, 140, 26, 18, -0.6);
    inked(cr, kGold, 2);
    // Neck and head with its crest.
    curve(cr, 104, 128, 96, 110, 104, 96, 118, 86);
    stroke(cr, kInk, 12);
    // The gold line over the wider ink one leaves an edge of 2 units on each side of the neck.
    curve(cr, 104, 128, 96, 110, 104, 96, 118, 86);
    stroke(cr, kGold, 8);
    cairo_arc(cr, 122, 82, 10, 0, 2 * M_PI);
    inked(cr, kRed, 2);
    cairo_move_to(cr, 130, 80);
    cairo_line_to(cr, 146, 86);
    cairo_line_to(cr, 130, 88);
    cairo_close_path(cr);
    inked(cr, kGold, 1);
    for (int i = 0; i < 3; ++i) {
        curve(cr, 118, 74, 112 - i * 4, 64, 106 - i * 8, 60, 100 - i * 10, 60 + i * 4);
        stroke(cr, kRed, 2.6);
    }
    cairo_arc(cr, 124, 80, 2.2, 0, 2 * M_PI);
    setColour(cr, kInk);
    cairo_fill(cr);
}

void umbrellaMan(cairo_t* cr) {
    // Umbrella.
    cairo_move_to(cr, 14, 112);
    cairo_curve_to(cr, 30, 50, 110, 40, 132, 90);
    for (int i = 0; i < 4; ++i) {
        // Four scallops of 29.5 units run back from the right tip at x = 132 to x = 14. The last
        // one ends at y = 111.5, almost on the starting point (14, 112), so closing the path
        // leaves no visible step.
        double x0 = 132 - i * 29.5, x1 = x0 - 29.5;
        cairo_curve_to(cr, x0 - 8, 96 + (i % 2) * 6, x1 + 8, 104 - (i % 2) * 6, x1, 112 - i * 5.5 + 16);
    }
    cairo_close_path(cr);
    inked(cr, 0xC9A24A, 2.2);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 74, 58);
        cairo_line_to(cr, 22 + i * 36, 108 - i * 4);
    }
    stroke(cr, 0x6B5320, 1.4);
    cairo_move_to(cr, 74, 58);
    cairo_line_to(cr, 94, 150);
    stroke(cr, kInk, 3);
    // Robe, sleeve, head.
    cairo_move_to(cr, 80, 126);
    cairo_curve_to(cr, 60, 170, 56, 220, 62, 258);
    cairo_line_to(cr, 132, 258);
    cairo_curve_to(cr, 134, 210, 124, 160, 106, 126);
    cairo_close_path(cr);
    inked(cr, kRed, 2.4);
    cairo_move_to(cr, 82, 140);
    cairo_curve_to(cr, 70, 180, 74, 200, 80, 258);
    stroke(cr, kInk, 6);
    cairo_move_to(cr, 104, 150);
    cairo_curve_to(cr, 120, 160, 110, 180, 96, 172);
    cairo_line_to(cr, 90, 150);
    cairo_close_path(cr);
    inked(cr, kInk, 1.4);
    cairo_arc(cr, 94, 116, 14, 0, 2 * M_PI);
    inked(cr, 0xF1D2A8, 2);
    // Only the upper half of the circle is filled, so the hair sits on the head like a cap.
    cairo_arc(cr, 94, 106, 10, M_PI, 2 * M_PI);
    setColour(cr, kInk);
    cairo_fill(cr);
    // Clogs and a frog at his feet.
    cairo_rectangle(cr, 66, 258, 26, 8);
    cairo_rectangle(cr, 104, 258, 26, 8);
    setColour(cr, kInk);
    cairo_fill(cr);
    ellipse(cr, 160, 262, 16, 11);
    inked(cr, 0x4E7D2E, 1.6);
    cairo_arc(cr, 152, 252, 4, 0, 2 * M_PI);
    cairo_arc(cr, 166, 252, 4, 0, 2 * M_PI);
    inked(cr, 0x4E7D2E, 1.2);
}

void swallow(cairo_t* cr) { bird(cr, 96, 110, 40, -0.35, {kInk, kInk, kWhite, kRed, true, true}); }

// Ties a card number, counted from 1, to the function that draws its figure in front of the
// month's plant.
struct Subject {
    int card;
    void (*draw)(cairo_t*);
};
// Each card that `kRoles` calls bright or animal has one row here. The two tables must be kept in
// step: a card without a row shows just its plant and its marks.
const Subject kSubjects[] = {
    {1, crane},     {5, warbler}, {9, curtain},  {13, cuckoo}, {17, bridge},  {21, butterflies}, {25, boar},
    {29, fullMoon}, {30, geese},  {33, sakeCup}, {37, deer},   {41, phoenix}, {45, umbrellaMan}, {46, swallow},
};

// ---- marks on the face ---------------------------------------------------------------------

TextStyle ink(double size, uint32_t fill, uint32_t outline = kInk, double outlineWidth = 0) {
    TextStyle s;
    s.size = size;
    s.fill = fill;
    s.outline = outline;
    s.outlineWidth = outlineWidth;
    return s;
}

// The bright's red round mark with 光.
void brightMark(cairo_t* cr) {
    // The white disc is 4 units larger in radius than the red one and remains as a ring, which
    // separates the mark from a red sky. It sits at the upper right, clear of the month number at
    // the upper left.
    cairo_arc(cr, 170, 42, 25, 0, 2 * M_PI);
    inked(cr, kWhite, 2);
    cairo_arc(cr, 170, 42, 21, 0, 2 * M_PI);
    setColour(cr, kRed);
    cairo_fill(cr);
    drawText(cr, "光", 170, 43, ink(28, kWhite));
}

// A ribbon hanging from the upper left, with its writing for the poem and blue ribbons.
void ribbon(cairo_t* cr, Strip strip) {
    const uint32_t colour = strip == Strip::Blue ? kBlue : kRed;
    cairo_save(cr);
    // From here on everything is placed relative to the ribbon's upper end. The turn of -0.16
    // radians swings the lower end to the right by about 31 units over the 196 of its length, and
    // the writing tilts with it.
    cairo_translate(cr, 72, 30);
    cairo_rotate(cr, -0.16);
    cairo_move_to(cr, -19, 0);
    cairo_line_to(cr, 19, 0);
    cairo_line_to(cr, 19, 196);
    // Lifting the middle of the lower edge by 10 units makes the notch of a swallow-tailed end.
    cairo_line_to(cr, 0, 186);
    cairo_line_to(cr, -19, 196);
    cairo_close_path(cr);
    inked(cr, colour, 3, kInk);
    cairo_move_to(cr, -13, 4);
    cairo_line_to(cr, -13, 186);
    stroke(cr, lighter(colour, 0.35), 2);
    // A Grass ribbon matches neither branch and so stays plain red cloth.
    if (strip == Strip::Poem || strip == Strip::Blue) {
        const char* text[2] = {strip == Strip::Poem ? "홍" : "청", "단"};
        for (int i = 0; i < 2; ++i)
            drawText(cr, text[i], 1, 58 + i * 50, ink(32, kWhite, kInk, 1.5));
        // The strokes get shorter from left to right: 30, 24 and 18 units.
        for (int i = 0; i < 3; ++i) { // the poem's brush strokes below the name
            cairo_move_to(cr, -6 + i * 6, 138);
            cairo_line_to(cr, -6 + i * 6, 168 - i * 6);
        }
        stroke(cr, strip == Strip::Poem ? kInk : kWhite, 2.4);
    } else if (strip == Strip::Plain) {
        cairo_rectangle(cr, -19, 150, 38, 14);
        setColour(cr, kInk);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

// A small black tag in the lower right for double and triple junk.
void junkTag(cairo_t* cr, const char* text, bool hollow) {
    // The hollow version, dark on white, marks the animal that may count as junk; the solid one
    // marks cards that are junk in any case.
    roundedRect(cr, 120, 272, 74, 30, 8);
    inked(cr, hollow ? kWhite : kInk, 2.2);
    drawText(cr, text, 157, 287, ink(20, hollow ? kInk : kWhite), 68);
}

// The month's number on a small cream plate in the upper left corner.
void monthNumber(cairo_t* cr, int month) {
    // Months 10 to 12 have two digits and need the wider plate. The left edge stays at 11, and the
    // text is centred on whichever width was chosen.
    const double width = month >= 10 ? 34 : 26;
    roundedRect(cr, 11, 13, width, 28, 7);
    setColour(cr, kCream, 0.92);
    cairo_fill_preserve(cr);
    setColour(cr, kInk, 0.7);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    drawText(cr, std::to_string(month), 11 + width / 2, 27, ink(20, kInk), width - 4);
}

// ---- bonus cards and the bomb blank --------------------------------------------------------

// The two double-junk bonus cards differ in the colour of their coin (red, black).
void bonusFace(cairo_t* cr, int value, bool second) {
    const uint32_t coin = second ? kInk : kRed;
    for (int i = 0; i < 16; ++i) { // rays of gold behind the coin
        // Sixteen rays, 22.5 degrees apart, alternate between the coin's colour and gold. At 220
        // units they reach past the farthest corner, about 195 away, and rely on the caller's clip
        // to end at the paper's edge.
        double a = i * M_PI / 8;
        cairo_move_to(cr, 102, 150);
        cairo_line_to(cr, 102 + 220 * std::cos(a - 0.08), 150 + 220 * std::sin(a - 0.08));
        cairo_line_to(cr, 102 + 220 * std::cos(a + 0.08), 150 + 220 * std::sin(a + 0.08));
        cairo_close_path(cr);
        setColour(cr, i % 2 ? kGold : coin, 0.35);
        cairo_fill(cr);
    }
    drawText(cr, "보너스", 102, 52, ink(34, kRed, kWhite, 3), 150);
    cairo_arc(cr, 102, 156, 58, 0, 2 * M_PI);
    inked(cr, coin, 4, kGold);
    cairo_arc(cr, 102, 156, 48, 0, 2 * M_PI);
    stroke(cr, kGold, 2);
    drawText(cr, std::to_string(value), 102, 148, ink(72, kWhite, kDeepRed, 2));
    drawText(cr, "피", 102, 192, ink(22, kGold));
    for (int i = 0; i < value; ++i) { // one coin per junk it counts for
        // Centres the row on the card. Two coins land at 85 and 119, three at 68, 102 and 136;
        // dividing by 2.0 keeps the half step that an even count needs.
        double x = 102 + (i - (value - 1) / 2.0) * 34;
        cairo_arc(cr, x, 240, 13, 0, 2 * M_PI);
        inked(cr, kGold, 2, kDeepRed);
        cairo_rectangle(cr, x - 4, 236, 8, 8);
        setColour(cr, kDeepRed);
        cairo_fill(cr);
    }
    junkTag(cr, value == 3 ? "쓰리피" : "쌍피", false);
}

void bombFace(cairo_t* cr) {
    // Covers the cream paper completely, so this card has a dark ground up to the clip.
    cairo_rectangle(cr, 0, 0, 204, 316);
    setColour(cr, 0x3A3A3A);
    cairo_fill(cr);
    cairo_arc(cr, 100, 170, 50, 0, 2 * M_PI);
    inked(cr, kInk, 3, 0x8A8A8A);
    ellipse(cr, 84, 152, 14, 9, -0.6);
    setColour(cr, kWhite, 0.35);
    cairo_fill(cr);
    cairo_rectangle(cr, 118, 112, 22, 20);
    inked(cr, 0x555555, 2, kInk);
    curve(cr, 130, 112, 140, 80, 160, 90, 166, 66);
    stroke(cr, 0xB08850, 5);
    // The wide gold glow has to come before the small white one, which forms its bright centre.
    softDisc(cr, 168, 62, 18, kGold, 1.0);
    softDisc(cr, 168, 62, 8, kWhite, 1.0);
    drawText(cr, "폭탄", 102, 270, ink(40, kWhite, kInk, 2));
}

// ---- the card body -------------------------------------------------------------------------

void cardPaper(cairo_t* cr, double w, double h) {
    // Works in the picture's own pixels, not in the scene's units. The ink shape is 3 pixels
    // larger on each side than the cream one laid over it, and that difference is the dark rim.
    roundedRect(cr, 2, 2, w - 4, h - 4, 16);
    setColour(cr, kInk);
    cairo_fill(cr);
    roundedRect(cr, 5, 5, w - 10, h - 10, 13);
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, 0, w, h);
    cairo_pattern_add_color_stop_rgb(pat, 0, 0xF8 / 255.0, 0xEF / 255.0, 0xDA / 255.0);
    cairo_pattern_add_color_stop_rgb(pat, 1, 0xEA / 255.0, 0xDA / 255.0, 0xB8 / 255.0);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    // The context holds its own reference to the pattern while it is the source, so this only
    // gives up ours; without it, one pattern would leak per card.
    cairo_pattern_destroy(pat);
}

// Uses the same rectangle and corner radius as the cream area of the paper, and the two must stay
// equal. A clip can only be narrowed, so the caller has to save the state first and restore it to
// be rid of it.
void clipToPaper(cairo_t* cr, double w, double h) {
    roundedRect(cr, 5, 5, w - 10, h - 10, 13);
    cairo_clip(cr);
}

void cardEdge(cairo_t* cr, double w, double h) {
    // This line is centred on the border of the clip, so it covers the cut edge of the scene on
    // both sides. It therefore has to be painted after the scene and with the clip removed.
    roundedRect(cr, 5, 5, w - 10, h - 10, 13);
    setColour(cr, kCreamEdge);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    roundedRect(cr, 2, 2, w - 4, h - 4, 16);
    setColour(cr, kInk);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

} // namespace

// Reads only the size and the index from the job; the colours come from the palette above, not
// from the job.
void paintCardFace(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    const int number = job.index;
    // Guards the table lookup that follows. Any other number leaves the picture untouched, without
    // even the paper.
    if (number < 1 || number > 52) return;
    const CardRole& role = kRoles[number - 1];
    cardPaper(cr, w, h);

    cairo_save(cr);
    clipToPaper(cr, w, h);
    // The order matters: the clip is measured in picture pixels and has to be set before the
    // scale. The two axes are scaled separately, so a picture with other proportions stretches the
    // scene to fit.
    cairo_scale(cr, w / 204.0, h / 316.0); // the drawings are laid out on a 204 × 316 card
    if (role.kind == Kind::Bonus) {
        // Cards 49 and 50 both count as two, and the flag gives 50 the black coin. Card 51 counts
        // as three and keeps the red one.
        bonusFace(cr, role.junk, number == 50);
    } else if (role.kind == Kind::Blank) {
        bombFace(cr);
    } else {
        // Four cards in a row share a month. Card 33 gives 32 / 4 + 1 = month 9 and place 0, and
        // card 48 gives month 12 and place 3.
        const int month = (number - 1) / 4 + 1;
        const int variant = (number - 1) % 4;
        // The month's second junk card shows its plant mirrored, so the pair is told apart.
        const bool mirrored = variant == 3 && month != 12;
        // Moving the origin to the right edge and negating x maps each x to 204 - x, so the plant
        // functions need no mirrored versions. Month 12 is left out because its fourth card has a
        // different scene anyway.
        if (mirrored) {
            cairo_save(cr);
            cairo_translate(cr, 204, 0);
            cairo_scale(cr, -1, 1);
        }
        kPlants[month - 1](cr, variant);
        // Must come before the marks, or their writing would be mirrored too.
        if (mirrored) cairo_restore(cr);
        for (const Subject& s : kSubjects)
            if (s.card == number) s.draw(cr);
        if (role.kind == Kind::Ribbon) ribbon(cr, role.strip);
        if (role.kind == Kind::Bright) brightMark(cr);
        if (role.kind == Kind::Junk && role.junk >= 2) junkTag(cr, "쌍피", false);
        if (role.kind == Kind::Animal && role.junk >= 2) junkTag(cr, "쌍피", true);
        // Drawn last of all the marks so that no plant, figure or ribbon can cover the number.
        monthNumber(cr, month);
    }
    // Drops both the clip and the scale, since the edge is measured in picture pixels and lies
    // partly outside the clip.
    cairo_restore(cr);
    cardEdge(cr, w, h);
}

// Unlike the face, the back works in picture pixels throughout and takes its colours from the job,
// as lighter and darker shades of one main colour.
void paintCardBack(cairo_t* cr, const PictureJob& job) {
    const double w = job.width, h = job.height;
    roundedRect(cr, 2, 2, w - 4, h - 4, 16);
    setColour(cr, kInk);
    cairo_fill(cr);
    roundedRect(cr, 5, 5, w - 10, h - 10, 13);
    cairo_pattern_t* pat = cairo_pattern_create_radial(w / 2, h / 2, 10, w / 2, h / 2, h * 0.6);
    uint32_t centre = lighter(job.colour, 0.12), edge = darker(job.colour, 0.3);
    // Cairo wants each channel between 0 and 1, so the packed colour is taken apart: 0xC8141E
    // gives 200, 20 and 30, each divided by 255.
    cairo_pattern_add_color_stop_rgb(pat, 0, ((centre >> 16) & 255) / 255.0, ((centre >> 8) & 255) / 255.0,
                                     (centre & 255) / 255.0);
    cairo_pattern_add_color_stop_rgb(pat, 1, ((edge >> 16) & 255) / 255.0, ((edge >> 8) & 255) / 255.0,
                                     (edge & 255) / 255.0);
    cairo_set_source(cr, pat);
    cairo_fill(cr);
    cairo_pattern_destroy(pat);
    // A fine lattice pressed into the red.
    cairo_save(cr);
    roundedRect(cr, 14, 14, w - 28, h - 28, 9);
    cairo_clip(cr);
    setColour(cr, darker(job.colour, 0.35), 0.5);
    cairo_set_line_width(cr, 1.5);
    // Each step adds one diagonal in either direction, falling h across and h down, which is 45
    // degrees. Starting at -h is what fills the lower left: the first falling line ends exactly in
    // that corner. The parts outside the inner frame are cut off by the clip.
    for (double d = -h; d < w + h; d += 16) {
        cairo_move_to(cr, d, 0);
        cairo_line_to(cr, d + h, h);
        cairo_move_to(cr, d + h, 0);
        cairo_line_to(cr, d, h);
    }
    // A single stroke for the whole lattice keeps the half-transparent lines even; stroked one by
    // one, they would be darker at each crossing.
    cairo_stroke(cr);
    cairo_restore(cr);
    // The clip had this same outline and would have cut away the outer half of the line, so the
    // frame is drawn after the restore.
    roundedRect(cr, 14, 14, w - 28, h - 28, 9);
    setColour(cr, darker(job.colour, 0.45));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    roundedRect(cr, 5, 5, w - 10, h - 10, 13);
    setColour(cr, darker(job.colour, 0.5));
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
}

} // namespace assetgen
