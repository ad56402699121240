// The round-end popups: the result popup's balloons, money line, timing, automatic-save notice
// and record chain; the record, level-up and bankruptcy notices; the event-money popup.
#include <string>
#include <vector>

#include "PopupTestSupport.h"
#include "popups/CPopup_GetMoney.h"
#include "popups/CPopup_LevelUp.h"
#include "popups/CPopup_NewRecord.h"
#include "popups/CPopup_Result.h"
#include "popups/CPopup_User_Pasan.h"
#include "popups/SettlementBoard.h"
#include "util/DetailsOption.h"

using namespace popuptest;

namespace {

// Covers the result popup in its forms: plain balloons that close by a timer, a settlement board
// that waits for the player, and a closing chain that opens record popups inside it. Tests set the
// round's outcome in G before make(), since the popup reads it when it is created.
class ResultPopupTest : public PopupFixture {
  protected:
    CPopup_Result* make() {
        closes.clear();
        auto* popup = CPopup_Result::create([this](int v) { closes.push_back(v); });
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    // The record popup open inside the result popup, or null.
    CPopup_NewRecord* record(CPopup_Result* result) {
        // The cast gives null both when there is no such child and when the child is of another
        // type.
        return dynamic_cast<CPopup_NewRecord*>(result->getChildByName("CPopup_NewRecord"));
    }
    // Presses the button with value 0 and waits out the closing. A failed ASSERT here leaves just
    // this helper; the calling test carries on.
    void closeRecord(CPopup_NewRecord* popup) {
        eng::Vec2 p;
        ASSERT_TRUE(popup->ButtonCenterForValue(0, &p));
        tap(p);
        advance(0.4f);
    }
    std::vector<int> closes;
};

TEST_F(ResultPopupTest, WinnerBalloonShowsTheMoneyWonOnTheWinnersSide) {
    struct Case {
        int result; // 1 the user won, 0 the computer
        // The text groups the amount by ten thousands and leaves out empty groups: 12345678 is
        // 1234 × 10000 + 5678, hence "1234만 5678냥", while 1000000000000 is exactly one 조.
        int64_t won;
        const char* text;
    } cases[] = {
        {1, 140, "140냥"},
        {0, 12345678, "1234만 5678냥"},
        {1, 1000000000000, "1조냥"},
        {1, G::kMoneyCeiling, "900경냥"}, // the settlement's ceiling shows whole
    };
    G* g = G::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        g->m_iGameResult = c.result;
        g->m_l게임결과획득머니 = c.won;
        CPopup_Result* popup = make();
        EXPECT_EQ(popup->m_sWinnerText, c.text);
        ASSERT_NE(LabelWithText(popup->m_pWinnerBalloon, c.text), nullptr);
        const bool userWon = c.result == 1;
        // The user's side is y 584 and the computer's 1266. Whichever balloon stands at 1266 is
        // the flipped one, whether it belongs to the winner or the loser.
        EXPECT_EQ(popup->m_pWinnerBalloon->getPosition(), eng::Vec2(480, userWon ? 584 : 1266));
        EXPECT_EQ(popup->m_pLoserBalloon->getPosition(), eng::Vec2(480, userWon ? 1266 : 584));
        EXPECT_EQ(popup->m_pWinnerBalloon->isFlippedY(), !userWon);
        EXPECT_EQ(popup->m_pLoserBalloon->isFlippedY(), userWon);
        // Both balloons start at scale 0 and grow only once the popup is shown, so their texts and
        // places can be checked without running a frame.
        EXPECT_FLOAT_EQ(popup->m_pWinnerBalloon->getScale(), 0.0f);
        EXPECT_FLOAT_EQ(popup->m_pLoserBalloon->getScale(), 0.0f);
    }
}

TEST_F(ResultPopupTest, BalloonPictureFollowsTheLengthOfItsText) {
    // Length counts characters, spaces included, and not bytes: "이런" and "140냥" are both six bytes
    // in UTF-8, yet two characters take speech1 and four take speech2. Five and six characters
    // take speech3, eight and more speech4.
    struct Case {
        const char* text;
        const char* picture;
    } cases[] = {
        {"아놔", "speech1.png"},
        {"이런", "speech1.png"},
        {"패배", "speech1.png"},
        {"졌습니다", "speech2.png"},
        {"두고보자", "speech2.png"},
        {"140냥", "speech2.png"},
        {"대단합니다", "speech3.png"},
        {"운이 좋군요", "speech3.png"},
        {"당신은 숨은 고수?", "speech4.png"},
        {"운수대통이십니다", "speech4.png"},
        {"빨리 시작하시죠", "speech4.png"},
        {"1234만 5678냥", "speech4.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CPopup_Result::BalloonFile(c.text), c.picture) << c.text;

    // The loser's line is one of the sixteen and its balloon picture follows it.
    for (uint64_t seed = 1; seed <= 10; ++seed) {
        // The loser's line is drawn at random. Fixed seeds vary it repeatably, and the test asks
        // only that it be one of the known lines.
        TxUtil::SetRandomSeed(seed);
        CPopup_Result* popup = make();
        bool known = false;
        for (int i = 0; i < CPopup_Result::kLoserLineCount; ++i)
            known |= popup->m_sLoserText == CPopup_Result::LoserLine(i);
        EXPECT_TRUE(known) << popup->m_sLoserText;
        EXPECT_TRUE(
            EndsWith(PictureOf(popup->m_pLoserBalloon), "effect/" + CPopup_Result::BalloonFile(popup->m_sLoserText)));
        EXPECT_NE(LabelWithText(popup->m_pLoserBalloon, popup->m_sLoserText), nullptr);
    }
}

TEST_F(ResultPopupTest, BalloonsPopInTurnThenThePopupClosesByItself) {
    G::GetInstance()->m_iGameResult = 1;
    CPopup_Result* popup = make();
    show(popup);
    // At 0.3 s the loser's balloon is up and the winner's has not begun. Each balloon brings one
    // talk sound, so the count tells which has appeared.
    advance(0.3f);
    EXPECT_FLOAT_EQ(popup->m_pLoserBalloon->getScale(), 1.0f);
    EXPECT_FLOAT_EQ(popup->m_pWinnerBalloon->getScale(), 0.0f);
    EXPECT_EQ(soundCount("eff_talk.mp3"), 1);
    tap({480, 800}); // not yet accepting input
    advance(0.5f);
    EXPECT_FLOAT_EQ(popup->m_pWinnerBalloon->getScale(), 1.0f);
    EXPECT_EQ(soundCount("eff_talk.mp3"), 2);
    EXPECT_EQ(popup->m_iState, 1);
    EXPECT_TRUE(closes.empty());
    // Opened at 0.75 s; closes 1.7 s later.
    const float t = advanceUntil([this] { return !closes.empty(); }, 5.0f);
    // `t` starts after the 0.8 s already run, so the sum is the time since the popup was shown:
    // about 2.45 s.
    EXPECT_NEAR(0.8f + t, 0.75f + 1.7f, 0.05f);
    EXPECT_EQ(closes, std::vector<int>{3});
    EXPECT_EQ(open("CPopup_Result"), nullptr);
}

TEST_F(ResultPopupTest, TapWhenOpenClosesOnceAndBackKeyDoesNothing) {
    G::GetInstance()->m_bNewRecordMoney = 1; // keeps the result popup through its closing chain
    CPopup_Result* popup = make();
    show(popup);
    advance(0.8f);
    ASSERT_EQ(popup->m_iState, 1);
    // Without a settlement board the back key has no effect, unlike the waiting board, which it
    // closes.
    backKey();
    step();
    EXPECT_TRUE(closes.empty());
    EXPECT_EQ(popup->m_iState, 1);
    EXPECT_EQ(record(popup), nullptr);
    tap({480, 800});
    // State 6 is the closing chain. It is entered within the tap itself, and the record popup is
    // already there before the next frame.
    EXPECT_EQ(popup->m_iState, 6);
    CPopup_NewRecord* rec = record(popup);
    ASSERT_NE(rec, nullptr);
    tap({480, 800}); // during the closing chain
    popup->Close();  // a second closer changes nothing either
    // Outlasts the 1.7 s show time, so a timer still running from the open state would show up as
    // a second record popup or an early close.
    advance(3.0f);
    EXPECT_EQ(record(popup), rec) << "one record popup, still open";
    EXPECT_EQ(popup->getChildrenCount(), 3) << "two balloons and the record popup";
    EXPECT_TRUE(closes.empty());
    closeRecord(rec);
    // The close is reported once, after the record popup has gone, in spite of the extra tap and
    // the extra Close().
    EXPECT_EQ(closes, std::vector<int>{3});
    EXPECT_EQ(underTouches, 0);
}

// Sends a press and its release for any key, where the fixture's backKey() knows only the back
// key.
void pressKey(eng::KeyCode key) {
    eng::EventDispatcher& d = eng::Director::getInstance().getEventDispatcher();
    d.dispatchKey(key, true);
    d.dispatchKey(key, false);
}

// A settled round as the settlement leaves it: the user won 12 points at x4 for 10 a point.
void SettleUserWin(G* g) {
    // The numbers are chosen to work out by hand: 12 points × 4 × 10 = 480냥, which the computer
    // can pay in full from 100000.
    g->m_iGameResult = 1;
    g->m_i점당판돈 = 10;
    g->m_l컴머니 = 100000;
    RoundOutcome w;
    w.score = 12;
    // The total must agree with the factors set below, shake 2 × peeBak 2 = 4, because the board
    // shows the single factors as well as their product.
    w.scale = 4;
    // Filled by position, so a change in the order of the fields would silently change the round.
    // The 5 and the closing 14 reach the board as "14장 · 5점".
    w.points = ScoreParts{3, 0, 0, 3, 3, 0, 0, 5, 1, 14};
    w.factors.shake = 2;
    w.factors.peeBak = 2;
    w.peeBak = true;
    // Settling stores the result in G, where the popup and its board read it, so it must come
    // before the popup is created.
    g->fn_SettleRound(w);
}

// With details on, a tap is needed to close. With details off there is no board and the timer
// closes the popup; auto-play keeps the board but lets the timer run, so that a game without a
// player does not stop.
TEST_F(ResultPopupTest, SettlementBoardWaitsForATapUnlessTheDetailsAreOffOrAutoPlayRuns) {
    struct Case {
        bool details, autoPlay;
        bool board, closesByItself;
    } cases[] = {
        {true, false, true, false},
        {false, false, false, true}, // as before the option existed
        {true, true, true, true},
    };
    G* g = G::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.details ? "details" : "plain") + (c.autoPlay ? ", auto-play" : ""));
        DetailsOption option(c.details);
        SettleUserWin(g);
        g->m_bAutoPlay = c.autoPlay;
        CPopup_Result* popup = make();
        ASSERT_EQ(popup->m_pBoard != nullptr, c.board);
        show(popup);
        advance(0.8f);
        ASSERT_EQ(popup->m_iState, 1);
        // Just past the show time: a popup on its timer has closed by now, and a waiting one has
        // not.
        advance(CPopup_Result::kShowTime + 0.1f);
        EXPECT_EQ(!closes.empty(), c.closesByItself);
        // A popup that closed by itself is gone, so the rest applies to the waiting board alone.
        if (c.closesByItself) continue;
        advance(10.0f);
        EXPECT_TRUE(closes.empty()) << "the board waits for the player";
        tap({480, 800});
        advance(0.1f);
        EXPECT_EQ(closes, std::vector<int>{3});
    }
}

