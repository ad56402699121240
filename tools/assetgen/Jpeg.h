// JPEG output for the pictures named ".jpg" (Cairo itself writes only PNG).
#pragma once

#include <cairo.h>
#include <string>

namespace assetgen {

// Writes an ARGB32 surface as a baseline JPEG (alpha dropped). Returns false on failure.
bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality);

} // namespace assetgen
