#include "engine/Ref.h"

#include <cstddef>

namespace eng {

namespace {

// Two buffers so a drain never allocates in the steady state: objects added while draining
// go into the other one and wait for the next drain.
struct Pool {
    std::vector<Ref*> pending;
    std::vector<Ref*> draining;
};

Pool& pool() {
    static Pool p;
    return p;
}

} // namespace

void Ref::release() {
    if (--m_refCount == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::add(this);
    return this;
}

void AutoreleasePool::add(Ref* obj) {
    if (obj) pool().pending.push_back(obj);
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
