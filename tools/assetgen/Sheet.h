// A contact sheet of the generated card pictures, for looking at all faces at once.
#pragma once

#include <string>

namespace assetgen {

// Lays out "qmImage/card/01.png" … "52.png" and "back1.png" under `root` at `scale` in rows
// of eight (two months a row) and writes the sheet to `out`. False when a card is missing.
bool writeCardSheet(const std::string& root, const std::string& out, double scale);

} // namespace assetgen
