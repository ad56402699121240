// One libFuzzer program per target; the build names the target.
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTargets.h"

#ifndef GOSTOP_FUZZ_TARGET
#error "GOSTOP_FUZZ_TARGET names the target"
#endif

namespace {
// Looks up the target named by the build once at start-up, aborts when none has that name, then
// feeds it each input; the initializer must run first, as the per-input entry calls through its
// pointer.
const fuzz::Target* g_target = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_target = fuzz::FindTarget(GOSTOP_FUZZ_TARGET);
    if (!g_target) {
        std::fprintf(stderr, "no fuzz target '%s'\n", GOSTOP_FUZZ_TARGET);
        std::abort();
    }
    fuzz::ScratchFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return g_target->run(data, size); }