TEST_F(ResultPopupTest, AStandInTapsTheWaitingBoardWhenThePopupUsedToCloseByItself) {
    G* g = G::GetInstance();
    DetailsOption option(true);
    SettleUserWin(g);
    std::vector<eng::Vec2> taps;
    // Captures the local list and the fixture by reference, while the function is stored in the
    // popup class. It therefore has to be taken out again before the test ends.
    CPopup_Result::SetStandIn([&](eng::Vec2 at) {
        taps.push_back(at);
        tap(at);
    });
    CPopup_Result* popup = make();
    show(popup);
    advance(0.8f);
    ASSERT_EQ(popup->m_iState, 1);
    EXPECT_TRUE(taps.empty()) << "not before it stood as long as it used to";
    // Opened at 0.75 s; tapped and closed 1.7 s later, when it closed by itself before.
    const float t = advanceUntil([this] { return !closes.empty(); }, 5.0f);
    EXPECT_NEAR(0.8f + t, 0.75f + 1.7f, 0.05f);
    EXPECT_EQ(taps, std::vector<eng::Vec2>{CPopup_Result::kTapPoint});
    EXPECT_EQ(closes, std::vector<int>{3});
    CPopup_Result::SetStandIn(nullptr);
}

TEST_F(ResultPopupTest, AWaitingBoardClosesByTheConfirmingKeysAndTheBackKey) {
    G* g = G::GetInstance();
    DetailsOption option(true);
    for (eng::KeyCode key : {eng::KeyCode::Enter, eng::KeyCode::Space, eng::KeyCode::Back}) {
        SCOPED_TRACE(int(key));
        SettleUserWin(g);
        CPopup_Result* popup = make();
        show(popup);
        advance(0.3f);
        // At 0.3 s the popup is still opening, so the key is dropped. At 0.8 s the same key closes
        // it, which shows that the first press was not remembered.
        pressKey(key); // not yet accepting input
        EXPECT_TRUE(closes.empty());
        advance(0.5f);
        pressKey(key);
        advance(0.1f);
        EXPECT_EQ(closes, std::vector<int>{3});
    }
}

