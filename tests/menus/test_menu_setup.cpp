// The settings panel: what each button changes in the record (and nothing else), the marks
// that show the record's choices, the drag that drops a press, the fixed buttons, the board's
// redraw, the child screens and the manual cloud save and load.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>

#include "MenuTestSupport.h"
#include "popups/CPopup_License.h"
#include "popups/CPopup_Load.h"
#include "popups/CPopup_Record.h"
#include "popups/CPopup_Rules.h"
#include "popups/CPopup_Setup.h"
#include "presentation/board/GameBackground.h"
#include "util/DesktopSettings.h"
#include "util/DetailsOption.h"
#include "util/RoundDetails.h"

using namespace menutest;

namespace {

using Tag = CPopup_Setup::Tag;

// Opens the panel and presses its buttons through real touches. Results from the panel's callback
// gather in results, which stays empty while the panel is open.
class Setup : public MenuFixture {
  protected:
    void TearDown() override {
        // The record object outlives the test while the board goes with its scene, so the pointer
        // must not stay behind.
        G::GetInstance()->m_pGameBackground = nullptr;
        MenuFixture::TearDown();
    }
    void openSetup() {
        setup = CPopup_Setup::create([this](int r) { results.push_back(r); });
        show(setup);
        step();
        advance(0.25f); // the slide-in
        ASSERT_EQ(setup->m_iState, 1);
    }
    // Scrolls the page so that the button stands at the middle of the screen; its centre.
    eng::Vec2 reveal(int tag) {
        // An unknown tag fails the test here and gives the zero point, so the missing button is
        // not followed.
        eng::Node* button = setup->ButtonForTag(tag);
        EXPECT_NE(button, nullptr) << tag;
        if (!button) return {};
        // Buttons fixed to the menu bar do not move with the page, so the page is scrolled just
        // for its own children. A button at 2000 on the page needs the offset -1200 to stand at
        // 800.
        if (button->getParent() == setup->m_pScroll->getContainer())
            setup->m_pScroll->setContentOffset(eng::Vec2(0, 800 - button->getPositionY()));
        // Taken after the scroll, because the centre on the screen moves with the page.
        return CentreOf(button);
    }
    void press(int tag) { tap(reveal(tag)); }

