// A backend for the engine tests: pictures of known sizes by file name, texts sized by their
// length, a recording renderer. Installed for the life of the object.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "EngineTestSupport.h"

namespace enginetest {

class TestBackend : public eng::Backend {
  public:
    TestBackend() : m_previous(eng::Backend::current()) { eng::Backend::setCurrent(this); }
    ~TestBackend() override { eng::Backend::setCurrent(m_previous); }

    eng::Texture2D* loadTexture(const std::string& fullPath) override {
        loads.push_back(fullPath);
        auto it = sizes.find(fullPath);
        if (it == sizes.end()) return nullptr;
        return new eng::Texture2D((int)it->second.width, (int)it->second.height, nullptr, fullPath);
    }
    eng::Texture2D* renderText(const std::string& font, float size, const std::string& text, int) override {
        texts.push_back(font + "|" + text);
        return new eng::Texture2D((int)text.size() * 10, (int)size, nullptr);
    }
    eng::Renderer& renderer() override { return recorder; }
    std::unique_ptr<eng::AudioDevice> createAudio() override { return nullptr; }
    void pollInput(std::vector<eng::InputEvent>&) override {}
    void beginFrame() override {}
    void endFrame() override {}
    bool savePNG(const std::string&) override { return false; }
    bool realTime() const override { return false; }

    std::map<std::string, eng::Size> sizes; // by full path
    std::vector<std::string> loads, texts;
    RecordingRenderer recorder;

  private:
    eng::Backend* m_previous;
};

} // namespace enginetest
