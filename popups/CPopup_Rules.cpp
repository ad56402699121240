/*
 * Builds the rules page from a table of sections and rows. MakeSections writes the table, taking
 * many of its numbers from the game's own constants and from ComputeScaleFactors; Sections keeps
 * it for the life of the program. ContentHeight measures the table first, because the page is
 * created with its height, and Make_Display then walks the same rows from the top down. Both use
 * RowStep and the same constants, so a change in spacing must reach both.
 */
#include "popups/CPopup_Rules.h"

#include <algorithm>

#include "cards/Card.h"
#include "economy/G.h"
#include "popups/PopupCommon.h"
#include "round/GameManager.h"

std::function<void(int)> CPopup_Rules::_successCallback;

namespace {

// The 1600 - kTop = 200 units above the first title are counted in ContentHeight and skipped again
// in Make_Display.
constexpr float kTop = 1600 - 200; // below the menu bar when scrolled to the top
constexpr float kTitleStep = 110;
constexpr float kCardRowStep = 170;
constexpr float kTextRowStep = 92;
constexpr float kBottomMargin = 80;
constexpr float kCardScale = 0.36f;
constexpr float kCardStep = 80;
constexpr eng::Color4B kGold{255, 213, 79, 255};
constexpr eng::Color4B kGrey{207, 216, 220, 255};

std::string Times(int n) { return "×" + std::to_string(n); }

// The factor a single cause gives, as the multiplier computes it.
int GoFactor(int goCount) { return ComputeScaleFactors(0, 0, 0, goCount, false, false, false, false).go; }

std::vector<CPopup_Rules::Section> MakeSections() {
    using Row = CPopup_Rules::Row;
    const std::string units = std::to_string(GameManager::kFirstTurnEventUnits);
    const std::string twoUnits = std::to_string(GameManager::kTwoStucksUnits);
    // Counts of one and all four flags set, so each field read below is the factor of a single
    // cause. The Go count is 0 here because its factor depends on the number of calls; GoFactor
    // asks for that separately.
    const ScaleFactors one = ComputeScaleFactors(1, 1, 1, 0, true, true, true, true);
    std::vector<CPopup_Rules::Section> s;
    // Sections and rows appear on the page in the order written here. A row with card numbers is
    // drawn with pictures and its points; one with an empty list shows only name and text, and its
    // 0 points are not drawn. The points are plain numbers, so a change in the scoring has to be
    // repeated here by hand.
    s.push_back(
        {"족보",
         {
             Row{"오광", "광 다섯 장", {1, 9, 29, 41, 45}, 15},
             Row{"사광", "광 네 장", {1, 9, 29, 41}, 4},
             Row{"삼광", "비광 없이 광 세 장", {1, 9, 29}, 3},
             Row{"비삼광", "비광을 낀 광 세 장", {1, 9, 45}, 2},
             Row{"고도리", "새 세 마리", {5, 13, 30}, 5},
             Row{"홍단", "붉은 글씨 띠 세 장", {2, 6, 10}, 3},
             Row{"청단", "푸른 띠 세 장", {22, 34, 38}, 3},
             Row{"초단", "풀 띠 세 장", {14, 18, 26}, 3},
             Row{"열끗", "다섯 장 1점, 한 장마다 1점 더", {17, 21, 25, 37, 46}, 1},
             Row{"띠", "다섯 장 1점, 한 장마다 1점 더", {2, 6, 14, 22, 47}, 1},
             Row{"피", "열 장 1점, 한 장마다 1점 더", {3, 4, 7, 8, 11, 12, 15, 16, 19, 20}, 1},
             Row{"쌍피", "피 두 장으로 셉니다", {42, 48, 3, 4, 7, 8, 11, 12}, 1},
             Row{"고", "고 한 번마다 1점 더", {}, 0},
             Row{"고 · 스톱", std::to_string(GameManager::kStopScore) + "점부터 고 또는 스톱을 부릅니다", {}, 0},
         }});
    // The factors come from the multiplier code, but the conditions around them, such as the 1~7
    // junk cards or the seven animals, are plain text and must be kept in step with the rules.
    s.push_back({"배수와 박",
                 {
                     Row{"고",
                         "3고 " + Times(GoFactor(3)) + ", 4고 " + Times(GoFactor(4)) + ", 5고 " + Times(GoFactor(5)) +
                             " (한 번마다 두 배)",
                         {},
                         0},
                     Row{"흔들기", "한 번마다 " + Times(one.shake), {}, 0},
                     Row{"폭탄", "한 번마다 " + Times(one.bomb), {}, 0},
                     Row{"피박", "피로 났고 진 쪽 피가 1~7장이면 " + Times(one.peeBak), {}, 0},
                     Row{"광박", "광으로 났고 진 쪽 광이 없으면 " + Times(one.gwangBak), {}, 0},
                     Row{"멍박", "열끗 일곱 장 이상이면 " + Times(one.mung), {}, 0},
                     Row{"고박", "고를 부른 쪽이 지면 " + Times(one.goBak), {}, 0},
                     Row{"나가리", "앞 판이 비기면 한 판마다 " + Times(one.nagari), {}, 0},
                     Row{"미션", "미션 카드를 모두 모으면 미션 배수", {}, 0},
                     Row{"금액", "점수 × 배수 × 점당, 진 쪽이 가진 돈까지", {}, 0},
                 }});
    // Units, scores and stakes' multiples are put in from GameManager and G, so these texts follow
    // when the constants change.
    s.push_back({"특별한 일",
                 {
                     Row{"쪽 · 따닥", "상대 피 한 장, 첫 턴이면 점당 × " + units, {}, 0},
                     Row{"뻑", "첫 턴의 뻑은 점당 × " + units + ", 연속 뻑은 × " + twoUnits, {}, 0},
                     Row{"자뻑", "내가 싼 뻑을 먹으면 상대 피 한 장", {}, 0},
                     Row{"싹쓸", "바닥을 모두 쓸면 상대 피 한 장", {}, 0},
                     Row{"폭탄", "같은 달 세 장을 한 번에, 첫 턴이면 점당 × " + units, {}, 0},
                     Row{"삼뻑",
                         "뻑 세 번이면 " + std::to_string(G::kThreeStucksScore) + "점으로 이김 (처음 세 턴 " +
                             std::to_string(G::kThreeStucksInARowScore) + "점)",
                         {},
                         0},
                     Row{"총통", "같은 달 네 장을 받으면 " + std::to_string(G::kChongTongScore) + "점으로 이김", {}, 0},
                     Row{"보너스", "보너스 카드는 피로 먹고 한 장 더 뒤집습니다", {}, 0},
                 }});
    // Plain text: a key bound differently elsewhere must be changed here too.
    s.push_back({"키보드와 마우스",
                 {
                     Row{"1~9, 0", "손패를 놓인 순서대로 냅니다", {}, 0},
                     Row{"← → ↑ ↓", "팝업에서 고르기", {}, 0},
                     Row{"Enter", "고른 것을 정하기", {}, 0},
                     Row{"Space", "기본 답", {}, 0},
                     Row{"A", "자동 치기 켜고 끄기", {}, 0},
                     Row{"H", "추천 카드 보기", {}, 0},
                     Row{"M", "메뉴", {}, 0},
                     Row{"Esc", "뒤로", {}, 0},
                     Row{"F11, Alt+Enter", "전체 화면", {}, 0},
                     Row{"휠", "설정, 통계, 게임 방법 넘기기", {}, 0},
                 }});
    return s;
}

// The one place that decides a row's height, from whether it has cards.
float RowStep(const CPopup_Rules::Row& row) { return row.cards.empty() ? kTextRowStep : kCardRowStep; }

} // namespace

