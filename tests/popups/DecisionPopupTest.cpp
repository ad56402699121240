// The four decision popups: each answers the value of the button touched through the real
// input path, once, and nothing else moves them (opening, closing, the back key, stray touches).
#include <functional>
#include <string>
#include <vector>

#include "PopupTestSupport.h"
#include "popups/CPopup_Select_Card.h"
#include "popups/CPopup_Select_DPi.h"
#include "popups/CPopup_Select_Go.h"
#include "popups/CPopup_Select_President.h"
#include "round/GameManager.h"
#include "util/DetailsOption.h"

using namespace popuptest;

namespace {

using Answer = std::function<void(int)>;

// One row for each decision popup, so that the tests can run the same checks over all four. make
// wraps the differing create calls with fixed sample arguments, for example cards 5 and 6, or
// score 3, multiplier 1 and no Go so far; cue is the sound expected on opening.
struct Kind {
    const char* name;
    std::function<DecisionPopup*(Answer)> make;
    const char* cue;
};

const std::vector<Kind>& Kinds() {
    // Built once and kept for the whole run, which is why KindNamed can return a reference into
    // it.
    static const std::vector<Kind> kinds = {
        {"CPopup_Select_Card", [](Answer a) { return CPopup_Select_Card::create(5, 6, a); }, "eff_popup1.mp3"},
        {"CPopup_Select_DPi", [](Answer a) { return CPopup_Select_DPi::create(a); }, "eff_popup1.mp3"},
        {"CPopup_Select_Go", [](Answer a) { return CPopup_Select_Go::create(3, 1, 0, a); }, "eff_popup2.mp3"},
        {"CPopup_Select_President", [](Answer a) { return CPopup_Select_President::create(1, a); }, "eff_popup1.mp3"},
    };
    return kinds;
}

const Kind& KindNamed(const std::string& name) {
    for (const Kind& k : Kinds())
        if (name == k.name) return k;
    // A misspelt name in a test table stops that test here instead of giving it a wrong popup.
    throw std::runtime_error("no popup " + name);
}

// Collects the answers of the popup under test. make empties the list first, so a test looping
// over several popups can compare it with exactly what the current one gave; making a second popup
// while another is still open would mix their answers.
class DecisionPopupTest : public PopupFixture {
  protected:
    DecisionPopup* make(const Kind& kind) {
        answers.clear();
        // Creates without showing. That is enough to ask for button points or read labels and
        // pictures, but the popup takes no answers until it has been shown and has reached state
        // 1.
        DecisionPopup* popup = kind.make([this](int v) { answers.push_back(v); });
        EXPECT_NE(popup, nullptr) << kind.name;
        return popup;
    }
    // Shown and opened (state 1).
    DecisionPopup* openPopup(const Kind& kind) {
        DecisionPopup* popup = make(kind);
        show(popup);
        // Covers the opening: after 0.2 s a popup is still in state 0, after 0.4 s it is in state
        // 1.
        advance(0.4f);
        EXPECT_EQ(popup->m_iState, 1) << kind.name;
        return popup;
    }
    static eng::Vec2 at(DecisionPopup* popup, int value) {
        eng::Vec2 p;
        // A value without a button fails the test here, and the caller then goes on with a default
        // point.
        EXPECT_TRUE(popup->ButtonCenterForValue(value, &p)) << popup->getName() << " value " << value;
        return p;
    }
    std::vector<int> answers;
};

TEST_F(DecisionPopupTest, AnswersTheValueOfTheButtonTouched) {
    struct Case {
        const char* popup;
        int value;
        const char* picture; // what the user sees on the button that gives this value
    } cases[] = {
        {"CPopup_Select_Card", CPopup_Select_Card::kTakeCardA, "card/05.png"},
        {"CPopup_Select_Card", CPopup_Select_Card::kTakeCardB, "card/06.png"},
        {"CPopup_Select_DPi", 0, "popup/pop_btn16.png"},
        {"CPopup_Select_DPi", 1, "popup/pop_btn15.png"},
        {"CPopup_Select_Go", 0, "popup/pop_btn10.png"},
        {"CPopup_Select_Go", 1, "popup/pop_btn1.png"},
        {"CPopup_Select_President", 0, "popup/pop_btn12.png"},
        {"CPopup_Select_President", 1, "popup/pop_btn11.png"},
    };
    // The table below the popup names mixes constants with plain 0 and 1; these checks tie the
    // constants to those numbers, so that a renumbered answer cannot slip through.
    EXPECT_EQ(CPopup_Select_Card::kTakeCardA, 1);
    EXPECT_EQ(CPopup_Select_DPi::kDoubleJunk, 1);
    EXPECT_EQ(CPopup_Select_Go::kGo, 1);
    EXPECT_EQ(CPopup_Select_President::kPlayOn, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.popup) + " value " + std::to_string(c.value));
        DecisionPopup* popup = openPopup(KindNamed(c.popup));
        EXPECT_EQ(popup->getName(), c.popup);
        eng::Vec2 p = at(popup, c.value);
        // The point is on the picture that stands for the answer.
        std::vector<eng::Node*> pictures = Pictures(popup, c.picture);
        ASSERT_EQ(pictures.size(), 1u);
        // p is in screen coordinates but a bounding box is in those of the node's parent, so the
        // point is converted by the parent and not by the picture itself.
        EXPECT_TRUE(pictures[0]->getBoundingBox().containsPoint(pictures[0]->getParent()->convertToNodeSpace(p)));

