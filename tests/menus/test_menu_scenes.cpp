// From the first scene to the game with the real menus: a first launch through the start
// scene's cloud offer, a later launch through the title, and the cloud answering just before
// the start scene's 3-second limit.
#include <cstring>

#include "MenuTestSupport.h"
#include "app/AppDelegate.h"
#include "app/CSceneLoading.h"
#include "app/CSceneStart.h"
#include "app/CSceneTitle.h"
#include "app/Scenes.h"
#include "bridge/JNI_PrevSave.h"
#include "popups/CPopup_Load.h"
#include "popups/CPopup_Title.h"

using namespace menutest;

namespace {

class Launch : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        // Comes after the base set-up, so that the launch under test starts with an empty Director
        // and its own first scene.
        eng::Director::getInstance().reset();
        SceneFactory::SetGameSceneFactory([this] {
            ++gamesMade;
            eng::Scene* s = eng::Scene::create();
            eng::Layer* l = eng::Layer::create();
            l->setName("Gamelayer");
            s->addChild(l);
            return s;
        });
    }
    void TearDown() override {
        // The factory holds a pointer to this fixture, so it is taken away before the fixture
        // goes.
        SceneFactory::SetGameSceneFactory(nullptr);
        MenuFixture::TearDown();
    }
    static eng::Node* mainLayer() {
        eng::Scene* s = eng::Director::getInstance().getRunningScene();
        return s ? s->getChildByName("mainlayer") : nullptr;
    }
    // Gives null both when no scene runs and when the main layer is of another class. That lets
    // runUntil poll it through a change of scene.
    template <class T> static T* running() { return dynamic_cast<T*>(mainLayer()); }
    // The title: waits for its popup to accept input and taps to play.
    void playFromTitle() {
        // A failed ASSERT in this helper leaves the helper alone, not the test that called it.
        CSceneTitle* title = running<CSceneTitle>();
        ASSERT_NE(title, nullptr);
        auto* popup = dynamic_cast<CPopup_Title*>(title->getChildByName("CPopup_Title"));
        ASSERT_NE(popup, nullptr);
        ASSERT_TRUE(runUntil([&] { return popup->m_iState == 1; }, 6));
        tap(eng::Vec2(480, 800));
        ASSERT_TRUE(runUntil([] { return running<CSceneLoading>() != nullptr; }, 1)) << "the loading scene";
    }
    // Starts at zero in each test, because GoogleTest builds a new fixture object for each one.
    int gamesMade = 0;
};

TEST_F(Launch, FirstLaunchOffersTheCloudRecordThenGoesThroughTitleAndLoading) {
    java->bools["isNetwork"] = true;
    // The launch answers false here, with no save file, and true in the later launch, where one
    // was written first.
    EXPECT_FALSE(AppDelegate::applicationDidFinishLaunching());
    step();
    CSceneStart* start = running<CSceneStart>();
    ASSERT_NE(start, nullptr);
    advance(0.35f);
    ASSERT_EQ(start->m_iState, CSceneStart::kStateWaitingForData);
    // This answer is what lets the start scene go on to ask the cloud.
    JNI_PrevSave::GetInstance()->onPrevSave(0, nullptr); // nothing older
    EXPECT_EQ(calls("requestGoogleLoad"), 1);

    // The cloud holds a backup of level 6.
    SaveRecord cloud;
    // The backup starts as a copy of the current record, so that its other fields are plausible,
    // and then differs in level and money. It is scrambled afterwards, the form in which a backup
    // travels.
    std::memcpy(&cloud, G::GetInstance()->RecordBytes(), kSaveRecordSize);
    cloud.m_i유저레벨 = 6;
    cloud.m_l컴머니 = 10;
    std::vector<uint8_t> image(kSaveRecordSize);
    std::memcpy(image.data(), &cloud, kSaveRecordSize);
    TxUtil::SimpleEncrypt(image.data(), (long)image.size());
    java->hasLoadedData = true;
    java->loadedData = image;
    advance(1.0f);
    JNI_Google::GetInstance()->Proc_GoogleLoad(JNI_Google::kLoadOk);
    auto* load = dynamic_cast<CPopup_Load*>(start->getChildByName("CPopup_Load"));
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->m_iMode, CPopup_Load::kFirstStart);
    EXPECT_FALSE(start->m_pSpinner->isVisible());
    // Together with the second before the answer this makes 4 s, past the 3-second limit; the open
    // offer must hold the scene.
    advance(3.0f);
    EXPECT_EQ(running<CSceneStart>(), start) << "the user decides without a time limit";

    tap(load->m_pAcceptButton);
    ASSERT_TRUE(runUntil([] { return running<CSceneTitle>() != nullptr; }, 1.5f));
    // The level of the backup is now the current one, and the file check below shows that
    // accepting also wrote the record.
    EXPECT_EQ(G::GetInstance()->m_i유저레벨, 6);
    EXPECT_TRUE(G::GetInstance()->m_bAutoCloudSave) << "accepting switches automatic saving on";
    EXPECT_TRUE(dir.has(G::kSaveFileName));

    playFromTitle();
    EXPECT_TRUE(runUntil([this] { return gamesMade == 1; }, 2.5f)) << "the game after the gauge";
}