CPopup_Rules* CPopup_Rules::create(std::function<void(int)> callback) {
    auto* popup = new CPopup_Rules();
    _successCallback = std::move(callback);
    if (!popup->init()) {
        delete popup;
        return nullptr;
    }
    popup->autorelease();
    return popup;
}

const std::vector<CPopup_Rules::Section>& CPopup_Rules::Sections() {
    // Built on the first call and not again, so the returned reference stays valid and the page
    // can be reopened without recomputing the factors.
    static const std::vector<Section> sections = MakeSections();
    return sections;
}

// For the table above: 200 + 80 for the margins, 2334 for the scoring section (110 + 12 × 170 + 2
// × 92), 1030 for the multipliers, 846 for the events and 1030 for the keys, together 5520. An
// empty list would give 280 and is raised to 1600.
float CPopup_Rules::ContentHeight(const std::vector<Section>& sections) {
    float h = (1600 - kTop) + kBottomMargin;
    for (const Section& section : sections) {
        h += kTitleStep;
        for (const Row& row : section.rows)
            h += RowStep(row);
    }
    return std::max(h, 1600.0f);
}

bool CPopup_Rules::init() {
    if (!initPage("CPopup_Rules")) return false;
    Make_Display();
    return true;
}

void CPopup_Rules::Make_Display() {
    const std::vector<Section>& sections = Sections();
    const float height = ContentHeight(sections);
    eng::Node* page = BuildPage(0.92f, nullptr, height);
    // An opaque page, as the statistics' picture is: the settings must not show through.
    m_pDraw->make_blind(page, 0, 0, 960, int(height), eng::Color4F{0.08f, 0.125f, 0.165f, 1});
    // y is the upper edge of the next band and falls as the page fills, since heights count from
    // the bottom. At a height of 5520 it starts at 5320.
    float y = height - (1600 - kTop);
    for (const Section& section : sections) {
        y -= kTitleStep / 2;
        m_pDraw->DrawText(page, section.title, 40, int(y), popup::kFont, 44, kGold, ALIGN_LEFT_MIDDLE);
        m_pDraw->make_blind(page, 40, int(y - 34), 880, 2, eng::Color4F{1, 0.84f, 0.31f, 0.5f});
        y -= kTitleStep / 2;
        for (const Row& row : section.rows) {
            const float step = RowStep(row);
            // The first row has cards, so its band runs from 5210 to 5040 with the middle at 5125:
            // the text goes to 5183, the cards and points to 5105.
            const float mid = y - step / 2;
            if (row.cards.empty()) {
                m_pDraw->DrawText(page, row.name, 60, int(mid + 20), popup::kFont, 36, popup::kWhite,
                                  ALIGN_LEFT_MIDDLE);
                m_pDraw->DrawText(page, row.text, 60, int(mid - 20), popup::kFont, 30, kGrey, ALIGN_LEFT_MIDDLE);
            } else {
                m_pDraw->DrawText(page, row.name + "  " + row.text, 60, int(mid + 58), popup::kFont, 34, popup::kWhite,
                                  ALIGN_LEFT_MIDDLE);
                m_pDraw->DrawText(page, std::to_string(row.points) + "점", 900, int(mid - 20), popup::kFont, 40, kGold,
                                  ALIGN_RIGHT_MIDDLE);
                // Long rows overlap their cards so that ten still fit beside the points.
                const float spacing = row.cards.size() > 8 ? kCardStep * 0.8f : kCardStep;
                // x is the left edge of a picture. Eight cards at 80 put the last one at 620; ten
                // at 64 put it at 636, where the full step would give 780 and run towards the
                // points at 900.
                float x = 60;
                for (int number : row.cards) {
                    m_pDraw->createSpriteWithTexture(page, popup::kCardFolder, Card::PictureName(number),
                                                     eng::Vec2(x, mid - 20), ALIGN_LEFT_MIDDLE, true, kCardScale);
                    x += spacing;
                }
            }
            // After the last row y has come down to kBottomMargin, 80, if ContentHeight counted
            // the same steps and its minimum did not apply.
            y -= step;
        }
    }
    BuildBar("게임 방법");
}
