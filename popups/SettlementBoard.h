// The settlement explained: the winner's points by kind, the score, each factor of the
// multiplier by name, the stake and the amount, all read from the settlement as it was paid.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "economy/G.h"

namespace eng {
class Node;
}

namespace SettlementBoard {

struct Line {
    std::string name;
    std::string value; // as shown
    int64_t number;    // points, factor or money
};

struct Lines {
    std::vector<Line> points;  // kinds that scored, the fixed score of a special end, then "점수"
    std::vector<Line> factors; // every factor of the multiplier, then "배수"
    std::vector<Line> money;   // "점당", "금액" and, when the loser could not pay it all, "받은 금액"
};

Lines Describe(const Settlement& s, const G& g);

// The board as a node centred at (480, centreY) in design coordinates, added to parent.
eng::Node* Make(eng::Node* parent, const Settlement& s, float centreY);

} // namespace SettlementBoard
