// What the announcements show, say and count: balloon texts, pictures, places and flips,
// sounds, statistics and score-board marks; the Go balloon and the card panels.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "EffectsTestSupport.h"
#include "presentation/board/GameBackground.h"
#include "presentation/effects/CEffect_Go.h"
#include "presentation/effects/CEffect_Popup.h"
#include "presentation/effects/CEffect_President.h"
#include "presentation/effects/CEffect_Shake.h"

using namespace fxtest;

namespace {

// The size test has to come first: with a shorter s the unsigned subtraction would wrap around and
// compare would throw.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Gives an empty string for a null node, a node that is not a sprite, or a sprite without a
// texture, so callers can pass any child of a box without checking its kind.
std::string pictureOf(const eng::Node* node) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : std::string();
}

// Looks at direct children only and returns the first label found, or null. The box itself must
// not be null.
eng::Label* labelOf(eng::Node* box) {
    for (eng::Node* child : box->getChildren())
        if (auto* label = dynamic_cast<eng::Label*>(child)) return label;
    return nullptr;
}

// The statistics counters an announcement may touch.
std::map<std::string, int32_t*> counters() {
    // The map holds pointers into the singleton, so reading through it gives the live values. The
    // keys are the names the case tables use; a counter missing here is invisible to the snapshot
    // comparison.
    G* g = G::GetInstance();
    return {{"스톱", &g->m_i스톱}, {"나가리", &g->m_i나가리}, {"싹쓸", &g->m_i싹쓸},     {"따닥", &g->m_i따닥},
            {"뻑", &g->m_i뻑},     {"자뻑", &g->m_i자뻑},     {"쪽", &g->m_i쪽},         {"비광", &g->m_i비광},
            {"삼광", &g->m_i삼광}, {"사광", &g->m_i사광},     {"오광", &g->m_i오광},     {"홍단", &g->m_i홍단},
            {"청단", &g->m_i청단}, {"초단", &g->m_i초단},     {"고도리", &g->m_i고도리}, {"고", &g->m_i고},
            {"총통", &g->m_i총통}};
}

// Copies the values, so two snapshots can be compared as whole maps and an unexpected change in an
// unrelated counter fails the test too.
std::map<std::string, int32_t> snapshot() {
    std::map<std::string, int32_t> out;
    for (auto& [name, p] : counters())
        out[name] = *p;
    return out;
}

// Adds a sound log to the scene fixture. Creating a balloon and showing it are separate steps
// here, because counting and sound belong to the moment it is added to the layer.
class Balloons : public SceneFixture {
  protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // The observer captures this fixture, so TearDown must remove it before the fixture is
        // destroyed; otherwise a later sound would write to a dead object.
        eng::AudioEngine::setPlayObserver([this](const std::string& path, bool) { played.push_back(path); });
    }
    void TearDown() override {
        eng::AudioEngine::setPlayObserver(nullptr);
        SceneFixture::TearDown();
    }
    CEffect_Popup* show(int type, int who) {
        CEffect_Popup* popup = CEffect_Popup::create(type, who, [](int) {});
        // create returns null for an unknown type, and then nothing is added.
        if (popup) layer->Add_Child_Layer(popup);
        return popup;
    }
    std::vector<std::string> played;
};

// Counted in characters, texts of 1 or 2 use speech1, 3 or 4 speech2, 6 speech3, and 7 or 8
// speech4. A Hangul syllable takes three bytes in UTF-8, so the six-character text is 18 bytes and
// the seven-character one with a digit is 19, which puts the two rows right at the step from
// speech3 to speech4.
TEST_F(Balloons, PictureFollowsTheTextLength) {
    struct Case {
        const char* text;
        const char* picture;
    } cases[] = {
        {"뻑", "speech1.png"},
        {"스톱", "speech1.png"},
        {"2연뻑", "speech2.png"},
        {"3쓰리뻑", "speech2.png"},
        {"나가리입니다", "speech3.png"},
        {"잘 부탁드립니다", "speech4.png"},
        {"3쓰리뻑입니다", "speech4.png"},
        {"예~", "speech1.png"},
    };
    for (const Case& c : cases)
        EXPECT_STREQ(effects::BalloonPicture(c.text), c.picture) << c.text;
}

