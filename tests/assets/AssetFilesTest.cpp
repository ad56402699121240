// Checks the generated asset folder against the names, sizes and layouts the game code reads.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <unistd.h>

#include "util/Format.h"

namespace fs = std::filesystem;

namespace {

// File names are joined to this by plain concatenation, so the macro has to end with a slash.
const std::string kRoot = GOSTOP_ASSET_DIR;

// Each pattern passed here holds a single integer conversion: "%02d" with 7 gives "07", "%d" gives
// "7".
std::string numbered(const char* pattern, int n) { return FormatText(pattern, n); }

// Both ends count: 0 to 11 adds twelve names. A first above last adds nothing.
void addRange(std::vector<std::string>& out, const char* pattern, int first, int last) {
    for (int n = first; n <= last; ++n)
        out.push_back(numbered(pattern, n));
}

// Every picture the game loads, written out here independently of the generator's table.
std::vector<std::string> expectedPictures() {
    // These 75 names follow no numbering that is worth a range. The numbered families are appended
    // below, which brings the list to 288 pictures.
    std::vector<std::string> names = {
        "qmImage/card/back1.png",         "qmImage/card/blind.png",        "qmImage/card/mark_enable.png",
        "qmImage/card/mark_disable.png",  "qmImage/card/mark_mission.png", "qmImage/card/mark_bomb.png",
        "qmImage/card/mark_shake.png",    "qmImage/card/shadow.png",       "qmImage/logo/blind.png",
        "qmImage/logo/icon.png",          "qmImage/logo/loading.png",      "qmImage/logo/logo.png",
        "qmImage/logo/gage_back.png",     "qmImage/logo/gage.png",         "qmImage/logo/mark_grade.png",
        "qmImage/badak/btn_menu.png",     "qmImage/badak/btn_auto.png",    "qmImage/badak/mission_box2.png",
        "qmImage/badak/finger.png",       "qmImage/badak/finger_text.png", "qmImage/badak/mission_box.png",
        "qmImage/badak/mark_o.png",       "qmImage/badak/mark_x.png",      "qmImage/badak/mark_box.png",
        "qmImage/badak/mark_fail.png",    "qmImage/badak/point_box.png",   "qmImage/badak/num_mark.png",
        "qmImage/badak/num_1.png",        "qmImage/badak/num_0.png",       "qmImage/badak/bar.png",
        "qmImage/popup/btn_auto_off.png", "qmImage/popup/pop_box1.png",    "qmImage/popup/pop_box2.png",
        "qmImage/popup/pop_box3.png",     "qmImage/popup/pop_box4.png",    "qmImage/popup/pop_box5.png",
        "qmImage/popup/pop_btn10.png",    "qmImage/popup/pop_btn11.png",   "qmImage/popup/pop_btn12.png",
        "qmImage/popup/pop_btn13.png",    "qmImage/popup/pop_btn15.png",   "qmImage/popup/pop_btn16.png",
        "qmImage/popup/pop_btn18.png",    "qmImage/popup/pop_btn22.png",   "qmImage/popup/pop_btn23.png",
        "qmImage/popup/pop_btn24.png",    "qmImage/popup/pop_btn25.png",   "qmImage/popup/pop_btn26.png",
        "qmImage/popup/pop_btn27.png",    "qmImage/popup/pop_btn28.png",   "qmImage/popup/pop_btn33.png",
        "qmImage/popup/pop_btn34.png",    "qmImage/popup/pop_btn35.png",   "qmImage/popup/pop_btn36.png",
        "qmImage/popup/mark_ad.png",      "qmImage/popup/btn_close.png",   "qmImage/popup/grade.png",
        "qmImage/popup/databox_0.png",    "qmImage/popup/databox_1.png",   "qmImage/popup/card_0.png",
        "qmImage/popup/card_1.png",       "qmImage/popup/impact.png",      "qmImage/popup/logo_0.png",
        "qmImage/popup/play.png",         "qmImage/popup/setup.png",       "qmImage/popup/statistics.png",
        "qmImage/popup/menu_bar.png",     "qmImage/popup/btn_back.png",    "qmImage/popup/btn_home.png",
        "qmImage/popup/mark_info.png",    "qmImage/popup/set_cursor.png",  "qmImage/popup/ad_settings.png",
        "qmImage/popup/legal_notice.png", "qmImage/effect/hit.png",        "qmImage/effect/particle.png",
    };
    addRange(names, "qmImage/card/%02d.png", 1, 52);
    addRange(names, "qmImage/badak/bg%d.jpg", 1, 5); // one per background setting 1..5
    // Some families count from 0 and others from 1. This one runs from 0 to 18, so it has nineteen
    // pictures, and starting it at 1 would leave the first unchecked.
    addRange(names, "qmImage/badak/mission_text%d.png", 0, 18);
    addRange(names, "qmImage/badak/multiple%d.png", 1, 13);
    addRange(names, "qmImage/badak/mark_%d.png", 1, 22);
    addRange(names, "qmImage/popup/pop_btn%d.png", 1, 9); // the Go buttons
    addRange(names, "qmImage/popup/mark_multiple_%d.png", 1, 6);
    addRange(names, "qmImage/popup/logo_%d.png", 1, 3);
    // The numbers have gaps (3, 4 and 33 to 36 are not in the list), so they are spelled out; a
    // plain range would report those six as missing.
    for (int n : {1,  2,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                  22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 37, 38, 39, 40, 41, 42, 43})
        names.push_back(numbered("qmImage/popup/set_btn%d.png", n));
    addRange(names, "qmImage/effect/dust_%d.png", 0, 11);
    addRange(names, "qmImage/effect/hit_%d.png", 0, 5);
    addRange(names, "qmImage/effect/hit2_%d.png", 0, 2);
    addRange(names, "qmImage/effect/smog_%d.png", 1, 3);
    addRange(names, "qmImage/effect/bomb_%d.png", 0, 7);
    addRange(names, "qmImage/effect/spread_%d.png", 0, 9);
    addRange(names, "qmImage/effect/speech%d.png", 1, 5);
    return names;
}

// Bare file names: each use puts "sounds/" in front. The existence, header and mixer tests all go
// through this list, so a sound added here is covered by all three.
const std::vector<std::string> kSounds = {
    "eff_popup.mp3",       "eff_button.mp3",           "eff_card_basic.mp3",
    "eff_card_strong.mp3", "eff_card_empty.mp3",       "eff_card_move.mp3",
    "eff_card_hide.mp3",   "eff_card_get.mp3",         "eff_card_popup.mp3",
    "eff_talk.mp3",        "eff_card_special.mp3",     "eff_ssakssl.mp3",
    "eff_talk_go.mp3",     "eff_card_boam.mp3",        "eff_mark_bisang.mp3",
    "eff_popup4.mp3",      "eff_popup_levelup1.mp3",   "eff_popup_levelup2.mp3",
    "eff_popup_lose.mp3",  "eff_popup_new1.mp3",       "eff_popup_new2.mp3",
    "eff_popup1.mp3",      "eff_popup2.mp3",           "eff_popup3.mp3",
    "eff_popup5.mp3",      "eff_mission_notice.mp3",   "eff_mission_o.mp3",
    "eff_mission_x.mp3",   "eff_mission_complete.mp3", "eff_logo.mp3",
    "eff_logo_card.mp3",
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string and no error, so a caller sees it as a failed comparison.
std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Surfaces come from SDL's own allocator and must go back through SDL_FreeSurface, so the default
// deleter would be wrong for them.
struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Loads a picture as 32-bit RGBA so alpha can be read directly.
Surface loadRgba(const std::string& path) {
    // The decoded surface can have any pixel format, even a palette. It is freed on return,
    // because the conversion below makes a separate surface.
    Surface raw(IMG_Load(path.c_str()));
    // The caller gets null and must test it before use; IMG_GetError still holds the reason then.
    if (!raw) return nullptr;
    // RGBA32 means the byte order R, G, B, A in memory on any machine, which is why alpha can be
    // read at offset 3 of each pixel.
    return Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

// Works only on a surface from loadRgba, with x and y inside it, as nothing is checked here. Rows
// are stepped by pitch, which SDL may make larger than width times 4.
uint8_t alphaAt(const SDL_Surface* s, int x, int y) {
    const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
    return row[x * 4 + 3];
}

class AssetFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // With no subsystem flags SDL opens neither a display nor a sound device, so the picture
        // tests can run on a machine without either.
        ASSERT_EQ(SDL_Init(0), 0) << SDL_GetError();
        ASSERT_NE(IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & (IMG_INIT_PNG | IMG_INIT_JPG), 0) << IMG_GetError();
    }
    static void TearDownTestSuite() {
        IMG_Quit();
        SDL_Quit();
    }
};

TEST_F(AssetFiles, EveryNamedPictureSoundAndTheFontExist) {
    // Missing names are gathered first and reported in one failure, so a single run shows the
    // whole list and does not stop at the first gap.
    std::vector<std::string> missing;
    for (const std::string& name : expectedPictures())
        if (!fs::is_regular_file(kRoot + name)) missing.push_back(name);
    for (const std::string& name : kSounds)
        if (!fs::is_regular_file(kRoot + "sounds/" + name)) missing.push_back("sounds/" + name);
    if (!fs::is_regular_file(kRoot + "font/font.ttf")) missing.push_back("font/font.ttf");
    std::string list;
    for (const std::string& m : missing)
        list += m + "\n";
    EXPECT_TRUE(missing.empty()) << missing.size() << " missing under " << kRoot << ":\n" << list;
}

TEST_F(AssetFiles, FileContentMatchesItsExtension) {
    // The eight-byte PNG signature and the three bytes that open a JPEG file.
    const std::string png("\x89PNG\r\n\x1a\n", 8), jpeg("\xFF\xD8\xFF", 3);
    for (const std::string& name : expectedPictures()) {
        // On a missing or short file substr returns what there is, possibly nothing, and the
        // comparison fails without throwing.
        std::string head = readBytes(kRoot + name).substr(0, 8);
        // The length test comes first because size() is unsigned: on a name under four characters
        // the subtraction would wrap round.
        bool isJpg = name.size() > 4 && name.compare(name.size() - 4, 4, ".jpg") == 0;
        EXPECT_EQ(head.substr(0, isJpg ? 3 : 8), isJpg ? jpeg : png) << name;
    }
    for (const std::string& name : kSounds) {
        std::string head = readBytes(kRoot + "sounds/" + name).substr(0, 3);
        // An MPEG audio frame opens with eleven set bits: 0xFF, then the top three bits of the
        // next byte. For example 0xFB & 0xE0 is 0xE0. The casts matter where char is signed, since
        // 0xFF would then compare as -1. A file may also open with an ID3 tag, accepted below.
        bool frameSync =
            head.size() >= 2 && static_cast<uint8_t>(head[0]) == 0xFF && (static_cast<uint8_t>(head[1]) & 0xE0) == 0xE0;
        EXPECT_TRUE(frameSync || head == "ID3") << name << " does not start as MP3";
    }
}

TEST_F(AssetFiles, PicturesWithAStatedSizeHaveIt) {
    struct Sized {
        std::string name;
        int width, height;
    };
    std::vector<Sized> sized = {
        {"qmImage/logo/gage.png", 800, 28},          {"qmImage/popup/setup.png", 960, 3018},
        {"qmImage/popup/statistics.png", 960, 2742}, {"qmImage/popup/set_btn43.png", 308, 280},
        {"qmImage/card/back1.png", 204, 316},
    };
    for (int n = 1; n <= 52; ++n)
        sized.push_back({numbered("qmImage/card/%02d.png", n), 204, 316});
    for (int n = 1; n <= 5; ++n)
        sized.push_back({numbered("qmImage/badak/bg%d.jpg", n), 960, 1600});
    struct Strip {
        const char* pattern;
        int first, last, width, height;
    };
    // Every frame of a strip must have the same size. Both ends of the range count, so the dust
    // line adds twelve entries to the table.
    const Strip strips[] = {
        {"qmImage/effect/dust_%d.png", 0, 11, 224, 280}, {"qmImage/effect/hit_%d.png", 0, 5, 136, 108},
        {"qmImage/effect/hit2_%d.png", 0, 2, 428, 428},  {"qmImage/effect/smog_%d.png", 1, 3, 204, 316},
        {"qmImage/effect/bomb_%d.png", 0, 7, 300, 300},  {"qmImage/effect/spread_%d.png", 0, 9, 248, 272},
    };
    for (const Strip& s : strips)
        for (int n = s.first; n <= s.last; ++n)
            sized.push_back({numbered(s.pattern, n), s.width, s.height});

    for (const Sized& s : sized) {
        // Only width and height are read, so the picture is not converted to RGBA here.
        Surface img(IMG_Load((kRoot + s.name).c_str()));
        ASSERT_TRUE(img) << s.name << ": " << IMG_GetError();
        EXPECT_EQ(img->w, s.width) << s.name;
        EXPECT_EQ(img->h, s.height) << s.name;
    }
}

// A frame strip must move: consecutive frames differ, so a strip of copies is caught.
TEST_F(AssetFiles, FrameStripsChangeFromFrameToFrame) {
    // Each pair is the first and last frame number, both included.
    const std::pair<const char*, std::pair<int, int>> strips[] = {
        {"qmImage/effect/dust_%d.png", {0, 11}}, {"qmImage/effect/hit_%d.png", {0, 5}},
        {"qmImage/effect/hit2_%d.png", {0, 2}},  {"qmImage/effect/smog_%d.png", {1, 3}},
        {"qmImage/effect/bomb_%d.png", {0, 7}},  {"qmImage/effect/spread_%d.png", {0, 9}},
    };
    for (const auto& [pattern, range] : strips) {
        std::string previous;
        for (int n = range.first; n <= range.second; ++n) {
            Surface img = loadRgba(kRoot + numbered(pattern, n));
            ASSERT_TRUE(img) << numbered(pattern, n);
            // The whole pixel buffer is copied, since the surface is freed at the end of each pass
            // while the text must last until the next one.
            std::string pixels(static_cast<const char*>(img->pixels), img->pitch * img->h);
            // The first frame has none before it to compare with. Only neighbours are compared, so
            // a strip may return to an earlier picture later on.
            if (n > range.first) {
                EXPECT_NE(pixels, previous) << numbered(pattern, n) << " repeats the frame before";
            }
            previous = pixels;
        }
    }
}

TEST_F(AssetFiles, CardFacesAreAllDifferent) {
    // Keyed by the pixels, with the card number as value, so each new face is checked against all
    // earlier ones in one lookup.
    std::map<std::string, int> seen;
    for (int n = 1; n <= 52; ++n) {
        Surface img = loadRgba(kRoot + numbered("qmImage/card/%02d.png", n));
        ASSERT_TRUE(img);
        std::string pixels(static_cast<const char*>(img->pixels), img->pitch * img->h);
        // When the pixels are already there emplace keeps the old entry, so it->second is the
        // earlier card with the same face.
        auto [it, fresh] = seen.emplace(pixels, n);
        EXPECT_TRUE(fresh) << "card " << n << " looks like card " << it->second;
    }
}

// The bitmap numbers cut cells from fixed positions: digits 0..9 in the top row, the
// thousands separator at column 10, the units 만 억 조 at columns 1..3 of the row below and,
// for the game bar, the suffix glyph at (180, 48, 30, 48).
struct Cell {
    // In pixels from the top left corner; the cell covers x to x + w - 1 and y to y + h - 1, and
    // must lie wholly inside the surface.
    int x, y, w, h;
};

// Counts pixels with alpha above 32, so a faint soft edge does not pass for a glyph.
int inkCount(const SDL_Surface* s, const Cell& c) {
    int ink = 0;
    for (int y = c.y; y < c.y + c.h; ++y)
        for (int x = c.x; x < c.x + c.w; ++x)
            ink += alphaAt(s, x, y) > 32;
    return ink;
}

// Stricter than the ink count: any alpha at all on the outermost rows or columns fails. A glyph
// that reaches them could be cut off or show up in the neighbouring cell.
bool edgeIsClear(const SDL_Surface* s, const Cell& c) {
    for (int x = c.x; x < c.x + c.w; ++x)
        if (alphaAt(s, x, c.y) > 0 || alphaAt(s, x, c.y + c.h - 1) > 0) return false;
    for (int y = c.y; y < c.y + c.h; ++y)
        if (alphaAt(s, c.x, y) > 0 || alphaAt(s, c.x + c.w - 1, y) > 0) return false;
    return true;
}

// A cell's rows are not next to each other in memory, so they are copied one by one, four bytes a
// pixel. Two cells give equal strings only when every pixel matches.
std::string cellPixels(const SDL_Surface* s, const Cell& c) {
    std::string out;
    for (int y = c.y; y < c.y + c.h; ++y)
        out.append(static_cast<const char*>(s->pixels) + y * s->pitch + c.x * 4, c.w * 4);
    return out;
}

TEST_F(AssetFiles, GlyphStripsHaveTheCellLayoutTheNumbersRead) {
    struct StripLayout {
        const char* name;
        int cellW, cellH;
        bool unitRow;    // separator and Korean units as the bitmap number expects
        bool suffixCell; // the unit glyph at column 6 of the unit row
        int digits;
    };
    const StripLayout layouts[] = {
        {"qmImage/badak/num_0.png", 30, 48, true, true, 10},      // game bar money
        {"qmImage/badak/num_1.png", 22, 36, true, false, 10},     // score box
        {"qmImage/badak/num_mark.png", 96, 96, false, false, 10}, // counters, characters '0'..'9'
    };
    for (const StripLayout& l : layouts) {
        SCOPED_TRACE(l.name);
        Surface img = loadRgba(kRoot + l.name);
        ASSERT_TRUE(img) << IMG_GetError();
        // Ten digits plus the separator make 11 columns: for num_0.png the strip must be at least
        // 11 * 30 = 330 wide and 2 * 48 = 96 high.
        const int columns = l.unitRow ? 11 : l.digits;
        // These must stop the test, not just note a failure, because the cell readers below do no
        // bounds checks.
        ASSERT_GE(img->w, columns * l.cellW);
        ASSERT_GE(img->h, (l.unitRow ? 2 : 1) * l.cellH);

        std::vector<Cell> used;
        for (int d = 0; d < l.digits; ++d)
            used.push_back({d * l.cellW, 0, l.cellW, l.cellH});
        std::set<std::string> distinct;
        for (const Cell& c : used)
            distinct.insert(cellPixels(img.get(), c));
        // Equal cells fall together in the set, so its size drops below ten. This has to run
        // before the separator and units join the list.
        EXPECT_EQ(distinct.size(), used.size()) << "two digit cells hold the same glyph";
        if (l.unitRow) {
            used.push_back({10 * l.cellW, 0, l.cellW, l.cellH});
            for (int u = 1; u <= 3; ++u)
                used.push_back({u * l.cellW, l.cellH, l.cellW, l.cellH});
            // Column 0 of the unit row is never read: ink there means the row is shifted.
            EXPECT_EQ(inkCount(img.get(), {0, l.cellH, l.cellW, l.cellH}), 0);
        }
        // Column 6 of the second row in 30 by 48 cells: 6 * 30 = 180 and 1 * 48 = 48. The numbers
        // are fixed, so the flag fits only a strip with that cell size.
        if (l.suffixCell) used.push_back({180, 48, 30, 48});
        for (const Cell& c : used) {
            EXPECT_GT(inkCount(img.get(), c), 10) << "empty cell at " << c.x << "," << c.y;
            EXPECT_TRUE(edgeIsClear(img.get(), c)) << "glyph touches the edge of its cell at " << c.x << "," << c.y;
        }
    }
}

TEST_F(AssetFiles, FontRendersHangulAndDigits) {
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    TTF_Font* font = TTF_OpenFont((kRoot + "font/font.ttf").c_str(), 36);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    // The call returns 0 when the font has no glyph for the code point, so a font without Hangul
    // is caught here and not as empty boxes on screen.
    for (Uint32 ch : {U'고', U'스', U'톱', U'냥', U'0', U'9'})
        EXPECT_TRUE(TTF_GlyphIsProvided32(font, ch)) << ch;
    // The font has to be closed while the library is still up, so this comes before TTF_Quit.
    TTF_CloseFont(font);
    TTF_Quit();
}

class SoundFiles : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        // SDL reads this when audio starts, so it must be set before SDL_Init. The last argument 0
        // leaves a driver already chosen in the environment alone.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_NE(Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3, 0) << Mix_GetError();
        // The mixer converts each sound to the opened format as it loads, so the device must be
        // open before any Mix_LoadWAV.
        ASSERT_EQ(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_Quit();
    }
};

