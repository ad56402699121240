/*
 * Runs one player's turn as a chain of callbacks: choose a hand card, lay it down, flip the deck,
 * resolve the captures, collect the junk owed, announce combinations, then hand over to
 * GameMain::GameTurnEnd. A step that starts an animation or popup returns at once, and its
 * continuation goes both to the effect and to AddNode or AddLayer, so the chain goes on when no
 * effect is made. m_iPutSlot, m_iTurnSlot and m_iStealPee carry the turn's results between steps.
 * init_game_manager must come first, as it fetches the deck, floor, hands and piles the other
 * steps use.
 */
#include "round/GameManager.h"

#include "app/AppManager.h"
#include "cards/CardSlotManager.h"
#include "cards/UserOpenedSlot.h"
#include "economy/G.h"
#include "popups/CPopup_GetMoney.h"
#include "popups/CPopup_Mission.h"
#include "popups/CPopup_Select_Card.h"
#include "popups/CPopup_Select_DPi.h"
#include "popups/CPopup_Select_President.h"
#include "presentation/SoundPlayManager.h"
#include "presentation/board/GameBackground.h"
#include "presentation/cardani/CPae_CardAddTable.h"
#include "presentation/cardani/CPae_CardEmptyTable.h"
#include "presentation/cardani/CPae_CardMoveToPlayerObtain.h"
#include "presentation/cardani/CPae_CardMoveToPlayerOwnFromDeck.h"
#include "presentation/cardani/CPae_CardMoveToTableFromPlayerOwn.h"
#include "presentation/cardani/CPae_CardMoveUserHandBomb.h"
#include "presentation/cardani/CPae_CardMoveUserHandBonus.h"
#include "presentation/cardani/CPae_CardSelectComHand.h"
#include "presentation/cardani/CPae_CardSelectUserHand.h"
#include "presentation/cardani/CPae_CardTurnDeck.h"
#include "presentation/effects/CEffect_Alert.h"
#include "presentation/effects/CEffect_Bomb.h"
#include "presentation/effects/CEffect_Popup.h"
#include "presentation/effects/CEffect_President.h"
#include "presentation/effects/CEffect_Shake.h"
#include "presentation/effects/CEffect_Star.h"
#include "presentation/effects/CEffect_StealPee.h"
#include "round/ComExpert.h"
#include "round/ComRules.h"
#include "round/ComThinker.h"
#include "round/GameMain.h"
#include "round/MissionManager.h"
#include "round/Opponent.h"
#include "round/RoundObserver.h"
#include "round/RoundScene.h"
#include "util/TxUtil.h"

namespace {

G* Gs() { return G::GetInstance(); }
SoundPlayManager* Snd() { return SoundPlayManager::GetInstance(); }
GameBackground* Board() { return Gs()->m_pGameBackground; }

// The expert makes the computer's choices at level 3, and the user's under an expert auto-play.
bool ExpertDecides(int user) { return user == 0 ? Gs()->m_iComLevel == 3 : Opponent::UserAutoLevel() == 3; }

// Popup announcement kinds used by the turn engine.
enum PopupKind {
    // These numbers go straight to CEffect_Popup::create. The combination checks near the end of
    // the turn pass 14 to 21 as literals through the same call, so a new kind must avoid those
    // values too.
    kPopupCleanSweep = 4,
    kPopupDoublePair = 5,
    kPopupStuck = 6,
    kPopupFirstStuck = 7,
    kPopupTwoStucksInARow = 8,
    kPopupThreeStucksInARow = 9,
    kPopupThirdStuck = 10,
    kPopupOwnStuck = 11,
    kPopupKiss = 12,
    kPopupBomb = 13,
};

// Money popup kinds.
enum MoneyKind {
    kMoneyFirstStuck = 1,
    kMoneyTwoStucks = 2,
    kMoneyFirstKiss = 3,
    kMoneyFirstDoublePair = 4,
    kMoneyFirstBomb = 5,
    kMoneyThreeStucksInARow = 6,
    kMoneyThirdStuck = 7,
};

// Card number of the blanks FinishBomb deals into the hand. They are played like other cards but
// never reach the floor.
constexpr int kBombBlank = 52;
// The one card whose owner decides at capture whether it counts as junk or as a ten; see Decide33.
constexpr int kCard33 = 33;

// Keeps the two flags opposite, so the card counts in exactly one of the two groups.
void SetCard33(Card* card, bool asJunk) {
    card->m_bPee = asJunk;
    card->m_bTen = !asJunk;
}

} // namespace

GameManager* GameManager::create(int user) { return new GameManager(user); }

GameManager::GameManager(int user) : m_pAppManager(AppManager::GetInstance()), m_iUser(user) {}

GameManager::~GameManager() = default;

// Resets this player for a new round. The opponent is always 1 - m_iUser, so both managers share
// the deck and floor and see each other's hand and pile crosswise.
void GameManager::init_game_manager() {
    if (CardSlotManager* slots = Gs()->m_pCardSlotManager) {
        m_pDeck = slots->GetDeck();
        m_pFloor = slots->GetFloor();
        m_pHand = slots->GetHand(m_iUser);
        m_pCaptured = slots->GetCaptured(m_iUser);
        m_pOppHand = slots->GetHand(1 - m_iUser);
        m_pOppCaptured = slots->GetCaptured(1 - m_iUser);
    }
    // -1 means no card was laid or flipped yet. The resolution step depends on it: a blank leaves
    // m_iPutSlot at -1, and an empty deck leaves m_iTurnSlot at -1.
    m_iPutSlot = m_iTurnSlot = -1;
    m_iTurnCount = m_iBBukCount = m_iShakeCount = m_iBombCount = m_iGoCount = 0;
    m_iScore = 0;
    m_iViDuvuScore = kStopScore;
    m_iStealPee = 0;
    // Combinations and alerts are announced once per round, so their marks are cleared here and
    // not at the start of a turn.
    for (bool& shown : m_bShown)
        shown = false;
    m_bMungBak = m_bGoBak = m_bGwangBak = m_bPeeBak = m_bChongTongGo = false;
    // The scales are factors, so the neutral value is 1, not 0.
    m_lScale = 1;
    m_iNagariScale = m_iShakeScale = m_iBombScale = m_iMungScale = m_iGoScale = m_iGwangBakScale = m_iPeeBakScale =
        m_iGoBakScale = 1;
    // Dropping these references lets go of the blanks that bombs created in the previous round.
    m_vBombBlanks.clear();
}

