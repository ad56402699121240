/*
 * Turns the contents of the desktop game service into text rows and draws them on one scrolling
 * page, as leaderboards or as achievements. create settles the kind and the marked board, init
 * takes one copy of the service and has RowsFor build the rows, and Make_Display lays them out
 * from the top down. The rows are built once, so later changes in the service do not reach an open
 * page. The callback is a static slot that each create overwrites.
 */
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
constexpr eng::Color4B kYellow{255, 214, 64, 255};
// Also the height kept for each header line of the achievements page.
constexpr float kRowStep = 96;
constexpr float kAchievementStep = 128; // the name and, under it, what earns it
constexpr int kWhatSize = 30;
constexpr float kTopGap = 220; // the menu bar covers the top of the page
constexpr float kBottomGap = 120;

// Gives each board its unit. Boards 4 and 6 hold money and take the default branch.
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

// The goals of the counted ones are the desktop's own; the balances are those at which the
// game reports the money achievements.
const std::vector<CPopup_ServiceBoard::Achievement>& CPopup_ServiceBoard::Achievements() {
    // Built on the first call and kept from then on, so the pointers FindAchievement returns stay
    // valid. RowsFor compares each goal with the reported progress: a reported 1 against the goal
    // 2 of id 2 shows "1 / 2".
    static const std::vector<Achievement> kTable = {
        {1, "첫 승리", "한 판 이기기", 1},
        {2, "첫 레벨 업", "레벨 2 되기", 2},
        {3, "첫 고", "고 외치기", 1},
        {4, "오천 냥", "이긴 뒤 소지금 5000냥 이상", 1},
        {5, "쓰리고", "한 판에 고 세 번", 1},
        {6, "피 한 장 주세요", "상대의 피 뺏기", 1},
        {7, "오만 냥", "이긴 뒤 소지금 5만냥 이상", 1},
        {8, "10승", "모두 10판 이기기", 10},
        {9, "레벨 5", "레벨 5 되기", 5},
        {10, "3연승", "세 판 내리 이기기", 3},
        {11, "백만 냥", "이긴 뒤 소지금 100만냥 이상", 1},
        {12, "레벨 10", "레벨 10 되기", 10},
        {13, "쓴맛", "다섯 판 내리 지기", 5},
        {14, "자동치기 10판", "자동치기로 10판 끝내기", 10},
        {15, "나가리 뒤 승리", "나가리 다음 판 이기기", 1},
        {16, "오백만 냥", "이긴 뒤 소지금 500만냥 이상", 1},
        {17, "번개 승리", "30초 안에 이기기", 1},
        {18, "아침 화투", "아침 6시에 한 판 시작하기", 1},
        {19, "총통", "총통으로 이기기", 1},
        {20, "천만 냥", "이긴 뒤 소지금 1000만냥 이상", 1},
        {21, "올빼미", "새벽 2시에서 4시 사이에 한 판 시작하기", 1},
        {22, "육고", "한 판에 고 여섯 번", 1},
        {23, "천오백만 냥", "이긴 뒤 소지금 1500만냥 이상", 1},
        {24, "피 도둑", "한 판에 피 세 장 뺏기", 1},
        {25, "뻑 열 번", "뻑 열 번 하기", 10},
        {26, "싹쓸이", "바닥 패 싹쓸이하기", 1},
        {27, "레벨 20", "레벨 20 되기", 20},
        {28, "이천만 냥", "이긴 뒤 소지금 2000만냥 이상", 1},
        {29, "레벨 30", "레벨 30 되기", 30},
        {30, "100승", "모두 100판 이기기", 100},
        {31, "삼천만 냥", "이긴 뒤 소지금 3000만냥 이상", 1},
        {32, "10연승", "열 판 내리 이기기", 10},
        {33, "세 시간", "한 번 켜서 세 시간 치기", 1},
        {34, "사천만 냥", "이긴 뒤 소지금 4000만냥 이상", 1},
        {35, "첫 파산", "소지금을 모두 잃기", 1},
        {36, "오광", "광 다섯 장 모으기", 1},
        {37, "육천만 냥", "이긴 뒤 소지금 6000만냥 이상", 1},
        {38, "쪽쪽쪽", "한 판에 쪽 세 번", 1},
        {39, "삼연뻑", "세 번째 뻑으로 이기기", 1},
        {40, "레벨 50", "레벨 50 되기", 50},
        {41, "일억 냥", "이긴 뒤 소지금 1억냥 이상", 1},
        {42, "피 사냥꾼", "한 판에 피 일곱 장 뺏기", 1},
        {43, "1000승", "모두 1000판 이기기", 1000},
        {44, "구고", "한 판에 고 아홉 번", 1},
        {45, "이억 냥", "이긴 뒤 소지금 2억냥 이상", 1},
        {46, "자뻑 세 번", "한 판에 자뻑 세 번", 1},
        {47, "칠전팔기", "세 번 파산하기", 3},
        {48, "삼억 냥", "이긴 뒤 소지금 3억냥 이상", 1},
        {49, "멍박 다섯 번", "멍박으로 다섯 번 이기기", 5},
        {50, "십억 냥", "이긴 뒤 소지금 10억냥 이상", 1},
        {51, "고박 다섯 번", "고박으로 다섯 번 이기기", 5},
        {52, "이십억 냥", "이긴 뒤 소지금 20억냥 이상", 1},
        {53, "100판", "모두 100판 치기", 100},
        {54, "백억 냥", "이긴 뒤 소지금 100억냥 이상", 1},
        {55, "레벨 100", "레벨 100 되기", 100},
    };
    return kTable;
}

