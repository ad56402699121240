// How strong the computer plays, as the player chose it on the desktop. The choice lives in
// the desktop settings file, never in the record, so the record's layout stays as it is.
#pragma once
#include <string_view>

namespace Opponent {

enum class Strength {
    Basic,  // "기본": the level each round sets (0)
    Normal, // "보통": level 2 for every card played
    Expert, // "고수": the searching expert decides the computer's cards and Go/Stop
};

constexpr const char* kSettingKey = "opponent";

// The stored choice; Basic when absent or not one of the known names.
Strength Stored();
// Stores the choice; false when the settings file could not be written.
bool Store(Strength strength);

// The computer's card-choice level for a round under this strength, or -1 to keep the level
// the round was given.
int ComLevel(Strength strength);

std::string_view Name(Strength strength);

// The policy of the user's auto-play (0, 1, 2 or 3 the expert); -1 restores the usual one:
// level 2, or the expert when the stored strength is the expert.
void SetUserAutoLevel(int level);
int UserAutoLevel();

} // namespace Opponent