        tap(p);
        // The tap moves the popup to state 6 at once, while the answer waits until the box has
        // closed. After that the popup has removed itself and must not be touched.
        EXPECT_EQ(popup->m_iState, 6);
        EXPECT_TRUE(answers.empty()) << "answered before the box closed";
        advance(0.4f);
        EXPECT_EQ(answers, std::vector<int>{c.value});
        EXPECT_EQ(open(c.popup), nullptr);
    }
    // Counts touches that got through to what lies under the popup; the popup has to swallow them
    // all.
    EXPECT_EQ(underTouches, 0);
}

TEST_F(DecisionPopupTest, ValuesWithoutAButtonHaveNoPoint) {
    for (const Kind& kind : Kinds()) {
        DecisionPopup* popup = make(kind);
        // A marker value: a failed lookup must return false and also leave the caller's point as
        // it was.
        eng::Vec2 p{-1, -1};
        EXPECT_FALSE(popup->ButtonCenterForValue(2, &p)) << kind.name;
        EXPECT_FALSE(popup->ButtonCenterForValue(-1, &p)) << kind.name;
        EXPECT_EQ(p, eng::Vec2(-1, -1));
    }
}

TEST_F(DecisionPopupTest, TouchesWhileOpeningOrClosingAreIgnoredAndSwallowed) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        DecisionPopup* popup = make(kind);
        const int rightValue = popup->m_iRightValue; // the popup frees itself once it has answered
        // Both points are taken before the popup is shown and still hit the buttons once it is
        // open, so they describe the full-size box and not a stage of its growing.
        const eng::Vec2 left = at(popup, popup->m_iLeftValue);
        const eng::Vec2 right = at(popup, rightValue);
        show(popup);
        advance(0.2f); // the box has nearly grown, the popup is still opening
        EXPECT_EQ(popup->m_iState, 0);
        tap(right);
        advance(0.2f);
        ASSERT_EQ(popup->m_iState, 1);
        // Checked once the popup is open, so the early tap was thrown away and not held back until
        // input was allowed.
        EXPECT_TRUE(answers.empty());

        // This first tap decides. The three touches are sent without waiting, so the later ones
        // meet a closing popup, and the tap on the left button can neither replace the answer nor
        // add one.
        tap(right);
        tap(right); // while closing, on the same button and on the other
        tap(left);
        advance(0.4f);
        EXPECT_EQ(answers, std::vector<int>{rightValue}) << "answers exactly once";
        EXPECT_EQ(underTouches, 0);
    }
}

