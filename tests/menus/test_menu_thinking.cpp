// The expert's thinking in a round on the wall clock: it runs beside the frames, which keep
// coming, and its answers are the ones thinking in place gives on the virtual clock.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "MenuTestSupport.h"
#include "app/CSceneGame.h"
#include "app/driver/DriverScript.h"
#include "cards/Card.h"
#include "cards/CardSlotManager.h"
#include "cards/UserClosedSlot.h"
#include "platform/desktop/DesktopJavaLayer.h"
#include "round/ComExpert.h"
#include "round/ComThinker.h"
#include "round/GameMain.h"
#include "round/Opponent.h"
#include "round/RoundObserver.h"

using namespace menutest;

namespace {

// The virtual-clock stand-in, but with frames that follow the wall clock, as a window's do.
class WallClockBackend : public eng::Backend {
  public:
    // The member is set before the body runs, so m_inner holds the backend that was current and
    // not this one. From here until the destructor, whatever asks for the current backend gets
    // this wrapper.
    WallClockBackend() : m_inner(eng::Backend::current()) { eng::Backend::setCurrent(this); }
    // In the tests this object is a local of the test body, so the earlier backend is back before
    // TearDown runs. The object must end before the backend it wraps does.
    ~WallClockBackend() override { eng::Backend::setCurrent(m_inner); }
    eng::Texture2D* loadTexture(const std::string& path) override { return m_inner->loadTexture(path); }
    eng::Texture2D* renderText(const std::string& font, float size, const std::string& text, int width) override {
        return m_inner->renderText(font, size, text, width);
    }
    eng::Renderer& renderer() override { return m_inner->renderer(); }
    std::unique_ptr<eng::AudioDevice> createAudio() override { return m_inner->createAudio(); }
    void pollInput(std::vector<eng::InputEvent>& out) override { m_inner->pollInput(out); }
    void beginFrame() override { m_inner->beginFrame(); }
    void endFrame() override { m_inner->endFrame(); }
    bool savePNG(const std::string& path) override { return m_inner->savePNG(path); }
    // The one call that isn't passed on. With it the rounds below think beside the frames or in
    // slices; without it PlayOut expects no frame of waiting at all.
    bool realTime() const override { return true; }

