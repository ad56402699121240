/*
 * Shows the settings on a scrolling page and turns taps into changed settings, platform calls or
 * child popups. The Buttons table drives both the drawing and the touch test, and a button's tag
 * is what reaches Act. m_iState is the gate: touches and the back key work only in
 * menu::kStateInput, which the slide-in sets at its end and which a child popup, the privacy wait
 * and the slide-out take away. Most choices go into G, after which UpdateMarks redraws the marks
 * from G and SaveChoice writes the record. Leaving stores a result, slides the panel out and
 * reports through the static callback.
 */
#include "popups/CPopup_Setup.h"

#include <cmath>
#include <string>

#include "app/AppManager.h"
#include "bridge/JNI_Google.h"
#include "bridge/JNI_Tool.h"
#include "economy/G.h"
#include "popups/CPopup_License.h"
#include "popups/CPopup_Load.h"
#include "popups/CPopup_Record.h"
#include "popups/CPopup_Rules.h"
#include "popups/CPopup_ServiceBoard.h"
#include "popups/PopupCommon.h"
#include "presentation/board/GameBackground.h"
#include "util/RoundDetails.h"

std::function<void(int)> CPopup_Setup::_successCallback;

namespace {

constexpr const char* kPrivacyTimer = "CPopup_Setup.privacy";
constexpr float kPrivacyWait = 1.0f;
// The switch picture holds its two states one above the other, each 308 x 140; UpdateMarks picks
// one by its texture rectangle.
constexpr int kSwitchWidth = 308;
constexpr int kSwitchHalf = 140;

std::string ButtonFile(int number) { return "set_btn" + std::to_string(number) + ".png"; }

} // namespace

// Each row gives the tag, the button picture, the mark picture (0 for none) and the centre.
// kSoundOn, for example, uses set_btn1.png with set_btn2.png as its mark. Heights count from the
// bottom of setup.png, so the negative ones lie in the help section beneath it. Every tag must lie
// between kSoundOn and kLastTag, since Make_Display uses it as an index without a check.
const std::vector<CPopup_Setup::ButtonRow>& CPopup_Setup::Buttons() {
    static const std::vector<ButtonRow> kRows = {
        {kSoundOn, 1, 2, 438, 2762},
        {kSoundOff, 5, 6, 746, 2762},
        {kSpeed4, 7, 8, 364, 2602},
        {kSpeed3, 9, 10, 516, 2602},
        {kSpeed2, 11, 12, 668, 2602},
        {kSpeed1, 13, 14, 820, 2602},
        {kBackground1, 15, 0, 344, 2442},
        {kBackground1 + 1, 16, 0, 468, 2442},
        {kBackground1 + 2, 17, 0, 592, 2442},
        {kBackground1 + 3, 18, 0, 716, 2442},
        {kBackground5, 19, 0, 840, 2442},
        {kCloudSave, 20, 0, 438, 2192},
        {kCloudLoad, 21, 0, 746, 2192},
        {kAutoSave, 43, 0, 746, 2032},
        {kLeaderBoards, 22, 0, 746, 1796},
        {kAchievements, 22, 0, 746, 1636},
        {kStatistics, 22, 0, 746, 1476},
        {kMissionOn, 23, 24, 438, 1236},
        {kMissionOff, 25, 26, 746, 1236},
        {kJoker3, 27, 28, 388, 1076},
        {kJoker2, 29, 30, 592, 1076},
        {kJoker0, 31, 32, 796, 1076},
        {kStore, 37, 38, 480, 868},
        {kMoreApps, 39, 0, 480, 728},
        {kShare, 40, 0, 480, 588},
        {kPrivacy, 41, 0, 480, 448},
        {kRating, 42, 0, 480, 308},
        {kDetailsOn, 23, 24, 438, -170},
        {kDetailsOff, 25, 26, 746, -170},
        {kRules, 22, 0, 746, -330},
    };
    return kRows;
}

