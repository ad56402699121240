// What the drawable nodes hand to the renderer, and the texture cache behind sprites.
#include <algorithm>
#include <functional>

#include "TestBackend.h"

using namespace enginetest;
using eng::Vec2;

namespace {

// The release gives up the reference that new came with, so the returned RefPtr is left as the
// sole owner. A caller must keep it for as long as it uses the raw pointer from get().
eng::RefPtr<eng::Texture2D> texture(int w, int h) {
    eng::RefPtr<eng::Texture2D> t(new eng::Texture2D(w, h, nullptr));
    t->release();
    return t;
}

} // namespace

// Each test builds nodes under the scene, calls draw() and reads the recorded draw calls back. The
// scene draws into the recorder inside the backend member, and the same backend answers for
// picture sizes and text rendering, noting what it was asked. The texture cache is a singleton
// shared by the whole program, so it is emptied before and after every test; otherwise a picture
// loaded by one test would be found by the next without a load.
class Drawing : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The root goes in front of relative paths, which is why the keys of backend.sizes and the
        // expected loads and texts begin with /assets/.
        eng::FileUtils::getInstance().setAssetRoot("/assets/");
        eng::TextureCache::getInstance().removeAllTextures();
    }
    void TearDown() override {
        eng::TextureCache::getInstance().removeAllTextures();
        EngineTest::TearDown();
    }
    // Draws the scene once into a fresh recorder. The result is a reference to that one recorder,
    // so the next draw() replaces what an earlier reference shows; a test that compares two frames
    // must copy the calls first.
    RecordingRenderer& draw() {
        backend.recorder = RecordingRenderer();
        director().drawScene(backend.recorder);
        return backend.recorder;
    }
    TestBackend backend;
};

