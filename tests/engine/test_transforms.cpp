// Node geometry: nested transforms, hit-test boxes, conversions, z-order and cascading looks.
#include <cmath>

#include "EngineTestSupport.h"

using namespace enginetest;
using eng::Rect;
using eng::Size;
using eng::Vec2;

namespace {

// Compares by coordinate with a tolerance, since sines and cosines in float seldom give exact
// values.
void expectNear(Vec2 got, Vec2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

void expectRectNear(Rect got, Rect want, float tol = 1e-3f) {
    EXPECT_NEAR(got.minX(), want.minX(), tol);
    EXPECT_NEAR(got.minY(), want.minY(), tol);
    EXPECT_NEAR(got.size.width, want.size.width, tol);
    EXPECT_NEAR(got.size.height, want.size.height, tol);
}

// The cases fill this by position, so the order of the fields matters: a tail of `1, 1, 0, 60`
// leaves the scale and rotation neutral and sets rotationY to 60.
struct Pose {
    Vec2 pos, anchor;
    Size size;
    float scaleX = 1, scaleY = 1, rotation = 0, rotationY = 0;
};

// Nothing owns the returned node yet: the caller has to put it in a RefPtr or add it to a parent
// before the autorelease pool is drained.
eng::Node* makeNode(const Pose& p) {
    auto* n = eng::Node::create();
    n->setPosition(p.pos);
    n->setAnchorPoint(p.anchor);
    n->setContentSize(p.size);
    n->setScale(p.scaleX, p.scaleY);
    n->setRotation(p.rotation);
    n->setRotationY(p.rotationY);
    return n;
}

} // namespace

TEST(NodeGeometry, NestedPointsLandWhereTheTransformsSay) {
    // The parent has no parent of its own, so its outer space is the world. A local point is taken
    // relative to the anchor, scaled, turned and then moved by the position, once for each node.
    // In the parent scale case the child's anchor lies at (20, 10), so its origin is at (10 - 20,
    // 10 - 10) = (-10, 0) in the parent; doubled and moved by (100, 200) that gives (80, 200). For
    // the 60 degree turn about y, x = 40 is 20 from the anchor, the cosine halves that to 10, and
    // 100 + 10 = 110.
    struct Case {
        const char* what;
        Pose parent, child;
        Vec2 local, world;
    } cases[] = {
        {"plain offsets add", {{100, 200}, {0, 0}, {10, 10}}, {{5, 7}, {0, 0}, {10, 10}}, {1, 1}, {106, 208}},
        {"parent scale scales the child's offset",
         {{100, 200}, {0, 0}, {10, 10}, 2, 2},
         {{10, 10}, {0.5f, 0.5f}, {40, 20}},
         {0, 0},
         {80, 200}},
        {"rotation is clockwise", {{0, 0}, {0, 0}, {10, 10}, 1, 1, 90}, {{0, 0}, {0, 0}, {1, 1}}, {10, 0}, {0, -10}},
        {"rotation turns about the anchor",
         {{50, 50}, {0.5f, 0.5f}, {20, 20}, 1, 1, 180},
         {{0, 0}, {0, 0}, {1, 1}},
         {0, 0},
         {60, 60}},
        {"negative scale flips about the anchor",
         {{100, 0}, {0.5f, 0}, {40, 10}, -1, 1},
         {{0, 0}, {0, 0}, {1, 1}},
         {0, 0},
         {120, 0}},
        {"scale and rotation nest",
         {{0, 0}, {0, 0}, {10, 10}, 2, 2, 90},
         {{0, 0}, {0, 0}, {10, 10}, 1, 3},
         {0, 1},
         {6, 0}},
        {"a turn about y squeezes by its cosine",
         {{0, 0}, {0, 0}, {1, 1}},
         {{100, 0}, {0.5f, 0}, {40, 10}, 1, 1, 0, 60},
         {40, 0},
         {110, 0}},
        {"past 90 degrees the turn mirrors",
         {{0, 0}, {0, 0}, {1, 1}},
         {{100, 0}, {0.5f, 0}, {40, 10}, 1, 1, 0, 120},
         {40, 0},
         {90, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::RefPtr<eng::Node> parent(makeNode(c.parent));
        eng::Node* child = makeNode(c.child);
        parent->addChild(child);
        expectNear(child->convertToWorldSpace(c.local), c.world);
        // And back: the world point lies at the local point again.
        expectNear(child->convertToNodeSpace(c.world), c.local);
    }
}

TEST(NodeGeometry, ConversionsRoundTripThroughDeepChains) {
    // The chain mixes uneven scales, off-centre anchors, a mirror, a turn about y and angles that
    // are no multiple of 90, so a wrong multiplication order cannot cancel out as it might with
    // neat values.
    eng::RefPtr<eng::Node> root(makeNode({{13, -7}, {0.2f, 0.7f}, {300, 200}, 1.5f, 0.75f, 33}));
    eng::Node* mid = makeNode({{40, 90}, {0.5f, 0.5f}, {80, 60}, -1, 2, -120, 30});
    eng::Node* leaf = makeNode({{-5, 12}, {1, 0}, {10, 10}, 0.5f, 0.5f, 271});
    root->addChild(mid);
    mid->addChild(leaf);
    for (Vec2 p : {Vec2(0, 0), Vec2(480, 800), Vec2(-123.5f, 77.25f), Vec2(959, 1)}) {
        // The looser tolerance allows for float error that builds up over three nested transforms
        // and their inverses.
        expectNear(leaf->convertToWorldSpace(leaf->convertToNodeSpace(p)), p, 1e-2f);
        // A round trip alone would pass if both directions shared a mistake. Going up to the world
        // and down into `mid` must equal the single step from leaf to parent.
        expectNear(mid->convertToNodeSpace(leaf->convertToWorldSpace(p)), leaf->getNodeToParentTransform().apply(p),
                   1e-2f);
    }
}

TEST(NodeGeometry, BoundingBoxIsTheHullInTheParentSpace) {
    // The box is the smallest upright rectangle round the four transformed corners. For the eighth
    // turn, half the diagonal of a 10 by 10 square is 7.0711, which gives the corner, and twice
    // that is the side. In the mirrored case x runs from 50 back to 50 - 2 * 20 = 10, so the box
    // starts at 10 with width 40 instead of a negative one. Edge-on, the cosine is 0 and only the
    // anchor's x of 100 remains.
    struct Case {
        const char* what;
        Pose pose;
        Rect box;
    } cases[] = {
        {"anchor centre", {{100, 100}, {0.5f, 0.5f}, {40, 20}}, {80, 90, 40, 20}},
        {"quarter turn swaps the sides", {{100, 100}, {0.5f, 0.5f}, {40, 20}, 1, 1, 90}, {90, 80, 20, 40}},
        {"eighth turn", {{0, 0}, {0.5f, 0.5f}, {10, 10}, 1, 1, 45}, {-7.0711f, -7.0711f, 14.1421f, 14.1421f}},
        {"mirrored keeps a positive size", {{50, 50}, {0, 0}, {20, 10}, -2, 1}, {10, 50, 40, 10}},
        {"scaled about the top right", {{100, 100}, {1, 1}, {20, 10}, 0.5f, 3}, {90, 70, 10, 30}},
        {"edge-on turn about y is a line", {{100, 0}, {0.5f, 0}, {40, 10}, 1, 1, 0, 90}, {100, 0, 0, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::RefPtr<eng::Node> n(makeNode(c.pose));
        expectRectNear(n->getBoundingBox(), c.box);
    }
}

TEST(NodeGeometry, LayersPlaceTheirCornerAndTurnAboutTheAnchor) {
    eng::RefPtr<eng::Layer> layer(eng::Layer::create());
    EXPECT_EQ(layer->getContentSize(), Size(960, 1600));
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0, 0));
    // Moving the anchor of a layer leaves its corner at the position, so (0, 0) still lands on
    // (10, 20). A plain node would put its anchor there and its corner half a size further down
    // and left.
    layer->setAnchorPoint({0.5f, 0.5f});
    layer->setPosition(10, 20);
    expectNear(layer->convertToWorldSpace({0, 0}), {10, 20});
    // Half of 960 by 1600 is (480, 800). At half scale the corner lies (240, 400) from the centre,
    // so it moves to (490 - 240, 820 - 400) = (250, 420) while the centre stays.
    layer->setScale(0.5f);
    // Scaled about its centre (490, 820 in the parent).
    expectNear(layer->convertToWorldSpace({0, 0}), {250, 420});
    expectNear(layer->convertToWorldSpace({480, 800}), {490, 820});
}

TEST_F(EngineTest, ChildrenDrawByZOrderStableForEqualZ) {
    std::vector<std::string>& log = nodeLog;
    auto* parent = LoggingNode::create(&log, "parent");
    scene->addChild(parent);
    parent->addChild(LoggingNode::create(&log, "a"), 1);
    parent->addChild(LoggingNode::create(&log, "b"), -1);
    parent->addChild(LoggingNode::create(&log, "c"), 1);
    parent->addChild(LoggingNode::create(&log, "d"), 0);
    parent->addChild(LoggingNode::create(&log, "e"), -1);
    // Draws one frame and returns the names in drawing order. The log holds other events too, so
    // only entries ending in ":draw" count.
    auto draws = [&] {
        log.clear();
        RecordingRenderer r;
        director().drawScene(r);
        std::string order;
        for (const std::string& s : log)
            if (s.size() > 5 && s.substr(s.size() - 5) == ":draw") order += s.substr(0, s.size() - 5) + " ";
        return order;
    };
    // Children with a negative z come before the parent itself, the others after it; equal z keeps
    // the order of adding, so b precedes e and a precedes c.
    EXPECT_EQ(draws(), "b e parent d a c ");
    parent->getChildByName("a")->setLocalZOrder(1); // unchanged: stays in place
    EXPECT_EQ(draws(), "b e parent d a c ");
    parent->getChildByName("a")->setLocalZOrder(2);
    parent->getChildByName("a")->setLocalZOrder(1); // reordered: last among its equals
    EXPECT_EQ(draws(), "b e parent d c a ");
    parent->getChildByName("d")->setVisible(false);
    // b moves from behind its parent to the very end, while the hidden d drops out of the order
    // altogether.
    parent->getChildByName("b")->setLocalZOrder(2);
    EXPECT_EQ(draws(), "e parent c a b ");
}

TEST_F(EngineTest, OpacityAndColourCascadeUnlessSwitchedOff) {
    auto* parent = addNode();
    auto* child = eng::Node::create();
    parent->addChild(child);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    child->setOpacity(128);
    child->setColor({128, 255, 255});
    // Displayed values are the product of both over 255: 128 * 128 / 255 is 64.25, stored as 64.
    // Red is 255 * 128 / 255 = 128, and the parent's zero green wipes out the child's.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (eng::Color3B{128, 0, 128}));
    // The switch sits on the parent and stops what it hands down, so the child shows its own
    // values again.
    parent->setCascadeOpacityEnabled(false);
    parent->setCascadeColorEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), (eng::Color3B{128, 255, 255}));

    // The drawn colour agrees with the displayed one.
    parent->setCascadeOpacityEnabled(true);
    auto tex = eng::RefPtr<eng::Texture2D>(new eng::Texture2D(4, 4, nullptr));
    // Gives back the reference the texture was created with, leaving the RefPtr as the owner.
    tex->release();
    auto* sprite = eng::Sprite::createWithTexture(tex.get());
    child->addChild(sprite);
    sprite->setOpacity(255);
    RecordingRenderer r;
    director().drawScene(r);
    ASSERT_EQ(r.calls.size(), 1u);
    // The sprite is fully opaque, so its alpha of 64 comes from the two nodes above it. Red stays
    // 128 and is not multiplied by the alpha, which would make it about 32.
    EXPECT_EQ(r.calls[0].vertices[0].a, 64);
    EXPECT_EQ(r.calls[0].vertices[0].r, 128);
}

TEST_F(EngineTest, TagsNamesAndRemoval) {
    auto* parent = addNode();
    auto* a = eng::Node::create();
    auto* b = eng::Node::create();
    parent->addChild(a, 0, 7);
    // The explicit std::string picks the overload that takes a name; the 7 above is a tag.
    parent->addChild(b, 0, std::string("bee"));
    EXPECT_EQ(parent->getChildByTag(7), a);
    EXPECT_EQ(parent->getChildByName("bee"), b);
    EXPECT_EQ(a->getParent(), parent);
    EXPECT_TRUE(a->isRunning());
    // A node cannot have two parents.
    addNode()->addChild(a);
    // The second addChild is refused and does not move the node: the first parent keeps it.
    EXPECT_EQ(a->getParent(), parent);
    // The checks after this still read `a` although its parent has let go; the undrained
    // autorelease pool keeps it alive.
    parent->removeChildByTag(7);
    EXPECT_EQ(parent->getChildByTag(7), nullptr);
    EXPECT_FALSE(a->isRunning());
    EXPECT_EQ(a->getParent(), nullptr);
    parent->removeChildByName("bee");
    EXPECT_EQ(parent->getChildrenCount(), 0);
}
