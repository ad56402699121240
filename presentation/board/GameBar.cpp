/*
 * Fills and slides two bars at the screen edges, with texts and balances read from the G
 * singleton. init builds each bar with its label and number, and later calls refresh these in
 * place; a balance first appears with Update, since init sets none. Index 0 ties the lower bar to
 * the record and the user's money, index 1 the upper bar to the level and the computer's money, so
 * the arrays in the methods must keep that order.
 */
#include "presentation/board/GameBar.h"

#include <algorithm>
#include <cstdio>

#include "economy/G.h"
#include "presentation/CDraw.h"
#include "presentation/numbers/CSpriteNumber.h"
#include "util/TxUtil.h"

namespace {

constexpr const char* kFolder = "qmImage/badak/";
constexpr const char* kFont = "font/font.ttf";
constexpr int kLower = 0;
constexpr int kUpper = 1;

// The hidden centres lie beyond the 0..1600 layout: the lower bar rises from -20 to 20, the upper
// one drops from 1630 to 1580.
struct BarPlace {
    eng::Vec2 shown, hidden;
    int textY; // of the label and the number, inside the bar
};
constexpr BarPlace kPlaces[2] = {
    {{480, 20}, {480, -20}, 50},
    {{480, 1580}, {480, 1630}, 30},
};

} // namespace

GameBar* GameBar::create() { return eng::makeAutoreleased<GameBar>(); }

std::string GameBar::RecordText(int32_t wins, int32_t losses) {
    // Counters from a record below 0 count as none, so the rate stays within 0..100%.
    wins = std::max(wins, 0);
    losses = std::max(losses, 0);
    const int64_t games = (int64_t)wins + losses;
    // In hundredths of a percent; 64-bit so that large records do not overflow.
    const int64_t rate = games > 0 ? (int64_t)wins * 10000 / games : 0;
    // The rate is cut, not rounded: 2 wins and 1 loss give 20000 / 3 = 6666, shown as 66.66.
    // Padding to two digits makes 6605 read 66.05 and not 66.5.
    char hundredths[8];
    std::snprintf(hundredths, sizeof hundredths, "%02d", (int)(rate % 100));
    return TxUtil::to_string(wins) + "승 / " + TxUtil::to_string(losses) + "패 (" + TxUtil::to_string(rate / 100) +
           "." + hundredths + "%)";
}

std::string GameBar::LevelText() {
    G* g = G::GetInstance();
    return "레벨 " + TxUtil::to_string(g->m_i유저레벨) + " (점" + g->fn_SeedString() + ")";
}

bool GameBar::init() {
    if (!eng::Node::init()) return false;
    setContentSize(eng::Size(960, 1600));
    CDraw* draw = CDraw::GetInstance();
    G* g = G::GetInstance();
    const std::string texts[2] = {RecordText(g->m_i승리, g->m_i패배), LevelText()};
    eng::Texture2D* digits = draw->GetTexture(kFolder, "num_0.png");
    for (int i : {kLower, kUpper}) {
        m_pBar[i] = draw->createSpriteWithTexture(this, kFolder, "bar.png", kPlaces[i].shown, ALIGN_CENTER);
        // A missing bar fails the whole node, while a missing label or number is tolerated, so the
        // other methods test for null.
        if (!m_pBar[i]) return false;
        m_pLabel[i] = draw->DrawText(m_pBar[i], texts[i], 46, kPlaces[i].textY, kFont, 36,
                                     eng::Color4B{255, 240, 200, 255}, ALIGN_LEFT_MIDDLE);
        m_pMoney[i] = CSpriteNumber::createWithTexture(914, kPlaces[i].textY, digits, 30, 48, ALIGN_RIGHT_MIDDLE, true);
        if (m_pMoney[i]) {
            m_pMoney[i]->setSuffix(eng::Rect(180, 48, 30, 48));
            m_pBar[i]->addChild(m_pMoney[i]);
        }
    }
    return true;
}

void GameBar::Init_GameBar() {
    G* g = G::GetInstance();
    const std::string texts[2] = {RecordText(g->m_i승리, g->m_i패배), LevelText()};
    for (int i : {kLower, kUpper}) {
        if (!m_pBar[i]) continue;
        m_pBar[i]->setVisible(true);
        if (m_pLabel[i]) m_pLabel[i]->setString(texts[i]);
    }
}

void GameBar::start_ani_game_bar() {
    for (int i : {kLower, kUpper}) {
        if (!m_pBar[i]) continue;
        // A slide still running is dropped first, or two moves would set the same position.
        m_pBar[i]->stopAllActions();
        m_pBar[i]->setPosition(kPlaces[i].hidden);
        m_pBar[i]->runAction(eng::MoveTo::create(kSlideTime, kPlaces[i].shown));
    }
}

void GameBar::Update() {
    G* g = G::GetInstance();
    const int64_t money[2] = {g->m_l유저머니, g->m_l컴머니};
    for (int i : {kLower, kUpper}) {
        // The shown value starts at -1, so a first balance of 0 is still drawn. IsSettled repeats
        // this test and must change with it.
        if (!m_pMoney[i] || money[i] == m_lShownMoney[i]) continue;
        m_lShownMoney[i] = money[i];
        m_pMoney[i]->setNumber(money[i], CSpriteNumber::kKoreanUnits, 2);
    }
}