TEST_F(Drawing, SpriteQuadsCarryTheirTextureRectFlipAndTurn) {
    auto tex = texture(200, 100);
    struct Case {
        const char* what;
        bool flipX, flipY;
        float rotation, rotationY;
        Vec2 corner; // design point of a drawn corner
        // The rect is 50..150 across a 200 wide texture and 0..50 down a 100 high one, so u runs
        // from 0.25 to 0.75 and v from 0 to 0.5. The sprite is 100 x 50 around (100, 100) with y
        // upwards, so its top left corner is at (50, 125). After the quarter turn it covers
        // 75..125 by 50..150, and the corner that was top left is found at (125, 150).
        float u, v;  // the texture coordinate found there
    } cases[] = {
        {"top left shows the rect's top left", false, false, 0, 0, {50, 125}, 0.25f, 0},
        {"bottom right shows its bottom right", false, false, 0, 0, {150, 75}, 0.75f, 0.5f},
        {"flipped across", true, false, 0, 0, {50, 125}, 0.75f, 0},
        {"flipped upside down", false, true, 0, 0, {50, 125}, 0.25f, 0.5f},
        {"turned about y past 90 mirrors", false, false, 0, 180, {50, 125}, 0.75f, 0},
        {"quarter turn clockwise moves the top left to the top right", false, false, 90, 0, {125, 150}, 0.25f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes away the sprite of the case before, so that exactly one draw call is expected
        // below.
        scene->removeAllChildren();
        auto* s = eng::Sprite::createWithTexture(tex.get(), eng::Rect(50, 0, 100, 50));
        EXPECT_EQ(s->getContentSize(), eng::Size(100, 50));
        s->setPosition(100, 100); // anchored at its centre
        s->setFlippedX(c.flipX);
        s->setFlippedY(c.flipY);
        s->setRotation(c.rotation);
        s->setRotationY(c.rotationY);
        scene->addChild(s);
        RecordingRenderer& r = draw();
        // Asserted rather than expected, because calls[0] is read next and must exist.
        ASSERT_EQ(r.calls.size(), 1u);
        EXPECT_EQ(r.calls[0].tex, tex.get());
        // A quad arrives as two triangles of three vertices each.
        ASSERT_EQ(r.calls[0].vertices.size(), 6u);
        // Looks the vertex up by place rather than by index, so the test does not depend on the
        // order in which the corners are listed. Null means that no vertex lies there.
        const eng::Vertex* v = vertexAt(r.calls[0], c.corner);
        ASSERT_NE(v, nullptr);
        EXPECT_NEAR(v->u, c.u, 1e-4);
        EXPECT_NEAR(v->v, c.v, 1e-4);
    }
    // Invisible and empty sprites draw nothing.
    scene->removeAllChildren();
    // This sprite has a valid texture, so only its visibility can keep it from being drawn.
    auto* hidden = eng::Sprite::createWithTexture(tex.get());
    hidden->setVisible(false);
    scene->addChild(hidden);
    scene->addChild(eng::Sprite::create());
    scene->addChild(eng::Sprite::createWithTexture(nullptr));
    EXPECT_TRUE(draw().calls.empty());
}

TEST_F(Drawing, ColourLayersAndDrawNodesFillInTheirDisplayedColour) {
    auto* holder = addNode();
    // Opacity is passed down to children: the layer's own alpha of 128 under a holder at 128 gives
    // 128 * 128 / 255, about 64, which is the alpha expected further down.
    holder->setOpacity(128);
    auto* layer = eng::LayerColor::create({10, 20, 30, 128});
    holder->addChild(layer);
    auto* dim = eng::DrawNode::create();
    // The two points are opposite corners, not a corner and a size. The colour is in floats from 0
    // to 1, so the alpha of 0.6 becomes 0.6 * 255 = 153 in the vertices.
    dim->drawSolidRect({0, 60}, {960, 1540}, {0, 0, 0, 0.6f});
    scene->addChild(dim);
    RecordingRenderer& r = draw();
    ASSERT_EQ(r.calls.size(), 2u);
    // The holder was added to the scene before the draw node, so its layer is drawn first and
    // comes first in the calls.
    const auto& fill = r.calls[0];
    // A plain fill carries no texture; the renderer has to accept a null one.
    EXPECT_EQ(fill.tex, nullptr);
    // The layer was given no size, yet it reaches from (0, 0) to (960, 1600), the whole design
    // area.
    ASSERT_NE(vertexAt(fill, {960, 1600}), nullptr);
    ASSERT_NE(vertexAt(fill, {0, 0}), nullptr);
    EXPECT_EQ(fill.vertices[0].r, 10);
    EXPECT_EQ(fill.vertices[0].a, 64);
    const auto& rect = r.calls[1];
    ASSERT_NE(vertexAt(rect, {0, 60}), nullptr);
    ASSERT_NE(vertexAt(rect, {960, 1540}), nullptr);
    EXPECT_EQ(rect.vertices[0].a, 153);
    dim->clear();
    // The cleared node is still in the scene but hands over nothing, so the layer's call is the
    // only one left.
    EXPECT_EQ(draw().calls.size(), 1u);
}

TEST_F(Drawing, CharacterMapsDrawOneCellPerCharacter) {
    backend.sizes["/assets/digits.png"] = {40, 20}; // 4 x 2 cells of 10 x 10
    auto* label = eng::CharMapLabel::create("05", "digits.png", 10, 10, '0');
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), eng::Size(20, 10));
    // With the anchor in the lower left corner, the text covers 100..120 by 200..210. The second
    // character therefore begins at x = 110 and has its top at y = 210.
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 200);
    scene->addChild(label);
    RecordingRenderer& r = draw();
    ASSERT_EQ(r.calls.size(), 2u);
    // '5' is cell 5: second row, second column, drawn second.
    const eng::Vertex* topLeft = vertexAt(r.calls[1], {110, 210});
    ASSERT_NE(topLeft, nullptr);
    // '5' - '0' = 5, and with four cells to a row that is row 1, column 1. The cell begins 10 of
    // 40 pixels across and 10 of 20 down, hence 0.25 and 0.5.
    EXPECT_NEAR(topLeft->u, 0.25f, 1e-4);
    EXPECT_NEAR(topLeft->v, 0.5f, 1e-4);
    // Characters without a cell leave a gap.
    label->setString("0z9/");
    // The width counts characters and not drawn cells: four characters of 10 make 40, though three
    // of them stay blank.
    EXPECT_EQ(label->getContentSize(), eng::Size(40, 10));
    // Counted from '0', the characters have the indices 0, 74, 9 and -1, and the map holds 0 to 7.
    // Both ends of the range are checked: '/' comes just before '0'.
    EXPECT_EQ(draw().calls.size(), 1u); // only '0': 'z', '9' and '/' have no cell in 8
    // A picture that cannot be loaded gives no label at all, so callers have to check for null.
    EXPECT_EQ(eng::CharMapLabel::create("1", "missing.png", 10, 10, '0'), nullptr);
}

