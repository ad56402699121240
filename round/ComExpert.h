// The expert computer in the game: what the computer may see of the live round, handed to the
// model's search. It reads its own hand, the floor, both piles, the counts and the public marks;
// never the user's cards nor the deck order.
#pragma once

namespace ComExpert {

// The index in the hand of player (0 computer, 1 user) of the card the expert would play there,
// from what that player sees.
int ChooseCard(int player = 0);
// Go (true) or Stop for the computer.
bool DecideGo();
// In the middle of player's turn, when the place `slot` of the floor holds two cards of a month
// and the card that came to them: which of the two to take, 0 the first or 1 the second (as
// ComRules::ChooseFloorCard answers).
int ChooseFloorCard(int slot, int player = 0);
// Card 33 lying on the floor, about to be taken by player: true to take it as double junk,
// false as an animal.
bool Card33AsJunk(int player = 0);

} // namespace ComExpert
