// The list of every picture the game loads, as data: each row names a file (or a numbered
// family of files), its folder, its size, how its placeholder is drawn and its caption.
// Replacing a placeholder with real art means dropping the real file in place of the
// generated one (or removing its row); nothing else in the game depends on this table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

enum class Art {
    CardFace,   // month card; the number selects month and kind
    CardBack,   // red back with a pattern
    Blind,      // dark translucent card-sized cover
    Cover,      // plain translucent black rectangle
    Shadow,     // soft drop shadow
    CardGlow,   // coloured frame over a whole card
    Pill,       // rounded label (card marks, small tags)
    Star,       // five-pointed star with a caption
    Background, // felt table, JPEG
    BgThumb,    // a small preview of background number `index`
    Box,        // popup panel
    DataBox,    // inset panel inside a popup
    Button,     // rounded button with its caption
    ButtonLit,  // the selected look of a button, laid over it
    AdButton,   // button whose caption keeps clear of the round badge laid over its left end
    Balloon,    // speech balloon; `index` 1..4 widens the body, 5 is the money balloon
    TextArt,    // caption only, outlined, on transparent ground
    MarkBox,    // square frame of a score-board mark
    ScoreBox,   // score panel with room for the number and the unit
    Badge,      // round score-board mark with a caption
    Tick,       // green circle (achieved)
    Cross,      // red cross (failed)
    Dust,       // frame strips: `index` is the frame, the row's range the frame count
    Spark,
    Burst,
    Smoke,
    Explosion,
    Sparkle,
    Particle,   // soft white dot for the particle emitter
    HitFlash,   // single star burst
    DigitStrip, // bitmap number strip: digits, separator, unit row
    CharStrip,  // one row of character cells
    GaugeBack,
    GaugeFill,
    Spinner,
    AppIcon,
    Finger,
    Bar, // thin full-width bar
    MenuBar,
    IconBack, // round buttons drawn as symbols
    IconHome,
    IconClose,
    IconInfo,
    Toggle,    // two-state switch strip: upper half on, lower half off
    Cursor,    // selection frame
    SetupPage, // settings list background with its row labels
    StatsPage, // statistics list background with its row labels
    LogoCard,  // the title's two crossing cards: the face of card number `label`
    RatingMark,
    RatingInfo,
};

struct PictureRow {
    const char* folder; // below "qmImage/"
    const char* name;   // a file name, or a pattern with one printf number
    int first;          // number range of a pattern (first == last == 0 for a plain name)
    int last;
    int width;
    int height;
    Art art;
    const char* label; // caption; may hold the same printf number as the name
    uint32_t colour;   // main colour 0xRRGGBB
};

extern const std::vector<PictureRow> kPictures;

// The cloth or wood of a table background; the settings thumbnails show the same.
enum class TableTexture { Felt, Blanket, Wood, Night };

// The texture of the table whose main colour is `colour` (felt for any other colour).
TableTexture tableTexture(uint32_t colour);

// One generated picture after the numbered rows are expanded.
struct PictureJob {
    std::string folder;
    std::string file;
    int width;
    int height;
    Art art;
    std::string label;
    uint32_t colour;
    int index; // the number of a numbered row, else 0
    int first; // the row's range, for frame strips
    int last;
};

std::vector<PictureJob> expandPictures();

} // namespace assetgen
