// assetgen <output root> [<art folder>]: writes every picture under qmImage/, every sound
// under sounds/ and the font font/font.ttf, so the game finds e.g. <root>/qmImage/card/01.png.
// A file with the same relative path in the art folder (real art) is copied instead of drawn.
// assetgen --sheet <output root> <picture> [<scale>]: a contact sheet of the generated cards.
// assetgen --montage <picture> <scale> <columns> <file>...: any pictures side by side.
#include "tools/assetgen/Art.h"
#include "tools/assetgen/AssetTable.h"
#include "tools/assetgen/Jpeg.h"
#include "tools/assetgen/Paint.h"
#include "tools/assetgen/Sheet.h"
#include "tools/assetgen/Sound.h"

#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;
using namespace assetgen;

namespace {

// Used both to render and to encode; if the two differed, pitch and length would be wrong.
constexpr int kSampleRate = 44100;

// The distribution's Korean font; the first one present is copied.
const char* const kFontCandidates[] = {
    "/usr/share/fonts/truetype/nanum/NanumGothic.ttf",
    "/usr/share/fonts/truetype/nanum/NanumBarunGothic.ttf",
};

// The size test must come first, because the subtraction would wrap around for a string shorter
// than the tail. Case matters, so ".JPG" does not match ".jpg".
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Copies <art>/<relative> to <root>/<relative> when it exists; true when it was copied.
bool copyRealArt(const fs::path& art, const fs::path& root, const fs::path& relative, bool& failed) {
    // With an error code these calls report failure instead of throwing, so one bad file does not
    // end the run.
    std::error_code ec;
    if (art.empty() || !fs::is_regular_file(art / relative, ec)) return false;
    fs::copy_file(art / relative, root / relative, fs::copy_options::overwrite_existing, ec);
    // A failed copy still returns true, with `failed` set: the caller counts the failure and does
    // not draw a placeholder instead. False means only that there is no real art to use, and an
    // empty `art` path always gives that.
    if (ec) {
        std::fprintf(stderr, "assetgen: cannot copy %s: %s\n", (art / relative).c_str(), ec.message().c_str());
        failed = true;
    }
    return true;
}

// The target folder must exist already; main creates the folders before the first picture. The
// file name alone picks the format: ".jpg" goes to the JPEG writer and anything else is written as
// PNG.
bool writePicture(const fs::path& root, const PictureJob& job) {
    fs::path path = root / "qmImage" / job.folder / job.file;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, job.width, job.height);
    cairo_t* cr = cairo_create(surface);
    paintPicture(cr, surface, job);
    cairo_destroy(cr);
    // Cairo requires a flush before image data is read other than through its own drawing calls.
    cairo_surface_flush(surface);
    bool ok = endsWith(job.file, ".jpg") ? writeJpeg(surface, path.string(), 90)
                                         : cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return ok;
}

bool copyFont(const fs::path& root) {
    for (const char* candidate : kFontCandidates) {
        std::error_code ec;
        // A missing candidate just passes the turn to the next one, but a font that exists and
        // cannot be copied ends the search as a failure.
        if (!fs::exists(candidate, ec)) continue;
        fs::copy_file(candidate, root / "font" / "font.ttf", fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot copy %s: %s\n", candidate, ec.message().c_str());
            return false;
        }
        return true;
    }
    std::fprintf(stderr, "assetgen: no Korean font found (install fonts-nanum)\n");
    return false;
}

// The desktop icon: two overlapping hwatu cards on a green felt tile, the front one bright red
// with the title's first syllable.
bool writeIcon(const fs::path& path) {
    constexpr int kSize = 256;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    roundedRect(cr, 8, 8, kSize - 16, kSize - 16, 40);
    setColour(cr, 0x1E6B3A);
    cairo_fill(cr);
    const struct {
        double x, y, angle;
        uint32_t face;
    } cards[] = {{70, 60, -0.22, 0x2A3F8F}, {108, 62, 0.12, 0xC8242B}};
    for (const auto& c : cards) {
        cairo_save(cr);
        // Moves the origin to the card's centre, so that the rotation turns the card about its
        // middle and the rectangles can be given as offsets from it. The centres fall at (110,
        // 126) and (148, 128). Angles are in radians, so -0.22 leans the back card about 13
        // degrees to the left.
        cairo_translate(cr, c.x + 40, c.y + 66);
        cairo_rotate(cr, c.angle);
        roundedRect(cr, -42, -68, 84, 136, 10);
        setColour(cr, 0xFFF8EC);
        cairo_fill(cr);
        roundedRect(cr, -35, -61, 70, 122, 6);
        setColour(cr, c.face);
        cairo_fill(cr);
        cairo_restore(cr);
    }
    TextStyle style;
    style.size = 64;
    style.fill = 0xFFF8EC;
    style.outline = 0x5A0E12;
    style.outlineWidth = 4;
    // Centred on the front card, whose middle is (108 + 40, 62 + 66), but drawn upright after the
    // card's rotation was restored.
    drawText(cr, "고", 148, 128, style);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok) std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
    return ok;
}

} // namespace

