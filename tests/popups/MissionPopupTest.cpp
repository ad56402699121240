// The mission popup's pictures and marks by mission, the turn-end animation of new marks
// with their sounds, and its closing by timer, tap and back key; the big-game offer with its
// drawn multiplier, acceptance and the rewarded advertisement.
#include <string>
#include <vector>

#include "PopupTestSupport.h"
#include "bridge/JNI_RewardAds.h"
#include "popups/CPopup_BigGame.h"
#include "popups/CPopup_Mission.h"
#include "popups/PopupCommon.h"
#include "round/MissionManager.h"

using namespace popuptest;

namespace {

// Works on the one MissionManager that the popup reads its mission from. SetUp copies it and puts
// the five card slots into a neutral state, a test then fills in its mission, and TearDown writes
// the copy back, so that no mission leaks into a later test.
class MissionPopupTest : public PopupFixture {
  protected:
    void SetUp() override {
        PopupFixture::SetUp();
        mission = MissionManager::GetInstance();
        saved = *mission;
        // 9 stands for a card not yet decided, which gets no mark; 1 means achieved and 0 failed.
        // The new-result flags are cleared too, so a test sees an animated mark only where it sets
        // one.
        for (int i = 0; i < 5; ++i) {
            mission->m_aiMissionCard[i] = 0;
            mission->m_iCardResult[i] = 9;
            mission->m_bNewResult[i] = false;
        }
    }
    void TearDown() override {
        *mission = saved;
        PopupFixture::TearDown();
    }
    // Type 2 is the mission to collect named cards. `results` is indexed by the length of `cards`,
    // so it must be at least as long, and neither may exceed the five slots. Slots beyond the list
    // keep what SetUp or the test gave them.
    void cardMission(std::vector<int> cards, std::vector<int> results) {
        mission->m_iMissionType = 2;
        for (size_t i = 0; i < cards.size(); ++i) {
            mission->m_aiMissionCard[i] = cards[i];
            mission->m_iCardResult[i] = results[i];
        }
    }
    // Clears `closes` first, so that in a loop each popup is judged by its own reports alone. The
    // null check is an EXPECT because googletest's fatal assertions cannot be used in a function
    // that returns a value.
    CPopup_Mission* make(bool animate) {
        closes.clear();
        auto* popup = CPopup_Mission::create(animate, [this](int v) { closes.push_back(v); });
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    MissionManager* mission = nullptr;
    // Given a copy at construction just to have a value; SetUp overwrites it with the state that
    // TearDown restores.
    MissionManager saved = *MissionManager::GetInstance();
    std::vector<int> closes;
};

// One card of each kind in one mission: card 5 achieved, card 18 failed, card 30 still open.
TEST_F(MissionPopupTest, CardMissionMarksAchievedAndFailedCards) {
    cardMission({5, 18, 30}, {1, 0, 9});
    CPopup_Mission* popup = make(false);
    eng::Node* box = popup->m_pBox;
    EXPECT_TRUE(EndsWith(PictureOf(box), "badak/mission_box.png"));
    EXPECT_EQ(box->getPosition(), eng::Vec2(704, 692));
    EXPECT_EQ(Pictures(box, "badak/mission_text10.png").size(), 1u);
    EXPECT_EQ(Pictures(box, "badak/multiple9.png").size(), 1u);

    const char* cards[] = {"card/05.png", "card/18.png", "card/30.png"};
    // Three cards stand 96 apart around the centre 244 of the row: 148, 244, 340.
    const float xs[] = {148, 244, 340};
    for (int i = 0; i < 3; ++i) {
        auto found = Pictures(box, cards[i]);
        ASSERT_EQ(found.size(), 1u) << cards[i];
        EXPECT_EQ(found[0]->getPosition(), eng::Vec2(xs[i], 118));
        EXPECT_FLOAT_EQ(found[0]->getScale(), 0.4f);
    }
    // A failed card carries two pictures at its own place, the dimming blind and the cross, so
    // both are expected at 244; the achieved card has the circle alone.
    auto o = Pictures(box, "badak/mark_o.png");
    auto x = Pictures(box, "badak/mark_x.png");
    auto blind = Pictures(box, "card/blind.png");
    ASSERT_EQ(o.size(), 1u);
    ASSERT_EQ(x.size(), 1u);
    ASSERT_EQ(blind.size(), 1u);
    EXPECT_EQ(o[0]->getPosition(), eng::Vec2(148, 118));
    EXPECT_EQ(x[0]->getPosition(), eng::Vec2(244, 118));
    EXPECT_EQ(blind[0]->getPosition(), eng::Vec2(244, 118));
    // The marks are kept by card slot and not packed together, so the open third card leaves a
    // null entry that code walking the array has to expect.
    EXPECT_EQ(popup->m_apMark[0], o[0]);
    EXPECT_EQ(popup->m_apMark[1], x[0]);
    EXPECT_EQ(popup->m_apMark[2], nullptr) << "an open card has no mark";
    EXPECT_FALSE(popup->m_abFailed[0]);
    EXPECT_TRUE(popup->m_abFailed[1]);
    EXPECT_FALSE(popup->m_abFailed[2]);
}

// Each row's `xs` gives both the places and the number of cards. All rows are centred on 244:
// three or four cards stand 96 apart, while five are moved closer, to 86. Scales 2, 5 and 7 share
// multiple9.png, so the title has to tell those classes apart.
TEST_F(MissionPopupTest, ClassMissionPicturesAndCardRows) {
    struct Case {
        int missionClass, classScale;
        const char *title, *scale;
        std::vector<float> xs;
    } cases[] = {
        {1, 2, "mission_text18.png", "multiple9.png", {148, 244, 340}},
        {2, 3, "mission_text15.png", "multiple10.png", {148, 244, 340}},
        {3, 4, "mission_text12.png", "multiple11.png", {148, 244, 340}},
        {4, 6, "mission_text13.png", "multiple12.png", {148, 244, 340}},
        {5, 5, "mission_text14.png", "multiple9.png", {148, 244, 340}},
        {6, 8, "mission_text11.png", "multiple13.png", {148, 244, 340}},
        {7, 7, "mission_text16.png", "multiple9.png", {100, 196, 292, 388}},
        {8, 8, "mission_text17.png", "multiple13.png", {72, 158, 244, 330, 416}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.missionClass);
        mission->m_iMissionType = 1;
        mission->m_iMissionClass = c.missionClass;
        mission->m_iClassScale = c.classScale;
        // All five slots are filled, with cards 1, 5, 9, 13 and 17, even for classes of three. The
        // popup must take the number of cards from the class and not from the slots in use. The
        // cards differ, so each picture can be found once at most.
        for (int i = 0; i < 5; ++i)
            mission->m_aiMissionCard[i] = 1 + 4 * i;
        CPopup_Mission* popup = make(false);
        EXPECT_EQ(Pictures(popup->m_pBox, std::string("badak/") + c.title).size(), 1u);
        EXPECT_EQ(Pictures(popup->m_pBox, std::string("badak/") + c.scale).size(), 1u);
        EXPECT_EQ(popup->m_iCardCount, (int)c.xs.size());
        for (size_t i = 0; i < 5; ++i) {
            auto found = Pictures(popup->m_pBox, "card/" + popup::CardFile(1 + 4 * (int)i));
            if (i < c.xs.size()) {
                ASSERT_EQ(found.size(), 1u) << i;
                EXPECT_EQ(found[0]->getPosition(), eng::Vec2(c.xs[i], 118));
            } else {
                EXPECT_TRUE(found.empty()) << i;
            }
        }
    }
}

// The card pictures are named by two-digit numbers ("%02d.png").
TEST(PopupCardFile, NamesTheCardsPicture) {
    // The width of two is a minimum that counts the sign: 100 keeps its three digits, and -1
    // already fills both places, so it gets no zero.
    const std::pair<int, const char*> cases[] = {{1, "01.png"},    {9, "09.png"},  {10, "10.png"},
                                                 {48, "48.png"},   {51, "51.png"}, {0, "00.png"},
                                                 {100, "100.png"}, {-1, "-1.png"}, {-12, "-12.png"}};
    for (const auto& [card, name] : cases)
        EXPECT_EQ(popup::CardFile(card), name) << card;
}

// A type 3 mission takes its multiplier from G and not from the mission's own scale. The six
// values are the big game's three draws 2, 4 and 8 and the same three times ten, as they stand
// after a watched advertisement.
TEST_F(MissionPopupTest, ForcedMissionShowsOnlyTheMultiplierMark) {
    struct Case {
        int scale;
        const char* mark;
    } cases[] = {
        {2, "mark_multiple_1.png"},  {4, "mark_multiple_2.png"},  {8, "mark_multiple_3.png"},
        {20, "mark_multiple_4.png"}, {40, "mark_multiple_5.png"}, {80, "mark_multiple_6.png"},
    };
    mission->m_iMissionType = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        G::GetInstance()->m_iBigGameScale = c.scale;
        CPopup_Mission* popup = make(false);
        auto marks = Pictures(popup->m_pBox, std::string("popup/") + c.mark);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_EQ(marks[0]->getPosition(), eng::Vec2(244, 128));
        EXPECT_FLOAT_EQ(marks[0]->getScale(), 0.8f);
        EXPECT_EQ(popup->m_pBox->getChildrenCount(), 1) << "no cards, no title";
    }
}

// The first card was decided in an earlier turn, so its flag stays false and its mark has to stand
// at full size while the two others grow.
TEST_F(MissionPopupTest, OnlyMarksDecidedThisTurnAnimateAndSound) {
    cardMission({5, 18, 30}, {1, 0, 1});
    mission->m_bNewResult[1] = true; // failed this turn
    mission->m_bNewResult[2] = true; // achieved this turn
    CPopup_Mission* popup = make(true);
    show(popup);
    // Opening takes 0.25 s. Two frames more bring the popup into state 1 with the new marks just
    // beginning to grow, so they are still under half size although both sounds have been played.
    // Another 0.25 s completes them.
    advance(0.25f + 2 * kFrame);
    ASSERT_EQ(popup->m_iState, 1);
    EXPECT_FLOAT_EQ(popup->m_apMark[0]->getScale(), 1.0f) << "decided earlier: shown still";
    EXPECT_LT(popup->m_apMark[1]->getScale(), 0.5f);
    EXPECT_LT(popup->m_apMark[2]->getScale(), 0.5f);
    EXPECT_EQ(soundCount("eff_mission_x.mp3"), 1);
    EXPECT_EQ(soundCount("eff_mission_o.mp3"), 1);
    EXPECT_EQ(soundCount("eff_popup.mp3"), 1);
    advance(0.25f);
    EXPECT_FLOAT_EQ(popup->m_apMark[1]->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(popup->m_apMark[2]->getScale(), 1.0f);
}

// The new-result flag is set here as well, which shows that the flag alone starts nothing when the
// popup was created without animation.
TEST_F(MissionPopupTest, WithoutAnimationNoMarkMovesOrSounds) {
    cardMission({5, 18, 30}, {1, 0, 1});
    mission->m_bNewResult[1] = true;
    CPopup_Mission* popup = make(false);
    show(popup);
    advance(0.25f + 2 * kFrame);
    EXPECT_FLOAT_EQ(popup->m_apMark[1]->getScale(), 1.0f);
    EXPECT_EQ(soundCount("eff_mission_x.mp3"), 0);
    EXPECT_EQ(soundCount("eff_mission_o.mp3"), 0);
}

TEST_F(MissionPopupTest, ClosesByItselfAfterOneAndAHalfSecondsOpen) {
    cardMission({5, 18, 30}, {9, 9, 9});
    show(make(false));
    // The time runs from the popup's entry into the scene, so it includes the 0.25 s of opening:
    // 1.75 s in all, with a tolerance of three frames. Had it never closed, the wait would end at
    // 5 s and the check on `closes` would fail.
    const float t = advanceUntil([this] { return !closes.empty(); }, 5.0f);
    EXPECT_EQ(closes, std::vector<int>{3});
    EXPECT_NEAR(t, 0.25f + 1.5f, 0.05f);
    EXPECT_EQ(open("CPopup_Mission"), nullptr);
}

TEST_F(MissionPopupTest, TapOrBackKeyWhenOpenClosesAtOnceButNotWhileOpening) {
    cardMission({5, 18, 30}, {9, 9, 9});
    for (bool useKey : {false, true}) {
        SCOPED_TRACE(useKey ? "back key" : "tap");
        CPopup_Mission* popup = make(false);
        show(popup);
        // 0.1 s lies inside the 0.25 s of opening, so this input must be dropped and not kept for
        // later. After the step and 0.3 s more the popup is open, still far from its own 1.5 s
        // timer.
        advance(0.1f);
        useKey ? backKey() : tap({704, 692});
        step();
        EXPECT_TRUE(closes.empty()) << "still opening";
        advance(0.3f);
        ASSERT_EQ(popup->m_iState, 1);
        useKey ? backKey() : tap({100, 100}); // anywhere
        // Checked without a frame in between: the close is reported within the dispatch of the tap
        // or key itself.
        EXPECT_EQ(closes, std::vector<int>{3});
        EXPECT_EQ(open("CPopup_Mission"), nullptr);
        // Longer than the 1.5 s timer, so a timer that outlived the popup would add a second value
        // to `closes`.
        advance(2.0f);
        EXPECT_EQ(closes, std::vector<int>{3}) << "the timer is gone";
    }
    // The popup has to swallow the touches it ignores while opening as well as the one that closes
    // it; none may reach the node beneath.
    EXPECT_EQ(underTouches, 0);
}

// ---- big game ----

class BigGameTest : public PopupFixture {
  protected:
    // Returns the offer once it is open and accepts input. The draw has already happened in
    // create(), so a test that needs the drawn multiplier reads it from G afterwards.
    CPopup_BigGame* openOffer() {
        results.clear();
        auto* popup = CPopup_BigGame::create([this](int v) { results.push_back(v); });
        EXPECT_NE(popup, nullptr);
        show(popup);
        advance(0.4f);
        EXPECT_EQ(popup->m_iState, 1);
        return popup;
    }
    // Finds a button by the value it reports: 0 accepts the offer, 1 asks for the advertisement.
    // Without such a button the check fails and the point stays at its default.
    eng::Vec2 button(CPopup_BigGame* popup, int value) {
        eng::Vec2 p;
        EXPECT_TRUE(popup->ButtonCenterForValue(value, &p));
        return p;
    }
    std::vector<int> results;
};

TEST_F(BigGameTest, DrawnMultiplierIsStoredAndShownWithItsAdvertisementButton) {
    struct Offer {
        int scale;
        const char *mark, *button;
    };
    const Offer offers[] = {
        {2, "mark_multiple_1.png", "pop_btn26.png"},
        {4, "mark_multiple_2.png", "pop_btn27.png"},
        {8, "mark_multiple_3.png", "pop_btn28.png"},
    };
    int seen[3] = {};
    // Fixed seeds make the draws repeatable, and thirty of them are enough to bring up each of the
    // three offers, which `seen` checks at the end.
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        TxUtil::SetRandomSeed(seed);
        auto* popup = CPopup_BigGame::create([](int) {});
        ASSERT_NE(popup, nullptr);
        // These bounds must be asserted before the draw is used, since m_iDraw - 1 indexes both
        // `offers` and `seen`.
        ASSERT_GE(popup->m_iDraw, 1);
        ASSERT_LE(popup->m_iDraw, 3);
        const Offer& o = offers[popup->m_iDraw - 1];
        ++seen[popup->m_iDraw - 1];
        EXPECT_EQ(G::GetInstance()->m_iBigGameScale, o.scale);
        auto marks = Pictures(popup, std::string("popup/") + o.mark);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_FLOAT_EQ(marks[0]->getScale(), 1.5f);
        EXPECT_TRUE(EndsWith(PictureOf(popup->m_pAdButton), std::string("popup/") + o.button));
        EXPECT_TRUE(EndsWith(PictureOf(popup->m_pAcceptButton), "popup/pop_btn25.png"));
        EXPECT_NE(LabelWithText(popup, "미션"), nullptr);
    }
    for (int n : seen)
        EXPECT_GT(n, 0) << "each of the three multipliers is drawn";
}

TEST_F(BigGameTest, AcceptKeepsTheDrawnMultiplier) {
    CPopup_BigGame* popup = openOffer();
    // No seed is set, so the multiplier may be any of the three; the test compares with what
    // create() stored and not with a constant.
    const int drawn = G::GetInstance()->m_iBigGameScale;
    EXPECT_EQ(soundCount("eff_popup5.mp3"), 1);
    EXPECT_EQ(soundCount("eff_popup.mp3"), 0);
    tap(button(popup, 0));
    advance(0.4f);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(G::GetInstance()->m_iBigGameScale, drawn);
    EXPECT_EQ(open("CPopup_BigGame"), nullptr);
    EXPECT_EQ(callCount("ShowVideoAD"), 0);
}

TEST_F(BigGameTest, WatchedAdvertisementRaisesTheMultiplierTenfold) {
    (*bools)["isNetwork"] = true;
    CPopup_BigGame* popup = openOffer();
    const int drawn = G::GetInstance()->m_iBigGameScale;
    tap(button(popup, 1));
    EXPECT_EQ(popup->m_iState, CPopup_BigGame::kWaitingForAd);
    tap(button(popup, 1)); // while loading: ignored
    tap(button(popup, 0));
    EXPECT_EQ(callCount("ShowVideoAD"), 1);
    // Half a second without an answer: the popup has no result of its own while it waits for the
    // advertisement.
    advance(0.5f);
    EXPECT_TRUE(results.empty());
    // The test plays the Java side here and reports the outcome itself: 0 is a watched
    // advertisement, which turns a drawn 4 into 40. The failure test passes 5.
    JNI_RewardAds::GetInstance()->onResult(0);
    advance(0.5f);
    EXPECT_EQ(results, std::vector<int>{1});
    EXPECT_EQ(G::GetInstance()->m_iBigGameScale, drawn * 10);
    EXPECT_EQ(open("CPopup_BigGame"), nullptr);
}

TEST_F(BigGameTest, FailedAdvertisementReturnsToTheChoice) {
    (*bools)["isNetwork"] = true;
    CPopup_BigGame* popup = openOffer();
    const int drawn = G::GetInstance()->m_iBigGameScale;
    tap(button(popup, 1));
    JNI_RewardAds::GetInstance()->onResult(5);
    advance(0.5f);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(popup->m_iState, 1);
    EXPECT_EQ(G::GetInstance()->m_iBigGameScale, drawn);
    // After the failure the offer must be fully usable again: accepting reports 0 and leaves the
    // drawn multiplier as it was.
    tap(button(popup, 0));
    advance(0.4f);
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(G::GetInstance()->m_iBigGameScale, drawn);
}

TEST_F(BigGameTest, WithoutNetworkTheAdvertisementButtonOnlyToasts) {
    (*bools)["isNetwork"] = false;
    CPopup_BigGame* popup = openOffer();
    tap(button(popup, 1));
    advance(0.5f);
    EXPECT_EQ(callCount("ShowVideoAD"), 0);
    auto toasts = callsOf("ShowToast");
    ASSERT_EQ(toasts.size(), 1u);
    // std::get throws if the argument is not a string, so this line checks the type passed to Java
    // along with the text.
    EXPECT_EQ(std::get<std::string>(toasts[0].args.at(0)), "네트워크 연결을 확인해주세요.");
    EXPECT_EQ(popup->m_iState, 1);
    EXPECT_TRUE(results.empty());
    // The offer has to be answered by a button; the back key neither accepts nor removes it.
    backKey(); // does nothing
    advance(0.5f);
    EXPECT_NE(open("CPopup_BigGame"), nullptr);
    EXPECT_TRUE(results.empty());
}

} // namespace