  private:
    // Borrowed, never deleted here.
    eng::Backend* m_inner;
};

// The tests step frames far faster than a window; while a worker thinks, a frame also takes
// the wall time a window's would.
void WallFrame() { std::this_thread::sleep_for(std::chrono::milliseconds(16)); }

// Frames until `done` or `limit` seconds; those in which a worker thinks take a window's time.
bool RunWallUntil(const std::function<bool()>& done, float limit) {
    // The limit counts frame time, kFrame a step, not time on the wall. The condition is looked at
    // before each step, so one that already holds costs no frame.
    for (float t = 0; t < limit && !done(); t += kFrame) {
        step();
        if (ComThinker::Waiting()) WallFrame();
    }
    // Asked once more, so that a condition met by the very last step still counts. It can
    // therefore be called again after it was true and must bear repeating.
    return done();
}

// What the round did, in order.
struct Moves : RoundObserver {
    // Kept as text so that two rounds compare with one equality, in which order counts, and a
    // difference can be read in the failure message.
    std::vector<std::string> log;
    int comPlays = 0;
    bool decided = false;
    void OnCardPlayed(int player, int card) override {
        // Player 0 is the computer, so the comparison adds 1 for its cards and 0 for the user's.
        // The count runs on over rounds; tests compare it with a value taken earlier.
        comPlays += player == 0;
        log.push_back("play " + std::to_string(player) + " " + std::to_string(card));
    }
    void OnCardTurned(int player, int card) override {
        log.push_back("turn " + std::to_string(player) + " " + std::to_string(card));
    }
    void OnCapture(int player, const std::vector<int>& cards) override {
        // Cards 4 and 7 taken by player 1 give "capture 1 4 7". The cards stay in the order
        // reported, so a different order also makes two logs differ.
        std::string s = "capture " + std::to_string(player);
        for (int c : cards)
            s += " " + std::to_string(c);
        log.push_back(s);
    }
    void OnGo(int player, int count, int score) override {
        log.push_back("go " + std::to_string(player) + " " + std::to_string(count) + " " + std::to_string(score));
    }
    void OnStop(int player, int score) override {
        log.push_back("stop " + std::to_string(player) + " " + std::to_string(score));
    }
    void OnRoundDecided(int result) override {
        // Ends PlayOut's loop. It stays true until a test clears it, and a second round played
        // without clearing it would end before its first frame.
        decided = true;
        log.push_back("decided " + std::to_string(result));
    }
};

// Rounds against the computer at forced level 3, with the moves recorded. The level, the observer,
// the worker hook, the slices and the seed outlive a test, so TearDown undoes them for the next
// one.
class ExpertRound : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        JavaLayer::Set(std::make_unique<DesktopJavaLayer>());
        GameMain::SetForcedComLevel(3);
        // The list is given the address of a member of this fixture, so TearDown has to take it
        // out before the fixture is destroyed.
        RoundObservers::Add(&moves);
    }
    void TearDown() override {
        ComThinker::SetWorkerHook({});
        ComThinker::SetSlices(false);
        RoundObservers::Remove(&moves);
        GameMain::SetForcedComLevel(-1);
        Opponent::SetUserAutoLevel(-1);
        MenuFixture::TearDown();
        TxUtil::ClearRandomSeed();
    }
    // Starts a fresh round that the seed decides, also in the middle of a test, where it replaces
    // the running scene. The seed is set after the resets and before the scene is created, so the
    // scene's random draws start from it. It returns nothing because a fatal assertion needs a
    // void function.
    void StartRound(unsigned seed) {
        ComExpert::ForgetPlayers(); // each round read afresh, whatever ran before in this process
        eng::Director::getInstance().reset();
        G::GetInstance()->ResetForTests();
        TxUtil::SetRandomSeed(seed);
        eng::Director::getInstance().runWithScene(CSceneGame::createScene());
        step();
        game = CSceneGame::Running();
        ASSERT_NE(game, nullptr);
    }
    bool userTurn() const {
        G* g = G::GetInstance();
        // The menu button has to be shown and grown to nearly full size as well; 0.99 instead of 1
        // leaves room for rounding.
        return g->m_bHomeReady && g->m_iTurn == 1 && game->m_pBtnMenu->isVisible() &&
               game->m_pBtnMenu->getScale() >= 0.99f;
    }
    // The whole round under the user's auto-play, every popup answered with its default.
    // Returns the frames in which an answer was awaited from a worker.
    int PlayOut() {
        // Running out of the 600 seconds of frame time is not reported here, so callers check
        // moves.decided themselves. The wait is looked at after each step, and a thought that
        // begins and ends within one step isn't counted.
        int waits = 0;
        for (float t = 0; t < 600 && !moves.decided; t += kFrame) {
            step();
            if (ComThinker::Waiting()) {
                ++waits;
                WallFrame();
            }
            // A popup goes first: in a frame that finds one open, Enter answers it and auto-play
            // is left for a later frame. Auto-play is started again whenever the user's turn finds
            // it off.
            if (OpenPopupForAnswer())
                PressKey(eng::KeyCode::Enter);
            else if (userTurn() && !G::GetInstance()->m_bAutoPlay)
                game->fn_auto_play_start();
        }
        return waits;
    }
    CSceneGame* game = nullptr;
    Moves moves;
};

