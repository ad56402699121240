// A contact sheet of the generated card pictures, for looking at all faces at once.
#pragma once

#include <string>
#include <vector>

namespace assetgen {

// Lays out "qmImage/card/01.png" … "52.png" and "back1.png" under `root` at `scale` in rows
// of eight (two months a row) and writes the sheet to `out`. False when a card is missing.
bool writeCardSheet(const std::string& root, const std::string& out, double scale);

// Lays out any pictures (PNG) at `scale` in rows of `columns`, each in a cell as large as the
// largest picture, on a grey ground; for looking over generated art. False when one is missing.
bool writeMontage(const std::vector<std::string>& files, const std::string& out, double scale, int columns);

} // namespace assetgen