TEST_F(ResultPopupTest, BoardStandsBetweenTheBalloonsAndShowsTheSettlement) {
    G* g = G::GetInstance();
    DetailsOption option(true);
    SettleUserWin(g);
    CPopup_Result* popup = make();
    ASSERT_NE(popup->m_pBoard, nullptr);
    const eng::Rect board = popup->m_pBoard->getBoundingBox();
    for (eng::Sprite* balloon : {popup->m_pWinnerBalloon, popup->m_pLoserBalloon}) {
        ASSERT_NE(balloon, nullptr);
        // The balloons are still at scale 0 and would have no extent to compare. Setting full size
        // by hand gives the area they cover after their animation.
        balloon->setScale(1.0f);
        const eng::Rect b = balloon->getBoundingBox();
        // Apart means that one lies wholly above or below the other; edges that just touch are
        // allowed.
        const bool apart =
            b.origin.y >= board.origin.y + board.size.height || b.origin.y + b.size.height <= board.origin.y;
        EXPECT_TRUE(apart) << "a balloon covers the board";
    }
    // "×2" is a single factor and "×4" the product; the long line is the whole sum, 12 × 4 × 10 =
    // 480.
    for (const char* text : {"12점", "×4", "×2", "10냥", "12점 × 4배 × 10냥 = 480냥", "14장 · 5점"})
        EXPECT_NE(LabelWithText(popup->m_pBoard, text), nullptr)
            << text << ::testing::PrintToString(Texts(popup->m_pBoard));
}

