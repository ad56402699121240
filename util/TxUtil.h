// Static helpers used everywhere: files in the writable folder, the record scramble, the one
// random source of the game, number, money and time texts, UTF-8 counting and sound wrappers.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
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
    // The steps of a file write, in order.
    enum class WriteStep { Create, Write, Sync, Close, Rename };
    static const char* WriteStepName(WriteStep step);
    // Why a write failed: the file, the step and the system's error number.
    struct WriteError {
        std::string file;
        WriteStep step = WriteStep::Create;
        int code = 0;
        // "<file>: <system's reason> (<step>)"
        std::string Text() const;
    };
    // Writes to a temporary file of its own (a fresh name, created exclusively) in the same
    // folder, syncs it and renames it over the target, so an interrupted write leaves the old
    // file whole and two writers never share a half-written file. The temporary file is removed
    // on failure. False for no data, when no writable folder is set, or on any failure, with the
    // reason in `error` if given.
    static bool SaveFile(const char* name, const unsigned char* data, long length, WriteError* error = nullptr);
    // The same for a file anywhere, empty ones too.
    static bool SaveFileAt(const std::string& path, const unsigned char* data, long length,
                           WriteError* error = nullptr);
    // Temporary files are "<name>.<pid>-<n>.tmp"; true for such a file name.
    static bool IsTemporaryName(const std::string& fileName);
    // Removes the temporary files a killed writer left in the writable folder. Only safe while
    // no other process writes there (the folder lock is held); returns how many it removed.
    static int RemoveLeftoverTemporaries();
    // Whether a write also syncs the file and its folder (the default). A simulation turns it
    // off: the rename alone still leaves the old or the new file whole when the process dies;
    // only a power cut can lose the last writes.
    static void SetDurableWrites(bool durable);
    static bool DurableWrites();
    // For a simulation in a folder it holds locked: without durable writes, a replacement keeps
    // the older copy it swaps out under its temporary name and the next write of that file goes
    // into it, a few system calls instead of a file made and removed each time. A kill still
    // leaves the old or the new file whole (the copy is never under the real name); a reader
    // holding the file open across two more writes may see it rewritten. Turning it on or off
    // removes the kept copies.
    static void SetReuseReplacedFiles(bool on);
    // Puts the file `from` in place of `to` in one step: a reader sees the old file or the new
    // one, whole. True when it did.
    static bool ReplaceFile(const std::string& from, const std::string& to);
    // For tests: called before each step of every write; a non-zero result fails that step with
    // that error number (as if the system had returned it). An empty function removes it.
    using WriteFault = std::function<int(WriteStep step)>;
    static void SetWriteFaultForTests(WriteFault fault);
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
    // The same with the folder and file already joined.
    static int PlayEff(const std::string& path, bool enabled, bool loop);
    static void StopEffAll();
};
