// The keyboard: the hand's digits, A and M on the table, arrows, Enter and Space in the
// popups, the driver's key command, and a whole round played from the keyboard alone; the
// hint, asked for by H or by its button.
#include <algorithm>

#include "MenuTestSupport.h"
#include "app/CSceneGame.h"
#include "app/KeyboardPlay.h"
#include "app/driver/DriverScript.h"
#include "cards/CardSlotManager.h"
#include "cards/UserClosedSlot.h"
#include "platform/desktop/DesktopJavaLayer.h"
#include "popups/CPopup_Quit.h"
#include "popups/CPopup_Select_Go.h"
#include "popups/CPopup_Setup.h"
#include "round/RoundObserver.h"

using namespace menutest;

namespace {

// Feeds key presses to the script parser, to popups shown on the fixture's scene and to a running
// game scene, then checks what the game did. KeysInAPopup collects popup answers in a vector, so a
// lost or doubled answer shows in the comparison. KeysOverARound starts a seeded CSceneGame and
// hears its rounds through an observer. A key counts only when the game is ready for it, so the
// tests let frames run until a popup has popped in or userTurn holds before pressing the next one.
void key(eng::KeyCode k) { PressKey(k); }

// The accepted names give one Key command whose value is the key code as an int. A name must match
// as a whole and in lower case: "key 10" is not read as 1 followed by 0, and "key Enter" fails
// where "key enter" passes.
TEST(ScriptKey, NamesTheKeysOfTheGame) {
    struct Case {
        const char* text;
        bool ok;
        eng::KeyCode key;
    } cases[] = {
        {"key 1", true, eng::KeyCode::Digit1},       {"key 0", true, eng::KeyCode::Digit0},
        {"key left", true, eng::KeyCode::Left},      {"key enter", true, eng::KeyCode::Enter},
        {"key space", true, eng::KeyCode::Space},    {"key a", true, eng::KeyCode::KeyA},
        {"key m", true, eng::KeyCode::Menu},         {"key back", true, eng::KeyCode::Back},
        {"key q", false, eng::KeyCode::Unknown},     {"key 10", false, eng::KeyCode::Unknown},
        {"key", false, eng::KeyCode::Unknown},       {"key 1 2", false, eng::KeyCode::Unknown},
        {"key Enter", false, eng::KeyCode::Unknown},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> commands;
        std::string error;
        // Both lists are new for each case, so the size of 1 checked below cannot include a
        // command left from an earlier text.
        EXPECT_EQ(ParseScript(c.text, commands, error), c.ok) << c.text << ": " << error;
        if (!c.ok) {
            EXPECT_NE(error.find("key"), std::string::npos) << error;
            continue;
        }
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].kind, ScriptCommand::Key);
        EXPECT_EQ(commands[0].value, (int)c.key) << c.text;
    }
}

class KeysInAPopup : public MenuFixture {
  protected:
    // The base set-up comes first because the keyboard node is attached to its scene. The node is
    // then looked up by name, and the cast leaves keys null if it is missing, which the first test
    // asserts.
    void SetUp() override {
        MenuFixture::SetUp();
        KeyboardPlay::AttachTo(scene);
        keys = dynamic_cast<KeyboardPlay*>(scene->getChildByName(KeyboardPlay::kNodeName));
    }
    // Empties answers before the popup is made, so whatever a test finds there came from this
    // popup. The callback holds the fixture's this pointer.
    CPopup_Select_Go* openGo() {
        answers.clear();
        auto* popup = CPopup_Select_Go::create(7, 1, 0, [this](int v) { answers.push_back(v); });
        show(popup);
        advance(0.6f); // the box pops in
        EXPECT_EQ(OpenPopupForAnswer(), popup);
        return popup;
    }
    KeyboardPlay* keys = nullptr;
    std::vector<int> answers;
};