TEST_F(DecisionPopupTest, TouchFromOneButtonToTheOtherOrBesideThemAnswersNothing) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        DecisionPopup* popup = openPopup(kind);
        // Remembered because a press may change a button's scale; after a touch released elsewhere
        // both buttons must be back at their resting size.
        const float leftScale = popup->m_pLeftButton->getScale();
        const float rightScale = popup->m_pRightButton->getScale();
        const eng::Vec2 left = at(popup, popup->m_iLeftValue);
        const eng::Vec2 right = at(popup, popup->m_iRightValue);
        // With two points, tap presses at the first and releases at the second. An answer needs
        // both on the same button, so crossing over in either direction gives none.
        tap(left, right);
        tap(right, left);
        tap({480, 1500});       // above the box
        tap(left, {480, 1500}); // pressed, released elsewhere
        tap({40, 920}, right);  // beside the box, released on a button
        // Well beyond the 0.4 s a closing popup needs, so an answer already on its way would have
        // arrived.
        advance(1.0f);
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(popup->m_iState, 1);
        EXPECT_NE(open(kind.name), nullptr);
        EXPECT_FLOAT_EQ(popup->m_pLeftButton->getScale(), leftScale);
        EXPECT_FLOAT_EQ(popup->m_pRightButton->getScale(), rightScale);
        EXPECT_EQ(underTouches, 0);
        // This popup was never answered and will not remove itself; left in place, it would lie on
        // screen with the next kind's popup.
        popup->removeFromParent();
    }
}

// A decision has to be made with one of its two buttons, so the back key is no shortcut for either
// answer. The popup must stay in state 1 and remain fully usable.
TEST_F(DecisionPopupTest, BackKeyChangesNothing) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        DecisionPopup* popup = openPopup(kind);
        backKey();
        advance(1.0f);
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(popup->m_iState, 1);
        EXPECT_NE(open(kind.name), nullptr);
        // Still answers afterwards.
        const int leftValue = popup->m_iLeftValue; // read before the popup frees itself
        tap(at(popup, leftValue));
        advance(0.4f);
        EXPECT_EQ(answers, std::vector<int>{leftValue});
    }
}

TEST_F(DecisionPopupTest, OpeningPlaysItsOwnCueAndPressingTheButtonCue) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        // Emptied before the popup is made, so the counts belong to this kind's opening and press
        // alone.
        sounds.clear();
        DecisionPopup* popup = openPopup(kind);
        EXPECT_EQ(soundCount(kind.cue), 1);
        EXPECT_EQ(soundCount("eff_popup.mp3"), 0) << "the plain popup cue is not played";
        EXPECT_EQ(soundCount("eff_button.mp3"), 0);
        tap(at(popup, popup->m_iRightValue));
        EXPECT_EQ(soundCount("eff_button.mp3"), 1);
        // Lets the popup finish and remove itself before the next one opens.
        advance(0.4f);
    }
}

