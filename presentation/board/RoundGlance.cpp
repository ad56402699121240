/*
 * Shows the deck count, the computer's hand count and frames round the latest cards of each side,
 * driven by round events. Once initWith has registered the object with RoundObservers, the events
 * lead to Refresh, which reads the counts again from the slot containers; plays and turns also go
 * through Mark. The frames hang on cards that outlive the glance, so Unmark has to take them off:
 * by timer, at a side's next play, at round start or in the destructor.
 */
#include "presentation/board/RoundGlance.h"

#include "cards/BadakClosedSlot.h"
#include "cards/Card.h"
#include "cards/CardSlotManager.h"
#include "cards/UserClosedSlot.h"
#include "presentation/CDraw.h"
#include "util/RoundDetails.h"

namespace {

constexpr const char* kFont = "font/font.ttf";
constexpr eng::Vec2 kDeckAt{BadakClosedSlot::kX, BadakClosedSlot::kY};
constexpr eng::Vec2 kComHandAt{600, 1571}; // in the top bar, between the level and the money
constexpr float kFrame = 12;               // card-local width of a mark's border
constexpr float kCardW = 204, kCardH = 316;
// Marks by side: 0 computer, 1 user.
constexpr eng::Color4F kMarkColour[2] = {{0.31f, 0.76f, 0.97f, 1}, {1, 0.84f, 0.31f, 1}};

} // namespace

RoundGlance* RoundGlance::create(CardSlotManager* slots, eng::Node* bar) {
    auto* glance = new RoundGlance();
    if (!glance->initWith(slots, bar)) {
        delete glance;
        return nullptr;
    }
    glance->autorelease();
    return glance;
}

bool RoundGlance::initWith(CardSlotManager* slots, eng::Node* bar) {
    if (!eng::Node::init()) return false;
    setName("RoundGlance");
    m_pSlots = slots;
    CDraw* draw = CDraw::GetInstance();
    m_pDeckLabel = draw->DrawText(this, "", int(kDeckAt.x), int(kDeckAt.y), kFont, 56, eng::Color4B{255, 255, 255, 255},
                                  ALIGN_CENTER);
    // Held by a RefPtr because its parent may be the bar: the pointer stays valid even if the bar
    // goes first.
    m_pComHandLabel =
        eng::RefPtr<eng::Label>(draw->DrawText(bar ? bar : this, "", int(kComHandAt.x), int(kComHandAt.y), kFont, 32,
                                               eng::Color4B{255, 255, 255, 220}, ALIGN_CENTER));
    RoundObservers::Add(this);
    Refresh();
    return true;
}

RoundGlance::~RoundGlance() {
    // Deregistering comes first, so that no round event reaches a half-destroyed object. The label
    // and the frames may sit on other nodes, which would go on showing them.
    RoundObservers::Remove(this);
    if (m_pComHandLabel) m_pComHandLabel->removeFromParent();
    Unmark(0);
    Unmark(1);
}

bool RoundGlance::Shown() const { return RoundDetails::Shown(); }

void RoundGlance::Refresh() {
    const bool shown = Shown() && m_pSlots;
    const int deck = m_pSlots && m_pSlots->GetDeck() ? m_pSlots->GetDeck()->GetCardCount() : 0;
    const int hand = m_pSlots && m_pSlots->GetHand(0) ? m_pSlots->GetHand(0)->GetCardCount() : 0;
    // Only a change touches the labels, so a still table stays still; the texts are built only
    // for a count that changed.
    if (deck != m_iDeckShown || !m_bTextsMade) {
        // An empty deck shows no text at all, not a 0.
        std::string deckText = deck > 0 ? std::to_string(deck) : "";
        if (deckText != m_sDeck && m_pDeckLabel) m_pDeckLabel->setString(deckText);
        m_sDeck = std::move(deckText);
        m_iDeckShown = deck;
    }
    // The counts start at 0, so without m_bTextsMade a first hand of 0 would leave the label blank
    // instead of showing 0.
    if (hand != m_iHandShown || !m_bTextsMade) {
        std::string handText = "손패 " + std::to_string(hand) + "장";
        if (handText != m_sComHand && m_pComHandLabel) m_pComHandLabel->setString(handText);
        m_sComHand = std::move(handText);
        m_iHandShown = hand;
    }
    m_bTextsMade = true;
    if (m_pDeckLabel && m_pDeckLabel->isVisible() != shown) m_pDeckLabel->setVisible(shown);
    if (m_pComHandLabel && m_pComHandLabel->isVisible() != shown) m_pComHandLabel->setVisible(shown);
}

