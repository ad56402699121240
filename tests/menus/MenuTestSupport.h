// Shared pieces of the menu tests: a scripted stand-in for the Java layer (answers per method,
// every call recorded), a temporary writable folder, the generated assets, a running scene on
// the virtual clock, and touches, drags and keys through the event dispatcher.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "bridge/JNI_Google.h"
#include "economy/G.h"
#include "engine/Engine.h"
#include "platform/JavaLayer.h"
#include "util/TxUtil.h"

namespace menutest {

// The fixed time step of the virtual clock: step() hands it to the main loop and the timed helpers
// add it up, so one second means about sixty frames however long they really take.
constexpr float kFrame = 1.0f / 60;

struct JavaCall {
    std::string method;
    std::vector<JavaArg> args;
};

// What the stand-in answers and what it was asked, shared with the test after installation.
struct JavaScript {
    // Answers are found by method name alone, whatever the class or signature. A method that was
    // not scripted gets a default entry on first lookup, so it answers false here and 0 in `ints`.
    std::map<std::string, bool> bools;
    std::map<std::string, int32_t> ints;
    // Tells "no data" from "empty data": while false the result carries no byte array, while true
    // even an empty `loadedData` is returned as one.
    bool hasLoadedData = false;
    std::vector<uint8_t> loadedData;
    std::vector<JavaCall> calls;
};

class ScriptedJava : public JavaLayer {
  public:
    explicit ScriptedJava(std::shared_ptr<JavaScript> script) : m_script(std::move(script)) {}
    JavaResult call(const std::string&, const std::string& method, const std::string& signature,
                    const std::vector<JavaArg>& args) override {
        // Recorded before any answer is chosen, so calls without a scripted answer count too.
        m_script->calls.push_back({method, args});
        JavaResult r;
        r.called = true;
        // The return type is what follows the closing parenthesis of the JNI signature: "(I)Z"
        // gives "Z". Types not handled below leave the result's value as constructed, though the
        // call still counts as made.
        const std::string ret = signature.substr(signature.find(')') + 1);
        if (ret == "Z") r.value = m_script->bools[method];
        if (ret == "I") r.value = m_script->ints[method];
        if (ret == "[B" && m_script->hasLoadedData) r.value = m_script->loadedData;
        return r;
    }

  private:
    std::shared_ptr<JavaScript> m_script;
};

struct TempDir {
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "gostop-menus-XXXXXX").string();
        // mkdtemp writes the final name over the X's in place, so it needs a writable,
        // null-terminated buffer.
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        // The trailing slash lets has() simply append a file name. If no folder could be made the
        // path stays empty, and the destructor then removes nothing.
        path = mkdtemp(buf.data()) ? std::string(buf.data()) + "/" : std::string();
        eng::FileUtils::getInstance().setWritablePath(path);
    }
    ~TempDir() {
        // With an error code remove_all reports failure instead of throwing, which a destructor
        // must not do.
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    bool has(const std::string& name) const { return std::filesystem::exists(path + name); }
    std::string path;
};

inline void step() { eng::Director::getInstance().mainLoop(kFrame); }
// Frames until `done` or `limit` seconds; whether `done` came.
inline bool runUntil(const std::function<bool()>& done, float limit) {
    // The condition is tested before each frame, so one that already holds costs no time, and
    // again on return, so one met by the last frame still counts. It may run twice on the same
    // frame and should have no side effects.
    for (float t = 0; t < limit && !done(); t += kFrame)
        step();
    return done();
}
inline void advance(float seconds) {
    // The small tolerance absorbs rounding in the summed frames, which could otherwise add an
    // extra one: 0.2 seconds gives 12 steps.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame)
        step();
}
inline eng::EventDispatcher& dispatcher() { return eng::Director::getInstance().getEventDispatcher(); }

// Where a node's centre lies in design coordinates.
inline eng::Vec2 CentreOf(const eng::Node* node) {
    eng::Size s = node->getContentSize();
    return node->convertToWorldSpace(eng::Vec2(s.width / 2, s.height / 2));
}

