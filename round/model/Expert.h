// The expert: chooses from what its player may see by sampling the hidden cards (the
// opponent's hand and the deck order) consistently with it, playing every sample out on the
// model with the fast policy, and taking the choice worth the most money on average.
#pragma once
#include <cstdint>

#include "round/model/Playout.h"

namespace model {

struct ExpertBudget {
    int samples = 48; // hidden deals tried per choice (the same deals for every choice)
};

// `view` is the position as the mover sees it: its own hand, the floor, both piles and
// counts. The opponent's hand and the deck in it are ignored; `unseen` are the cards that can
// be in them (the opponent's bomb blanks, which are public, stay in view.hand).
int ExpertCard(const Position& view, CardSet unseen, const ExpertBudget& budget, uint64_t seed);
bool ExpertGo(const Position& view, CardSet unseen, const ExpertBudget& budget, uint64_t seed);

} // namespace model