TEST_F(Launch, DecliningTheCloudRecordKeepsTheFreshOneAndAutomaticSavingOff) {
    java->bools["isNetwork"] = true;
    AppDelegate::applicationDidFinishLaunching();
    step();
    advance(0.35f);
    JNI_PrevSave::GetInstance()->onPrevSave(0, nullptr);
    // Noted before the cloud answers, to compare after declining.
    const int level = G::GetInstance()->m_i유저레벨;
    java->hasLoadedData = true;
    // Filler bytes are enough: the offer is declined, so their content must not reach the record.
    java->loadedData.assign(kSaveRecordSize, 0x11);
    advance(2.9f); // the answer just before the limit
    JNI_Google::GetInstance()->Proc_GoogleLoad(JNI_Google::kLoadOk);
    CSceneStart* start = running<CSceneStart>();
    ASSERT_NE(start, nullptr);
    auto* load = dynamic_cast<CPopup_Load*>(start->getChildByName("CPopup_Load"));
    ASSERT_NE(load, nullptr);
    // 2.9 s and 0.5 s make 3.4 s, so the limit passes while the offer is open.
    advance(0.5f); // past the 3-second limit: the timer must not move on
    EXPECT_FALSE(start->m_bNetTimeout);
    EXPECT_EQ(running<CSceneStart>(), start);
    // The discard request must come from the decline button, not from the offer or the timer;
    // after the tap it is counted once.
    EXPECT_EQ(calls("requestGoogleLoadDiscard"), 0);
    tap(load->m_pDeclineButton);
    ASSERT_TRUE(runUntil([] { return running<CSceneTitle>() != nullptr; }, 1.5f));
    EXPECT_EQ(G::GetInstance()->m_i유저레벨, level);
    EXPECT_FALSE(G::GetInstance()->m_bAutoCloudSave);
    EXPECT_EQ(calls("requestGoogleLoadDiscard"), 1);
}

TEST_F(Launch, LaterLaunchGoesThroughTheTitleAndLoadingIntoTheGame) {
    ASSERT_TRUE(G::GetInstance()->Save());
    // Clears the record in memory, so the launch has to take it from the file just saved.
    G::GetInstance()->ResetForTests();
    EXPECT_TRUE(AppDelegate::applicationDidFinishLaunching());
    step();
    // With a save file present the start scene's search for an older save is not made.
    EXPECT_EQ(calls("chkPrevSave"), 0);
    playFromTitle();
    // The loading scene has just appeared, and the game must wait for its gauge.
    EXPECT_EQ(gamesMade, 0);
    EXPECT_TRUE(runUntil([this] { return gamesMade == 1; }, 2.5f));
    step(); // the replacement takes effect at the next frame
    eng::Scene* game = eng::Director::getInstance().getRunningScene();
    ASSERT_NE(game, nullptr);
    EXPECT_NE(game->getChildByName("Gamelayer"), nullptr);
}

} // namespace
