// The card catalogue and the card node's face, back and marks.
#include <gtest/gtest.h>

#include <functional>

#include <map>
#include <set>
#include <string>

#include "TableFixture.h"

namespace {

// Per month the kinds of its four cards in number order: G bright, A animal, R ribbon, J junk.
const std::map<int, std::string> kMonthKinds = {
    {1, "GRJJ"}, {2, "ARJJ"}, {3, "GRJJ"}, {4, "ARJJ"},  {5, "ARJJ"},  {6, "ARJJ"},
    {7, "ARJJ"}, {8, "GAJJ"}, {9, "ARJJ"}, {10, "ARJJ"}, {11, "GJJJ"}, {12, "GARJ"},
};

// Adding the four flags exposes a card with no kind or with several. Either gives '?', which
// matches no letter in the month table, instead of being reported as the first kind found.
char KindOf(const CardInfo& c) {
    int kinds = c.gwang + c.ten + c.five + c.pee;
    if (kinds != 1) return '?';
    return c.gwang ? 'G' : c.ten ? 'A' : c.five ? 'R' : 'J';
}

TEST(Catalogue, MonthsAndKindsOfThePlainCards) {
    for (int n = 1; n <= 48; ++n) {
        const CardInfo* c = Card::Catalogue(n);
        // This has to be fatal because the lines below read through the pointer. The other checks
        // may fail and let the loop go on.
        ASSERT_NE(c, nullptr) << n;
        EXPECT_EQ(c->num, n);
        // Four numbers share a month: 1 to 4 give 1, 5 gives 2 and 48 gives 12.
        EXPECT_EQ(c->id, (n - 1) / 4 + 1) << n;
        // The remainder picks the letter within the month's string. Card 42 is in month 11 at
        // index 41 % 4 = 1, so "GJJJ" asks for 'J'.
        EXPECT_EQ(KindOf(*c), kMonthKinds.at(c->id)[(n - 1) % 4]) << "card " << n;
        EXPECT_FALSE(c->bonus || c->bombCard) << n;
    }
}

TEST(Catalogue, JunkValuesAndSetMembers) {
    // Each row pairs a test on a card with the exact numbers that must pass it. The lambdas
    // capture nothing, which is what lets them convert to the plain function pointer.
    struct Expect {
        const char* what;
        bool (*has)(const CardInfo&);
        std::set<int> cards;
    };
    const std::vector<Expect> sets = {
        {"godori", [](const CardInfo& c) { return c.godori; }, {5, 13, 30}},
        {"red", [](const CardInfo& c) { return c.hongDan; }, {2, 6, 10}},
        {"blue", [](const CardInfo& c) { return c.chungDan; }, {22, 34, 38}},
        {"grass", [](const CardInfo& c) { return c.choDan; }, {14, 18, 26}},
        {"rain bright", [](const CardInfo& c) { return c.biGwang; }, {45}},
        {"bonus", [](const CardInfo& c) { return c.bonus; }, {49, 50, 51}},
        {"bomb blank", [](const CardInfo& c) { return c.bombCard; }, {52}},
        {"double junk", [](const CardInfo& c) { return c.pee && c.peeCount == 2; }, {42, 48, 49, 50}},
        {"triple junk", [](const CardInfo& c) { return c.pee && c.peeCount == 3; }, {51}},
    };
    // Whole sets are compared, so a card that lacks a flag and a card that wrongly has one both
    // fail. The scan runs to 52 to take in the bonus cards and the bomb blank.
    for (const Expect& e : sets) {
        std::set<int> found;
        for (int n = 1; n <= 52; ++n)
            if (e.has(*Card::Catalogue(n))) found.insert(n);
        EXPECT_EQ(found, e.cards) << e.what;
    }
    for (int n = 1; n <= 52; ++n) {
        const CardInfo& c = *Card::Catalogue(n);
        // Card 33 counts as 2 although its catalogue kind is animal, which is why the "double
        // junk" row, asking for pee as well, leaves it out. Junk cards count 1 unless they are 42,
        // 48, 49 or 50 with 2, or 51 with 3. Cards of another kind count 0.
        const int expected = n == 33 ? 2 : c.pee ? (n == 42 || n == 48 || n == 49 || n == 50 ? 2 : n == 51 ? 3 : 1) : 0;
        EXPECT_EQ(c.peeCount, expected) << n;
    }
    // Bonus cards and the bomb blank have ids past the twelve months, so matching by month can
    // never pair them with a plain card.
    EXPECT_EQ(Card::Catalogue(49)->id, 13);
    EXPECT_EQ(Card::Catalogue(51)->id, 13);
    EXPECT_EQ(Card::Catalogue(52)->id, 14);
    EXPECT_EQ(KindOf(*Card::Catalogue(52)), '?');
    // Both neighbours of the range 1 to 52 must give null, not the nearest entry.
    EXPECT_EQ(Card::Catalogue(0), nullptr);
    EXPECT_EQ(Card::Catalogue(53), nullptr);
}

// The totals must add up to the 48 plain cards: 5 + 9 + 10 + 24. Cards are counted here, not junk
// values, and card 33 is among the nine animals.
TEST(Catalogue, KindTotals) {
    int g = 0, a = 0, r = 0, j = 0;
    for (int n = 1; n <= 48; ++n) {
        const CardInfo& c = *Card::Catalogue(n);
        g += c.gwang, a += c.ten, r += c.five, j += c.pee;
    }
    EXPECT_EQ(std::vector<int>({g, a, r, j}), std::vector<int>({5, 9, 10, 24}));
}

TEST(Catalogue, PictureNamesHaveTwoDigits) {
    EXPECT_EQ(Card::PictureName(1), "01.png");
    EXPECT_EQ(Card::PictureName(52), "52.png");
}

class CardNodeTest : public TableTest {};

TEST_F(CardNodeTest, CreateFillsFieldsAndOutOfRangeFails) {
    // The sample takes in a plain bright, the card that is animal yet counts as junk 2, the rain
    // bright, a ribbon, the triple junk and the blank that has no single kind.
    for (int n : {1, 33, 45, 47, 51, 52}) {
        eng::RefPtr<Card> card(Card::create(n));
        // The RefPtr holds a reference of its own, so the one that came with create is given back
        // here. Without this the card would outlive the loop pass.
        card->release();
        const CardInfo& info = *Card::Catalogue(n);
        EXPECT_EQ(card->m_iCardID, info.id);
        EXPECT_EQ(card->m_bTen, info.ten);
        EXPECT_EQ(card->m_bPee, info.pee);
        EXPECT_EQ(card->m_iPeeCount, info.peeCount);
        EXPECT_TRUE(card->m_bEnable);
        EXPECT_EQ(card->getName(), "nodeCard");
    }
    EXPECT_EQ(Card::create(0), nullptr);
    EXPECT_EQ(Card::create(53), nullptr);
}

// Which kind card 33 plays as can change during a game, so init_card must leave m_bTen and m_bPee
// alone while it clears the marks of the last round.
TEST_F(CardNodeTest, Card33KeepsTheKindTheEngineGaveItThroughTheReset) {
    Card* c = C(33);
    EXPECT_TRUE(c->m_bTen);
    EXPECT_FALSE(c->m_bPee);
    // The kind is swapped by hand from animal to junk, the opposite of the catalogue. If the reset
    // reloaded the catalogue values, the checks after init_card would see it.
    c->m_bTen = false;
    c->m_bPee = true;
    c->m_bMission = true;
    c->m_bShakeBomb = true;
    c->init_card();
    EXPECT_TRUE(c->m_bPee);
    EXPECT_FALSE(c->m_bTen);
    EXPECT_FALSE(c->m_bMission);
    EXPECT_FALSE(c->m_bShakeBomb);
    c->m_bTen = true; // back to the catalogue kind for the other tests
    c->m_bPee = false;
}

// The mission mark depends on two things, that it was asked for and that the face is up. Turning
// the card over hides the mark but must not forget the request.
TEST_F(CardNodeTest, BackAndMissionMark) {
    Card* c = C(10);
    c->HideCardBack();
    c->SetMission();
    EXPECT_TRUE(c->GetMissionMark()->isVisible());
    c->ShowCardBack();
    EXPECT_FALSE(c->GetMissionMark()->isVisible());
    EXPECT_FALSE(c->GetFace()->isVisible());
    EXPECT_TRUE(c->GetBack()->isVisible());
    c->HideCardBack();
    // SetMission is not called a second time, so the mark can only come back from the remembered
    // request.
    EXPECT_TRUE(c->GetMissionMark()->isVisible());
    EXPECT_TRUE(c->GetFace()->isVisible());
    // Set while face down, the mark waits for the face.
    Card* d = C(11);
    d->ShowCardBack();
    d->SetMission();
    EXPECT_FALSE(d->GetMissionMark()->isVisible());
    d->HideCardBack();
    EXPECT_TRUE(d->GetMissionMark()->isVisible());
}

TEST_F(CardNodeTest, ShowCardAttrMarks) {
    // The first five values go into the card and the last five say which parts must then be
    // visible.
    struct Case {
        bool enable, begin, end, shakeBomb, twoBomb;
        bool beginShown, endShown, bombShown, shakeShown, dark;
    };
    // Darkening follows enable alone. A bomb flag replaces the begin or end mark: on a playable
    // card the bomb mark shows, on one that is not playable the shake mark does. In the fifth row
    // begin and shakeBomb are set without enable, so the shake mark and the darkening show and the
    // begin mark does not.
    const std::vector<Case> cases = {
        {true, true, false, false, false, true, false, false, false, false},
        {true, false, true, false, false, false, true, false, false, false},
        {false, false, false, false, false, false, false, false, false, true},
        {true, true, false, true, false, false, false, true, false, false}, // bomb beats begin
        {false, true, false, true, false, false, false, false, true, true}, // shake when not playable
        {true, false, true, false, true, false, false, true, false, false}, // two-card bomb
    };
    Card* c = C(5);
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        // The card is reused from case to case, so it is reset and all five flags are written
        // again before the marks are worked out.
        c->init_card();
        c->m_bEnable = k.enable;
        c->m_bBeginMark = k.begin;
        c->m_bEndMark = k.end;
        c->m_bShakeBomb = k.shakeBomb;
        c->m_bTwoBomb = k.twoBomb;
        c->ShowCardAttr();
        EXPECT_EQ(c->GetBeginMark()->isVisible(), k.beginShown) << i;
        EXPECT_EQ(c->GetEndMark()->isVisible(), k.endShown) << i;
        EXPECT_EQ(c->GetBombMark()->isVisible(), k.bombShown) << i;
        EXPECT_EQ(c->GetShakeMark()->isVisible(), k.shakeShown) << i;
        EXPECT_EQ(c->GetDarkening()->isVisible(), k.dark) << i;
    }
    // The last case leaves the bomb mark showing. Hiding must also stop its action, or the swing
    // would go on running on a part nobody sees.
    c->HideCardAttr();
    EXPECT_FALSE(c->GetBombMark()->isVisible() || c->GetDarkening()->isVisible());
    EXPECT_EQ(c->GetBombMark()->getNumberOfRunningActions(), 0);
}

