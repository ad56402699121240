// The pixel size of a picture file from its header, without decoding it.
#pragma once
#include <string>

namespace eng::backend {

// PNG and JPEG by their headers, anything else by decoding. False if unreadable.
bool readImageSize(const std::string& fullPath, int& width, int& height);

} // namespace eng::backend
