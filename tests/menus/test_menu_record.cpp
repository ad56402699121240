// The statistics panel: the duration and win/loss texts, the 33 rows with their places, and
// the slide in and out.
#include "MenuTestSupport.h"
#include "popups/CPopup_Record.h"

using namespace menutest;

namespace {

// A part that is zero is left out of the text: 3605 is one hour and five seconds with no minutes
// between, and 0 gives an empty text. Hours do not turn into days: 90061 is 25 * 3600 + 60 + 1, so
// it reads as 25 hours.
TEST(RecordTexts, Durations) {
    struct Case {
        int64_t seconds;
        const char* text;
    } cases[] = {
        {3725, "1시간 2분 5초"},
        {60, "1분"},
        {0, ""},
        {59, "59초"},
        {3600, "1시간"},
        {3660, "1시간 1분"},
        {3605, "1시간 5초"},
        {90061, "25시간 1분 1초"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPopup_Record::DurationText(c.seconds), c.text) << c.seconds << " s";
}

// The share is wins / (wins + losses), cut after one decimal and not rounded: 2 of 3 is 66.66...
// and must read 66.6. With no rounds the divisor would be zero, and the text must still show 0.0.
TEST(RecordTexts, WinsAndLosses) {
    struct Case {
        int64_t wins, losses;
        const char* text;
    } cases[] = {
        {3, 1, "3승/1패(75.0%)"},
        {0, 0, "0승/0패(0.0%)"},
        {2, 1, "2승/1패(66.6%)"},
        {1, 2, "1승/2패(33.3%)"},
        {1, 0, "1승/0패(100.0%)"},
        {0, 5, "0승/5패(0.0%)"},
        {1, 7, "1승/7패(12.5%)"},
        // Large counts must not overflow the share.
        {2000000000, 2000000000, "2000000000승/2000000000패(50.0%)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPopup_Record::WinLossText(c.wins, c.losses), c.text) << c.wins << "/" << c.losses;
}

// Rows lie 68 apart going down from row 1 at 2392, so row 8 is at 2392 - 7 * 68 = 1916. The steps
// from 8 to 9 and from 12 to 13 are 132, which is 64 more.
TEST(RecordTexts, RowPlacesLeaveGapsAfterRowsEightAndTwelve) {
    struct Case {
        int row;
        float y;
    } cases[] = {{1, 2392}, {2, 2324}, {8, 1916}, {9, 1784}, {12, 1580}, {13, 1448}, {33, 88}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(CPopup_Record::RowY(c.row), c.y) << "row " << c.row;
}

class Record : public MenuFixture {};

TEST_F(Record, ShowsTheLevelAndEveryRowOfTheRecord) {
    G* g = G::GetInstance();
    g->m_i유저레벨 = 17;
    g->m_i총게임수 = 4;
    g->m_l총플레이타임 = 3725;
    g->m_i승리 = 3;
    g->m_i패배 = 1;
    g->m_i레벨승리 = 1;
    g->m_i레벨패배 = 1;
    g->m_i최다연승 = 2;
    g->m_i상대파산 = 5;
    g->m_i유저파산 = 6;
    g->m_l누적획득금액 = 120000;
    g->m_l누적잃은금액 = 30000;
    g->m_l최고획득금액 = 90000;
    g->m_l최고획득점수 = 12345;
    // The order here is the order of rows 13 to 33. The counters get different values, 100 to 120,
    // so two swapped rows would be noticed.
    int32_t* counters[] = {&g->m_i고,   &g->m_i스톱, &g->m_i총통,   &g->m_i나가리, &g->m_i오광, &g->m_i사광,
                           &g->m_i삼광, &g->m_i비광, &g->m_i고도리, &g->m_i홍단,   &g->m_i청단, &g->m_i초단,
                           &g->m_i쪽,   &g->m_i뻑,   &g->m_i자뻑,   &g->m_i따닥,   &g->m_i싹쓸, &g->m_i광박,
                           &g->m_i고박, &g->m_i멍박, &g->m_i피박};
    for (int i = 0; i < 21; ++i)
        *counters[i] = 100 + i;

    // The third text is the average round: 3725 s over 4 rounds is 931 whole seconds, 15 minutes
    // and 31 seconds.
    std::vector<std::string> expected = {
        "4회",
        "1시간 2분 5초",
        "15분 31초",
        "3승/1패(75.0%)",
        "1승/1패(50.0%)",
        "2승",
        "5회",
        "6회",
        g->fn_MoneyString(120000),
        g->fn_MoneyString(30000),
        g->fn_MoneyString(90000),
        "1만 2345점",
    };
    for (int i = 0; i < 21; ++i)
        expected.push_back(std::to_string(100 + i) + "회");
    EXPECT_EQ(CPopup_Record::RowTexts(*g), expected);

    auto* record = CPopup_Record::create([](int) {});
    show(record);
    step();
    // Has to hold before the loop, which indexes the labels up to 32.
    ASSERT_EQ(record->m_rowLabels.size(), 33u);
    for (int row = 1; row <= 33; ++row) {
        eng::Label* label = record->m_rowLabels[row - 1];
        EXPECT_EQ(label->getString(), expected[row - 1]) << "row " << row;
        EXPECT_FLOAT_EQ(label->getPositionY(), CPopup_Record::RowY(row));
        EXPECT_FLOAT_EQ(label->getPositionX(), 900);
        EXPECT_FLOAT_EQ(label->getAnchorPoint().x, 1.0f) << "right-aligned";
    }
    ASSERT_NE(record->m_pLevelLabel, nullptr);
    EXPECT_EQ(record->m_pLevelLabel->getString(), "17");
    EXPECT_FLOAT_EQ(record->m_pLevelLabel->getPositionY(), 2528);
    EXPECT_EQ(record->m_pLevelLabel->getTextColor(), (eng::Color4B{255, 218, 0, 255}));
    // Offset 0 would show the end of the page. The view is 1600 high and the page 2742, so its top
    // edge meets the top of the screen at -1142.
    EXPECT_FLOAT_EQ(record->m_pScroll->getContentOffset().y, 1600 - 2742) << "starts at the top";
}

// Play time without a counted round would make the average divide by zero; the row stays empty
// instead.
TEST_F(Record, WithoutRoundsTheAverageIsEmpty) {
    G::GetInstance()->m_i총게임수 = 0;
    G::GetInstance()->m_l총플레이타임 = 500;
    EXPECT_EQ(CPopup_Record::RowTexts(*G::GetInstance())[2], "");
}

TEST_F(Record, SlidesInAndOutByTheBackButtonOrKey) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        std::vector<int> results;
        auto* record = CPopup_Record::create([&](int r) { results.push_back(r); });
        show(record);
        step();
        // The panel starts 480 to the left and covers that in 0.2 s, so 0.05 s would bring it to
        // -360.
        EXPECT_FLOAT_EQ(record->m_pPanel->getPositionX(), -480 + 480 * kFrame / 0.2f);
        backKey(); // ignored while sliding in
        advance(0.25f);
        EXPECT_EQ(record->m_iState, 1);
        EXPECT_FLOAT_EQ(record->m_pPanel->getPositionX(), 0);
        if (byKey)
            backKey();
        else
            tap(record->m_pBackButton);
        // State 6 is the slide out. The result arrives once that has ended, and by then the popup
        // has left the scene.
        EXPECT_EQ(record->m_iState, 6);
        advance(0.25f);
        EXPECT_EQ(results, std::vector<int>{3});
        EXPECT_EQ(open("CPopup_Record"), nullptr);
    }
}

} // namespace