// Pressing Left twice still ends on kStop, and one Right after that reaches kGo, so surplus
// presses at an edge are not saved up.
TEST_F(KeysInAPopup, ArrowsMarkAButtonAndEnterPressesIt) {
    ASSERT_NE(keys, nullptr);
    struct Case {
        std::vector<eng::KeyCode> arrows;
        int answer;
    } cases[] = {
        {{eng::KeyCode::Left, eng::KeyCode::Left}, CPopup_Select_Go::kStop},
        {{eng::KeyCode::Right, eng::KeyCode::Right}, CPopup_Select_Go::kGo},
        {{eng::KeyCode::Up, eng::KeyCode::Left}, CPopup_Select_Go::kStop},
        {{eng::KeyCode::Down, eng::KeyCode::Right, eng::KeyCode::Right}, CPopup_Select_Go::kGo},
        {{eng::KeyCode::Left, eng::KeyCode::Left, eng::KeyCode::Right}, CPopup_Select_Go::kGo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        openGo();
        for (eng::KeyCode k : c.arrows)
            key(k);
        // Checked before Enter, so a failure tells a wrong mark apart from a wrong press.
        EXPECT_EQ(keys->MarkedValue(), c.answer);
        ASSERT_NE(keys->MarkFrame(), nullptr);
        EXPECT_TRUE(answers.empty()) << "arrows only mark";
        key(eng::KeyCode::Enter);
        advance(0.6f);
        // Comparing the whole vector also proves that the popup answered exactly once.
        EXPECT_EQ(answers, std::vector<int>{c.answer});
        EXPECT_EQ(keys->MarkFrame(), nullptr);
    }
}

TEST_F(KeysInAPopup, SpaceAndAnUnmarkedEnterGiveTheDefaultAnswer) {
    for (eng::KeyCode k : {eng::KeyCode::Space, eng::KeyCode::Enter}) {
        CPopup_Select_Go* popup = openGo();
        // Read before the key goes in, while the popup is surely still open.
        const int expected = popup->Prompt().defaultAnswer;
        key(k);
        advance(0.6f);
        EXPECT_EQ(answers, std::vector<int>{expected});
    }
    // Space answers the default even with another button marked.
    CPopup_Select_Go* popup = openGo();
    const int expected = popup->Prompt().defaultAnswer;
    // Picks the arrow that leads away from the default: when that is kGo, Left marks kStop.
    // Otherwise Space would give the same answer as the mark and the test would prove nothing.
    key(expected == CPopup_Select_Go::kGo ? eng::KeyCode::Left : eng::KeyCode::Right);
    key(eng::KeyCode::Space);
    advance(0.6f);
    EXPECT_EQ(answers, std::vector<int>{expected});
}

// An early Enter must be dropped, not kept for later: 0.6 s after it there is still no answer, and
// the second Enter brings the only one. The popup is built here because openGo would wait out the
// pop-in.
TEST_F(KeysInAPopup, KeysWaitUntilThePopupTakesInput) {
    answers.clear();
    auto* popup = CPopup_Select_Go::create(7, 1, 0, [this](int v) { answers.push_back(v); });
    show(popup);
    step();
    key(eng::KeyCode::Enter); // still popping in
    advance(0.6f);
    EXPECT_TRUE(answers.empty());
    key(eng::KeyCode::Enter);
    advance(0.6f);
    EXPECT_EQ(answers.size(), 1u);
}

// Enter and Space with nothing marked both stay. The third case presses Right three times to bring
// the mark to the quit button before Enter.
TEST_F(KeysInAPopup, TheQuitPopupStaysOnEnterAndQuitsOnlyWhenMarked) {
    struct Case {
        std::vector<eng::KeyCode> keys;
        int result;
    } cases[] = {
        {{eng::KeyCode::Enter}, CPopup_Quit::kStay},
        {{eng::KeyCode::Space}, CPopup_Quit::kStay},
        {{eng::KeyCode::Right, eng::KeyCode::Right, eng::KeyCode::Right, eng::KeyCode::Enter}, CPopup_Quit::kQuit},
    };
    for (const Case& c : cases) {
        // The callback writes to this local by reference, so the popup has to answer within the
        // advance below, before the loop body ends.
        std::vector<int> results;
        auto* quit = CPopup_Quit::create([&](int r) { results.push_back(r); });
        show(quit);
        advance(0.6f);
        ASSERT_EQ(quit->m_iState, 1);
        for (eng::KeyCode k : c.keys)
            key(k);
        advance(0.6f);
        EXPECT_EQ(results, std::vector<int>{c.result});
    }
}

// Counts the rounds that end (reported when the next one starts).
struct RoundEnds : RoundObserver {
    int ends = 0, played = 0;
    void OnRoundEnd(const RoundEndInfo&) override { ++ends; }
    // The comparison adds 1 for player 1, the user, and 0 for the computer's cards.
    void OnCardPlayed(int player, int) override { played += player == 1; }
};

class KeysOverARound : public MenuFixture {
  protected:
    // The order matters: the Java layer is set after the base set-up so that this one stays in
    // force, and the seed is fixed before the scene is created so that the round repeats from run
    // to run. One step runs before the scene is asked for.
    void SetUp() override {
        MenuFixture::SetUp();
        JavaLayer::Set(std::make_unique<DesktopJavaLayer>()); // answers the ads after the round
        TxUtil::SetRandomSeed(11);
        eng::Director::getInstance().reset();
        eng::Director::getInstance().runWithScene(CSceneGame::createScene());
        step();
        game = CSceneGame::Running();
        RoundObservers::Add(&rounds);
    }
    // The observer list holds a pointer to a member of this fixture, so it is taken out before the
    // fixture goes away.
    void TearDown() override {
        RoundObservers::Remove(&rounds);
        MenuFixture::TearDown();
        TxUtil::ClearRandomSeed();
    }
    // True when the hand may be played: the turn is the user's (1, the computer being 0) and the
    // menu button stands at full size. The 0.99 leaves room for rounding, while a button still
    // growing at 0.9 does not count.
    bool userTurn() const {
        G* g = G::GetInstance();
        return g->m_bHomeReady && g->m_iTurn == 1 && game->m_pBtnMenu->isVisible() &&
               game->m_pBtnMenu->getScale() >= 0.99f;
    }
    CSceneGame* game = nullptr;
    RoundEnds rounds;
};

TEST_F(KeysOverARound, DigitsPlayTheHandAsLaidOutAndAAndMWorkTheButtons) {
    ASSERT_NE(game, nullptr);
    G* g = G::GetInstance();
    ASSERT_TRUE(runUntil([&] { return userTurn(); }, 30));
    UserClosedSlot* hand = g->m_pCardSlotManager->GetHand(1);
    key(eng::KeyCode::Menu);
    auto* setup = dynamic_cast<CPopup_Setup*>(game->getChildByName("CPopup_Setup"));
    ASSERT_NE(setup, nullptr) << "M opens the menu";
    // The back key is sent only once the popup has reached state 1; the wait after it needs both
    // the popup gone and the turn ready, or the digit below could be lost.
    ASSERT_TRUE(runUntil([&] { return setup->m_iState == 1; }, 1));
    backKey();
    ASSERT_TRUE(runUntil([&] { return game->getChildByName("CPopup_Setup") == nullptr && userTurn(); }, 2));

    // Digit3 means index 2. The card's number is kept because the indexes can shift once a card
    // has left the hand.
    const int third = hand->GetCardReference(2)->m_iCardNum;
    key(eng::KeyCode::Digit3);
    EXPECT_FALSE(g->m_bHomeReady) << "3 plays the third card";
    advance(1.0f);
    const auto& cards = hand->GetCards();
    // Searches the whole hand by number, so the check holds however the remaining cards are laid
    // out.
    EXPECT_TRUE(std::none_of(cards.begin(), cards.end(), [&](const Card* c) { return c->m_iCardNum == third; }));

    ASSERT_TRUE(runUntil([&] { return userTurn(); }, 30));
    key(eng::KeyCode::KeyA);
    EXPECT_TRUE(g->m_bAutoPlay);
    key(eng::KeyCode::KeyA);
    EXPECT_FALSE(g->m_bAutoPlay);
}

TEST_F(KeysOverARound, AWholeRoundIsPlayedFromTheKeyboardAlone) {
    ASSERT_NE(game, nullptr);
    G* g = G::GetInstance();
    // Play the first card of the hand on each turn; answer every popup with the arrows and
    // Enter (a Stop where one is asked, the marked default elsewhere); Enter now and then
    // while nothing asks (the result board waits for it).
    int idle = 0;
    // The limit of 600 s counts only the steps of this loop; the advances after popups come on
    // top. As an end is reported when the next round starts, the loop has to get past the result
    // board too.
    for (float t = 0; t < 600 && rounds.ends == 0; t += kFrame) {
        step();
        // No key is pressed while a touch is still down.
        if (dispatcher().isTouchActive()) continue;
        if (ZemLayer* popup = OpenPopupForAnswer()) {
            // One Left is enough to mark kStop, so the Enter below ends the round instead of going
            // on; other popups get Enter with no arrow before it.
            if (dynamic_cast<CPopup_Select_Go*>(popup)) key(eng::KeyCode::Left);
            key(eng::KeyCode::Enter);
            advance(0.1f);
        } else if (userTurn() && !g->m_bAutoPlay) {
            key(eng::KeyCode::Digit1);
        } else if (++idle % 60 == 0) {
            key(eng::KeyCode::Enter); // what a player does at the result board
        }
    }
    // The loop leaves at the first end, so 0 here means that the time ran out; the message then
    // names the popup that was open.
    EXPECT_EQ(rounds.ends, 1) << "the round ran to its end and the next one began; played " << rounds.played
                              << ", open " << (OpenPopupForAnswer() ? OpenPopupForAnswer()->getName() : "none")
                              << ", at " << eng::Director::getInstance().getTotalTime() << " s";
    EXPECT_GE(rounds.played, 5) << "the user's cards were played by the keys";
    EXPECT_FALSE(g->m_bAutoPlay) << "not by auto-play";
}

} // namespace

