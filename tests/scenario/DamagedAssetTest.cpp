// A damaged picture among the assets: the rounds still play, and it is warned about once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <stdlib.h>

#include "Harness.h"

namespace fs = std::filesystem;

namespace {

// Another picture format's 68 bytes, once found written over the card shadow picture.
const unsigned char kForeign[] = {0x67, 0x69, 0x6d, 0x70, 0x20, 0x78, 0x63, 0x66, 0x20, 0xff, 0x2e, 0xc0, 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7a, 0x00, 0x00, 0x00, 0x00, 0xe0, 0x00, 0x00,
                                  0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x44, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff,
                                  0xff, 0xff, 0xff, 0xff, 0xff, 0x67, 0x69, 0x6d, 0x90, 0xdf, 0x02, 0x00, 0x00, 0x00,
                                  0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xff, 0x00, 0x00, 0xff};

TEST(DamagedAsset, ACardPictureOfAnotherFormatIsWarnedOnceAndTheRoundsPlay) {
    std::string base = (fs::temp_directory_path() / "gostop-damaged-XXXXXX").string();
    // mkdtemp replaces the XXXXXX inside base itself, so the paths built from base must come after
    // this call.
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    const std::string assets = base + "/assets";
    // Works on a full copy, because the next step overwrites a picture and the real assets must
    // stay intact.
    fs::copy(GOSTOP_ASSET_DIR, assets, fs::copy_options::recursive);
    // Truncating drops the old picture, leaving just these bytes. The temporary stream is closed
    // before the game starts.
    std::ofstream(assets + "/qmImage/card/blind.png", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(kForeign), sizeof kForeign);

    RunResult r =
        RunGostopRaw({"--headless", "--rounds", "3", "--seed", "11", "--assets", assets, "--save-dir", base + "/save"});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("rounds played: 3"), std::string::npos) << r.out;
    size_t warnings = 0;
    // Counts how often the file name occurs in the error output, so a single message naming it
    // twice would count as two.
    for (size_t at = r.err.find("blind.png"); at != std::string::npos; at = r.err.find("blind.png", at + 1))
        ++warnings;
    // Three rounds are played, so a warning repeated for each round would be caught here.
    EXPECT_EQ(warnings, 1u) << r.err;
    fs::remove_all(base);
}

} // namespace