// A card moved between containers enters and leaves the scene with the parts it shows only; the
// parts keep one drawing order whatever order they are shown in.
TEST_F(CardNodeTest, HiddenPartsStayOutOfTheNodeTree) {
    // A newly created card is used because the first check is about the parts a card has before
    // anything was shown or hidden on it.
    eng::RefPtr<Card> card(Card::create(2));
    card->release();
    Card* c = card.get();
    EXPECT_EQ(c->getChildren(), std::vector<eng::Node*>({c->GetFace()})) << "a new card shows its face alone";
    c->ShowCardScoreInfo("3");
    c->ShowCardBack();
    c->SetMission(); // waits for the face
    c->ShowCardShadow();
    // The mission mark is missing from this list because the back is up. The parts were asked for
    // in another order, label first and shadow last, so the list also proves that the drawing
    // order does not follow the calls.
    const std::vector<eng::Node*> shown = {c->GetShadow(), c->GetBack(), c->GetInfoBox()};
    EXPECT_EQ(c->getChildren(), shown) << "the shadow below, the back, the label on top";
    c->HideCardBack();
    EXPECT_EQ(c->getChildren(),
              std::vector<eng::Node*>({c->GetShadow(), c->GetFace(), c->GetMissionMark(), c->GetInfoBox()}));
    // Entering the scene starts the children the card has at that moment. The back is not a child
    // now that the face is up, so it must not be running.
    scene->addChild(c);
    for (eng::Node* part : c->getChildren())
        EXPECT_TRUE(part->isRunning());
    EXPECT_FALSE(c->GetBack()->isRunning());
    c->HideCardInfo();
    c->HideCardShadow();
    c->HideCardAttr();
    // HideCardAttr took the mission mark away, and the label and shadow went with the two calls
    // before it, which leaves the face alone again.
    EXPECT_EQ(c->getChildren(), std::vector<eng::Node*>({c->GetFace()}));
    EXPECT_FALSE(c->GetInfoBox()->isRunning()) << "left the scene with its part";
    EXPECT_EQ(c->GetInfoText()->getString(), "3") << "a hidden part keeps its state";
    c->removeFromParent();
}

