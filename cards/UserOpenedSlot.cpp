/*
 * Keeps one player's captured cards in four rows by kind, places them on screen and turns them
 * into points. A card comes in through AddCard and a junk card goes out through GetPeeCard; both
 * change a row, tell the cached counts about it, lay the row again and end in SetScoreInfo. The
 * cache rests on a version number that rises with every row change, so a row must not be edited
 * without calling rowsChanged or rowAdded afterwards. SetScoreInfo recounts when that version or
 * the chosen card's kind differs from the last sums, then hands the score to the player's manager
 * and refreshes the labels.
 */
#include "cards/UserOpenedSlot.h"

#include <algorithm>
#include <array>

#include "cards/Card.h"
#include "cards/CardFlight.h"
#include "economy/G.h"
#include "presentation/board/GameBackground.h"
#include "round/GameManager.h"
#include "util/RoundDetails.h"

namespace {
constexpr float kOffX = -400, kOffY = 2000; // where an unfiled card waits, off screen

// Player 1 gets the user's manager, any other number the computer's. The result may be null, so
// SetScoreInfo tests it before each use.
GameManager* managerOf(int player) {
    G* g = G::GetInstance();
    return player == 1 ? g->m_pUserManager : g->m_pComManager;
}

int opponent(int player) { return player == 1 ? 0 : 1; }

// The rain bright matters for a set of exactly three: 3 points without it, 2 with it. Four brights
// give 4 and five give 15 either way.
int brightPoints(int count, bool rain) {
    if (count >= 5) return 15;
    if (count == 4) return 4;
    if (count == 3) return rain ? 2 : 3;
    return 0;
}

template <class Pred> int countIf(const std::vector<Card*>& row, Pred pred) {
    return (int)std::count_if(row.begin(), row.end(), pred);
}
} // namespace

// The pile goes to autorelease only after init has succeeded, so the failure path can delete it
// directly without a second release to come.
UserOpenedSlot* UserOpenedSlot::create(int player) {
    UserOpenedSlot* pile = new UserOpenedSlot();
    if (!pile->initWithPlayer(player)) {
        delete pile;
        return nullptr;
    }
    pile->autorelease();
    return pile;
}

bool UserOpenedSlot::initWithPlayer(int player) {
    if (!ZemNode::init()) return false;
    setName("UserOpenedSlot");
    setContentSize(eng::Size(960, 1600));
    // Any number but 1 becomes 0, so later code can compare and pass on the side without checking
    // it again. The two sides differ in their row heights alone; each further line of a row lies
    // 30 lower.
    m_iPlayer = player == 1 ? 1 : 0;
    if (m_iPlayer == 1) {
        m_iRowY1 = 400, m_iRowY2 = 370, m_iRowY3 = 340;
    } else {
        m_iRowY1 = 1460, m_iRowY2 = 1430, m_iRowY3 = 1400;
    }
    return true;
}

// The rows are emptied before the children are removed, so no row points at a card that goes with
// its parent. rowsChanged must come after the clearing, because it scans the rows to rebuild the
// masks and the chosen card. The manager's score is left as it is until the next SetScoreInfo.
void UserOpenedSlot::init_user_opened_slot() {
    m_vGwang.clear();
    m_vTen.clear();
    m_vFive.clear();
    m_vPee.clear();
    removeAllChildren();
    rowsChanged();
    m_iTenCount = m_iFiveCount = m_iPeeTotal = 0;
    m_iGwangScore = m_iTenScore = m_iFiveScore = m_iPeeScore = 0;
    m_score = PileScore{};
    m_sTenCount = m_sFiveCount = m_sPeeCount = "0";
    for (RowLabel& l : m_labels)
        l = RowLabel{};
}

// The order of the tests decides for a card with several flags: bright, animal, ribbon, junk.
// Tally::add tests in the same order and must stay in step, or a card would be scored under
// another kind than its row. The answer follows the card's flags now, not the row it was once
// filed in; null means no kind.
const std::vector<Card*>* UserOpenedSlot::rowOf(const Card* card) const {
    if (!card) return nullptr;
    if (card->m_bGwang) return &m_vGwang;
    if (card->m_bTen) return &m_vTen;
    if (card->m_bFive) return &m_vFive;
    if (card->m_bPee) return &m_vPee;
    return nullptr;
}

