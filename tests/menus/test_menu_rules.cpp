// The rules page: its scoring examples score what the game's own pile scoring gives, its
// factors are the multiplier's own, and it shows the cards, scrolls and closes like the
// statistics.
#include <algorithm>

#include "MenuTestSupport.h"
#include "cards/Card.h"
#include "cards/UserOpenedSlot.h"
#include "popups/CPopup_Rules.h"
#include "round/GameManager.h"

using namespace menutest;

namespace {

class Rules : public MenuFixture {};

// Finds a section by its exact title. A miss is recorded as a failure, but the caller still gets
// an empty section to read; it is static because the reference must outlive the call.
const CPopup_Rules::Section& SectionNamed(const std::string& title) {
    for (const CPopup_Rules::Section& s : CPopup_Rules::Sections())
        if (s.title == title) return s;
    static const CPopup_Rules::Section none;
    ADD_FAILURE() << "no section " << title;
    return none;
}

// Builds real cards from the numbers of an example and lets the pile scoring count them, so the
// points printed on the page cannot drift away from the rules of the game.
TEST_F(Rules, EveryScoringExampleScoresWhatThePileScoringGives) {
    const CPopup_Rules::Section& table = SectionNamed("족보");
    int examples = 0;
    for (const CPopup_Rules::Row& row : table.rows) {
        // Rows without cards are text alone and have nothing to score.
        if (row.cards.empty()) continue;
        SCOPED_TRACE(row.name);
        std::vector<eng::RefPtr<Card>> keep;
        std::vector<const Card*> cards;
        for (int number : row.cards) {
            Card* card = Card::create(number);
            ASSERT_NE(card, nullptr) << number;
            // The RefPtr has to take its reference before release() gives up the one from
            // create(); the other way round the card could be freed. The plain pointers in cards
            // stay valid as long as keep lives.
            keep.emplace_back(card);
            card->release();
            cards.push_back(card);
        }
        EXPECT_EQ(UserOpenedSlot::Compute(cards).total(), row.points);
        ++examples;
    }
    // Without this count a table that had lost its cards would skip every row and still pass. The
    // sum is 4 + 1 + 3 + 1 + 1 + 1 + 1.
    EXPECT_EQ(examples, 12) << "brights four ways, godori, three ribbon sets, animals, ribbons, junk, double junk";
}

TEST_F(Rules, FactorsAndEventMoneyAreTheGamesOwn) {
    const CPopup_Rules::Section& factors = SectionNamed("배수와 박");
    ASSERT_FALSE(factors.rows.empty());
    // 3, 4 and 5 Go as the multiplier computes them.
    const std::string go = factors.rows[0].text;
    for (int count : {3, 4, 5}) {
        // With the other arguments at zero or false, only the count of Go shapes this factor. The
        // page must then contain the count and the factor in one piece of text.
        const int f = ComputeScaleFactors(0, 0, 0, count, false, false, false, false).go;
        EXPECT_NE(go.find(std::to_string(count) + "고 ×" + std::to_string(f)), std::string::npos) << go;
    }
    const CPopup_Rules::Section& events = SectionNamed("특별한 일");
    // The numbers may stand in any row of the section, so the rows are joined. The line break
    // keeps the end of one row and the start of the next from forming a match.
    std::string all;
    for (const CPopup_Rules::Row& row : events.rows)
        all += row.text + "\n";
    EXPECT_NE(all.find("점당 × " + std::to_string(GameManager::kFirstTurnEventUnits)), std::string::npos) << all;
    EXPECT_NE(all.find("× " + std::to_string(GameManager::kTwoStucksUnits)), std::string::npos) << all;
    EXPECT_NE(all.find(std::to_string(G::kChongTongScore) + "점으로 이김"), std::string::npos) << all;
    EXPECT_NE(all.find(std::to_string(G::kThreeStucksInARowScore) + "점"), std::string::npos) << all;
}

TEST_F(Rules, KeysAreListed) {
    const CPopup_Rules::Section& keys = SectionNamed("키보드와 마우스");
    std::vector<std::string> names;
    for (const CPopup_Rules::Row& row : keys.rows)
        names.push_back(row.name);
    // Names must match in full, while their order and further rows are left free.
    for (const char* key : {"1~9, 0", "Enter", "Space", "A", "M", "Esc", "F11, Alt+Enter", "휠"})
        EXPECT_NE(std::find(names.begin(), names.end(), key), names.end()) << key;
}

TEST_F(Rules, PageShowsEveryRowWithItsCardsScrollsAndClosesByTheBackKey) {
    std::vector<int> results;
    auto* rules = CPopup_Rules::create([&](int r) { results.push_back(r); });
    ASSERT_NE(rules, nullptr);
    show(rules);
    advance(0.25f);
    ASSERT_EQ(rules->m_iState, 1);
    eng::Node* page = rules->m_pScroll->getContainer();
    const float height = page->getContentSize().height;
    EXPECT_FLOAT_EQ(height, CPopup_Rules::ContentHeight(CPopup_Rules::Sections()));
    // The drag below needs this: a page no longer than the screen would have no room to scroll.
    EXPECT_GT(height, 1600) << "longer than the screen";
    size_t pictures = 0, expected = 0;
    for (const CPopup_Rules::Section& s : CPopup_Rules::Sections()) {
        EXPECT_NE(LabelWithText(page, s.title), nullptr) << s.title;
        for (const CPopup_Rules::Row& row : s.rows)
            expected += row.cards.size();
    }
    // Counts the direct children of the page whose picture is a PNG from a card folder; other
    // pictures do not enter the sum.
    for (eng::Node* child : page->getChildren())
        if (EndsWith(PictureOf(child), ".png") && PictureOf(child).find("/card/") != std::string::npos) ++pictures;
    EXPECT_EQ(pictures, expected) << "each example with its card pictures";
    for (eng::Node* child : page->getChildren()) {
        const eng::Rect box = child->getBoundingBox();
        EXPECT_GE(box.origin.y, 0) << "inside the page";
        EXPECT_LE(box.origin.x + box.size.width, 960) << "inside the page";
    }
    const float top = rules->m_pScroll->getContentOffset().y;
    EXPECT_FLOAT_EQ(top, 1600 - height) << "opens at the top";
    // The finger moves up by 400, which raises the offset and brings lower parts of the page into
    // view.
    drag({480, 600}, {480, 1000});
    EXPECT_GT(rules->m_pScroll->getContentOffset().y, top) << "the page follows the finger";
    advance(0.5f);
    backKey();
    advance(0.25f);
    EXPECT_EQ(results, std::vector<int>{3});
}

} // namespace
