// Model positions laid out by hand for the expert's tests: each helper lays its cards and
// returns them as cards seen, so a fixture can tell what is left unseen.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "round/model/RoundModel.h"

namespace laid {

using Cards = std::initializer_list<int>;

// The floor's places in order, from place 0.
inline model::CardSet Floor(model::Position& v, std::initializer_list<Cards> places) {
    model::CardSet seen = 0;
    int place = 0;
    for (const Cards& cards : places) {
        for (int c : cards) {
            v.floor[place][v.floorN[place]++] = uint8_t(c);
            seen |= model::Bit(c);
        }
        ++place;
    }
    return seen;
}

inline model::CardSet Pile(model::Side& side, Cards cards) {
    model::CardSet seen = 0;
    for (int c : cards) {
        side.pile.Add(c);
        seen |= model::Bit(c);
    }
    return seen;
}

inline model::CardSet Hand(model::Position& v, int player, Cards cards) {
    model::CardSet seen = 0;
    for (int c : cards) {
        v.hand[player][v.handN[player]++] = uint8_t(c);
        seen |= model::Bit(c);
    }
    return seen;
}

// The cards of the 48 not seen.
inline model::CardSet UnseenOf48(model::CardSet seen) {
    model::CardSet unseen = 0;
    for (int c = 1; c <= 48; ++c)
        if (!(seen & model::Bit(c))) unseen |= model::Bit(c);
    return unseen;
}

} // namespace laid