namespace {

// Looks only at cards still in the hand and adds at most 1 for each, so a mark on a card already
// played is not counted.
int HintMarks(UserClosedSlot* hand) {
    int marks = 0;
    for (int i = 0; i < hand->GetCardCount(); ++i)
        marks += ((eng::Node*)hand->GetCardReference(i))->getChildByName(CSceneGame::kHintName) != nullptr;
    return marks;
}

} // namespace

// Checks the count right after each key. The mark must go when the first card is played, whichever
// card it was on.
TEST_F(KeysOverARound, HMarksOneHandCardOnlyWhenAskedAndPlayingTakesTheMarkAway) {
    ASSERT_NE(game, nullptr);
    G* g = G::GetInstance();
    ASSERT_TRUE(runUntil([&] { return userTurn(); }, 30));
    UserClosedSlot* hand = g->m_pCardSlotManager->GetHand(1);
    EXPECT_EQ(HintMarks(hand), 0) << "never shown by itself";
    key(eng::KeyCode::KeyH);
    EXPECT_EQ(HintMarks(hand), 1);
    key(eng::KeyCode::KeyH);
    EXPECT_EQ(HintMarks(hand), 1) << "asking again moves the one mark";
    key(eng::KeyCode::Digit1);
    EXPECT_EQ(HintMarks(hand), 0) << "the card played, the advice is over";
}