// --- helpers -------------------------------------------------------------------------------

bool GameManager::HandEmpty() const { return m_pHand->GetCardCount() == 0; }

// Counts only the month cards of a slot. Bonus cards may lie on top of them, and the capture rules
// depend on this number: a slot with two month cards and one bonus gives 2, not 3.
int GameManager::MonthCount(int slot) const { return m_pFloor->GetCardCount(slot) - m_pFloor->GetBonusCardCount(slot); }

void GameManager::addToScene(eng::Node* node, bool layer) {
    if (layer)
        m_pScene->RoundAddLayer(node);
    else
        m_pScene->RoundAddNode(node);
}

// Shows an announcement for this player and then runs next. The second copy of next is for the
// case where no popup could be made.
void GameManager::ShowPopupThen(int kind, Next next) {
    AddLayer(CEffect_Popup::create(kind, m_iUser, [next](int) { next(); }), next);
}

void GameManager::ShowMoneyThen(int kind, Next next) {
    AddLayer(CPopup_GetMoney::create(m_iUser, kind, [next](int) { next(); }), next);
}

// The member vector is refilled for each capture, so an observer that needs the number later has
// to copy it.
void GameManager::NotifyCapture(Card* card) {
    m_vCaptureNotice.assign(1, card->m_iCardNum);
    RoundObservers::Notify(&RoundObserver::OnCapture, int(m_iUser), m_vCaptureNotice);
}

// The card flies to this player's pile and is filed there.
void GameManager::ObtainCard(Card* card, Next next) {
    FlyToPile(card, m_pCaptured->GetAddCardPoint(card), true, std::move(next));
}

// Takes one junk card from the opponent's pile to this one. The steal effect gets an empty
// callback and runs alongside; the chain waits for the flight alone. The flight is started without
// a capture notice because OnJunkStolen already reports the move.
void GameManager::StealCard(Card* card, Next next) {
    eng::Vec2 target = m_pCaptured->GetAddCardPoint(card);
    AddNode(CEffect_StealPee::create(card, target, [] {}), nullptr);
    Snd()->fn_snd_steal(m_iUser, card->m_iPeeCount);
    RoundObservers::Notify(&RoundObserver::OnJunkStolen, 1 - m_iUser, int(m_iUser), card->m_iCardNum);
    FlyToPile(card, target, false, std::move(next));
}

void GameManager::FlyToPile(Card* card, eng::Vec2 target, bool notify, Next next) {
    // The animation takes the callback only when it is made; otherwise it is still here to run.
    if (m_filing.pending) { // flights overlap: each keeps its own continuation
        // Here the continuation is stored in the lambda itself, because m_filing still belongs to
        // an earlier flight and overwriting it would lose that flight's card and next step.
        Next file = [this, card, notify, next = std::move(next)] {
            FileCard(card, notify);
            next();
        };
        AddNode(CPae_CardMoveToPlayerObtain::create(card, target, std::move(file)), file);
        return;
    }
    // One flight at a time (the rule): its continuation waits here, so the callback stays small.
    m_filing = {true, notify, card, std::move(next)};
    Next file = [this] { FilePending(); };
    AddNode(CPae_CardMoveToPlayerObtain::create(card, target, std::move(file)), file);
}

// The continuation is moved out and pending cleared before next runs, since next may start another
// flight and needs m_filing free. The card is filed first, so whatever next counts in the pile
// already includes it.
void GameManager::FilePending() {
    Next next = std::move(m_filing.next);
    m_filing.pending = false;
    FileCard(m_filing.card, m_filing.notify);
    next();
}

void GameManager::FileCard(Card* card, bool notify) {
    m_pCaptured->AddCard(card);
    if (notify) NotifyCapture(card);
}

// Pays this player a side win at once, in the middle of the round. The observers are told the
// value the transfer returned, not the amount that was asked for, with the opponent as payer.
void GameManager::set_event_money(int units) {
    G* g = Gs();
    int64_t amount = g->get_event_money(units);
    int64_t moved = m_iUser == 1 ? g->fn_AddUserWinMoney(amount) : g->fn_AddComWinMoney(amount);
    RoundObservers::Notify(&RoundObserver::OnEventMoney, 1 - m_iUser, int(m_iUser), moved);
}

// --- turn start and card choice ---------------------------------------------------------

void GameManager::UserTurnStart() {
    // Also runs again within the same turn after a bonus card from the hand, through ReceivePee.
    // m_iTurnCount is not touched here, so such a replay still counts as the same turn for the
    // first-turn rewards.
    m_iStealPee = 0;
    m_iPutSlot = m_iTurnSlot = -1;
    m_pCaptured->SetScoreInfo();
    m_pOppCaptured->SetScoreInfo();
    G* g = Gs();
    if (HandEmpty()) { // cannot happen with the deal's counts; end the turn rather than stall
        CheckFinalTurnRemainCard();
        return;
    }
    m_pHand->SetEnableCard();
    // The user's turn stops here and waits for UserCardSelect to be called with an index, unless
    // auto-play chooses. m_bHomeReady marks that a choice is open; UserCardSelect clears it.
    if (m_iUser == 1) {
        Snd()->fn_snd_my_turn();
        g->m_bHomeReady = true;
        m_pGameMain->fn_set_user_cardview(true);
        if (g->m_bAutoPlay) PlayAutoChoice();
        return;
    }
    // The expert's answer arrives later through a callback, while the simpler levels choose at
    // once. Both end in UserCardSelect, so the rest of the turn is the same for every level.
    if (g->m_iComLevel == 3) {
        ComThinker::Think(m_pScene, ComExpert::PlanCard(0), [this](int index) { UserCardSelect(index); });
        return;
    }
    int index = g->m_iComLevel == 2 ? ComAILevel2() : g->m_iComLevel == 1 ? ComAILevel1() : ComAILevel0();
    UserCardSelect(index);
}

