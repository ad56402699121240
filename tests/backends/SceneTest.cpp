// A whole scene drawn offscreen through the frame loop and checked pixel by pixel.
#include <gtest/gtest.h>

#include "Support.h"
#include "engine/Engine.h"

namespace {

using eng::Color4B;

constexpr Color4B kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kGrey{64, 64, 64, 255};

class SceneShot : public ::testing::Test {
  protected:
    void SetUp() override {
        Director::getInstance().reset();
        backend = support::make(eng::BackendKind::Offscreen);
        ASSERT_TRUE(backend);
        eng::Backend::setCurrent(backend.get());
    }
    // The backend is a member, so it is still alive while the director resets, and it is no longer
    // the current one when the fixture destroys it.
    void TearDown() override {
        Director::getInstance().reset();
        eng::Backend::setCurrent(nullptr);
    }
    using Director = eng::Director;
    std::unique_ptr<eng::Backend> backend;
};

TEST_F(SceneShot, LayersSpritesAndTextLandWhereTheDesignSays) {
    auto* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(kGrey));
    auto* corner = eng::LayerColor::create(kRed, 16, 16); // design (0,0): the bottom-left pixel
    scene->addChild(corner);

    std::string path = support::writePicture("scene-quadrants.png", {32, 32, {{kRed, kGreen}, {kBlue, kWhite}}});
    auto tex = support::adopt(backend->loadTexture(path));
    ASSERT_TRUE(tex);
    auto* plain = eng::Sprite::createWithTexture(tex.get());
    plain->setAnchorPoint({0.5f, 0.5f});
    plain->setPosition(240, 400);
    plain->setScale(2);
    scene->addChild(plain);
    // Flipped left to right, then turned a quarter clockwise.
    auto* turned = eng::Sprite::createWithTexture(tex.get());
    turned->setAnchorPoint({0.5f, 0.5f});
    turned->setPosition(720, 1200);
    turned->setScale(2);
    // The flip alone gives green, red over white, blue; the clockwise turn then gives white, green
    // over blue, red. Turning first would give red, blue over green, white, so the probes tell the
    // two orders apart.
    turned->setFlippedX(true);
    turned->setRotation(90);
    scene->addChild(turned);

    auto* label = eng::Label::createWithTTF("가나다", support::fontPath(), 60);
    ASSERT_TRUE(label);
    label->setAnchorPoint({0, 0});
    label->setPosition(560, 160);
    label->setColor({0, 0, 255});
    scene->addChild(label);

    Director::getInstance().runWithScene(scene);
    const std::string shot = support::scratchDir() + "scene.png";
    eng::RunOptions o;
    o.kind = eng::BackendKind::Offscreen;
    // Time 0 is reached in the first frame, and as the last shot it also ends the run.
    o.shots = {{shot, 0}};
    ASSERT_EQ(eng::runLoop(*backend, o), 0);
    support::Picture p = support::readPicture(shot);
    ASSERT_EQ(p.width, 540);
    ASSERT_EQ(p.height, 900);

    // The design is 960 x 1600 with y upwards, the picture 540 x 900 with y downwards: pixel x is
    // 0.5625 * x and pixel y is 0.5625 * (1600 - y). The plain sprite at (240, 400) is thus
    // centred on (135, 675), and its probes lie 18 pixels off on each axis. The corner's 16 units
    // make 9 pixels, so row 880 is already grey.
    struct Probe {
        const char* what;
        int x, y;
        Color4B want;
    } probes[] = {
        {"corner", 0, 899, kRed},
        {"above the corner", 0, 880, kGrey},
        {"background", 270, 450, kGrey},
        {"top left", 0, 0, kGrey},
        {"plain top left", 117, 657, kRed},
        {"plain top right", 153, 657, kGreen},
        {"plain bottom left", 117, 693, kBlue},
        {"plain bottom right", 153, 693, kWhite},
        {"turned top left", 387, 207, kWhite},
        {"turned top right", 423, 207, kGreen},
        {"turned bottom left", 387, 243, kBlue},
        {"turned bottom right", 423, 243, kRed},
    };
    for (const Probe& pr : probes) {
        SCOPED_TRACE(pr.what);
        EXPECT_COLOR_NEAR(p.at(pr.x, pr.y), pr.want);
    }

    // The label's box (design 560.. x 160..) holds glyphs tinted blue and nothing else.
    eng::Size box = label->getContentSize();
    ASSERT_GT(box.width, 100);
    // Same mapping as for the probes: the left edge is 560 * 0.5625 = 315 and the bottom edge 1440
    // * 0.5625 = 810. The box's top gives the smaller row, y0.
    int x0 = (int)(560 * 0.5625f), x1 = (int)((560 + box.width) * 0.5625f);
    int y1 = (int)((1600 - 160) * 0.5625f), y0 = (int)((1600 - 160 - box.height) * 0.5625f);
    int blue = 0, other = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            Color4B c = p.at(x, y);
            if (support::near(c, kGrey, 2)) continue;
            // Smoothed glyph edges fall in neither count: half blue over grey is about (32, 32,
            // 160), too dark for the first test, but with blue still the strongest channel.
            if (c.b > 200 && c.r < 40 && c.g < 40)
                ++blue;
            else if (c.r > c.b || c.g > c.b)
                ++other;
        }
    EXPECT_GT(blue, 40);
    EXPECT_EQ(other, 0);
}

} // namespace