CPopup_Setup* CPopup_Setup::create(std::function<void(int)> callback) {
    auto* popup = new CPopup_Setup();
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CPopup_Setup::init() {
    if (!ZemLayer::init()) return false;
    initListeners(true);
    setName("CPopup_Setup");
    setContentSize(eng::Size(960, 1600));
    // Input stays off until the slide-in has finished and its callback sets menu::kStateInput.
    m_iState = 0;
    // Must be read before Make_Display, which draws the privacy options picture only when this is
    // set.
    m_bPrivacyOptions = JNI_Tool::isDisplayUMP();
    Make_Display();
    // Needs the buttons, the cursor and the switch that Make_Display has just made.
    UpdateMarks();
    m_pScroll->setTouchEnabled(false);
    scheduleUpdate();
    return true;
}

// Scrolling follows the state on every frame, so code that changes m_iState need not touch the
// scroll view itself.
void CPopup_Setup::update(float) { m_pScroll->setTouchEnabled(m_iState == menu::kStateInput); }

void CPopup_Setup::Make_Display() {
    m_pPanel = menu::MakeSlidingPanel(this, [this] { m_iState = menu::kStateInput; });
    m_pDraw->make_blind(m_pPanel, 0, 0, 960, 1600, eng::Color4F{0, 0, 0, 0.8f});
    m_pScroll = menu::MakeScrollPage(m_pPanel, nullptr, kContentHeight + kTopGap);
    eng::Node* page = m_pScroll->getContainer();
    // The help section takes the bottom of the page, so everything placed by the picture's own
    // coordinates is raised by its height.
    const float lift = kHelpHeight;
    m_pDraw->createSpriteWithTexture(page, popup::kPopupFolder, "setup.png", eng::Vec2(0, lift), ALIGN_LEFT_BOTTOM);
    MakeHelpSection(page);

    // One slot for each tag from kSoundOn to kLastTag. A tag without a table row keeps null, and
    // ButtonForTag's callers check for that.
    m_buttons.assign(kLastTag - kSoundOn + 1, nullptr);
    for (const ButtonRow& row : Buttons()) {
        eng::Sprite* button = m_pDraw->createSpriteWithTexture(page, popup::kPopupFolder, ButtonFile(row.picture),
                                                               eng::Vec2(row.x, row.y + lift), ALIGN_CENTER);
        button->setTag(row.tag);
        if (row.mark) {
            // The mark is a child of its button under kMarkTag, which is how UpdateMarks and
            // IsMarkShown find it again.
            eng::Sprite* mark = m_pDraw->createSpriteWithTexture(button, popup::kPopupFolder, ButtonFile(row.mark),
                                                                 eng::Vec2(0, 0), ALIGN_LEFT_BOTTOM, false);
            mark->setTag(kMarkTag);
        }
        m_buttons[row.tag - kSoundOn] = button;
    }
    m_pAutoSaveSwitch = dynamic_cast<eng::Sprite*>(ButtonForTag(kAutoSave));
    m_pInfoMark = m_pDraw->createSpriteWithTexture(page, popup::kPopupFolder, "mark_info.png",
                                                   eng::Vec2(342, 2060 + lift), ALIGN_CENTER);
    m_pCursor =
        m_pDraw->createSpriteWithTexture(page, popup::kPopupFolder, "set_cursor.png", eng::Vec2(0, 0), ALIGN_CENTER);
    m_pDraw->DrawText(page, AppManager::GetInstance()->m_appInfo.m_sText[3], 480, int(86 + lift), popup::kFont, 24,
                      popup::kWhite, ALIGN_CENTER);
    m_pDraw->createSpriteWithTexture(page, popup::kPopupFolder, "legal_notice.png", eng::Vec2(480, 52 + lift),
                                     ALIGN_CENTER);
    // When there are no privacy options no picture is made, and onTouchBegan passes over a null
    // button.
    if (m_bPrivacyOptions)
        m_pPrivacyOptions = m_pDraw->createSpriteWithTexture(page, popup::kPopupFolder, "ad_settings.png",
                                                             eng::Vec2(480, 198 + lift), ALIGN_CENTER);

    // The bar hangs on the panel and not on the page, so it stays in place while the page scrolls.
    eng::Sprite* bar = menu::MakeMenuBar(m_pPanel, "메뉴");
    m_pMenuBar = bar;
    m_pBackButton =
        m_pDraw->createSpriteWithTexture(bar, popup::kPopupFolder, "btn_back.png", eng::Vec2(68, 94), ALIGN_CENTER);
    m_pHomeButton =
        m_pDraw->createSpriteWithTexture(bar, popup::kPopupFolder, "btn_home.png", eng::Vec2(892, 94), ALIGN_CENTER);
}

void CPopup_Setup::MakeHelpSection(eng::Node* page) {
    // Drawn as the picture draws its sections: a heading with a rule, a box per row.
    const eng::Color4B gold{255, 213, 79, 255};
    // The ground continues the picture's darkest colour, at its bottom.
    m_pDraw->make_blind(page, 0, 0, 960, int(kHelpHeight), eng::Color4F{0.058f, 0.088f, 0.115f, 1});
    m_pDraw->DrawText(page, "도움말", 40, int(kHelpHeight - 50), popup::kFont, 40, gold, ALIGN_LEFT_MIDDLE);
    m_pDraw->make_blind(page, 40, int(kHelpHeight - 50 - 32), 880, 2, eng::Color4F{1, 0.84f, 0.31f, 0.5f});
    // The two heights repeat those of the details and rules buttons in Buttons(), so a row and its
    // buttons must be moved together. Each box is 148 high and reaches 74 to either side of that
    // height.
    for (const auto& [text, y] : {std::pair{"자세한 정보", -170.0f}, std::pair{"게임 방법", -330.0f}}) {
        const float at = y + kHelpHeight;
        m_pDraw->make_blind(page, 20, int(at - 74), 920, 148, eng::Color4F{1, 1, 1, 0.06f});
        m_pDraw->DrawText(page, text, 44, int(at), popup::kFont, 38, popup::kWhite, ALIGN_LEFT_MIDDLE);
    }
}

// The buttons outside the table have their own members; the others are found by their distance
// from kSoundOn. An unknown tag gives null.
eng::Node* CPopup_Setup::ButtonForTag(int tag) const {
    switch (tag) {
    case kTagBack:
        return m_pBackButton;
    case kTagHome:
        return m_pHomeButton;
    case kTagInfo:
        return m_pInfoMark;
    case kTagPrivacyOptions:
        return m_pPrivacyOptions;
    default:
        break;
    }
    const int index = tag - kSoundOn;
    return index >= 0 && index < (int)m_buttons.size() ? m_buttons[index] : nullptr;
}

// A button without a mark, or a tag without a button, counts as not shown.
bool CPopup_Setup::IsMarkShown(int tag) const {
    eng::Node* button = ButtonForTag(tag);
    eng::Node* mark = button ? button->getChildByTag(kMarkTag) : nullptr;
    return mark && mark->isVisible();
}

// Reads every setting afresh instead of trusting the tapped button, so it can be called at any
// time after Make_Display and gives the same marks for the same settings.
void CPopup_Setup::UpdateMarks() {
    const G* g = G::GetInstance();
    auto mark = [this](int tag, bool shown) {
        eng::Node* button = ButtonForTag(tag);
        if (eng::Node* m = button ? button->getChildByTag(kMarkTag) : nullptr) m->setVisible(shown);
    };
    // The store button is marked while the running version is lower than the newest one known.
    mark(kStore, AppManager::GetInstance()->m_iAppVersion < JNI_Tool::GetAppNewVer());
    mark(kSoundOn, g->m_bSound);
    mark(kSoundOff, !g->m_bSound);
    // Ordered by speed, so speed 1 is found at index 0. A speed outside 1 to 4 leaves all four
    // unmarked.
    const int speedTags[] = {kSpeed1, kSpeed2, kSpeed3, kSpeed4};
    for (int speed = 1; speed <= 4; ++speed)
        mark(speedTags[speed - 1], g->m_iGameSpeed == speed);
    mark(kDetailsOn, RoundDetails::Shown());
    mark(kDetailsOff, !RoundDetails::Shown());
    mark(kMissionOn, g->m_b미션룰);
    mark(kMissionOff, !g->m_b미션룰);
    mark(kJoker3, g->m_i조커개수 == 3);
    // A setting of 1 has no button of its own and shows on this one, though a tap here stores 2.
    mark(kJoker2, g->m_i조커개수 == 1 || g->m_i조커개수 == 2);
    mark(kJoker0, g->m_i조커개수 == 0);
    // A setting outside 1..5 shows the first picture, as the board does.
    const int background = g->m_i배경설정 >= 1 && g->m_i배경설정 <= 5 ? g->m_i배경설정 : 1;
    // Cursor and buttons share the page as parent, so the position can be copied without
    // conversion.
    if (eng::Node* button = ButtonForTag(kBackground1 + background - 1); button && m_pCursor)
        m_pCursor->setPosition(button->getPosition());
    // On shows the rectangle that starts at 0, off the one that starts at 140.
    if (m_pAutoSaveSwitch && m_pAutoSaveSwitch->getTexture())
        m_pAutoSaveSwitch->setTextureRect(
            eng::Rect(0, g->m_bAutoCloudSave ? 0 : kSwitchHalf, kSwitchWidth, kSwitchHalf));
}

bool CPopup_Setup::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (m_iState != menu::kStateInput) return true;
    TouchCancel();
    m_iPressTag = -1;
    const eng::Vec2 p = touch->getLocation();
    m_fTouchDownY = p.y;
    // The first button hit takes the press, so the two on the bar are tried before those on the
    // page.
    std::vector<int> order = {kTagBack, kTagHome};
    // The fixed bar covers the page: a touch on it never reaches a button scrolled beneath.
    if (!IsOnMenuBar(p)) {
        for (const ButtonRow& row : Buttons())
            order.push_back(row.tag);
        order.push_back(kTagInfo);
        order.push_back(kTagPrivacyOptions);
    }
    for (int tag : order) {
        eng::Node* button = ButtonForTag(tag);
        if (button && TouchDownCheck(button, (int)p.x, (int)p.y)) {
            m_iPressTag = tag;
            ButtonDownEffect(button, true);
            break;
        }
    }
    return true;
}

