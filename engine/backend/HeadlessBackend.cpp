// No pixels, no sound, no input: pictures and texts only give their sizes.
#include <cstdio>
#include <deque>
#include <string>
#include <unordered_map>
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
        // Shaping is most of a headless label's cost and the same few texts come back all the
        // time: their textures (sizes without pixels) are kept and shared.
        Texts& texts = textsOf(fontFullPath, size, align);
        auto it = texts.find(utf8);
        if (it == texts.end()) {
            TTF_Font* font = openFont(fontFullPath, size);
            if (!font) return nullptr;
            TextLayout layout = layoutText(font, utf8, align);
            if (++m_textsKept > kTextsKept) {
                for (Fonts& f : m_fonts)
                    f.texts.clear();
                m_textsKept = 1;
            }
            it = texts.emplace(utf8, RefPtr<Texture2D>(new Texture2D(layout.width, layout.height, nullptr))).first;
            it->second->release(); // the cache's reference is the handle's
        }
        it->second->retain(); // the caller's
        return it->second.get();
    }
    Renderer& renderer() override { return m_renderer; }
    std::unique_ptr<AudioDevice> createAudio() override { return nullptr; }
    void pollInput(std::vector<InputEvent>&) override {}
    void beginFrame() override {}
    void endFrame() override {}
    bool savePNG(const std::string&) override { return false; }
    bool realTime() const override { return false; }

  private:
    using Texts = std::unordered_map<std::string, RefPtr<Texture2D>>;
    struct Fonts {
        std::string path;
        float size;
        int align;
        Texts texts;
    };
    // A run uses a few fonts at a few sizes: a short list, found without building a key.
    Texts& textsOf(const std::string& path, float size, int align) {
        for (Fonts& f : m_fonts)
            if (f.size == size && f.align == align && f.path == path) return f.texts;
        m_fonts.push_back(Fonts{path, size, align, {}});
        return m_fonts.back().texts;
    }

    static constexpr size_t kTextsKept = 4096;
    NullRenderer m_renderer;
    std::deque<Fonts> m_fonts; // stays put as it grows
    size_t m_textsKept = 0;
};

} // namespace

std::unique_ptr<Backend> createHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

} // namespace eng::backend