TEST_F(DecisionPopupTest, GoButtonShowsTheNumberOfTheComingGo) {
    // The picture number is the Go count plus one, held at 9: after 2 Gos the button offers the
    // third and shows pop_btn3, and after 15 it still shows pop_btn9.
    struct Case {
        int goCount;
        const char* picture;
    } cases[] = {
        {0, "pop_btn1.png"},
        {1, "pop_btn2.png"},
        {2, "pop_btn3.png"},
        {8, "pop_btn9.png"},
        // No Go picture beyond the ninth: "pop_btn10.png" is the Stop button.
        {9, "pop_btn9.png"},
        {15, "pop_btn9.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goCount);
        EXPECT_EQ(CPopup_Select_Go::GoButtonFile(c.goCount), c.picture);
        auto* popup = CPopup_Select_Go::create(3, 1, c.goCount, [](int) {});
        ASSERT_NE(popup, nullptr);
        EXPECT_TRUE(EndsWith(PictureOf(popup->m_pRightButton), std::string("popup/") + c.picture));
        EXPECT_TRUE(EndsWith(PictureOf(popup->m_pLeftButton), "popup/pop_btn10.png"));
    }
}

TEST_F(DecisionPopupTest, GoMoneyLineIsWhatTheComputerCanPayForAStopNow) {
    // The money is stake x multiplier x score, cut to what the computer has: 10 x 2 x 7 = 140, but
    // 50 if that is its whole balance. 100 x 1 x 12345 = 1234500 is written as 123만 4500, since 만
    // stands for 10000.
    struct Case {
        int64_t stake, comMoney;
        int score;
        int64_t scale;
        const char* line;
    } cases[] = {
        {10, 1000000, 7, 2, "140냥 획득"},
        {100, 1000000000000, 12345, 1, "123만 4500냥 획득"},
        {10, 50, 7, 2, "50냥 획득"}, // limited by the computer's balance
        {10, 0, 7, 2, "0냥 획득"},
        // stake x multiplier x score far beyond 64 bits stops at the ceiling of 9 x 10^18
        {1000000000, G::kMoneyCeiling, 50, 999999999999, "900경냥 획득"},
    };
    G* g = G::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The stake and the balance are global state, so they are set before create; the label is
        // read right after it, with no frame in between.
        g->m_i점당판돈 = c.stake;
        g->m_l컴머니 = c.comMoney;
        auto* popup = CPopup_Select_Go::create(c.score, c.scale, 0, [](int) {});
        ASSERT_NE(popup, nullptr);
        eng::Label* line = LabelWithText(popup, c.line);
        ASSERT_NE(line, nullptr) << ::testing::PrintToString(Texts(popup));
        EXPECT_EQ(line->getPosition(), eng::Vec2(420, 340));
        EXPECT_FLOAT_EQ(line->getFontSize(), 72);
        EXPECT_EQ(line->getTextColor(), (eng::Color4B{108, 255, 0, 255}));
        EXPECT_NE(LabelWithText(popup, "고 할까요?"), nullptr);
        EXPECT_NE(LabelWithText(popup, "스톱 시"), nullptr);
    }
}

TEST_F(DecisionPopupTest, GoPopupGivesStopsFiguresFromTheSettlementWithTheDetails) {
    // 12 x 4 x 10 = 480 is covered by a balance of 1000000 and shown plainly. With 300 the
    // computer cannot pay it all, and the line gains the note that this is everything it has.
    struct Case {
        bool details;
        int64_t stake, comMoney;
        int score;
        int64_t scale;
        const char* figures; // nullptr: none shown
    } cases[] = {
        {true, 10, 1000000, 12, 4, "12점 × 4배 × 점당 10냥"},
        {true, 10, 300, 12, 4, "12점 × 4배 × 점당 10냥 (상대 가진 돈 전부)"},
        {false, 10, 1000000, 12, 4, nullptr},
    };
    G* g = G::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.figures ? c.figures : "details off");
        DetailsOption option(c.details);
        g->m_i점당판돈 = c.stake;
        g->m_l컴머니 = c.comMoney;
        auto* popup = CPopup_Select_Go::create(c.score, c.scale, 0, [](int) {});
        ASSERT_NE(popup, nullptr);
        // The money line is what the settlement would pay for the user now.
        const SettlementMoney m = g->fn_SettlementMoney(1, c.score, c.scale);
        EXPECT_EQ(CPopup_Select_Go::StopMoney(c.score, c.scale), m.paid);
        EXPECT_NE(LabelWithText(popup, g->fn_MoneyString(m.paid) + " 획득"), nullptr);
        // The label pointer doubles as the sign that the details are on: it stays null when they
        // are off.
        EXPECT_EQ(popup->m_pStopFigures != nullptr, c.figures != nullptr);
        if (c.figures) {
            EXPECT_NE(LabelWithText(popup, c.figures), nullptr) << ::testing::PrintToString(Texts(popup));
        }
        EXPECT_EQ(Texts(popup).size(), c.figures ? 4u : 3u) << "title, caption, money and the figures only";
    }
}