int GameManager::ComAILevel0() { return ComRules::ChooseCardLevel0(m_pHand); }

int GameManager::ComAILevel1() { return ComRules::ChooseCardLevel1(m_pHand); }

int GameManager::ComAILevel2() { return ComRules::ChooseCardLevel2(m_pHand, m_pFloor, m_pOppCaptured); }

void GameManager::PlayAutoChoice() {
    if (Opponent::UserAutoLevel() != 3) {
        UserCardSelect(UserAutoChoice());
        return;
    }
    // No touch may play a second card while the expert thinks for the user.
    Gs()->m_bHomeReady = false;
    ComThinker::Think(m_pScene, ComExpert::PlanCard(1), [this](int index) { UserCardSelect(index); });
}

// Level 3 asks the expert directly, without ComThinker. Any level other than 0, 1 or 3 plays as
// level 2.
int GameManager::UserAutoChoice() {
    const int level = Opponent::UserAutoLevel();
    return level == 3   ? ComExpert::ChooseCard(1)
           : level == 0 ? ComAILevel0()
           : level == 1 ? ComAILevel1()
                        : ComAILevel2();
}

// Single entry for a chosen card, whether from a touch, auto-play or the computer. An empty hand
// returns without continuing the chain.
void GameManager::UserCardSelect(int index) {
    G* g = Gs();
    if (m_iUser == 1) g->m_bHomeReady = false;
    const int count = m_pHand->GetCardCount();
    if (count == 0) return;
    if (index < 0 || index >= count) // a bad index plays the first card instead of crashing
        index = 0;
    Card* card = m_pHand->GetCard(index);
    int slot = m_pFloor->FindSlot(card);
    RoundObservers::Notify(&RoundObserver::OnCardPlayed, int(m_iUser), card->m_iCardNum);
    auto done = [this, card] { onCompleteUserCardSelect(card); };
    if (m_iUser == 1)
        AddNode(CPae_CardSelectUserHand::create(card, slot, done), done);
    else
        AddNode(CPae_CardSelectComHand::create(card, slot, done), done);
}

// Routes the card by its flags, and the order matters: bonus cards and blanks are taken out first
// because neither is laid as a month card. A blank only triggers the deck flip, with m_iPutSlot
// still at -1. The remaining cases are three of a month, a two-card bomb and a plain card.
void GameManager::onCompleteUserCardSelect(Card* card) {
    if (card->m_bBonus) {
        UserSelectBonusCardPutDown(card);
    } else if (card->m_bBombCard) {
        auto turn = [this] { UserBadakCardTurn(); };
        AddNode(CPae_CardEmptyTable::create(card, turn), turn);
    } else if (card->m_bShakeBomb) {
        UserSelectThreeCardPutDown(card);
    } else if (card->m_bTwoBomb) {
        UserSelectSpecialBombCardPutDown(card);
    } else {
        UserSelectCardPutDown(card);
    }
    if (m_iUser == 1) m_pGameMain->fn_set_user_cardview(false);
}

// --- putting the card down --------------------------------------------------------------

void GameManager::UserSelectCardPutDown(Card* card) {
    int slot = m_pFloor->FindSlot(card);
    auto arrived = [this](Card* c, int) {
        // The slot found earlier only steers the flight. The slot that counts is the one AddCard
        // returns, and it is kept for the capture step.
        m_iPutSlot = m_pFloor->AddCard(c);
        auto turn = [this] { UserBadakCardTurn(); };
        AddNode(CPae_CardAddTable::create(m_iUser, c, m_iPutSlot, false, turn), turn);
    };
    AddNode(CPae_CardMoveToTableFromPlayerOwn::create(card, slot, arrived), [=] { arrived(card, slot); });
}

// Used for each card of a bomb in turn. As the cards share a month, m_iPutSlot ends as the slot of
// the last one landed, which is where the bomb effect plays and the capture is resolved.
void GameManager::LandOnFloor(Card* card, bool emphasis, Next next) {
    m_iPutSlot = m_pFloor->AddCard(card);
    AddNode(CPae_CardAddTable::create(m_iUser, card, m_iPutSlot, emphasis, next), next);
}

// Handles a card held with two more of its month. If the month is not on the floor it is a shake:
// the cards are shown and only this one is played. If it is there, all three go down as a bomb.
void GameManager::UserSelectThreeCardPutDown(Card* card) {
    const int month = card->m_iCardID;
    if (m_pFloor->FindSlotID(month) < 0) {
        // The second lookup passes the first result so that it finds the other card. Both give
        // card numbers for display; the cards stay in the hand.
        int first = m_pHand->GetCardNumCompare(month);
        int second = m_pHand->GetCardNumCompare(month, first);
        onShakeComplete(card, first, second);
        return;
    }
    m_iBombCount += 1;
    Board()->fn_check_shake(m_iUser);
    RoundObservers::Notify(&RoundObserver::OnSpecialEvent, int(m_iUser), RoundEventKind::Bomb);
    // The same call twice must give two different cards, so it relies on each call taking its card
    // out of the hand. Either may be null, and the landing steps below skip a missing one.
    Card* second = m_pHand->GetCardByCardID(month);
    Card* third = m_pHand->GetCardByCardID(month);
    for (Card* c : {second, third})
        if (c) RoundObservers::Notify(&RoundObserver::OnCardPlayed, int(m_iUser), c->m_iCardNum);
    // The cards land one after another, each starting from the callback of the one before. With
    // one card on the floor and three from the hand, the slot ends with four month cards, which
    // BadakSlotCardGet captures whole with one junk owed.
    auto land = [this, card, second, third] {
        LandOnFloor(card, true, [this, second, third] {
            auto landThird = [this, third] {
                if (third)
                    LandOnFloor(third, true, [this] { FinishBomb(2); });
                else
                    FinishBomb(2);
            };
            if (second)
                LandOnFloor(second, true, landThird);
            else
                landThird();
        });
    };
    AddNode(CPae_CardMoveUserHandBomb::create(card, second, third, land), land);
}