// Returns null for an id outside the table, which is how RowsFor recognises a reported achievement
// it has not listed yet.
const CPopup_ServiceBoard::Achievement* CPopup_ServiceBoard::FindAchievement(int id) {
    for (const Achievement& a : Achievements())
        if (a.id == id) return &a;
    return nullptr;
}

const char* CPopup_ServiceBoard::LeaderBoardName(int id) {
    static const char* const kNames[kLeaderBoardCount] = {"레벨",           "승리",           "게임 수",
                                                          "최고 획득 금액", "최고 획득 점수", "최고 재산"};
    // Ids start at 1 and the array at 0, so id 6 reads the last name, kNames[5].
    return id >= 1 && id <= kLeaderBoardCount ? kNames[id - 1] : "";
}

// Leaderboards give one row for each of the six boards, with "-" for a board that has no value.
// Achievements give the table's rows in table order, followed by reported ids the table lacks.
std::vector<CPopup_ServiceBoard::Row> CPopup_ServiceBoard::RowsFor(int kind, const DesktopGameService& service) {
    std::vector<Row> rows;
    if (kind == kLeaderBoards) {
        for (int id = 1; id <= kLeaderBoardCount; ++id)
            rows.push_back({LeaderBoardName(id),
                            service.hasLeaderBoard(id) ? LeaderBoardValue(id, service.leaderBoardValue(id)) : "-",
                            false, id, ""});
        return rows;
    }
    // Every achievement is listed, so the player sees what is still to earn.
    const auto& reported = service.achievements();
    for (const Achievement& a : Achievements()) {
        auto it = reported.find(a.id);
        // The clamp keeps the text within the goal: a reported 12 against a goal of 10 counts as
        // 10, and a negative value as 0. An achievement never reported counts as 0.
        const int progress = it == reported.end() ? 0 : std::clamp(it->second.progress, 0, a.goal);
        // Either sign is enough: the unlocked flag completes an achievement whatever its progress,
        // and reaching the goal completes it without the flag.
        const bool done = (it != reported.end() && it->second.unlocked) || progress >= a.goal;
        rows.push_back(
            {a.name, done ? "달성" : std::to_string(progress) + " / " + std::to_string(a.goal), done, a.id, a.what});
    }
    // One the game reported that the table does not know still shows.
    for (const auto& [id, achievement] : reported) {
        // Skips what the loop above has already listed, so no achievement appears twice.
        if (FindAchievement(id)) continue;
        // No goal is known here, so the progress stands alone and unclamped, and only the unlocked
        // flag marks the row as done.
        rows.push_back({"업적 " + std::to_string(id),
                        achievement.unlocked ? "달성" : std::to_string(achievement.progress), achievement.unlocked, id,
                        ""});
    }
    return rows;
}

// The cast gives null for any other Java layer and also when none is installed, so both answer
// false.
bool CPopup_ServiceBoard::IsAvailable() { return dynamic_cast<DesktopJavaLayer*>(JavaLayer::Get()) != nullptr; }