// Reuses the const search; dropping const again is allowed because the object itself is not const
// here.
std::vector<Card*>* UserOpenedSlot::rowOf(const Card* card) {
    return const_cast<std::vector<Card*>*>(static_cast<const UserOpenedSlot*>(this)->rowOf(card));
}

// The row is recognised by its address, so pass the member itself: a copy would be placed as the
// ribbon row. Cards stand 28 apart and wrap after three brights, eight junk or five of the others.
// Junk index 17 gives 17 % 8 = 1, so x = 728 on the third line; the fourth bright, index 3, is
// back at x = 60 on the second.
eng::Vec2 UserOpenedSlot::pointOf(const std::vector<Card*>& row, size_t index) const {
    const int i = (int)index;
    if (&row == &m_vGwang) {
        if (i < 3) return eng::Vec2((float)(60 + 28 * i), (float)m_iRowY1);
        return eng::Vec2((float)(60 + 28 * (i - 3)), (float)m_iRowY2);
    }
    if (&row == &m_vPee) {
        const int y = i < 8 ? m_iRowY1 : (i < 16 ? m_iRowY2 : m_iRowY3);
        return eng::Vec2((float)(700 + 28 * (i % 8)), (float)y);
    }
    const int x0 = &row == &m_vTen ? 236 : 468;
    return eng::Vec2((float)(x0 + 28 * (i % 5)), (float)(i < 5 ? m_iRowY1 : m_iRowY2));
}

// Gives the place the card will take if it is added next, which is one past the row's end. With
// five animals filed, index 5 gives x = 236 on the second line. Ask before AddCard, since
// afterwards the row is one longer. A null or kindless card gives (0, 0).
eng::Vec2 UserOpenedSlot::GetAddCardPoint(Card* card) const {
    const std::vector<Card*>* row = rowOf(card);
    if (!row) return eng::Vec2(0, 0);
    return pointOf(*row, row->size());
}

// The depth follows the index, so a later card overlaps its neighbour on the left. The whole row
// is laid again because a removal shifts the cards behind it.
void UserOpenedSlot::layRow(const std::vector<Card*>& row) {
    for (size_t i = 0; i < row.size(); ++i) {
        row[i]->setPosition(pointOf(row, i));
        row[i]->setLocalZOrder((int)i);
    }
}

// Takes the card over from wherever it hangs, files it and brings score and labels up to date. The
// card must not lie in a row yet: push_back does not look for a duplicate, and it would count
// twice.
void UserOpenedSlot::AddCard(Card* card) {
    if (!card) return;
    if (card->getParent() != this) DetachCard(card);
    card->setRotation(0);
    card->setRotationY(0);
    card->ShowCardSmall();
    card->HideCardShadow();
    card->HideCardBack();
    AttachCard(this, card);
    // This place holds for a card without a kind flag; for the others layRow overwrites it a few
    // lines below.
    card->setPosition(kOffX, kOffY);
    if (std::vector<Card*>* row = rowOf(card)) {
        row->push_back(card);
        rowAdded(card);
        layRow(*row);
    }
    // Runs after the filing but does not depend on it; it reads the card's set flags alone.
    releaseOpponentSets(card);
    SetScoreInfo();
}

// A set needs three cards, so one lying here is one the other side lacks. Both the warning and the
// mark of that set are therefore taken off the opponent's side of the board.
void UserOpenedSlot::releaseOpponentSets(const Card* card) {
    GameBackground* board = G::GetInstance()->m_pGameBackground;
    if (!board) return;
    const int side = opponent(m_iPlayer);
    if (card->m_bGodori) {
        board->fn_release_alert_godori(side);
        board->fn_release_godori(side);
    }
    if (card->m_bHongDan) {
        board->fn_release_alert_red(side);
        board->fn_release_red(side);
    }
    if (card->m_bChungDan) {
        board->fn_release_alert_blue(side);
        board->fn_release_blue(side);
    }
    if (card->m_bChoDan) {
        board->fn_release_alert_green(side);
        board->fn_release_green(side);
    }
}

