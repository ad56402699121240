// Shared fixture of the engine tests: a fresh director with a running scene, a frame stepper
// on the virtual clock, a renderer that records what is drawn, and nodes that log call-ins.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace enginetest {

constexpr float kFrame = 1.0f / 60;

// Every draw call and clip change, in order.
class RecordingRenderer : public eng::Renderer {
  public:
    struct Call {
        const eng::Texture2D* tex;
        std::vector<eng::Vertex> vertices;
    };
    bool drawsPixels() const override { return true; }
    void drawTriangles(const eng::Texture2D* tex, const eng::Vertex* v, int count) override {
        calls.push_back({tex, std::vector<eng::Vertex>(v, v + count)});
        log.push_back("draw");
    }
    void pushClip(eng::Rect r) override {
        clips.push_back(r);
        log.push_back("push");
    }
    void popClip() override { log.push_back("pop"); }

    std::vector<Call> calls;
    std::vector<eng::Rect> clips;
    std::vector<std::string> log;
};

// The vertex of a recorded quad nearest to a design point (for corner checks).
inline const eng::Vertex* vertexAt(const RecordingRenderer::Call& c, eng::Vec2 p, float tol = 0.01f) {
    for (const eng::Vertex& v : c.vertices)
        if (std::abs(v.x - p.x) <= tol && std::abs(v.y - p.y) <= tol) return &v;
    return nullptr;
}

// A node that notes its call-ins and its destruction in a shared log.
class LoggingNode : public eng::Node {
  public:
    static LoggingNode* create(std::vector<std::string>* log, const std::string& name) {
        auto* n = eng::makeAutoreleased<LoggingNode>();
        n->m_log = log;
        n->setName(name);
        return n;
    }
    ~LoggingNode() override {
        if (m_log) m_log->push_back(getName() + ":deleted");
    }
    void onEnter() override {
        eng::Node::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        eng::Node::onEnterTransitionDidFinish();
        note("entered");
    }
    void onExitTransitionDidStart() override {
        eng::Node::onExitTransitionDidStart();
        note("exitStart");
    }
    void onExit() override {
        eng::Node::onExit();
        note("exit");
    }
    void draw(eng::Renderer&, const eng::DrawState&) override { note("draw"); }

  private:
    void note(const std::string& what) {
        if (m_log) m_log->push_back(getName() + ":" + what);
    }
    std::vector<std::string>* m_log = nullptr;
};

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        director().reset();
        director().setDesignResolutionSize(960, 1600);
        scene = eng::Scene::create();
        director().runWithScene(scene);
    }
    void TearDown() override { director().reset(); }

    static eng::Director& director() { return eng::Director::getInstance(); }
    static eng::EventDispatcher& events() { return director().getEventDispatcher(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i)
            director().mainLoop(kFrame);
    }
    // Adds a plain node of the given size to the running scene.
    eng::Node* addNode(eng::Vec2 pos = {0, 0}, eng::Size size = {100, 100}) {
        auto* n = eng::Node::create();
        n->setContentSize(size);
        n->setPosition(pos);
        scene->addChild(n);
        return n;
    }

    eng::Scene* scene = nullptr;
    // Call-ins of LoggingNodes; outlives the nodes, which may log until TearDown.
    std::vector<std::string> nodeLog;
};

} // namespace enginetest
