// Pictures: headless reads only the size, and it must be the size the drawing backends see.
#include <gtest/gtest.h>

#include <ostream>

#include <SDL_image.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>

#include "Support.h"
#include "engine/Backend.h"
#include "engine/FileUtils.h"
#include "engine/Texture.h"
#include "engine/backend/ImageSize.h"

namespace {

using eng::Color4B;

constexpr Color4B kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255};

// A picture described as a grid of plain cells; its size is the cell size times the columns and
// rows. For "wide.png", 37 x 5 cells in 8 columns and 1 row make 296 x 5 pixels.
struct PictureCase {
    const char* name;
    int cellW, cellH, cols, rows;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Failures then show the file name and not the raw bytes of the struct.
void PrintTo(const PictureCase& c, std::ostream* os) { *os << c.name; }

class PictureSizes : public ::testing::TestWithParam<PictureCase> {};

TEST_P(PictureSizes, HeadlessAndOffscreenAgreeWithTheFile) {
    const PictureCase& c = GetParam();
    support::Blocks blocks{c.cellW, c.cellH, {}};
    for (int r = 0; r < c.rows; ++r) {
        blocks.rows.emplace_back();
        // Neighbouring cells get different colours because r + k changes between odd and even at
        // each step, making a chequerboard.
        for (int k = 0; k < c.cols; ++k)
            blocks.rows.back().push_back((r + k) % 2 ? kRed : kBlue);
    }
    std::string path = support::writePicture(c.name, blocks);
    // For "card.jpg" this is 16 * 5 = 80 wide and 16 * 7 = 112 high. Uneven cases such as this one
    // would show width and height being swapped.
    const int wantW = c.cellW * c.cols, wantH = c.cellH * c.rows;

    int w = 0, h = 0;
    ASSERT_TRUE(eng::backend::readImageSize(path, w, h));
    EXPECT_EQ(w, wantW);
    EXPECT_EQ(h, wantH);

    auto headless = support::make(eng::BackendKind::Headless);
    auto offscreen = support::make(eng::BackendKind::Offscreen);
    ASSERT_TRUE(headless && offscreen);
    // Both backends load the same file, so a difference between the sizes below comes from the way
    // they read it.
    auto ht = support::adopt(headless->loadTexture(path));
    auto ot = support::adopt(offscreen->loadTexture(path));
    ASSERT_TRUE(ht && ot);
    EXPECT_EQ(ht->getPixelsWide(), wantW);
    EXPECT_EQ(ht->getPixelsHigh(), wantH);
    EXPECT_EQ(ht->getPixels(), nullptr) << "headless keeps no pixels";
    EXPECT_EQ(ot->getPixelsWide(), wantW);
    EXPECT_EQ(ot->getPixelsHigh(), wantH);
    EXPECT_NE(ot->getPixels(), nullptr);
    EXPECT_EQ(ht->getPath(), path);
}

INSTANTIATE_TEST_SUITE_P(Files, PictureSizes,
                         ::testing::Values(PictureCase{"one.png", 1, 1, 1, 1}, PictureCase{"wide.png", 37, 5, 8, 1},
                                           PictureCase{"tall.png", 3, 300, 1, 2}, PictureCase{"card.jpg", 16, 16, 5, 7},
                                           PictureCase{"odd.jpg", 13, 9, 3, 11}),
                         [](const auto& info) {
                             // Test names may hold only letters, digits and underscores, so
                             // "one.png" becomes "one_png".
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '.') ch = '_';
                             return n;
                         });