// Picks one of three modes from the arguments: contact sheet, montage, or writing the full set of
// assets. The exit status is 0 on success, 1 when something could not be read or written and 2 for
// wrong arguments.
int main(int argc, char** argv) {
    if (argc >= 4 && argc <= 5 && std::string(argv[1]) == "--sheet") {
        const double scale = argc == 5 ? std::atof(argv[4]) : 0.5;
        // atof gives 0 for text that is no number, which this range rejects; written as a negated
        // test it also turns away NaN, for which each comparison is false.
        if (!(scale > 0.05 && scale <= 2)) {
            std::fprintf(stderr, "assetgen: the sheet scale must lie in (0.05, 2]\n");
            return 2;
        }
        return writeCardSheet(argv[2], argv[3], scale) ? 0 : 1;
    }
    if (argc >= 6 && std::string(argv[1]) == "--montage") {
        const double scale = std::atof(argv[3]);
        const int columns = std::atoi(argv[4]);
        if (!(scale > 0.05 && scale <= 2) || columns < 1) {
            std::fprintf(stderr, "assetgen: --montage <picture> <scale> <columns> <file>...\n");
            return 2;
        }
        // The files start at argv[5], and the test for argc >= 6 above ensures there is at least
        // one.
        return writeMontage(std::vector<std::string>(argv + 5, argv + argc), argv[2], scale, columns) ? 0 : 1;
    }
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: assetgen <output folder> [<art folder>]\n       assetgen --sheet <output folder> "
                             "<picture> [<scale>]\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    const fs::path root = argv[1];
    const fs::path art = argc == 3 ? fs::path(argv[2]) : fs::path();
    std::error_code ec;
    // Done before anything is written, because the writers open their files without creating
    // folders. Folders that already exist are no error, so the tool can run again over its own
    // output; a folder that cannot be created ends the run at once.
    for (const char* dir : {"qmImage/card", "qmImage/badak", "qmImage/popup", "qmImage/effect", "qmImage/logo",
                            "sounds", "font", "icon"}) {
        fs::create_directories(root / dir, ec);
        if (ec) {
            std::fprintf(stderr, "assetgen: cannot create %s: %s\n", (root / dir).c_str(), ec.message().c_str());
            return 1;
        }
    }

    // From here on failures are counted and the work goes on, so one run reports every asset that
    // went wrong.
    int failures = 0, pictures = 0, copied = 0;
    for (const PictureJob& job : expandPictures()) {
        bool failed = false;
        if (copyRealArt(art, root, fs::path("qmImage") / job.folder / job.file, failed))
            ++copied;
        else
            failed = !writePicture(root, job);
        failures += failed ? 1 : 0;
        ++pictures;
    }
    for (const SoundRow& row : kSounds) {
        fs::path path = root / "sounds" / row.file;
        bool failed = false;
        if (copyRealArt(art, root, fs::path("sounds") / row.file, failed)) {
            ++copied;
            failures += failed ? 1 : 0;
        } else if (!writeMp3(renderSound(row, kSampleRate), kSampleRate, path.string())) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    // The font and the icon are not looked up in the art folder, so they come out the same with or
    // without one.
    failures += copyFont(root) ? 0 : 1;
    failures += writeIcon(root / "icon" / "gostop-morabi.png") ? 0 : 1;

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // The picture and sound figures count the jobs gone through, whether or not they succeeded;
    // failures show in the messages above and in the exit status.
    std::printf("assetgen: %d pictures, %zu sounds, 1 font (%d copied from real art) in %.2f s\n", pictures,
                kSounds.size(), copied, seconds);
    return failures == 0 ? 0 : 1;
}
