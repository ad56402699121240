// The score board: fourteen marks per side lit and dimmed by the round's events, fail marks,
// the blinking warning row, the mission mark, both round starts; the game bar's texts, money
// and slide-in.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "presentation/board/GameBackground.h"
#include "presentation/board/GameBar.h"
#include "presentation/numbers/CSpriteChar.h"
#include "round/MissionManager.h"

using namespace fxtest;

namespace {

using Board = GameBackground;

// Gives an empty string for a null node, a node that is not a sprite or a sprite without a
// texture, so a missing picture fails the comparison instead of crashing the test.
std::string pictureOf(const eng::Node* node) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
}

// The size check comes first because the subtraction is unsigned and would wrap around for a tail
// longer than s.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every (side, slot) pair that is lit.
std::vector<std::pair<int, int>> litMarks(const Board& b) {
    // Pairs are collected by side first and then by rising slot. Expected lists must use the same
    // order, for example {0, 12} before {1, 12}.
    std::vector<std::pair<int, int>> out;
    for (int a : {0, 1})
        for (int slot = 0; slot < Board::kSlots; ++slot)
            if (b.IsLit(a, slot)) out.push_back({a, slot});
    return out;
}

// The second number is a warning index, not a slot: warning 0 belongs to slot 4 and the last one,
// the mission, to slot 13.
std::vector<std::pair<int, int>> shownWarnings(const Board& b) {
    std::vector<std::pair<int, int>> out;
    for (int a : {0, 1})
        for (int w = 0; w < Board::kWarnings; ++w)
            if (b.IsWarningShown(a, w)) out.push_back({a, w});
    return out;
}

// Puts a board and a game bar on the layer and publishes both in G. No turn engines are set up
// here, so whatever depends on them, such as a fail mark after a shown warning, is tested with the
// WithEngines fixture instead.
class BoardFixture : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        board = Board::create();
        // A failed ASSERT leaves SetUp at once, so a null board never reaches addChild.
        ASSERT_NE(board, nullptr);
        bar = GameBar::create();
        ASSERT_NE(bar, nullptr);
        layer->addChild(board);
        layer->addChild(bar);
        G::GetInstance()->m_pGameBackground = board;
        G::GetInstance()->m_pGameBar = bar;
        // The mission manager is a singleton whose state carries over between tests, so it is
        // reset here and again in TearDown.
        MissionManager::GetInstance()->initMission();
    }
    void TearDown() override {
        G::GetInstance()->m_pGameBackground = nullptr;
        G::GetInstance()->m_pGameBar = nullptr;
        MissionManager::GetInstance()->initMission();
        SceneFixture::TearDown();
    }
    Board* board = nullptr;
    GameBar* bar = nullptr;
};