// No frame runs between press and release or afterwards. Whatever the handlers do at once can be
// checked right away; anything animated needs step() or runUntil() first.
inline void tap(eng::Vec2 at) {
    dispatcher().dispatchTouchBegan(at);
    dispatcher().dispatchTouchEnded(at);
}
inline void tap(const eng::Node* node) { tap(CentreOf(node)); }
// Down at `from`, moved in steps of at most 20 design pixels, up at `to`.
inline void drag(eng::Vec2 from, eng::Vec2 to) {
    dispatcher().dispatchTouchBegan(from);
    const eng::Vec2 d = to - from;
    // The longer axis sets the count: a drag of (0, 100) gives 100 / 20 + 1 = 6 moves of about
    // 16.7 pixels, and a drag of no length still gives one move.
    const int steps = std::max(1, (int)(std::max(std::abs(d.x), std::abs(d.y)) / 20) + 1);
    // Starts at 1 because the press already reported `from`; the last move has the fraction 1 and
    // lands on `to` before the release.
    for (int i = 1; i <= steps; ++i)
        dispatcher().dispatchTouchMoved(from + d * ((float)i / steps));
    dispatcher().dispatchTouchEnded(to);
}
inline void backKey() {
    dispatcher().dispatchKey(eng::KeyCode::Back, true);
    dispatcher().dispatchKey(eng::KeyCode::Back, false);
}

// Walks depth first with a parent ahead of its children, so LabelWithText returns the first exact
// match in that order. A null root adds nothing.
inline void FindLabels(eng::Node* root, std::vector<eng::Label*>* out) {
    if (!root) return;
    if (auto* label = dynamic_cast<eng::Label*>(root)) out->push_back(label);
    for (eng::Node* child : root->getChildren())
        FindLabels(child, out);
}
inline eng::Label* LabelWithText(eng::Node* root, const std::string& text) {
    std::vector<eng::Label*> labels;
    FindLabels(root, &labels);
    for (eng::Label* l : labels)
        if (l->getString() == text) return l;
    return nullptr;
}
// Gives an empty string for null, for a node that is no sprite and for a sprite without a texture,
// so a comparison fails instead of crashing.
inline std::string PictureOf(const eng::Node* node) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
}
inline bool EndsWith(const std::string& s, const std::string& tail) {
    // The size test must come first, since the unsigned subtraction would wrap for a tail longer
    // than the string.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A running scene over a fresh record, the generated assets, a temporary save folder and the
// scripted Java layer. Popups under test are shown on `scene`.
class MenuFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::getInstance().reset();
        eng::FileUtils::getInstance().setAssetRoot(GOSTOP_ASSET_DIR);
        G::GetInstance()->ResetForTests();
        G::GetInstance()->m_bSound = true;
        // These callbacks are static and outlive a test, so one left by an earlier test could
        // otherwise still be called.
        JNI_Google::_successCallbackGoogleSave = nullptr;
        JNI_Google::_failCallbackGoogleSave = nullptr;
        JNI_Google::_successCallbackGoogleLoad = nullptr;
        JNI_Google::_failCallbackGoogleLoad = nullptr;
        JNI_Google::GetInstance()->m_bSilentSave = false;
        JNI_Google::GetInstance()->m_bSilentLoad = false;
        AppManager::GetInstance()->m_bTitleShown = false;
        // The observer captures this fixture, so TearDown must remove it before the fixture is
        // destroyed.
        eng::AudioEngine::setPlayObserver([this](const std::string& path, bool) { sounds.push_back(path); });
        JavaLayer::Set(std::make_unique<ScriptedJava>(java));
        scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene);
        step();
    }
    void TearDown() override {
        // The scene goes first, while the observer and the scripted Java layer are still in place
        // for anything its nodes do as they are torn down.
        eng::Director::getInstance().reset();
        eng::AudioEngine::setPlayObserver(nullptr);
        JavaLayer::Set(nullptr);
    }

    void show(eng::Node* popup) {
        // A failed assertion returns from show() only; the test body carries on after it.
        ASSERT_NE(popup, nullptr);
        scene->addChild(popup, 10000);
    }
    eng::Node* open(const std::string& name) const { return scene->getChildByName(name); }

    int calls(const std::string& method) const {
        int n = 0;
        for (const auto& c : java->calls)
            n += c.method == method;
        return n;
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        // A toast without arguments is skipped; the first argument must be a string, or std::get
        // throws.
        for (const auto& c : java->calls)
            if (c.method == "ShowToast" && !c.args.empty()) out.push_back(std::get<std::string>(c.args[0]));
        return out;
    }
    int soundCount(const std::string& file) const {
        int n = 0;
        // Including the folder in the tail keeps a file from matching a longer name that merely
        // ends the same way.
        for (const auto& s : sounds)
            n += EndsWith(s, "sounds/" + file);
        return n;
    }

    // Built before SetUp and, as the first member, destroyed last, so the folder is there for the
    // whole test including TearDown.
    TempDir dir;
    std::shared_ptr<JavaScript> java = std::make_shared<JavaScript>();
    eng::Scene* scene = nullptr;
    std::vector<std::string> sounds;
};

} // namespace menutest