// A set flag counts only under its own kind: a godori flag on a card that now counts as junk adds
// nothing. Junk adds its own value rather than one, so a card worth 2 moves the sum by 2.
void UserOpenedSlot::Tally::add(const Card* c) {
    if (!c) return;
    if (c->m_bGwang) {
        ++gwang;
        rain = rain || c->m_bBiGwang;
    } else if (c->m_bTen) {
        ++ten;
        godori += c->m_bGodori ? 1 : 0;
    } else if (c->m_bFive) {
        ++five;
        red += c->m_bHongDan ? 1 : 0;
        blue += c->m_bChungDan ? 1 : 0;
        grass += c->m_bChoDan ? 1 : 0;
    } else if (c->m_bPee) {
        pee += c->m_iPeeCount;
    }
}

// The set bonuses go into ten and five and are also reported by themselves, so a total must not
// add them again. Five ribbons with three red ones give 3 + (5 - 4) = 4; five animals with three
// godori give 5 + 1 = 6; junk worth 12 gives 3.
PileScore UserOpenedSlot::Tally::score() const {
    PileScore s;
    s.gwang = brightPoints(gwang, rain);
    s.godori = godori >= 3 ? 5 : 0;
    s.hongDan = red >= 3 ? 3 : 0;
    s.chungDan = blue >= 3 ? 3 : 0;
    s.choDan = grass >= 3 ? 3 : 0;
    s.ten = s.godori + (ten >= 5 ? ten - 4 : 0);
    s.five = s.hongDan + s.chungDan + s.choDan + (five >= 5 ? five - 4 : 0);
    s.pee = pee >= 10 ? pee - 9 : 0;
    return s;
}

// Counts from nothing and leaves the pile's state alone, so it can score an imagined set of cards.
// Null entries are skipped.
PileScore UserOpenedSlot::Compute(const std::vector<const Card*>& cards) {
    Tally tally;
    for (const Card* c : cards)
        tally.add(c);
    return tally.score();
}

std::vector<Card*> UserOpenedSlot::GetAllCards() const {
    std::vector<Card*> all;
    for (const auto* row : {&m_vGwang, &m_vTen, &m_vFive, &m_vPee})
        all.insert(all.end(), row->begin(), row->end());
    return all;
}

// As of the latest SetScoreInfo or reset. A card whose kind has changed since then is not yet
// reflected.
PileScore UserOpenedSlot::GetPileScore() const { return m_score; }

// Everything is rebuilt from the rows, since a mask bit cannot simply be cleared when a card
// leaves: another card of the same month may still need it. The new version makes the next
// SetScoreInfo recount.
void UserOpenedSlot::rowsChanged() {
    ++m_rowsVersion;
    m_pChosenKind = nullptr;
    m_monthMask = m_numberMask = 0;
    for (const auto* row : {&m_vGwang, &m_vTen, &m_vFive, &m_vPee})
        for (const Card* c : *row)
            noteCard(c);
}

void UserOpenedSlot::rowAdded(const Card* card) {
    // Sums standing for the rows as they were take the one card more, not a count of all anew.
    const bool summed = m_scoreKey == ScoreKey{m_rowsVersion, ScoreKey::kindOf(m_pChosenKind)};
    // The comparison above has to come before this step, for with the version raised the old key
    // would not match.
    ++m_rowsVersion;
    noteCard(card);
    // The sums were already out of date, so the key stays old and SetScoreInfo counts the whole
    // pile.
    if (!summed) return;
    m_tally.add(card);
    if (rowOf(card) == &m_vPee) m_iSummedPee += card->m_iPeeCount;
    m_summed = m_tally.score();
    // The kind is taken again because the added card may itself be the chosen one. With this key
    // in place SetScoreInfo uses the sums as they stand.
    m_scoreKey = ScoreKey{m_rowsVersion, ScoreKey::kindOf(m_pChosenKind)};
}

// The range tests keep the shift below 64, beyond which it is undefined. A card outside the range
// leaves no bit, which is why FindCardByCardNum scans the rows for such numbers.
void UserOpenedSlot::noteCard(const Card* c) {
    if (c->m_iCardNum == Card::kChosenKind) m_pChosenKind = c;
    if (c->m_iCardID >= 0 && c->m_iCardID < 64) m_monthMask |= uint64_t{1} << c->m_iCardID;
    if (c->m_iCardNum >= 0 && c->m_iCardNum < 64) m_numberMask |= uint64_t{1} << c->m_iCardNum;
}