TEST_F(BoardFixture, EachSideHasItsRowOfFourteenDimMarks) {
    // Indexed by side: side 0 has its row at 1324, side 1 at 512. The warning row shares the
    // position of its mark row.
    const float rowY[2] = {1324, 512};
    for (int a : {0, 1}) {
        SCOPED_TRACE(a);
        ASSERT_NE(board->m_pRow[a], nullptr);
        EXPECT_EQ(board->m_pRow[a]->getPosition(), eng::Vec2(480, rowY[a]));
        EXPECT_EQ(board->m_pRow[a]->getContentSize(), eng::Size(960, 48));
        EXPECT_EQ(board->m_pWarnRow[a]->getPosition(), eng::Vec2(480, rowY[a]));
        for (int slot = 0; slot < Board::kSlots; ++slot) {
            eng::Sprite* box = board->m_pMarkBox[a][slot];
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->getParent(), board->m_pRow[a]);
            EXPECT_EQ(box->getPosition(), eng::Vec2(36.0f + 52 * slot, 24));
            EXPECT_FLOAT_EQ(box->getScale(), 0.5f);
            EXPECT_TRUE(endsWith(pictureOf(box), "qmImage/badak/mark_box.png"));
            // Picture files count from 1 and slots from 0, so slot 0 shows mark_1 and slot 13
            // shows mark_14.
            EXPECT_TRUE(endsWith(pictureOf(board->m_pMark[a][slot]), "mark_" + std::to_string(slot + 1) + ".png"));
            EXPECT_EQ(board->m_pMark[a][slot]->getPosition(), eng::Vec2(48, 48));
            EXPECT_EQ(board->m_pMark[a][slot]->getOpacity(), Board::kDim);
            // Only the four combinations and the mission can fail. Other boxes have no child with
            // kFailTag, so getChildByTag returns null there and its result must not be used
            // unchecked.
            const bool fail = (slot >= 4 && slot <= 7) || slot == 13;
            EXPECT_EQ(box->getChildByTag(Board::kFailTag) != nullptr, fail) << slot;
            EXPECT_FALSE(board->IsFailShown(a, slot));
            EXPECT_FALSE(board->IsCounterShown(a, slot));
        }
        // Each warning mark lies exactly over the mark it belongs to, by the slot formula 36 + 52
        // * slot: slot 4 gives 244, slot 7 gives 400 and slot 13 gives 712.
        const float warnX[Board::kWarnings] = {244, 296, 348, 400, 712};
        const char* warnPic[Board::kWarnings] = {"mark_5.png", "mark_6.png", "mark_7.png", "mark_8.png", "mark_14.png"};
        for (int w = 0; w < Board::kWarnings; ++w) {
            ASSERT_NE(board->m_pWarnMark[a][w], nullptr);
            EXPECT_EQ(board->m_pWarnMark[a][w]->getPosition(), eng::Vec2(warnX[w], 24));
            EXPECT_TRUE(endsWith(pictureOf(board->m_pWarnMark[a][w]), warnPic[w]));
            EXPECT_FALSE(board->IsWarningShown(a, w));
        }
        // A new board has its score box beyond the 960 wide row. It moves to x 848 with
        // init_back_ground or at the end of the animated start.
        EXPECT_EQ(board->m_pScoreBox[a]->getPosition(), eng::Vec2(1052, 24));
        EXPECT_EQ(board->MissionPicture(a), 14);
    }
}

// Each event is checked against the whole list of lit marks, so a mark lit by mistake in another
// slot or on the other side fails the test too.
TEST_F(BoardFixture, EventMarksLightOnlyTheirSlotOnTheGivenSide) {
    struct Case {
        const char* name;
        // The lambdas give every event the same signature; fn_check_kwang needs a count as well,
        // fixed at 3 here.
        std::function<void(Board&, int)> op;
        int slot;
    } cases[] = {
        {"go", [](Board& b, int a) { b.fn_check_go(a); }, 0},
        {"shake", [](Board& b, int a) { b.fn_check_shake(a); }, 1},
        {"stuck", [](Board& b, int a) { b.fn_check_BBuk(a); }, 2},
        {"brights", [](Board& b, int a) { b.fn_check_kwang(a, 3); }, 3},
        {"godori", [](Board& b, int a) { b.fn_check_godori(a); }, 4},
        {"grass", [](Board& b, int a) { b.fn_check_green(a); }, 5},
        {"blue", [](Board& b, int a) { b.fn_check_blue(a); }, 6},
        {"red", [](Board& b, int a) { b.fn_check_red(a); }, 7},
        {"bright penalty", [](Board& b, int a) { b.fn_check_bak_kwang(a); }, 8},
        {"seven animals", [](Board& b, int a) { b.fn_check_bak_mung(a); }, 9},
        {"junk penalty", [](Board& b, int a) { b.fn_check_bak_pee(a); }, 10},
        {"go penalty", [](Board& b, int a) { b.fn_check_bak_go(a); }, 11},
    };
    for (const Case& c : cases) {
        for (int a : {0, 1}) {
            SCOPED_TRACE(std::string(c.name) + " side " + std::to_string(a));
            // Dims what the previous pass lit; without it the list below would hold more than one
            // pair.
            board->init_back_ground();
            c.op(*board, a);
            EXPECT_EQ(litMarks(*board), (std::vector<std::pair<int, int>>{{a, c.slot}}));
            EXPECT_EQ(board->m_pMark[a][c.slot]->getOpacity(), Board::kLit);
        }
    }
    // Sides other than 0 and 1 change nothing.
    board->init_back_ground();
    // The values 9, -1 and 2 lie above, below and just past the valid sides. The side is used as
    // an array index, so it has to be checked before use.
    board->fn_check_bak_go(9);
    board->fn_check_red(-1);
    board->fn_check_alert_red(2);
    EXPECT_TRUE(litMarks(*board).empty());
    EXPECT_TRUE(shownWarnings(*board).empty());
}