    // Points to the panel opened last without owning it. It must not be used once that panel has
    // closed or left the scene.
    CPopup_Setup* setup = nullptr;
    std::vector<int> results;
};

// Small functions of one shape let the tables below name a field by pointer, although the fields
// differ in type. Single-byte fields are widened to int on reading and cut back to a byte on
// writing.
int readSound(const G* g) { return g->m_bSound; }
int readSpeed(const G* g) { return g->m_iGameSpeed; }
int readBackground(const G* g) { return g->m_i배경설정; }
int readAutoSave(const G* g) { return g->m_bAutoCloudSave; }
int readMission(const G* g) { return g->m_b미션룰; }
int readJokers(const G* g) { return g->m_i조커개수; }
int readShare(const G* g) { return g->m_bShare; }
void writeSound(G* g, int v) { g->m_bSound = (uint8_t)v; }
void writeSpeed(G* g, int v) { g->m_iGameSpeed = v; }
void writeBackground(G* g, int v) { g->m_i배경설정 = v; }
void writeAutoSave(G* g, int v) { g->m_bAutoCloudSave = (uint8_t)v; }
void writeMission(G* g, int v) { g->m_b미션룰 = (uint8_t)v; }
void writeJokers(G* g, int v) { g->m_i조커개수 = v; }
void writeShare(G* g, int v) { g->m_bShare = (uint8_t)v; }

// One press and what it may do: the field goes from before to after, and no byte outside offset
// and size may change.
struct FieldCase {
    int tag;
    const char* field;
    size_t offset, size;
    int (*read)(const G*);
    void (*write)(G*, int);
    // These two must differ, or a button that did nothing would pass.
    int before, after;
    int marked; // the button whose mark shows the new choice, 0 for none
};

// The background tags follow one another, so kBackground1 + 2 chooses background 3. Automatic
// saving is a switch with one button and therefore appears twice, once for each direction.
// Backgrounds, the switch and sharing have no mark to check and carry 0.
const FieldCase kFieldCases[] = {
    {Tag::kSoundOn, "sound", offsetof(SaveRecord, m_bSound), 1, readSound, writeSound, 0, 1, Tag::kSoundOn},
    {Tag::kSoundOff, "sound", offsetof(SaveRecord, m_bSound), 1, readSound, writeSound, 1, 0, Tag::kSoundOff},
    {Tag::kSpeed4, "speed", offsetof(SaveRecord, m_iGameSpeed), 4, readSpeed, writeSpeed, 1, 4, Tag::kSpeed4},
    {Tag::kSpeed3, "speed", offsetof(SaveRecord, m_iGameSpeed), 4, readSpeed, writeSpeed, 1, 3, Tag::kSpeed3},
    {Tag::kSpeed2, "speed", offsetof(SaveRecord, m_iGameSpeed), 4, readSpeed, writeSpeed, 4, 2, Tag::kSpeed2},
    {Tag::kSpeed1, "speed", offsetof(SaveRecord, m_iGameSpeed), 4, readSpeed, writeSpeed, 3, 1, Tag::kSpeed1},
    {Tag::kBackground1, "background", offsetof(SaveRecord, m_i배경설정), 4, readBackground, writeBackground, 3, 1, 0},
    {Tag::kBackground1 + 1, "background", offsetof(SaveRecord, m_i배경설정), 4, readBackground, writeBackground, 1, 2,
     0},
    {Tag::kBackground1 + 2, "background", offsetof(SaveRecord, m_i배경설정), 4, readBackground, writeBackground, 1, 3,
     0},
    {Tag::kBackground1 + 3, "background", offsetof(SaveRecord, m_i배경설정), 4, readBackground, writeBackground, 1, 4,
     0},
    {Tag::kBackground5, "background", offsetof(SaveRecord, m_i배경설정), 4, readBackground, writeBackground, 1, 5, 0},
    {Tag::kAutoSave, "auto save", offsetof(SaveRecord, m_bAutoCloudSave), 1, readAutoSave, writeAutoSave, 0, 1, 0},
    {Tag::kAutoSave, "auto save", offsetof(SaveRecord, m_bAutoCloudSave), 1, readAutoSave, writeAutoSave, 1, 0, 0},
    {Tag::kMissionOn, "missions", offsetof(SaveRecord, m_b미션룰), 1, readMission, writeMission, 0, 1, Tag::kMissionOn},
    {Tag::kMissionOff, "missions", offsetof(SaveRecord, m_b미션룰), 1, readMission, writeMission, 1, 0,
     Tag::kMissionOff},
    {Tag::kJoker3, "jokers", offsetof(SaveRecord, m_i조커개수), 4, readJokers, writeJokers, 0, 3, Tag::kJoker3},
    {Tag::kJoker2, "jokers", offsetof(SaveRecord, m_i조커개수), 4, readJokers, writeJokers, 3, 2, Tag::kJoker2},
    {Tag::kJoker0, "jokers", offsetof(SaveRecord, m_i조커개수), 4, readJokers, writeJokers, 2, 0, Tag::kJoker0},
    {Tag::kShare, "share", offsetof(SaveRecord, m_bShare), 1, readShare, writeShare, 0, 1, 0},
};

// Buttons of one choice: exactly the chosen one shows its mark.
const std::vector<std::vector<int>> kMarkGroups = {
    {Tag::kSoundOn, Tag::kSoundOff},
    {Tag::kSpeed4, Tag::kSpeed3, Tag::kSpeed2, Tag::kSpeed1},
    {Tag::kMissionOn, Tag::kMissionOff},
    {Tag::kJoker3, Tag::kJoker2, Tag::kJoker0},
};

// Compares the whole record byte by byte around one press, and then the file with the record. A
// button wired to a neighbouring field, or a choice kept in memory alone, is caught here.
TEST_F(Setup, EachButtonChangesItsFieldOfTheRecordAndNothingElse) {
    for (const FieldCase& c : kFieldCases) {
        SCOPED_TRACE(std::string(c.field) + " button " + std::to_string(c.tag));
        // A new Director, scene and record for each case, so that the panel and choices of the
        // last case have no influence.
        eng::Director::getInstance().reset();
        scene = eng::Scene::create();
        eng::Director::getInstance().runWithScene(scene);
        step();
        G* g = G::GetInstance();
        g->ResetForTests();
        // Set before the panel opens, because the panel shows the record as it finds it then.
        c.write(g, c.before);
        openSetup();
        // Copied after opening, so that the comparison covers the press alone.
        std::vector<uint8_t> before(g->RecordBytes(), g->RecordBytes() + kSaveRecordSize);

        press(c.tag);
        EXPECT_EQ(c.read(g), c.after);
        for (size_t i = 0; i < kSaveRecordSize; ++i) {
            // Every write stamps the version of the program that wrote it.
            const bool stamp = i >= offsetof(SaveRecord, m_iSaveVer) && i < offsetof(SaveRecord, m_iSaveVer) + 4;
            // With an offset of 100 and a size of 4, changes would be allowed in bytes 100 to 103,
            // besides the version stamp.
            if (g->RecordBytes()[i] != before[i] && !stamp) {
                EXPECT_TRUE(i >= c.offset && i < c.offset + c.size) << "byte " << i << " changed too";
            }
        }
        ASSERT_TRUE(dir.has(G::kSaveFileName)) << "a choice is written at once";
        std::ifstream file(dir.path + G::kSaveFileName, std::ios::binary);
        const std::vector<uint8_t> written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // The file holds the scrambled form, so it is compared with that and not with the plain
        // record.
        EXPECT_EQ(written, g->GetScrambledImage()) << "the file holds the record with the new choice";
        // Removed so that the file found in the next case can only come from that case's own
        // press.
        std::filesystem::remove(dir.path + G::kSaveFileName);
        for (const auto& group : kMarkGroups) {
            // Skips cases without a mark and groups the pressed button is not part of. In the
            // remaining group the old mark must have gone as well.
            if (!c.marked || std::find(group.begin(), group.end(), c.marked) == group.end()) continue;
            for (int tag : group) {
                EXPECT_EQ(setup->IsMarkShown(tag), tag == c.marked) << "mark of " << tag;
            }
        }
        EXPECT_EQ(setup->m_iState, 1);
        EXPECT_TRUE(results.empty());
    }
}

// The record cannot be saved here, yet the choice must take effect in memory, and the player must
// get one message and not several.
TEST_F(Setup, AChoiceThatCannotBeWrittenIsTold) {
    openSetup();
    std::ofstream(dir.path + "blocker") << "a file where the folder should be";
    // The path leads through a plain file, so the folder can neither exist nor be made.
    eng::FileUtils::getInstance().setWritablePath(dir.path + "blocker/folder/");
    press(Tag::kJoker0);
    EXPECT_EQ(G::GetInstance()->m_i조커개수, 0) << "the choice holds for this run";
    EXPECT_EQ(toasts(), std::vector<std::string>{G::kTextSaveFailed}) << "told once";
    // The path is shared by the whole program and has to be put back for the tests that follow.
    eng::FileUtils::getInstance().setWritablePath(dir.path);
}

// Sets the record first and opens the panel afterwards, so what is checked is how the panel reads
// the record, not how it follows a press.
TEST_F(Setup, MarksCursorAndSwitchShowTheRecordWhenOpened) {
    // The odd values test the edges: one joker is shown under the two-joker button, and background
    // 0 puts the cursor on the first background. In marked stand the tags whose marks must be
    // visible; all others must be hidden.
    struct Case {
        int sound, speed, background, mission, jokers, autoSave, newVersion;
        std::vector<int> marked;
        int cursorOn;
        bool details = true;
    } cases[] = {
        {1,
         4,
         1,
         1,
         3,
         1,
         100,
         {Tag::kSoundOn, Tag::kSpeed4, Tag::kMissionOn, Tag::kJoker3, Tag::kDetailsOn},
         Tag::kBackground1},
        {0,
         3,
         4,
         0,
         1,
         0,
         101,
         {Tag::kSoundOff, Tag::kSpeed3, Tag::kMissionOff, Tag::kJoker2, Tag::kStore, Tag::kDetailsOn},
         Tag::kBackground1 + 3},
        {1,
         1,
         5,
         1,
         0,
         0,
         0,
         {Tag::kSoundOn, Tag::kSpeed1, Tag::kMissionOn, Tag::kJoker0, Tag::kDetailsOff},
         Tag::kBackground5,
         false},
        {1,
         2,
         0,
         1,
         2,
         1,
         99,
         {Tag::kSoundOn, Tag::kSpeed2, Tag::kMissionOn, Tag::kJoker2, Tag::kDetailsOn},
         Tag::kBackground1},
    };
    // The store button is marked when the version on offer is greater than this one: 101 marks it,
    // while 100, 99 and 0 do not.
    AppManager::GetInstance()->m_iAppVersion = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE("speed " + std::to_string(c.speed) + " background " + std::to_string(c.background));
        G* g = G::GetInstance();
        g->m_bSound = (uint8_t)c.sound;
        g->m_iGameSpeed = c.speed;
        g->m_i배경설정 = c.background;
        g->m_b미션룰 = (uint8_t)c.mission;
        g->m_i조커개수 = c.jokers;
        g->m_bAutoCloudSave = (uint8_t)c.autoSave;
        java->ints["GetAppNewVer"] = c.newVersion;
        // Made before the panel, which reads the choice when it opens.
        DetailsOption details(c.details);
        openSetup();
        for (const CPopup_Setup::ButtonRow& row : CPopup_Setup::Buttons()) {
            if (!row.mark) continue;
            // Expected both ways: a mark missing from the list fails the test as much as one too
            // many.
            const bool expected = std::find(c.marked.begin(), c.marked.end(), row.tag) != c.marked.end();
            EXPECT_EQ(setup->IsMarkShown(row.tag), expected) << "mark of " << row.tag;
        }
        EXPECT_EQ(setup->m_pCursor->getPosition(), setup->ButtonForTag(c.cursorOn)->getPosition());
        // The picture of the switch holds both positions one above the other, each 140 high: on
        // starts at 0 and off at 140.
        const eng::Rect half = setup->m_pAutoSaveSwitch->getTextureRect();
        EXPECT_FLOAT_EQ(half.origin.y, c.autoSave ? 0 : 140);
        EXPECT_FLOAT_EQ(half.size.height, 140);
        EXPECT_FLOAT_EQ(half.size.width, 308);
        setup->removeFromParent();
    }
}

