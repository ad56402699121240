// The pixel size of a picture file from its header, and its decoding, for the two formats the
// assets use. Nothing else is handed to a decoder: a damaged or foreign file is refused at its
// header instead of being tried by every decoder the picture library knows.
#pragma once
#include <string>

struct SDL_Surface;

namespace eng::backend {

// Far above the largest picture of the game, far below what would stall a run or exhaust memory.
constexpr long long kMaxPictureBytes = 32LL << 20;
constexpr int kMaxPictureSide = 8192;
constexpr long long kMaxPicturePixels = 16LL << 20;

enum class PictureFormat { Png, Jpeg };

struct PictureInfo {
    PictureFormat format = PictureFormat::Png;
    int width = 0, height = 0;
};

// PNG or JPEG within the limits, by its header; otherwise false and, if asked, why.
bool readPictureInfo(const std::string& fullPath, PictureInfo& info, std::string* why = nullptr);
bool readImageSize(const std::string& fullPath, int& width, int& height);

// The decoded pixels of a picture readPictureInfo accepts, with the decoder of its format only;
// null (and why) otherwise, or when the pixels do not match the header. The caller frees it.
SDL_Surface* decodePicture(const std::string& fullPath, std::string& why);

} // namespace eng::backend
