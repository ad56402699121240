// Textures and the texture cache. A texture always knows its pixel size, also headless
// (where no pixels are kept), so content sizes and hit tests match the window.
#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Ref.h"
#include "Types.h"

namespace eng {

class Texture2D : public Ref {
  public:
    // Backend-owned pixel storage; null when running headless.
    struct Pixels {
        virtual ~Pixels() = default;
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

  private:
    std::map<std::string, RefPtr<Texture2D>> m_textures;
    std::set<std::string> m_failed; // full paths that could not be read
};

} // namespace eng
