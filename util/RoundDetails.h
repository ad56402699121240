// The "자세한 정보" option: the added explanations of a round (settlement breakdown, Stop's
// money, deck and hand counts, last cards marked, exact junk counts). Kept beside the record
// in the desktop settings; on unless the player turned it off.
#pragma once

namespace RoundDetails {

constexpr const char* kKey = "details";

bool Shown();
// Stores the choice at once; false when it could not be written.
bool SetShown(bool on);

} // namespace RoundDetails
