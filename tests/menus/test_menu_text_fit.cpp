// Texts fit their boxes: the mission badge's name and multiplier at every mission and
// multiplier, the settings headers below the menu bar when the panel opens, and the option
// captions, which keep their size when the option is chosen. Ink is read from the pictures.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <memory>

#include "MenuTestSupport.h"
#include "app/CSceneGame.h"
#include "popups/CPopup_Setup.h"
#include "round/MissionManager.h"

using namespace menutest;

namespace {

struct SurfaceFree {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceFree>;

Surface loadRgba(const std::string& path) {
    Surface raw(IMG_Load(path.c_str()));
    return raw ? Surface(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA32, 0)) : nullptr;
}

// The box of the pixels a test picks (x to the right, y downwards, in picture pixels); empty
// (w = 0) when none is.
template <class Pick> SDL_Rect inkBox(const SDL_Surface* s, Pick pick) {
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x) {
            const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            if (!pick(p)) continue;
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
    return x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool opaque(const uint8_t* p) { return p[3] > 100; }
bool white(const uint8_t* p) { return p[0] > 235 && p[1] > 235 && p[2] > 235 && p[3] > 200; }

class TextFit : public MenuFixture {};

TEST_F(TextFit, TheMissionBadgeShowsNameAndMultiplierApartAtEveryValue) {
    eng::Director::getInstance().reset();
    eng::Director::getInstance().runWithScene(CSceneGame::createScene());
    step();
    CSceneGame* game = CSceneGame::Running();
    ASSERT_NE(game, nullptr);
    MissionManager* mission = MissionManager::GetInstance();
    eng::Node* badge = game->m_pMissionBox;
    const float badgeW = badge->getContentSize().width;
    ASSERT_GT(badgeW, 0);
    struct Kind {
        int type, missionClass;
    };
    std::vector<Kind> kinds = {{2, 0}, {3, 0}};
    for (int c = 1; c <= 8; ++c)
        kinds.push_back({1, c});
    for (const Kind& k : kinds)
        for (int scale : {2, 3, 4, 6, 8, 20, 40, 80}) {
            SCOPED_TRACE("type " + std::to_string(k.type) + " class " + std::to_string(k.missionClass) + " x" +
                         std::to_string(scale));
            mission->m_iMissionType = k.type;
            mission->m_iMissionClass = k.missionClass;
            mission->m_iClassScale = mission->m_iUserScale = scale;
            game->fn_set_mission_notice();
            ASSERT_EQ(badge->getChildrenCount(), 2);
            // Where each picture's ink lands across the badge.
            float left[2], right[2];
            for (int i = 0; i < 2; ++i) {
                eng::Node* part = badge->getChildren()[i];
                Surface pic = loadRgba(PictureOf(part));
                ASSERT_TRUE(pic) << PictureOf(part);
                const SDL_Rect ink = inkBox(pic.get(), opaque);
                ASSERT_GT(ink.w, 0);
                const float s = part->getScale(), x0 = part->getPositionX() - pic->w * s / 2;
                left[i] = x0 + ink.x * s;
                right[i] = x0 + (ink.x + ink.w) * s;
                EXPECT_GE(x0, 0) << "inside the badge";
                EXPECT_LE(x0 + pic->w * s, badgeW) << "inside the badge";
                EXPECT_LE(pic->h * s, badge->getContentSize().height);
            }
            EXPECT_GE(left[1] - right[0], 8) << "the multiplier stands clear of the name";
        }
    mission->m_iMissionType = 0;
}

TEST_F(TextFit, TheSettingsOpenWithTheirFirstHeaderBelowTheMenuBar) {
    auto* setup = CPopup_Setup::create([](int) {});
    show(setup);
    advance(0.3f);
    const float barBottom = setup->m_pMenuBar->getBoundingBox().minY();
    Surface page = loadRgba(GOSTOP_ASSET_DIR + std::string("qmImage/popup/setup.png"));
    ASSERT_TRUE(page);
    // The headers are the yellow texts of the page; the highest one is the first.
    const SDL_Rect headers =
        inkBox(page.get(), [](const uint8_t* p) { return p[0] > 220 && p[1] > 180 && p[2] < 140 && p[3] > 200; });
    ASSERT_GT(headers.w, 0);
    const eng::Node* picture = nullptr;
    for (const eng::Node* child : setup->m_pScroll->getContainer()->getChildren())
        if (EndsWith(PictureOf(child), "setup.png")) picture = child;
    ASSERT_NE(picture, nullptr);
    // Picture rows count downwards from its top, the sprite's from its bottom.
    const float topOnScreen = picture->convertToWorldSpace({0, (float)(page->h - headers.y)}).y;
    EXPECT_LE(topOnScreen, barBottom) << "the first header is not under the bar";
    EXPECT_GT(topOnScreen, barBottom - 200) << "and the page does not open scrolled down";
}

TEST_F(TextFit, OptionCaptionsKeepTheirSizeWhenChosen) {
    // The plain and the chosen picture of each option.
    const std::pair<int, int> pairs[] = {{1, 2},   {5, 6},   {7, 8},   {9, 10},  {11, 12}, {13, 14},
                                         {23, 24}, {25, 26}, {27, 28}, {29, 30}, {31, 32}};
    for (const auto& [plain, chosen] : pairs) {
        SCOPED_TRACE("set_btn" + std::to_string(plain));
        Surface a = loadRgba(GOSTOP_ASSET_DIR + std::string("qmImage/popup/set_btn") + std::to_string(plain) + ".png");
        Surface b = loadRgba(GOSTOP_ASSET_DIR + std::string("qmImage/popup/set_btn") + std::to_string(chosen) + ".png");
        ASSERT_TRUE(a && b);
        const SDL_Rect inkA = inkBox(a.get(), white), inkB = inkBox(b.get(), white);
        ASSERT_GT(inkA.w, 0);
        ASSERT_GT(inkB.w, 0);
        EXPECT_NEAR(inkB.h, inkA.h, 2) << "the caption keeps its height";
        EXPECT_NEAR(inkB.w, inkA.w, 3) << "the caption keeps its width";
        EXPECT_GE(inkB.x, 6) << "inside the button";
        EXPECT_LE(inkB.x + inkB.w, b->w - 6) << "inside the button";
    }
}

} // namespace