// The stream is a temporary, so the file is flushed and closed by the end of the statement and can
// be read at once. An older file of that name is replaced.
void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(PictureFiles, UnreadableFilesGiveNoTexture) {
    const std::string dir = support::scratchDir();
    writeBytes(dir + "empty.png", "");
    writeBytes(dir + "text.png", "this is not a picture at all");
    // The length is given because the bytes include zeros; without it the string would end at the
    // first one. The 16 bytes are the 8-byte signature, the 4-byte chunk length and the chunk
    // name.
    writeBytes(dir + "cut.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16)); // header cut before the size
    writeBytes(dir + "cut.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10));    // no frame marker

    // One pair of backends serves all five names, so a failed load must also leave the backend
    // able to take the next request.
    auto headless = support::make(eng::BackendKind::Headless);
    auto offscreen = support::make(eng::BackendKind::Offscreen);
    for (const char* name : {"missing.png", "empty.png", "text.png", "cut.png", "cut.jpg"}) {
        std::string path = dir + name;
        int w = -1, h = -1;
        EXPECT_FALSE(eng::backend::readImageSize(path, w, h)) << name;
        EXPECT_FALSE(support::adopt(headless->loadTexture(path))) << name;
        EXPECT_FALSE(support::adopt(offscreen->loadTexture(path))) << name;
    }
}

// A 68-byte file of another picture format, once found written over a card picture: handed to
// every decoder of the picture library it cost gigabytes and minutes.
const std::string kForeignPicture = [] {
    const char* b64 = "Z2ltcCB4Y2Yg/y7AAAAAAAAAAAB6AAAAAOAAAAABAAAAAEQAAAAAAAD///////9naW2Q3wIAAAAAAAAAAAAAAP8AAP8=";
    const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    int bits = 0, value = 0;
    // Each character brings six bits, and a byte goes out as soon as eight are held. With "QU",
    // the values 16 and 20 make 1044 in 12 bits; 1044 >> 4 is 65, the byte 'A', and four bits wait
    // for the next character. Padding ends the loop.
    for (const char* c = b64; *c && *c != '='; ++c) {
        value = value << 6 | static_cast<int>(alphabet.find(*c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Bits of bytes already written still stand above the new one in value, and the mask
            // drops them.
            out += static_cast<char>((value >> bits) & 0xFF);
        }
    }
    return out;
}();

// Builds the first 29 bytes of a PNG: signature, chunk length and name, width, height and five
// format bytes. There is no checksum and no pixel data, so a size can be claimed without a picture
// of that size existing.
std::string pngHeader(uint32_t w, uint32_t h) {
    std::string head("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores numbers with the highest byte first: 8000 is written as 00 00 1F 40.
    for (uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8)
            head += static_cast<char>((v >> shift) & 0xFF);
    // Eight bits per channel, colour with alpha, and the standard compression, filter and no
    // interlacing.
    return head + std::string("\x08\x06\0\0\0", 5);
}

struct RefusedCase {
    const char* name;
    // Creates the file at the path it is given. A std::function lets lambdas of different types
    // share one table of cases.
    std::function<void(const std::string& path)> write;
};

void PrintTo(const RefusedCase& c, std::ostream* os) { *os << c.name; }

// The cases cover separate grounds for refusal: two other formats, a width of 100000, a total of
// 8000 x 8000 = 64 million pixels, and a file one byte over the length limit.
class RefusedPictures : public ::testing::TestWithParam<RefusedCase> {};

// Only PNG and JPEG within the size limits reach a decoder, in every backend.
TEST_P(RefusedPictures, GiveNoTextureInAnyBackend) {
    // The prefix keeps these files apart from those other tests write into the same scratch
    // directory.
    const std::string path = support::scratchDir() + "refused-" + GetParam().name;
    GetParam().write(path);
    int w = -1, h = -1;
    EXPECT_FALSE(eng::backend::readImageSize(path, w, h));
    // The decoder is also asked directly, because a refusal there has to give a reason as well as
    // no picture.
    std::string why;
    EXPECT_EQ(eng::backend::decodePicture(path, why), nullptr);
    EXPECT_FALSE(why.empty());
    auto headless = support::make(eng::BackendKind::Headless);
    auto offscreen = support::make(eng::BackendKind::Offscreen);
    EXPECT_FALSE(support::adopt(headless->loadTexture(path)));
    EXPECT_FALSE(support::adopt(offscreen->loadTexture(path)));
}

INSTANTIATE_TEST_SUITE_P(
    Files, RefusedPictures,
    ::testing::Values(RefusedCase{"foreign.png", [](const std::string& p) { writeBytes(p, kForeignPicture); }},
                      RefusedCase{"board.bmp",
                                  [](const std::string& p) {
                                      // A proper 20 x 20 bitmap, so it is the format that gets it
                                      // refused and not damage.
                                      support::Blocks blocks{10, 10, {{kRed, kBlue}, {kBlue, kRed}}};
                                      SDL_Surface* s = support::makeSurface(blocks);
                                      SDL_SaveBMP(s, p.c_str());
                                      SDL_FreeSurface(s);
                                  }},
                      RefusedCase{"too-wide.png", [](const std::string& p) { writeBytes(p, pngHeader(100000, 1)); }},
                      RefusedCase{"too-many-pixels.png",
                                  [](const std::string& p) { writeBytes(p, pngHeader(8000, 8000)); }},
                      RefusedCase{"too-long.png",
                                  [](const std::string& p) {
                                      // The same 4 x 4 header passes in the damaged-pixels test
                                      // further down, so here the length alone is the reason.
                                      // Growing the file fills it with zeros up to one byte past
                                      // the limit.
                                      writeBytes(p, pngHeader(4, 4));
                                      std::filesystem::resize_file(p, eng::backend::kMaxPictureBytes + 1);
                                  }}),
    [](const auto& info) {
        std::string n = info.param.name;
        // Hyphens occur in these names too: "too-wide.png" becomes "too_wide_png".
        for (char& ch : n)
            if (ch == '.' || ch == '-') ch = '_';
        return n;
    });

// A picture that cannot be read is read and warned about once, however many sprites ask for it.
TEST(PictureFiles, AFailedPictureIsTriedOnceThenBlank) {
    // The test builds a small asset tree of its own, so the bad picture does not touch the real
    // assets.
    const std::string root = support::scratchDir() + "cache-assets/";
    std::filesystem::create_directories(root + "qmImage/card");
    writeBytes(root + "qmImage/card/blind.png", kForeignPicture);
    eng::FileUtils& files = eng::FileUtils::getInstance();
    // FileUtils is shared by the whole program, so the old root is kept here and put back at the
    // end for the tests that follow.
    const std::string savedRoot = files.getAssetRoot();
    files.setAssetRoot(root);
    for (eng::BackendKind kind : {eng::BackendKind::Headless, eng::BackendKind::Offscreen}) {
        auto backend = support::make(kind);
        eng::Backend::setCurrent(backend.get());
        eng::TextureCache& cache = eng::TextureCache::getInstance();
        // The cache outlives the loop pass and would still hold what the previous backend or test
        // left in it.
        cache.removeAllTextures();
        ::testing::internal::CaptureStderr();
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(cache.addImage("qmImage/card/blind.png"), nullptr);
        const std::string err = ::testing::internal::GetCapturedStderr();
        size_t warnings = 0;
        // Counts how often the file name occurs in the output, not the lines, so the one warning
        // has to name the file exactly once.
        for (size_t at = err.find("blind.png"); at != std::string::npos; at = err.find("blind.png", at + 1))
            ++warnings;
        EXPECT_EQ(warnings, 1u) << err;

        // Once the cache is emptied, a picture put right is read again.
        support::Blocks blocks{2, 3, {{kRed}}};
        const std::string good = support::writePicture("good-blind.png", blocks);
        std::filesystem::copy_file(good, root + "qmImage/card/blind.png",
                                   std::filesystem::copy_options::overwrite_existing);
        // The file is sound by now, yet the answer stays null: a remembered failure is not checked
        // against the disk. Only emptying the cache clears it.
        EXPECT_EQ(cache.addImage("qmImage/card/blind.png"), nullptr) << "still remembered as failed";
        cache.removeAllTextures();
        eng::Texture2D* tex = cache.addImage("qmImage/card/blind.png");
        ASSERT_NE(tex, nullptr);
        EXPECT_EQ(tex->getPixelsWide(), 2);
        cache.removeAllTextures();
        // Puts the bad picture back, so that the second backend starts from the same state as the
        // first.
        writeBytes(root + "qmImage/card/blind.png", kForeignPicture);
        // The backend is destroyed when this pass ends, so it must not stay registered as the
        // current one.
        eng::Backend::setCurrent(nullptr);
    }
    files.setAssetRoot(savedRoot);
}

TEST(PictureFiles, CurrentBackendFallsBackToHeadless) {
    eng::Backend::setCurrent(nullptr);
    eng::Backend* fallback = eng::Backend::current();
    ASSERT_NE(fallback, nullptr);
    EXPECT_FALSE(fallback->renderer().drawsPixels());
    EXPECT_FALSE(fallback->realTime());
    EXPECT_EQ(fallback, eng::Backend::current()) << "the same fallback every time";

    auto offscreen = support::make(eng::BackendKind::Offscreen);
    // The backend stays owned by this test; it is unregistered again before it goes out of scope,
    // and the earlier fallback must then return as the same object.
    eng::Backend::setCurrent(offscreen.get());
    EXPECT_EQ(eng::Backend::current(), offscreen.get());
    eng::Backend::setCurrent(nullptr);
    EXPECT_EQ(eng::Backend::current(), fallback);
}

// Offscreen reads a picture's pixels only when a drawn frame first shows it; pictures that
// only the cache holds give up their pixels, the longest unused first, and come back whole
// when drawn again. The cache keeps the textures and their sizes all the while.
TEST(PictureCache, OffscreenHoldsPixelsOnlyOfPicturesDrawnAndStillWanted) {
    // The surface is a tenth of the 960 x 1600 design area in each direction, so a quad over the
    // whole design covers all its pixels and (48, 80) is the centre.
    auto backend = support::make(eng::BackendKind::Offscreen, 96, 160);
    ASSERT_TRUE(backend);
    eng::Backend::setCurrent(backend.get());
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    cache.removeAllTextures();
    const Color4B kGreen{0, 255, 0, 255};
    struct Pic {
        std::string path;
        Color4B colour;
        int w;
        eng::Texture2D* tex = nullptr;
        // Four bytes per pixel at a height of 10: red takes 800 bytes, green 1200 and blue 1600.
        // The different sizes let a total show which pictures are held.
        size_t bytes() const { return (size_t)w * 10 * 4; }
    } pics[] = {{support::writePicture("lru-red.png", {20, 10, {{kRed}}}), kRed, 20},
                {support::writePicture("lru-green.png", {30, 10, {{kGreen}}}), kGreen, 30},
                {support::writePicture("lru-blue.png", {40, 10, {{kBlue}}}), kBlue, 40}};
    // Taken by reference because the texture pointer is stored in the entry. The pointer is not
    // counted as an owner, so it does not keep a picture in use during the trims below.
    for (Pic& p : pics) {
        p.tex = cache.addImage(p.path);
        ASSERT_TRUE(p.tex) << p.path;
        EXPECT_EQ(p.tex->getPixelsWide(), p.w);
        EXPECT_EQ(p.tex->getPixelsHigh(), 10);
    }
    EXPECT_EQ(cache.residentBytes(), 0u) << "nothing drawn yet";
    // Each picture over the whole (960 x 1600 design) surface; the colour at its centre.
    auto draw = [&](const Pic& p) {
        // The picture is saved before endFrame, while the frame is still open, and the centre
        // pixel is read back from the file.
        backend->beginFrame();
        backend->renderer().drawQuad(p.tex, eng::Rect(0, 0, (float)p.w, 10), 960, 1600, {}, {255, 255, 255, 255});
        const std::string shot = support::scratchDir() + "lru.png";
        EXPECT_TRUE(backend->savePNG(shot));
        backend->endFrame();
        return support::readPicture(shot).at(48, 80);
    };
    for (const Pic& p : pics)
        EXPECT_COLOR_NEAR(draw(p), p.colour);
    // All three together are 3600 bytes. The trim at the end of each frame has not dropped any of
    // them at this size.
    EXPECT_EQ(cache.residentBytes(), pics[0].bytes() + pics[1].bytes() + pics[2].bytes());

    {
        eng::RefPtr<eng::Texture2D> held(pics[1].tex); // as a sprite holds its picture
        // A limit of zero asks for all unused pixels back. Green is spared because held counts as
        // a second owner beside the cache.
        cache.trimUnused(0);
        EXPECT_EQ(cache.residentBytes(), pics[1].bytes()) << "only the held picture keeps its pixels";
        EXPECT_EQ(cache.unusedResidentBytes(), 0u);
        EXPECT_COLOR_NEAR(draw(pics[0]), kRed); // read again
        EXPECT_COLOR_NEAR(draw(pics[2]), kBlue);
        // Nothing can exceed this limit, so no pixels go; the call matters because it notes that
        // green is still wanted at this moment.
        cache.trimUnused(SIZE_MAX);
    }
    {
        eng::RefPtr<eng::Texture2D> held(pics[2].tex);
        cache.trimUnused(SIZE_MAX); // blue was wanted at this trim, red and green earlier
    }
    // Of 3600 bytes only 1600 may stay. Dropping red leaves 2800, which is still too much, so
    // green goes as well and blue just fits.
    cache.trimUnused(pics[2].bytes());
    EXPECT_EQ(cache.residentBytes(), pics[2].bytes()) << "the picture unused the shortest time stays";
    // Giving up pixels must not replace the texture object, since others may hold a pointer to it.
    for (const Pic& p : pics)
        EXPECT_EQ(cache.getTextureForKey(p.path), p.tex);
    EXPECT_COLOR_NEAR(draw(pics[1]), kGreen);
    cache.removeAllTextures();
    eng::Backend::setCurrent(nullptr);
}

// Pictures unused equally long give up their pixels in the order of their paths, whatever order
// they were loaded in, so that a run trims the same pictures every time.
TEST(PictureCache, PicturesUnusedEquallyLongAreTrimmedInPathOrder) {
    auto backend = support::make(eng::BackendKind::Offscreen, 96, 160);
    ASSERT_TRUE(backend);
    eng::Backend::setCurrent(backend.get());
    eng::TextureCache& cache = eng::TextureCache::getInstance();
    cache.removeAllTextures();
    const char* names[] = {"tie-c.png", "tie-a.png", "tie-d.png", "tie-b.png"}; // loaded in this order
    std::vector<eng::Texture2D*> texs;
    for (const char* name : names) { // all before a frame ends: a frame's end is a trim
        texs.push_back(cache.addImage(support::writePicture(name, {10, 10, {{kRed}}})));
        ASSERT_TRUE(texs.back()) << name;
    }
    // Each picture is drawn in a frame of its own to bring in its pixels. No one but the cache
    // owns them, and the different frames must not break the tie.
    for (eng::Texture2D* t : texs) {
        backend->beginFrame();
        backend->renderer().drawQuad(t, eng::Rect(0, 0, 10, 10), 960, 1600, {}, {255, 255, 255, 255});
        backend->endFrame();
    }
    const size_t one = 10 * 10 * 4;
    ASSERT_EQ(cache.residentBytes(), 4 * one);
    // A texture whose pixels were given up may still have a pixel object, so its size is asked for
    // as well as the pointer.
    auto resident = [](const eng::Texture2D* t) { return t->getPixels() && t->getPixels()->residentBytes() > 0; };
    // The flags stand in loading order: c, a, d, b. A picture is 400 bytes, so a limit of 1200
    // drops a, 800 drops b too, and 400 leaves only d.
    const struct {
        size_t keep;
        bool c, a, d, b;
    } cases[] = {
        {3 * one, true, false, true, true}, {2 * one, true, false, true, false}, {one, false, false, true, false}};
    // Every trim works on what the one before left, so the limits have to go down from case to
    // case.
    for (const auto& k : cases) {
        cache.trimUnused(k.keep);
        EXPECT_EQ(resident(texs[0]), k.c) << "keep " << k.keep;
        EXPECT_EQ(resident(texs[1]), k.a) << "keep " << k.keep;
        EXPECT_EQ(resident(texs[2]), k.d) << "keep " << k.keep;
        EXPECT_EQ(resident(texs[3]), k.b) << "keep " << k.keep;
    }
    cache.removeAllTextures();
    eng::Backend::setCurrent(nullptr);
}

// A picture whose header is sound but whose pixels are not: headless and offscreen both give
// its size; offscreen draws nothing where it would go and says so once, not every frame.
TEST(PictureFiles, APictureWithDamagedPixelsIsWarnedAboutOnceAndDrawsNothing) {
    const std::string path = support::scratchDir() + "damaged-pixels.png";
    // The 40 filler bytes begin where the header's checksum would be, so the size can be read but
    // no picture can be decoded.
    writeBytes(path, pngHeader(4, 4) + std::string(40, 'x'));
    auto headless = support::make(eng::BackendKind::Headless);
    auto offscreen = support::make(eng::BackendKind::Offscreen, 96, 160);
    // Loaded before the capture starts, so that only output from the offscreen backend is counted.
    auto h = support::adopt(headless->loadTexture(path));
    ASSERT_TRUE(h);
    ::testing::internal::CaptureStderr();
    // The load is inside the capture together with the drawing, so a warning at load and another
    // at the first frame would add up to two and fail.
    auto o = support::adopt(offscreen->loadTexture(path));
    ASSERT_TRUE(o);
    EXPECT_EQ(o->getPixelsWide(), h->getPixelsWide());
    EXPECT_EQ(o->getPixelsHigh(), h->getPixelsHigh());
    const std::string shot = support::scratchDir() + "damaged.png";
    // Three frames show that the failure is remembered. Each writes over the same file, and the
    // last one is examined.
    for (int frame = 0; frame < 3; ++frame) {
        offscreen->beginFrame();
        offscreen->renderer().drawQuad(o.get(), eng::Rect(0, 0, 4, 4), 960, 1600, {}, {255, 255, 255, 255});
        EXPECT_TRUE(offscreen->savePNG(shot));
        offscreen->endFrame();
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    size_t warnings = 0;
    for (size_t at = err.find("damaged-pixels.png"); at != std::string::npos;
         at = err.find("damaged-pixels.png", at + 1))
        ++warnings;
    EXPECT_EQ(warnings, 1u) << err;
    // Black is what the empty surface shows. The extra brackets keep the commas of the colour from
    // being read as separate macro arguments.
    EXPECT_COLOR_NEAR(support::readPicture(shot).at(48, 80), (Color4B{0, 0, 0, 255}));
}

// Every generated picture: the size read from its header is the size of its decoded pixels.
TEST(PictureFiles, GeneratedPicturesHeadlessSizeIsTheDecodedSize) {
    const std::filesystem::path dir = std::string(GOSTOP_ASSET_DIR) + "qmImage";
    if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "no generated pictures at " << dir;
    auto headless = support::make(eng::BackendKind::Headless);
    int files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
        // The recursive walk also delivers the directories themselves, which cannot be decoded.
        if (!entry.is_regular_file()) continue;
        ++files;
        const std::string path = entry.path().string();
        // Decoded by SDL_image directly, as a measure independent of the engine's own size reader.
        SDL_Surface* decoded = IMG_Load(path.c_str());
        ASSERT_TRUE(decoded) << path;
        auto t = support::adopt(headless->loadTexture(path));
        ASSERT_TRUE(t) << path;
        EXPECT_EQ(t->getPixelsWide(), decoded->w) << path;
        EXPECT_EQ(t->getPixelsHigh(), decoded->h) << path;
        SDL_FreeSurface(decoded);
    }
    // Without this, a directory with no pictures in it would pass.
    EXPECT_GT(files, 0);
}

} // namespace
