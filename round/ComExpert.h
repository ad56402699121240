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

} // namespace ComExpert
