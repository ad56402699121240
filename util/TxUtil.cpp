#include "util/TxUtil.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <unordered_map>

#include "engine/Audio.h"
#include "engine/FileUtils.h"

namespace {

// Set up before anything runs (a constant), so the draws, hundreds a round, ask no guard.
constinit std::unique_ptr<std::mt19937> s_seeded;

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
}

// Makes a finished rename survive a power cut as well; failure here loses nothing already done.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

std::tm localTime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return tm;
}

// Local midnight of the day that lies `dayOffset` days from the day of `now`.
std::time_t dayStart(std::time_t now, int dayOffset) {
    std::tm tm = localTime(now);
    tm.tm_hour = 0;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_mday += dayOffset;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

const char* const kUnits[] = {"", "만", "억", "조", "경", "해"};
constexpr int kUnitCount = 6;

} // namespace

std::string TxUtil::WritableFile(const std::string& name) {
    return eng::FileUtils::getInstance().getWritablePath() + name;
}

void TxUtil::LoadFile(const char* name, unsigned char** data, long* size) {
    if (!data || !size) return;
    *data = nullptr;
    *size = 0;
    if (!name) return;
    FILE* f = std::fopen(WritableFile(name).c_str(), "rb");
    if (!f) return;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long length = std::ftell(f);
        if (length >= 0 && std::fseek(f, 0, SEEK_SET) == 0) {
            // One spare byte so that an empty file still yields a buffer (the file exists).
            auto* buffer = static_cast<unsigned char*>(std::malloc(static_cast<size_t>(length) + 1));
            if (buffer) {
                size_t got = std::fread(buffer, 1, static_cast<size_t>(length), f);
                *data = buffer;
                *size = static_cast<long>(got);
            }
        }
    }
    std::fclose(f);
}

namespace {

bool& durableWrites() {
    static bool s_durable = true;
    return s_durable;
}

TxUtil::WriteFault& writeFault() {
    static TxUtil::WriteFault s_fault;
    return s_fault;
}

// The injected error of a step, else 0.
int injected(TxUtil::WriteStep step) {
    const TxUtil::WriteFault& fault = writeFault();
    return fault ? fault(step) : 0;
}

// Opens a temporary file next to `path` that no one else has: the process id tells writers of
// other processes apart, the counter the writes of this one; a name left by a killed writer is
// skipped.
int createTemporary(const std::string& path, std::string& temp) {
    static std::atomic<unsigned> s_counter{0};
    const std::string stem = path + "." + std::to_string(static_cast<long long>(::getpid())) + "-";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = stem + std::to_string(s_counter++) + ".tmp";
        int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a file this call made is ever named back (and so removed on failure).
        if (fd >= 0) temp = std::move(candidate);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

bool writeAll(int fd, const unsigned char* data, size_t length) {
    while (length > 0) {
        ssize_t n = ::write(fd, data, length);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        data += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

const char* TxUtil::WriteStepName(WriteStep step) {
    switch (step) {
    case WriteStep::Create:
        return "creating the temporary file";
    case WriteStep::Write:
        return "writing";
    case WriteStep::Sync:
        return "syncing";
    case WriteStep::Close:
        return "closing";
    case WriteStep::Rename:
        return "renaming over the old file";
    }
    return "";
}

std::string TxUtil::WriteError::Text() const {
    return file + ": " + std::strerror(code) + " (" + WriteStepName(step) + ")";
}

void TxUtil::SetDurableWrites(bool durable) { durableWrites() = durable; }

bool TxUtil::DurableWrites() { return durableWrites(); }

namespace {

// Swaps `from` into the place of `to`. With `keepOld` the file swapped out stays under `from`
// (the caller vouches that it is a file of its own) and `*kept` tells so; else it is removed.
// A plain rename is the fallback: no old file, or no swap on this system.
bool replaceFile(const std::string& from, const std::string& to, bool keepOld, bool* kept = nullptr) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__) && defined(RENAME_EXCHANGE)
    // Without a sync the two names are swapped and the old file, now under the temporary name,
    // removed: ext4 writes a file back before it is renamed over another, a wait of a
    // millisecond or more that the swap does not have. A crash leaves at worst that old file
    // behind as a leftover temporary.
    if (!durableWrites() && ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE) == 0) {
        if (keepOld) {
            *kept = true;
            return true;
        }
        if (::unlink(from.c_str()) == 0) return true;
        // What stood there is no file (a folder): put it back and refuse, as a rename over it would.
        const int code = errno;
        ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_EXCHANGE);
        errno = code;
        return false;
    }
#endif
    (void)keepOld;
    return std::rename(from.c_str(), to.c_str()) == 0;
}

// Files written in a simulation's locked folder: a replacement keeps the file it swaps out and
// the next write of the same file goes into it. Making and removing a file costs ext4 far more
// than writing one over, and the kept file is never under the real name, so a kill still leaves
// the old or the new file whole.
struct KeptFile {
    bool ours = false; // what lies under the real name is a file this process wrote
    std::string spare; // this process's older copy under a temporary name, or empty
};

struct Reuse {
    bool on = false;
    std::unordered_map<std::string, KeptFile> files;
};

Reuse& reuse() {
    static Reuse s_reuse;
    return s_reuse;
}

// The kept older copy of `path`, opened for writing over, or -1 (it went away, or someone else
// holds another name of it).
int openSpare(const std::string& path, std::string& temp, off_t& size) {
    Reuse& r = reuse();
    if (!r.on || durableWrites()) return -1;
    auto it = r.files.find(path);
    if (it == r.files.end() || it->second.spare.empty()) return -1;
    std::string spare = std::move(it->second.spare);
    it->second.spare.clear();
    const int fd = ::open(spare.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1) {
        temp = std::move(spare);
        size = st.st_size;
        return fd;
    }
    if (fd >= 0) ::close(fd);
    ::unlink(spare.c_str());
    return -1;
}

} // namespace