namespace {

// Where a node lies on the screen, in design coordinates.
eng::Rect ScreenRect(const eng::Node* node) {
    // The bounding box is in the parent's space, so the parent converts its two corners. Taking
    // the minimum and the absolute difference keeps the size positive if a parent is mirrored.
    const eng::Rect box = node->getBoundingBox();
    const eng::Node* parent = node->getParent();
    const eng::Vec2 a = parent ? parent->convertToWorldSpace(box.origin) : box.origin;
    const eng::Vec2 b = parent ? parent->convertToWorldSpace(eng::Vec2(box.maxX(), box.maxY())) : a;
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one ending at
// x 100 and one starting at 100 are apart.
bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.minX() < b.maxX() && b.minX() < a.maxX() && a.minY() < b.maxY() && b.minY() < a.maxY();
}

// Every card of the table that the button could hide: the floor, both hands, both piles.
std::vector<const Card*> TableCards() {
    CardSlotManager* slots = G::GetInstance()->m_pCardSlotManager;
    std::vector<const Card*> cards;
    for (int s = 0; s < 12; ++s)
        for (int i = 0; i < slots->GetFloor()->GetCardCount(s); ++i)
            cards.push_back(slots->GetFloor()->GetCardReference(s, i));
    for (int p : {0, 1}) {
        for (const Card* c : slots->GetHand(p)->GetCards())
            cards.push_back(c);
        for (const Card* c : slots->GetCaptured(p)->GetAllCards())
            cards.push_back(c);
    }
    return cards;
}

} // namespace