// The recording Java layer is in place here, so a press shows up as one call with the method's
// name. No panel opens over the settings.
TEST_F(Setup, ServiceButtonsCallTheJavaLayerAndChangeNoRecordField) {
    struct Case {
        int tag;
        const char* method;
    } cases[] = {{Tag::kLeaderBoards, "CallLeaderBoard"}, {Tag::kAchievements, "CallAchievement"},
                 {Tag::kStore, "CallMarketBrowser"},      {Tag::kMoreApps, "CallMorePage"},
                 {Tag::kShare, "CallAppShare"},           {Tag::kPrivacy, "CallPrivacy"}};
    openSetup();
    G* g = G::GetInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Sharing sets this field, so it starts from 0 before the copy is taken.
        g->m_bShare = 0;
        std::vector<uint8_t> before(g->RecordBytes(), g->RecordBytes() + kSaveRecordSize);
        press(c.tag);
        EXPECT_EQ(calls(c.method), 1);
        // Sharing is the exception, since its button also stores that it was used; that change is
        // checked in the field table.
        if (c.tag != Tag::kShare) {
            EXPECT_EQ(std::memcmp(before.data(), g->RecordBytes(), kSaveRecordSize), 0);
        }
        EXPECT_EQ(setup->m_iState, 1) << "no desktop panel without the desktop provider";
    }
    for (const JavaCall& call : java->calls)
        if (call.method == "CallLeaderBoard") {
            // Reading the argument as int32_t also checks its type, because std::get throws when
            // the variant holds something else.
            EXPECT_EQ(std::get<int32_t>(call.args.at(0)), 0);
        }
}

