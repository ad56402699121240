/*
 * Opens SDL_image on the first call to imageLibrary and keeps the outcome, success or failure, so
 * later calls neither retry nor print again.
 */
#include "engine/backend/ImageLibrary.h"

#include <cstdio>

#include "engine/backend/LazyLibrary.h"

namespace eng::backend {

namespace {

bool loadImageLibrary(ImageLibrary& lib) {
    void* library = openLibrary({"libSDL2_image-2.0.so.0", "libSDL2_image.so"}, "pictures");
    if (!library) return false;
    // The tests stop at the first symbol not found, so dlerror() names that one; it is read before
    // dlclose.
    if (!bind(library, "IMG_LoadPNG_RW", lib.loadPNG) || !bind(library, "IMG_LoadJPG_RW", lib.loadJPG) ||
        !bind(library, "IMG_SavePNG", lib.savePNG)) {
        std::fprintf(stderr, "no pictures: the picture library lacks %s\n", dlerror());
        dlclose(library);
        return false;
    }
    return true; // kept loaded for the process
}

} // namespace

const ImageLibrary* imageLibrary() {
    static ImageLibrary s_lib;
    static const bool s_loaded = loadImageLibrary(s_lib);
    return s_loaded ? &s_lib : nullptr;
}

} // namespace eng::backend