TEST_F(ExpertRound, FramesGoOnWhileTheComputerThinksAndItsCardComesOnceTheThinkingEnds) {
    WallClockBackend wallClock;
    // The worker is held inside the hook until the test fulfils this promise, so the thinking
    // can't end while the frames are being counted. The 20 seconds bound the hold in any case.
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> held{0};
    ComThinker::SetWorkerHook([&] {
        ++held;
        released.wait_for(std::chrono::seconds(20));
    });
    StartRound(11);
    G* g = G::GetInstance();
    // Either side may have the first turn. If it is the user's, the key plays a card and so passes
    // the turn to the computer.
    ASSERT_TRUE(runUntil([&] { return userTurn() || ComThinker::Waiting(); }, 30));
    if (userTurn()) PressKey(eng::KeyCode::Digit1);
    ASSERT_TRUE(runUntil([&] { return ComThinker::Waiting(); }, 30)) << "the computer's turn asks the expert";
    ASSERT_EQ(g->m_iTurn, 0);
    // Taken while the worker is held, as the mark for "nothing played yet" and then for "exactly
    // one more".
    const int plays = moves.comPlays;
    const int hand = g->m_pCardSlotManager->GetHand(0)->GetCardCount();
    // Waiting can be true before the worker's thread has reached the hook, so its start is awaited
    // separately.
    ASSERT_TRUE(RunWallUntil([&] { return held.load() == 1; }, 10)) << "the worker starts";
    const uint64_t frames = eng::Director::getInstance().getTotalFrames();
    // 60 frames of at least 16 ms make about a second (960 ms). The check below asks for 59, one
    // frame of slack.
    for (int i = 0; i < 60; ++i) {
        step();
        WallFrame();
    }
    EXPECT_GE(eng::Director::getInstance().getTotalFrames(), frames + 59) << "a second of frames while it thinks";
    EXPECT_TRUE(ComThinker::Waiting());
    EXPECT_EQ(held.load(), 1);
    EXPECT_EQ(moves.comPlays, plays) << "nothing is played before the answer";
    EXPECT_EQ(g->m_pCardSlotManager->GetHand(0)->GetCardCount(), hand);

    release.set_value();
    EXPECT_TRUE(RunWallUntil([&] { return moves.comPlays == plays + 1; }, 10)) << "the answer is played";
    EXPECT_FALSE(ComThinker::Waiting());
}

TEST_F(ExpertRound, ThinkingBesideTheFramesPlaysTheRoundThatThinkingInPlacePlays) {
    Opponent::SetUserAutoLevel(3); // the user's auto-play thinks too
    StartRound(23);
    EXPECT_EQ(PlayOut(), 0) << "the virtual clock thinks in place";
    ASSERT_TRUE(moves.decided);
    // Copied before the log is cleared for the second round, which has the same seed and has to
    // produce the same entries.
    const std::vector<std::string> inPlace = moves.log;
    moves.log.clear();
    moves.decided = false;
    int besideWaits = 0;
    {
        // Put in place before the round starts, so the whole second round runs on it, and gone at
        // the end of the block.
        WallClockBackend wallClock;
        StartRound(23);
        besideWaits = PlayOut();
    }
    ASSERT_TRUE(moves.decided);
    const std::vector<std::string> beside = moves.log;
    EXPECT_GT(besideWaits, 0) << "the thinking ran beside the frames";
    // Two empty or very short logs would also be equal; this makes sure that a real round was
    // compared.
    EXPECT_GE(inPlace.size(), 20u);
    EXPECT_EQ(beside, inPlace);
}

// A plan that needs `deals` hidden deals (each taking `pauseMs`), counting those tried and
// whether a thread beside the main one tried them.
struct FakeThought {
    explicit FakeThought(int deals) : needed(deals) {}
    int needed;
    // Atomic because a worker may add to them while the test reads them between frames.
    std::atomic<int> tried{0}, calls{0};
    std::atomic<bool> offMain{false};
    // Taken when the object is made, so it has to be made on the test's own thread.
    std::thread::id main = std::this_thread::get_id();
    // The plan keeps a pointer to this object, which must outlive it. Each call tries the deals
    // asked for or those left, whichever is fewer, and returns true once all are tried. With 200
    // needed, 198 tried and 5 asked for, it tries 2 and returns true.
    ComExpert::Plan Plan(int answer, int pauseMs) {
        return {0, [this, answer, pauseMs](int deals, int& out) {
                    ++calls;
                    // Once set it stays set, so a single call from another thread is enough to
                    // show.
                    offMain = offMain || std::this_thread::get_id() != main;
                    const int n = std::min(deals, needed - tried.load());
                    // The pause comes before the count, so `tried` only shows deals whose time has
                    // been spent.
                    if (pauseMs) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs * n));
                    tried += n;
                    out = answer;
                    return tried.load() >= needed;
                }};
    }
};

