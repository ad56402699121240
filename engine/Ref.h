// Intrusive reference counting with an autorelease pool drained once per frame.
//
// The create pattern: T::create(...) returns an object already handed to the pool;
// whoever keeps it calls retain() (a parent keeps its children, an action its target).
// An object released from inside its own callback stays alive until the pool drains.
#pragma once
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

namespace eng {

// Engine objects come and go by the thousand a second: their memory is recycled through free
// lists per size (steps of 16 bytes up to 1 KiB, carved from 64 KiB slabs kept for the life of
// the process) instead of going back to the heap each time. Each thread keeps its own lists (a
// block freed on another thread simply joins that thread's list). Under the address sanitizer
// every object goes to the heap, so a use after free is still caught.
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

namespace detail {

constexpr size_t kRefGrain = 16;
constexpr size_t kLargestPooledRef = 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct RefPools {
    FreeBlock* free[kLargestPooledRef / kRefGrain] = {};
    char* slab = nullptr; // unused rest of the newest slab
    size_t slabLeft = 0;

    static constexpr size_t sizeClass(size_t size) { return (size + kRefGrain - 1) / kRefGrain - 1; }
    // Inline, so that with the size known where an object is made or deleted the class folds
    // away and only the list is touched.
    void* take(size_t size) {
        const size_t cls = sizeClass(size);
        if (FreeBlock* b = free[cls]) [[likely]] {
            free[cls] = b->next;
            return b;
        }
        return carve(cls);
    }
    void give(void* p, size_t size) {
        const size_t cls = sizeClass(size);
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free[cls];
        free[cls] = b;
    }
    void* carve(size_t cls); // a new block from the slab, refilled when short
};

extern constinit thread_local RefPools t_refPools;

// A block of `size` bytes from the same lists (from the heap past the largest they keep), for
// arrays the engine's objects hold and let go of with them.
inline void* takeBlock(size_t size) {
    if (!ENG_POOL_REFS || size == 0 || size > kLargestPooledRef) return ::operator new(size);
    return t_refPools.take(size);
}
inline void giveBlock(void* p, size_t size) noexcept {
    if (!ENG_POOL_REFS || size == 0 || size > kLargestPooledRef)
        ::operator delete(p);
    else
        t_refPools.give(p, size);
}

} // namespace detail

class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref() = default;

    static void* operator new(size_t size) { return detail::takeBlock(size); }
    static void operator delete(void* p, size_t size) noexcept {
        if (p) detail::giveBlock(p, size);
    }
    // Over-aligned objects are left to the heap.
    static void* operator new(size_t size, std::align_val_t align) { return ::operator new(size, align); }
    static void operator delete(void* p, size_t size, std::align_val_t align) noexcept {
        (void)size; // the unsized form: clang declares the sized one only with -fsized-deallocation
        ::operator delete(p, align);
    }

    void retain() { ++m_refCount; }
    // Deletes at zero. Inline: it runs for every retain, parent and action.
    void release() {
        if (--m_refCount == 0) delete this;
    }
    Ref* autorelease(); // one release at the next drain
    int getReferenceCount() const { return m_refCount; }

  private:
    int m_refCount = 1;
};

class AutoreleasePool {
  public:
    static void add(Ref* obj);
    // Releases everything added so far (objects added while draining wait for the next drain).
    static void drain();
    static int pendingCount();
};

// Storage from the same free lists, for the small arrays the engine's objects keep.
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(size_t n) { return static_cast<T*>(detail::takeBlock(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { detail::giveBlock(p, n * sizeof(T)); }
    friend bool operator==(const PoolAllocator&, const PoolAllocator&) { return true; }
};

// Construct, init, autorelease: the body of nearly every create().
template <class T, class... Args> T* makeAutoreleased(Args&&... args) {
    T* obj = new T(std::forward<Args>(args)...);
    if (!obj->init()) {
        delete obj;
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

// A retaining handle, for owners that are not nodes (tests, caches, game objects).
template <class T> class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(T* p) : m_p(p) {
        if (m_p) m_p->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_p) {}
    RefPtr(RefPtr&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(m_p, o.m_p);
        return *this;
    }
    ~RefPtr() {
        if (m_p) m_p->release();
    }
    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    T& operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset(T* p = nullptr) { *this = RefPtr(p); }

  private:
    T* m_p = nullptr;
};

} // namespace eng