// Records the shake for the scale, then plays the card as a plain one once the effect has closed.
// The count is raised before CalcScale runs at the end of the turn.
void GameManager::onShakeComplete(Card* card, int first, int second) {
    m_iShakeCount += 1;
    Board()->fn_check_shake(m_iUser);
    RoundObservers::Notify(&RoundObserver::OnSpecialEvent, int(m_iUser), RoundEventKind::Shake);
    auto play = [this, card] { UserSelectCardPutDown(card); };
    AddLayer(CEffect_Shake::create(m_iUser, card->m_iCardNum, first, second, [play](int) { play(); }), play);
}

// The two-card form of a bomb: the chosen card and one other of its month land together, and a
// single blank makes up for the extra card.
void GameManager::UserSelectSpecialBombCardPutDown(Card* card) {
    m_iBombCount += 1;
    Board()->fn_check_shake(m_iUser);
    RoundObservers::Notify(&RoundObserver::OnSpecialEvent, int(m_iUser), RoundEventKind::Bomb);
    Card* other = m_pHand->GetCardByCardID(card->m_iCardID);
    if (other) RoundObservers::Notify(&RoundObserver::OnCardPlayed, int(m_iUser), other->m_iCardNum);
    auto land = [this, card, other] {
        LandOnFloor(card, true, [this, other] {
            if (other)
                LandOnFloor(other, true, [this] { FinishBomb(1); });
            else
                FinishBomb(1);
        });
    };
    AddNode(CPae_CardMoveUserHandBomb::create(card, nullptr, other, land), land);
}

// Blanks replace the extra cards a bomb used, so the hand still shrinks by one per turn: three
// cards out and two blanks in, or two out and one in. This keeps both players' hands running out
// in step, and HandEmpty is what marks the last turn.
void GameManager::FinishBomb(int blanks) {
    AddNode(CEffect_Bomb::create(m_iUser, m_iPutSlot, [] {}), nullptr);
    auto after = [this] { AfterBombAnnouncement(); };
    AddLayer(CEffect_Popup::create(kPopupBomb, m_iUser, [after](int) { after(); }), after);
    for (int i = 0; i < blanks; ++i) {
        Card* blank = Card::create(kBombBlank);
        if (!blank) continue;
        m_vBombBlanks.emplace_back(blank);
        blank->release(); // the creator's reference now lives in m_vBombBlanks
        m_pHand->AddCard(blank);
    }
}

// m_iTurnCount is raised only in UserTurnEnd, so 0 here means the player's first turn. A bomb then
// also earns event money, shown before the deck is flipped.
void GameManager::AfterBombAnnouncement() {
    auto turn = [this] { UserBadakCardTurn(); };
    if (m_iTurnCount != 0) {
        turn();
        return;
    }
    set_event_money(kFirstTurnEventUnits);
    ShowMoneyThen(kMoneyFirstBomb, turn);
}

// A bonus card goes straight to the pile and is replaced by a card from the deck, so the hand
// keeps its size. The player then receives one junk and starts the turn again instead of flipping
// the deck.
void GameManager::UserSelectBonusCardPutDown(Card* card) {
    auto arrived = [this, card] {
        m_pCaptured->AddCard(card);
        NotifyCapture(card);
        Card* drawn = m_pDeck->GetCard();
        if (!drawn) { // an empty deck gives nothing to draw; the junk is still owed
            ReceivePee();
            return;
        }
        auto toHand = [this](Card* c) { onToPlayerFromTable(c); };
        AddNode(CPae_CardMoveToPlayerOwnFromDeck::create(drawn, m_pHand->GetAddCardPoint(), m_iUser == 1, toHand),
                [=] { toHand(drawn); });
    };
    AddNode(CPae_CardMoveUserHandBonus::create(m_iUser, card, m_pCaptured->GetAddCardPoint(card), arrived), arrived);
}

void GameManager::onToPlayerFromTable(Card* card) {
    m_pHand->AddCard(card);
    if (m_iUser == 1) {
        m_pHand->SortCard();
        m_pHand->SetEnableCard();
    }
    // The drawn card may complete four of a month. A player who already chose to play on with one
    // is not asked again and simply goes on to the junk.
    if (m_bChongTongGo || !m_pHand->CheckChongTong()) {
        ReceivePee();
        return;
    }
    RoundObservers::Notify(&RoundObserver::OnSpecialEvent, int(m_iUser), RoundEventKind::FourOfAMonth);
    auto ask = [this] {
        auto answered = [this](int answer) {
            G* g = Gs();
            if (answer == 1) {
                // Playing on clears the round's marks for the four cards, then rejoins the normal
                // path, so the junk for the bonus card is still received.
                g->m_bChongTongEnd = false;
                g->m_iChongTongMonth = 0;
                m_bChongTongGo = true;
                ReceivePee();
            } else {
                g->m_iGameResult = 1;
                m_pGameMain->CheckGameOver();
            }
        };
        AddLayer(CPopup_Select_President::create(answered), [answered] { answered(ComRules::PresidentAnswer()); });
    };
    AddLayer(CEffect_President::create(0, 1, [ask](int) { ask(); }), ask);
}

// The reward for a bonus card played from the hand: at most one junk card, then the same player
// chooses again. If the opponent has no junk, nothing is carried over.
void GameManager::ReceivePee() {
    auto again = [this] { UserTurnStart(); };
    if (m_pOppCaptured->GetPeeCount() > 0) {
        if (Card* junk = m_pOppCaptured->GetPeeCard(1)) {
            StealCard(junk, again);
            return;
        }
    }
    again();
}

// --- the deck flip ------------------------------------------------------------------------

