// Shared pieces of the popup tests: a running scene on the virtual clock with the generated
// assets, a recording stand-in for the Java layer, the sounds played, touches and keys through
// the event dispatcher, and lookups of what a popup shows.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "economy/G.h"
#include "engine/Engine.h"
#include "platform/JavaLayer.h"
#include "util/TxUtil.h"

namespace popuptest {

// One frame of the virtual clock. Time moves only when a test steps, so durations come out in
// whole frames of about 0.017 s.
constexpr float kFrame = 1.0f / 60;

// Keeps what the tests compare; the class name and the signature of the call are dropped.
struct JavaCall {
    std::string method;
    std::vector<JavaArg> args;
};

// Records every call; boolean methods answer from `bools` (false when absent).
class RecordingJava : public JavaLayer {
  public:
    // The two containers are shared with the fixture because JavaLayer takes ownership of this
    // object, while the test goes on reading the calls and changing the answers.
    RecordingJava(std::shared_ptr<std::vector<JavaCall>> calls, std::shared_ptr<std::map<std::string, bool>> bools)
        : m_calls(std::move(calls)), m_bools(std::move(bools)) {}
    JavaResult call(const std::string&, const std::string& method, const std::string& signature,
                    const std::vector<JavaArg>& args) override {
        m_calls->push_back({method, args});
        JavaResult r;
        r.called = true;
        // A JNI signature ending in ")Z" belongs to a method returning boolean, for example "()Z".
        // The length is checked first because size() - 2 would wrap round for a shorter string.
        // Looking up an absent method adds it to the map as false.
        if (signature.size() >= 2 && signature.substr(signature.size() - 2) == ")Z") r.value = (*m_bools)[method];
        return r;
    }

  private:
    std::shared_ptr<std::vector<JavaCall>> m_calls;
    std::shared_ptr<std::map<std::string, bool>> m_bools;
};

// Compares tails, so the tests need not know the asset root in front of a path. The length check
// comes first because the subtraction would wrap round for a tail longer than the string.
inline bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The picture a node shows ("" for a node that is no sprite or has no texture).
inline std::string PictureOf(const eng::Node* node) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
}

// Every node under root (root included) that shows a picture whose path ends in `file`.
inline void FindPictures(eng::Node* root, const std::string& file, std::vector<eng::Node*>* out) {
    // Walks depth first, parents before children, and appends without clearing `out`. Visibility
    // and scale are not looked at, so a hidden picture or one at scale 0 is found too.
    if (!root) return;
    if (EndsWith(PictureOf(root), file)) out->push_back(root);
    for (eng::Node* child : root->getChildren())
        FindPictures(child, file, out);
}

// Gives a list and not just the first match, so that a test can tell a missing picture from a
// doubled one. A null root gives an empty list.
inline std::vector<eng::Node*> Pictures(eng::Node* root, const std::string& file) {
    std::vector<eng::Node*> out;
    FindPictures(root, file, &out);
    return out;
}

inline void FindLabels(eng::Node* root, std::vector<eng::Label*>* out) {
    if (!root) return;
    if (auto* label = dynamic_cast<eng::Label*>(root)) out->push_back(label);
    for (eng::Node* child : root->getChildren())
        FindLabels(child, out);
}

inline std::vector<std::string> Texts(eng::Node* root) {
    std::vector<eng::Label*> labels;
    FindLabels(root, &labels);
    std::vector<std::string> out;
    for (eng::Label* l : labels)
        out.push_back(l->getString());
    return out;
}

// The label showing exactly `text`, or null.
inline eng::Label* LabelWithText(eng::Node* root, const std::string& text) {
    // If several labels show the text, the first in depth-first order is returned, hidden or not.
    std::vector<eng::Label*> labels;
    FindLabels(root, &labels);
    for (eng::Label* l : labels)
        if (l->getString() == text) return l;
    return nullptr;
}