// A finger may wander up to and including 160 and still press; at 161 the touch counts as
// scrolling. The page moves by the full distance in both cases, even when the press goes through.
TEST_F(Setup, DraggingTheListFarEnoughDropsThePress) {
    struct Case {
        float distance;
        bool fires;
    } cases[] = {{0, true}, {120, true}, {160, true}, {161, false}, {200, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("drag of " + std::to_string(c.distance));
        G* g = G::GetInstance();
        // Set back for each case, because a press that went through leaves 3 here.
        g->m_i조커개수 = 0;
        openSetup();
        const eng::Vec2 at = reveal(Tag::kJoker3);
        // Read after reveal has scrolled the page, so that the difference comes from the drag
        // alone.
        const float offset = setup->m_pScroll->getContentOffset().y;
        drag(at, at + eng::Vec2(0, c.distance));
        EXPECT_FLOAT_EQ(setup->m_pScroll->getContentOffset().y, offset + c.distance) << "the list follows the finger";
        EXPECT_EQ(g->m_i조커개수, c.fires ? 3 : 0);
        EXPECT_FLOAT_EQ(setup->ButtonForTag(Tag::kJoker3)->getScale(), 1.0f) << "the press look is undone";
        setup->removeFromParent();
    }
}

// A press needs its start and its end on the same button, with no cancel between.
TEST_F(Setup, ATouchThatEndsOnAnotherButtonOrIsCancelledDoesNothing) {
    G* g = G::GetInstance();
    g->m_i조커개수 = 0;
    openSetup();
    const eng::Vec2 three = reveal(Tag::kJoker3);
    // The page has already been scrolled for the first button, so this centre fits the same
    // position of the page.
    const eng::Vec2 two = CentreOf(setup->ButtonForTag(Tag::kJoker2));
    dispatcher().dispatchTouchBegan(three);
    dispatcher().dispatchTouchEnded(two);
    EXPECT_EQ(g->m_i조커개수, 0);
    dispatcher().dispatchTouchBegan(two);
    dispatcher().dispatchTouchCancelled();
    // The end of a touch that was cancelled before must find nothing left to press.
    dispatcher().dispatchTouchEnded(two);
    EXPECT_EQ(g->m_i조커개수, 0);
    // An ordinary tap at the end shows that the button works and that the dropped touches left
    // nothing stuck.
    tap(two);
    EXPECT_EQ(g->m_i조커개수, 2);
}

// Page buttons can scroll beneath the bar, where they are covered but still have a place on the
// screen. A touch there must belong to the bar.
TEST_F(Setup, ATouchOnTheFixedBarNeverReachesAButtonScrolledBeneathIt) {
    struct Case {
        int tag;
        int (*read)(const G*);
        void (*write)(G*, int);
        int before, after;
    } cases[] = {{Tag::kSoundOn, readSound, writeSound, 0, 1},
                 {Tag::kSpeed4, readSpeed, writeSpeed, 1, 4},
                 {Tag::kAutoSave, readAutoSave, writeAutoSave, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.tag));
        G* g = G::GetInstance();
        c.write(g, c.before);
        openSetup();
        eng::Node* button = setup->ButtonForTag(c.tag);
        // The button's centre right under the title of the bar.
        setup->m_pScroll->setContentOffset(eng::Vec2(0, 1530 - button->getPositionY()));
        const eng::Vec2 under = CentreOf(button);
        // Makes sure the point really lies on the bar; otherwise the tap that follows would prove
        // nothing.
        ASSERT_TRUE(setup->IsOnMenuBar(under));
        tap(under);
        EXPECT_EQ(c.read(g), c.before) << "the bar covers the button";
        EXPECT_EQ(setup->m_iState, 1);
        // Scrolls the same button to the middle of the screen, which shows that its place was the
        // reason for the silence before.
        press(c.tag);
        EXPECT_EQ(c.read(g), c.after) << "the same button out in the open";
        setup->removeFromParent();
    }
}

