// No pixels, no sound, no input: pictures and texts only give their sizes.
#include <cstdio>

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
        TTF_Font* font = openFont(fontFullPath, size);
        if (!font) return nullptr;
        TextLayout layout = layoutText(font, utf8, align);
        return new Texture2D(layout.width, layout.height, nullptr);
    }
    Renderer& renderer() override { return m_renderer; }
    std::unique_ptr<AudioDevice> createAudio() override { return nullptr; }
    void pollInput(std::vector<InputEvent>&) override {}
    void beginFrame() override {}
    void endFrame() override {}
    bool savePNG(const std::string&) override { return false; }
    bool realTime() const override { return false; }

  private:
    NullRenderer m_renderer;
};

} // namespace

std::unique_ptr<Backend> createHeadlessBackend() { return std::make_unique<HeadlessBackend>(); }

} // namespace eng::backend
