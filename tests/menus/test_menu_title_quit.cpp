// The title popup's start procedure, input and quit path; the quit popup; the rating
// information popup.
#include "MenuTestSupport.h"
#include "popups/CPopup_License.h"
#include "popups/CPopup_Quit.h"
#include "popups/CPopup_Title.h"

using namespace menutest;

namespace {

// The create callback pushes into results, so an empty list means no answer yet and can be told
// apart from the answer 0. The tests put the process in its starting condition (m_bTitleShown, the
// java replies) before openTitle, because that already runs the first frame.
class Title : public MenuFixture {
  protected:
    CPopup_Title* openTitle() {
        auto* title = CPopup_Title::create([this](int r) { results.push_back(r); });
        show(title);
        step();
        return title;
    }
    // Runs frames until the title accepts input; the time it took.
    float untilReady(CPopup_Title* title, float limit = 6) {
        // Counts simulated time, one kFrame per step. A title that never reaches state 1 ends the
        // loop at the limit instead of hanging, and the function itself reports no failure, so
        // callers check the state or the returned time.
        float t = 0;
        while (title->m_iState != 1 && t < limit) {
            step();
            t += kFrame;
        }
        return t;
    }
    // Gives the position of the first recorded call of that name, or -1 if it was never made.
    int index(const std::string& method) const {
        for (size_t i = 0; i < java->calls.size(); ++i)
            if (java->calls[i].method == method) return (int)i;
        return -1;
    }
    std::vector<int> results;
};

TEST_F(Title, FirstTitleOfAProcessSignsInAsksPermissionOpensTheNoticeThenAcceptsInput) {
    java->bools["isGoogleLogin"] = false;
    CPopup_Title* title = openTitle();
    EXPECT_EQ(title->m_iState, 0);
    const float ready = untilReady(title);
    EXPECT_EQ(title->m_iState, 1);
    // Landing 0.6 + 0.3 to the logo + 0.5 to the procedure + 0.5 + 0.2 + 0.1 + 0.3.
    EXPECT_NEAR(ready, 2.5f, 0.1f);
    EXPECT_EQ(calls("GoogleLogin"), 1);
    EXPECT_EQ(calls("AskNotificationPermission"), 1);
    EXPECT_EQ(calls("CallNotice"), 1);
    EXPECT_EQ(calls("GetCrossOpen"), 1);
    EXPECT_EQ(calls("GetCrossReopen"), 0);
    // A call never made has index -1 and would pass as the earlier one; the counts above rule that
    // out before the order is compared.
    EXPECT_LT(index("GoogleLogin"), index("AskNotificationPermission"));
    EXPECT_LT(index("AskNotificationPermission"), index("CallNotice"));
    EXPECT_TRUE(AppManager::GetInstance()->m_bTitleShown);
    EXPECT_EQ(soundCount("eff_logo_card.mp3"), 1) << "the second card lands";
    EXPECT_EQ(soundCount("eff_logo.mp3"), 1) << "the logo animation";
    EXPECT_LT(title->m_pCard1->getScale(), 1.0f) << "the cards made room for the name";
    // A fatal check, because the loop below would pass without testing a thing if the list were
    // empty.
    ASSERT_EQ(title->m_logoLetters.size(), 4u);
    for (eng::Sprite* letter : title->m_logoLetters) {
        EXPECT_TRUE(letter->isVisible());
        EXPECT_EQ(letter->getOpacity(), 255);
    }
    EXPECT_GT(title->m_pPlay->getScale(), 0.5f) << "the start picture has grown";
}

// Being signed in drops the sign-in step alone; the permission question that follows it must still
// come.
TEST_F(Title, SignedInTitleSkipsTheSignIn) {
    java->bools["isGoogleLogin"] = true;
    CPopup_Title* title = openTitle();
    untilReady(title);
    EXPECT_EQ(calls("GoogleLogin"), 0);
    EXPECT_EQ(calls("AskNotificationPermission"), 1);
}

TEST_F(Title, LaterTitlesGoStraightToTheOffersAndAcceptInputAtOnce) {
    AppManager::GetInstance()->m_bTitleShown = true;
    CPopup_Title* title = openTitle();
    const float ready = untilReady(title);
    // 0.6 + 0.3 + 0.5 = 1.4: the landing, the logo and the wait for the procedure, which are the
    // first three parts of the first title's 2.5 s. The other 1.1 s belong to steps a later title
    // leaves out.
    EXPECT_NEAR(ready, 1.4f, 0.1f);
    EXPECT_EQ(calls("GoogleLogin"), 0);
    EXPECT_EQ(calls("AskNotificationPermission"), 0);
    EXPECT_EQ(calls("CallNotice"), 0);
    EXPECT_EQ(calls("GetCrossOpen"), 0);
    EXPECT_EQ(calls("GetCrossReopen"), 1);
}

TEST_F(Title, TheFirstCrossPromotionOfferEverIsSkippedButMarked) {
    // The offer pops when one was shown before, one is offered now and the cursor is not -1. In
    // the first row the offer is swallowed but sets the mark, so the next one would pop; in the
    // last row nothing is offered and the mark stays unset.
    struct Case {
        bool shownBefore;
        int offered, cursor;
        bool pops;
        bool markedAfter;
    } cases[] = {
        {false, 1, 0, false, true}, // the first offer ever
        {true, 1, 0, true, true},   {true, 1, 2, true, true},    {true, 1, -1, false, true},
        {true, 0, 0, false, true},  {false, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("shown before " + std::to_string(c.shownBefore) + " offered " + std::to_string(c.offered) +
                     " cursor " + std::to_string(c.cursor));
        // The previous pass left this flag set. Without the reset the title would take the
        // later-title path, which asks GetCrossReopen and never GetCrossOpen.
        AppManager::GetInstance()->m_bTitleShown = false;
        java->calls.clear();
        java->ints["GetCrossOpen"] = c.offered;
        java->ints["GetCrossCursor"] = c.cursor;
        G::GetInstance()->m_bCrossShown = c.shownBefore;
        CPopup_Title* title = openTitle();
        untilReady(title);
        EXPECT_EQ(title->m_iState, 1);
        EXPECT_EQ(calls("CallCrossPop"), c.pops ? 1 : 0);
        EXPECT_EQ((bool)G::GetInstance()->m_bCrossShown, c.markedAfter);
        // Nobody answered this title, so it is still on screen and has to be taken away before the
        // next case opens its own.
        title->removeFromParent();
    }
}

TEST_F(Title, ATapInsideThePlayAreaClosesWithZeroOnlyWhenReady) {
    AppManager::GetInstance()->m_bTitleShown = true;
    CPopup_Title* title = openTitle();
    tap(eng::Vec2(480, 800));
    // Even with the wait, the title is well short of the 1.4 s a later title needs, so the tap
    // fell before the start procedure.
    advance(0.5f);
    EXPECT_TRUE(results.empty()) << "no input before the start procedure";
    untilReady(title);
    sounds.clear();
    tap(eng::Vec2(480, 100)); // below the play area
    EXPECT_TRUE(results.empty());
    // Press and release are sent separately to show that the press alone gives the button sound,
    // while the answer depends on the release also being inside the area.
    dispatcher().dispatchTouchBegan(eng::Vec2(480, 800));
    EXPECT_EQ(soundCount("eff_button.mp3"), 1);
    dispatcher().dispatchTouchEnded(eng::Vec2(480, 100)); // released outside
    EXPECT_TRUE(results.empty());
    tap(eng::Vec2(100, 1350));
    EXPECT_EQ(results, std::vector<int>{0});
    EXPECT_EQ(open("CPopup_Title"), nullptr);
}

TEST_F(Title, BackKeyOffersToQuitStayingReturnsQuittingSavesAndEndsTheApp) {
    AppManager::GetInstance()->m_bTitleShown = true;
    CPopup_Title* title = openTitle();
    backKey();
    EXPECT_EQ(title->getChildByName("CPopup_Quit"), nullptr) << "not before it accepts input";
    untilReady(title);
    backKey();
    EXPECT_EQ(title->m_iState, CPopup_Title::kStateQuitOpen);
    auto* quit = dynamic_cast<CPopup_Quit*>(title->getChildByName("CPopup_Quit"));
    ASSERT_NE(quit, nullptr);
    // Gives the quit popup time to finish opening; its buttons are meant to be tapped in state 1.
    advance(0.3f);
    tap(quit->m_pCloseButton);
    advance(0.3f);
    EXPECT_EQ(title->m_iState, 1);
    EXPECT_EQ(title->getChildByName("CPopup_Quit"), nullptr);
    EXPECT_TRUE(results.empty());

    backKey();
    // Looked up again because the first quit popup is gone; the old pointer must not be used.
    quit = dynamic_cast<CPopup_Quit*>(title->getChildByName("CPopup_Quit"));
    ASSERT_NE(quit, nullptr);
    advance(0.3f);
    G::GetInstance()->m_i유저레벨 = 42;
    tap(quit->m_pQuitButton);
    advance(0.3f);
    EXPECT_EQ(title->m_iState, 6);
    EXPECT_TRUE(dir.has(G::kSaveFileName)) << "written before quitting";
    // The two checks bracket the delay: 0.3 + 0.4 = 0.7 s after the tap the app still runs, and at
    // 0.85 s it is ending.
    advance(0.4f); // 0.5 s after the quit popup has closed
    EXPECT_FALSE(eng::Director::getInstance().isEnding());
    advance(0.15f);
    EXPECT_TRUE(eng::Director::getInstance().isEnding());
    EXPECT_TRUE(results.empty());
}

// Opens the quit popup by itself, without a title beneath, so that its raw answers can be read: 3
// for staying and 1 for quitting. openQuit hands it over after the opening, in state 1.
class Quit : public MenuFixture {
  protected:
    CPopup_Quit* openQuit() {
        auto* quit = CPopup_Quit::create([this](int r) { results.push_back(r); });
        show(quit);
        step();
        advance(0.3f);
        EXPECT_EQ(quit->m_iState, 1);
        return quit;
    }
    std::vector<int> results;
};

TEST_F(Quit, AnswersByButtonAndKey) {
    struct Case {
        const char* how;
        int result;
    } cases[] = {{"close", 3}, {"quit", 1}, {"back key", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        results.clear();
        CPopup_Quit* quit = openQuit();
        const std::string how = c.how;
        if (how == "close")
            tap(quit->m_pCloseButton);
        else if (how == "quit")
            tap(quit->m_pQuitButton);
        else
            backKey();
        advance(0.3f);
        // The answer is read after the closing time, and the comparison with a one-element list
        // also catches a second answer.
        EXPECT_EQ(results, std::vector<int>{c.result});
        EXPECT_EQ(open("CPopup_Quit"), nullptr);
    }
}

// Follows one save from a refusal without network, through the request and the wait in state 4, to
// the answer that brings the popup back to state 1. Saving is not an answer, so results stays
// empty to the end.
TEST_F(Quit, CloudSaveKeepsThePopupOpen) {
    java->bools["isNetwork"] = false;
    CPopup_Quit* quit = openQuit();
    tap(quit->m_pSaveButton);
    EXPECT_EQ(toasts(), std::vector<std::string>{"네트워크 연결이 필요합니다."});
    EXPECT_EQ(calls("requestGoogleSave"), 0);
    java->bools["isNetwork"] = true;
    // Cleared so that the checks below see the second attempt and not the first one's toast.
    java->calls.clear();
    tap(quit->m_pSaveButton);
    EXPECT_EQ(calls("requestGoogleSave"), 1);
    EXPECT_EQ(quit->m_iState, 4);
    tap(quit->m_pQuitButton);
    EXPECT_TRUE(results.empty()) << "no answer while saving";
    // Plays the part of the platform by delivering the save result directly. Nothing else would
    // end state 4 in this test.
    JNI_Google::GetInstance()->Proc_GoogleSave(JNI_Google::kSaveOk);
    EXPECT_EQ(quit->m_iState, 1);
    EXPECT_EQ(toasts(), std::vector<std::string>{"게임 데이터를 서버에 저장했습니다."});
    EXPECT_TRUE(dir.has(G::kSaveFileName));
    // Longer than the 0.3 s in which an answered popup closes, so a close started by the save
    // would show here.
    advance(0.5f);
    EXPECT_EQ(open("CPopup_Quit"), quit);
    EXPECT_TRUE(results.empty());
}

TEST_F(Quit, ASaveAnswerAfterThePopupHasGoneDoesNothing) {
    java->bools["isNetwork"] = true;
    CPopup_Quit* quit = openQuit();
    tap(quit->m_pSaveButton);
    // Removes the popup while its request is still pending; the result that arrives afterwards
    // must find no receiver, which the empty toast list shows.
    quit->removeFromParent();
    step();
    java->calls.clear();
    JNI_Google::GetInstance()->Proc_GoogleSave(JNI_Google::kSaveOk);
    EXPECT_TRUE(toasts().empty());
}

class License : public MenuFixture {};

// Walks the states in order: 0 while opening, 1 when input counts, 6 while closing. The answer 3
// arrives after the closing and not with the press.
TEST_F(License, ClosesWithThreeByButtonOrBackKeyButNotWhileOpening) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "close button");
        std::vector<int> results;
        auto* license = CPopup_License::create([&](int r) { results.push_back(r); });
        show(license);
        step();
        EXPECT_EQ(license->m_iState, 0);
        backKey(); // during the opening: nothing
        advance(0.3f);
        EXPECT_EQ(license->m_iState, 1);
        // Checked after the opening has finished, so the early back key was dropped and not kept
        // for later.
        EXPECT_TRUE(results.empty());
        if (byKey)
            backKey();
        else
            tap(license->m_pCloseButton);
        EXPECT_EQ(license->m_iState, 6);
        advance(0.3f);
        EXPECT_EQ(results, std::vector<int>{3});
        EXPECT_EQ(open("CPopup_License"), nullptr);
    }
}

} // namespace