bool CPopup_Setup::IsOnMenuBar(eng::Vec2 p) const {
    // Without a bar in the scene no point counts as covered.
    if (!m_pMenuBar || !m_pMenuBar->getParent()) return false;
    // A bounding box is given in the parent's coordinates, so the touch is converted to the
    // parent's space and not to the bar's own.
    return m_pMenuBar->getBoundingBox().containsPoint(m_pMenuBar->getParent()->convertToNodeSpace(p));
}

void CPopup_Setup::onTouchMoved(eng::Touch* touch, eng::Event*) {
    if (m_iState != menu::kStateInput || m_iPressTag < 0) return;
    // The bar does not scroll, so a press on its buttons survives any drag. A press on the page is
    // dropped once the finger has moved kScrollDrop up or down, so scrolling does not trigger a
    // button.
    const bool onPage = m_iPressTag != kTagBack && m_iPressTag != kTagHome;
    if (onPage && std::fabs(touch->getLocation().y - m_fTouchDownY) >= kScrollDrop) {
        TouchCancel(); // the list scrolls instead
        m_iPressTag = -1;
    }
}

void CPopup_Setup::onTouchCancelled(eng::Touch*, eng::Event*) {
    TouchCancel();
    m_iPressTag = -1;
}

void CPopup_Setup::onTouchEnded(eng::Touch* touch, eng::Event*) {
    // A press is not carried out if input was switched off while the finger was down.
    if (m_iState != menu::kStateInput) return;
    // The press is cleared before Act runs, because Act may open a child popup or start the
    // slide-out.
    const int tag = m_iPressTag;
    m_iPressTag = -1;
    if (tag < 0) return;
    ButtonUpEffect();
    const eng::Vec2 p = touch->getLocation();
    // The finger must also be lifted on the button it pressed; sliding off it cancels the tap.
    if (TouchUpCheck(ButtonForTag(tag), (int)p.x, (int)p.y)) Act(tag);
}