// Packs what the score reads from a card into one number. Bit 0 says that there is a card, so one
// without flags differs from none. A plain junk card worth 2 gives 1 + 16 + (2 << 16), or 0x20011.
uint32_t UserOpenedSlot::ScoreKey::kindOf(const Card* c) {
    if (!c) return 0;
    return 1u | (uint32_t)c->m_bGwang << 1 | (uint32_t)c->m_bTen << 2 | (uint32_t)c->m_bFive << 3 |
           (uint32_t)c->m_bPee << 4 | (uint32_t)c->m_bBiGwang << 5 | (uint32_t)c->m_bGodori << 6 |
           (uint32_t)c->m_bHongDan << 7 | (uint32_t)c->m_bChungDan << 8 | (uint32_t)c->m_bChoDan << 9 |
           (uint32_t)(c->m_iPeeCount & 0xff) << 16;
}

void UserOpenedSlot::SetScoreInfo() {
    // The sums depend on the rows and the kinds of their cards; of those only one card's kind
    // changes in play. Asked again of the same pile (each turn's start and end), they stand.
    const ScoreKey key{m_rowsVersion, ScoreKey::kindOf(m_pChosenKind)};
    // A new pile's key holds the highest row version while the counter starts at 0, so the first
    // call counts.
    if (!(key == m_scoreKey)) {
        m_scoreKey = key;
        m_iSummedPee = 0;
        for (const Card* c : m_vPee)
            m_iSummedPee += c->m_iPeeCount;
        // The same sum as Compute(GetAllCards()), without copying the pile twice.
        m_tally = Tally{};
        for (const auto* row : {&m_vGwang, &m_vTen, &m_vFive, &m_vPee})
            for (const Card* c : *row)
                m_tally.add(c);
        m_summed = m_tally.score();
    }
    // Animals and ribbons are counted by card, junk by value, so the junk count can exceed the
    // row's length.
    const int ten = (int)m_vTen.size(), five = (int)m_vFive.size();
    const int pee = m_iSummedPee;
    // Most calls find the pile as it was: the texts are built only for a count that changed.
    if (ten != m_iTenCount) m_sTenCount = std::to_string(ten);
    if (five != m_iFiveCount) m_sFiveCount = std::to_string(five);
    if (pee != m_iPeeTotal) m_sPeeCount = std::to_string(pee);
    m_iTenCount = ten;
    m_iFiveCount = five;
    m_iPeeTotal = pee;

    GameManager* manager = managerOf(m_iPlayer);
    // From seven animals on, the flag goes to this player's own manager, while the board is asked
    // about the opponent's side.
    if (m_iTenCount >= 7) {
        if (manager) manager->m_bMungBak = true;
        if (GameBackground* board = G::GetInstance()->m_pGameBackground) board->fn_check_bak_mung(opponent(m_iPlayer));
    }

    const PileScore s = m_summed;
    m_iGwangScore = s.gwang;
    m_iTenScore = s.ten;
    m_iFiveScore = s.five;
    m_iPeeScore = s.pee;
    m_score = s;
    // The Go count is added for the manager alone; m_score stays without it. A pile worth 7 after
    // two Gos gives 9.
    if (manager) manager->m_iScore = s.total() + manager->m_iGoCount;
    refreshLabels();
}

// Each limit is one below the first count that scores and has to match the 9 and 4 subtracted in
// Tally::score. The label slots are fixed by row; brights have none.
void UserOpenedSlot::refreshLabels() {
    refreshLabel(m_vPee, m_iPeeTotal, 9, true, m_labels[0]);
    refreshLabel(m_vFive, m_iFiveCount, 4, false, m_labels[1]);
    refreshLabel(m_vTen, m_iTenCount, 4, false, m_labels[2]);
}

void UserOpenedSlot::refreshLabel(const std::vector<Card*>& cards, int count, int limit, bool junk, RowLabel& shown) {
    if (cards.empty()) return;
    Card* last = cards.back();
    // The details setting changes only a junk label past the points' limit; it is read only
    // there.
    const bool past = count >= limit + 1;
    // A turn's start and end ask again of a pile that has not changed: the label stands.
    if (shown.card == last && shown.count == count && last->GetInfoBox()->isVisible() &&
        (!junk || !past ? !shown.exact : shown.exact == RoundDetails::Shown()))
        return;
    // Reached when the last card, the count, the box's visibility or the form of the label differs
    // from what was shown. Junk worth 9 shows the count "9"; junk worth 10 shows "1" point, or
    // both numbers with the details on.
    relabel(cards, count, limit, junk && past && RoundDetails::Shown(), shown);
}

