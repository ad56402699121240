/*
 * Turns a paid settlement into lines of text and draws them as a board. Describe does no drawing:
 * it fills three lists, for points, factors and money, from the values stored in the settlement.
 * Make calls it, sizes the board from the list lengths, then draws points on the left, factors on
 * the right and money below. The two share one convention: the last line of the points and factors
 * lists is the total, which Make paints gold.
 */
#include "popups/SettlementBoard.h"

#include <algorithm>

#include "popups/PopupCommon.h"
#include "presentation/CDraw.h"

namespace SettlementBoard {

namespace {

constexpr float kWidth = 880;
constexpr float kLineHeight = 44;
constexpr int kTextSize = 34;
constexpr eng::Color4B kGold{255, 213, 79, 255};
constexpr eng::Color4B kGrey{176, 190, 197, 255};

std::string Points(int64_t n) { return std::to_string(n) + "점"; }
std::string Times(int64_t n) { return "×" + std::to_string(n); }

} // namespace

Lines Describe(const Settlement& s, const G& g) {
    Lines out;
    const ScoreParts& p = s.points;
    if (s.chongTong || s.threeStucks) {
        // The way the round ended set the score; the pile's points did not count.
        out.points.push_back({s.chongTong ? "총통" : "삼뻑", Points(s.money.score), s.money.score});
    } else {
        // A kind that scored nothing gets no line, whatever text was prepared for it.
        auto add = [&out](const char* name, int n, std::string value) {
            if (n != 0) out.points.push_back({name, std::move(value), n});
        };
        add("광", p.gwang, Points(p.gwang));
        // p.ten includes the godori points, so they are taken out here and listed on their own: 6
        // with 5 for godori shows 1 and 5. The ribbon line below does the same with its three
        // sets.
        add("열끗", p.ten - p.godori, Points(p.ten - p.godori));
        add("고도리", p.godori, Points(p.godori));
        add("띠", p.five - p.hongDan - p.chungDan - p.choDan, Points(p.five - p.hongDan - p.chungDan - p.choDan));
        add("홍단", p.hongDan, Points(p.hongDan));
        add("청단", p.chungDan, Points(p.chungDan));
        add("초단", p.choDan, Points(p.choDan));
        add("피", p.pee, std::to_string(p.peeCards) + "장 · " + Points(p.pee));
        add("고", p.go, Points(p.go));
    }
    // Must stay the last points line, because Make takes the last one for the total.
    out.points.push_back({"점수", Points(s.money.score), s.money.score});

    const ScaleParts& f = s.factors;
    const std::string goName = f.goCount > 0 ? std::to_string(f.goCount) + "고" : "고";
    // Unlike the points, factors of 1 are listed too, so this list has nine lines before its
    // total.
    out.factors = {
        {goName, Times(f.go), f.go},
        {"흔들기", Times(f.shake), f.shake},
        {"폭탄", Times(f.bomb), f.bomb},
        {"피박", Times(f.peeBak), f.peeBak},
        {"광박", Times(f.gwangBak), f.gwangBak},
        {"멍박", Times(f.mungBak), f.mungBak},
        {"고박", Times(f.goBak), f.goBak},
        {"나가리", Times(f.nagari), f.nagari},
        {"미션", f.mission ? Times(f.missionScale) : "없음", f.mission ? f.missionScale : 1},
    };
    out.factors.push_back({"배수", Times(s.money.scale), s.money.scale});

    out.money.push_back({"점당", g.fn_MoneyString(s.money.stake), s.money.stake});
    // The product is only written out; the amount comes from the settlement and is not calculated
    // again.
    out.money.push_back({"금액",
                         Points(s.money.score) + " × " + std::to_string(s.money.scale) + "배 × " +
                             g.fn_MoneyString(s.money.stake) + " = " + g.fn_MoneyString(s.money.amount),
                         s.money.amount});
    if (s.money.paid != s.money.amount)
        out.money.push_back({"받은 금액", g.fn_MoneyString(s.money.paid) + " (가진 돈 전부)", s.money.paid});
    return out;
}

eng::Node* Make(eng::Node* parent, const Settlement& s, float centreY) {
    CDraw* draw = CDraw::GetInstance();
    const Lines lines = Describe(s, *G::GetInstance());
    // Both columns start at the same height, so the longer one decides the room needed.
    const size_t rows = std::max(lines.points.size(), lines.factors.size());
    // From the top: 90 for the title, the rows, a gap of 20, the money lines and a margin of 20.
    // Ten rows and two money lines give 90 + 440 + 20 + 88 + 20 = 658.
    const float height = 90 + rows * kLineHeight + 20 + lines.money.size() * kLineHeight + 20;
    eng::Node* board = draw->createNode(parent, eng::Size(kWidth, height), eng::Vec2(480, centreY), ALIGN_CENTER);
    if (!board) return nullptr;
    board->setName("SettlementBoard");
    draw->make_blind(board, 0, 0, int(kWidth), int(height), eng::Color4F{0.05f, 0.08f, 0.1f, 0.95f});
    const bool userWon = s.winner == 1;
    draw->DrawText(board, userWon ? "정산 · 내가 이겼어요" : "정산 · 상대가 이겼어요", int(kWidth / 2),
                   int(height - 44), popup::kFont, 38, kGold, ALIGN_CENTER);

    auto column = [&](const std::vector<Line>& list, float left, float right) {
        float y = height - 90 - kLineHeight / 2;
        for (size_t i = 0; i < list.size(); ++i) {
            const bool total = i + 1 == list.size();
            // The "×" test keeps a kind worth one point white: "1점" also has the number 1, but
            // only a factor that changes nothing should be grey.
            const bool plain = !total && list[i].number == 1 && list[i].value.rfind("×", 0) == 0;
            const eng::Color4B colour = total ? kGold : plain ? kGrey : popup::kWhite;
            draw->DrawText(board, list[i].name, int(left), int(y), popup::kFont, kTextSize, colour, ALIGN_LEFT_MIDDLE);
            draw->DrawText(board, list[i].value, int(right), int(y), popup::kFont, kTextSize, colour,
                           ALIGN_RIGHT_MIDDLE);
            y -= kLineHeight;
        }
    };
    column(lines.points, 40, 420);
    column(lines.factors, 480, 840);

    // Centre of the top money line. With two lines it is 20 + 88 - 22 = 86 and the next is at 42;
    // the rule is drawn at 118, halfway across the gap between 108 and 128.
    float y = 20 + lines.money.size() * kLineHeight - kLineHeight / 2;
    draw->make_blind(board, 30, int(y + kLineHeight / 2 + 10), int(kWidth - 60), 2,
                     eng::Color4F{1, 0.84f, 0.31f, 0.5f});
    for (const Line& line : lines.money) {
        draw->DrawText(board, line.name, 40, int(y), popup::kFont, kTextSize, kGold, ALIGN_LEFT_MIDDLE);
        draw->DrawText(board, line.value, int(kWidth - 40), int(y), popup::kFont, kTextSize, popup::kWhite,
                       ALIGN_RIGHT_MIDDLE);
        y -= kLineHeight;
    }
    return board;
}

} // namespace SettlementBoard