TEST_F(ResultPopupTest, BoardLinesTellFixedScoresMissionsAndWhatTheLoserCouldNotPay) {
    G* g = G::GetInstance();
    struct Case {
        const char* what;
        bool chongTong;
        bool mission;
        // In the last case 12 points × 3 × 10 make 360냥, but the loser has 300. That amount moves,
        // and the closing line is named "받은 금액" instead of "금액".
        int64_t loserMoney;
        std::vector<std::string> points; // names, in order
        std::string missionValue;
        bool partly; // "받은 금액" follows
    } cases[] = {
        {"plain", false, false, 100000, {"광", "홍단", "피", "고", "점수"}, "없음", false},
        {"four of a month", true, false, 100000, {"총통", "점수"}, "없음", false},
        {"mission x3, loser short", false, true, 300, {"광", "홍단", "피", "고", "점수"}, "×3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from a fresh state, since settling moves money and would change what
        // the next loser can pay.
        g->ResetForTests();
        g->m_iGameResult = 1;
        g->m_i점당판돈 = 10;
        g->m_l컴머니 = c.loserMoney;
        // With this flag the points shrink to "총통" and the total, although the same score parts
        // are passed in: the fixed score replaces the single parts.
        g->m_bChongTongEnd = c.chongTong;
        RoundOutcome w;
        w.score = 12;
        w.points = ScoreParts{3, 0, 0, 3, 3, 0, 0, 5, 1, 14};
        w.factors.mission = c.mission;
        w.factors.missionScale = c.mission ? 3 : 1;
        w.scale = c.mission ? 3 : 1;
        g->fn_SettleRound(w);
        // The lines are made from the settlement and G alone, so the wording can be checked
        // without a popup or a scene.
        const SettlementBoard::Lines lines = SettlementBoard::Describe(g->m_LastSettlement, *g);
        std::vector<std::string> names;
        for (const auto& l : lines.points)
            names.push_back(l.name);
        EXPECT_EQ(names, c.points);
        // The last line of each group is its total, compared here with the value the settlement
        // stored, so the board cannot show a sum of its own.
        EXPECT_EQ(lines.points.back().number, g->m_lResultScore) << "the score the settlement used";
        EXPECT_EQ(lines.factors.back().number, g->m_lResultScale);
        // Read by position: the mission keeps its line in the ninth place even without a mission,
        // when it says "없음".
        EXPECT_EQ(lines.factors[8].name, "미션");
        EXPECT_EQ(lines.factors[8].value, c.missionValue);
        EXPECT_EQ(lines.money.back().number, g->m_l게임결과획득머니) << "what moved";
        EXPECT_EQ(lines.money.back().name, c.partly ? "받은 금액" : "금액");
    }
}

TEST_F(ResultPopupTest, RecordPopupsFollowInOrderBeforeTheResultCloses) {
    struct Case {
        bool money, score;
        std::vector<std::string> titles;
    } cases[] = {
        {true, true, {"획득금액 신기록!", "점수 신기록!"}},
        {true, false, {"획득금액 신기록!"}},
        {false, true, {"점수 신기록!"}},
        {false, false, {}},
    };
    G* g = G::GetInstance();
    g->m_l최고획득금액 = 1234567;
    g->m_l최고획득점수 = 27;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.titles));
        g->m_bNewRecordMoney = c.money;
        g->m_bNewRecordScore = c.score;
        // The sound counts below expect exactly 1, so sounds from the previous case must be
        // dropped.
        sounds.clear();
        CPopup_Result* popup = make();
        show(popup);
        advance(0.8f);
        tap({480, 800});
        // The balloons are hidden as soon as the closing chain begins, so that they do not stand
        // behind the record popups.
        EXPECT_FALSE(popup->m_pWinnerBalloon->isVisible());
        EXPECT_FALSE(popup->m_pLoserBalloon->isVisible());
        std::vector<std::string> titles;
        // Three rounds for at most two records: a popup too many would show up in `titles`, and
        // one that refuses to close cannot keep the test running for ever. `closes` is tested
        // first because a closed result popup must not be asked for its children.
        for (int n = 0; n < 3 && closes.empty(); ++n) {
            advance(0.4f);
            CPopup_NewRecord* rec = record(popup);
            if (!rec) break;
            ASSERT_EQ(rec->m_iState, 1);
            for (const char* t : {"획득금액 신기록!", "점수 신기록!"})
                if (LabelWithText(rec, t)) titles.push_back(t);
            // The kind decides both text and sound: 1234567 reads "123만 4567냥" for the amount,
            // while the score is given in points.
            if (rec->m_iKind == CPopup_NewRecord::kBestAmount) {
                EXPECT_NE(LabelWithText(rec, "123만 4567냥"), nullptr);
                EXPECT_EQ(soundCount("eff_popup_new1.mp3"), 1);
            } else {
                EXPECT_NE(LabelWithText(rec, "27점"), nullptr);
                EXPECT_EQ(soundCount("eff_popup_new2.mp3"), 1);
            }
            tap({480, 800}); // a touch beside the record's buttons closes nothing
            advance(0.4f);
            EXPECT_EQ(record(popup), rec);
            EXPECT_TRUE(closes.empty()) << "the result waits for its record popups";
            closeRecord(rec);
        }
        advance(0.1f);
        EXPECT_EQ(titles, c.titles);
        EXPECT_EQ(closes, std::vector<int>{3});
        EXPECT_EQ(open("CPopup_Result"), nullptr);
    }
}