TEST_F(Balloons, EveryTypeShowsOneOfItsTextsOnTheMatchingPicture) {
    // The loop stops before kPrevMoney, whose text is built from the winnings and has its own
    // picture and label place, tested separately.
    for (int type = 0; type < CEffect_Popup::kPrevMoney; ++type) {
        SCOPED_TRACE(type);
        eng::RefPtr<CEffect_Popup> popup(CEffect_Popup::create(type, 1, [](int) {}));
        ASSERT_TRUE(popup);
        const int n = CEffect_Popup::TextCount(type);
        // Text indexes count from 1, so TextCount itself is a valid index and 0 is not.
        ASSERT_GE(popup->m_iTextIndex, 1);
        ASSERT_LE(popup->m_iTextIndex, n);
        EXPECT_EQ(popup->m_sText, CEffect_Popup::Text(type, popup->m_iTextIndex));
        ASSERT_NE(popup->m_pBox, nullptr);
        EXPECT_TRUE(endsWith(pictureOf(popup->m_pBox),
                             std::string("qmImage/effect/") + effects::BalloonPicture(popup->m_sText)));
        eng::Label* label = labelOf(popup->m_pBox);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), popup->m_sText);
        EXPECT_EQ(label->getPosition(), eng::Vec2(280, 120));
        EXPECT_FLOAT_EQ(label->getFontSize(), 60.0f);
        EXPECT_EQ(label->getTextColor(), (eng::Color4B{0, 0, 0, 255}));
    }
    // Types beyond either end of the range give no balloon instead of falling back to some text.
    EXPECT_EQ(CEffect_Popup::create(23, 1, [](int) {}), nullptr);
    EXPECT_EQ(CEffect_Popup::create(-1, 1, [](int) {}), nullptr);
}

TEST_F(Balloons, RandomChoiceReachesEveryTextOfAType) {
    for (int type : {CEffect_Popup::kHello, CEffect_Popup::kBBuk, CEffect_Popup::kKiss}) {
        std::set<int> seen;
        // 300 draws are plenty for short lists: even with ten texts, the chance of missing a given
        // one would be 0.9 to the power 300, about 2e-14.
        for (int i = 0; i < 300; ++i) {
            eng::RefPtr<CEffect_Popup> popup(CEffect_Popup::create(type, 0, [](int) {}));
            seen.insert(popup->m_iTextIndex);
        }
        EXPECT_EQ((int)seen.size(), CEffect_Popup::TextCount(type)) << "type " << type;
    }
}

TEST_F(Balloons, TheSameSeedGivesTheSameTextsAndASingleTextDrawsNothing) {
    auto texts = [](uint64_t seed) {
        TxUtil::SetRandomSeed(seed);
        std::vector<int> out;
        for (int type : {0, 6, 12, 4, 7, 8})
            out.push_back(eng::RefPtr<CEffect_Popup>(CEffect_Popup::create(type, 1, [](int) {}))->m_iTextIndex);
        // The extra draw exposes the generator's position, so two runs that show the same texts
        // but consume a different number of random values still differ.
        out.push_back(TxUtil::GetRandom(0, 1000000));
        return out;
    };
    EXPECT_EQ(texts(42), texts(42));

    // A type with a single text must not use up a random value. After seed 5 the draw that follows
    // the balloon has to equal the very first draw after seeding 5 again; an unneeded draw would
    // shift every later random result.
    TxUtil::SetRandomSeed(5);
    eng::RefPtr<CEffect_Popup> first(CEffect_Popup::create(CEffect_Popup::kBBukFirst, 1, [](int) {}));
    EXPECT_EQ(first->m_sText, "첫뻑");
    const int afterFirst = TxUtil::GetRandom(0, 1000000);
    TxUtil::SetRandomSeed(5);
    EXPECT_EQ(TxUtil::GetRandom(0, 1000000), afterFirst);
}

