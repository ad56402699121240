#include "popups/CPopup_ServiceBoard.h"

#include <algorithm>

#include "economy/G.h"
#include "platform/JavaLayer.h"
#include "platform/desktop/DesktopGameService.h"
#include "platform/desktop/DesktopJavaLayer.h"
#include "popups/PopupCommon.h"
#include "util/TxUtil.h"

std::function<void(int)> CPopup_ServiceBoard::_successCallback;

namespace {

constexpr eng::Color4B kGreen{108, 255, 0, 255};
constexpr eng::Color4B kGrey{176, 190, 197, 255};
constexpr float kRowStep = 96;
constexpr float kTopGap = 220; // the menu bar covers the top of the page
constexpr float kBottomGap = 120;

std::string LeaderBoardValue(int id, int64_t value) {
    switch (id) {
    case 1:
        return "레벨 " + std::to_string(value);
    case 2:
        return std::to_string(value) + "승";
    case 3:
        return std::to_string(value) + "회";
    case 5:
        return TxUtil::GetNumString(value, 2) + "점";
    default:
        return G::GetInstance()->fn_MoneyString(value);
    }
}

} // namespace

const char* CPopup_ServiceBoard::LeaderBoardName(int id) {
    static const char* const kNames[kLeaderBoardCount] = {"레벨",           "승리",           "게임 수",
                                                          "최고 획득 금액", "최고 획득 점수", "최고 재산"};
    return id >= 1 && id <= kLeaderBoardCount ? kNames[id - 1] : "";
}

std::vector<CPopup_ServiceBoard::Row> CPopup_ServiceBoard::RowsFor(int kind, const DesktopGameService& service) {
    std::vector<Row> rows;
    if (kind == kLeaderBoards) {
        for (int id = 1; id <= kLeaderBoardCount; ++id)
            rows.push_back({LeaderBoardName(id),
                            service.hasLeaderBoard(id) ? LeaderBoardValue(id, service.leaderBoardValue(id)) : "-",
                            false});
        return rows;
    }
    for (const auto& [id, achievement] : service.achievements()) {
        std::string value = achievement.unlocked ? "달성" : "진행 " + std::to_string(achievement.progress);
        rows.push_back({"업적 " + std::to_string(id), value, achievement.unlocked});
    }
    return rows;
}

bool CPopup_ServiceBoard::IsAvailable() { return dynamic_cast<DesktopJavaLayer*>(JavaLayer::Get()) != nullptr; }

CPopup_ServiceBoard* CPopup_ServiceBoard::create(int kind, std::function<void(int)> callback) {
    auto* popup = new CPopup_ServiceBoard();
    _successCallback = std::move(callback);
    popup->m_iKind = kind == kAchievements ? kAchievements : kLeaderBoards;
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CPopup_ServiceBoard::init() {
    if (!initPage("CPopup_ServiceBoard")) return false;
    m_rows = RowsFor(m_iKind, DesktopGameService::load());
    Make_Display();
    return true;
}

void CPopup_ServiceBoard::Make_Display() {
    const int lines = std::max<int>(1, (int)m_rows.size()) + (m_iKind == kAchievements ? 1 : 0);
    const float height = std::max(1600.0f, kTopGap + kBottomGap + kRowStep * lines);
    eng::Node* page = BuildPage(1.0f, nullptr, height); // no page picture: an opaque backdrop
    float y = height - kTopGap;
    if (m_iKind == kAchievements) {
        const long done = std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.done; });
        m_pDraw->DrawText(page, "달성한 업적 " + std::to_string(done) + "개", 480, (int)y, popup::kFont, 44,
                          popup::kWhite, ALIGN_CENTER);
        y -= kRowStep;
    }
    if (m_rows.empty())
        m_pDraw->DrawText(page, "아직 기록이 없습니다", 480, (int)y, popup::kFont, 44, kGrey, ALIGN_CENTER);
    for (const Row& row : m_rows) {
        m_pDraw->DrawText(page, row.name, 60, (int)y, popup::kFont, 44, popup::kWhite, ALIGN_LEFT_MIDDLE);
        m_pDraw->DrawText(page, row.value, 900, (int)y, popup::kFont, 44, row.done ? kGreen : popup::kWhite,
                          ALIGN_RIGHT_MIDDLE);
        y -= kRowStep;
    }
    BuildBar(m_iKind == kAchievements ? "업적" : "순위");
}
