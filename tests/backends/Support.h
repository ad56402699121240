// Helpers of the backend tests: pictures written on the fly, pixels read back from PNG files.
#pragma once
#include <SDL.h>

#include <string>
#include <vector>

#include "engine/Backend.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "engine/Types.h"

namespace support {

// A fresh folder for this test program's files.
const std::string& scratchDir();

// The font of the generated assets when they exist, else the system's NanumGothic.
std::string fontPath();

// Solid blocks of a picture: rows of equally sized cells, listed top row first.
struct Blocks {
    int cellW, cellH;
    std::vector<std::vector<eng::Color4B>> rows;
};
SDL_Surface* makeSurface(const Blocks& blocks);
// Writes the picture as PNG (or BMP/JPEG by the file's ending); returns the full path.
std::string writePicture(const std::string& name, const Blocks& blocks);

// The pixel at (x, y) from the top-left of a PNG file; alpha 0 everywhere if unreadable.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> argb;
    eng::Color4B at(int x, int y) const;
};
Picture readPicture(const std::string& path);

// Takes over the reference a backend's loadTexture/renderText hands out.
inline eng::RefPtr<eng::Texture2D> adopt(eng::Texture2D* t) {
    eng::RefPtr<eng::Texture2D> p(t);
    if (t) t->release();
    return p;
}

// A backend of the kind, at the given surface size (0: the default); null if it cannot be made.
std::unique_ptr<eng::Backend> make(eng::BackendKind kind, int width = 0, int height = 0);

bool near(eng::Color4B a, eng::Color4B b, int tolerance = 6);
std::string describe(eng::Color4B c);

} // namespace support

// gtest-friendly comparison with a readable message.
#define EXPECT_COLOR_NEAR(actual, expected)                                                                            \
    EXPECT_TRUE(support::near((actual), (expected)))                                                                   \
        << "got " << support::describe(actual) << ", want " << support::describe(expected)
