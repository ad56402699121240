// No pixels, no sound, no input: pictures and texts only give their sizes.
#include <cstdio>
#include <map>
#include <tuple>
#include <utility>

#include "engine/backend/Backends.h"
#include "engine/backend/ImageSize.h"
#include "engine/backend/TextLayout.h"

namespace eng::backend {

namespace {

class NullRenderer : public Renderer {
  public:
    bool drawsPixels() const override { return false; }
    void drawTriangles(const Texture2D*, const Vertex*, int) override {}
    void pushClip(Rect) override {}
    void popClip() override {}
};

class HeadlessBackend : public Backend {
  public:
    Texture2D* loadTexture(const std::string& fullPath) override {
        PictureInfo info;
        std::string why;
        if (!readPictureInfo(fullPath, info, &why)) {
            std::fprintf(stderr, "cannot read the picture %s: %s\n", fullPath.c_str(), why.c_str());
            return nullptr;
        }
        return new Texture2D(info.width, info.height, nullptr, fullPath);
    }
    Texture2D* renderText(const std::string& fontFullPath, float size, const std::string& utf8, int align) override {
        // Shaping is most of a headless label's cost and the same few texts come back all
        // the time: their sizes are kept.
        TextKey key{fontFullPath, size, align, utf8};
        auto it = m_textSizes.find(key);
        if (it == m_textSizes.end()) {
            TTF_Font* font = openFont(fontFullPath, size);
            if (!font) return nullptr;
            TextLayout layout = layoutText(font, utf8, align);
            if (m_textSizes.size() >= kTextSizesKept) m_textSizes.clear();
            it = m_textSizes.emplace(std::move(key), std::make_pair(layout.width, layout.height)).first;
        }
        return new Texture2D(it->second.first, it->second.second, nullptr);
    }
    Renderer& renderer() override { return m_renderer; }
    std::unique_ptr<AudioDevice> createAudio() override { return nullptr; }
    void pollInput(std::vector<InputEvent>&) override {}
    void beginFrame() override {}
    void endFrame() override {}
    bool savePNG(const std::string&) override { return false; }
    bool realTime() const override { return false; }

  private:
    using TextKey = std::tuple<std::string, float, int, std::string>;
    static constexpr size_t kTextSizesKept = 4096;
    NullRenderer m_renderer;
    std::map<TextKey, std::pair<int, int>> m_textSizes;
};

} // namespace

std::unique_ptr<Backend> createHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

} // namespace eng::backend
