// Static helpers used everywhere: files in the writable folder, the record scramble, the one
// random source of the game, number, money and time texts, UTF-8 counting and sound wrappers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>

class TxUtil {
  public:
    // Files in the app's writable folder.
    // Writable folder + name, whole at any length.
    static std::string WritableFile(const std::string& name);
    // Reads the whole file into a buffer from malloc (released by the caller with free).
    // Both outputs are cleared first; nothing happens if either is null.
    static void LoadFile(const char* name, unsigned char** data, long* size);
    // Writes to a temporary file in the same folder, syncs it and renames it over the target,
    // so an interrupted write leaves the old file whole. False for no data or on any failure.
    static bool SaveFile(const char* name, const unsigned char* data, long length);
    // Symmetric scramble of the record file: byte i ^= kScrambleKey[i % 4].
    static constexpr uint8_t kScrambleKey[4] = {0x5A, 0xC3, 0x1E, 0x97};
    static void SimpleEncrypt(unsigned char* buffer, long length);

    // Random integers in [low, high]. By default every draw seeds a fresh MT19937 from the
    // system random device; after SetRandomSeed all draws come from one seeded engine.
    static int GetRandom(int low, int high);
    static void SetRandomSeed(uint64_t seed);
    static void ClearRandomSeed();
    static bool IsRandomSeeded();
    // The engine shuffles and other draws use: the seeded engine, or one freshly seeded from
    // the random device when no seed is set.
    static std::mt19937& RandomEngine();

    // Numbers and texts.
    static std::string to_string(int64_t value);
    static int stoi(const std::string& text);
    static int countUtf8Characters(const std::string& text);
    // Korean units of 10^4, groups separated by a space, at most unitLimit groups.
    static std::string GetNumString(int64_t value, int unitLimit);
    // Korean units without spaces (type 1), optional suffix "냥".
    static std::string SetDigitNumText(int64_t value, int type, int unitLimit, bool suffix, int language);

    // Time (local time of the device).
    static int GetCurrentHour();
    static int GetHour(int64_t seconds);
    static int GetMinuteS(int64_t seconds);
    static int GetSecondS(int64_t seconds);
    // 1 yesterday, 0 today, 2 earlier, -1 later than today.
    static int getDailyChk(int64_t t);
    static int getDailyChk(int64_t t, int64_t now);

    // Sound.
    static int PlayEff(const std::string& folder, const std::string& file, bool enabled, bool loop);
    static void StopEffAll();
};