// Uses player directly as an index, so callers must pass 0 or 1. The RefPtr in each mark keeps its
// frame alive after it loses its parent, until the spare list holds it too.
void RoundGlance::Unmark(int player) {
    for (Marked& m : m_marks[player]) {
        m.frame->removeFromParent();
        m_spareFrames[player].push_back(m.frame);
    }
    m_marks[player].clear();
}

std::vector<int> RoundGlance::MarkedCards(int player) const {
    std::vector<int> out;
    for (const Marked& m : m_marks[player == 1 ? 1 : 0])
        out.push_back(m.card->m_iCardNum);
    return out;
}

// Puts a frame on one card and restarts that side's timer. Nothing new is marked while the details
// are hidden. Player 1 is the user; any other value counts as the computer.
void RoundGlance::Mark(int player, int number) {
    if (!Shown() || !m_pSlots || !m_pSlots->GetDeck()) return;
    Card* card = m_pSlots->GetDeck()->FindInFullSet(number);
    if (!card) return;
    const int side = player == 1 ? 1 : 0;
    eng::RefPtr<eng::Node> frame;
    if (!m_spareFrames[side].empty()) {
        frame = m_spareFrames[side].back();
        m_spareFrames[side].pop_back();
    } else {
        frame = eng::RefPtr<eng::Node>(eng::Node::create());
        if (!frame) return;
        frame->setName(kMarkName);
        CDraw* draw = CDraw::GetInstance();
        const eng::Color4F c = kMarkColour[side];
        // Bottom, top, left and right strips in card coordinates: on a 204 by 316 card with a
        // border of 12, the top strip starts at y 304 and the right one at x 192.
        draw->make_blind(frame.get(), 0, 0, int(kCardW), int(kFrame), c);
        draw->make_blind(frame.get(), 0, int(kCardH - kFrame), int(kCardW), int(kFrame), c);
        draw->make_blind(frame.get(), 0, 0, int(kFrame), int(kCardH), c);
        draw->make_blind(frame.get(), int(kCardW - kFrame), 0, int(kFrame), int(kCardH), c);
    }
    card->addChild(frame.get(), 50);
    m_marks[side].push_back({eng::RefPtr<Card>(card), frame});
    static const std::string kKeys[2] = {"RoundGlance.com", "RoundGlance.user"}; // made once: marked per capture
    // One key per side means one timer for all its marks: a card played at 0 s and another turned
    // at 1 s both lose their frames at 3.5 s.
    const std::string& key = kKeys[side == 1 ? 1 : 0];
    // Scheduling a key again replaces its timer: the marks' time starts over.
    scheduleOnce([this, side](float) { Unmark(side); }, kMarkTime, key);
}

// A timer still pending from before needs no cancelling: it finds no marks, or the next Mark on
// that side replaces it.
void RoundGlance::OnRoundStart(int, int, const std::vector<int>&) {
    Unmark(0);
    Unmark(1);
    m_bTurned[0] = m_bTurned[1] = false;
    Refresh();
}
void RoundGlance::OnDeal(const std::vector<std::vector<int>>&, const std::vector<int>&, const std::vector<int>&) {
    Refresh();
}
void RoundGlance::OnCardPlayed(int player, int card) {
    Refresh();
    // A side's new play starts its marks afresh (the cards of one bomb stay marked together).
    const int side = player == 1 ? 1 : 0;
    // For a bomb, the first call after a turned card clears the old marks and resets the flag, so
    // the following calls add to the same group.
    if (m_bTurned[side]) Unmark(side);
    m_bTurned[side] = false;
    Mark(player, card);
}
void RoundGlance::OnCardTurned(int player, int card) {
    Refresh();
    m_bTurned[player == 1 ? 1 : 0] = true;
    Mark(player, card);
}
void RoundGlance::OnCapture(int, const std::vector<int>&) { Refresh(); }
void RoundGlance::OnTurnEnd(int) { Refresh(); }
