// Textures and the texture cache. A texture always knows its pixel size, also headless
// (where no pixels are kept), so content sizes and hit tests match the window.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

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
    struct PathHash {
        size_t operator()(const std::string& path) const noexcept;
    };
    // Looked up by path for every sprite and animation frame.
    std::unordered_map<std::string, Entry, PathHash> m_textures;
    // The last lookups, by hash: most ask again for a path asked a moment ago, and one compare
    // answers them. A null entry remembers a path that could not be read.
    struct Recent {
        size_t hash = 0;
        const std::string* key = nullptr;
        Entry* entry = nullptr;
    };
    static constexpr size_t kRecent = 256;
    Recent m_recent[kRecent];
    // Out of line: the table, the failures and loading, for what the last lookups do not answer.
    [[gnu::noinline]] Texture2D* lookUp(const std::string& path, size_t hash, Recent& recent);
    uint64_t m_trims = 0;
    // Paths (as asked) that could not be read: known before the full path is made again.
    std::unordered_set<std::string, PathHash> m_failed;
};

} // namespace eng
