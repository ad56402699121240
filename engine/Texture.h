// Textures and the texture cache. A texture always knows its pixel size, also headless
// (where no pixels are kept), so content sizes and hit tests match the window.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>

#include "Ref.h"
#include "Types.h"

namespace eng {

class Texture2D : public Ref {
  public:
    // Backend-owned pixel storage; null when running headless.
    struct Pixels {
        virtual ~Pixels() = default;
        // Memory the pixels take now, in bytes.
        virtual size_t residentBytes() const { return 0; }
        // Lets that memory go; the pixels are made again when next drawn. False when they
        // could not be had again, and are kept.
        virtual bool unload() { return false; }
    };
    Texture2D(int width, int height, std::unique_ptr<Pixels> pixels, std::string path = {});
    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSize() const { return Size((float)m_width, (float)m_height); }
    Pixels* getPixels() const { return m_pixels.get(); }
    const std::string& getPath() const { return m_path; }

  private:
    int m_width, m_height;
    std::unique_ptr<Pixels> m_pixels;
    std::string m_path;
};

// Loads each picture once, by path relative to the asset folder (see FileUtils).
class TextureCache {
  public:
    static TextureCache& getInstance();
    // Null if the file is missing or unreadable; such a file is remembered and not tried again
    // until removeAllTextures.
    Texture2D* addImage(const std::string& path);
    Texture2D* getTextureForKey(const std::string& path) const;
    void removeAllTextures();
    int count() const { return (int)m_textures.size(); }

    // Pictures that only the cache holds give up their pixels, those unused the longest first,
    // until at most `keepBytes` of such pixels stay; they are read again when next drawn. The
    // textures themselves stay, with their sizes.
    void trimUnused(size_t keepBytes);
    // Bytes of pixels the cached pictures hold now: all of them, and those only the cache holds.
    size_t residentBytes() const;
    size_t unusedResidentBytes() const;

  private:
    struct Entry {
        RefPtr<Texture2D> texture;
        uint64_t lastUsed = 0; // trim call at which something besides the cache last held it
    };
    // Looked up by path for every sprite and animation frame; hashed, since paths share long prefixes.
    std::unordered_map<std::string, Entry> m_textures;
    // Animations ask again and again with the same path strings (made once per strip): the last
    // entry found for a string's storage is tried first, its key compared, before hashing.
    struct Recent {
        const char* data = nullptr;
        const std::string* key = nullptr;
        Entry* entry = nullptr;
    };
    static constexpr size_t kRecent = 64;
    Recent m_recent[kRecent];
    uint64_t m_trims = 0;
    std::set<std::string> m_failed; // full paths that could not be read
};

} // namespace eng