void GameManager::UserBadakCardTurn() {
    Card* card = m_pDeck->GetCard();
    if (!card) { // the deck's counts make this unreachable; resolve what lies there
        UserBadakCardGet();
        return;
    }
    // Applies to the computer only: if the flipped card would join the card just laid alone in its
    // slot, making the two of a kiss, it goes back to the deck and the next card is used, whatever
    // that is. With no next card the first one stays.
    if (m_iUser == 0 && !card->m_bBonus && m_iPutSlot >= 0 && m_pFloor->FindSlot(card) == m_iPutSlot &&
        MonthCount(m_iPutSlot) == 1) {
        if (Card* instead = m_pDeck->GetCard()) {
            m_pDeck->AddCard(card);
            card = instead;
        }
    }
    RoundObservers::Notify(&RoundObserver::OnCardTurned, int(m_iUser), card->m_iCardNum);
    auto turned = [this, card] {
        if (card->m_bBonus)
            UserBadakTurnBonusCardPutDown(card);
        else
            UserBadakTurnCardPutDown(card);
    };
    AddNode(CPae_CardTurnDeck::create(card, turned), turned);
}

// Mirrors the landing of a hand card but records m_iTurnSlot. Comparing it with m_iPutSlot later
// tells whether both cards fell on the same month.
void GameManager::UserBadakTurnCardPutDown(Card* card) {
    int slot = m_pFloor->FindSlot(card);
    auto arrived = [this](Card* c, int) {
        m_iTurnSlot = m_pFloor->AddCard(c);
        auto resolve = [this] { UserBadakCardGet(); };
        AddNode(CPae_CardAddTable::create(m_iUser, c, m_iTurnSlot, false, resolve), resolve);
    };
    AddNode(CPae_CardMoveToTableFromPlayerOwn::create(card, slot, arrived), [=] { arrived(card, slot); });
}

void GameManager::UserBadakTurnBonusCardPutDown(Card* card) {
    Snd()->fn_snd_table_bonus(m_iUser);
    auto again = [this] { UserBadakCardTurn(); };
    // After a blank there is no slot to lay the bonus on, so it is captured at once. Otherwise it
    // is placed on the slot of the played card and shares that slot's fate: captured with it, or
    // left there if the slot gets stuck.
    if (m_iPutSlot < 0) {
        ObtainCard(card, again);
        return;
    }
    auto arrived = [this, again](Card* c, int) {
        m_pFloor->AddCard(c, m_iPutSlot);
        AddNode(CPae_CardAddTable::create(m_iUser, c, m_iPutSlot, false, again), again);
    };
    AddNode(CPae_CardMoveToTableFromPlayerOwn::create(card, m_iPutSlot, arrived),
            [this, arrived, card] { arrived(card, m_iPutSlot); });
}

// --- capture resolution -------------------------------------------------------------------

void GameManager::UserBadakCardGet() {
    Next end = [this] { CheckFinalTurnRemainCard(); };
    if (m_iPutSlot >= 0 && m_iPutSlot == m_iTurnSlot) {
        BadakSlotCardCheckGet(m_iPutSlot, std::move(end));
    } else if (m_iPutSlot < 0) {
        if (m_iTurnSlot >= 0)
            BadakSlotCardGet(m_iTurnSlot, std::move(end));
        else
            end();
    } else {
        BadakSlotCardGet(m_iPutSlot, [this, end = std::move(end)]() mutable {
            if (m_iTurnSlot >= 0)
                BadakSlotCardGet(m_iTurnSlot, std::move(end));
            else
                end();
        });
    }
}

// Resolves a slot that got only one of the turn's two cards. Bonus cards are taken first, one per
// call, so they are captured even if a lone month card then stays. After that the month count
// decides: 1 stays, 2 are both taken, 3 need a choice, 4 are all taken.
void GameManager::BadakSlotCardGet(int slot, Next next) {
    if (Card* bonus = m_pFloor->GetBonusCard(slot)) {
        // Each bonus card earns one junk, except on the last turn when the hand is empty.
        if (!HandEmpty()) m_iStealPee += 1;
        ObtainCard(bonus, [this, slot, next = std::move(next)]() mutable { BadakSlotCardGet(slot, std::move(next)); });
        return;
    }
    const int n = MonthCount(slot);
    if (n <= 1) {
        next();
    } else if (n == 2) {
        BadakSlotCardAllGet(slot, std::move(next));
    } else if (n == 3) {
        BadakSlotCardSelect(slot, std::move(next));
    } else if (HandEmpty()) {
        BadakSlotCardAllGet(slot, std::move(next));
    } else {
        // Taking a full month earns one junk, and one more if this player had left it stuck. With
        // one bonus card on an own stuck slot that makes 1 + 1 + 1 = 3. The stuck owner is read
        // here, before the slot is emptied.
        m_iStealPee += 1;
        AddNode(CEffect_Star::create(m_iUser, slot, [] {}), nullptr);
        if (m_pFloor->GetBBukUser(slot) == m_iUser) {
            m_iStealPee += 1;
            RoundObservers::Notify(&RoundObserver::OnSpecialEvent, int(m_iUser), RoundEventKind::OwnStuck);
            ShowPopupThen(kPopupOwnStuck, [this, slot, next = std::move(next)]() mutable {
                BadakSlotCardAllGet(slot, std::move(next));
            });
        } else {
            BadakSlotCardAllGet(slot, std::move(next));
        }
    }
}

// Resolves a slot that received both the played and the flipped card. Two month cards mean the
// flip matched a lone card, three mean one was already there and the slot is stuck, four mean two
// were there.
void GameManager::BadakSlotCardCheckGet(int slot, Next next) {
    const int n = MonthCount(slot);
    const int b = m_pFloor->GetBonusCardCount(slot);
    if (n <= 1) {
        next();
        return;
    }
    if (n == 3) {
        if (HandEmpty()) {
            RoundObservers::Notify(&RoundObserver::OnSpecialEvent, int(m_iUser), RoundEventKind::LastCardStuck);
            LastTurnBBukCardGet(slot, std::move(next));
            return;
        }
        // A stuck slot keeps its cards, bonus cards included, and remembers who caused it. Whoever
        // completes the month later collects them through BadakSlotCardGet.
        m_iBBukCount += 1;
        Board()->fn_check_BBuk(m_iUser);
        m_pFloor->SetBBukUser(slot, m_iUser);
        RoundObservers::Notify(&RoundObserver::OnSpecialEvent, int(m_iUser), RoundEventKind::Stuck);
        StuckAnnouncement(std::move(next));
        return;
    }
    // n is 2 (kiss) or 4 (double pair).
    if (HandEmpty()) {
        BadakSlotCardAllGet(slot, std::move(next));
        return;
    }
    const bool kiss = n == 2;
    // One junk for the event and one for each bonus card in the slot: a kiss with one bonus on it
    // owes 2. The bonuses are counted here because BadakSlotCardAllGet takes them without adding
    // to the debt.
    m_iStealPee += b + 1;
    RoundObservers::Notify(&RoundObserver::OnSpecialEvent, int(m_iUser),
                           kiss ? RoundEventKind::Kiss : RoundEventKind::DoublePair);
    AddNode(CEffect_Star::create(m_iUser, slot, [] {}), nullptr);
    ShowPopupThen(kiss ? kPopupKiss : kPopupDoublePair, [this, slot, next, kiss] {
        auto take = [this, slot, next] { BadakSlotCardAllGet(slot, next); };
        if (m_iTurnCount != 0) {
            take();
            return;
        }
        set_event_money(kFirstTurnEventUnits);
        ShowMoneyThen(kiss ? kMoneyFirstKiss : kMoneyFirstDoublePair, take);
    });
}