// Gives each test a fresh director, game state and Java layer. The observer and the listener
// capture `this`, so TearDown has to undo the setup before the fixture goes.
class PopupFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        eng::Director::getInstance().reset();
        eng::FileUtils::getInstance().setAssetRoot(GOSTOP_ASSET_DIR);
        G::GetInstance()->ResetForTests();
        // Set after the reset, which could otherwise undo it; the tests that count sounds need the
        // effects to be played.
        G::GetInstance()->m_bSound = true;
        eng::AudioEngine::setPlayObserver([this](const std::string& path, bool) { sounds.push_back(path); });
        JavaLayer::Set(std::make_unique<RecordingJava>(calls, bools));
        scene = eng::Scene::create();
        under = eng::Node::create();
        under->setContentSize(eng::Size(960, 1600));
        scene->addChild(under);
        // Claims and counts the touches that reach the node beneath the popups. Tests expect 0,
        // which shows that a popup swallowed all touches, even those it ignored.
        auto* l = eng::EventListenerTouchOneByOne::create();
        l->onTouchBegan = [this](eng::Touch*, eng::Event*) {
            ++underTouches;
            return true;
        };
        dispatcher().addEventListenerWithSceneGraphPriority(l, under);
        eng::Director::getInstance().runWithScene(scene);
        step();
    }
    void TearDown() override {
        // The scene goes first, while the observer and the Java layer are still in place for
        // anything its nodes do on leaving.
        eng::Director::getInstance().reset();
        eng::AudioEngine::setPlayObserver(nullptr);
        JavaLayer::Set(nullptr);
        TxUtil::ClearRandomSeed();
    }

    static eng::EventDispatcher& dispatcher() { return eng::Director::getInstance().getEventDispatcher(); }
    static void step() { eng::Director::getInstance().mainLoop(kFrame); }
    // The small slack absorbs rounding in the summed frames: advance(0.1f) runs six steps, where a
    // sum just below 0.1 would otherwise add a seventh.
    static void advance(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += kFrame)
            step();
    }
    // Runs frames until `done` holds or `limit` seconds have passed; the time it took.
    static float advanceUntil(const std::function<bool()>& done, float limit) {
        // The condition is tested before the first step, so one that already holds costs no frame
        // and gives 0. At the limit it simply returns, so callers must check the condition
        // themselves.
        float t = 0;
        while (!done() && t < limit) {
            step();
            t += kFrame;
        }
        return t;
    }

    // The high order puts the popup above `under`, so its listener is asked first for a touch.
    void show(eng::Node* popup) { scene->addChild(popup, 10000); }
    eng::Node* open(const std::string& name) const { return scene->getChildByName(name); }

    // Both halves are dispatched with no frame between them; separate points allow a press that is
    // released elsewhere.
    static void tap(eng::Vec2 down, eng::Vec2 up) {
        dispatcher().dispatchTouchBegan(down);
        dispatcher().dispatchTouchEnded(up);
    }
    static void tap(eng::Vec2 at) { tap(at, at); }
    static void backKey() {
        dispatcher().dispatchKey(eng::KeyCode::Back, true);
        dispatcher().dispatchKey(eng::KeyCode::Back, false);
    }

    // The folder in front makes the whole file name match, so a name that merely ends the same way
    // is not counted.
    int soundCount(const std::string& file) const {
        int n = 0;
        for (const auto& s : sounds)
            n += EndsWith(s, "sounds/" + file);
        return n;
    }
    int callCount(const std::string& method) const {
        int n = 0;
        for (const auto& c : *calls)
            n += c.method == method;
        return n;
    }
    // Returns copies, which stay valid when a test clears `calls`.
    std::vector<JavaCall> callsOf(const std::string& method) const {
        std::vector<JavaCall> out;
        for (const auto& c : *calls)
            if (c.method == method) out.push_back(c);
        return out;
    }

    // Plain pointers into the running scene, not to be used once TearDown has reset the director.
    eng::Scene* scene = nullptr;
    eng::Node* under = nullptr;
    int underTouches = 0;
    std::vector<std::string> sounds;
    std::shared_ptr<std::vector<JavaCall>> calls = std::make_shared<std::vector<JavaCall>>();
    std::shared_ptr<std::map<std::string, bool>> bools = std::make_shared<std::map<std::string, bool>>();
};

} // namespace popuptest
