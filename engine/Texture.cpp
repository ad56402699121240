/*
 * Turns picture paths into shared textures and hands the same one back on later requests. A
 * request tries a small array of recent lookups first, then the table of loaded pictures, then the
 * set of failed paths, and only after those does the current backend load the file. The array
 * points into the table and the set, so their elements may be erased only together with the
 * array's slots. Trimming frees pixels but keeps the entries, so those pointers survive it.
 */
#include "engine/Texture.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/Backend.h"
#include "engine/FileUtils.h"

namespace eng {

Texture2D::Texture2D(int width, int height, std::unique_ptr<Pixels> pixels, std::string path)
    : m_width(width < 0 ? 0 : width), m_height(height < 0 ? 0 : height), m_pixels(std::move(pixels)),
      m_path(std::move(path)) {}

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

namespace {

// Paths share long prefixes and differ near their ends (names, frame numbers): their length and
// last bytes hash them well enough, for a fraction of hashing every byte.
inline size_t pathHash(const std::string& path) {
    const size_t n = path.size();
    const char* p = path.data();
    uint64_t h = n * 0x9E3779B97F4A7C15ull;
    // Equal-length paths that differ only before their last 16 bytes collide here; lookups still
    // compare the whole key, so that costs time, not correctness.
    if (n >= 16) {
        uint64_t a, b;
        std::memcpy(&a, p + n - 16, 8);
        std::memcpy(&b, p + n - 8, 8);
        h = (h ^ a) * 0xFF51AFD7ED558CCDull;
        h = (h ^ b) * 0xC4CEB9FE1A85EC53ull;
    } else {
        for (size_t i = 0; i < n; ++i)
            h = (h ^ (unsigned char)p[i]) * 0x100000001B3ull;
    }
    // Multiplying carries changes upwards only, so high bits are folded back into the low ones
    // that choose a slot.
    return (size_t)(h ^ (h >> 29));
}

} // namespace

size_t TextureCache::PathHash::operator()(const std::string& path) const noexcept { return pathHash(path); }

Texture2D* TextureCache::addImage(const std::string& path) {
    const size_t hash = pathHash(path);
    Recent& recent = m_recent[(hash >> 7) % kRecent];
    // The empty path hashes to 0, just like an untouched slot, so without the key test it would
    // dereference null.
    if (recent.hash == hash && recent.key && *recent.key == path) [[likely]] {
        if (!recent.entry) return nullptr;
        recent.entry->lastUsed = m_trims;
        return recent.entry->texture.get();
    }
    return lookUp(path, hash, recent);
}

Texture2D* TextureCache::lookUp(const std::string& path, size_t hash, Recent& recent) {
    if (path.empty()) return nullptr;
    auto it = m_textures.find(path);
    if (it != m_textures.end()) {
        it->second.lastUsed = m_trims;
        // Rehashing an unordered_map does not move its elements, so these pointers hold until the
        // element is erased.
        recent = Recent{hash, &it->first, &it->second};
        return it->second.texture.get();
    }
    // A picture that failed once is not read again for every sprite: one warning, then blanks.
    if (auto failed = m_failed.find(path); failed != m_failed.end()) {
        recent = Recent{hash, &*failed, nullptr};
        return nullptr;
    }
    std::string full = path[0] == '/' ? path : FileUtils::getInstance().fullPathForFilename(path);
    Texture2D* tex = Backend::current()->loadTexture(full);
    if (!tex) {
        recent = Recent{hash, &*m_failed.insert(path).first, nullptr};
        return nullptr;
    }
    auto added = m_textures.emplace(path, Entry{RefPtr<Texture2D>(tex), m_trims}).first;
    recent = Recent{hash, &added->first, &added->second};
    tex->release(); // the cache's handle is now the only owner
    return tex;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = m_textures.find(path);
    return it == m_textures.end() ? nullptr : it->second.texture.get();
}

namespace {

size_t bytesOf(const Texture2D& t) { return t.getPixels() ? t.getPixels()->residentBytes() : 0; }

} // namespace

// The trim count serves as the clock for ages. Example: idle pictures of 3, 2 and 4 MB, oldest
// first, with 5 MB to keep: the total of 9 drops to 6, then 4, and the newest stays loaded.
void TextureCache::trimUnused(size_t keepBytes) {
    ++m_trims;
    std::vector<std::pair<const std::string*, Entry*>> idle;
    size_t idleBytes = 0;
    for (auto& [path, e] : m_textures) {
        if (e.texture->getReferenceCount() > 1) {
            e.lastUsed = m_trims;
            continue;
        }
        size_t bytes = bytesOf(*e.texture);
        // Headless pictures and ones already unloaded have nothing to give up.
        if (bytes == 0) continue;
        idle.emplace_back(&path, &e);
        idleBytes += bytes;
    }
    if (idleBytes <= keepBytes) return;
    // Oldest first, ties by path, so the order does not depend on the table's layout.
    std::sort(idle.begin(), idle.end(), [](const auto& a, const auto& b) {
        if (a.second->lastUsed != b.second->lastUsed) return a.second->lastUsed < b.second->lastUsed;
        return *a.first < *b.first;
    });
    for (const auto& item : idle) {
        Entry* e = item.second;
        if (idleBytes <= keepBytes) break;
        size_t bytes = bytesOf(*e->texture);
        // A refused unload leaves the total as it was, so the loop goes on to the next younger
        // picture.
        if (e->texture->getPixels()->unload()) idleBytes -= bytes;
    }
}

size_t TextureCache::residentBytes() const {
    size_t sum = 0;
    for (const auto& [path, e] : m_textures)
        sum += bytesOf(*e.texture);
    return sum;
}

size_t TextureCache::unusedResidentBytes() const {
    size_t sum = 0;
    for (const auto& [path, e] : m_textures)
        if (e.texture->getReferenceCount() == 1) sum += bytesOf(*e.texture);
    return sum;
}

void TextureCache::removeAllTextures() {
    for (Recent& r : m_recent)
        r = Recent{};
    m_textures.clear();
    m_failed.clear();
}

} // namespace eng
