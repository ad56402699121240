// The computer player's decisions that are not a choice of hand card. The user's auto-play
// and any driver answering the user's popups like the computer use the same rules.
#pragma once

class Card;

namespace ComRules {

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