TEST_F(BoardFixture, PenaltyMarksDimAgainWhenReleased) {
    struct Case {
        std::function<void(Board&, int)> check, release;
        int slot;
    } cases[] = {
        {[](Board& b, int a) { b.fn_check_bak_kwang(a); }, [](Board& b, int a) { b.fn_release_bak_kwang(a); }, 8},
        {[](Board& b, int a) { b.fn_check_bak_pee(a); }, [](Board& b, int a) { b.fn_release_bak_pee(a); }, 10},
        {[](Board& b, int a) { b.fn_check_bak_go(a); }, [](Board& b, int a) { b.fn_release_bak_go(a); }, 11},
    };
    for (const Case& c : cases) {
        board->init_back_ground();
        // Both sides are lit and only side 0 is released. Side 1 remaining in the list shows that
        // a release acts on its own row.
        c.check(*board, 0);
        c.check(*board, 1);
        c.release(*board, 0);
        EXPECT_EQ(litMarks(*board), (std::vector<std::pair<int, int>>{{1, c.slot}})) << c.slot;
    }
}

TEST_F(BoardFixture, BrightCounterShowsTheCountAndZeroForTheRainCase) {
    // A count of 2 stands for the rain case and reads "0"; from 3 on the text is the count itself.
    // The board is not reset between passes, so each call also has to replace the text of the one
    // before.
    for (auto [n, text] : std::vector<std::pair<int, std::string>>{{2, "0"}, {3, "3"}, {4, "4"}, {5, "5"}}) {
        board->fn_check_kwang(1, n);
        EXPECT_TRUE(board->IsCounterShown(1, Board::kSlotKwang));
        EXPECT_EQ(board->CounterText(1, Board::kSlotKwang), text) << n;
        // Reads the string of the label itself too, so the text reported by CounterText and the
        // text drawn cannot drift apart.
        EXPECT_EQ(board->m_pCounter[1][3]->GetLabel()->getString(), text);
        EXPECT_FALSE(board->IsCounterShown(0, Board::kSlotKwang));
    }
}