// Speaker 0 gets the vertically flipped balloon, speaker 1 the upright one. The kHello and
// kPrevMoney pairs mirror each other around y 800 (224 and 1376, 166 and 1434), but the kKiss pair
// lies around 925, so one place cannot be derived from the other with a single rule.
TEST_F(Balloons, PlaceAndFlipDependOnTypeAndSpeaker) {
    struct Case {
        int type, who;
        eng::Vec2 pos;
    } cases[] = {
        {CEffect_Popup::kKiss, 1, {480, 584}},      {CEffect_Popup::kKiss, 0, {480, 1266}},
        {CEffect_Popup::kHello, 1, {480, 224}},     {CEffect_Popup::kHello, 0, {480, 1376}},
        {CEffect_Popup::kPrevMoney, 1, {690, 166}}, {CEffect_Popup::kPrevMoney, 0, {690, 1434}},
    };
    for (const Case& c : cases) {
        eng::RefPtr<CEffect_Popup> popup(CEffect_Popup::create(c.type, c.who, [](int) {}));
        EXPECT_EQ(popup->get_speech_pos(), c.pos) << c.type << "/" << c.who;
        auto* balloon = dynamic_cast<eng::Sprite*>(popup->m_pBox);
        ASSERT_NE(balloon, nullptr);
        EXPECT_EQ(balloon->getPosition(), c.pos);
        EXPECT_EQ(balloon->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        EXPECT_EQ(balloon->isFlippedY(), c.who == 0) << c.type << "/" << c.who;
    }
}

TEST_F(Balloons, WinningsBalloonShowsTheLastWinnings) {
    G* g = G::GetInstance();
    // The amount must be set before create, because the text is already complete on the new
    // balloon, before it is shown.
    g->m_l게임결과획득머니 = 123456789;
    eng::RefPtr<CEffect_Popup> popup(CEffect_Popup::create(CEffect_Popup::kPrevMoney, 1, [](int) {}));
    EXPECT_EQ(popup->m_sText, "+" + g->fn_MoneyString(123456789));
    // This picture is fixed and does not follow the text length, so a long amount keeps speech5
    // and its own label position and size.
    EXPECT_TRUE(endsWith(pictureOf(popup->m_pBox), "qmImage/effect/speech5.png"));
    eng::Label* label = labelOf(popup->m_pBox);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), eng::Vec2(240, 92));
    EXPECT_FLOAT_EQ(label->getFontSize(), 62.0f);
}

// Types 6 to 10 all feed the same counter, while type 11 has one of its own. Both speakers are
// tried for each type because these statistics do not depend on who speaks.
TEST_F(Balloons, ShownBalloonsCountTheirEventForEitherPlayerAndPlayTheirCue) {
    struct Case {
        int type;
        const char* counter; // null: counts nothing
        std::vector<std::string> files;
    } cases[] = {
        {0, nullptr, {"eff_talk.mp3"}},
        {1, "스톱", {"eff_talk.mp3"}},
        {2, "나가리", {"eff_talk.mp3"}},
        {3, nullptr, {"eff_talk.mp3"}},
        {4, "싹쓸", {"eff_talk.mp3", "eff_ssakssl.mp3"}},
        {5, "따닥", {"eff_talk.mp3", "eff_card_special.mp3"}},
        {6, "뻑", {"eff_talk.mp3"}},
        {7, "뻑", {"eff_talk.mp3"}},
        {8, "뻑", {"eff_talk.mp3"}},
        {9, "뻑", {"eff_talk.mp3"}},
        {10, "뻑", {"eff_talk.mp3"}},
        {11, "자뻑", {"eff_talk.mp3", "eff_card_special.mp3"}},
        {12, "쪽", {"eff_talk.mp3", "eff_card_special.mp3"}},
        {13, nullptr, {"eff_talk.mp3"}},
        {14, "비광", {"eff_talk.mp3"}},
        {15, "삼광", {"eff_talk.mp3"}},
        {16, "사광", {"eff_talk.mp3"}},
        {17, "오광", {"eff_talk.mp3"}},
        {18, "홍단", {"eff_talk.mp3"}},
        {19, "청단", {"eff_talk.mp3"}},
        {20, "초단", {"eff_talk.mp3"}},
        {21, "고도리", {"eff_talk.mp3"}},
        {22, nullptr, {"eff_talk.mp3"}},
    };
    for (const Case& c : cases) {
        for (int who : {0, 1}) {
            SCOPED_TRACE("type " + std::to_string(c.type) + " who " + std::to_string(who));
            auto before = snapshot();
            played.clear();
            eng::RefPtr<CEffect_Popup> popup(CEffect_Popup::create(c.type, who, [](int) {}));
            // A balloon that is created but never shown must leave no trace in the statistics or
            // the sound log.
            EXPECT_EQ(snapshot(), before) << "counted before it was shown";
            EXPECT_TRUE(played.empty());
            layer->Add_Child_Layer(popup.get());
            auto after = snapshot();
            // Taking the expected step back makes the two maps equal only if this counter rose by
            // exactly one and no other moved. A name absent from counters() would be inserted as
            // -1 and fail the comparison.
            if (c.counter) after[c.counter] -= 1;
            EXPECT_EQ(after, before);
            std::vector<std::string> expected;
            for (const std::string& f : c.files)
                expected.push_back("sounds/" + f);
            // Order counts as well: the talk sound comes first and the special cue second.
            EXPECT_EQ(played, expected);
            popup->Close();
        }
    }
}

