// The expert reading the user's auto-play in a whole round of the game: every play it heard
// is rebuilt from the user's true hand under level 2's rules when the user plays by them, and
// a user of random cards is known for one.
#include <vector>

#include "MenuTestSupport.h"
#include "app/CSceneGame.h"
#include "app/driver/DriverScript.h"
#include "cards/Card.h"
#include "cards/CardSlotManager.h"
#include "cards/UserClosedSlot.h"
#include "platform/desktop/DesktopJavaLayer.h"
#include "round/ComExpert.h"
#include "round/GameMain.h"
#include "round/Opponent.h"
#include "round/RoundObserver.h"

using namespace menutest;

namespace {

// The user's hidden cards when the round is decided.
struct Decided : RoundObserver {
    // PlayRound runs frames until this turns true.
    bool decided = false;
    // Card numbers without the bomb cards. They are appended, so the list has to be empty when a
    // round starts.
    std::vector<uint8_t> userHand;
    void OnRoundDecided(int) override {
        decided = true;
        UserClosedSlot* hand = G::GetInstance()->m_pCardSlotManager->GetHand(1);
        for (int i = 0; i < hand->GetCardCount(); ++i)
            if (!hand->GetCardReference(i)->m_bBombCard)
                userHand.push_back(uint8_t(hand->GetCardReference(i)->m_iCardNum));
    }
};

class ReadingRound : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        JavaLayer::Set(std::make_unique<DesktopJavaLayer>());
        GameMain::SetForcedComLevel(3);
        RoundObservers::Add(&decided);
    }
    // The forced level, the user's auto-play level and the seed outlive the fixture, so they are
    // put back for the tests that follow.
    void TearDown() override {
        RoundObservers::Remove(&decided);
        GameMain::SetForcedComLevel(-1);
        Opponent::SetUserAutoLevel(-1);
        MenuFixture::TearDown();
        TxUtil::ClearRandomSeed();
    }
    // Plays one seeded round up to its decision, with auto-play at userLevel for the user. What
    // was learnt of earlier players is forgotten first, so the reading covers this round alone.
    void PlayRound(unsigned seed, int userLevel) {
        Opponent::SetUserAutoLevel(userLevel);
        ComExpert::ForgetPlayers();
        // Assigns into the same object because the observer list holds its address; this also
        // empties the last round's hand.
        decided = Decided{};
        eng::Director::getInstance().reset();
        G::GetInstance()->ResetForTests();
        // Set after the resets and before the scene is created, so the same seed gives the same
        // round.
        TxUtil::SetRandomSeed(seed);
        eng::Director::getInstance().runWithScene(CSceneGame::createScene());
        step();
        CSceneGame* game = CSceneGame::Running();
        ASSERT_NE(game, nullptr);
        for (float t = 0; t < 600 && !decided.decided; t += kFrame) {
            step();
            G* g = G::GetInstance();
            // Popups are answered first; auto-play is then started on the user's turn and, once
            // on, is not started again.
            if (OpenPopupForAnswer())
                PressKey(eng::KeyCode::Enter);
            else if (g->m_bHomeReady && g->m_iTurn == 1 && !g->m_bAutoPlay && game->m_pBtnMenu->isVisible())
                game->fn_auto_play_start();
        }
        ASSERT_TRUE(decided.decided);
    }
    Decided decided;
};

// Zero misses would mean little if hardly any play had been checked, so at least three must be
// heard and rebuilt first.
TEST_F(ReadingRound, EveryLevel2PlayHeardIsExplainedByTheTrueHand) {
    for (unsigned seed : {23u, 24u, 25u}) {
        PlayRound(seed, 2);
        const model::Reading& read = ComExpert::ReadingOf(1);
        EXPECT_GE(read.Plays(), 3) << "seed " << seed;
        EXPECT_GE(read.Rebuilt(int(decided.userHand.size())), 3) << "seed " << seed << ": the plays are checked";
        EXPECT_EQ(read.Level2Misses(decided.userHand.data(), int(decided.userHand.size())), 0) << "seed " << seed;
        EXPECT_LT(read.RandomChance(), 0.5) << "seed " << seed;
    }
}

// A round with fewer than 5 plays is not judged by itself, but it still counts towards known,
// where 3 of the 4 seeds must pass 0.5.
TEST_F(ReadingRound, AUserOfRandomCardsIsKnownForOne) {
    int known = 0;
    for (unsigned seed : {23u, 24u, 25u, 26u}) {
        PlayRound(seed, 0);
        const model::Reading& read = ComExpert::ReadingOf(1);
        if (read.Plays() >= 5) {
            EXPECT_GT(read.RandomChance(), 0.5) << "seed " << seed << ", " << read.Plays() << " plays";
        }
        known += read.RandomChance() > 0.5 ? 1 : 0;
    }
    EXPECT_GE(known, 3);
}

} // namespace