// A check or a release for one side hides the fail mark of that combination on both rows, but
// changes the lit state only on the given side.
TEST_F(BoardFixture, CombinationCheckAndReleaseClearTheFailMarksOfBothRows) {
    // The three arrays run in parallel: index i means the same combination in combos, checks and
    // releases, so a new entry has to go into all of them at the same place.
    const int combos[] = {Board::kSlotGodori, Board::kSlotGreen, Board::kSlotBlue, Board::kSlotRed};
    std::function<void(Board&, int)> checks[] = {
        [](Board& b, int a) { b.fn_check_godori(a); }, [](Board& b, int a) { b.fn_check_green(a); },
        [](Board& b, int a) { b.fn_check_blue(a); }, [](Board& b, int a) { b.fn_check_red(a); }};
    std::function<void(Board&, int)> releases[] = {
        [](Board& b, int a) { b.fn_release_godori(a); }, [](Board& b, int a) { b.fn_release_green(a); },
        [](Board& b, int a) { b.fn_release_blue(a); }, [](Board& b, int a) { b.fn_release_red(a); }};
    for (int i = 0; i < 4; ++i) {
        const int slot = combos[i];
        SCOPED_TRACE(slot);
        for (int a : {0, 1})
            board->m_pMarkBox[a][slot]->getChildByTag(Board::kFailTag)->setVisible(true);
        // Called for side 1 only, yet the fail mark of side 0, made visible by hand above, must
        // vanish as well.
        checks[i](*board, 1);
        EXPECT_FALSE(board->IsFailShown(0, slot));
        EXPECT_FALSE(board->IsFailShown(1, slot));
        EXPECT_TRUE(board->IsLit(1, slot));

        // The check has just hidden the fail marks, so they are shown again; otherwise the release
        // would have nothing to clear and the test would prove nothing.
        for (int a : {0, 1})
            board->m_pMarkBox[a][slot]->getChildByTag(Board::kFailTag)->setVisible(true);
        releases[i](*board, 1); // no warning was shown (no turn engines): no fail mark
        EXPECT_FALSE(board->IsFailShown(0, slot));
        EXPECT_FALSE(board->IsFailShown(1, slot));
        // The mark was lit by the check above, so this shows that the release dims it.
        EXPECT_FALSE(board->IsLit(1, slot));
    }
}

// No reset is needed between passes, since each one ends by proving that no warning is left. The
// numbers 0 to 3 are warning indexes, which follow slots 4 to 7.
TEST_F(BoardFixture, WarningMarksFollowTheirCheckAndRelease) {
    struct Case {
        std::function<void(Board&, int)> check, release;
        int warning;
    } cases[] = {
        {[](Board& b, int a) { b.fn_check_alert_godori(a); }, [](Board& b, int a) { b.fn_release_alert_godori(a); }, 0},
        {[](Board& b, int a) { b.fn_check_alert_green(a); }, [](Board& b, int a) { b.fn_release_alert_green(a); }, 1},
        {[](Board& b, int a) { b.fn_check_alert_blue(a); }, [](Board& b, int a) { b.fn_release_alert_blue(a); }, 2},
        {[](Board& b, int a) { b.fn_check_alert_red(a); }, [](Board& b, int a) { b.fn_release_alert_red(a); }, 3},
    };
    for (const Case& c : cases) {
        for (int a : {0, 1}) {
            c.check(*board, a);
            EXPECT_EQ(shownWarnings(*board), (std::vector<std::pair<int, int>>{{a, c.warning}}));
            c.release(*board, a);
            EXPECT_TRUE(shownWarnings(*board).empty());
        }
    }
}

// Visibility of a warning row and of its marks are separate things. The blinking switches the
// whole row, so a warning can be set while its row is hidden.
TEST_F(BoardFixture, TurnStartShowsTheRowsAndBlinksTheWarningRows) {
    board->init_back_ground();
    for (int a : {0, 1}) {
        EXPECT_FALSE(board->m_pRow[a]->isVisible());
        EXPECT_FALSE(board->m_pWarnRow[a]->isVisible());
    }
    board->TurnStart();
    // One frame is run before the rows are checked, so that whatever TurnStart has scheduled can
    // take effect.
    step();
    for (int a : {0, 1})
        EXPECT_TRUE(board->m_pRow[a]->isVisible());
    // Over two seconds each warning row is both shown and hidden, repeatedly.
    int changes[2] = {0, 0};
    // Starting from the current state keeps the first frame from being counted as a change when
    // nothing has changed.
    bool last[2] = {board->m_pWarnRow[0]->isVisible(), board->m_pWarnRow[1]->isVisible()};
    for (int i = 0; i < framesFor(2.0f); ++i) {
        step();
        for (int a : {0, 1}) {
            bool v = board->m_pWarnRow[a]->isVisible();
            // The comparison adds 1 for each frame in which the visibility differs from the frame
            // before, so one full blink, off and on again, counts as 2.
            changes[a] += v != last[a];
            last[a] = v;
        }
    }
    // Six changes mean at least three full blinks in two seconds. It is a lower bound, so the test
    // does not depend on the exact frame at which a blink begins.
    EXPECT_GE(changes[0], 6);
    EXPECT_GE(changes[1], 6);

    // A new round stops the blinking: the warning rows stay hidden until the next deal ends.
    board->init_back_ground();
    for (int i = 0; i < framesFor(1.5f); ++i) {
        // Visibility is tested after every frame and not just at the end, since a blink still
        // running could happen to be hidden at the last frame. ASSERT stops at the first bad
        // frame.
        step();
        ASSERT_FALSE(board->m_pWarnRow[0]->isVisible());
        ASSERT_FALSE(board->m_pWarnRow[1]->isVisible());
    }
}