// Home reports 2, while the back button and the back key both report 3. The result comes when the
// slide out has ended, not at the press.
TEST_F(Setup, BackHomeAndTheBackKeySlideOutWithTheirResults) {
    struct Case {
        const char* how;
        int result;
    } cases[] = {{"back button", 3}, {"home button", 2}, {"back key", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // The three cases share this list, so it is emptied before each one.
        results.clear();
        openSetup();
        if (std::string(c.how) == "back key")
            backKey();
        else
            tap(CentreOf(c.result == 2 ? setup->m_pHomeButton : setup->m_pBackButton));
        EXPECT_EQ(setup->m_iState, 6);
        advance(0.1f);
        EXPECT_TRUE(results.empty()) << "still sliding";
        // The panel leaves to the left, so a negative place shows that it is on its way.
        EXPECT_LT(setup->m_pPanel->getPositionX(), 0);
        // With the 0.1 s above this makes 0.25 s, enough for the slide to end and the callback to
        // run.
        advance(0.15f);
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0], c.result);
        EXPECT_EQ(open("CPopup_Setup"), nullptr);
    }
}

// Input that comes during the slide-in, in state 0, is dropped and not kept for later: after half
// a second the panel is open and no result has come.
TEST_F(Setup, TouchesAndKeysWaitForTheSlideIn) {
    setup = CPopup_Setup::create([this](int r) { results.push_back(r); });
    show(setup);
    step();
    EXPECT_EQ(setup->m_iState, 0);
    EXPECT_LT(setup->m_pPanel->getPositionX(), 0);
    backKey();
    advance(0.5f);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(setup->m_iState, 1);
    EXPECT_FLOAT_EQ(setup->m_pPanel->getPositionX(), 0);
}

// The button for the privacy options exists only when the Java layer asks for it, and that is
// decided as the panel opens. Hence the panel is opened twice with different answers.
TEST_F(Setup, InformationMarkAndPrivacyOptions) {
    java->bools["isDisplayUMP"] = false;
    openSetup();
    EXPECT_EQ(setup->m_pPrivacyOptions, nullptr);
    tap(reveal(CPopup_Setup::kTagInfo));
    EXPECT_EQ(toasts(), std::vector<std::string>{CPopup_Setup::kInfoToast});
    setup->removeFromParent();

    java->bools["isDisplayUMP"] = true;
    openSetup();
    ASSERT_NE(setup->m_pPrivacyOptions, nullptr);
    tap(reveal(CPopup_Setup::kTagPrivacyOptions));
    EXPECT_EQ(calls("ShowUMPOption"), 1);
    // The panel moves to a state of its own while the options are shown.
    EXPECT_EQ(setup->m_iState, CPopup_Setup::kStatePrivacyOptions);
    G::GetInstance()->m_i조커개수 = 2;
    tap(reveal(Tag::kJoker3));
    EXPECT_EQ(G::GetInstance()->m_i조커개수, 2) << "no input while the options are shown";
    // No answer comes from the Java layer in this test; the panel returns to input by itself after
    // about a second.
    advance(1.05f);
    EXPECT_EQ(setup->m_iState, 1);
}

