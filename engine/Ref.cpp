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

// Blocks in steps of 16 bytes up to 1 KiB, carved from 64 KiB slabs that are kept for the life of
// the process; larger objects go to the heap. Each thread keeps its own lists (a block freed on
// another thread simply joins that thread's list). Under the address sanitizer every object goes to
// the heap, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define ENG_POOL_REFS 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ENG_POOL_REFS 0
#endif
#endif
#ifndef ENG_POOL_REFS
#define ENG_POOL_REFS 1
#endif

constexpr size_t kGrain = 16;
constexpr size_t kLargestPooled = 1024;
constexpr size_t kSlab = 64 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct SizePools {
    FreeBlock* free[kLargestPooled / kGrain] = {};
    char* slab = nullptr; // unused rest of the newest slab
    size_t slabLeft = 0;

    void* take(size_t size) {
        const size_t cls = (size + kGrain - 1) / kGrain - 1;
        if (FreeBlock* b = free[cls]) [[likely]] {
            free[cls] = b->next;
            return b;
        }
        return carve(cls);
    }
    // Out of line: a new block from the slab, refilled when short.
    [[gnu::noinline]] void* carve(size_t cls) {
        const size_t bytes = (cls + 1) * kGrain;
        if (slabLeft < bytes) {
            // The rest of the old slab is handed out by size before it is left behind.
            while (slabLeft >= kGrain) {
                const size_t c = std::min(slabLeft, kLargestPooled) / kGrain - 1;
                give(slab, (c + 1) * kGrain);
                slab += (c + 1) * kGrain;
                slabLeft -= (c + 1) * kGrain;
            }
            slab = static_cast<char*>(::operator new(kSlab));
            slabLeft = kSlab;
        }
        void* p = slab;
        slab += bytes;
        slabLeft -= bytes;
        return p;
    }
    void give(void* p, size_t size) {
        const size_t cls = (size + kGrain - 1) / kGrain - 1;
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free[cls];
        free[cls] = b;
    }
};

thread_local SizePools t_pools;

} // namespace

void* Ref::operator new(size_t size) {
    if (!ENG_POOL_REFS || size == 0 || size > kLargestPooled) return ::operator new(size);
    return t_pools.take(size);
}

void Ref::operator delete(void* p, size_t size) noexcept {
    if (!p) return;
    if (!ENG_POOL_REFS || size == 0 || size > kLargestPooled) {
        ::operator delete(p);
        return;
    }
    t_pools.give(p, size);
}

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
    for (size_t i = 0; i < p.draining.size(); ++i)
        p.draining[i]->release();
    p.draining.clear();
}

int AutoreleasePool::pendingCount() { return (int)pool().pending.size(); }

} // namespace eng