// Loads every sound through the mixer and checks length, level and that no two are the same.
TEST_F(SoundFiles, EverySoundLoadsIsShortUnclippedAndDistinct) {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // The device may open with other values than those asked for, so the length below is worked
    // out from the real rate and channel count. The format must be 16-bit, because the samples are
    // read as Sint16.
    ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
    ASSERT_EQ(format, AUDIO_S16SYS);
    // The limits come to about 29204 and 1036 on the 16-bit scale, so the loudest sample of each
    // sound must lie between them.
    const double ceiling = 32768 * std::pow(10.0, -1.0 / 20); // −1 dBFS
    const double floor = 32768 * std::pow(10.0, -30.0 / 20);  // anything quieter is as good as silent
    std::map<std::string, std::string> contents;
    for (const std::string& name : kSounds) {
        SCOPED_TRACE(name);
        Mix_Chunk* chunk = Mix_LoadWAV((kRoot + "sounds/" + name).c_str());
        ASSERT_NE(chunk, nullptr) << Mix_GetError();
        const Sint16* samples = reinterpret_cast<const Sint16*>(chunk->abuf);
        // Counts samples of all channels together, as they are interleaved. In stereo at 44100 Hz,
        // 44100 samples are 44100 / 2 / 44100 = 0.5 seconds.
        const size_t count = chunk->alen / sizeof(Sint16);
        const double seconds = static_cast<double>(count) / channels / rate;
        EXPECT_GE(seconds, 0.05);
        EXPECT_LE(seconds, 0.6);
        int peak = 0;
        for (size_t i = 0; i < count; ++i)
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
        EXPECT_LE(peak, ceiling);
        EXPECT_GE(peak, floor);
        // A copy of its own, because the chunk is freed below while later sounds are still
        // compared with this one.
        std::string pcm(reinterpret_cast<const char*>(chunk->abuf), chunk->alen);
        for (const auto& [other, data] : contents)
            EXPECT_NE(pcm, data) << "same sound as " << other;
        // Stored only after the comparison, or the sound would be found equal to itself.
        contents.emplace(name, std::move(pcm));
        Mix_FreeChunk(chunk);
    }
}