// The board is redrawn when the chosen background differs from the stored one. Pressing the
// current choice again must leave the picture alone.
TEST_F(Setup, ANewBackgroundRedrawsTheBoardTheSameOneDoesNot) {
    GameBackground* board = GameBackground::create();
    ASSERT_NE(board, nullptr);
    scene->addChild(board);
    G* g = G::GetInstance();
    // The panel reaches the board through this pointer, which TearDown clears again.
    g->m_pGameBackground = board;
    g->m_i배경설정 = 2;
    // A picture the setting does not name, to see whether the board is redrawn.
    board->m_pBackground->setTexture(AppManager::GetInstance()->get_game_bg_texure(5));
    openSetup();

    press(Tag::kBackground1 + 1);
    EXPECT_TRUE(EndsWith(PictureOf(board->m_pBackground), "bg5.jpg")) << "the same background: no redraw";
    EXPECT_EQ(setup->m_pCursor->getPosition(), setup->ButtonForTag(Tag::kBackground1 + 1)->getPosition());
    // A real change: the setting becomes 3, the board takes the matching picture and the cursor
    // moves along.
    press(Tag::kBackground1 + 2);
    EXPECT_EQ(g->m_i배경설정, 3);
    EXPECT_TRUE(EndsWith(PictureOf(board->m_pBackground), "bg3.jpg"));
    EXPECT_EQ(setup->m_pCursor->getPosition(), setup->ButtonForTag(Tag::kBackground1 + 2)->getPosition());
}

// All three screens are opened from the same panel in turn, so each must hand input back before
// the next press can work.
TEST_F(Setup, StatisticsAndRatingInformationOpenOverThePanelAndGiveInputBack) {
    struct Case {
        int tag;
        const char* child;
    } cases[] = {{Tag::kStatistics, "CPopup_Record"}, {Tag::kRating, "CPopup_License"}, {Tag::kRules, "CPopup_Rules"}};
    openSetup();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.child);
        press(c.tag);
        EXPECT_EQ(setup->m_iState, CPopup_Setup::kStateChild);
        eng::Node* child = setup->getChildByName(c.child);
        ASSERT_NE(child, nullptr);
        // Gives the child time to slide in, since a back key pressed too early would be ignored.
        advance(0.4f);
        backKey(); // closes the child, not the panel
        advance(0.4f);
        EXPECT_EQ(setup->getChildByName(c.child), nullptr);
        EXPECT_EQ(setup->m_iState, 1);
        // An empty list means the back key was used up by the child and did not close the settings
        // too.
        EXPECT_TRUE(results.empty());
    }
}