TEST_F(Drawing, LabelsRenderThroughTheBackendOncePerText) {
    auto* label = eng::Label::createWithTTF("가나", "font/font.ttf", 36);
    ASSERT_NE(label, nullptr);
    // The test backend counts 10 units of width per byte and takes the font size as height, so six
    // bytes give 60 x 36.
    EXPECT_EQ(label->getContentSize(), eng::Size(60, 36)); // six bytes of UTF-8
    // Asking for the size above is what laid the text out, so its entry is there before anything
    // is drawn.
    ASSERT_EQ(backend.texts.size(), 1u);
    EXPECT_EQ(backend.texts[0], "/assets/font/font.ttf|가나");
    label->setString("가나");
    EXPECT_EQ(backend.texts.size(), 1u);
    label->setString("abc");
    EXPECT_EQ(label->getContentSize(), eng::Size(30, 36));
    label->setTextColor({255, 0, 0, 128});
    // The node's colour multiplies the text colour channel by channel: red 255 * 128 / 255 = 128,
    // green stays 0, and the alpha of 128 comes from the text colour alone.
    label->setColor({128, 128, 128});
    scene->addChild(label);
    RecordingRenderer& r = draw();
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(r.calls[0].vertices[0].r, 128);
    EXPECT_EQ(r.calls[0].vertices[0].g, 0);
    EXPECT_EQ(r.calls[0].vertices[0].a, 128);
}