TEST_F(ResultPopupTest, AutomaticCloudSaveIsRequestedAndShownOnlyWhenDueAndOnline) {
    struct Case {
        bool autoSave, network;
        bool shown;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    G* g = G::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.autoSave) + std::to_string(c.network));
        calls->clear();
        g->m_bAutoCloudSave = c.autoSave;
        // With these counts isAutoGoogleSave() follows the option alone, which the ASSERT confirms
        // before the popup is made.
        g->m_i총게임수 = 10;
        g->m_iSessionGames = 1;
        ASSERT_EQ(g->isAutoGoogleSave(), c.autoSave);
        (*bools)["isNetwork"] = c.network;
        CPopup_Result* popup = make();
        // The save is requested during create(), before the popup is shown, and exactly once.
        EXPECT_EQ(callCount("requestGoogleSave"), c.shown ? 1 : 0);
        EXPECT_EQ(popup->m_pSaveSpinner != nullptr, c.shown);
        EXPECT_EQ(LabelWithText(popup, "자동 저장") != nullptr, c.shown);
        if (!c.shown) continue;
        EXPECT_TRUE(EndsWith(PictureOf(popup->m_pSaveSpinner), "logo/loading.png"));
        EXPECT_EQ(popup->m_pSaveSpinner->getPosition(), eng::Vec2(728, 112));
        EXPECT_EQ(popup->m_pSaveText->getPosition(), eng::Vec2(768, 112));
        show(popup);
        const float before = popup->m_pSaveSpinner->getRotation();
        // Two turns of 0.3 s fit into 0.65 s, giving 2 × 90 = 180 degrees; the third would be
        // complete only at 0.9 s.
        advance(0.65f);
        EXPECT_FLOAT_EQ(popup->m_pSaveSpinner->getRotation() - before, 180.0f) << "90 degrees every 0.3 s";
        popup->removeFromParent();
    }
}