bool TxUtil::ReplaceFile(const std::string& from, const std::string& to) { return replaceFile(from, to, false); }

void TxUtil::SetReuseReplacedFiles(bool on) {
    Reuse& r = reuse();
    for (auto& [path, kept] : r.files)
        if (!kept.spare.empty()) ::unlink(kept.spare.c_str());
    r.files.clear();
    r.on = on;
}

void TxUtil::SetWriteFaultForTests(WriteFault fault) { writeFault() = std::move(fault); }

bool TxUtil::SaveFile(const char* name, const unsigned char* data, long length, WriteError* error) {
    if (!name || !data || length <= 0) return false;
    const std::string path = WritableFile(name);
    if (eng::FileUtils::getInstance().getWritablePath().empty()) {
        // No folder chosen (a run that must not write): never fall back to the working folder.
        if (error) *error = WriteError{path, WriteStep::Create, ENOENT};
        return false;
    }
    return SaveFileAt(path, data, length, error);
}

bool TxUtil::SaveFileAt(const std::string& path, const unsigned char* data, long length, WriteError* error) {
    if (path.empty() || !data || length < 0) return false;
    const bool sync = durableWrites();
    WriteStep step = WriteStep::Create;
    std::string temp;
    off_t spareSize = -1;
    int fd = -1;
    // Runs one step: the injected error if any, else the call; false with errno set.
    auto run = [&](WriteStep s, auto&& call) {
        step = s;
        if (int e = injected(s)) {
            errno = e;
            return false;
        }
        return call();
    };
    bool ok = run(WriteStep::Create, [&] {
        fd = openSpare(path, temp, spareSize);
        if (fd < 0) fd = createTemporary(path, temp);
        return fd >= 0;
    });
    if (ok)
        ok = run(WriteStep::Write, [&] {
            // An older copy written over keeps nothing of its own past the new end.
            return writeAll(fd, data, static_cast<size_t>(length)) &&
                   (spareSize <= length || ::ftruncate(fd, static_cast<off_t>(length)) == 0);
        });
    if (ok && sync) ok = run(WriteStep::Sync, [&] { return ::fsync(fd) == 0; });
    if (fd >= 0) {
        // Always released; a failed close may mean the bytes never reached the disk.
        const int before = errno;
        const int fault = injected(WriteStep::Close);
        int rc = ::close(fd);
        if (fault) {
            rc = -1;
            errno = fault;
        }
        if (ok && rc != 0) {
            ok = false;
            step = WriteStep::Close;
        } else if (!ok) {
            errno = before;
        }
    }
    Reuse& r = reuse();
    KeptFile* kept = nullptr;
    if (r.on && !durableWrites()) {
        kept = &r.files[path];
        if (!ok) kept->ours = false;
    }
    bool keptOld = false;
    if (ok) ok = run(WriteStep::Rename, [&] { return replaceFile(temp, path, kept && kept->ours, &keptOld); });
    if (!ok) {
        const int code = errno;
        if (!temp.empty()) ::unlink(temp.c_str());
        if (kept) kept->ours = false;
        if (error) *error = WriteError{path, step, code};
        return false;
    }
    if (kept) {
        kept->ours = true;
        if (keptOld) kept->spare = std::move(temp);
    }
    if (sync) syncFolder(folderOf(path));
    return true;
}

