/*
 * Supplies the backend tests with a scratch folder, a font, generated pictures and pixel
 * comparison. A test describes a picture as Blocks, which become an ARGB surface and then a file
 * in the scratch folder; reading goes the other way, from a file to a flat ARGB array that is
 * looked up by coordinate. Backends are built here from just a kind and a size. The folder appears
 * on first use and is deleted at program exit, so paths into it are good only while the program
 * runs.
 */
#include "Support.h"

#include <SDL_image.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace support {

namespace {

// Removes the scratch folder when the test program ends.
struct ScratchFolder {
    std::string path;
    ScratchFolder() {
        // The process id keeps test programs that run at the same time out of each other's folder.
        auto p = std::filesystem::temp_directory_path() / ("gostop-backends-" + std::to_string(getpid()));
        std::filesystem::create_directories(p);
        // The trailing slash lets callers append a bare file name.
        path = p.string() + "/";
    }
    ~ScratchFolder() {
        // With an error code, a failed removal is reported there instead of thrown, which in a
        // destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

} // namespace

const std::string& scratchDir() {
    static const ScratchFolder folder;
    return folder.path;
}

std::string fontPath() {
    std::string generated = std::string(GOSTOP_ASSET_DIR) + "font/font.ttf";
    if (std::filesystem::exists(generated)) return generated;
    return "/usr/share/fonts/truetype/nanum/NanumGothic.ttf";
}

SDL_Surface* makeSurface(const Blocks& blocks) {
    // The first row sets the column count, so the other rows must be at least as long.
    int rows = (int)blocks.rows.size(), cols = rows ? (int)blocks.rows[0].size() : 0;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, cols * blocks.cellW, rows * blocks.cellH, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            eng::Color4B col = blocks.rows[r][c];
            SDL_Rect cell{c * blocks.cellW, r * blocks.cellH, blocks.cellW, blocks.cellH};
            SDL_FillRect(s, &cell, SDL_MapRGBA(s->format, col.r, col.g, col.b, col.a));
        }
    return s;
}

std::string writePicture(const std::string& name, const Blocks& blocks) {
    std::string path = scratchDir() + name;
    SDL_Surface* s = makeSurface(blocks);
    // Compares exactly the last four characters, so ".jpeg" or ".PNG" falls through to the PNG
    // branch.
    auto ends = [&](const char* ext) { return path.size() > 4 && path.compare(path.size() - 4, 4, ext) == 0; };
    if (ends(".bmp"))
        SDL_SaveBMP(s, path.c_str());
    else if (ends(".jpg"))
        IMG_SaveJPG(s, path.c_str(), 95);
    else
        IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

eng::Color4B Picture::at(int x, int y) const {
    // An unreadable picture keeps width and height 0, so every coordinate ends here.
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    // Rows are stored top first without padding: in a picture 10 wide, (3, 2) is element 23.
    uint32_t p = argb[(size_t)y * width + x];
    return {(uint8_t)(p >> 16), (uint8_t)(p >> 8), (uint8_t)p, (uint8_t)(p >> 24)};
}

Picture readPicture(const std::string& path) {
    Picture pic;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) return pic;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!s) return pic;
    pic.width = s->w;
    pic.height = s->h;
    pic.argb.resize((size_t)s->w * s->h);
    for (int y = 0; y < s->h; ++y) {
        // Pitch counts bytes and may include padding, so rows are stepped in bytes and copied one
        // by one.
        auto* row = (const uint32_t*)((const uint8_t*)s->pixels + y * s->pitch);
        std::copy(row, row + s->w, pic.argb.begin() + (size_t)y * s->w);
    }
    SDL_FreeSurface(s);
    return pic;
}

std::unique_ptr<eng::Backend> make(eng::BackendKind kind, int width, int height) {
    eng::RunOptions options;
    options.kind = kind;
    options.windowWidth = width;
    options.windowHeight = height;
    std::string error;
    auto b = eng::createBackend(options, error);
    if (!b) std::fprintf(stderr, "%s\n", error.c_str());
    return b;
}

bool near(eng::Color4B a, eng::Color4B b, int tolerance) {
    // The channels are subtracted as int, so 10 - 12 gives -2 and not a wrapped byte.
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

std::string describe(eng::Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

} // namespace support
