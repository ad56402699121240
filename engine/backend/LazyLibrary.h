// Libraries opened at first use rather than linked, so that runs which never need them do not
// load them (and all they depend on) at start.
#pragma once
#include <dlfcn.h>

#include <cstdio>
#include <initializer_list>

namespace eng::backend {

// The first of `names` that opens, or null with "no <what>: <reason>" on stderr.
inline void* openLibrary(std::initializer_list<const char*> names, const char* what) {
    for (const char* name : names)
        if (void* library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) return library;
    std::fprintf(stderr, "no %s: %s\n", what, dlerror());
    return nullptr;
}

// Sets `f` to the symbol `name` of `library`; false when it has none.
template <typename F> bool bind(void* library, const char* name, F& f) {
    f = reinterpret_cast<F>(dlsym(library, name));
    return f != nullptr;
}

} // namespace eng::backend
