// The menus over a round: the game's menu button opens the settings, a new background is
// drawn on the board at once, home leads to the title over the paused round, and the round
// takes input again after it.
#include <algorithm>
#include <cmath>

#include "MenuTestSupport.h"
#include "app/CSceneGame.h"
#include "cards/CardSlotManager.h"
#include "cards/UserClosedSlot.h"
#include "popups/CPopup_Setup.h"
#include "popups/CPopup_Title.h"
#include "presentation/board/GameBackground.h"

using namespace menutest;

namespace {

class MenusOverARound : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Seeded before the game scene is created, so that what it draws from this generator
        // repeats from run to run. TearDown clears the seed again for the tests that follow.
        TxUtil::SetRandomSeed(5);
        // Drops the plain scene made by the base fixture. Tests of this class therefore look for
        // popups on `game`, not through show() or open().
        eng::Director::getInstance().reset();
        eng::Director::getInstance().runWithScene(CSceneGame::createScene());
        step();
        game = CSceneGame::Running();
    }
    void TearDown() override {
        MenuFixture::TearDown();
        TxUtil::ClearRandomSeed();
    }
    bool menuReady() const {
        G* g = G::GetInstance();
        // Input being open on the user's turn is not enough: the button must also be visible and
        // practically at full size, with no touch still in progress, before a tap is sent to it.
        return g->m_bHomeReady && g->m_iTurn == 1 && game->m_pBtnMenu && game->m_pBtnMenu->isVisible() &&
               game->m_pBtnMenu->getScale() >= 0.99f && !dispatcher().isTouchActive();
    }
    CSceneGame* game = nullptr;
};

TEST_F(MenusOverARound, SettingsRedrawTheBoardAndHomeShowsTheTitleOverTheRound) {
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(runUntil([this] { return menuReady(); }, 30)) << "the user's turn";
    G* g = G::GetInstance();
    GameBackground* board = g->m_pGameBackground;
    ASSERT_NE(board, nullptr);
    // Picks a background that differs from the current one, so the checks below cannot pass on the
    // starting value.
    const int other = g->m_i배경설정 == 3 ? 4 : 3;

    tap(game->m_pBtnMenu);
    auto* setup = dynamic_cast<CPopup_Setup*>(game->getChildByName("CPopup_Setup"));
    ASSERT_NE(setup, nullptr);
    EXPECT_FALSE(g->m_bHomeReady);
    ASSERT_TRUE(runUntil([&] { return setup->m_iState == 1; }, 1));
    // The background tags are consecutive from kBackground1, so background 3 has the tag
    // kBackground1 + 2.
    eng::Node* button = setup->ButtonForTag(CPopup_Setup::kBackground1 + other - 1);
    // Scrolls the button to height 800 whatever its place in the list: at y 300 the offset is 500,
    // and 500 + 300 = 800. The tap then takes its centre from the scrolled position.
    setup->m_pScroll->setContentOffset(eng::Vec2(0, 800 - button->getPositionY()));
    tap(button);
    // No frame has run since the tap, so both the setting and the board's picture must change
    // within the touch itself.
    EXPECT_EQ(g->m_i배경설정, other);
    EXPECT_TRUE(EndsWith(PictureOf(board->m_pBackground), "bg" + std::to_string(other) + ".jpg"))
        << PictureOf(board->m_pBackground);

    tap(setup->m_pHomeButton);
    ASSERT_TRUE(runUntil([&] { return game->getChildByName("CPopup_Title") != nullptr; }, 1));
    EXPECT_EQ(game->getChildByName("CPopup_Setup"), nullptr);
    EXPECT_FALSE(g->m_bHomeReady) << "the round waits under the title";
    // toasts() builds a new vector on each call, so one copy is kept for begin() and end() to
    // belong together.
    const std::vector<std::string> shown = toasts();
    EXPECT_NE(std::find(shown.begin(), shown.end(), "게임을 잠시 중단합니다."), shown.end());
    auto* title = dynamic_cast<CPopup_Title*>(game->getChildByName("CPopup_Title"));
    ASSERT_NE(title, nullptr);
    ASSERT_TRUE(runUntil([&] { return title->m_iState == 1; }, 6));
    tap(eng::Vec2(480, 800));
    EXPECT_EQ(game->getChildByName("CPopup_Title"), nullptr);
    EXPECT_TRUE(g->m_bHomeReady) << "the round takes input again";
}

