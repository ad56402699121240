/*
 * Puts a downloaded save record before the player and either applies it over the local one or
 * drops it. init() fetches and decodes the record first, then draws one of two layouts depending
 * on m_iMode. The buttons lead to Accept() or Decline(), which act on m_cloud only if m_bValid
 * says it decoded as a whole. Closing reports m_iResult through the static callback, but accepting
 * from the settings asks the app to finish instead of closing the popup.
 */
#include "popups/CPopup_Load.h"

#include <cstring>
#include <vector>

#include "app/AppManager.h"
#include "bridge/JNI_Google.h"
#include "bridge/JNI_Tool.h"
#include "economy/G.h"
#include "popups/PopupCommon.h"
#include "util/TxUtil.h"

std::function<void(int)> CPopup_Load::_successCallback;

namespace {
constexpr const char* kQuitTimer = "CPopup_Load.quit";
}

CPopup_Load* CPopup_Load::create(int mode, std::function<void(int)> callback) {
    auto* popup = new CPopup_Load();
    _successCallback = std::move(callback);
    // Any mode other than kFromSettings falls back to kFirstStart, so a mode of 7 gives the first
    // start layout. It is set before init(), which picks the layout by it.
    popup->m_iMode = mode == kFromSettings ? kFromSettings : kFirstStart;
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Level 4 with an opponent balance of 0 or less shows as 5, while a balance of 1 still shows 4.
// Only the shown number changes; the record itself is left as it is.
int CPopup_Load::ShownLevel(const SaveRecord& record) { return record.m_i유저레벨 + (record.m_l컴머니 <= 0 ? 1 : 0); }

std::string CPopup_Load::DataLine(const SaveRecord& record) {
    return "레벨 " + std::to_string(ShownLevel(record)) + " / 재산 " +
           TxUtil::SetDigitNumText(record.m_l유저머니, 1, 2, true, 1);
}

bool CPopup_Load::init() {
    if (!ZemLayer::init()) return false;
    initListeners();
    setName("CPopup_Load");
    setContentSize(eng::Size(960, 1600));
    m_iState = 0;
    // Has to run before Make_Display(), which chooses the cloud line by m_bValid and reads
    // m_cloud.
    ReadCloudData();
    Make_Display();
    return true;
}

void CPopup_Load::ReadCloudData() {
    std::memset(static_cast<void*>(&m_cloud), 0, sizeof m_cloud);
    std::vector<uint8_t> data;
    // Decoding is tried only if the download call succeeded, and both must succeed for the record
    // to count as valid.
    m_bValid = JNI_Google::GetInstance()->getGoogleGamesLoadedData(data) && G::UnscrambleImage(data, &m_cloud);
    // A failed decode may have filled part of the record, so it is zeroed again and CloudRecord()
    // never shows half-read fields.
    if (!m_bValid) std::memset(static_cast<void*>(&m_cloud), 0, sizeof m_cloud);
}

void CPopup_Load::Make_Display() {
    const eng::Color4B white = popup::kWhite;
    // A record that is not a whole image is never offered as a level and balance.
    const std::string cloudLine = m_bValid ? DataLine(m_cloud) : "불러온 데이터가 올바르지 않습니다";
    // The first start layout shows the cloud record alone and returns early; the code below it is
    // the settings layout.
    if (m_iMode == kFirstStart) {
        m_pDraw->make_blind(this, 0, 0, 1080, 1920, eng::Color4F{0, 0, 0, 0.8f});
        m_pBox = m_pDraw->createSpriteWithTexture(this, popup::kPopupFolder, "pop_box4.png", eng::Vec2(480, 920),
                                                  ALIGN_CENTER);
        popup::MakeText(m_pBox, "진행하던 게임이 있습니다", eng::Vec2(420, 630), 72, white);
        eng::Sprite* data = m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "databox_1.png",
                                                             eng::Vec2(420, 448), ALIGN_CENTER);
        m_pDraw->DrawText(data, cloudLine, 56, 76, popup::kFont, 38, white, ALIGN_LEFT_MIDDLE);
        popup::MakeText(m_pBox, "이어서 플레이 하겠습니까?", eng::Vec2(420, 300), 60, white);
        m_pDeclineButton = m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "pop_btn35.png",
                                                            eng::Vec2(238, 132), ALIGN_CENTER);
        m_pAcceptButton = m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "pop_btn36.png",
                                                           eng::Vec2(602, 132), ALIGN_CENTER);
        return;
    }
    m_pDraw->make_blind(this, 0, 0, 960, 1600, eng::Color4F{0, 0, 0, 0.8f});
    m_pBox =
        m_pDraw->createSpriteWithTexture(this, popup::kPopupFolder, "pop_box5.png", eng::Vec2(480, 800), ALIGN_CENTER);
    popup::MakeText(m_pBox, "불러오기", eng::Vec2(420, 990), 72, white);
    eng::Sprite* data = m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "databox_0.png",
                                                         eng::Vec2(420, 678), ALIGN_CENTER);
    // The local record's line stands in the upper half of the data box (y 332) and the cloud line
    // in the lower half (y 74), so the player can compare them.
    m_pDraw->DrawText(data, DataLine(*G::GetInstance()), 56, 332, popup::kFont, 38, white, ALIGN_LEFT_MIDDLE);
    m_pDraw->DrawText(data, cloudLine, 56, 74, popup::kFont, 38, white, ALIGN_LEFT_MIDDLE);
    if (eng::Label* notice = popup::MakeText(m_pBox,
                                             "현재 데이터가 불러온 데이터로 교체됩니다.\n안전한 적용을 위해 게임이 "
                                             "종료됩니다.\n게임을 다시 실행해 주세요.",
                                             eng::Vec2(420, 346), 40, white))
        notice->setHorizontalAlignment(eng::TextHAlign::Center);
    m_pDeclineButton = m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "pop_btn33.png",
                                                        eng::Vec2(238, 136), ALIGN_CENTER);
    m_pAcceptButton = m_pDraw->createSpriteWithTexture(m_pBox, popup::kPopupFolder, "pop_btn34.png",
                                                       eng::Vec2(602, 136), ALIGN_CENTER);
}

