/*
 * Builds the statistics page from the player's record. create() stores the callback and runs
 * init(), which sets up the page and then has Make_Display() draw the level and one right-aligned
 * value per row. RowTexts() turns a record into the values and RowY() gives their heights; the two
 * are tied only by row order, so a value added or moved in one needs the other checked.
 */
#include "popups/CPopup_Record.h"

#include "economy/G.h"
#include "popups/PopupCommon.h"
#include "util/TxUtil.h"

std::function<void(int)> CPopup_Record::_successCallback;

namespace {

constexpr eng::Color4B kYellow{255, 218, 0, 255};

std::string Times(int64_t n) { return std::to_string(n) + "회"; }

} // namespace

CPopup_Record* CPopup_Record::create(std::function<void(int)> callback) {
    auto* popup = new CPopup_Record();
    // The callback is static, so a later create() replaces it for every popup of this class, and
    // it stays replaced even when init() fails and null is returned.
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

// Zero parts are left out: 3725 gives "1시간 2분 5초", 3600 gives "1시간" once the trailing space is
// cut. Zero or negative seconds give an empty text.
std::string CPopup_Record::DurationText(int64_t seconds) {
    if (seconds < 0) seconds = 0;
    const int64_t hours = seconds / 3600, minutes = seconds / 60 % 60, secs = seconds % 60;
    std::string text;
    if (hours > 0) text += std::to_string(hours) + "시간 ";
    if (minutes > 0) text += std::to_string(minutes) + "분 ";
    if (secs > 0) text += std::to_string(secs) + "초";
    if (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string CPopup_Record::WinLossText(int64_t wins, int64_t losses) {
    const int64_t rounds = wins + losses;
    // The rate is held in tenths of a percent and cut, not rounded: 2 wins and 1 loss give 666,
    // shown as 66.6%. No rounds give 0.0%.
    const int64_t p = rounds > 0 ? wins * 1000 / rounds : 0;
    return std::to_string(wins) + "승/" + std::to_string(losses) + "패(" + std::to_string(p / 10) + "." +
           std::to_string(p % 10) + "%)";
}

std::vector<std::string> CPopup_Record::RowTexts(const SaveRecord& r) {
    const G* g = G::GetInstance();
    const int64_t average = r.m_i총게임수 > 0 ? r.m_l총플레이타임 / r.m_i총게임수 : 0;
    std::vector<std::string> rows = {
        Times(r.m_i총게임수),
        DurationText(r.m_l총플레이타임),
        DurationText(average),
        WinLossText(r.m_i승리, r.m_i패배),
        WinLossText(r.m_i레벨승리, r.m_i레벨패배),
        std::to_string(r.m_i최다연승) + "승",
        Times(r.m_i상대파산),
        Times(r.m_i유저파산),
        g->fn_MoneyString(r.m_l누적획득금액),
        g->fn_MoneyString(r.m_l누적잃은금액),
        g->fn_MoneyString(r.m_l최고획득금액),
        TxUtil::GetNumString(r.m_l최고획득점수, 2) + "점",
    };
    // These 21 counts follow the 12 values above as rows 13 to 33.
    for (int32_t count : {r.m_i고,   r.m_i스톱,   r.m_i총통, r.m_i나가리, r.m_i오광, r.m_i사광, r.m_i삼광,
                          r.m_i비광, r.m_i고도리, r.m_i홍단, r.m_i청단,   r.m_i초단, r.m_i쪽,   r.m_i뻑,
                          r.m_i자뻑, r.m_i따닥,   r.m_i싹쓸, r.m_i광박,   r.m_i고박, r.m_i멍박, r.m_i피박})
        rows.push_back(Times(count));
    return rows;
}

float CPopup_Record::RowY(int row) {
    // Rows count from 1. Row 9 lies eight steps and one gap below the first, row 13 twelve steps
    // and two gaps.
    float y = kFirstRowY - kRowStep * (row - 1);
    if (row > 8) y -= kGroupGap;
    if (row > 12) y -= kGroupGap;
    return y;
}

bool CPopup_Record::init() {
    if (!initPage("CPopup_Record")) return false;
    Make_Display();
    return true;
}

void CPopup_Record::Make_Display() {
    eng::Node* page = BuildPage(0.9f, "statistics.png", kContentHeight);
    const G* g = G::GetInstance();
    m_pLevelLabel = m_pDraw->DrawText(page, std::to_string(g->m_i유저레벨), (int)kValueX, (int)kLevelY, popup::kFont,
                                      60, kYellow, ALIGN_RIGHT_MIDDLE);
    const std::vector<std::string> rows = RowTexts(*g);
    // kRowCount must not exceed the number of texts from RowTexts(), as the index is not checked.
    for (int row = 1; row <= kRowCount; ++row)
        m_rowLabels.push_back(m_pDraw->DrawText(page, rows[row - 1], (int)kValueX, (int)RowY(row), popup::kFont, 44,
                                                popup::kWhite, ALIGN_RIGHT_MIDDLE));
    BuildBar("통계");
}
