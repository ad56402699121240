// The board and the alert reading the turn engines: scores, counters, drawn-round multiplier,
// fail marks after a shown warning, and alerts only while both hands hold cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "cards/Card.h"
#include "cards/UserClosedSlot.h"
#include "presentation/board/GameBackground.h"
#include "presentation/effects/CEffect_Alert.h"
#include "round/GameManager.h"

using namespace fxtest;

namespace {

// Side 1 is the user and side 0 the computer, in the engines as in the board's arrays. The tests
// write engine fields directly, call the board method under test and then read the board's nodes,
// so no round has to be played.
class WithEngines : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        user.reset(GameManager::create(1));
        com.reset(GameManager::create(0));
        user->release(); // create hands over one reference; the RefPtr keeps its own
        com->release();
        G* g = G::GetInstance();
        // G gets raw pointers, while the RefPtr members keep the engines alive. TearDown has to
        // clear them before those members let go.
        g->m_pUserManager = user.get();
        g->m_pComManager = com.get();
        board = GameBackground::create();
        layer->addChild(board);
        g->m_pGameBackground = board;
        // The lambda holds the fixture's this pointer, so it must be removed before the fixture is
        // destroyed; otherwise a later sound would write into a dead vector.
        eng::AudioEngine::setPlayObserver([this](const std::string& path, bool) { played.push_back(path); });
    }
    void TearDown() override {
        eng::AudioEngine::setPlayObserver(nullptr);
        G* g = G::GetInstance();
        // G outlives each test. Pointers left here would dangle once the fixture's RefPtr members
        // are gone.
        g->m_pUserManager = g->m_pComManager = nullptr;
        g->m_pGameBackground = nullptr;
        SceneFixture::TearDown();
    }
    // Gives both engines a hand with `cards` cards.
    void deal(int userCards, int comCards) {
        for (auto [m, n] : {std::pair{user.get(), userCards}, std::pair{com.get(), comCards}}) {
            // The hand stays a child of the layer. A second deal adds a new hand and redirects
            // m_pHand without removing the earlier one from the layer.
            UserClosedSlot* hand = UserClosedSlot::create(m->m_iUser);
            layer->addChild(hand);
            for (int i = 0; i < n; ++i) {
                // The step of 4 plus the side keeps the two hands apart: with m_iUser 1 the
                // numbers are 2, 6, 10, with m_iUser 0 they are 1, 5, 9.
                Card* card = Card::create(1 + 4 * i + m->m_iUser);
                hand->AddCard(card);
                // Gives up the reference that create handed over. This has to come after AddCard,
                // while the card is still certain to exist.
                card->release();
            }
            // With a count of 0 the engine still gets a hand, an empty one, so the tests exercise
            // "no cards" and not "no hand".
            m->m_pHand = hand;
        }
    }
    eng::RefPtr<GameManager> user, com;
    GameBackground* board = nullptr;
    std::vector<std::string> played;
};

TEST_F(WithEngines, ScoreBoxesShowEachPlayersScore) {
    user->m_iScore = 7;
    com->m_iScore = 12;
    board->Update();
    EXPECT_EQ(readGlyphs(board->m_pScoreNum[1]).text, "7");
    EXPECT_EQ(readGlyphs(board->m_pScoreNum[0]).text, "12");
    // Right-aligned at x 168 of the box: two 22-wide digits.
    EXPECT_FLOAT_EQ(board->m_pScoreNum[0]->getPositionX(), 168.0f - 44);
    // A score of zero is drawn as the digit 0, not as an empty box.
    user->m_iScore = 0;
    board->Update();
    EXPECT_EQ(readGlyphs(board->m_pScoreNum[1]).text, "0");
}

// The shake counter adds shakes and bombs: the computer's 1 shake and 2 bombs read "3". The go
// counter of side 0 stays hidden because fn_check_go ran for side 1 alone.
TEST_F(WithEngines, CountersShowTheEnginesCounts) {
    user->m_iGoCount = 2;
    com->m_iShakeCount = 1;
    com->m_iBombCount = 2;
    user->m_iBBukCount = 3;
    board->fn_check_go(1);
    board->fn_check_shake(0);
    board->fn_check_BBuk(1);
    EXPECT_EQ(board->CounterText(1, GameBackground::kSlotGo), "2");
    EXPECT_EQ(board->CounterText(0, GameBackground::kSlotShake), "3");
    EXPECT_EQ(board->CounterText(1, GameBackground::kSlotBBuk), "3");
    EXPECT_FALSE(board->IsCounterShown(0, GameBackground::kSlotGo));
}

