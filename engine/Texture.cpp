#include "engine/Texture.h"

#include <algorithm>
#include <cstdint>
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

Texture2D* TextureCache::addImage(const std::string& path) {
    if (path.empty()) return nullptr;
    Recent& recent = m_recent[(reinterpret_cast<uintptr_t>(path.data()) >> 4) % kRecent];
    if (recent.data == path.data() && *recent.key == path) {
        recent.entry->lastUsed = m_trims;
        return recent.entry->texture.get();
    }
    auto it = m_textures.find(path);
    if (it != m_textures.end()) {
        it->second.lastUsed = m_trims;
        recent = Recent{path.data(), &it->first, &it->second};
        return it->second.texture.get();
    }
    std::string full = path[0] == '/' ? path : FileUtils::getInstance().fullPathForFilename(path);
    // A picture that failed once is not read again for every sprite: one warning, then blanks.
    if (m_failed.count(full)) return nullptr;
    Texture2D* tex = Backend::current()->loadTexture(full);
    if (!tex) {
        m_failed.insert(full);
        return nullptr;
    }
    m_textures.emplace(path, Entry{RefPtr<Texture2D>(tex), m_trims});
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