bool TxUtil::IsTemporaryName(const std::string& fileName) {
    // "<name>.<digits>-<digits>.tmp"
    const std::string suffix = ".tmp";
    if (fileName.size() <= suffix.size() || fileName.compare(fileName.size() - suffix.size(), suffix.size(), suffix))
        return false;
    const std::string body = fileName.substr(0, fileName.size() - suffix.size());
    const size_t dash = body.find_last_of('-');
    const size_t dot = body.find_last_of('.');
    if (dash == std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 >= dash || dash + 1 >= body.size())
        return false;
    auto digits = [&](size_t from, size_t to) {
        return std::all_of(body.begin() + from, body.begin() + to, [](char c) { return c >= '0' && c <= '9'; });
    };
    return digits(dot + 1, dash) && digits(dash + 1, body.size());
}

int TxUtil::RemoveLeftoverTemporaries() {
    namespace fs = std::filesystem;
    std::error_code ec;
    int removed = 0;
    fs::directory_iterator it(eng::FileUtils::getInstance().getWritablePath(), ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec) || !IsTemporaryName(it->path().filename().string())) continue;
        std::error_code gone;
        if (fs::remove(it->path(), gone)) ++removed;
    }
    return removed;
}

void TxUtil::SimpleEncrypt(unsigned char* buffer, long length) {
    if (!buffer) return;
    // Eight bytes at a time (the key twice over), the rest byte by byte: each record read and
    // write passes here.
    unsigned char key8[8];
    for (int k = 0; k < 8; ++k)
        key8[k] = kScrambleKey[k % 4];
    uint64_t key;
    std::memcpy(&key, key8, sizeof key);
    long i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t word;
        std::memcpy(&word, buffer + i, sizeof word);
        word ^= key;
        std::memcpy(buffer + i, &word, sizeof word);
    }
    for (; i < length; ++i)
        buffer[i] ^= kScrambleKey[i % 4];
}

namespace {

#if defined(__GLIBCXX__)
// A thousand draws a round: the steps std::uniform_int_distribution<int> takes with this
// library's 32-bit engine (a widening multiply, a rejection only below the threshold),
// written out with the engine's own step inlined. The same numbers come out, and as many draws.
[[gnu::flatten]] int drawInRange(std::mt19937& engine, int low, int high) {
    const uint32_t span = uint32_t(high) - uint32_t(low);
    if (span == UINT32_MAX) return int(uint32_t(low) + uint32_t(engine()));
    const uint32_t range = span + 1;
    uint64_t product = uint64_t(uint32_t(engine())) * range;
    if (uint32_t(product) < range) {
        const uint32_t threshold = -range % range;
        while (uint32_t(product) < threshold)
            product = uint64_t(uint32_t(engine())) * range;
    }
    return int(uint32_t(low) + uint32_t(product >> 32));
}
#else
int drawInRange(std::mt19937& engine, int low, int high) {
    std::uniform_int_distribution<int> dist(low, high);
    return dist(engine);
}
#endif

} // namespace

int TxUtil::GetRandom(int low, int high) {
    if (low > high) std::swap(low, high);
    return drawInRange(s_seeded ? *s_seeded : RandomEngine(), low, high);
}

void TxUtil::SetRandomSeed(uint64_t seed) {
    std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
    s_seeded = std::make_unique<std::mt19937>(seq);
}

void TxUtil::ClearRandomSeed() { s_seeded.reset(); }

bool TxUtil::IsRandomSeeded() { return s_seeded != nullptr; }

