#include "engine/backend/ImageLibrary.h"

#include <dlfcn.h>

#include <cstdio>
#include <initializer_list>

namespace eng::backend {

namespace {

template <typename F> bool bind(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
}

bool loadImageLibrary(ImageLibrary& lib) {
    void* library = nullptr;
    for (const char* name : {"libSDL2_image-2.0.so.0", "libSDL2_image.so"})
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!library) {
        std::fprintf(stderr, "no pictures: %s\n", dlerror());
        return false;
    }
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