TEST_F(DecisionPopupTest, FourOfAMonthLineIsSevenPointsTimesMultiplierTimesStake) {
    // The score is fixed at 7: 7 x 3 x 10 = 210, cut to 100 when the computer has no more. In the
    // last row 7 x 999999999999 x 1000000000 does not fit in 64 bits, and the result must stop at
    // the ceiling instead of wrapping round.
    struct Case {
        int64_t stake, comMoney, scale;
        const char* line;
    } cases[] = {
        {10, 1000000, 1, "+70냥"},
        {10, 1000000, 3, "+210냥"},
        {10, 100, 3, "+100냥"},
        {1000000000, G::kMoneyCeiling, 999999999999, "+900경냥"},
    };
    G* g = G::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        g->m_i점당판돈 = c.stake;
        g->m_l컴머니 = c.comMoney;
        auto* popup = CPopup_Select_President::create(c.scale, [](int) {});
        ASSERT_NE(popup, nullptr);
        EXPECT_NE(LabelWithText(popup, c.line), nullptr) << ::testing::PrintToString(Texts(popup));
        EXPECT_NE(LabelWithText(popup, "진행할까요?"), nullptr);
        EXPECT_NE(LabelWithText(popup, "중단 시"), nullptr);
    }
}

TEST_F(DecisionPopupTest, CardChoiceShowsBothCardsAsItsButtons) {
    // The first argument becomes the left button and the second the right. 7 is chosen to show
    // that the file name is padded to two digits, 07.
    auto* popup = CPopup_Select_Card::create(45, 7, [](int) {});
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(EndsWith(PictureOf(popup->m_pLeftButton), "card/45.png"));
    EXPECT_TRUE(EndsWith(PictureOf(popup->m_pRightButton), "card/07.png"));
    // The two cards stand evenly about x = 420: 420 - 158 = 262 and 420 + 158 = 578.
    EXPECT_EQ(popup->m_pLeftButton->getPosition(), eng::Vec2(262, 256));
    EXPECT_EQ(popup->m_pRightButton->getPosition(), eng::Vec2(578, 256));
    EXPECT_FLOAT_EQ(popup->m_pLeftButton->getScale(), 1.2f);
    EXPECT_NE(LabelWithText(popup, "뭘 먹을까요?"), nullptr);
}

} // namespace

namespace {

// The forms the round engine calls read the user's figures from the user's turn engine.
TEST_F(DecisionPopupTest, RoundEngineFormsReadTheUsersTurnEngine) {
    G* g = G::GetInstance();
    g->m_i점당판돈 = 10;
    g->m_l컴머니 = 1000000;
    GameManager* user = GameManager::create(1);
    eng::RefPtr<GameManager> keep(user);
    user->release(); // the handle holds the creator's reference now
    // These give the expected texts: a stop is worth 9 x 4 x 10 = 360, and the third Go is next.
    // The four-of-a-month popup leaves the score of 9 aside and counts 7 x 4 x 10 = 280.
    user->m_iScore = 9;
    user->m_lScale = 4;
    user->m_iGoCount = 2;
    GameManager* before = g->m_pUserManager;
    g->m_pUserManager = user;

    // Without figures in the call, both forms take them from m_pUserManager, so the prepared
    // engine has to be in place at this point.
    auto* go = CPopup_Select_Go::create([](int) {});
    auto* president = CPopup_Select_President::create([](int) {});
    // Put back before the checks, because a failed ASSERT leaves the function at once, and the
    // global pointer would then outlive the engine that keep frees.
    g->m_pUserManager = before;

    ASSERT_NE(go, nullptr);
    ASSERT_NE(president, nullptr);
    EXPECT_NE(LabelWithText(go, "360냥 획득"), nullptr) << ::testing::PrintToString(Texts(go));
    EXPECT_TRUE(EndsWith(PictureOf(go->m_pRightButton), "popup/pop_btn3.png"));
    EXPECT_NE(LabelWithText(president, "+280냥"), nullptr) << ::testing::PrintToString(Texts(president));
}

} // namespace