// c is this player's stucks so far, including this one, and t the turns already finished. c = 1
// with t = 0 is a first-turn stuck, c = 2 with t = 1 two in a row, c = 3 with t = 2 three in a
// row. With c = 2 and t = 3 just the plain announcement is shown.
void GameManager::StuckAnnouncement(Next next) {
    const int c = m_iBBukCount, t = m_iTurnCount;
    auto endTurn = [this] { UserTurnEnd(); };
    // A third stuck drops next and goes directly to UserTurnEnd, so the sweep, junk and
    // combination checks are skipped.
    if (c >= 3) {
        RoundObservers::Notify(&RoundObserver::OnSpecialEvent, int(m_iUser), RoundEventKind::ThreeStucks);
        const bool inARow = c == 3 && t == 2;
        ShowPopupThen(inARow ? kPopupThreeStucksInARow : kPopupThirdStuck, [this, inARow, endTurn] {
            ShowMoneyThen(inARow ? kMoneyThreeStucksInARow : kMoneyThirdStuck, endTurn);
        });
    } else if (c == 2 && t == 1) {
        set_event_money(kTwoStucksUnits);
        ShowPopupThen(kPopupTwoStucksInARow, [this, next] { ShowMoneyThen(kMoneyTwoStucks, next); });
    } else if (c == 1 && t == 0) {
        set_event_money(kFirstTurnEventUnits);
        ShowPopupThen(kPopupFirstStuck, [this, next] { ShowMoneyThen(kMoneyFirstStuck, next); });
    } else {
        ShowPopupThen(kPopupStuck, next);
    }
}

// On the last turn a stuck slot is partly captured. Bonus cards go first, so that index 0 is a
// month card; then index 0 is taken twice, as the rest move down after each removal. Of three
// month cards, one stays on the floor.
void GameManager::LastTurnBBukCardGet(int slot, Next next) {
    if (Card* bonus = m_pFloor->GetBonusCard(slot)) {
        ObtainCard(bonus,
                   [this, slot, next = std::move(next)]() mutable { LastTurnBBukCardGet(slot, std::move(next)); });
        return;
    }
    BadakSlotCardGetBySelectIndex(slot, 0, [this, slot, next = std::move(next)]() mutable {
        BadakSlotCardGetBySelectIndex(slot, 0, std::move(next));
    });
}

// Card 33 is asked about (or decided) while it still lies on the floor.
void GameManager::Decide33(Card* card, Next next) {
    if (card->m_iCardNum != kCard33) {
        next();
        return;
    }
    // Only a user playing by hand is asked. If the popup cannot be made, the rule's default answer
    // is used, so the chain never waits for a reply that cannot come.
    if (m_iUser == 1 && !Gs()->m_bAutoPlay) {
        auto answered = [card, next](int answer) {
            SetCard33(card, answer == 1);
            next();
        };
        AddLayer(CPopup_Select_DPi::create(answered), [answered] { answered(ComRules::DoubleJunkAnswer()); });
        return;
    }
    if (ExpertDecides(m_iUser)) {
        ComThinker::Think(m_pScene, ComExpert::PlanCard33(m_iUser), [card, next](int junk) {
            SetCard33(card, junk == 1);
            next();
        });
        return;
    }
    SetCard33(card, ComRules::DoubleJunkAnswer() == 1);
    next();
}

// Takes one card from a slot and then runs next. An index with no card just continues, which keeps
// the capture chain from stalling.
void GameManager::TakeAt(int slot, int index, Next next) {
    Card* card = m_pFloor->GetCardReference(slot, index);
    if (!card) {
        next();
        return;
    }
    // Only card 33 waits for a decision; any other is taken at once, without wrapping next.
    if (card->m_iCardNum != kCard33) {
        TakeNow(slot, index, std::move(next));
        return;
    }
    Decide33(card, [this, slot, index, next = std::move(next)]() mutable { TakeNow(slot, index, std::move(next)); });
}

// Unlike the reference lookup in TakeAt, this GetCard removes the card from the floor, so it must
// run after the decision on card 33 and just before the flight to the pile.
void GameManager::TakeNow(int slot, int index, Next next) {
    Card* taken = m_pFloor->GetCard(slot, index);
    if (taken)
        ObtainCard(taken, std::move(next));
    else
        next();
}

// Empties a slot by taking index 0 until nothing is left, bonus cards included. Each card waits
// for the flight of the one before.
void GameManager::BadakSlotCardAllGet(int slot, Next next) {
    if (m_pFloor->GetCardCount(slot) == 0) {
        next();
        return;
    }
    if (m_allGet.pending) { // nested: each continuation runs once and hands its own on
        TakeAt(slot, 0, [this, slot, next = std::move(next)]() mutable { BadakSlotCardAllGet(slot, std::move(next)); });
        return;
    }
    // The continuation waits here while the slot's cards are taken one by one.
    m_allGet = {true, slot, std::move(next)};
    TakeAt(slot, 0, [this] { ContinueAllGet(); });
}