// This choice lives in the desktop settings file and not in the save record. It has to reach the
// file with the press and survive being read afresh.
TEST_F(Setup, DetailsButtonsStoreTheChoiceBesideTheRecordAtOnce) {
    G* g = G::GetInstance();
    openSetup();
    ASSERT_TRUE(RoundDetails::Shown()) << "on by default";
    EXPECT_TRUE(setup->IsMarkShown(Tag::kDetailsOn));
    // A copy of the record before the presses, compared at the end without any exception, not even
    // for the version stamp.
    const std::vector<uint8_t> before(g->RecordBytes(), g->RecordBytes() + kSaveRecordSize);
    struct Case {
        int tag;
        bool shown;
        const char* line;
    } cases[] = {{Tag::kDetailsOff, false, "details=0"}, {Tag::kDetailsOn, true, "details=1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        press(c.tag);
        EXPECT_EQ(RoundDetails::Shown(), c.shown);
        EXPECT_EQ(setup->IsMarkShown(Tag::kDetailsOn), c.shown);
        EXPECT_EQ(setup->IsMarkShown(Tag::kDetailsOff), !c.shown);
        std::ifstream file(dir.path + DesktopSettings::kFileName);
        const std::string text((std::istreambuf_iterator<char>(file)), {});
        EXPECT_NE(text.find(c.line), std::string::npos) << text;
        DesktopSettings::Forget(); // as the next launch reads it
        EXPECT_EQ(RoundDetails::Shown(), c.shown);
    }
    EXPECT_TRUE(std::equal(before.begin(), before.end(), g->RecordBytes())) << "the record keeps its layout";
    // No save file may appear, since neither press touches the record.
    EXPECT_FALSE(dir.has(G::kSaveFileName));
    EXPECT_TRUE(toasts().empty());
}

TEST_F(Setup, AChoiceThatCannotBeWrittenIsToldAndKeptForTheSession) {
    // The writable folder lies under a plain file: nothing can be written there.
    { std::ofstream(dir.path + "blocker") << "x"; }
    eng::FileUtils::getInstance().setWritablePath(dir.path + "blocker/");
    // Drops the settings read before, so that the panel works with the folder that cannot be
    // written.
    DesktopSettings::Forget();
    openSetup();
    press(Tag::kDetailsOff);
    EXPECT_EQ(toasts(), std::vector<std::string>{"설정을 저장하지 못했어요."});
    // The failed write must not undo the choice: details and mark both follow it in memory.
    EXPECT_FALSE(RoundDetails::Shown()) << "the choice holds until the program ends";
    EXPECT_TRUE(setup->IsMarkShown(Tag::kDetailsOff));
    eng::FileUtils::getInstance().setWritablePath(dir.path);
    // Path and remembered settings both outlast this test, so both are put back to let the next
    // one read from the proper folder.
    DesktopSettings::Forget();
}

// Heights in the button table count from the bottom of the panel's picture. The help section
// extends the page below that picture, so its rows have negative heights and the others move up
// together with the picture.
TEST_F(Setup, HelpSectionLiesBelowThePictureAndLeavesEveryOtherButtonWhereItWas) {
    openSetup();
    eng::Node* page = setup->m_pScroll->getContainer();
    EXPECT_FLOAT_EQ(page->getContentSize().height, CPopup_Setup::kContentHeight + CPopup_Setup::kTopGap)
        << "blank room above the picture, under the menu bar";
    for (const CPopup_Setup::ButtonRow& row : CPopup_Setup::Buttons()) {
        eng::Node* button = setup->ButtonForTag(row.tag);
        ASSERT_NE(button, nullptr) << row.tag;
        // Distance from the top of the page is what the picture was drawn for.
        EXPECT_FLOAT_EQ(CPopup_Setup::kContentHeight - button->getPositionY(), CPopup_Setup::kPictureHeight - row.y)
            << row.tag;
        // The three help buttons are exactly those below the picture; a new one placed there has
        // to be added here.
        EXPECT_EQ(row.y < 0, row.tag == Tag::kDetailsOn || row.tag == Tag::kDetailsOff || row.tag == Tag::kRules)
            << row.tag;
    }
    EXPECT_NE(LabelWithText(page, "도움말"), nullptr);
    EXPECT_NE(LabelWithText(page, "자세한 정보"), nullptr);
    EXPECT_NE(LabelWithText(page, "게임 방법"), nullptr);
}

// Goes through the ways a manual save can end. In all of them the panel must come back to state 1,
// or it would stay deaf to input.
TEST_F(Setup, ManualCloudSave) {
    G* g = G::GetInstance();
    // Without network only the toast.
    java->bools["isNetwork"] = false;
    openSetup();
    press(Tag::kCloudSave);
    EXPECT_EQ(toasts(), std::vector<std::string>{"네트워크 연결이 필요합니다."});
    // Without a network the request is not even sent, and the panel keeps its input.
    EXPECT_EQ(calls("requestGoogleSave"), 0);
    EXPECT_EQ(setup->m_iState, 1);

    // A success stamps the time and writes the record.
    java->bools["isNetwork"] = true;
    // Empties the recorded calls, from which the toasts are read as well, so that the checks below
    // see this attempt alone.
    java->calls.clear();
    press(Tag::kCloudSave);
    EXPECT_EQ(calls("requestGoogleSave"), 1);
    // State 4 is the wait for the cloud. The panel stays in it until the answer arrives through
    // the bridge.
    EXPECT_EQ(setup->m_iState, 4);
    EXPECT_NE(setup->getChildByTag(5001), nullptr) << "busy indicator";
    g->m_i조커개수 = 2;
    press(Tag::kJoker3);
    EXPECT_EQ(g->m_i조커개수, 2) << "no input while waiting";
    // The clock is read before the answer, so the stored time must lie between this value and a
    // few units later, which leaves room for a slow run.
    const int64_t now = AppManager::GetInstance()->getInt64Value(1001);
    JNI_Google::GetInstance()->Proc_GoogleSave(JNI_Google::kSaveOk);
    EXPECT_EQ(setup->getChildByTag(5001), nullptr);
    EXPECT_EQ(setup->getChildByTag(5003), nullptr);
    EXPECT_EQ(setup->m_iState, 1);
    EXPECT_GE(g->m_l구글저장시간, now);
    EXPECT_LE(g->m_l구글저장시간, now + 5);
    EXPECT_TRUE(dir.has(G::kSaveFileName));
    EXPECT_EQ(toasts(), std::vector<std::string>{"게임 데이터를 서버에 저장했습니다."});

    // A failure shows the bridge's toast and the panel's own.
    java->calls.clear();
    press(Tag::kCloudSave);
    JNI_Google::GetInstance()->Proc_GoogleSave(-1);
    EXPECT_EQ(setup->m_iState, 1);
    EXPECT_EQ(setup->getChildByTag(5001), nullptr);
    // The order counts: the bridge speaks first and the panel after it.
    EXPECT_EQ(toasts(), (std::vector<std::string>{"게임 데이터를 저장하지 못했어요.\n잠시 후 다시 시도해 주세요.",
                                                  "게임 데이터 저장 실패. 잠시 후 다시 시도해 주세요."}));
    // A repeated answer for the same request changes nothing.
    java->calls.clear();
    JNI_Google::GetInstance()->Proc_GoogleSave(JNI_Google::kSaveOk);
    EXPECT_TRUE(std::find(toasts().begin(), toasts().end(), "게임 데이터를 서버에 저장했습니다.") == toasts().end());
}

// An empty cloud ends the wait at once with a message. A found backup keeps the panel waiting
// until the load screen over it has closed.
TEST_F(Setup, ManualCloudLoadOpensTheLoadScreenOrReturnsToInput) {
    java->bools["isNetwork"] = true;
    openSetup();
    press(Tag::kCloudLoad);
    EXPECT_EQ(calls("requestGoogleLoad"), 1);
    EXPECT_EQ(setup->m_iState, 4);
    // The answer without data removes the busy indicator and opens no screen.
    JNI_Google::GetInstance()->Proc_GoogleLoad(JNI_Google::kLoadNoData);
    EXPECT_EQ(setup->m_iState, 1);
    EXPECT_EQ(setup->getChildByTag(5001), nullptr);
    EXPECT_EQ(toasts(), std::vector<std::string>{"서버에 저장된 게임 데이터가 없어요."});

    // The second request follows in the same panel, which works only because the first answer
    // brought it back to input.
    press(Tag::kCloudLoad);
    JNI_Google::GetInstance()->Proc_GoogleLoad(JNI_Google::kLoadOk);
    auto* load = dynamic_cast<CPopup_Load*>(setup->getChildByName("CPopup_Load"));
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->m_iMode, CPopup_Load::kFromSettings);
    EXPECT_EQ(setup->m_iState, 4) << "waits for the load screen";
    // Gives the load screen time to accept input before its button is tapped.
    advance(0.4f);
    tap(load->m_pDeclineButton);
    advance(0.4f);
    EXPECT_EQ(setup->getChildByName("CPopup_Load"), nullptr);
    EXPECT_EQ(setup->m_iState, 1);
    // Declining tells the Java layer to drop the loaded data, once for the one backup that was
    // found.
    EXPECT_EQ(calls("requestGoogleLoadDiscard"), 1);
}

} // namespace

