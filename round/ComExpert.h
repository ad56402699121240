// The expert computer in the game: what the computer may see of the live round, handed to the
// model's search. It reads its own hand, the floor, both piles, the counts and the public marks;
// never the user's cards nor the deck order.
#pragma once
#include <functional>

#include "round/model/Reading.h"

namespace ComExpert {

// A decision taken in two halves, so that the thinking may run off the main thread or in
// slices. Planning reads the live round (main thread only) and draws the decision's random
// numbers there, so a game's random sequence is the same wherever the thinking runs. `think`
// tries up to `deals` more hidden deals and returns true once the answer is in `answer`; it
// touches nothing of the game and may run on any thread, one call at a time. The answer is the
// same however the deals are split. When `think` is empty, `answer` is final.
struct Plan {
    int answer = 0;
    std::function<bool(int deals, int& answer)> think;
};
int Settle(const Plan& plan); // the answer, thought in place

// The index in the hand of player (0 computer, 1 user) of the card the expert would play there,
// from what that player sees. Advice for the user is not a decision of the game: untimed.
Plan PlanCard(int player, bool timed = true);
// Go (1) or Stop (0) for player.
Plan PlanGo(int player = 0);
// In the middle of player's turn, when the place `slot` of the floor holds two cards of a month
// and the card that came to them: which of the two to take, 0 the first or 1 the second (as
// ComRules::ChooseFloorCard answers).
Plan PlanFloorCard(int slot, int player);
// Card 33 lying on the floor, about to be taken by player: 1 to take it as double junk, 0 as
// an animal.
Plan PlanCard33(int player);

// The expert reads its opponent from the plays it has seen over the rounds of a run; this
// forgets them, so the next round is judged as if it were the first.
void ForgetPlayers();
// The two players change seats: what was read of each follows the player.
void SwapSeats();
// A round the expert plays in is starting: it reads the plays from the first.
void RoundStarts();
// What the plays of player (0 computer, 1 user) told so far.
const model::Reading& ReadingOf(int player);

// The same, thought in place.
int ChooseCard(int player = 0);
bool DecideGo(int player = 0);
int ChooseFloorCard(int slot, int player = 0);
bool Card33AsJunk(int player = 0);

} // namespace ComExpert