TEST_F(ExpertRound, SlicesSpendAFramesShareOfThinkingAndAnswerInTheFrameTheyEnd) {
    WallClockBackend wallClock;
    // Every look at the clock finds a millisecond gone: a frame tries one deal a millisecond.
    int64_t now = 0;
    // Each reading moves the clock on by 1,000,000 ns, whatever the real speed of the machine,
    // which makes the number of deals in a frame exact.
    ComThinker::SetSlices(true, [&] { return now += 1'000'000; });
    constexpr int kPerFrame = int(ComThinker::kSliceNanoseconds / 1'000'000);
    StartRound(11);
    // Two full shares and one deal more. If a share were 4 deals, 9 would be needed and the frames
    // would try 4, 4 and 1.
    FakeThought thought(2 * kPerFrame + 1);
    std::vector<int> answers;
    bool answeredOnMain = false;
    ComThinker::Think(game, thought.Plan(7, 0), [&](int a) {
        answers.push_back(a);
        answeredOnMain = std::this_thread::get_id() == thought.main;
    });
    EXPECT_TRUE(ComThinker::Waiting());
    std::vector<int> perFrame;
    // Stops at the frame that brings the answer, so a frame too many or too few shows in the
    // length of the list.
    for (int frame = 0; frame < 5; ++frame) {
        const int before = thought.tried;
        step();
        perFrame.push_back(thought.tried - before);
        if (!answers.empty()) break;
    }
    ComThinker::SetSlices(false);
    EXPECT_EQ(perFrame, (std::vector<int>{kPerFrame, kPerFrame, 1})) << "the frames' shares, the last one short";
    // As many calls as deals means that no call tried more than one, so the clock can be read
    // between deals.
    EXPECT_EQ(thought.calls.load(), thought.needed) << "a deal at a time";
    EXPECT_EQ(answers, std::vector<int>{7}) << "given in the frame the thinking ended";
    EXPECT_TRUE(answeredOnMain);
    EXPECT_FALSE(thought.offMain);
    EXPECT_FALSE(ComThinker::Waiting());
}

TEST_F(ExpertRound, AnAnswerComesOnTheMainThreadOrIsDroppedWithItsScene) {
    struct Case {
        const char* name;
        bool slices, sceneGoes;
    };
    const Case cases[] = {
        {"the worker's answer", false, false},
        {"the worker's plan left when the scene goes", false, true},
        {"slices' answer", true, false},
        {"slices left when the scene goes", true, true},
    };
    for (const Case& c : cases) {
        WallClockBackend wallClock;
        ComThinker::SetSlices(c.slices);
        StartRound(11);
        // A fifth of a second of thinking: a millisecond a deal.
        FakeThought thought(200);
        std::vector<int> answers;
        // Starts true and can only turn false, so it also holds in the cases where no answer
        // comes.
        bool answeredOnMain = true;
        ComThinker::Think(game, thought.Plan(5, 1), [&](int a) {
            answers.push_back(a);
            answeredOnMain = answeredOnMain && std::this_thread::get_id() == thought.main;
        });
        if (c.sceneGoes) {
            // The scene is replaced only after some deals were tried, so a plan already under way
            // is dropped, not one that never began.
            ASSERT_TRUE(RunWallUntil([&] { return thought.tried > 0; }, 5)) << c.name;
            StartRound(12); // the old scene and its wait go
            EXPECT_FALSE(ComThinker::Waiting()) << c.name;
            // The first ten frames let a call that was still running finish its deals. Only then
            // is the count taken, and ten more frames must not change it.
            for (int i = 0; i < 10; ++i) {
                step();
                WallFrame();
            }
            const int tried = thought.tried;
            for (int i = 0; i < 10; ++i) {
                step();
                WallFrame();
            }
            EXPECT_EQ(thought.tried, tried) << c.name << ": the plan is left";
            // Fewer than needed shows that the plan was cut short; a finished one would stand
            // still too.
            EXPECT_LT(tried, thought.needed) << c.name;
            EXPECT_TRUE(answers.empty()) << c.name;
        } else {
            EXPECT_TRUE(RunWallUntil([&] { return !answers.empty(); }, 30)) << c.name;
            EXPECT_EQ(answers, std::vector<int>{5}) << c.name;
            // A worker must have left the main thread and slices must not have, so the expected
            // value is the opposite of `slices`.
            EXPECT_EQ(thought.offMain.load(), !c.slices) << c.name;
        }
        EXPECT_TRUE(answeredOnMain) << c.name;
        ComThinker::SetSlices(false);
    }
}