TEST_F(Balloons, CombinationBalloonsLightTheSpeakersBoardMark) {
    eng::RefPtr<GameBackground> board(GameBackground::create());
    ASSERT_TRUE(board);
    // The balloon reaches the board through the singleton, so the board has to be registered there
    // before anything is shown.
    G::GetInstance()->m_pGameBackground = board.get();
    struct Case {
        int type, slot;
        const char* counter;
    } cases[] = {
        {14, GameBackground::kSlotKwang, "0"}, {15, GameBackground::kSlotKwang, "3"},
        {16, GameBackground::kSlotKwang, "4"}, {17, GameBackground::kSlotKwang, "5"},
        {18, GameBackground::kSlotRed, ""},    {19, GameBackground::kSlotBlue, ""},
        {20, GameBackground::kSlotGreen, ""},  {21, GameBackground::kSlotGodori, ""},
    };
    for (const Case& c : cases) {
        for (int who : {0, 1}) {
            SCOPED_TRACE("type " + std::to_string(c.type) + " who " + std::to_string(who));
            // Types 14 to 17 share one slot, so the marks are cleared before each show; otherwise
            // a mark left by the previous row would satisfy the check.
            board->init_back_ground();
            show(c.type, who)->Close();
            EXPECT_TRUE(board->IsLit(who, c.slot));
            EXPECT_FALSE(board->IsLit(1 - who, c.slot));
            // An empty string in the table means that the slot has no number to check. Type 14
            // lights the same slot as 15 to 17 but shows "0" instead of a card count.
            if (*c.counter) {
                EXPECT_EQ(board->CounterText(who, c.slot), c.counter);
                EXPECT_TRUE(board->IsCounterShown(who, c.slot));
            }
        }
    }
    // The board is released when the test ends, so the singleton must let go of it first. The loop
    // uses EXPECT checks, which carry on after a failure; an ASSERT would return early and skip
    // this line.
    G::GetInstance()->m_pGameBackground = nullptr;
}

// kKiss is the counterexample: it plays the same special cue as the other two but must leave the
// layer still.
TEST_F(Balloons, DoublePairAndOwnStuckShakeTheGameLayer) {
    for (int type : {CEffect_Popup::kDdadak, CEffect_Popup::kBBukOwn, CEffect_Popup::kKiss}) {
        const eng::Vec2 home = layer->getPosition();
        show(type, 1);
        bool moved = false;
        // The position is sampled on every frame because a shaking layer can pass through its home
        // position, and a single look could miss the movement.
        for (int i = 0; i < framesFor(0.45f); ++i) {
            step();
            moved = moved || !(layer->getPosition() == home);
        }
        EXPECT_EQ(moved, type != CEffect_Popup::kKiss) << "type " << type;
        // Exact equality is wanted after the shake: a small leftover offset would add up over
        // repeated shakes.
        step(framesFor(1.0f));
        EXPECT_EQ(layer->getPosition(), home);
    }
}

TEST_F(Balloons, GoBalloonSaysTheCountCountsAndFadesItsFlashIn) {
    G* g = G::GetInstance();
    const int32_t before = g->m_i고;
    std::set<std::string> texts;
    // With three texts, 60 draws miss a given one with a chance of (2/3) to the power 60, about
    // 3e-11. None of these balloons is shown, and the counter check further down relies on that.
    for (int i = 0; i < 60; ++i) {
        eng::RefPtr<CEffect_Go> go(CEffect_Go::create(1, 2, [](int) {}));
        texts.insert(go->m_sText);
    }
    EXPECT_EQ(texts, (std::set<std::string>{"2고", "2고입니다", "2고요!"}));

    played.clear();
    CEffect_Go* go = CEffect_Go::create(0, 3, [](int) {});
    ASSERT_NE(go, nullptr);
    ASSERT_NE(go->m_pBox, nullptr);
    ASSERT_NE(go->m_pHit, nullptr);
    EXPECT_EQ(go->m_pBox->getPosition(), eng::Vec2(480, 1266));
    EXPECT_TRUE(dynamic_cast<eng::Sprite*>(go->m_pBox)->isFlippedY());
    EXPECT_EQ(go->m_pHit->getPosition(), eng::Vec2(266, 124));
    EXPECT_FLOAT_EQ(go->m_pHit->getScale(), 1.5f);
    // The flash starts fully transparent and is brought in only once the balloon is on the layer.
    EXPECT_EQ(go->m_pHit->getOpacity(), 0);
    // Children are drawn in list order: the count's text must come after the burst.
    const auto& parts = go->m_pBox->getChildren();
    const auto hitAt = std::find(parts.begin(), parts.end(), go->m_pHit);
    const auto textAt = std::find(parts.begin(), parts.end(), labelOf(go->m_pBox));
    ASSERT_NE(textAt, parts.end());
    EXPECT_GT(textAt - parts.begin(), hitAt - parts.begin());
    // The starting value was read before the loop, so this shows that 61 creations counted
    // nothing; only adding the balloon to the layer raises the counter.
    EXPECT_EQ(g->m_i고, before);
    // The extra reference keeps the flash sprite alive, so its opacity can be read after stepping
    // even if the balloon is gone by then.
    eng::RefPtr<eng::Sprite> hit(go->m_pHit);
    layer->Add_Child_Layer(go);
    EXPECT_EQ(g->m_i고, before + 1);
    EXPECT_EQ(played, (std::vector<std::string>{"sounds/eff_talk.mp3", "sounds/eff_talk_go.mp3"}));
    step(framesFor(0.32f));
    EXPECT_EQ(hit->getOpacity(), 255);
}

