// The driver's drag action, which scrolls the menu pages: what it accepts and that it scrolls
// the settings page through the real input path without pressing what it passes over.
#include "MenuTestSupport.h"
#include "app/driver/DriverScript.h"
#include "popups/CPopup_Setup.h"
#include "popups/MenuCommon.h"

using namespace menutest;

namespace {

TEST(ScriptDrag, ParsesFourCoordinatesInsideTheScreen) {
    struct Case {
        const char* text;
        bool ok;
        const char* mentions;
    } cases[] = {
        {"drag 480 200 480 1420", true, ""},      {"drag 0 0 960 1600", true, ""},
        {"drag 480 200 480", false, "drag"},      {"drag 480 200 480 1420 5", false, "drag"},
        {"drag 480 200 480 1601", false, "drag"}, {"drag -1 200 480 100", false, "drag"},
        {"drag a b c d", false, "drag"},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        EXPECT_EQ(ParseScript(c.text, commands, error), c.ok) << c.text << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
            continue;
        }
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].kind, ScriptCommand::Drag);
    }
    std::vector<ScriptCommand> commands;
    std::string error;
    ASSERT_TRUE(ParseScript("drag 10 20 30 40", commands, error));
    EXPECT_FLOAT_EQ(commands[0].x, 10);
    EXPECT_FLOAT_EQ(commands[0].y, 20);
    EXPECT_FLOAT_EQ(commands[0].toX, 30);
    EXPECT_FLOAT_EQ(commands[0].toY, 40);
}

class ScriptDragOnSetup : public MenuFixture {};

TEST_F(ScriptDragOnSetup, ScrollsThePageAndPressesNothing) {
    G* g = G::GetInstance();
    g->m_i조커개수 = 2;
    g->m_bSound = 1;
    auto* setup = CPopup_Setup::create([](int) {});
    show(setup);
    step();
    advance(0.25f);
    const float top = setup->m_pScroll->getContentOffset().y;
    // From the sound-off button upwards by 600.
    const eng::Vec2 from = CentreOf(setup->ButtonForTag(CPopup_Setup::kSoundOff));
    DragFromTo(from, from + eng::Vec2(0, -600));
    EXPECT_FLOAT_EQ(setup->m_pScroll->getContentOffset().y, top) << "the top of the page cannot go lower";
    DragFromTo(eng::Vec2(480, 300), eng::Vec2(480, 900));
    EXPECT_FLOAT_EQ(setup->m_pScroll->getContentOffset().y, top + 600);
    EXPECT_TRUE(g->m_bSound) << "nothing pressed";
    EXPECT_EQ(g->m_i조커개수, 2);
}

// The mouse wheel over a page scrolls it a step per notch, as far as the page goes, and only
// while the page takes input.
TEST_F(ScriptDragOnSetup, TheWheelScrollsTheSettingsAndTheStatistics) {
    auto* setup = CPopup_Setup::create([](int) {});
    show(setup);
    advance(0.3f);
    eng::ScrollView* scroll = setup->m_pScroll;
    const float top = scroll->getContentOffset().y;
    dispatcher().dispatchScroll({480, 800}, -2); // towards the end of the page
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, top + 2 * eng::ScrollView::kWheelStep);
    dispatcher().dispatchScroll({480, 800}, 5); // back past the top: it stops there
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, top);
    dispatcher().dispatchScroll({480, 800}, -100);
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, 0) << "the end of the page";

    eng::Node* statistics = setup->ButtonForTag(CPopup_Setup::kStatistics);
    scroll->setContentOffset(eng::Vec2(0, 800 - statistics->getPositionY()));
    const float before = scroll->getContentOffset().y;
    tap(statistics);
    auto* stats = dynamic_cast<ZemLayer*>(setup->getChildByName("CPopup_Record"));
    ASSERT_NE(stats, nullptr);
    advance(0.3f);
    dispatcher().dispatchScroll({480, 800}, -1);
    EXPECT_FLOAT_EQ(scroll->getContentOffset().y, before) << "the settings wait under the statistics";
    auto* statsScroll = dynamic_cast<MenuPagePopup*>(stats)->m_pScroll;
    ASSERT_NE(statsScroll, nullptr);
    const float statsTop = statsScroll->getContentOffset().y;
    dispatcher().dispatchScroll({480, 800}, -1);
    EXPECT_FLOAT_EQ(statsScroll->getContentOffset().y, statsTop + eng::ScrollView::kWheelStep);
}

} // namespace
