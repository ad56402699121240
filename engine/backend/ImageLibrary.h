// The picture decoders, loaded when a picture is first decoded or written: runs that draw
// nothing start without them and the libraries behind them.
#pragma once
#include <SDL_image.h>

namespace eng::backend {

struct ImageLibrary {
    decltype(&IMG_LoadPNG_RW) loadPNG = nullptr;
    decltype(&IMG_LoadJPG_RW) loadJPG = nullptr;
    decltype(&IMG_SavePNG) savePNG = nullptr;
};

// Null when the library is missing (said once on stderr): nothing is then drawn or written.
const ImageLibrary* imageLibrary();

} // namespace eng::backend