CPopup_ServiceBoard* CPopup_ServiceBoard::create(int kind, std::function<void(int)> callback, int focusBoard) {
    auto* popup = new CPopup_ServiceBoard();
    _successCallback = std::move(callback);
    // Any value other than kAchievements opens the leaderboards.
    popup->m_iKind = kind == kAchievements ? kAchievements : kLeaderBoards;
    // Achievement ids also start at 1, so a focus kept for that page would mark the achievement
    // with the same number.
    popup->m_iFocusBoard = popup->m_iKind == kLeaderBoards ? focusBoard : 0;
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

bool CPopup_ServiceBoard::init() {
    if (!initPage("CPopup_ServiceBoard")) return false;
    // What the stand-in holds, so achievements of the round in play show before they are written.
    auto* desktop = dynamic_cast<DesktopJavaLayer*>(JavaLayer::Get());
    // Reads the stored state when the desktop layer is not the one installed. The local copy may
    // end with init because the rows own their strings.
    const DesktopGameService service = desktop ? desktop->currentGameService() : DesktopGameService::load();
    m_rows = RowsFor(m_iKind, service);
    // Kept apart from m_rows, which always holds the whole table on the achievements page and so
    // cannot tell that nothing was reported.
    m_bNothingReported = service.achievements().empty();
    Make_Display();
    return true;
}

void CPopup_ServiceBoard::Make_Display() {
    const bool achievements = m_iKind == kAchievements;
    const float step = achievements ? kAchievementStep : kRowStep;
    const bool nothing = achievements ? m_bNothingReported : m_rows.empty();
    const int headerLines = achievements ? 1 + (nothing ? 1 : 0) : 0;
    // Must add up the same steps that y takes below, or the last rows would run off the page. With
    // the 55 table rows and one header line it is 220 + 120 + 96 + 55 x 128 = 7476. The six boards
    // need only 916 and get the minimum of 1600.
    const float height =
        std::max(1600.0f, kTopGap + kBottomGap + kRowStep * headerLines + step * std::max<int>(1, (int)m_rows.size()));
    eng::Node* page = BuildPage(1.0f, nullptr, height); // no page picture: an opaque backdrop
    // Heights count from the bottom of the page, so y starts near the top and drops by one step
    // after each line.
    float y = height - kTopGap;
    if (achievements) {
        const long done = std::count_if(m_rows.begin(), m_rows.end(), [](const Row& r) { return r.done; });
        m_pDraw->DrawText(page, "달성한 업적 " + std::to_string(done) + "개", 480, (int)y, popup::kFont, 44,
                          popup::kWhite, ALIGN_CENTER);
        y -= kRowStep;
    }
    if (nothing) {
        m_pDraw->DrawText(page, "아직 기록이 없습니다", 480, (int)y, popup::kFont, 44, kGrey, ALIGN_CENTER);
        y -= kRowStep;
    }
    for (const Row& row : m_rows) {
        const bool focus = m_iFocusBoard != 0 && row.id == m_iFocusBoard;
        // The stripe is centred on the row, from 48 below y to 48 above it.
        if (focus)
            m_pDraw->make_blind(page, 30, (int)(y - kRowStep / 2), 900, (int)kRowStep,
                                eng::Color4F{1.0f, 0.84f, 0.25f, 0.18f});
        const eng::Color4B colour = focus ? kYellow : popup::kWhite;
        // With a second line the name moves up 18 and the description sits 27 below y, so the pair
        // shares one row. A row without one stays on y.
        const float nameY = row.what.empty() ? y : y + kWhatSize * 0.6f;
        m_pDraw->DrawText(page, row.name, 60, (int)nameY, popup::kFont, 44, colour, ALIGN_LEFT_MIDDLE);
        // Green for a finished achievement takes precedence over the row's colour; leaderboard
        // rows are never done and keep the focus colour.
        m_pDraw->DrawText(page, row.value, 900, (int)nameY, popup::kFont, 44, row.done ? kGreen : colour,
                          ALIGN_RIGHT_MIDDLE);
        if (!row.what.empty())
            m_pDraw->DrawText(page, row.what, 60, (int)(y - kWhatSize * 0.9f), popup::kFont, kWhatSize, kGrey,
                              ALIGN_LEFT_MIDDLE);
        y -= step;
    }
    BuildBar(achievements ? "업적" : "순위");
}