std::mt19937& TxUtil::RandomEngine() {
    if (s_seeded) return *s_seeded;
    static std::mt19937 fresh;
    std::random_device device("/dev/urandom");
    fresh.seed(device());
    return fresh;
}

std::string TxUtil::to_string(int64_t value) { return std::to_string(value); }

int TxUtil::stoi(const std::string& text) {
    std::istringstream in(text);
    int value = 0;
    if (!(in >> value)) return 0;
    return value;
}

int TxUtil::countUtf8Characters(const std::string& text) {
    int count = 0;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t step = 1;
        if ((lead & 0xE0) == 0xC0)
            step = 2;
        else if ((lead & 0xF0) == 0xE0)
            step = 3;
        else if ((lead & 0xF8) == 0xF0)
            step = 4;
        i += step;
        ++count;
    }
    return count;
}

std::string TxUtil::GetNumString(int64_t value, int unitLimit) {
    std::string digits = std::to_string(value);
    std::string result;
    if (!digits.empty() && digits[0] == '-') {
        result.push_back('-');
        digits.erase(0, 1);
    }
    if (digits.size() <= 4) return result + digits;

    const int groupCount = static_cast<int>((digits.size() + 3) / 4);
    int emitted = 0;
    for (int g = groupCount - 1; g >= 0 && emitted < unitLimit; --g) {
        // Group g covers the digits of 10^(4g) .. 10^(4g+3).
        long end = static_cast<long>(digits.size()) - 4L * g;
        long begin = std::max(0L, end - 4);
        int number = std::atoi(digits.substr(begin, end - begin).c_str());
        if (number == 0) continue;
        if (emitted > 0) result += ' ';
        result += std::to_string(number);
        if (g < kUnitCount) result += kUnits[g];
        ++emitted;
    }
    return result;
}

std::string TxUtil::SetDigitNumText(int64_t value, int type, int unitLimit, bool suffix, int language) {
    (void)language; // only the Korean text exists
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    std::string text = buffer;
    std::string result;
    if (type != 1) {
        result = text;
    } else {
        size_t first = (!text.empty() && text[0] == '-') ? 1 : 0;
        result = text.substr(0, first);
        const size_t digitCount = text.size() - first;
        int unitsWritten = 0;
        bool afterUnit = false;
        for (size_t i = first; i < text.size() && unitsWritten < unitLimit; ++i) {
            char digit = text[i];
            size_t further = digitCount - 1 - (i - first);
            bool written = false;
            if (!(afterUnit && digit == '0')) {
                result += digit;
                written = true;
                afterUnit = false;
            }
            if (written && further > 0 && further % 4 == 0) {
                size_t k = further / 4;
                if (k < static_cast<size_t>(kUnitCount)) result += kUnits[k];
                ++unitsWritten;
                afterUnit = true;
            }
        }
    }
    if (suffix) result += "냥";
    return result;
}

int TxUtil::GetCurrentHour() { return localTime(std::time(nullptr)).tm_hour; }

int TxUtil::GetHour(int64_t seconds) { return static_cast<int>(seconds / 3600); }

int TxUtil::GetMinuteS(int64_t seconds) { return static_cast<int>((seconds / 60) % 60); }

int TxUtil::GetSecondS(int64_t seconds) { return static_cast<int>(seconds % 60); }

int TxUtil::getDailyChk(int64_t t) { return getDailyChk(t, static_cast<int64_t>(std::time(nullptr))); }

int TxUtil::getDailyChk(int64_t t, int64_t now) {
    const std::time_t n = static_cast<std::time_t>(now);
    const int64_t today = dayStart(n, 0);
    const int64_t tomorrow = dayStart(n, 1);
    const int64_t yesterday = dayStart(n, -1);
    if (t >= today && t < tomorrow) return 0;
    if (t >= yesterday && t < today) return 1;
    return t < now ? 2 : -1;
}

int TxUtil::PlayEff(const std::string& folder, const std::string& file, bool enabled, bool loop) {
    if (!enabled) return -1;
    return PlayEff(folder + file, true, loop);
}

int TxUtil::PlayEff(const std::string& path, bool enabled, bool loop) {
    if (!enabled) return -1;
    return eng::AudioEngine::play2d(path, loop, 1.0f);
}

void TxUtil::StopEffAll() { eng::AudioEngine::stopAll(); }