TEST_F(ExpertRound, ThinkingInSlicesPlaysTheRoundThatThinkingInPlacePlays) {
    Opponent::SetUserAutoLevel(3);
    StartRound(23);
    EXPECT_EQ(PlayOut(), 0);
    ASSERT_TRUE(moves.decided);
    const std::vector<std::string> inPlace = moves.log;
    moves.log.clear();
    moves.decided = false;
    int slicedWaits = 0;
    {
        WallClockBackend wallClock;
        // Switched on before the round starts, so its first thought is already sliced.
        ComThinker::SetSlices(true);
        StartRound(23);
        slicedWaits = PlayOut();
        ComThinker::SetSlices(false);
    }
    ASSERT_TRUE(moves.decided);
    EXPECT_GT(slicedWaits, 0) << "the thinking ran in slices over frames";
    EXPECT_EQ(moves.log, inPlace);
}

// The "추천" marks anywhere on the table (a late one could land on a card already played).
int HintMarks(const eng::Node* node) {
    // The comparison counts 1 for this node, and its whole subtree is added. Marks shown twice
    // would therefore give 2 and fail the test's check for 1.
    int marks = node->getName() == CSceneGame::kHintName;
    for (const eng::Node* child : node->getChildren())
        marks += HintMarks(child);
    return marks;
}

TEST_F(ExpertRound, AHintThoughtBesideTheFramesIsShownOnlyIfItsTurnStillWaits) {
    WallClockBackend wallClock;
    // Holds a worker only while set, so the computer's own turns in between think unhindered. The
    // hook looks every millisecond and gives up after 20,000 looks, some 20 seconds.
    std::atomic<bool> holding{false};
    ComThinker::SetWorkerHook([&] {
        for (int i = 0; i < 20000 && holding.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    StartRound(11);
    G* g = G::GetInstance();
    ASSERT_TRUE(RunWallUntil([&] { return userTurn(); }, 30));

    // Set before the tap, or the worker could pass the hook and answer before the checks.
    holding = true;
    TapAt(CentreOf(game->m_pBtnHint));
    EXPECT_TRUE(ComThinker::Waiting());
    EXPECT_EQ(HintMarks(game), 0) << "not before the answer";
    holding = false;
    EXPECT_TRUE(RunWallUntil([&] { return HintMarks(game) == 1; }, 10));

    PressKey(eng::KeyCode::Digit1);
    ASSERT_TRUE(RunWallUntil([&] { return userTurn(); }, 30));
    holding = true;
    TapAt(CentreOf(game->m_pBtnHint));
    ASSERT_TRUE(ComThinker::Waiting());
    PressKey(eng::KeyCode::Digit1); // played before the advice came
    holding = false;
    // Waits until no answer is outstanding and the turn has passed to the computer, so the count
    // below is taken after the late advice could have arrived.
    EXPECT_TRUE(RunWallUntil([&] { return !ComThinker::Waiting() && g->m_iTurn == 0; }, 10));
    EXPECT_EQ(HintMarks(game), 0) << "advice for a hand that has moved on is dropped";
}

} // namespace
