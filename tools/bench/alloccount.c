/* Preloaded into a program, counts its heap allocations (malloc, calloc, realloc, aligned
 * ones; operator new comes through malloc) and writes the count at exit to the file named by
 * ALLOC_COUNT_OUT. */
#define _GNU_SOURCE
#include <stdio.h>
#include <stdlib.h>

extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);

static unsigned long long g_count;

void* malloc(size_t n) {
    __atomic_add_fetch(&g_count, 1, __ATOMIC_RELAXED);
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    __atomic_add_fetch(&g_count, 1, __ATOMIC_RELAXED);
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    __atomic_add_fetch(&g_count, 1, __ATOMIC_RELAXED);
    return __libc_realloc(p, n);
}
void* memalign(size_t align, size_t n) {
    __atomic_add_fetch(&g_count, 1, __ATOMIC_RELAXED);
    return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) { return memalign(align, n); }
int posix_memalign(void** out, size_t align, size_t n) {
    void* p = memalign(align, n);
    if (!p) return 12; /* ENOMEM */
    *out = p;
    return 0;
}

__attribute__((destructor)) static void report(void) {
    const char* path = getenv("ALLOC_COUNT_OUT");
    if (!path) return;
    FILE* f = fopen(path, "w");
    if (!f) return;
    fprintf(f, "%llu\n", __atomic_load_n(&g_count, __ATOMIC_RELAXED));
    fclose(f);
}
