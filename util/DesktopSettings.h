// What only the desktop keeps (window size and place, opponent strength, added displays): a
// small key=value file beside the record, so the record's fixed layout never changes.
#pragma once
#include <string>
#include <string_view>

namespace DesktopSettings {

constexpr const char* kFileName = "desktop-settings.txt";

// The stored value, or fallback when the key is absent. The file is read once per writable
// folder; a line that does not parse is ignored, so a damaged file means the defaults.
std::string Get(std::string_view key, std::string_view fallback = {});
// The stored value as a number within [low, high]; fallback when absent, not a number or out
// of range.
int GetInt(std::string_view key, int fallback, int low, int high);

// Stores the value and writes the whole file at once (temporary file + rename). False when
// the key is not a plain name or the write failed; the value is kept in memory either way.
bool Set(std::string_view key, std::string_view value);
bool SetInt(std::string_view key, int value);

// Drops the copy in memory, so the next call reads the file again.
void Forget();

// Changes whenever the values in memory may have changed (read, set, forgotten): a value read
// may be kept while this and the writable folder stay the same.
unsigned long Generation();

} // namespace DesktopSettings
