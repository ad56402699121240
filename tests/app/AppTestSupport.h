// Shared pieces of the app tests: a recording stand-in for the Java layer, a temporary save
// folder and a virtual clock.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/JavaLayer.h"

namespace apptest {

// Records every call; answers booleans from `bools` (false when absent), nothing else.
class RecordingJava : public JavaLayer {
  public:
    struct Call {
        std::string method;
        std::vector<JavaArg> args;
    };
    JavaResult call(const std::string&, const std::string& method, const std::string& signature,
                    const std::vector<JavaArg>& args) override {
        (*calls).push_back({method, args});
        JavaResult r;
        r.called = true;
        if (signature.size() >= 2 && signature.substr(signature.size() - 2) == ")Z") r.value = (*bools)[method];
        return r;
    }
    std::shared_ptr<std::vector<Call>> calls = std::make_shared<std::vector<Call>>();
    std::shared_ptr<std::map<std::string, bool>> bools = std::make_shared<std::map<std::string, bool>>();
};

// Installs a RecordingJava for the test's life; keeps handles to what it records.
struct JavaStandIn {
    JavaStandIn() {
        auto layer = std::make_unique<RecordingJava>();
        calls = layer->calls;
        bools = layer->bools;
        JavaLayer::Set(std::move(layer));
    }
    ~JavaStandIn() { JavaLayer::Set(nullptr); }
    int count(const std::string& method) const {
        int n = 0;
        for (const auto& c : *calls)
            n += c.method == method;
        return n;
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        for (const auto& c : *calls)
            if (c.method == "ShowToast" && !c.args.empty()) out.push_back(std::get<std::string>(c.args[0]));
        return out;
    }
    std::shared_ptr<std::vector<RecordingJava::Call>> calls;
    std::shared_ptr<std::map<std::string, bool>> bools;
};

// A fresh writable folder under the system's temporary folder, removed at the end.
struct TempSaveDir {
    TempSaveDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "gostop-test-XXXXXX").string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        path = mkdtemp(buf.data()) ? std::string(buf.data()) + "/" : std::string();
        eng::FileUtils::getInstance().setWritablePath(path);
    }
    ~TempSaveDir() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

inline void useGeneratedAssets() { eng::FileUtils::getInstance().setAssetRoot(GOSTOP_ASSET_DIR); }

inline void step(float dt) { eng::Director::getInstance().mainLoop(dt); }

// Runs frames of `dt` until `seconds` have passed.
inline void advance(float seconds, float dt = 1.0f / 60) {
    for (float t = 0; t < seconds - 1e-6f; t += dt)
        step(dt);
}

inline eng::Node* mainLayer() {
    eng::Scene* s = eng::Director::getInstance().getRunningScene();
    return s ? s->getChildByName("mainlayer") : nullptr;
}

} // namespace apptest