void GameManager::ContinueAllGet() {
    const int slot = m_allGet.slot;
    if (m_pFloor->GetCardCount(slot) == 0) {
        // The continuation is moved out and pending cleared before it runs, because it may start
        // emptying the second slot of the turn and needs m_allGet for that.
        Next next = std::move(m_allGet.next);
        m_allGet.pending = false;
        next();
        return;
    }
    TakeAt(slot, 0, [this] { ContinueAllGet(); });
}

// Called with three month cards and no bonus cards left in the slot: indexes 0 and 1 were on the
// floor, and the last is the card that just arrived. One of the first two goes with it and the
// other stays.
void GameManager::BadakSlotCardSelect(int slot, Next next) {
    Card* a = m_pFloor->GetCardReference(slot, 0);
    Card* b = m_pFloor->GetCardReference(slot, 1);
    auto take = [this, slot, next](int index) { BadakSlotCardSelectCommon(slot, index, next); };
    if (!a || !b) {
        take(0);
        return;
    }
    // Two junk cards need no question: the one worth more is taken, and a tie takes index 1.
    // Values 2 and 1 give index 0, values 1 and 1 give index 1.
    if (a->m_bPee && b->m_bPee) {
        take(a->m_iPeeCount > b->m_iPeeCount ? 0 : 1);
        return;
    }
    if (m_iUser == 1 && !Gs()->m_bAutoPlay) {
        auto answered = [take](int answer) { take(answer == 1 ? 0 : 1); };
        const int fallback = ComRules::FloorCardAnswer(a, b);
        AddLayer(CPopup_Select_Card::create(a->m_iCardNum, b->m_iCardNum, answered),
                 [answered, fallback] { answered(fallback); });
        return;
    }
    if (ExpertDecides(m_iUser)) {
        ComThinker::Think(m_pScene, ComExpert::PlanFloorCard(slot, m_iUser), take);
        return;
    }
    take(ComRules::ChooseFloorCard(a, b));
}

// The arriving card is taken first because it is last in the slot: removing index 2 leaves 0 and 1
// in place, so the chosen index is still right for the second take.
void GameManager::BadakSlotCardSelectCommon(int slot, int index, Next next) {
    const int last = m_pFloor->GetCardCount(slot) - 1;
    TakeAt(slot, last, [this, slot, index, next = std::move(next)]() mutable {
        BadakSlotCardGetBySelectIndex(slot, index, std::move(next));
    });
}

void GameManager::BadakSlotCardGetBySelectIndex(int slot, int index, Next next) {
    TakeAt(slot, index, std::move(next));
}

// --- turn end -------------------------------------------------------------------------------

void GameManager::CheckFinalTurnRemainCard() {
    if (HandEmpty() && m_iUser != Gs()->m_i현재게임선) {
        CollectDeckCard();
        return;
    }
    CheckSSakssl();
}

// Turns and captures one deck card per pass and calls itself from the filing callback until the
// deck is empty, then rejoins the normal end of the turn.
void GameManager::CollectDeckCard() {
    Card* card = m_pDeck->GetCard();
    if (!card) {
        CheckSSakssl();
        return;
    }
    RoundObservers::Notify(&RoundObserver::OnCardTurned, int(m_iUser), card->m_iCardNum);
    auto obtain = [this, card] { ObtainCard(card, [this] { CollectDeckCard(); }); };
    AddNode(CPae_CardTurnDeck::create(card, obtain), obtain);
}

// An empty floor earns one junk, but not on the last turn. It is tested after the captures of both
// slots, and before the debt is collected so that this junk is included.
void GameManager::CheckSSakssl() {
    auto next = [this] { CheckReceivePee(); };
    if (m_pFloor->GetCardCount() == 0 && !HandEmpty()) {
        m_iStealPee += 1;
        RoundObservers::Notify(&RoundObserver::OnSpecialEvent, int(m_iUser), RoundEventKind::CleanSweep);
        ShowPopupThen(kPopupCleanSweep, next);
        return;
    }
    next();
}

// Pays off the junk owed card by card, counting each card's value. With 3 owed, a card worth 2
// leaves 1 and another pass follows; with 1 owed, a card worth 2 leaves -1 and it stops. If the
// opponent runs out, the rest is dropped, as the next turn starts from 0.
void GameManager::CheckReceivePee() {
    if (m_iStealPee > 0 && m_pOppCaptured->GetPeeCount() > 0) {
        if (Card* junk = m_pOppCaptured->GetPeeCard(m_iStealPee)) {
            const int value = junk->m_iPeeCount;
            StealCard(junk, [this, value] {
                m_iStealPee -= value;
                if (m_iStealPee > 0)
                    CheckReceivePee();
                else
                    CheckGwang();
            });
            return;
        }
    }
    CheckGwang();
}

// Each flag is announced once per round. The flag is set before the popup starts, and an already
// shown combination just passes control on, so the checks can run in full every turn.
void GameManager::ShowCombination(ShownFlag flag, int kind, Next next) {
    if (m_bShown[flag]) {
        next();
        return;
    }
    m_bShown[flag] = true;
    ShowPopupThen(kind, next);
}

void GameManager::ShowAlert(ShownFlag flag, int kind, Next next) {
    if (m_bShown[flag]) {
        next();
        return;
    }
    m_bShown[flag] = true;
    AddNode(CEffect_Alert::create(m_iUser, kind, next), next);
}

// First of the chained combination checks. Every count has its own flag, so a pile that grows from
// three to four is announced again, and three including the FindBiGwang card is a separate
// announcement.
void GameManager::CheckGwang() {
    auto next = [this] { CheckGodori(); };
    switch (m_pCaptured->GetGwangCount()) {
    case 3:
        if (m_pCaptured->FindBiGwang())
            ShowCombination(kShownGwang3Bi, 14, next);
        else
            ShowCombination(kShownGwang3, 15, next);
        break;
    case 4:
        ShowCombination(kShownGwang4, 16, next);
        break;
    case 5:
        ShowCombination(kShownGwang5, 17, next);
        break;
    default:
        next();
    }
}

void GameManager::CheckGodori() {
    auto next = [this] { CheckHongDan(); };
    if (m_pCaptured->GetGodoriCount() >= 3)
        ShowCombination(kShownGodori, 21, next);
    else
        next();
}