// Running the generator again must give byte-identical files (no clock, no unseeded noise).
TEST(AssetGenerator, OutputIsDeterministic) {
    const fs::path tool = fs::path(GOSTOP_BINARY_DIR) / "tools" / "assetgen";
    ASSERT_TRUE(fs::exists(tool)) << tool;
    // The process number keeps test programs running at the same time out of each other's folder.
    const fs::path out = fs::temp_directory_path() / ("assetgen_check_" + std::to_string(::getpid()));
    const fs::path art = fs::path(GOSTOP_SOURCE_DIR) / "tools" / "art"; // the build passes it too
    const std::string command = tool.string() + " " + out.string() + " " + art.string() + " > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int compared = 0;
    // Goes through the fresh output and looks up each file in the asset folder by its relative
    // path. A file without a counterpart there is compared with an empty string.
    for (const auto& entry : fs::recursive_directory_iterator(out)) {
        if (!entry.is_regular_file()) continue;
        const fs::path rel = fs::relative(entry.path(), out);
        EXPECT_EQ(readBytes(entry.path().string()), readBytes(kRoot + rel.string())) << rel;
        ++compared;
    }
    fs::remove_all(out);
    // Without this an empty output folder would pass, as the loop would compare nothing. The lists
    // above name 320 files (288 pictures, 31 sounds and the font), so 300 leaves a little room.
    EXPECT_GT(compared, 300);
}

} // namespace