TEST_F(BoardFixture, PlainRoundStartReturnsEveryMarkToItsDimState) {
    // Sets up a mixture of state on both sides: plain marks, marks with counters, a combination, a
    // penalty and a warning. One init_back_ground has to undo it all.
    for (int a : {0, 1}) {
        board->fn_check_go(a);
        board->fn_check_kwang(a, 4);
        board->fn_check_red(a);
        board->fn_check_bak_pee(a);
        board->fn_check_bak_mung(a);
        board->fn_check_alert_blue(a);
    }
    // With a count above zero the drawn-round mark would be lit after the reset and the empty list
    // below could not hold.
    G::GetInstance()->m_iNagariCount = 0;
    board->init_back_ground();
    EXPECT_TRUE(litMarks(*board).empty());
    EXPECT_TRUE(shownWarnings(*board).empty());
    for (int a : {0, 1}) {
        for (int slot = 0; slot < Board::kSlots; ++slot)
            EXPECT_FALSE(board->IsCounterShown(a, slot)) << slot;
        EXPECT_EQ(board->m_pScoreBox[a]->getPosition(), eng::Vec2(848, 24));
    }

    // After a drawn round the drawn-round mark is lit on both rows.
    G::GetInstance()->m_iNagariCount = 1;
    board->init_back_ground();
    EXPECT_EQ(litMarks(*board), (std::vector<std::pair<int, int>>{{0, 12}, {1, 12}}));
    EXPECT_TRUE(board->IsCounterShown(0, Board::kSlotNagari));
    EXPECT_TRUE(board->IsCounterShown(1, Board::kSlotNagari));
    G::GetInstance()->m_iNagariCount = 0;
}

// The scale picks the picture and completion picks the state: a complete mission lights the mark,
// an incomplete one leaves it dim and shows the warning.
TEST_F(BoardFixture, MissionMarkFollowsTheMission) {
    MissionManager* m = MissionManager::GetInstance();
    struct Case {
        // Scale to picture: 1 gives 14, 2 gives 15, 3 gives 16, 4 gives 17, 8 gives 19, 20 gives
        // 20, 40 gives 21 and 80 gives 22. Scale 6 has no picture of its own and keeps the plain
        // 14.
        int scale;
        bool complete;
        int picture;
        bool lit, warning;
    } cases[] = {
        {1, false, 14, false, true},  {2, false, 15, false, true}, {2, true, 15, true, false},
        {3, true, 16, true, false},   {4, true, 17, true, false},  {6, true, 14, true, false},
        {8, true, 19, true, false},   {20, true, 20, true, false}, {40, true, 21, true, false},
        {80, false, 22, false, true},
    };
    for (const Case& c : cases) {
        for (int a : {0, 1}) {
            SCOPED_TRACE("scale " + std::to_string(c.scale) + " side " + std::to_string(a));
            board->init_back_ground();
            // fn_check_mission changes nothing while the mission is inactive, so the flag must be
            // set before the call.
            m->m_bActive = true;
            (a == 1 ? m->m_iUserScale : m->m_iComScale) = c.scale;
            m->m_bComplete = c.complete;
            board->fn_check_mission(a);
            EXPECT_EQ(board->MissionPicture(a), c.picture);
            EXPECT_TRUE(endsWith(pictureOf(board->m_pMark[a][13]), "mark_" + std::to_string(c.picture) + ".png"));
            EXPECT_EQ(board->IsLit(a, 13), c.lit);
            EXPECT_EQ(board->IsWarningShown(a, Board::kWarnMission), c.warning);
            EXPECT_FALSE(board->IsWarningShown(1 - a, Board::kWarnMission));
            // The scale was set for one side only; the other row has to keep the plain picture 14.
            EXPECT_EQ(board->MissionPicture(1 - a), 14);
            // Clears scale, completion and the active flag, so the next side does not start with
            // the scale just set for this one.
            m->initMission();
        }
    }
}

