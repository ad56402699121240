#include "engine/Ref.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <vector>

namespace eng {

namespace {

// Two buffers so a drain never allocates in the steady state: objects added while draining
// go into the other one and wait for the next drain.
struct Pool {
    std::vector<Ref*> pending;
    std::vector<Ref*> draining;
};

#if defined(__cpp_lib_constexpr_vector)
// Constant-initialised: no guard on every use, and there before any object is made.
constinit Pool g_pool;
Pool& pool() { return g_pool; }
#else
// Where vectors cannot be made at compile time (the browser's library), made on first use.
Pool& pool() {
    static Pool p;
    return p;
}
#endif

} // namespace

namespace detail {

constinit thread_local RefPools t_refPools;

namespace {
constexpr size_t kSlab = 64 * 1024;
}

[[gnu::noinline]] void* RefPools::carve(size_t cls) {
    const size_t bytes = (cls + 1) * kRefGrain;
    if (slabLeft < bytes) {
        // The rest of the old slab is handed out by size before it is left behind.
        while (slabLeft >= kRefGrain) {
            const size_t c = std::min(slabLeft, kLargestPooledRef) / kRefGrain - 1;
            give(slab, (c + 1) * kRefGrain);
            slab += (c + 1) * kRefGrain;
            slabLeft -= (c + 1) * kRefGrain;
        }
        slab = static_cast<char*>(::operator new(kSlab));
        slabLeft = kSlab;
    }
    void* p = slab;
    slab += bytes;
    slabLeft -= bytes;
    return p;
}

} // namespace detail

namespace {
// Out of line, so the common case saves no registers for the reallocation.
[[gnu::noinline, gnu::cold]] void growAndPush(std::vector<Ref*>& refs, Ref* obj) { refs.push_back(obj); }
} // namespace

Ref* Ref::autorelease() {
    std::vector<Ref*>& refs = pool().pending;
    if (refs.size() != refs.capacity()) [[likely]]
        refs.push_back(this);
    else
        growAndPush(refs, this);
    return this;
}

void AutoreleasePool::add(Ref* obj) {
    if (obj) obj->autorelease();
}

void AutoreleasePool::drain() {
    Pool& p = pool();
    p.draining.swap(p.pending);
    // Releases add only to `pending`: the list being drained stays as it is.
    Ref* const* refs = p.draining.data();
    const size_t count = p.draining.size();
    for (size_t i = 0; i < count; ++i)
        refs[i]->release();
    p.draining.clear();
}

int AutoreleasePool::pendingCount() { return (int)pool().pending.size(); }

} // namespace eng
