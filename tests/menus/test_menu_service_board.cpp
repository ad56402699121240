// The desktop panels of the game service: what they list from the desktop provider's file,
// and that the settings open them only when the desktop provider answers the Java layer.
#include "MenuTestSupport.h"
#include "platform/desktop/DesktopGameService.h"
#include "platform/desktop/DesktopJavaLayer.h"
#include "popups/CPopup_ServiceBoard.h"
#include "popups/CPopup_Setup.h"

using namespace menutest;

namespace {

TEST(ServiceBoardRows, LeaderBoardsListAllSixAchievementsListWhatWasReported) {
    DesktopGameService service;
    service.submitLeaderBoard(2, 41);
    service.submitLeaderBoard(3, 57);
    service.submitLeaderBoard(5, 12345);
    service.reportAchievement(10, 4);
    service.unlockAchievement(3);
    const auto boards = CPopup_ServiceBoard::RowsFor(CPopup_ServiceBoard::kLeaderBoards, service);
    ASSERT_EQ(boards.size(), 6u);
    const std::pair<const char*, const char*> expected[] = {
        {"레벨", "-"},
        {"승리", "41승"},
        {"게임 수", "57회"},
        {"최고 획득 금액", "-"},
        {"최고 획득 점수", "1만 2345점"},
        {"최고 재산", "-"},
    };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(boards[i].name, expected[i].first) << "board " << i + 1;
        EXPECT_EQ(boards[i].value, expected[i].second) << "board " << i + 1;
    }
    const auto achievements = CPopup_ServiceBoard::RowsFor(CPopup_ServiceBoard::kAchievements, service);
    ASSERT_EQ(achievements.size(), 2u);
    EXPECT_EQ(achievements[0].name, "업적 3");
    EXPECT_EQ(achievements[0].value, "달성");
    EXPECT_TRUE(achievements[0].done);
    EXPECT_EQ(achievements[1].name, "업적 10");
    EXPECT_EQ(achievements[1].value, "진행 4");
    EXPECT_FALSE(achievements[1].done);
}

class DesktopBoards : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        JavaLayer::Set(std::make_unique<DesktopJavaLayer>());
    }
    CPopup_Setup* openSetup() {
        auto* setup = CPopup_Setup::create([](int) {});
        show(setup);
        step();
        advance(0.25f);
        return setup;
    }
    void press(CPopup_Setup* setup, int tag) {
        eng::Node* button = setup->ButtonForTag(tag);
        setup->m_pScroll->setContentOffset(eng::Vec2(0, 800 - button->getPositionY()));
        tap(button);
    }
};

TEST_F(DesktopBoards, TheSettingsShowWhatTheDesktopProviderKept) {
    // What the game reported through the Java layer ends in the provider's file.
    JNI_Google::GetInstance()->SendLeaderBoard(2, 41);
    JNI_Google::GetInstance()->SendAchievement(3);
    JNI_Google::GetInstance()->SendAchievement(14, 2);
    EXPECT_FALSE(dir.has(DesktopGameService::kFileName)) << "one write for the frame's calls, not one each";
    advance(1.0f / 60);
    ASSERT_TRUE(dir.has(DesktopGameService::kFileName));

    CPopup_Setup* setup = openSetup();
    press(setup, CPopup_Setup::kLeaderBoards);
    auto* boards = dynamic_cast<CPopup_ServiceBoard*>(setup->getChildByName("CPopup_ServiceBoard"));
    ASSERT_NE(boards, nullptr);
    EXPECT_EQ(setup->m_iState, CPopup_Setup::kStateChild);
    EXPECT_NE(LabelWithText(boards, "순위"), nullptr);
    EXPECT_NE(LabelWithText(boards, "41승"), nullptr);
    advance(0.25f);
    backKey();
    advance(0.25f);
    EXPECT_EQ(setup->getChildByName("CPopup_ServiceBoard"), nullptr);
    EXPECT_EQ(setup->m_iState, 1);

    press(setup, CPopup_Setup::kAchievements);
    boards = dynamic_cast<CPopup_ServiceBoard*>(setup->getChildByName("CPopup_ServiceBoard"));
    ASSERT_NE(boards, nullptr);
    EXPECT_NE(LabelWithText(boards, "업적"), nullptr);
    EXPECT_NE(LabelWithText(boards, "달성한 업적 1개"), nullptr);
    EXPECT_NE(LabelWithText(boards, "업적 3"), nullptr);
    EXPECT_NE(LabelWithText(boards, "진행 2"), nullptr);
    advance(0.25f);
    tap(boards->m_pBackButton);
    advance(0.25f);
    EXPECT_EQ(setup->m_iState, 1);
}

TEST_F(DesktopBoards, AnEmptyServiceSaysSo) {
    CPopup_Setup* setup = openSetup();
    press(setup, CPopup_Setup::kAchievements);
    auto* boards = setup->getChildByName("CPopup_ServiceBoard");
    ASSERT_NE(boards, nullptr);
    EXPECT_NE(LabelWithText(boards, "아직 기록이 없습니다"), nullptr);
    EXPECT_NE(LabelWithText(boards, "달성한 업적 0개"), nullptr);
}

} // namespace
