/*
 * Encodes a Cairo image surface as an RGB JPEG through libjpeg. Each pass of the loop unpacks one
 * surface row into a three-byte-per-pixel buffer and hands it to the compressor, so the whole
 * picture is never copied.
 */
#include "tools/assetgen/Jpeg.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace assetgen {

bool writeJpeg(cairo_surface_t* surface, const std::string& path, int quality) {
    cairo_surface_flush(surface);
    const int w = cairo_image_surface_get_width(surface);
    const int h = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;

    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set first. Quality follows, because the
    // defaults would overwrite its tables.
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);

    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        // jpeg_write_scanlines advances next_scanline, which also selects the source row; stride
        // counts bytes, hence the cast after the addition.
        const uint32_t* px = reinterpret_cast<const uint32_t*>(data + cinfo.next_scanline * stride);
        for (int x = 0; x < w; ++x) { // backgrounds are opaque, so premultiplied = straight
            row[x * 3 + 0] = (px[x] >> 16) & 0xFF;
            row[x * 3 + 1] = (px[x] >> 8) & 0xFF;
            row[x * 3 + 2] = px[x] & 0xFF;
        }
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    // libjpeg leaves the stream open, so it is closed here, and a failed close returns false.
    return std::fclose(out) == 0;
}

} // namespace assetgen