namespace {

// One question together with the answer the rules should suggest. The two Go rows differ in the
// computer's score alone: at 2 the suggestion is to go on, at 6 it is to stop.
struct PromptCase {
    const char* popup;
    int comScore;      // the computer's score, which the Go/Stop answer looks at
    int defaultAnswer; // what the computer's rules answer for the user
};

TEST_F(DecisionPopupTest, PublishesItsQuestionOnlyWhileItWaitsForTheAnswer) {
    const std::vector<PromptCase> cases = {
        {"CPopup_Select_Go", 2, CPopup_Select_Go::kGo},
        {"CPopup_Select_Go", 6, CPopup_Select_Go::kStop},
        {"CPopup_Select_President", 0, CPopup_Select_President::kStopAndWin},
        {"CPopup_Select_DPi", 0, CPopup_Select_DPi::kDoubleJunk},
        // No table to find the two cards on: the rule's fallback, the second card.
        {"CPopup_Select_Card", 0, CPopup_Select_Card::kTakeCardB},
    };
    G* g = G::GetInstance();
    GameManager* com = GameManager::create(0);
    // Takes a reference of its own, so the release below leaves keep as the sole owner and the
    // engine lasts until the end of the test.
    eng::RefPtr<GameManager> keep(com);
    com->release();
    GameManager* before = g->m_pComManager;
    g->m_pComManager = com;
    for (const PromptCase& c : cases) {
        SCOPED_TRACE(std::string(c.popup) + ", computer's score " + std::to_string(c.comScore));
        com->m_iScore = c.comScore;
        DecisionPopup* popup = make(KindNamed(c.popup));
        ASSERT_NE(popup, nullptr);
        show(popup);
        EXPECT_EQ(popup->Prompt().kind, PlayerPrompt::kNone) << "still opening";
        advance(0.4f);
        ASSERT_EQ(popup->m_iState, 1);
        const PlayerPrompt p = popup->Prompt();
        EXPECT_EQ(p.kind, PlayerPrompt::kDecision);
        ASSERT_EQ(p.choiceCount, 2);
        // The choices are listed in screen order, left button first, whatever their numeric
        // values.
        EXPECT_EQ(std::vector<int>(p.choices, p.choices + 2),
                  (std::vector<int>{popup->m_iLeftValue, popup->m_iRightValue}));
        EXPECT_EQ(p.defaultAnswer, c.defaultAnswer);
        eng::Vec2 point;
        // Whoever answers a prompt gets the touch point from the popup; it must be the same point
        // ButtonCenterForValue gives, and a value that is no choice, such as 7, must yield none.
        ASSERT_TRUE(popup->AnswerPoint(p.defaultAnswer, &point));
        EXPECT_EQ(point, at(popup, p.defaultAnswer));
        EXPECT_FALSE(popup->AnswerPoint(7, &point));
        tap(point);
        // The prompt disappears with the touch and not with the later answer, so a reader of
        // prompts does not answer the same question twice during the closing.
        EXPECT_EQ(popup->Prompt().kind, PlayerPrompt::kNone) << "answered: closing";
        advance(0.4f);
        EXPECT_EQ(answers, std::vector<int>{c.defaultAnswer});
    }
    g->m_pComManager = before;
}

} // namespace