void GameManager::CheckHongDan() {
    auto next = [this] { CheckChungDan(); };
    if (m_pCaptured->GetHongDanCount() >= 3)
        ShowCombination(kShownHongDan, 18, next);
    else
        next();
}

void GameManager::CheckChungDan() {
    auto next = [this] { CheckChoDan(); };
    if (m_pCaptured->GetChungDanCount() >= 3)
        ShowCombination(kShownChungDan, 19, next);
    else
        next();
}

void GameManager::CheckChoDan() {
    auto next = [this] { CheckGodoriBisang(); };
    if (m_pCaptured->GetChoDanCount() >= 3)
        ShowCombination(kShownChoDan, 20, next);
    else
        next();
}

// The warnings come after the completed sets. One is shown when this player has exactly two cards
// of a set and the opponent none; a single card in the opponent's pile suppresses it.
void GameManager::CheckGodoriBisang() {
    auto next = [this] { CheckHongDanBisang(); };
    if (m_pCaptured->GetGodoriCount() == 2 && m_pOppCaptured->GetGodoriCount() == 0)
        ShowAlert(kAlertGodori, 4, next);
    else
        next();
}

void GameManager::CheckHongDanBisang() {
    auto next = [this] { CheckChungDanBisang(); };
    if (m_pCaptured->GetHongDanCount() == 2 && m_pOppCaptured->GetHongDanCount() == 0)
        ShowAlert(kAlertHongDan, 1, next);
    else
        next();
}

void GameManager::CheckChungDanBisang() {
    auto next = [this] { CheckChoDanBisang(); };
    if (m_pCaptured->GetChungDanCount() == 2 && m_pOppCaptured->GetChungDanCount() == 0)
        ShowAlert(kAlertChungDan, 2, next);
    else
        next();
}

void GameManager::CheckChoDanBisang() {
    auto next = [this] { UserTurnEnd(); };
    if (m_pCaptured->GetChoDanCount() == 2 && m_pOppCaptured->GetChoDanCount() == 0)
        ShowAlert(kAlertChoDan, 3, next);
    else
        next();
}

// Closes the turn. The mission is checked before CalcScale, which reads its state, and the floor
// slots are rearranged only now, when no capture still refers to them by index. GameTurnEnd comes
// last, after the mission popup if the mission changed.
void GameManager::UserTurnEnd() {
    MissionManager* mission = MissionManager::GetInstance();
    mission->CheckMission();
    m_pCaptured->SetScoreInfo();
    m_pOppCaptured->SetScoreInfo();
    CalcScale();
    // Raised after all captures are resolved, so during a turn the count still means turns
    // completed, as the first-turn rewards and the stuck rules expect.
    m_iTurnCount += 1;
    m_pFloor->ReArrangeSlot();
    RoundObservers::Notify(&RoundObserver::OnTurnEnd, int(m_iUser));
    auto finish = [this] {
        Board()->fn_check_mission(1);
        Board()->fn_check_mission(0);
        m_pGameMain->GameTurnEnd();
    };
    if (!mission->m_bChanged) {
        finish();
        return;
    }
    m_pScene->SetMissionBoxVisible(false);
    if (mission->m_bComplete && mission->m_bUserAll)
        Snd()->fn_snd_mission_success();
    else
        Snd()->fn_snd_popup();
    auto closed = [this, finish] {
        m_pScene->SetMissionBoxVisible(true);
        finish();
    };
    AddLayer(CPopup_Mission::create(true, [closed](int) { closed(); }), closed);
}

// Recomputes the total multiplier from the current counts and flags, and keeps each factor
// separately so that Outcome can report how the total came about. Without an active mission its
// reported factor is 1.
void GameManager::CalcScale() {
    G* g = Gs();
    ScaleFactors f = ComputeScaleFactors(g->m_iNagariCount, m_iShakeCount, m_iBombCount, m_iGoCount, m_bMungBak,
                                         m_bGwangBak, m_bPeeBak, m_bGoBak);
    m_iNagariScale = f.nagari;
    m_iShakeScale = f.shake;
    m_iBombScale = f.bomb;
    m_iMungScale = f.mung;
    m_iGoScale = f.go;
    m_iGwangBakScale = f.gwangBak;
    m_iPeeBakScale = f.peeBak;
    m_iGoBakScale = f.goBak;
    MissionManager* mission = MissionManager::GetInstance();
    m_bMissionScaled = mission->m_bActive;
    m_lMissionScale = m_bMissionScaled ? mission->GetScale(m_iUser) : 1;
    m_lScale = ComputeScale(f, mission->m_bActive, mission->GetScale(m_iUser));
}

// A snapshot of this player's result from the stored fields; nothing is recalculated, so the
// scales are those of the last CalcScale.
RoundOutcome GameManager::Outcome() const {
    RoundOutcome o;
    o.score = m_iScore;
    o.turnCount = m_iTurnCount;
    o.scale = m_lScale;
    o.gwangBak = m_bGwangBak;
    o.goBak = m_bGoBak;
    o.mungBak = m_bMungBak;
    o.peeBak = m_bPeeBak;
    // The pile is missing until init_game_manager has found the card slots; the point details then
    // keep their defaults.
    if (m_pCaptured) {
        const PileScore s = m_pCaptured->GetPileScore();
        // Both this list and the factors below are filled by position, so their order must follow
        // the fields of ScoreParts and ScaleParts. s.pee is the junk part of the pile score, while
        // the last entry is the junk count itself.
        o.points = ScoreParts{s.gwang,    s.ten,    s.godori, s.five,     s.hongDan,
                              s.chungDan, s.choDan, s.pee,    m_iGoCount, m_pCaptured->GetPeeCount()};
    }
    o.factors =
        ScaleParts{m_iGoCount,   m_iGoScale,    m_iShakeScale,  m_iBombScale,     m_iPeeBakScale, m_iGwangBakScale,
                   m_iMungScale, m_iGoBakScale, m_iNagariScale, m_bMissionScaled, m_lMissionScale};
    return o;
}