TEST_F(Balloons, PanelsShowTheirTitleAndCards) {
    G* g = G::GetInstance();
    struct Case {
        // Chooses between the two panel classes. The floor flag and month matter only to the
        // president panel; the shake panel gets its card numbers directly.
        bool president;
        int floorFlag, month;
        const char* title;
        std::vector<std::string> cards;
        std::vector<eng::Vec2> places;
    } cases[] = {
        {true, 1, 3, "바닥 총통", {"09", "10", "11", "12"}, {{168, 196}, {336, 196}, {504, 196}, {672, 196}}},
        {true, 0, 12, "총통", {"45", "46", "47", "48"}, {{168, 196}, {336, 196}, {504, 196}, {672, 196}}},
        {true, 0, 0, "총통", {}, {}}, // no month recorded: no card pictures
        {false, 0, 0, "흔들기", {"05", "06", "08"}, {{244, 196}, {420, 196}, {596, 196}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        // The month has to be set before create, since the card pictures are checked on the panel
        // before it is shown.
        g->m_iChongTongMonth = c.month;
        const int32_t before = g->m_i총통;
        played.clear();
        // The casts to the common base give both branches of the conditional one type, so the
        // remaining checks can be shared.
        TapAwayEffect* panel = c.president ? (TapAwayEffect*)CEffect_President::create(c.floorFlag, 1, [](int) {})
                                           : (TapAwayEffect*)CEffect_Shake::create(1, 5, 6, 8, [](int) {});
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->m_pBox, nullptr);
        EXPECT_EQ(panel->m_pBox->getPosition(), eng::Vec2(480, 920));
        EXPECT_TRUE(endsWith(pictureOf(panel->m_pBox), "qmImage/popup/pop_box2.png"));
        eng::Label* title = labelOf(panel->m_pBox);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->getString(), c.title);
        EXPECT_EQ(title->getPosition(), eng::Vec2(420, 396));
        EXPECT_FLOAT_EQ(title->getFontSize(), 72.0f);
        std::vector<std::string> cards;
        std::vector<eng::Vec2> places;
        for (eng::Node* child : panel->m_pBox->getChildren()) {
            const std::string path = pictureOf(child);
            // The box also holds the title and may hold other children; only pictures from the
            // card folder are compared, in child order.
            if (path.find("qmImage/card/") == std::string::npos) continue;
            // The path ends in a name like "09.png", six characters, of which the first two are
            // the card number.
            cards.push_back(path.substr(path.size() - 6, 2));
            places.push_back(child->getPosition());
            EXPECT_FLOAT_EQ(child->getScale(), 0.8f);
        }
        EXPECT_EQ(cards, c.cards);
        EXPECT_EQ(places, c.places);
        layer->Add_Child_Layer(panel);
        // Only the president panel raises this counter. The value was read before create, so the
        // single step covers creating and showing together.
        EXPECT_EQ(g->m_i총통, before + (c.president ? 1 : 0));
        EXPECT_EQ(played, (std::vector<std::string>{"sounds/eff_popup4.mp3"}));
        // The box shakes sideways and ends where it started.
        step(framesFor(0.05f));
        EXPECT_NEAR(panel->m_pBox->getPositionX(), 470.0f, 1.0f); // halfway through the first -20
        // Keeps the box readable after the panel's time has run, whether or not the panel still
        // holds it.
        eng::RefPtr<eng::Node> box(panel->m_pBox);
        step(framesFor(0.7f));
        EXPECT_FLOAT_EQ(box->getPositionX(), 480.0f);
        // Nothing is checked after this step; it only lets time pass before the next row adds its
        // panel.
        step(framesFor(0.5f));
    }
}

} // namespace