void CPopup_Setup::onKeyReleased(eng::KeyCode key, eng::Event* event) {
    // Every key is kept from listeners behind this popup, even while the back key itself is
    // ignored.
    if (event) event->stopPropagation();
    if (key == eng::KeyCode::Back && m_iState == menu::kStateInput) SlideAway(kBack);
}

// A case that ends in break changes a setting in the record, so the marks are refreshed and the
// record is written below. A case that returns skips both and must do for itself what it needs. A
// new setting therefore has to break.
void CPopup_Setup::Act(int tag) {
    G* g = G::GetInstance();
    JNI_Google* google = JNI_Google::GetInstance();
    switch (tag) {
    case kTagBack:
        SlideAway(kBack);
        return;
    case kTagHome:
        SlideAway(kHome);
        return;
    case kTagInfo:
        AppManager::GetInstance()->showToast(kInfoToast);
        return;
    case kTagPrivacyOptions:
        m_iState = kStatePrivacyOptions;
        JNI_Tool::ShowUMPOption();
        // Input comes back after one second by the clock, with no signal awaited from the options
        // screen.
        scheduleOnce([this](float) { m_iState = menu::kStateInput; }, kPrivacyWait, kPrivacyTimer);
        return;
    case kSoundOn:
    case kSoundOff:
        g->m_bSound = tag == kSoundOn;
        break;
    case kSpeed4:
    case kSpeed3:
    case kSpeed2:
    case kSpeed1:
        // Relies on the four speed tags being consecutive from kSpeed4 down to kSpeed1: kSpeed4
        // gives 4 - 0 = 4 and kSpeed1 gives 4 - 3 = 1.
        g->m_iGameSpeed = 4 - (tag - kSpeed4);
        break;
    case kCloudSave:
        menu::StartManualCloudSave(this, m_alive);
        return;
    case kCloudLoad:
        // Both outcomes lead back to the input state: through the popup's callback when it closes,
        // or at once when it could not be created.
        menu::StartManualCloudLoad(this, m_alive, [this] {
            if (auto* load = CPopup_Load::create(CPopup_Load::kFromSettings,
                                                 m_alive.guard([this](int) { m_iState = menu::kStateInput; })))
                Add_Child_Layer(load);
            else
                m_iState = menu::kStateInput;
        });
        return;
    case kAutoSave:
        g->m_bAutoCloudSave = !g->m_bAutoCloudSave;
        break;
    case kLeaderBoards:
        // The service is called first on every platform; OpenServiceBoard then adds the panel only
        // where the desktop provider is installed.
        google->CallLeaderBoard(0);
        OpenServiceBoard(CPopup_ServiceBoard::kLeaderBoards);
        return;
    case kAchievements:
        google->CallAchievement();
        OpenServiceBoard(CPopup_ServiceBoard::kAchievements);
        return;
    case kStatistics:
        OpenChild(CPopup_Record::create(m_alive.guard([this](int) { m_iState = menu::kStateInput; })));
        return;
    case kMissionOn:
    case kMissionOff:
        g->m_b미션룰 = tag == kMissionOn;
        break;
    case kJoker3:
        g->m_i조커개수 = 3;
        break;
    case kJoker2:
        g->m_i조커개수 = 2;
        break;
    case kJoker0:
        g->m_i조커개수 = 0;
        break;
    case kStore:
        JNI_Tool::CallMarketBrowser();
        return;
    case kMoreApps:
        JNI_Tool::CallMorePage();
        return;
    case kShare:
        // No mark depends on this flag, so the case saves by itself and returns.
        g->m_bShare = 1;
        JNI_Tool::CallAppShare();
        SaveChoice();
        return;
    case kPrivacy:
        JNI_Tool::CallPrivacy();
        return;
    case kRating:
        OpenChild(CPopup_License::create(m_alive.guard([this](int) { m_iState = menu::kStateInput; })));
        return;
    case kDetailsOn:
    case kDetailsOff:
        // The marks are read back from RoundDetails afterwards, so they show the value it now
        // holds even if storing failed.
        if (!RoundDetails::SetShown(tag == kDetailsOn))
            AppManager::GetInstance()->showToast("설정을 저장하지 못했어요.");
        UpdateMarks();
        return; // kept beside the record, not in it
    case kRules:
        OpenChild(CPopup_Rules::create(m_alive.guard([this](int) { m_iState = menu::kStateInput; })));
        return;
    default:
        // The background tags are consecutive, so kBackground1 gives number 1 and kBackground5
        // number 5.
        if (tag >= kBackground1 && tag <= kBackground5) SetBackground(tag - kBackground1 + 1);
        break;
    }
    UpdateMarks();
    SaveChoice();
}

