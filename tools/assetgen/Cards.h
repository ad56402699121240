// The card pictures: the 48 month faces, the bonus cards, the bomb blank and the back.
#pragma once

#include "tools/assetgen/AssetTable.h"

#include <cairo.h>

namespace assetgen {

// Face of card `job.index` (1..52) on a cleared surface of 204 × 316.
void paintCardFace(cairo_t* cr, const PictureJob& job);

// The card back in the job's colour.
void paintCardBack(cairo_t* cr, const PictureJob& job);

} // namespace assetgen