// ---- notices ----

class NoticePopupTest : public PopupFixture {
  protected:
    std::vector<int> closes;
    // A template, so that one helper serves the different notice classes; each needs only
    // ButtonCenterForValue(), with 0 as the value of its closing button.
    template <class P> void closeWithButton(P* popup) {
        eng::Vec2 p;
        ASSERT_TRUE(popup->ButtonCenterForValue(0, &p));
        tap(p);
        advance(0.4f);
    }
};

TEST_F(NoticePopupTest, LevelUpShowsTheNewLevelOpponentAndStake) {
    G* g = G::GetInstance();
    g->m_i유저레벨 = 7;
    // 35000000 is 3500 × 10000 and reads "3500만냥"; the stake of 5000 stays below ten thousand and
    // is written out plainly.
    g->m_l컴머니 = 35000000;
    g->m_i점당판돈 = 5000;
    auto* popup = CPopup_LevelUp::create([this](int v) { closes.push_back(v); });
    ASSERT_NE(popup, nullptr);
    for (const char* text : {"레벨 업!!!", "레벨 7", "소지금 : 3500만냥", "점당금액 : 5000냥"})
        EXPECT_NE(LabelWithText(popup, text), nullptr) << text << " in " << ::testing::PrintToString(Texts(popup));
    show(popup);
    advance(0.4f);
    // The notice plays its own two sounds in place of the common popup sound.
    EXPECT_EQ(soundCount("eff_popup_levelup1.mp3"), 1);
    EXPECT_EQ(soundCount("eff_popup_levelup2.mp3"), 1);
    EXPECT_EQ(soundCount("eff_popup.mp3"), 0);

    // The ranking button has value 1. It calls the Java layer for the leaderboard but does not
    // close the notice, so the closing button must still work afterwards.
    eng::Vec2 ranking;
    ASSERT_TRUE(popup->ButtonCenterForValue(1, &ranking));
    tap(ranking);
    advance(0.4f);
    auto boards = callsOf("CallLeaderBoard");
    ASSERT_EQ(boards.size(), 1u);
    EXPECT_EQ(std::get<int32_t>(boards[0].args.at(0)), 1);
    EXPECT_EQ(popup->m_iState, 1) << "the popup stays";
    closeWithButton(popup);
    EXPECT_EQ(closes, std::vector<int>{3});
    EXPECT_EQ(open("CPopup_LevelUp"), nullptr);
}

TEST_F(NoticePopupTest, RecordRankingOpensTheBoardOfItsKind) {
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        calls->clear();
        auto* popup = CPopup_NewRecord::create(kind, [](int) {});
        ASSERT_NE(popup, nullptr);
        show(popup);
        advance(0.4f);
        eng::Vec2 ranking;
        ASSERT_TRUE(popup->ButtonCenterForValue(1, &ranking));
        tap(ranking);
        auto boards = callsOf("CallLeaderBoard");
        ASSERT_EQ(boards.size(), 1u);
        // Kind 0 opens board 4 and kind 1 board 5; level-up uses board 1. `calls` is cleared in
        // each pass, so the single call belongs to this kind.
        EXPECT_EQ(std::get<int32_t>(boards[0].args.at(0)), kind == 0 ? 4 : 5);
        popup->removeFromParent();
    }
}