TEST_F(MenusOverARound, BackFromTheSettingsResumesTheRound) {
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(runUntil([this] { return menuReady(); }, 30));
    tap(game->m_pBtnMenu);
    auto* setup = dynamic_cast<CPopup_Setup*>(game->getChildByName("CPopup_Setup"));
    ASSERT_NE(setup, nullptr);
    ASSERT_TRUE(runUntil([&] { return setup->m_iState == 1; }, 1));
    backKey();
    ASSERT_TRUE(runUntil([&] { return game->getChildByName("CPopup_Setup") == nullptr; }, 1));
    EXPECT_TRUE(G::GetInstance()->m_bHomeReady);
    // Twelve more frames, so that a title opened shortly after the settings closed would be
    // noticed too.
    advance(0.2f);
    EXPECT_EQ(game->getChildByName("CPopup_Title"), nullptr) << "back is not home";
}

// A press on the hand while it is being re-laid for the user's turn plays nothing; once the
// cards have stood still for a moment, the card under the press is the one played.
TEST_F(MenusOverARound, APressOnTheHandCountsOnlyOnceTheCardsStandStill) {
    ASSERT_NE(game, nullptr);
    G* g = G::GetInstance();
    auto userTurn = [&] { return g->m_bHomeReady && g->m_iTurn == 1; };
    ASSERT_TRUE(runUntil(userTurn, 30)) << "the user's turn";
    UserClosedSlot* hand = g->m_pCardSlotManager->GetHand(1);
    ASSERT_GT(hand->GetCardCount(), 3);
    // Reads the card's place anew on each call, so it follows a card that is still moving.
    auto centre = [&](int index) { return CentreOf((eng::Node*)hand->GetCardReference(index)); };
    // The first turn finds the hand laid out large already; from the second on it grows back
    // from the small view of the computer's turn.
    ASSERT_TRUE(runUntil([&] { return game->IsHandSettled(); }, 2));
    tap(centre(0));
    // Input closing is how this test recognises that a press was accepted as a play; input staying
    // open means it was ignored.
    ASSERT_FALSE(g->m_bHomeReady);
    ASSERT_TRUE(runUntil(userTurn, 30)) << "the user's second turn";
    step();
    ASSERT_GT(((eng::Node*)hand->GetCardReference(1))->getNumberOfRunningActions(), 0) << "the hand is moving";
    const eng::Vec2 aimed = centre(1);
    tap(aimed);
    EXPECT_TRUE(g->m_bHomeReady) << "a press during the re-layout plays no card";
    EXPECT_FALSE(game->IsHandSettled());

    ASSERT_TRUE(runUntil([&] { return ((eng::Node*)hand->GetCardReference(1))->getNumberOfRunningActions() == 0; }, 2));
    step();
    // The card's actions have ended, but the hand counts as settled only after kSettleSeconds of
    // standing still, so this press must be ignored as well.
    tap(centre(1));
    EXPECT_TRUE(g->m_bHomeReady) << "a card that has just stopped still waits";
    advance(CSceneGame::kSettleSeconds);
    EXPECT_TRUE(game->IsHandSettled());
    // The card hit at the centre of card 1 need not be card 1 itself, so the hand is asked which
    // one a press there would take.
    const int under = hand->TouchCheck(std::trunc(centre(1).x), std::trunc(centre(1).y));
    ASSERT_GE(under, 0);
    // Kept as a pointer because indices shift once a card leaves. Afterwards it is only compared,
    // never followed.
    const Card* played = hand->GetCardReference(under);
    tap(centre(1));
    EXPECT_FALSE(g->m_bHomeReady) << "now the press plays";
    // Gives the played card a second of frames to leave the hand before the hand is searched for
    // it.
    advance(1.0f);
    const auto& cards = hand->GetCards();
    EXPECT_EQ(std::find(cards.begin(), cards.end(), played), cards.end()) << "the card under the press left the hand";
}

} // namespace