// Taken off its container with nothing else holding it, a card lives to the end of the frame
// with its actions, so a callback can still put it elsewhere.
TEST_F(CardNodeTest, DetachedCardLivesToTheFrameEndWithItsActions) {
    // The count starts at one from create, AttachCard adds the scene's reference, and the release
    // leaves only the scene's. Detaching the card therefore takes away its last owner apart from
    // whatever DetachCard and the move keep.
    Card* c = Card::create(7);
    AttachCard(scene.get(), c);
    c->release(); // the scene holds it alone
    c->runAction(eng::MoveTo::create(1, eng::Vec2(100, 100)));
    DetachCard(c);
    // The card may still be read here because the frame has not ended. The move must be kept too,
    // so that it can go on after the card is attached elsewhere.
    EXPECT_EQ(c->getParent(), nullptr);
    EXPECT_EQ(c->getNumberOfRunningActions(), 1);
    AttachCard(slots.get(), c);
    Frames(1);
    EXPECT_EQ(c->getReferenceCount(), 2) << "its new container and its move hold it";
    EXPECT_GT(c->getPositionX(), 0) << "the move went on in its new place";
    // With the frame before, 61 frames of a sixtieth of a second have passed, just over the one
    // second the move lasts.
    Frames(60);
    EXPECT_EQ(c->getNumberOfRunningActions(), 0);
    EXPECT_EQ(c->getReferenceCount(), 1) << "no reference of the move left behind";
    c->removeFromParent();
}

