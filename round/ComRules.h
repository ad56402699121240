// The computer player's decisions that are not a choice of hand card. The user's auto-play
// and any driver answering the user's popups like the computer use the same rules.
#pragma once

class Card;
class UserClosedSlot;
class UserOpenedSlot;
class BadakOpenedSlot;

namespace ComRules {

// The hand card to play, as an index into the hand (0 for an empty hand). The hand's marks
// must have been refreshed for this turn (UserClosedSlot::SetEnableCard).
// Level 0: uniformly at random. Level 1: the first card matching the floor.
int ChooseCardLevel0(UserClosedSlot* hand);
int ChooseCardLevel1(UserClosedSlot* hand);
// Level 2: junk-taking plays first while the opponent has junk, then the first match, then
// the least useful discard.
int ChooseCardLevel2(UserClosedSlot* hand, BadakOpenedSlot* floor, UserOpenedSlot* opponentPile);

// Go (true) or Stop, looking only at the opponent's score: below 4 go, 4 a coin toss, 5+ stop.
bool DecideGo(int opponentScore);
// Answer for the Go/Stop popup (1 Go, 0 Stop).
int GoStopAnswer(int opponentScore);
// Four of a month in hand: stop and win (answer 0 of the popup).
int PresidentAnswer();
// Card 33 is always used as double junk (answer 1 of the popup).
int DoubleJunkAnswer();
// Which of the two floor cards of a slot to take: 0 = the first (A), 1 = the second (B).
int ChooseFloorCard(const Card* a, const Card* b);
// The floor choice as the card-choice popup's answer (1 takes A, 0 takes B).
int FloorCardAnswer(const Card* a, const Card* b);

} // namespace ComRules