// The row must not be empty, which refreshLabel has checked.
void UserOpenedSlot::relabel(const std::vector<Card*>& row, int count, int limit, bool exact, RowLabel& shown) {
    Card* last = row.back();
    shown = {last, count, exact};
    // Only the last card is labelled; its label is set in place, not hidden first.
    for (size_t i = 0; i + 1 < row.size(); ++i)
        if (const eng::Node* box = row[i]->GetInfoBox(); box->isVisible() || box->getParent()) row[i]->HideCardInfo();
    // Double junk makes the junk count differ from the cards seen: with the details shown the
    // label tells the count beside the points.
    if (exact)
        last->ShowCardCountAndScoreInfo(count, count - limit);
    else if (count >= limit + 1)
        last->ShowCardScoreInfo(std::to_string(count - limit));
    else
        last->ShowCardCountInfo(std::to_string(count));
}

// Gives up one card, looking for the asked value first and then for the next choices. Asked for 2
// with only values 1 and 3 in the row, it returns the 1. The result can be worth less or more than
// asked, so the caller must read the card's own value. Null means nothing was taken.
Card* UserOpenedSlot::GetPeeCard(int value) {
    static const std::array<int, 3> kHigh = {3, 2, 1}, kTwo = {2, 1, 3}, kOne = {1, 2, 3};
    if (value <= 0 || m_vPee.empty()) return nullptr;
    const std::array<int, 3>& order = value >= 3 ? kHigh : (value == 2 ? kTwo : kOne);
    for (int wanted : order) {
        auto it = std::find_if(m_vPee.begin(), m_vPee.end(), [&](const Card* c) { return c->m_iPeeCount == wanted; });
        if (it == m_vPee.end()) continue;
        Card* card = *it;
        // The card pointer was copied first because erasing invalidates the iterator. rowsChanged
        // follows the erase, or its scan would still find the card.
        m_vPee.erase(it);
        rowsChanged();
        DetachCard(card);
        // If this was the labelled last card, relabel can no longer reach it, so its label is
        // hidden here.
        card->HideCardInfo();
        card->ShowCardShadow();
        layRow(m_vPee);
        SetScoreInfo();
        return card;
    }
    return nullptr;
}

int UserOpenedSlot::GetGodoriCount() const {
    return countIf(m_vTen, [](const Card* c) { return c->m_bGodori; });
}
int UserOpenedSlot::GetHongDanCount() const {
    return countIf(m_vFive, [](const Card* c) { return c->m_bHongDan; });
}
int UserOpenedSlot::GetChungDanCount() const {
    return countIf(m_vFive, [](const Card* c) { return c->m_bChungDan; });
}
int UserOpenedSlot::GetChoDanCount() const {
    return countIf(m_vFive, [](const Card* c) { return c->m_bChoDan; });
}

// Goes by the card number, whereas the score goes by the rain flag.
bool UserOpenedSlot::FindBiGwang() const {
    return std::any_of(m_vGwang.begin(), m_vGwang.end(), [](const Card* c) { return c->m_iCardNum == 45; });
}

// Compares the month, which several cards can share, so true means at least one of them is here.
bool UserOpenedSlot::FindCard(int cardID) const {
    for (const auto* row : {&m_vGwang, &m_vTen, &m_vFive, &m_vPee})
        for (const Card* c : *row)
            if (c->m_iCardID == cardID) return true;
    return false;
}

uint64_t UserOpenedSlot::MonthMask() const { return m_monthMask; }

// Numbers 0 to 63 are answered from the mask without touching the cards; 45 tests bit 45. Others
// have no bit and need the scan.
bool UserOpenedSlot::FindCardByCardNum(int cardNum) const {
    if (cardNum >= 0 && cardNum < 64) return (m_numberMask >> cardNum & 1) != 0;
    for (const auto* row : {&m_vGwang, &m_vTen, &m_vFive, &m_vPee})
        for (const Card* c : *row)
            if (c->m_iCardNum == cardNum) return true;
    return false;
}