void CPopup_Load::onEnterTransitionDidFinish() {
    ZemLayer::onEnterTransitionDidFinish();
    if (m_bOpened) return;
    m_bOpened = true;
    fn_Pop_Start(m_pBox, true);
}

bool CPopup_Load::onTouchBegan(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return true;
    TouchCancel();
    // Only one button can take the press, and Decline is tested before Accept.
    PressFirstHit({m_pDeclineButton, m_pAcceptButton}, touch->getLocation());
    return true;
}

void CPopup_Load::onTouchEnded(eng::Touch* touch, eng::Event*) {
    if (m_iState != 1) return;
    if (m_pPressNode) ButtonUpEffect();
    eng::Vec2 p = touch->getLocation();
    if (TouchUpCheck(m_pDeclineButton, (int)p.x, (int)p.y))
        Decline();
    else if (TouchUpCheck(m_pAcceptButton, (int)p.x, (int)p.y))
        Accept();
}

void CPopup_Load::onKeyReleased(eng::KeyCode, eng::Event* event) {
    if (event) event->stopPropagation(); // the choice has to be made with the buttons
}

// Replaces the whole local record in memory, saves it, and then goes on by mode. An invalid
// download ends as a decline after a toast, so the caller gets kDeclined even though the player
// pressed Accept.
void CPopup_Load::Accept() {
    if (!m_bValid) {
        // Nothing whole to apply: the local record stays as it is.
        AppManager::GetInstance()->showToast(kNoValidData);
        Decline();
        return;
    }
    // Leaving state 1 makes the touch handlers and Prompt() inactive, so a second tap cannot apply
    // the record again or decline it during the wait before quitting.
    m_iState = kStateApplying;
    G* g = G::GetInstance();
    // Copies the raw image over G's record, so the bytes behind RecordBytes() must have the same
    // layout and size as SaveRecord. WriteRecord() must follow, or the change would exist in
    // memory only.
    std::memcpy(g->RecordBytes(), &m_cloud, kSaveRecordSize);
    g->WriteRecord();
    // From the settings the popup stays up for kQuitDelay and then requests the end of the app.
    // CloseWith() is not reached on this path, so kAccepted is not reported.
    if (m_iMode == kFromSettings) {
        scheduleOnce([](float) { JNI_Tool::AppFinishRequest(); }, kQuitDelay, kQuitTimer);
        return;
    }
    JNI_Google::GetInstance()->requestGoogleLoadDiscard();
    CloseWith(kAccepted);
}

void CPopup_Load::Decline() {
    // The downloaded data is discarded whenever the popup closes with an answer: here, and in
    // Accept() on first start.
    JNI_Google::GetInstance()->requestGoogleLoadDiscard();
    CloseWith(kDeclined);
}

void CPopup_Load::CloseWith(int result) {
    // The result is stored before the closing move starts, because Close() reads it to answer the
    // callback.
    m_iResult = result;
    fn_Pop_End(m_pBox);
}

void CPopup_Load::Close() {
    if (m_pBox) m_pBox->stopAllActions();
    stopAllActions();
    Remove_From_Parent(_successCallback, m_iResult);
}

PlayerPrompt CPopup_Load::Prompt() const {
    PlayerPrompt p;
    // Outside state 1 a default prompt is returned, so no choice is offered while the popup opens
    // or the record is being applied.
    if (m_iState != 1) return p;
    p.kind = PlayerPrompt::kScreen;
    p.choices[0] = kDeclined;
    p.choices[1] = kAccepted;
    p.choiceCount = 2;
    p.defaultAnswer = kDeclined; // the back key does nothing here: leaving means declining
    return p;
}

bool CPopup_Load::AnswerPoint(int value, eng::Vec2* designPoint) const {
    // Maps an answer from Prompt() to the button that gives it. Other values, or a button that was
    // not created, return false. designPoint may be null when the caller only wants to know
    // whether the answer exists.
    const eng::Node* button = value == kDeclined ? m_pDeclineButton : value == kAccepted ? m_pAcceptButton : nullptr;
    if (!button) return false;
    if (designPoint) *designPoint = popup::DesignPointOf(button);
    return true;
}