namespace {

// Tries the same drag three times: during the slide-in, during the wait for the cloud and after
// the answer. The first two must leave the page where it is.
TEST_F(Setup, ThePageScrollsOnlyWhileThePanelTakesInput) {
    java->bools["isNetwork"] = true;
    setup = CPopup_Setup::create([this](int r) { results.push_back(r); });
    show(setup);
    step();
    const float top = setup->m_pScroll->getContentOffset().y;
    // An upward drag from the top of the page has room to move it by 400, so a page that stands
    // still was held by the panel and not by its own end.
    drag(eng::Vec2(480, 300), eng::Vec2(480, 700));
    EXPECT_FLOAT_EQ(setup->m_pScroll->getContentOffset().y, top) << "while sliding in";
    advance(0.25f);
    press(Tag::kCloudSave); // waits for the cloud with the busy indicator
    ASSERT_EQ(setup->m_iState, 4);
    step();
    // Read again at this point, because the press above scrolled the page to bring its button into
    // view.
    const float waiting = setup->m_pScroll->getContentOffset().y;
    drag(eng::Vec2(480, 300), eng::Vec2(480, 700));
    EXPECT_FLOAT_EQ(setup->m_pScroll->getContentOffset().y, waiting) << "under the busy indicator";
    JNI_Google::GetInstance()->Proc_GoogleSave(JNI_Google::kSaveOk);
    step();
    drag(eng::Vec2(480, 300), eng::Vec2(480, 700));
    // Shows that the answer gave scrolling back. A difference is enough here, as the page may
    // reach its end before the full 400.
    EXPECT_NE(setup->m_pScroll->getContentOffset().y, waiting);
}

} // namespace
