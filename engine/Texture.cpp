#include "engine/Texture.h"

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
    if (it != m_textures.end()) return it->second.get();
    std::string full = path[0] == '/' ? path : FileUtils::getInstance().fullPathForFilename(path);
    // A picture that failed once is not read again for every sprite: one warning, then blanks.
    if (m_failed.count(full)) return nullptr;
    Texture2D* tex = Backend::current()->loadTexture(full);
    if (!tex) {
        m_failed.insert(full);
        return nullptr;
    }
    m_textures.emplace(path, RefPtr<Texture2D>(tex));
    tex->release(); // the cache's handle is now the only owner
    return tex;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = m_textures.find(path);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
    m_textures.clear();
    m_failed.clear();
}

} // namespace eng
