/*
 * Turns the program's arguments into RunSettings, checks them and the files they name, and writes
 * the help text. Parse looks each argument up in optionTable and lets the row's apply function
 * check and store the value in a local copy; the rules between options follow, and only an
 * accepted copy reaches the caller. CheckFiles then examines the paths, the script and the deck,
 * and ToRunOptions passes on the part the engine needs. A refusal is a false or Error result with
 * its reason in `error`.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>

#include <unistd.h>

#include "app/driver/DriverScript.h"
#include "app/driver/Match.h"
#include "cards/CardSlotManager.h"
#include "economy/SaveRecord.h"

#include "economy/SaveRecord.h"
#include "engine/FileUtils.h"

namespace {

// Accepts a text only if all of it is a finite number of at least 0, and leaves `out` alone
// otherwise. strtod stops at the first character it cannot use, so "2.5s" leaves `end` short of
// the text's end and is refused. isfinite turns away "inf" and "nan", which strtod reads as
// numbers.
bool parseSeconds(const std::string& text, double& out) {
    if (text.empty()) return false;
    // strtod sets errno on a range error but does not clear it on success, so an older value would
    // look like a failure.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(v) || v < 0) return false;
    out = v;
    return true;
}

// Reads one side of a window size. The range is tested on the long before the cast, so the value
// fits an int: "0", "20000" and "540px" are refused.
bool parseInt(const std::string& text, int& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || v < 1 || v > 16384) return false;
    out = (int)v;
    return true;
}

// Reads a decimal whole number within low..high, both included, and writes `out` only on success.
// The callers' ranges can therefore be relied on wherever the value is narrowed to an int
// afterwards.
bool parseWhole(const std::string& text, long long low, long long high, long long& out) {
    // strtoll would skip leading blanks and take a plus sign. Both are refused here, so " 5" and
    // "+5" fail, while "-5" is read and judged by the range.
    if (text.empty() || text[0] == '+' || std::isspace((unsigned char)text[0])) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || end != text.c_str() + text.size() || v < low || v > high) return false;
    out = v;
    return true;
}

// "n1,n2,..." of card numbers 1..52; which cards and how many is checked against the record's
// joker setting once the record is loaded.
bool parseDeck(const std::string& text, std::vector<int>& out, std::string& error) {
    out.clear();
    size_t start = 0;
    // The loop also runs with start at the very end of the text, so a trailing comma counts as an
    // empty last item: "3,4," yields 3, 4 and then a refusal. An empty text fails the same way, so
    // an accepted deck holds at least one card.
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string item = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        long long n = 0;
        if (!parseWhole(item, 1, 52, n)) {
            error = "--deck: '" + item + "' is not a card number (1..52)";
            return false;
        }
        out.push_back((int)n);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return true;
}

// A --set value the record can hold and the game can use: a known stored field, and a whole
// number within the field's range (0 or 1 for a flag). Empty means the field's default.
bool checkField(const std::string& name, const std::string& value, std::string& error) {
    const S_SAVE_FIELD* row = FindSaveField(name.c_str());
    if (!row) {
        error = "--set: unknown save field '" + name + "'";
        return false;
    }
    if (row->position == kPosNotStored) {
        error = "--set: " + name + " is not stored in the save record";
        return false;
    }
    if (value.empty()) return true;
    if (row->type == kFieldText) {
        // The limit counts bytes, not letters: a Hangul letter takes three of them in UTF-8.
        if (value.size() < kUIDSize) return true;
        error = "--set " + name + ": at most " + std::to_string(kUIDSize - 1) + " bytes of text";
        return false;
    }
    long long low = row->low, high = row->high;
    // The import reads a 32-bit row as a 32-bit number.
    if (row->type != kField64) {
        // The table's range is only ever narrowed. A field limited to 0..1 keeps that range; one
        // reaching beyond 32 bits is cut to -2147483648..2147483647.
        low = std::max<long long>(low, INT32_MIN);
        high = std::min<long long>(high, INT32_MAX);
    }
    long long n = 0;
    if (!parseWhole(value, low, high, n)) {
        error = "--set " + name + ": '" + value + "' is not a whole number " + std::to_string(low) + ".." +
                std::to_string(high);
        return false;
    }
    return true;
}

using Apply = std::function<bool(RunSettings&, const std::string& value, std::string& error)>;

// One row of the option table. valueName is both the placeholder in the help text and the sign
// that Parse must find a value; for a flag, apply is called with an empty value.
struct OptionSpec {
    const char* name;
    const char* valueName; // null: a flag without value
    const char* help;
    Apply apply;
};

// An option whose value is a path kept as given; an empty one is refused with "expects a <what>".
Apply pathInto(std::string RunSettings::*field, const char* option, const char* what) {
    // The member pointer selects the setting, so one function serves every path option: with
    // &RunSettings::saveDir, s.*field is s.saveDir. The option and what pointers are captured as
    // they are and must outlive the table, which the string literals passed here do. Whether the
    // path exists is left to CheckFiles.
    return [field, option, what](RunSettings& s, const std::string& v, std::string& e) {
        if (v.empty()) {
            e = std::string(option) + " expects a " + what;
            return false;
        }
        s.*field = v;
        return true;
    };
}

// Giving the same option twice is accepted; only a change of kind is refused. kindGiven also tells
// Parse and matchChecks whether they may still choose a kind themselves.
bool setKind(RunSettings& s, eng::BackendKind kind, std::string& error) {
    if (s.kindGiven && s.kind != kind) {
        error = "--headless and --offscreen exclude each other";
        return false;
    }
    s.kind = kind;
    s.kindGiven = true;
    return true;
}

// Columns a text takes in a terminal: Hangul and other wide letters take two.
size_t displayWidth(const std::string& text) {
    size_t width = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = (unsigned char)text[i];
        if ((c & 0xC0) == 0x80) continue; // continuation byte
        // The lead byte alone decides. In "m_i조" three ASCII letters count one each and the Hangul
        // letter two: 5 columns from 6 bytes.
        width += c >= 0xE1 ? 2 : 1;       // three-byte letters from U+1100 on are wide
    }
    return width;
}

// Pads `left` with spaces to `column` terminal columns (at least one space after it).
std::string padTo(std::string left, size_t column) {
    const size_t width = displayWidth(left);
    // With column 27, a text 20 columns wide gets 7 spaces. One of 27 or more gets a single space,
    // so the next text never touches it.
    left.append(width < column ? column - width : 1, ' ');
    return left;
}

// What a --set value of the field may be, as the import reads it.
std::string fieldRange(const S_SAVE_FIELD& f) {
    switch (f.type) {
    case kFieldFlag:
        return "0 or 1";
    case kField32:
        return "whole number -2147483648..2147483647";
    case kField64:
        return "whole number -9223372036854775808..9223372036854775807";
    default:
        return "text";
    }
}

// New options are added as rows here (and a field of RunSettings).
const std::vector<OptionSpec>& optionTable() {
    // Built on first use and unchanged afterwards, so the pointers findOption returns into it stay
    // valid for the rest of the run.
    static const std::vector<OptionSpec> table = {
        {"--headless", nullptr, "run without window or pictures (virtual clock)",
         [](RunSettings& s, const std::string&, std::string& e) { return setKind(s, eng::BackendKind::Headless, e); }},
        {"--offscreen", nullptr, "draw into memory instead of a window (virtual clock)",
         [](RunSettings& s, const std::string&, std::string& e) { return setKind(s, eng::BackendKind::Offscreen, e); }},
        {"--shot", "FILE@SECONDS", "write a PNG of the screen at that game time (repeatable; offscreen)",
         [](RunSettings& s, const std::string& v, std::string& e) {
             size_t at = v.rfind('@');
             double secs = 0;
             if (at == std::string::npos || at == 0 || !parseSeconds(v.substr(at + 1), secs)) {
                 e = "--shot expects FILE@SECONDS, got '" + v + "'";
                 return false;
             }
             s.shots.emplace_back(v.substr(0, at), secs);
             return true;
         }},
        {"--for", "SECONDS", "end after that many seconds of game time",
         [](RunSettings& s, const std::string& v, std::string& e) {
             // parseSeconds lets 0 through, but an end time must be above 0: CheckFiles takes
             // forSeconds > 0 as the sign that an end was given.
             if (!parseSeconds(v, s.forSeconds) || s.forSeconds <= 0) {
                 e = "--for expects a positive number of seconds, got '" + v + "'";
                 return false;
             }
             return true;
         }},
        {"--save-dir", "DIR",
         "folder of the save file (default: the player's for play in the window, else a fresh temporary one)",
         pathInto(&RunSettings::saveDir, "--save-dir", "folder")},
        {"--assets", "DIR", "folder of the game's pictures, sounds and font",
         pathInto(&RunSettings::assetDir, "--assets", "folder")},
        {"--size", "WxH", "window size in pixels (default: as last time, else 540x900 fitted to the screen)",
         [](RunSettings& s, const std::string& v, std::string& e) {
             // The first 'x' divides the two numbers. A second one would land in the height text,
             // so "540x900x2" fails in parseInt.
             size_t x = v.find('x');
             int w = 0, h = 0;
             if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h)) {
                 e = "--size expects WIDTHxHEIGHT (1..16384 each), got '" + v + "'";
                 return false;
             }
             s.width = w;
             s.height = h;
             s.sizeGiven = true;
             return true;
         }},
        {"--rounds", "N", "play N rounds straight in the game scene, then end (with --headless or --offscreen)",
         [](RunSettings& s, const std::string& v, std::string& e) {
             if (!parseWhole(v, 1, 1000000000LL, s.rounds)) {
                 e = "--rounds expects a whole number 1..1000000000, got '" + v + "'";
                 return false;
             }
             return true;
         }},
        {"--seed", "S", "draw every random number of the game from one source seeded with S",
         [](RunSettings& s, const std::string& v, std::string& e) {
             errno = 0;
             char* end = nullptr;
             unsigned long long seed = std::strtoull(v.c_str(), &end, 10);
             // Read as unsigned because parseWhole ends at the signed 64-bit maximum. strtoull
             // would accept "-1" and wrap it to the largest value, so the first character must be
             // a digit. A number that is too large shows up in errno.
             if (v.empty() || !std::isdigit((unsigned char)v[0]) || errno != 0 || end != v.c_str() + v.size()) {
                 e = "--seed expects a whole number 0..18446744073709551615, got '" + v + "'";
                 return false;
             }
             s.seed = seed;
             s.seedGiven = true;
             return true;
         }},
        {"--deck", "n1,n2,...", "heap order of the first round's shuffle (h0 first; with --match, of every pair)",
         [](RunSettings& s, const std::string& v, std::string& e) { return parseDeck(v, s.deck, e); }},
        {"--com-level", "L", "the computer plays at level L (0, 1, 2 or 3, the expert) in every round",
         [](RunSettings& s, const std::string& v, std::string& e) {
             long long level = 0;
             if (!parseWhole(v, 0, 3, level)) {
                 e = "--com-level expects 0, 1, 2 or 3, got '" + v + "'";
                 return false;
             }
             // The range 0..3 makes the cast lossless. Level 0 is a real choice, so matchChecks
             // treats only a negative level as not given.
             s.comLevel = (int)level;
             return true;
         }},
        {"--user-level", "L", "the user's auto-play chooses its cards at level L (0, 1, 2 or 3, the expert)",
         [](RunSettings& s, const std::string& v, std::string& e) {
             long long level = 0;
             if (!parseWhole(v, 0, 3, level)) {
                 e = "--user-level expects 0, 1, 2 or 3, got '" + v + "'";
                 return false;
             }
             s.userLevel = (int)level;
             return true;
         }},
        {"--set", "NAME=VALUE", "set a save-record field before the first round (repeatable)",
         [](RunSettings& s, const std::string& v, std::string& e) {
             // Only the first '=' divides, so the value may contain more of them. "NAME=" is
             // accepted and carries an empty value, while "=5" has no name and is refused.
             size_t eq = v.find('=');
             if (eq == std::string::npos || eq == 0) {
                 e = "--set expects NAME=VALUE, got '" + v + "'";
                 return false;
             }
             const std::string name = v.substr(0, eq), value = v.substr(eq + 1);
             if (!checkField(name, value, e)) return false;
             // Repeated names are kept in the order given; checkDeck, for one, lets the last of
             // them decide.
             s.fields.emplace_back(name, value);
             return true;
         }},
        {"--script", "FILE",
         "the user's actions, one a line (play N, answer V, auto, back, key NAME, touch X Y, drag X1 Y1 X2 Y2, wait S)",
         pathInto(&RunSettings::scriptPath, "--script", "file")},
        {"--events", "FILE", "write every game event as a JSON line to FILE",
         pathInto(&RunSettings::eventsPath, "--events", "file")},
        {"--decision-times", "FILE", "write the expert's decision times to FILE (split runs merge them)",
         pathInto(&RunSettings::timesPath, "--decision-times", "file")},
        {"--frame-step", nullptr, "step every 1/60 s frame of the virtual clock (slower; the same run as without)",
         [](RunSettings& s, const std::string&, std::string&) {
             s.frameStep = true;
             return true;
         }},
        {"--jobs", "N",
         "split --rounds over N processes with their own seeds and save folders (a match: its pairs), one summary",
         [](RunSettings& s, const std::string& v, std::string& e) {
             long long n = 0;
             if (!parseWhole(v, 1, 256, n)) {
                 e = "--jobs expects a whole number 1..256, got '" + v + "'";
                 return false;
             }
             s.jobs = (int)n;
             return true;
         }},
        {"--match", "A:B",
         "play policy A against B on duplicate deals (LEVEL0, LEVEL1, LEVEL2, EXPERT, BASIC, NORMAL), then a summary",
         [](RunSettings& s, const std::string& v, std::string& e) {
             // A non-empty matchA is what later marks the run as a match.
             return match::ParsePairing(v, s.matchA, s.matchB, e);
         }},
        {"--deals", "N", "the match's number of deal pairs (each deal is played twice, seats' hands swapped)",
         [](RunSettings& s, const std::string& v, std::string& e) {
             if (!parseWhole(v, 1, 100000000LL, s.deals)) {
                 e = "--deals expects a whole number 1..100000000, got '" + v + "'";
                 return false;
             }
             return true;
         }},
        {"--from-deal", "K", "the match starts at deal pair K of the seed's sequence (default 1)",
         [](RunSettings& s, const std::string& v, std::string& e) {
             if (!parseWhole(v, 1, 1000000000000LL, s.firstDeal)) {
                 e = "--from-deal expects a whole number 1..1000000000000, got '" + v + "'";
                 return false;
             }
             return true;
         }},
        {"--seat", "SEAT",
         "A's seat in the match: computer, user, or alternate (the computer's in odd pairs, the user's in even)",
         [](RunSettings& s, const std::string& v, std::string& e) {
             // A word SeatMode does not know gives a negative number, the same range that
             // matchChecks reads as no seat given.
             s.matchSeat = match::SeatMode(v);
             if (s.matchSeat < 0) {
                 e = "--seat expects computer, user or alternate, got '" + v + "'";
                 return false;
             }
             return true;
         }},
        {"--block", "N",
         "the expert keeps what it read of its opponent over blocks of N deal pairs (default 20; 0: every round anew)",
         [](RunSettings& s, const std::string& v, std::string& e) {
             if (!parseWhole(v, 0, 100000000LL, s.readingBlock)) {
                 e = "--block expects a whole number 0..100000000, got '" + v + "'";
                 return false;
             }
             // 0 is a valid block size, so the number cannot show whether the option was used;
             // this flag does, and matchChecks relies on it.
             s.readingBlockGiven = true;
             return true;
         }},
        {"--pairs", "FILE", "write each round of the match and the expert's decision times to FILE",
         pathInto(&RunSettings::pairsPath, "--pairs", "file")},
        {"--version", nullptr, "show the program's version",
         [](RunSettings& s, const std::string&, std::string&) {
             s.version = true;
             return true;
         }},
        {"--help", nullptr, "show this text",
         [](RunSettings& s, const std::string&, std::string&) {
             s.help = true;
             return true;
         }},
    };
    return table;
}

// Names must match in full: "--off" does not find --offscreen. An unknown name gives null, which
// Parse reports.
const OptionSpec* findOption(const std::string& name) {
    for (const OptionSpec& o : optionTable())
        if (name == o.name) return &o;
    return nullptr;
}

// A match plays its own rounds on its own deals with its own levels; what would fight that is
// refused. The rounds are the pairs played twice.
bool matchChecks(RunSettings& s, std::string& error) {
    const bool isMatch = !s.matchA.empty();
    if (!isMatch) {
        // Finds the first option that has no meaning without a match, by comparing each setting
        // with its value for "not given". "--from-deal 1" equals the default and so passes.
        const char* stray = s.deals > 0            ? "--deals"
                            : s.firstDeal != 1     ? "--from-deal"
                            : !s.pairsPath.empty() ? "--pairs"
                            : s.matchSeat >= 0     ? "--seat"
                            : s.readingBlockGiven  ? "--block"
                                                   : nullptr;
        if (stray) {
            error = std::string(stray) + " belongs to a match: use it with --match A:B";
            return false;
        }
        return true;
    }
    if (s.deals <= 0) {
        error = "--match needs --deals N (the number of deal pairs)";
        return false;
    }
    // Only the first clash is named. --deck is not among them, since in a match it sets the heap
    // of every pair.
    const char* clash = s.rounds > 0            ? "--rounds"
                        : !s.scriptPath.empty() ? "--script"
                        : s.comLevel >= 0       ? "--com-level"
                        : s.userLevel >= 0      ? "--user-level"
                        : !s.shots.empty()      ? "--shot"
                                                : nullptr;
    if (clash) {
        error = std::string("--match sets its own rounds, deals and levels: it takes no ") + clash;
        return false;
    }
    // A match runs headless unless the command line chose a kind; --offscreen is kept.
    if (!s.kindGiven) {
        s.kind = eng::BackendKind::Headless;
        s.kindGiven = true;
    }
    // 50 deal pairs give 100 rounds. --deals ends at 100000000, so doubling it cannot overflow a
    // long long.
    s.rounds = 2 * s.deals;
    return true;
}

} // namespace

// Works on a local RunSettings, so `out` stays untouched when an argument is refused. Arguments
// are applied from left to right, and the first bad one ends the parse. Help goes before version,
// but both are answered only after the whole command line has been accepted.
CommandLine::Result CommandLine::Parse(int argc, const char* const* argv, RunSettings& out, std::string& error) {
    RunSettings s;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::string value;
        bool inlineValue = false;
        size_t eq = arg.find('=');
        // Splits at the first '=' only: "--set=NAME=VALUE" becomes the option --set with the value
        // NAME=VALUE. An argument that does not begin with "--" is looked up whole and ends as an
        // unknown option.
        if (arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const OptionSpec* opt = findOption(arg);
        if (!opt) {
            error = "unknown option '" + arg + "'";
            return Result::Error;
        }
        // Without an inline value the next argument is taken, whatever it looks like, and ++i
        // keeps the loop from reading it as an option. An inline value may be empty, as in
        // "--assets="; apply then decides whether that is allowed.
        if (opt->valueName && !inlineValue) {
            if (i + 1 >= argc) {
                error = std::string(opt->name) + " expects " + opt->valueName;
                return Result::Error;
            }
            value = argv[++i];
        } else if (!opt->valueName && inlineValue) {
            error = std::string(opt->name) + " takes no value";
            return Result::Error;
        }
        if (!opt->apply(s, value, error)) return Result::Error;
    }
    // Checked after the loop, so --shot and --headless may come in either order. Shots without a
    // chosen kind select offscreen, because headless draws no pictures.
    if (!s.shots.empty()) {
        if (s.kindGiven && s.kind == eng::BackendKind::Headless) {
            error = "--shot needs pictures: use it with --offscreen, not --headless";
            return Result::Error;
        }
        if (!s.kindGiven) {
            s.kind = eng::BackendKind::Offscreen;
            s.kindGiven = true;
        }
    }
    if (!matchChecks(s, error)) return Result::Error;
    out = s;
    return s.help ? Result::Help : s.version ? Result::Version : Result::Run;
}

namespace {

namespace fs = std::filesystem;

// A file the run will write: its folder must be there and writable, and it must not be a folder.
bool checkOutputFile(const char* option, const std::string& path, std::string& error) {
    // The overloads taking an error_code return false on a failure instead of throwing, so a path
    // that cannot be examined ends in one of the messages below.
    std::error_code ec;
    if (fs::is_directory(path, ec)) {
        error = std::string(option) + ": '" + path + "' is a folder, not a file";
        return false;
    }
    fs::path folder = fs::path(path).parent_path();
    // A bare name such as "log.json" has an empty parent path; the file would go into the current
    // folder, so that one is tested.
    if (folder.empty()) folder = ".";
    if (!fs::is_directory(folder, ec)) {
        error = std::string(option) + ": the folder '" + folder.string() + "' of '" + path + "' does not exist";
        return false;
    }
    // Creating a file in a folder takes both write and search permission, hence the two flags
    // together.
    if (access(folder.c_str(), W_OK | X_OK) != 0) {
        error = std::string(option) + ": cannot write into the folder '" + folder.string() + "'";
        return false;
    }
    return true;
}

// What a deck can be told without the record: with --set m_i조커개수 the whole check, else each
// card once and a size that some joker count allows (the record's count is checked once read).
bool checkDeck(const RunSettings& s, std::string& error) {
    // -1 means that no --set names the joker count, which selects the looser check below.
    int jokers = -1;
    // No early exit, so the last of several settings counts. An empty value takes the default from
    // the field table; checkField has already accepted the name, so the lookup finds its row.
    for (const auto& [name, value] : s.fields)
        if (name == "m_i조커개수") jokers = value.empty() ? FindSaveField("m_i조커개수")->def : std::stoi(value);
    std::string why;
    bool ok = true;
    if (jokers >= 0) {
        ok = CardSlotManager::ValidateDeck(s.deck, jokers, &why);
    } else {
        // A copy is sorted because the order of s.deck is the heap order and must survive. Sorting
        // puts equal cards side by side for adjacent_find and the highest number last. back()
        // needs at least one card, which CheckFiles ensures by calling only for a non-empty deck.
        std::vector<int> sorted = s.deck;
        std::sort(sorted.begin(), sorted.end());
        const auto twice = std::adjacent_find(sorted.begin(), sorted.end());
        if (twice != sorted.end()) {
            ok = false;
            why = "card " + std::to_string(*twice) + " appears twice";
        } else if (sorted.back() > 51) {
            ok = false;
            why = "unknown card " + std::to_string(sorted.back());
        } else if (sorted.size() < 48 || sorted.size() > 51) {
            ok = false;
            why = "the deck needs 48 to 51 cards, got " + std::to_string(sorted.size());
        }
    }
    if (!ok) error = "--deck: " + why;
    return ok;
}

} // namespace

// Goes through the settings that name something on disk and stops at the first problem. An empty
// path means the option was not used and is skipped. The output checks only test folders and
// permissions; they do not create the files.
bool CommandLine::CheckFiles(const RunSettings& s, std::string& error) {
    std::error_code ec;
    if (!s.assetDir.empty()) {
        if (!fs::is_directory(s.assetDir, ec)) {
            error = "--assets: '" + s.assetDir + "' is not a folder";
            return false;
        }
        // The font and the picture folder: without them every screen would stay black.
        if (!fs::is_regular_file(fs::path(s.assetDir) / "font" / "font.ttf", ec) ||
            !fs::is_directory(fs::path(s.assetDir) / "qmImage", ec)) {
            error = "--assets: no game assets in '" + s.assetDir + "' (font/font.ttf and qmImage/ are missing)";
            return false;
        }
    }
    if (!s.scriptPath.empty()) {
        // A folder would also fail the regular-file test below, so it is tested first to get its
        // own message instead of "no such file".
        if (fs::is_directory(s.scriptPath, ec)) {
            error = "--script: cannot read the script '" + s.scriptPath + "': it is a folder, not a file";
            return false;
        }
        if (!fs::is_regular_file(s.scriptPath, ec)) {
            error = "--script: cannot read the script '" + s.scriptPath + "': there is no such file";
            return false;
        }
        if (access(s.scriptPath.c_str(), R_OK) != 0) {
            error = "--script: cannot read the script '" + s.scriptPath + "': " + std::strerror(EACCES);
            return false;
        }
    }
    if (!s.scriptPath.empty()) {
        std::vector<ScriptCommand> script;
        // Loaded only to refuse a script that cannot be used; the commands are dropped at the end
        // of this block.
        if (!LoadScript(s.scriptPath, script, error)) return false;
    }
    if (!s.deck.empty() && !checkDeck(s, error)) return false;
    // A save folder that does not exist yet is accepted. Only an existing path that is no folder
    // is refused.
    if (!s.saveDir.empty() && fs::exists(s.saveDir, ec) && !fs::is_directory(s.saveDir, ec)) {
        error = "--save-dir: '" + s.saveDir + "' is a file, not a folder";
        return false;
    }
    if (!s.eventsPath.empty() && !checkOutputFile("--events", s.eventsPath, error)) return false;
    if (!s.timesPath.empty() && !checkOutputFile("--decision-times", s.timesPath, error)) return false;
    if (!s.pairsPath.empty() && !checkOutputFile("--pairs", s.pairsPath, error)) return false;
    for (const auto& [file, seconds] : s.shots) {
        if (!checkOutputFile("--shot", file, error)) return false;
        // A shot exactly at the end is allowed: with --for 10, one at 10 passes and one at 10.5 is
        // refused. Without --for there is no end to compare with.
        if (s.forSeconds > 0 && seconds > s.forSeconds) {
            error = "--shot: " + file + " at " + std::to_string(seconds) + " s comes after the end of the run (--for)";
            return false;
        }
    }
    return true;
}

// The option and field lists come from the same tables that Parse and checkField use, so a new row
// appears here by itself. The paragraphs between them are fixed text and must be kept in step by
// hand.
std::string CommandLine::Usage() {
    std::string text = "usage: gostop [options]\n";
    for (const OptionSpec& o : optionTable()) {
        std::string left = std::string("  ") + o.name + (o.valueName ? std::string(" ") + o.valueName : "");
        // Option names and placeholders are plain ASCII, so bytes equal columns: "  --for SECONDS"
        // has 15 and gets 11 spaces. The test is needed because resize would cut off a longer
        // text.
        if (left.size() < 26) left.resize(26, ' ');
        text += left + " " + o.help + "\n";
    }
    text += "\nPlay in the window keeps the record in " + eng::FileUtils::defaultWritablePath("gostop-morabi") +
            "\n(every other run uses a fresh temporary folder) unless --save-dir names one.\n";
    text += "\nA match (--match A:B --deals N) plays each deal twice, once with each seat leading, and prints A's\n"
            "wins, losses, drawn rounds, win share of decided rounds, points and money per round (in stakes)\n"
            "with 95 % intervals over the pairs, and the expert's decision times. A sits in the computer's seat\n"
            "(the user's when only B is the expert) unless --seat says; --seat alternate also gives A's win\n"
            "share and money per round in each seat.\n";
    text += "\nFields of --set NAME=VALUE (an empty VALUE restores the default):\n";
    for (const S_SAVE_FIELD& f : g_SaveFieldTable) {
        // checkField refuses these fields, so they are not offered.
        if (f.position == kPosNotStored) continue;
        // Field names can contain Hangul, so they are padded by terminal columns rather than by
        // bytes.
        text += padTo(std::string("  ") + f.name, 27) + fieldRange(f) + "\n";
    }
    text += "\nexit codes: 0 done; 1 a failure (a stalled round, a failed script line, a shot not taken, the last save "
            "failed);\n"
            "  2 refused before anything started; 3 the run's own input quit the game before --rounds were played\n";
    return text;
}

std::string CommandLine::VersionText() { return std::string("gostop (고스톱 모라비) ") + GOSTOP_VERSION + "\n"; }

// Copies only what the engine itself needs. Rounds, levels, deck and match settings stay behind in
// RunSettings.
eng::RunOptions CommandLine::ToRunOptions(const RunSettings& settings) {
    eng::RunOptions o;
    o.kind = settings.kind;
    o.windowWidth = settings.width;
    o.windowHeight = settings.height;
    // A size from --size is taken as given; only without one may the window be fitted to the
    // screen.
    o.fitToDisplay = !settings.sizeGiven;
    o.title = "고스톱 모라비";
    o.endAtSeconds = settings.forSeconds;
    o.shots = settings.shots;
    o.frameStep = settings.frameStep;
    return o;
}