// Follows one mark through its states on side 1: running with picture 17 and a warning, then
// blocked, then released.
TEST_F(BoardFixture, BlockedMissionShowsTheFailMarkOnceAndReleaseClearsIt) {
    MissionManager* m = MissionManager::GetInstance();
    m->m_bActive = true;
    m->m_iUserScale = 4;
    m->m_bComplete = false;
    board->fn_check_mission(1);
    EXPECT_EQ(board->MissionPicture(1), 17);
    EXPECT_TRUE(board->IsWarningShown(1, Board::kWarnMission));

    // Being blocked overrides the scale: the picture goes from 17 back to 14, the mark is lit with
    // its fail mark on top and the warning goes out.
    m->m_bUserBlocked = true;
    board->fn_check_mission(1);
    EXPECT_EQ(board->MissionPicture(1), 14);
    EXPECT_TRUE(board->IsLit(1, 13));
    EXPECT_TRUE(board->IsFailShown(1, 13));
    EXPECT_FALSE(board->IsWarningShown(1, Board::kWarnMission));
    EXPECT_FALSE(board->IsFailShown(0, 13));

    // Inactive missions change nothing.
    m->m_bActive = false;
    board->fn_release_mission(0);
    // An active mission with scale 8 would show picture 19. The picture staying at 14 proves that
    // the call was ignored.
    m->m_iComScale = 8;
    board->fn_check_mission(0);
    EXPECT_EQ(board->MissionPicture(0), 14);
    EXPECT_FALSE(board->IsLit(0, 13));

    // The mission is still inactive here, yet the release has to clear side 1: a mark left from a
    // mission that has ended must not remain on the board.
    board->fn_release_mission(1);
    EXPECT_EQ(board->MissionPicture(1), 14);
    EXPECT_FALSE(board->IsFailShown(1, 13));
    EXPECT_FALSE(board->IsLit(1, 13));
    EXPECT_FALSE(board->IsWarningShown(1, Board::kWarnMission));
}

