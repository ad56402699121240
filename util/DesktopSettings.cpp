/*
 * Keeps text settings in memory and mirrors them to one key=value file in the writable folder. Get
 * and Set take the store's lock and call ensureLoaded first, which fills the map from the file.
 * Set then changes the map and rewrites the whole file, while the integer calls go through the
 * same text path. A counter outside the lock rises whenever the map is cleared or changed, so
 * callers can tell cheaply whether a value they kept is still current.
 */
#include "util/DesktopSettings.h"

#include <atomic>
#include <charconv>
#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/FileUtils.h"
#include "util/TxUtil.h"

namespace {

struct Store {
    std::mutex lock;
    bool loaded = false;
    bool unsaved = false; // the last write failed, so an equal value must still be written
    std::string folder;   // the writable folder the values were read from
    std::map<std::string, std::string, std::less<>> values;
};

// Outside the store, so that asking it (hundreds of times a round) costs no guard.
constinit std::atomic<unsigned long> s_generation{0};

Store& store() {
    static Store s;
    return s;
}

// These characters exclude '=', '#' and line breaks, so a key that passes reads back from its
// written line unchanged.
bool plainKey(std::string_view key) {
    if (key.empty() || key.size() > 64) return false;
    for (char c : key) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

// Reads the file when nothing is loaded yet or the writable folder moved (tests, --save-dir).
void ensureLoaded(Store& s) {
    const std::string& folder = eng::FileUtils::getInstance().getWritablePath();
    if (s.loaded && s.folder == folder) return;
    s.values.clear();
    ++s_generation;
    s.unsaved = false;
    s.loaded = true;
    s.folder = folder;
    unsigned char* data = nullptr;
    long size = 0;
    TxUtil::LoadFile(DesktopSettings::kFileName, &data, &size);
    // A missing file leaves an empty map that still counts as loaded, so it is not tried again
    // until Forget or a change of folder.
    if (!data) return;
    std::string_view text(reinterpret_cast<const char*>(data), static_cast<size_t>(size));
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        size_t eq = line.find('=');
        if (line.empty() || line[0] == '#' || eq == std::string_view::npos) continue;
        std::string_view key = line.substr(0, eq);
        // The split is at the first '=', so "a=b=c" gives key "a" and value "b=c". Of duplicate
        // keys the last line wins.
        if (plainKey(key)) s.values.insert_or_assign(std::string(key), std::string(line.substr(eq + 1)));
    }
    std::free(data);
}

bool writeAll(const Store& s) {
    // This heading also keeps the text from being empty, which SaveFile would refuse.
    std::string text = "# desktop settings of the game; a damaged line is ignored\n";
    for (const auto& [key, value] : s.values)
        text += key + "=" + value + "\n";
    return TxUtil::SaveFile(DesktopSettings::kFileName, reinterpret_cast<const unsigned char*>(text.data()),
                            static_cast<long>(text.size()));
}

} // namespace

namespace DesktopSettings {

std::string Get(std::string_view key, std::string_view fallback) {
    Store& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    ensureLoaded(s);
    auto it = s.values.find(key);
    return it == s.values.end() ? std::string(fallback) : it->second;
}

int GetInt(std::string_view key, int fallback, int low, int high) {
    std::string text = Get(key);
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    // The whole text must be the number: "12" passes, "12x" stops short of the end and gives the
    // fallback, as does a number too large for int.
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (text.empty() || ec != std::errc() || ptr != last || value < low || value > high) return fallback;
    return value;
}

bool Set(std::string_view key, std::string_view value) {
    if (!plainKey(key)) return false;
    // One line per value: a line break would split it into a second, made-up key.
    std::string clean;
    for (char c : value)
        if (c != '\n' && c != '\r') clean += c;
    Store& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    ensureLoaded(s);
    auto it = s.values.find(key);
    // An equal value that is already on disk costs no write and leaves the generation alone.
    if (it != s.values.end() && it->second == clean && !s.unsaved) return true;
    s.values.insert_or_assign(std::string(key), clean);
    ++s_generation;
    s.unsaved = !writeAll(s);
    return !s.unsaved;
}

bool SetInt(std::string_view key, int value) { return Set(key, std::to_string(value)); }

void Forget() {
    Store& s = store();
    std::lock_guard<std::mutex> guard(s.lock);
    // The next ensureLoaded also resets unsaved and the folder.
    s.loaded = false;
    s.values.clear();
    ++s_generation;
}

unsigned long Generation() { return s_generation.load(); }

} // namespace DesktopSettings