TEST_F(CardNodeTest, SwingingMarkTurnsOnTheClock) {
    Card* c = C(5);
    Hand(1)->AddCard(c); // actions run on cards shown in the scene
    c->init_card();
    c->m_bShakeBomb = true;
    c->m_bEnable = true;
    c->ShowCardAttr();
    Frames(15); // a quarter second into the first half second swing to 30 degrees
    // Half of the half second gives half of 30 degrees. The swing turns about one degree a frame,
    // so the tolerance allows two frames either way.
    EXPECT_NEAR(c->GetBombMark()->getRotation(), 15.0f, 2.0f);
    for (int again = 0; again < 2; ++again) { // asked again, the swing starts over
        // Twenty more frames carry the swing past its first half second. A restart then shows
        // clearly as a jump back to 0.
        Frames(20);
        c->ShowCardAttr();
        // Both calls start the swing, and within one frame. The count of one action below proves
        // that the second call replaces the first swing and does not add another.
        c->CardLargeAttr();
        EXPECT_EQ(c->GetBombMark()->getRotation(), 0) << again;
        EXPECT_EQ(c->GetBombMark()->getNumberOfRunningActions(), 1) << again;
        Frames(15);
        EXPECT_NEAR(c->GetBombMark()->getRotation(), 15.0f, 2.0f) << again;
    }
}

// Asked for again, a blink starts over from unseen; asked for twice before a frame passes it is
// the one blink, not two.
TEST_F(CardNodeTest, BlinkingMarkStartsOverWhenAskedAgain) {
    Card* c = C(5);
    Hand(1)->AddCard(c);
    c->init_card();
    c->m_bBeginMark = true;
    eng::Sprite* mark = c->GetBeginMark();
    // Each step asks for the mark by one of the two calls after letting some frames pass. Zero
    // frames means asking again in the same frame as the step before.
    struct Step {
        const char* name;
        std::function<void()> ask;
        int frames;
    };
    const std::vector<Step> steps = {
        {"shown", [c] { c->ShowCardAttr(); }, 0},
        {"laid out in the same frame", [c] { c->CardLargeAttr(); }, 0},
        {"half a fade on", [c] { c->ShowCardAttr(); }, 30},
        {"laid out later", [c] { c->CardLargeAttr(); }, 45},
    };
    for (const Step& s : steps) {
        if (s.frames) {
            Frames(s.frames);
            // After 30 frames the one-second fade stands near 128 and after 45 near 191, so 60 is
            // passed with room to spare. This makes sure that the 0 read after asking is a restart
            // and not a fade that never ran.
            EXPECT_GT(mark->getOpacity(), 60) << s.name << ": the fade went on";
        }
        s.ask();
        EXPECT_EQ(mark->getOpacity(), 0) << s.name;
        EXPECT_EQ(mark->getNumberOfRunningActions(), 1) << s.name;
    }
    Frames(30);
    // The fade gains about 4 a frame towards 255, so a tolerance of 8 is a little under two
    // frames.
    EXPECT_NEAR(mark->getOpacity(), 128, 8) << "half way up a fresh one-second fade";
    c->HideCardAttr();
    EXPECT_EQ(mark->getNumberOfRunningActions(), 0);
}

TEST_F(CardNodeTest, ScalesAndTouch) {
    Card* c = C(1);
    scene->addChild(c);
    c->setPosition(300, 300);
    c->ShowCardLarge();
    EXPECT_FLOAT_EQ(c->getScale(), 0.665f);
    // Half the scaled width is 67.8.
    EXPECT_TRUE(c->TouchCheck(300 + 60, 300));
    EXPECT_FALSE(c->TouchCheck(300 + 75, 300));
    c->ShowCardSmall();
    EXPECT_FLOAT_EQ(c->getScale(), 0.442f);
    // The same point was a hit at the large scale. At 0.442 half the width is about 45, so 60 to
    // the side now lies outside the card.
    EXPECT_FALSE(c->TouchCheck(300 + 60, 300));
    c->removeFromParentAndCleanup(false);
}

} // namespace
