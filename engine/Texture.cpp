#include "engine/Texture.h"

#include <algorithm>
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
    auto it = m_textures.find(path);
    if (it != m_textures.end()) {
        it->second.lastUsed = m_trims;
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
    std::vector<Entry*> idle;
    size_t idleBytes = 0;
    for (auto& [path, e] : m_textures) {
        if (e.texture->getReferenceCount() > 1) {
            e.lastUsed = m_trims;
            continue;
        }
        size_t bytes = bytesOf(*e.texture);
        if (bytes == 0) continue;
        idle.push_back(&e);
        idleBytes += bytes;
    }
    if (idleBytes <= keepBytes) return;
    std::stable_sort(idle.begin(), idle.end(),
                     [](const Entry* a, const Entry* b) { return a->lastUsed < b->lastUsed; });
    for (Entry* e : idle) {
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
    m_textures.clear();
    m_failed.clear();
}

} // namespace eng