TEST_F(Drawing, LabelsLayOutOnlyWhenTheirSizeIsAskedOrTheyAreDrawn) {
    // Made, changed and placed, a label has not been laid out; the first thing that needs its
    // size lays out its last text, once.
    auto* label = eng::Label::createWithTTF("가나", "font/font.ttf", 36);
    ASSERT_NE(label, nullptr);
    // The first text is replaced before anyone needs its size, so it must never reach the backend.
    label->setString("abcd");
    label->setHorizontalAlignment(eng::TextHAlign::Right);
    label->setPosition(100, 50);
    label->setAnchorPoint({0.5f, 0.5f});
    scene->addChild(label);
    // Creating, aligning, placing and adding to the scene must not ask for the size, not even
    // through the anchor point, whose offset depends on it.
    EXPECT_TRUE(backend.texts.empty());

    struct Case {
        const char* what;
        // Each way of asking is turned into a width, so one expectation serves for all. The anchor
        // is in the middle, so the transform's tx is x - width / 2: the 17 bytes of "text of
        // transform" are 170 wide, tx is 100 - 85 = 15, and 2 * (100 - 15) gives 170 back. In node
        // space the label's own position is that middle point, hence twice its x.
        std::function<float(eng::Label*)> widthSeen;
    };
    const Case cases[] = {
        {"content size", [](eng::Label* l) { return l->getContentSize().width; }},
        {"bounding box", [](eng::Label* l) { return l->getBoundingBox().size.width; }},
        {"transform", [](eng::Label* l) { return 2 * (l->getPositionX() - l->getNodeToParentTransform().tx); }},
        {"node space", [](eng::Label* l) { return 2 * l->convertToNodeSpace(l->getPosition()).x; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Emptied for each case, so that the single entry asserted below can only come from this
        // case's question.
        backend.texts.clear();
        label->setString(std::string("text of ") + c.what);
        // Changing the string only marks the label as out of date; the rendering waits for the
        // question.
        EXPECT_TRUE(backend.texts.empty());
        const float expected = 10.f * (float)label->getString().size();
        EXPECT_FLOAT_EQ(c.widthSeen(label), expected);
        // The second question finds the layout already done, so it must add no further entry to
        // texts.
        EXPECT_FLOAT_EQ(c.widthSeen(label), expected);
        ASSERT_EQ(backend.texts.size(), 1u);
        EXPECT_EQ(backend.texts[0], "/assets/font/font.ttf|text of " + std::string(c.what));
    }

    // Drawing lays it out too, and draws the new text at its size.
    backend.texts.clear();
    label->setString("xy");
    RecordingRenderer& r = draw();
    // Compares the whole list, so a second rendering during the draw would fail here as well as a
    // wrong text.
    EXPECT_EQ(backend.texts, std::vector<std::string>{"/assets/font/font.ttf|xy"});
    ASSERT_EQ(r.calls.size(), 1u);
    EXPECT_EQ(label->getContentSize(), eng::Size(20, 36));

    // A size set by hand stands over the laid-out one and the text is still drawn.
    label->setString("wxyz");
    // Set while the new text still waits for its layout. That layout would give 40 x 36 and must
    // not overwrite the size set here, neither when the size is read nor when the label is drawn.
    label->setContentSize(eng::Size(5, 6));
    EXPECT_EQ(label->getContentSize(), eng::Size(5, 6));
    EXPECT_EQ(draw().calls.size(), 1u);
    // The list was not emptied since "xy", so only its last entry belongs to this text.
    EXPECT_EQ(backend.texts.back(), "/assets/font/font.ttf|wxyz");
}

TEST_F(Drawing, TheTextureCacheLoadsEachPictureOnceByAssetPath) {
    backend.sizes["/assets/qmImage/card/c1.png"] = {96, 144};
    // An absolute path is looked up as it stands, without the asset root in front.
    backend.sizes["/elsewhere/x.png"] = {3, 4};
    auto& cache = eng::TextureCache::getInstance();
    eng::Texture2D* t = cache.addImage("qmImage/card/c1.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->getContentSize(), eng::Size(96, 144));
    // The same pointer and not just an equal picture: later requests get the texture already
    // loaded.
    EXPECT_EQ(cache.addImage("qmImage/card/c1.png"), t);
    EXPECT_EQ(cache.getTextureForKey("qmImage/card/c1.png"), t);
    // Counts the loads by full path. The two addImage calls and the lookup by key together led to
    // one.
    EXPECT_EQ(std::count(backend.loads.begin(), backend.loads.end(), "/assets/qmImage/card/c1.png"), 1);
    ASSERT_NE(cache.addImage("/elsewhere/x.png"), nullptr);
    EXPECT_EQ(cache.addImage("nothing.png"), nullptr);
    // The card and the picture under /elsewhere; the failed load does not count as a texture.
    EXPECT_EQ(cache.count(), 2);

    auto* s = eng::Sprite::create("qmImage/card/c1.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), eng::Size(96, 144));
    EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(eng::Sprite::create("nothing.png"), nullptr);
    // The cache keeps its textures alive past the frame; sprites share them.
    frames(1);
    // The sprite was never added to a parent, so it went away with the frame and gave up its share
    // of the texture. What is left is the cache's own reference.
    EXPECT_EQ(cache.getTextureForKey("qmImage/card/c1.png")->getReferenceCount(), 1);
}

TEST_F(Drawing, APictureThatCannotBeReadIsTriedOnceUntilTheCacheIsEmptied) {
    // As without the game's assets: every picture fails, and sprites keep asking.
    backend.sizes["/assets/there.png"] = {5, 6};
    auto& cache = eng::TextureCache::getInstance();
    // Tells how often the backend was really asked to load a full path, whatever the cache
    // answered.
    auto tries = [&](const std::string& full) { return std::count(backend.loads.begin(), backend.loads.end(), full); };
    // One string object is reused for all paths, beside a fresh temporary for each, so that
    // remembered answers must follow the text of the path and not the string that carries it.
    std::string buffer;
    // Three rounds of two requests make six for each path, and still only one load each is
    // allowed.
    for (int i = 0; i < 3; ++i) {
        for (const char* path : {"gone/a.png", "gone/b.png", "there.png", "gone/a-much-longer-name-of-a-picture.png"}) {
            buffer.assign(path);
            // Only there.png has a size in the backend, so it alone gives a texture; the others
            // must give null on each request, the remembered ones included.
            EXPECT_EQ(cache.addImage(buffer) != nullptr, buffer == "there.png") << path;
            EXPECT_EQ(cache.addImage(std::string(path)) != nullptr, buffer == "there.png") << path;
        }
    }
    for (const char* full : {"/assets/gone/a.png", "/assets/gone/b.png", "/assets/there.png",
                             "/assets/gone/a-much-longer-name-of-a-picture.png"})
        EXPECT_EQ(tries(full), 1) << full;
    // Remembered failures are not counted as textures.
    EXPECT_EQ(cache.count(), 1);
    // Forgets the failures along with the textures, so a picture that appears later can be found
    // after emptying the cache.
    cache.removeAllTextures();
    EXPECT_EQ(cache.addImage("gone/a.png"), nullptr);
    EXPECT_EQ(tries("/assets/gone/a.png"), 2);
}

TEST_F(Drawing, OneStringAskedWithOtherPathsInTurnFindsEachItsOwnPicture) {
    // A caller may keep one buffer and write each path into it; short and long paths alike.
    const std::string a = "qmImage/effect/a-rather-long-folder-name/frame_01.png";
    const std::string b = "qmImage/effect/a-rather-long-folder-name/frame_02.png";
    backend.sizes["/assets/" + a] = {10, 20};
    backend.sizes["/assets/" + b] = {30, 40};
    backend.sizes["/assets/s.png"] = {1, 2};
    backend.sizes["/assets/t.png"] = {3, 4};
    auto& cache = eng::TextureCache::getInstance();
    // The long pair lives in heap storage, the short pair usually within the string object itself,
    // so both kinds of address are reused.
    for (const auto& [first, second] : {std::pair{a, b}, std::pair{std::string("s.png"), std::string("t.png")}}) {
        SCOPED_TRACE(first);
        std::string buffer = first;
        const char* storage = buffer.data();
        eng::Texture2D* one = cache.addImage(buffer);
        ASSERT_NE(one, nullptr);
        EXPECT_EQ(cache.addImage(buffer), one);
        buffer.assign(second);
        // The premise of the test: if the string had moved, the check below would say nothing
        // about a lookup that goes by address.
        ASSERT_EQ(buffer.data(), storage) << "the same storage, another path";
        eng::Texture2D* other = cache.addImage(buffer);
        ASSERT_NE(other, nullptr);
        // A cache that recognised the buffer by its address alone would return the first picture
        // here.
        EXPECT_NE(other, one);
        EXPECT_EQ(other->getContentSize(), backend.sizes["/assets/" + second]);
        buffer.assign(first);
        EXPECT_EQ(cache.addImage(buffer), one);
        // Emptied, the cache reads the picture again.
        cache.removeAllTextures();
        const size_t loads = backend.loads.size();
        ASSERT_NE(cache.addImage(buffer), nullptr);
        // Exactly one more load: neither a texture nor a shortcut from before the emptying may
        // answer.
        EXPECT_EQ(backend.loads.size(), loads + 1);
    }
}

TEST_F(Drawing, ScrollAreaClipsDragsVerticallyAndStaysInBounds) {
    auto* content = eng::Node::create();
    content->setContentSize({960, 3018});
    auto* view = eng::ScrollView::create({960, 1600}, content);
    scene->addChild(view);
    // The lowest offset is the view's height less the content's: 1600 - 3018 = -1418. There the
    // content's top edge meets the top of the view, while at 0 its bottom edge meets the bottom.
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, 1600 - 3018));
    view->setContentOffset(view->minContainerOffset()); // at the top
    auto* inside = eng::Sprite::createWithTexture(texture(10, 10).get());
    content->addChild(inside);
    RecordingRenderer& r = draw();
    // The clip must surround the children's draw calls and be popped afterwards, or it would cut
    // off whatever is drawn next.
    EXPECT_EQ(r.log, (std::vector<std::string>{"push", "draw", "pop"}));
    ASSERT_EQ(r.clips.size(), 1u);
    EXPECT_EQ(r.clips[0], eng::Rect(0, 0, 960, 1600));

    struct Case {
        // The first two values lie outside -1418..0 and are brought to the nearer end; the third
        // is inside and kept. It comes last on purpose: -700 is where the drag below begins.
        float set, expected;
    } bounds[] = {{-5000, -1418}, {100, 0}, {-700, -700}};
    for (const Case& c : bounds) {
        view->setContentOffset({0, c.set});
        EXPECT_EQ(view->getContentOffset(), Vec2(0, c.expected));
    }
    // A drag moves the content with the finger, vertically only; touches still pass on.
    int below = 0;
    auto* under = eng::EventListenerTouchOneByOne::create();
    // Returns true, as the count is above 0 after the increment, so this listener claims the touch
    // as well. It sits on the scene, behind the view, and is reached only if the view does not
    // swallow.
    under->onTouchBegan = [&](eng::Touch*, eng::Event*) { return ++below > 0; };
    events().addEventListenerWithSceneGraphPriority(under, scene);
    events().dispatchTouchBegan({100, 800});
    events().dispatchTouchMoved({300, 900});
    events().dispatchTouchMoved({300, 950});
    events().dispatchTouchEnded({300, 950});
    // From y = 800 to 950 is 150 upwards, so -700 becomes -550. The 200 to the right are ignored,
    // and the two moves must add up without counting any part twice.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -550));
    EXPECT_EQ(below, 1);
    view->setTouchEnabled(false);
    events().dispatchTouchBegan({100, 800});
    events().dispatchTouchMoved({100, 1000});
    events().dispatchTouchEnded({100, 1000});
    // With touch off, a drag of 200 leaves the offset as it was.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -550));
}

TEST_F(Drawing, SunParticlesLookTheSameDrawnEveryFrameOrOnlyAtTheEnd) {
    // Two like systems over frames of many lengths: one drawn each frame, one hidden until the
    // end; one colour without variation, the other's varied by nothing (a -0 channel). Their
    // particles must match bit for bit.
    auto make = [&](float red) {
        auto* sun = eng::ParticleSun::createWithTotalParticles(100);
        sun->setEmissionRate(30);
        sun->setLife(2.5f);
        sun->setLifeVar(1);
        sun->setSpeed(37);
        sun->setStartColor({red, 0.8f, 0.6f, 1});
        sun->setEndColor({1, 0.2f, 1, 0.5f});
        sun->setEndColorVar({0, 0.3f, 0, 0.2f});
        sun->setPosition(300, 400);
        scene->addChild(sun);
        return sun;
    };
    auto* seen = make(0.f);
    // Equal to 0.f when compared, but with another sign bit, so a test on the bits would take it
    // for a different colour.
    auto* unseen = make(-0.f);
    unseen->setVisible(false);
    // One pass with four frames of each length is about 0.98 s, the two rounds about 1.96 s. At 30
    // a second some 58 particles are emitted, well under the total of 100.
    const float lengths[] = {1 / 60.f, 1 / 50.f, 1 / 40.f, 1 / 30.f, 1 / 70.f, 1 / 45.f,
                             1 / 35.f, 1 / 55.f, 1 / 65.f, 1 / 25.f, 1 / 90.f};
    for (int round = 0; round < 2; ++round)
        for (float dt : lengths)
            for (int i = 0; i < 4; ++i) {
                director().mainLoop(dt);
                // Drawing within the loop is what sets the two systems apart: the visible one is
                // drawn in each frame, the hidden one passed over.
                draw();
            }
    // A copy, since the next draw() resets the recorder. No mainLoop runs between the two draws,
    // so both systems are seen at the same moment.
    const std::vector<RecordingRenderer::Call> alone = draw().calls;
    unseen->setVisible(true);
    seen->setVisible(false);
    const std::vector<RecordingRenderer::Call> other = draw().calls;
    // Guards against a comparison of nearly nothing. Lives are at least 1.5 s, so only particles
    // from the first half second or so can have died.
    ASSERT_GT(alone.size(), 40u);
    ASSERT_EQ(alone.size(), other.size());
    for (size_t i = 0; i < alone.size(); ++i) {
        ASSERT_EQ(alone[i].vertices.size(), other[i].vertices.size());
        for (size_t v = 0; v < alone[i].vertices.size(); ++v) {
            const eng::Vertex &a = alone[i].vertices[v], &b = other[i].vertices[v];
            // Exact equality and not a tolerance: skipping the drawing must not change the
            // arithmetic, not even in its last digit.
            EXPECT_TRUE(a.x == b.x && a.y == b.y && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a)
                << "particle " << i << " corner " << v << ": " << a.x << "," << a.y << " / " << b.x << "," << b.y;
        }
    }
}

TEST_F(Drawing, SunParticlesKeepTheSpeedTheyWereEmittedWith) {
    // Two like systems, neither drawn while emitting; one's speed changes once both have
    // stopped. Its particles already out still fly as fast as when they left.
    auto make = [&] {
        auto* sun = eng::ParticleSun::createWithTotalParticles(50);
        sun->setEmissionRate(60);
        sun->setLife(3);
        sun->setSpeed(40);
        sun->setPosition(300, 400);
        // Hidden while emitting, so an implementation that works out places only for drawing has
        // to have kept each particle's speed from its emission.
        sun->setVisible(false);
        scene->addChild(sun);
        return sun;
    };
    auto* kept = make();
    auto* changed = make();
    // Half a second at 60 a second gives about 30 particles, under the total of 50 and far from
    // the end of their life of 3 s.
    frames(30);
    kept->stopSystem();
    changed->stopSystem();
    // Comes after both have stopped, so no particle is emitted at 400 and any difference must come
    // from those already flying.
    changed->setSpeed(400);
    // Another half second of flight. At ten times the speed the particles would by now be far from
    // those of the other system.
    frames(30);
    kept->setVisible(true);
    const std::vector<RecordingRenderer::Call> before = draw().calls;
    kept->setVisible(false);
    changed->setVisible(true);
    const std::vector<RecordingRenderer::Call> after = draw().calls;
    ASSERT_GT(before.size(), 20u);
    ASSERT_EQ(before.size(), after.size());
    // The first corner stands for the particle; both systems list theirs in the same order.
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(before[i].vertices[0].x == after[i].vertices[0].x &&
                    before[i].vertices[0].y == after[i].vertices[0].y)
            << "particle " << i;
}

TEST_F(Drawing, SunParticlesRiseFadeAndStop) {
    auto* sun = eng::ParticleSun::createWithTotalParticles(20);
    sun->setEmissionRate(100);
    sun->setLife(0.5f);
    sun->setLifeVar(0);
    sun->setStartColor({1, 1, 0.6f, 1});
    sun->setEndColor({1, 1, 1, 0});
    sun->setPosition(200, 300);
    scene->addChild(sun);
    frames(6); // 0.1 s at 100 a second
    // One particle either way is allowed, since rounding in the summed frame times can shift an
    // emission across the frame's edge.
    EXPECT_NEAR(sun->getParticleCount(), 10, 1);
    frames(14);                             // 0.33 s: more were due than it holds, none has died yet
    EXPECT_EQ(sun->getParticleCount(), 20); // capped at its total
    EXPECT_EQ(draw().calls.size(), 20u);
    // Particles stay where they were emitted when the emitter moves on.
    sun->stopSystem();
    sun->setPosition(900, 1500);
    // The particles came out around x = 200 and the emitter is now at 900, so a limit of 500 tells
    // the two apart.
    for (const auto& c : draw().calls)
        EXPECT_LT(c.vertices[0].x, 500);
    // 31 frames are about 0.52 s, just over the life of 0.5 s, so even a particle emitted right
    // before the stop is gone.
    frames(31);
    EXPECT_EQ(sun->getParticleCount(), 0);
    EXPECT_TRUE(draw().calls.empty());
}