TEST_F(KeysOverARound, HintButtonMarksACardOnlyOnTheUsersTurnAndHidesUnderAutoPlay) {
    ASSERT_NE(game, nullptr);
    G* g = G::GetInstance();
    ASSERT_NE(game->m_pBtnHint, nullptr);
    ASSERT_TRUE(runUntil([&] { return userTurn(); }, 30));
    UserClosedSlot* hand = g->m_pCardSlotManager->GetHand(1);
    // Kept for the whole test, so that later taps land on the same spot even while auto-play hides
    // the button.
    const eng::Vec2 button = CentreOf(game->m_pBtnHint);
    EXPECT_TRUE(game->m_pBtnHint->isVisible());
    EXPECT_EQ(HintMarks(hand), 0) << "never shown by itself";
    TapAt(button); // the driver's touch
    EXPECT_EQ(HintMarks(hand), 1);
    EXPECT_TRUE(userTurn()) << "asking plays nothing";

    key(eng::KeyCode::Digit1);
    EXPECT_EQ(HintMarks(hand), 0);
    // Waits for the computer's turn to begin; a tap before that would not test the case.
    ASSERT_TRUE(runUntil([&] { return g->m_iTurn == 0; }, 10));
    TapAt(button);
    EXPECT_EQ(HintMarks(hand), 0) << "nothing to advise on the computer's turn";

    ASSERT_TRUE(runUntil([&] { return userTurn(); }, 30));
    key(eng::KeyCode::KeyA);
    ASSERT_TRUE(g->m_bAutoPlay);
    EXPECT_FALSE(game->m_pBtnHint->isVisible()) << "auto-play needs no advice";
    TapAt(button);
    EXPECT_EQ(HintMarks(hand), 0);
    key(eng::KeyCode::KeyA);
    EXPECT_TRUE(game->m_pBtnHint->isVisible());
}

// Measures the button against the table before each of the user's plays, since the floor and the
// captured piles change from turn to turn.
TEST_F(KeysOverARound, HintButtonCoversNoCardAtAnyTurnOfThreeRounds) {
    ASSERT_NE(game, nullptr);
    int turns = 0, idle = 0;
    // Allows 600 s for each of the three rounds.
    for (float t = 0; t < 1800 && rounds.ends < 3; t += kFrame) {
        step();
        if (dispatcher().isTouchActive()) continue;
        if (OpenPopupForAnswer()) {
            // No arrow is pressed first, so the Go popup takes its default answer.
            key(eng::KeyCode::Enter);
            advance(0.1f);
        } else if (userTurn() && game->IsHandSettled()) {
            ++turns;
            const eng::Rect button = ScreenRect(game->m_pBtnHint);
            for (const Card* c : TableCards())
                EXPECT_FALSE(Overlap(button, ScreenRect((const eng::Node*)c)))
                    << "card " << c->m_iCardNum << " at turn " << turns << ", from ("
                    << ScreenRect((const eng::Node*)c).minX() << ", " << ScreenRect((const eng::Node*)c).minY() << ")";
            key(eng::KeyCode::Digit1);
        } else if (++idle % 60 == 0) {
            key(eng::KeyCode::Enter); // the result board waits for it
        }
    }
    EXPECT_EQ(rounds.ends, 3);
    // Five turns a round on average; without this the overlap checks could pass by hardly running.
    EXPECT_GE(turns, 15);
}
