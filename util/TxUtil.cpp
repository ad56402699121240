#include "util/TxUtil.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <sstream>

#include "engine/Audio.h"
#include "engine/FileUtils.h"

namespace {

std::unique_ptr<std::mt19937>& seededEngine() {
    static std::unique_ptr<std::mt19937> engine;
    return engine;
}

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

bool TxUtil::SaveFile(const char* name, const unsigned char* data, long length) {
    if (!name || !data || length <= 0) return false;
    const std::string path = WritableFile(name);
    const std::string temp = path + ".tmp";
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, static_cast<size_t>(length), f) == static_cast<size_t>(length);
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (ok) ok = std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        return false;
    }
    syncFolder(folderOf(path));
    return true;
}

void TxUtil::SimpleEncrypt(unsigned char* buffer, long length) {
    if (!buffer) return;
    for (long i = 0; i < length; ++i)
        buffer[i] ^= kScrambleKey[i % 4];
}

int TxUtil::GetRandom(int low, int high) {
    if (low > high) std::swap(low, high);
    std::uniform_int_distribution<int> dist(low, high);
    return dist(RandomEngine());
}

void TxUtil::SetRandomSeed(uint64_t seed) {
    std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
    seededEngine() = std::make_unique<std::mt19937>(seq);
}

void TxUtil::ClearRandomSeed() { seededEngine().reset(); }

bool TxUtil::IsRandomSeeded() { return seededEngine() != nullptr; }

std::mt19937& TxUtil::RandomEngine() {
    if (seededEngine()) return *seededEngine();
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
    return eng::AudioEngine::play2d(folder + file, loop, 1.0f);
}

void TxUtil::StopEffAll() { eng::AudioEngine::stopAll(); }