TEST_F(BoardFixture, AnimatedRoundStartFliesTheMarksInAndThenDimsThem) {
    // Switched on only so that the reset made by start_ani_background can be seen.
    MissionManager::GetInstance()->m_bActive = true;
    board->start_ani_background();
    EXPECT_FALSE(MissionManager::GetInstance()->m_bActive) << "the mission was not reset";
    step();
    for (int a : {0, 1}) {
        // During the flight the score boxes wait to the right of x 1000, while the mark boxes are
        // still left of their slots and fully lit.
        EXPECT_EQ(board->m_pScoreBox[a]->getPositionX() > 1000, true);
        for (int slot = 0; slot < Board::kSlots; ++slot) {
            EXPECT_TRUE(board->IsLit(a, slot));
            EXPECT_LT(board->m_pMarkBox[a][slot]->getPositionX(), board->SlotPosition(slot).x);
        }
    }
    // Box i lands after 1.27 - 0.09 i seconds: the last box first.
    const double start = now() - kFrame;
    // The value -1 means "not landed yet", so only the first frame on which a box reaches its slot
    // is recorded. A box that never lands keeps -1 and fails the comparison below.
    std::vector<double> landed(Board::kSlots, -1);
    // The limit lies between the last landing at 1.27 s and the dimming at 1.47 s, so the marks
    // can still be found lit after the loop.
    while (now() - start < 1.35) {
        step();
        for (int slot = 0; slot < Board::kSlots; ++slot)
            if (landed[slot] < 0 && board->m_pMarkBox[1][slot]->getPosition() == board->SlotPosition(slot))
                landed[slot] = now() - start;
    }
    for (int slot = 0; slot < Board::kSlots; ++slot) {
        // By the formula box 0 lands at 1.27 s and box 13 at 1.27 - 1.17 = 0.10 s. Landings are
        // seen only at frame ends, hence the tolerance of two and a half frames.
        EXPECT_NEAR(landed[slot], 1.27 - 0.09 * slot, 2.5 * kFrame) << slot;
        // 1080 degrees are three full turns, so a landed box stands upright.
        EXPECT_NEAR(board->m_pMarkBox[1][slot]->getRotation(), 1080.0f, 0.01f) << slot;
    }
    for (int a : {0, 1})
        EXPECT_EQ(board->m_pScoreBox[a]->getPosition(), eng::Vec2(848, 24));
    // Two rows of 14 marks make 28: none has been dimmed yet.
    EXPECT_EQ(litMarks(*board).size(), 28u) << "dimmed before 1.47 s";
    // Takes the time from about 1.35 s to about 1.85 s, well past the dimming.
    step(framesFor(0.5f));
    EXPECT_TRUE(litMarks(*board).empty());
    for (int a : {0, 1})
        for (int slot = 0; slot < Board::kSlots; ++slot)
            EXPECT_EQ(board->m_pMark[a][slot]->getOpacity(), 50);
}

TEST_F(BoardFixture, PlainStartDuringTheAnimationStopsIt) {
    board->start_ani_background();
    // At 0.5 s boxes 9 to 13 have landed (box 9 at 0.46 s) and boxes 0 to 8 are still flying (box
    // 8 at 0.55 s), so the plain start meets both kinds.
    step(framesFor(0.5f));
    board->init_back_ground();
    // Runs past the time at which the animation would have ended, so a movement or dimming step
    // that was not stopped would have had its chance to disturb the marks.
    step(framesFor(1.5f));
    for (int slot = 0; slot < Board::kSlots; ++slot) {
        EXPECT_EQ(board->m_pMarkBox[0][slot]->getPosition(), board->SlotPosition(slot));
        EXPECT_FALSE(board->IsLit(0, slot));
    }
}

// The number in the setting becomes the number in the file name. Both values are set explicitly,
// so the result does not depend on the setting the board was created with.
TEST_F(BoardFixture, TablePictureFollowsTheBackgroundSetting) {
    ASSERT_NE(board->m_pBackground, nullptr);
    G::GetInstance()->m_i배경설정 = 1;
    board->fn_change_bg();
    const std::string first = pictureOf(board->m_pBackground);
    EXPECT_TRUE(endsWith(first, "qmImage/badak/bg1.jpg"));
    G::GetInstance()->m_i배경설정 = 2;
    board->fn_change_bg();
    EXPECT_TRUE(endsWith(pictureOf(board->m_pBackground), "qmImage/badak/bg2.jpg"));
}

// --- game bar ---------------------------------------------------------------------------

