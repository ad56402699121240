/*
 * Reads a picture's format and size from its header and hands the file to a decoder only when both
 * are acceptable. readPictureInfo tells PNG from JPEG by the leading bytes, lets pngSize or
 * jpegSize find the size and applies the limits; readImageSize is a shorthand for it.
 * decodePicture runs the same check first, then opens the file anew for the one matching SDL_image
 * decoder and compares the result with the header.
 */
#include "engine/backend/ImageSize.h"

#include <SDL.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#include "engine/backend/ImageLibrary.h"

namespace eng::backend {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The top byte is widened first: 0x89 << 24 does not fit a signed int.
uint32_t be32(const unsigned char* p) { return (uint32_t)p[0] << 24 | (uint32_t)p[1] << 16 | p[2] << 8 | p[3]; }
int be16(const unsigned char* p) { return p[0] << 8 | p[1]; }

bool pngSize(const unsigned char* head, size_t got, int& w, int& h) {
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // 24 bytes hold the signature (8), the first chunk's length (4) and type (4), then width and
    // height (4 each).
    if (got < 24 || std::memcmp(head, sig, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    uint32_t pw = be32(head + 16), ph = be32(head + 20);
    // Refuses what would turn negative in the casts to int.
    if (pw == 0 || ph == 0 || pw > 0x7FFFFFFF || ph > 0x7FFFFFFF) return false;
    w = (int)pw;
    h = (int)ph;
    return true;
}

// Walks the marker segments up to the first start-of-frame, which holds the size.
bool jpegSize(std::FILE* f, int& w, int& h) {
    // Skips the FF D8 at the start; the caller has read beyond it, so the seek is absolute.
    if (std::fseek(f, 2, SEEK_SET) != 0) return false;
    while (true) {
        int c = std::fgetc(f);
        if (c != 0xFF) return false;
        int marker;
        do
            marker = std::fgetc(f);
        while (marker == 0xFF);
        if (marker == EOF) return false;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue; // no length
        if (marker == 0xD9 || marker == 0xDA) return false;                 // end or scan data first
        unsigned char len[2];
        if (std::fread(len, 1, 2, f) != 2) return false;
        int length = be16(len);
        if (length < 2) return false;
        // C0 to CF start a frame, except C4 (Huffman tables), C8 (reserved) and CC (arithmetic
        // coding tables).
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            unsigned char frame[5];
            // The length counts its own two bytes, so 7 covers the five read here: precision,
            // height, width. After the precision, 01 E0 02 80 gives h = 480 and w = 640.
            if (length < 7 || std::fread(frame, 1, 5, f) != 5) return false;
            h = be16(frame + 1);
            w = be16(frame + 3);
            return w > 0 && h > 0;
        }
        if (std::fseek(f, length - 2, SEEK_CUR) != 0) return false;
    }
}

// Both sides may pass and the area still fail: 4096 x 4096 is just allowed, 8192 x 4096 is not.
bool withinLimits(int w, int h) {
    return w > 0 && h > 0 && w <= kMaxPictureSide && h <= kMaxPictureSide &&
           static_cast<long long>(w) * h <= kMaxPicturePixels;
}

} // namespace

bool readPictureInfo(const std::string& fullPath, PictureInfo& info, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    File f(std::fopen(fullPath.c_str(), "rb"));
    if (!f) return fail(std::strerror(errno));
    if (std::fseek(f.get(), 0, SEEK_END) != 0) return fail("cannot be read");
    const long bytes = std::ftell(f.get());
    if (bytes < 0 || std::fseek(f.get(), 0, SEEK_SET) != 0) return fail("cannot be read");
    if (bytes > kMaxPictureBytes) return fail("larger than any picture of the game");
    unsigned char head[24];
    const size_t got = std::fread(head, 1, sizeof head, f.get());
    int w = 0, h = 0;
    if (got >= 8 && head[0] == 0x89 && head[1] == 'P') {
        if (!pngSize(head, got, w, h)) return fail("a damaged PNG header");
        info.format = PictureFormat::Png;
    } else if (got >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF) {
        if (!jpegSize(f.get(), w, h)) return fail("a damaged JPEG header");
        info.format = PictureFormat::Jpeg;
    } else {
        return fail("neither PNG nor JPEG");
    }
    if (!withinLimits(w, h)) return fail("more pixels than any picture of the game");
    info.width = w;
    info.height = h;
    return true;
}

bool readImageSize(const std::string& fullPath, int& width, int& height) {
    PictureInfo info;
    if (!readPictureInfo(fullPath, info)) return false;
    width = info.width;
    height = info.height;
    return true;
}

SDL_Surface* decodePicture(const std::string& fullPath, std::string& why) {
    PictureInfo info;
    if (!readPictureInfo(fullPath, info, &why)) return nullptr;
    const ImageLibrary* img = imageLibrary();
    if (!img) {
        why = "no picture library";
        return nullptr;
    }
    SDL_RWops* rw = SDL_RWFromFile(fullPath.c_str(), "rb");
    if (!rw) {
        why = SDL_GetError();
        return nullptr;
    }
    SDL_Surface* s = info.format == PictureFormat::Png ? img->loadPNG(rw) : img->loadJPG(rw);
    // The loaders leave the stream open, so it is closed here whether or not they succeeded.
    SDL_RWclose(rw);
    if (!s) {
        why = IMG_GetError();
        return nullptr;
    }
    // The limits were applied to the header's size; a surface of another size was never held
    // against them.
    if (s->w != info.width || s->h != info.height) {
        SDL_FreeSurface(s);
        why = "its pixels do not match its header";
        return nullptr;
    }
    return s;
}

} // namespace eng::backend
