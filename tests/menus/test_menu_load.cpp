// The load screen: only a whole 1348-byte image is offered and applied, the level and balance
// it shows, both modes' answers, and the end of the app after a record from the settings.
#include <cstring>

#include "MenuTestSupport.h"
#include "popups/CPopup_Load.h"

using namespace menutest;

namespace {

// Puts a cloud image into the test's Java layer, opens the load popup on it in one of its two
// modes, taps a button and compares the local record, the save file and the popup's answer.
// CloudRecord builds the record, offer scrambles it and hands it over, and openLoad shows the
// popup and waits until it takes input. The data has to be in place before openLoad, and answers
// gather in results until a test clears them.
class Load : public MenuFixture {
  protected:
    // A cloud record that differs from the local one in level, balances and a counter.
    static SaveRecord CloudRecord(int level, int64_t userMoney, int64_t comMoney) {
        G* g = G::GetInstance();
        SaveRecord record;
        // Starting from the local bytes keeps every field not set below equal to the local record.
        std::memcpy(&record, g->RecordBytes(), kSaveRecordSize);
        record.m_i유저레벨 = level;
        record.m_l유저머니 = userMoney;
        record.m_l컴머니 = comMoney;
        record.m_i총게임수 = 321;
        return record;
    }
    // Scrambles a copy in place, so the popup gets the data in the form it has to unscramble; the
    // caller's record is untouched.
    void offer(const SaveRecord& record) {
        std::vector<uint8_t> plain(kSaveRecordSize);
        std::memcpy(plain.data(), &record, kSaveRecordSize);
        TxUtil::SimpleEncrypt(plain.data(), (long)plain.size());
        java->hasLoadedData = true;
        java->loadedData = plain;
    }
    CPopup_Load* openLoad(int mode) {
        auto* load = CPopup_Load::create(mode, [this](int r) { results.push_back(r); });
        show(load);
        step();
        advance(0.3f); // the pop animation
        EXPECT_EQ(load->m_iState, 1);
        return load;
    }
    // Returns a copy, so an image taken before a tap stays as it was while the live record may
    // change.
    std::vector<uint8_t> localImage() const {
        const G* g = G::GetInstance();
        return std::vector<uint8_t>(g->RecordBytes(), g->RecordBytes() + kSaveRecordSize);
    }
    std::vector<int> results;
};

// Sizes on both sides of 1348 are tried in both modes. Accept must then act as a decline: one
// kDeclined, one discard request and no save file.
TEST_F(Load, DataThatIsNotAWholeImageIsNeverApplied) {
    struct Case {
        const char* what;
        bool present;
        size_t size;
    } cases[] = {{"no data", false, 0},
                 {"empty", true, 0},
                 {"one byte short", true, 1347},
                 {"one byte long", true, 1349},
                 {"twice the size", true, 2696}};
    for (const Case& c : cases) {
        for (int mode : {CPopup_Load::kFirstStart, CPopup_Load::kFromSettings}) {
            SCOPED_TRACE(std::string(c.what) + ", mode " + std::to_string(mode));
            results.clear();
            // The call log is emptied for each case, so the counts of one below belong to this
            // popup alone.
            java->calls.clear();
            java->hasLoadedData = c.present;
            java->loadedData.assign(c.size, 0x5A); // all-zero records once unscrambled
            // A level other than 0 makes a wrongly applied all-zero record show up in the
            // comparison.
            G::GetInstance()->m_i유저레벨 = 7;
            const std::vector<uint8_t> before = localImage();

            CPopup_Load* load = openLoad(mode);
            EXPECT_FALSE(load->HasCloudRecord());
            EXPECT_NE(LabelWithText(load, "불러온 데이터가 올바르지 않습니다"), nullptr);
            tap(load->m_pAcceptButton);
            advance(0.6f);
            EXPECT_EQ(localImage(), before) << "the local record stays";
            EXPECT_FALSE(dir.has(G::kSaveFileName));
            EXPECT_FALSE(eng::Director::getInstance().isEnding());
            EXPECT_EQ(results, std::vector<int>{CPopup_Load::kDeclined});
            EXPECT_EQ(calls("requestGoogleLoadDiscard"), 1);
            EXPECT_EQ(toasts(), std::vector<std::string>{CPopup_Load::kNoValidData});
        }
    }
}

// The level shown goes up by one when the opponent's money is 0 or less: 12 with -5 reads as 13.
// Amounts are split at 10,000 and 100,000,000, so 1234567 becomes 123만4567 and 250000000000
// becomes 2500억.
TEST_F(Load, ShowsTheCloudLevelAndBalance) {
    struct Case {
        int level;
        int64_t userMoney, comMoney;
        const char* line;
    } cases[] = {
        {3, 1234567, 500, "레벨 3 / 재산 123만4567냥"},
        {3, 1234567, 0, "레벨 4 / 재산 123만4567냥"}, // the opponent is bankrupt: the level-up is pending
        {12, 250000000000LL, -5, "레벨 13 / 재산 2500억냥"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const SaveRecord cloud = CloudRecord(c.level, c.userMoney, c.comMoney);
        EXPECT_EQ(CPopup_Load::DataLine(cloud), c.line);
        offer(cloud);
        CPopup_Load* load = openLoad(CPopup_Load::kFirstStart);
        EXPECT_TRUE(load->HasCloudRecord());
        EXPECT_NE(LabelWithText(load, c.line), nullptr);
        EXPECT_NE(LabelWithText(load, "진행하던 게임이 있습니다"), nullptr);
        // Takes the popup away so that the next case opens on a scene without it.
        load->removeFromParent();
    }
    G* g = G::GetInstance();
    g->m_i유저레벨 = 2;
    g->m_l유저머니 = 50000;
    // Both records leave the opponent 100, so no level-up is pending and the levels show as
    // stored, 2 and 5.
    g->m_l컴머니 = 100;
    offer(CloudRecord(5, 70000, 100));
    CPopup_Load* load = openLoad(CPopup_Load::kFromSettings);
    EXPECT_NE(LabelWithText(load, "레벨 2 / 재산 5만냥"), nullptr) << "the local record";
    EXPECT_NE(LabelWithText(load, "레벨 5 / 재산 7만냥"), nullptr) << "the cloud record";
    EXPECT_NE(LabelWithText(load, "불러오기"), nullptr);
}

// The same offer serves both halves: the decline leaves the local bytes alone, then a second popup
// accepts. The call log is not cleared between them, so the discard count goes from 1 to 2.
TEST_F(Load, FirstStartAcceptAppliesTheWholeImageAndDeclineKeepsTheLocalRecord) {
    const SaveRecord cloud = CloudRecord(9, 777, 1);
    offer(cloud);
    const std::vector<uint8_t> before = localImage();
    CPopup_Load* load = openLoad(CPopup_Load::kFirstStart);
    tap(load->m_pDeclineButton);
    advance(0.4f);
    EXPECT_EQ(results, std::vector<int>{CPopup_Load::kDeclined});
    EXPECT_EQ(localImage(), before);
    EXPECT_EQ(calls("requestGoogleLoadDiscard"), 1);

    results.clear();
    load = openLoad(CPopup_Load::kFirstStart);
    tap(load->m_pAcceptButton);
    EXPECT_EQ(load->m_iState, 6);
    advance(0.4f);
    EXPECT_EQ(results, std::vector<int>{CPopup_Load::kAccepted});
    G* g = G::GetInstance();
    EXPECT_EQ(g->m_i유저레벨, 9);
    EXPECT_EQ(g->m_l유저머니, 777);
    // The game count is not part of the line on the screen, so finding 321 here shows that more
    // than the displayed fields was applied.
    EXPECT_EQ(g->m_i총게임수, 321);
    EXPECT_EQ(calls("requestGoogleLoadDiscard"), 2);
    ASSERT_TRUE(dir.has(G::kSaveFileName)) << "the applied record is written";
    SaveRecord written;
    unsigned char* data = nullptr;
    long size = 0;
    // Reads the file back, to check what was written and not just the record in memory. The buffer
    // belongs to the caller, who frees it after the bytes are copied.
    TxUtil::LoadFile(G::kSaveFileName, &data, &size);
    ASSERT_EQ(size, (long)kSaveRecordSize);
    ASSERT_TRUE(G::UnscrambleImage(std::vector<uint8_t>(data, data + size), &written));
    std::free(data);
    EXPECT_EQ(written.m_i유저레벨, 9);
    EXPECT_FALSE(eng::Director::getInstance().isEnding());
}

// The record is applied and written at the tap, before the wait. The app is still running after
// 0.4 s and ending after 0.55 s, which brackets the half second.
TEST_F(Load, AcceptingFromTheSettingsEndsTheAppHalfASecondLater) {
    offer(CloudRecord(4, 4444, 1));
    CPopup_Load* load = openLoad(CPopup_Load::kFromSettings);
    tap(load->m_pAcceptButton);
    EXPECT_EQ(load->m_iState, CPopup_Load::kStateApplying);
    EXPECT_EQ(G::GetInstance()->m_i유저레벨, 4);
    EXPECT_TRUE(dir.has(G::kSaveFileName));
    // A second tap while applying must not bring an answer or an earlier end.
    tap(load->m_pAcceptButton);
    advance(0.4f);
    EXPECT_FALSE(eng::Director::getInstance().isEnding());
    advance(0.15f);
    EXPECT_TRUE(eng::Director::getInstance().isEnding());
    EXPECT_TRUE(results.empty()) << "the app ends instead of going back";
}

// The player has to choose a button: the back key leaves the popup in state 1, sends no answer and
// does not discard the cloud data.
TEST_F(Load, TheBackKeyDoesNothing) {
    offer(CloudRecord(4, 4444, 1));
    CPopup_Load* load = openLoad(CPopup_Load::kFirstStart);
    backKey();
    advance(0.5f);
    EXPECT_EQ(load->m_iState, 1);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(calls("requestGoogleLoadDiscard"), 0);
}

} // namespace