TEST(GameBarText, RecordShowsTheRateInHundredthsWithTwoDigits) {
    // The rate is cut off, not rounded: 2 of 3 is 66.666 and reads 66.66. With no games there is
    // nothing to divide by and the rate is 0.00. Two counters of 2000000000 add up to more than 32
    // bits signed can hold, so the sum needs a wider type, as does the scaling to hundredths.
    struct Case {
        int32_t wins, losses;
        const char* text;
    } cases[] = {
        {2, 1, "2승 / 1패 (66.66%)"},
        {1, 19, "1승 / 19패 (5.00%)"},
        {0, 0, "0승 / 0패 (0.00%)"},
        {3, 0, "3승 / 0패 (100.00%)"},
        {0, 7, "0승 / 7패 (0.00%)"},
        {1, 999, "1승 / 999패 (0.10%)"},
        {2000000000, 2000000000, "2000000000승 / 2000000000패 (50.00%)"},
        // A record's counters below 0 count as none.
        {10, -5, "10승 / 0패 (100.00%)"},
        {-3, 4, "0승 / 4패 (0.00%)"},
        {INT32_MIN, INT32_MIN, "0승 / 0패 (0.00%)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameBar::RecordText(c.wins, c.losses), c.text);
}

TEST_F(BoardFixture, GameBarShowsLevelRecordAndBothBalances) {
    G* g = G::GetInstance();
    g->m_i승리 = 2;
    g->m_i패배 = 1;
    g->m_i유저레벨 = 7;
    g->m_l유저머니 = 12345678;
    g->m_l컴머니 = 100000000;
    // Fills the two labels from the values in G, so those have to be set first. The money is read
    // after Update.
    bar->Init_GameBar();
    ASSERT_NE(bar->m_pLabel[0], nullptr);
    ASSERT_NE(bar->m_pLabel[1], nullptr);
    EXPECT_EQ(bar->m_pLabel[0]->getString(), "2승 / 1패 (66.66%)");
    EXPECT_EQ(bar->m_pLabel[1]->getString(), "레벨 7 (점" + g->fn_SeedString() + ")");
    board->Update(); // also updates the bar
    // Amounts are grouped by powers of 10000: 12345678 is 1234만 and 5678, while 100000000 is
    // exactly 1억 and its empty lower groups are left out. The final <s> is one more glyph, so the
    // first text is 10 glyphs of width 30 and starts at 914 - 300 = 614.
    EXPECT_EQ(readGlyphs(bar->m_pMoney[0]).text, "1234만5678<s>");
    EXPECT_EQ(readGlyphs(bar->m_pMoney[1]).text, "1억<s>");
    // Right-aligned on x 914 of its bar.
    EXPECT_FLOAT_EQ(bar->m_pMoney[0]->getPositionX(), 914.0f - (8 * 30 + 30 + 30));

    // The amount splits into 123억, 4567만 and 8901; the last group is dropped without rounding.
    g->m_l유저머니 = 12345678901LL; // two unit groups at most
    bar->Update();
    EXPECT_EQ(readGlyphs(bar->m_pMoney[0]).text, "123억4567만<s>");
}

// Bar 0 rises from -20 to 20 and bar 1 comes down from 1630 to 1580. Both start positions have to
// be in place before the first frame, or the bars would flash up at their old place.
TEST_F(BoardFixture, GameBarSlidesInFromOutsideTheScreen) {
    bar->start_ani_game_bar();
    EXPECT_EQ(bar->m_pBar[0]->getPosition(), eng::Vec2(480, -20));
    EXPECT_EQ(bar->m_pBar[1]->getPosition(), eng::Vec2(480, 1630));
    // Halfway through, the bar must be strictly between its two ends, which rules out a jump to
    // the final position.
    step(framesFor(0.15f));
    EXPECT_GT(bar->m_pBar[0]->getPositionY(), -20.0f);
    EXPECT_LT(bar->m_pBar[0]->getPositionY(), 20.0f);
    // Together with the first wait this makes about 0.32 s, by which time both bars must rest
    // exactly on their final positions.
    step(framesFor(0.17f));
    EXPECT_EQ(bar->m_pBar[0]->getPosition(), eng::Vec2(480, 20));
    EXPECT_EQ(bar->m_pBar[1]->getPosition(), eng::Vec2(480, 1580));
}

} // namespace
