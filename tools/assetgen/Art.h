// Placeholder drawings, one per kind of picture in the asset table.
#pragma once

#include "tools/assetgen/AssetTable.h"

#include <cairo.h>

namespace assetgen {

// Paints the job onto a cleared ARGB surface of the job's size.
void paintPicture(cairo_t* cr, cairo_surface_t* surface, const PictureJob& job);

} // namespace assetgen