TEST_F(NoticePopupTest, BankruptcyShowsTheRefilledBalanceAndClosesByButtonOrBackKey) {
    G* g = G::GetInstance();
    g->m_l유저머니 = 300000;
    for (bool useKey : {false, true}) {
        SCOPED_TRACE(useKey ? "back key" : "button");
        closes.clear();
        sounds.clear();
        auto* popup = CPopup_User_Pasan::create([this](int v) { closes.push_back(v); });
        ASSERT_NE(popup, nullptr);
        for (const char* text : {"파산", "개평", "30만냥"})
            EXPECT_NE(LabelWithText(popup, text), nullptr) << text;
        EXPECT_TRUE(EndsWith(PictureOf(popup->m_pCloseButton), "popup/pop_btn22.png"));
        // No button has value 1, so the answer is false and there is no position to receive; null
        // is passed for it.
        EXPECT_FALSE(popup->ButtonCenterForValue(1, nullptr)) << "one button only";
        show(popup);
        // Sent before a single frame has run, so the notice is still opening and must drop it.
        backKey(); // while opening: nothing
        advance(0.4f);
        EXPECT_TRUE(closes.empty());
        EXPECT_EQ(soundCount("eff_popup_lose.mp3"), 1);
        if (useKey) {
            backKey();
            advance(0.4f);
        } else {
            closeWithButton(popup);
        }
        EXPECT_EQ(closes, std::vector<int>{3});
    }
}

TEST_F(NoticePopupTest, EventMoneyTitleAndAmountByKindAndPlayer) {
    struct Case {
        int kind;
        const char* title;
        // The amount is the stake times this number: at a stake of 10, kind 2 gives 10 × 14 = 140.
        // Player 1 sees it with a plus sign, player 0 with a minus.
        int multiple;
    } cases[] = {
        {1, "첫뻑", 7},   {2, "연뻑", 14},   {3, "첫쪽", 7},   {4, "첫따닥", 7},
        {5, "첫폭탄", 7}, {6, "삼연뻑", 21}, {7, "쓰리뻑", 7},
    };
    G* g = G::GetInstance();
    g->m_i점당판돈 = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(CPopup_GetMoney::Multiple(c.kind), c.multiple);
        for (int player : {1, 0}) {
            auto* popup = CPopup_GetMoney::create(player, c.kind, [](int) {});
            ASSERT_NE(popup, nullptr);
            const std::string amount = (player == 1 ? "+" : "-") + std::to_string(10 * c.multiple) + "냥";
            EXPECT_NE(LabelWithText(popup, c.title), nullptr);
            EXPECT_NE(LabelWithText(popup, amount), nullptr) << ::testing::PrintToString(Texts(popup));
        }
    }
    // Kind 2 at stake 10, as the user earns it.
    EXPECT_EQ(CPopup_GetMoney::AmountText(1, 2), "+140냥");
    // The nominal amount saturates instead of wrapping.
    g->m_i점당판돈 = G::kMoneyCeiling / 2;
    // Half of the ceiling 9 × 10^18 times 21 is about 9.5 × 10^19, far beyond a signed 64-bit
    // number, so the product has to be limited before it is formed.
    EXPECT_EQ(CPopup_GetMoney::AmountText(1, 6), "+900경냥");
}

TEST_F(NoticePopupTest, EventMoneyClosesAfterOneAndAHalfSecondsOrOnATap) {
    // Way 0 leaves the popup to its timer, way 1 taps far from its middle and way 2 presses the
    // back key.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        closes.clear();
        sounds.clear();
        auto* popup = CPopup_GetMoney::create(1, 3, [this](int v) { closes.push_back(v); });
        ASSERT_NE(popup, nullptr);
        show(popup);
        advance(0.1f);
        tap({480, 920}); // opening: ignored
        advance(0.2f);
        ASSERT_EQ(popup->m_iState, 1);
        EXPECT_EQ(soundCount("eff_popup3.mp3"), 1);
        EXPECT_EQ(soundCount("eff_popup.mp3"), 0);
        float t = 0;
        if (way == 1) tap({100, 100});
        if (way == 2) backKey();
        // Counting begins 0.3 s after the popup was shown. Way 0 expects 1.5 + 0.25 - 0.05 = 1.7 s
        // more, while a tap or the back key must close it in under 0.4 s.
        t = advanceUntil([this] { return !closes.empty(); }, 5.0f);
        EXPECT_EQ(closes, std::vector<int>{3});
        if (way == 0)
            EXPECT_NEAR(t, 1.5f + 0.25f - 0.05f, 0.1f);
        else
            EXPECT_LT(t, 0.4f);
        EXPECT_EQ(open("CPopup_GetMoney"), nullptr);
    }
    // Neither the tap ignored during opening nor the closing one may pass through to the node
    // beneath.
    EXPECT_EQ(underTouches, 0);
}

} // namespace