// A choice is kept at once: a closed window or a killed process must not lose it. A failed
// write is told by the record's own write.
void CPopup_Setup::SaveChoice() { G::GetInstance()->WriteRecord(); }

void CPopup_Setup::SetBackground(int number) {
    G* g = G::GetInstance();
    // Choosing the current background again does not reload it.
    if (g->m_i배경설정 == number) return;
    g->m_i배경설정 = number;
    // The setting is stored first because fn_change_bg is given no number. There may be no game
    // background to change.
    if (g->m_pGameBackground) g->m_pGameBackground->fn_change_bg();
}

// Locks this page while the child is open; the callback passed to the child must set
// menu::kStateInput again. A null child changes nothing, so the page stays usable.
void CPopup_Setup::OpenChild(ZemLayer* child) {
    if (!child) return;
    m_iState = kStateChild;
    Add_Child_Layer(child);
}

void CPopup_Setup::OpenServiceBoard(int kind) {
    // On a phone the service shows its own screens; the desktop provider keeps only a file.
    if (!CPopup_ServiceBoard::IsAvailable()) return;
    OpenChild(CPopup_ServiceBoard::create(kind, m_alive.guard([this](int) { m_iState = menu::kStateInput; })));
}

// Leaving the input state at once keeps a second tap or back key from starting another slide-out.
// The result waits in m_iResult until Close reports it at the end of the slide.
void CPopup_Setup::SlideAway(int result) {
    m_iResult = result;
    m_iState = 6;
    menu::SlideOut(m_pPanel, [this] { Close(); });
}

// Callbacks guarded by m_alive, such as those of child popups and cloud transfers, must not reach
// this popup after it has left the scene.
void CPopup_Setup::onExitCC() { m_alive.expire(); }

void CPopup_Setup::Close() {
    stopAllActions();
    Remove_From_Parent(_successCallback, m_iResult);
}

// Back is offered only while onKeyReleased would act on it.
PlayerPrompt CPopup_Setup::Prompt() const { return PlayerPrompt::ScreenLeftByBack(m_iState == menu::kStateInput); }