TEST_F(WithEngines, DrawnRoundMarkShowsTheMultiplierFromTwoToEight) {
    // A count above zero makes init_back_ground light the drawn-round mark; the number beside it
    // comes from the engines' m_iNagariScale.
    G::GetInstance()->m_iNagariCount = 2;
    for (auto [scale, text] :
         std::vector<std::pair<int, std::string>>{{4, "4"}, {2, "2"}, {8, "8"}, {16, ""}, {1, ""}}) {
        // Scales 16 and 1 give an empty text although the mark is lit and its counter shown. They
        // come after 8, so a text left over from the previous pass would be noticed.
        user->m_iNagariScale = scale;
        com->m_iNagariScale = scale;
        board->init_back_ground();
        EXPECT_TRUE(board->IsLit(1, GameBackground::kSlotNagari));
        EXPECT_TRUE(board->IsCounterShown(1, GameBackground::kSlotNagari));
        EXPECT_EQ(board->CounterText(1, GameBackground::kSlotNagari), text) << scale;
        EXPECT_EQ(board->CounterText(0, GameBackground::kSlotNagari), text) << scale;
    }
    G::GetInstance()->m_iNagariCount = 0;
}

// Whether a release leaves a fail mark depends on the m_bShown flag of the released side's own
// engine, so the same call gives different results for the two sides.
TEST_F(WithEngines, ReleaseAfterAShownWarningLeavesTheFailMarkOnThatSideOnly) {
    struct Case {
        // Index into the engine's m_bShown; it must name the same combination as slot and release.
        GameManager::ShownFlag flag;
        int slot;
        // Plain functions rather than member pointers: GCC 12 with -fsanitize=vptr miscompiles
        // the member-pointer call in this loop and calls it on a wrong object.
        void (*release)(GameBackground*, int);
    } cases[] = {
        {GameManager::kAlertGodori, GameBackground::kSlotGodori,
         [](GameBackground* b, int side) { b->fn_release_godori(side); }},
        {GameManager::kAlertChoDan, GameBackground::kSlotGreen,
         [](GameBackground* b, int side) { b->fn_release_green(side); }},
        {GameManager::kAlertChungDan, GameBackground::kSlotBlue,
         [](GameBackground* b, int side) { b->fn_release_blue(side); }},
        {GameManager::kAlertHongDan, GameBackground::kSlotRed,
         [](GameBackground* b, int side) { b->fn_release_red(side); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        board->init_back_ground();
        // Set for the user alone; the computer's flag stays unset, which is what the first release
        // relies on.
        user->m_bShown[c.flag] = true;
        c.release(board, 0); // the computer had not been warned: no fail mark
        EXPECT_FALSE(board->IsFailShown(0, c.slot));
        c.release(board, 1);
        EXPECT_TRUE(board->IsFailShown(1, c.slot));
        EXPECT_FALSE(board->IsFailShown(0, c.slot));
        EXPECT_FALSE(board->IsLit(1, c.slot));
        // A release without a shown warning still clears the fail marks of both rows.
        board->m_pMarkBox[0][c.slot]->getChildByTag(GameBackground::kFailTag)->setVisible(true);
        // By now both fail marks are visible, side 1's from the release above and side 0's set by
        // hand. With the flag off, one release for side 1 has to hide both.
        user->m_bShown[c.flag] = false;
        c.release(board, 1);
        EXPECT_FALSE(board->IsFailShown(1, c.slot));
        EXPECT_FALSE(board->IsFailShown(0, c.slot));
        user->m_bShown[c.flag] = false;
    }
}

// Each hand is empty in one case, so a check of only one hand would fail here. The callback must
// run in all three cases, or whatever waits for the alert would never go on.
TEST_F(WithEngines, AlertMarksTheBoardOnlyWhileBothHandsHoldCards) {
    struct Case {
        int userCards, comCards;
        bool marks;
    } cases[] = {{3, 2, true}, {0, 2, false}, {2, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.userCards) + "/" + std::to_string(c.comCards));
        deal(c.userCards, c.comCards);
        board->init_back_ground();
        // Drops the sounds of earlier cases, so the comparison below sees only what this alert
        // plays.
        played.clear();
        int calls = 0;
        layer->Add_Child_Node(CEffect_Alert::create(0, CEffect_Alert::kBlue, [&calls] { ++calls; }));
        // No frame is stepped before this check, so the callback has to run while the alert is
        // created or added.
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(board->IsWarningShown(0, GameBackground::kWarnBlue), c.marks);
        EXPECT_FALSE(board->IsWarningShown(1, GameBackground::kWarnBlue));
        EXPECT_EQ(played,
                  c.marks ? std::vector<std::string>{"sounds/eff_mark_bisang.mp3"} : std::vector<std::string>{});
    }
}

} // namespace
