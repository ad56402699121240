#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/FileUtils.h"
#include "util/TxUtil.h"

namespace fs = std::filesystem;

namespace {

class WritableFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = "/tmp/txutil-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern + "/";
        m_saved = eng::FileUtils::getInstance().getWritablePath();
        eng::FileUtils::getInstance().setWritablePath(m_dir);
    }
    void TearDown() override {
        eng::FileUtils::getInstance().setWritablePath(m_saved);
        fs::remove_all(m_dir);
    }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_dir))
            names.push_back(e.path().filename().string());
        return names;
    }
    std::vector<unsigned char> Read(const std::string& name) {
        unsigned char* data = nullptr;
        long size = -1;
        TxUtil::LoadFile(name.c_str(), &data, &size);
        std::vector<unsigned char> out;
        if (data) out.assign(data, data + size);
        std::free(data);
        return out;
    }
    std::string m_dir, m_saved;
};

TEST_F(WritableFolder, SaveThenLoadGivesTheSameBytesAndLeavesNoTemporaryFile) {
    std::vector<unsigned char> bytes = {1, 2, 3, 0, 255, 7};
    ASSERT_TRUE(TxUtil::SaveFile("a.bin", bytes.data(), static_cast<long>(bytes.size())));
    EXPECT_EQ(Read("a.bin"), bytes);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.bin"});
    // Overwriting replaces the whole content.
    std::vector<unsigned char> shorter = {9};
    ASSERT_TRUE(TxUtil::SaveFile("a.bin", shorter.data(), 1));
    EXPECT_EQ(Read("a.bin"), shorter);
    EXPECT_EQ(Entries(), std::vector<std::string>{"a.bin"});
}

TEST_F(WritableFolder, SaveRefusesNoDataAndKeepsTheOldFileWhenTheWriteFails) {
    unsigned char one = 1;
    EXPECT_FALSE(TxUtil::SaveFile("a.bin", nullptr, 4));
    EXPECT_FALSE(TxUtil::SaveFile("a.bin", &one, 0));
    EXPECT_TRUE(Entries().empty());

    // Ways the write fails that bind root as well.
    struct Case {
        const char* how;
        std::function<void(const std::string& temp)> arrange;
    } cases[] = {
        // the temporary file cannot be opened
        {"a folder in place of the temporary file", [](const std::string& t) { fs::create_directory(t); }},
        // it opens, but the bytes do not reach the disk: only a checked flush or close sees it
        {"the temporary file leads to a full device", [](const std::string& t) { fs::create_symlink("/dev/full", t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::vector<unsigned char> old = {4, 5, 6};
        ASSERT_TRUE(TxUtil::SaveFile("a.bin", old.data(), 3));
        const std::string temp = m_dir + "a.bin.tmp";
        c.arrange(temp);
        std::vector<unsigned char> fresh = {7, 7, 7, 7};
        EXPECT_FALSE(TxUtil::SaveFile("a.bin", fresh.data(), 4));
        EXPECT_EQ(Read("a.bin"), old);
        fs::remove_all(temp);
    }
}

TEST_F(WritableFolder, SaveIntoAReadOnlyFolderFailsAndKeepsTheOldFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    std::vector<unsigned char> old = {4, 5, 6};
    ASSERT_TRUE(TxUtil::SaveFile("a.bin", old.data(), 3));
    chmod(m_dir.c_str(), 0555);
    std::vector<unsigned char> fresh = {1};
    EXPECT_FALSE(TxUtil::SaveFile("a.bin", fresh.data(), 1));
    chmod(m_dir.c_str(), 0755);
    EXPECT_EQ(Read("a.bin"), old);
}

TEST_F(WritableFolder, LoadOfMissingEmptyOrNullArguments) {
    unsigned char* data = reinterpret_cast<unsigned char*>(1);
    long size = 99;
    TxUtil::LoadFile("missing", &data, &size);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);

    fs::path empty = m_dir + "empty";
    {
        FILE* f = std::fopen(empty.c_str(), "wb");
        std::fclose(f);
    }
    TxUtil::LoadFile("empty", &data, &size);
    EXPECT_NE(data, nullptr) << "an empty file exists and yields a buffer";
    EXPECT_EQ(size, 0);
    std::free(data);

    TxUtil::LoadFile("empty", nullptr, &size); // must not crash
    TxUtil::LoadFile("empty", &data, nullptr);
}

TEST(TxUtilPath, WritableFileKeepsLongPathsWhole) {
    std::string saved = eng::FileUtils::getInstance().getWritablePath();
    eng::FileUtils::getInstance().setWritablePath("/tmp/x/");
    EXPECT_EQ(TxUtil::WritableFile("a.txt"), "/tmp/x/a.txt");
    const std::string deep = "/tmp/" + std::string(300, 'd') + "/";
    eng::FileUtils::getInstance().setWritablePath(deep);
    EXPECT_EQ(TxUtil::WritableFile("uZemVizoviZirov.100"), deep + "uZemVizoviZirov.100");
    eng::FileUtils::getInstance().setWritablePath(saved);
}

// A save folder deeper than any fixed buffer: the record goes there and comes back.
TEST(TxUtilPath, SavesAndLoadsInADeepFolder) {
    std::string base = "/tmp/txutil-deep-XXXXXX";
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    std::string deep = base;
    for (int i = 0; i < 6; ++i)
        deep += "/" + std::string(60, char('a' + i));
    deep += "/";
    ASSERT_TRUE(fs::create_directories(deep));
    std::string saved = eng::FileUtils::getInstance().getWritablePath();
    eng::FileUtils::getInstance().setWritablePath(deep);
    const unsigned char bytes[] = {9, 8, 7};
    EXPECT_TRUE(TxUtil::SaveFile("record", bytes, 3));
    EXPECT_TRUE(fs::exists(deep + "record"));
    unsigned char* data = nullptr;
    long size = 0;
    TxUtil::LoadFile("record", &data, &size);
    ASSERT_EQ(size, 3);
    EXPECT_EQ(data[2], 7);
    std::free(data);
    eng::FileUtils::getInstance().setWritablePath(saved);
    fs::remove_all(base);
}

TEST(TxUtilScramble, XorsWithTheFourByteKeyAndUndoesItself) {
    std::vector<unsigned char> plain(11);
    for (size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<unsigned char>(i * 37);
    std::vector<unsigned char> buf = plain;
    TxUtil::SimpleEncrypt(buf.data(), static_cast<long>(buf.size()));
    for (size_t i = 0; i < buf.size(); ++i)
        EXPECT_EQ(buf[i], plain[i] ^ TxUtil::kScrambleKey[i % 4]) << i;
    EXPECT_NE(buf, plain);
    TxUtil::SimpleEncrypt(buf.data(), static_cast<long>(buf.size()));
    EXPECT_EQ(buf, plain);
}

TEST(TxUtilRandom, RangeIsInclusiveAndCovered) {
    TxUtil::ClearRandomSeed();
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(TxUtil::GetRandom(1, 1), 1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = TxUtil::GetRandom(0, 15);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 15);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 16u);
    int swapped = TxUtil::GetRandom(5, 3);
    EXPECT_TRUE(swapped >= 3 && swapped <= 5);
}

TEST(TxUtilRandom, SeedMakesEveryDrawRepeatable) {
    auto draw = [] {
        std::vector<int> v;
        for (int i = 0; i < 20; ++i)
            v.push_back(TxUtil::GetRandom(0, 1000000));
        v.push_back(static_cast<int>(TxUtil::RandomEngine()() & 0x7fffffff));
        return v;
    };
    TxUtil::SetRandomSeed(42);
    EXPECT_TRUE(TxUtil::IsRandomSeeded());
    std::vector<int> a = draw();
    TxUtil::SetRandomSeed(42);
    std::vector<int> b = draw();
    TxUtil::SetRandomSeed(43);
    std::vector<int> c = draw();
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    // The shared engine is the seeded one: drawing from it moves GetRandom along.
    TxUtil::SetRandomSeed(7);
    int first = TxUtil::GetRandom(0, 1 << 30);
    TxUtil::SetRandomSeed(7);
    TxUtil::RandomEngine().discard(50);
    int afterDiscard = TxUtil::GetRandom(0, 1 << 30);
    EXPECT_NE(first, afterDiscard);
    TxUtil::ClearRandomSeed();
    EXPECT_FALSE(TxUtil::IsRandomSeeded());
}

TEST(TxUtilText, CountUtf8Characters) {
    struct Case {
        const char* text;
        int count;
    } cases[] = {
        {"", 0},          {"abc", 3}, {"두고보자", 4}, {"a가", 2}, {"\xF0\x9F\x83\x8F", 1}, // four-byte character
        {"\x80\x80", 2}, // stray continuation bytes count one each
        {"\xE0", 1},     // cut-off lead byte
        {"\xC3\xA9x", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxUtil::countUtf8Characters(c.text), c.count) << c.text;
}

TEST(TxUtilText, StoiAndToString) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {{"42", 42}, {"  -7x", -7}, {"+5", 5}, {"abc", 0}, {"", 0}, {"99999999999", 0}, {"12 34", 12}};
    for (const Case& c : cases)
        EXPECT_EQ(TxUtil::stoi(c.text), c.value) << c.text;
    EXPECT_EQ(TxUtil::to_string(-9223372036854775807LL - 1), "-9223372036854775808");
    EXPECT_EQ(TxUtil::to_string(0), "0");
}

TEST(TxUtilText, GetNumStringKoreanUnits) {
    struct Case {
        int64_t value;
        int limit;
        const char* text;
    } cases[] = {
        {0, 2, "0"},
        {1000, 2, "1000"},
        {9999, 2, "9999"},
        {12345, 2, "1만 2345"},
        {-12345, 2, "-1만 2345"},
        {100000000, 2, "1억"},
        {123456789, 2, "1억 2345만"},
        {123456789, 1, "1억"},
        {123456789, 3, "1억 2345만 6789"},
        {10000500, 2, "1000만 500"},
        {20000000000000LL, 2, "20조"},
        {100000001, 2, "1억 1"}, // zero groups are skipped and not counted
        {12345, 0, ""},
        {-12345, 0, "-"},
        {9223372036854775807LL, 5, "922경 3372조 368억 5477만 5807"},
        {-9223372036854775807LL - 1, 2, "-922경 3372조"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxUtil::GetNumString(c.value, c.limit), c.text) << c.value;
}

TEST(TxUtilText, SetDigitNumTextWithoutSpaces) {
    struct Case {
        int64_t value;
        int limit;
        bool suffix;
        const char* text;
    } cases[] = {
        {123456789, 2, false, "1억2345만"}, {123456789, 2, true, "1억2345만냥"},
        {100000000, 2, false, "1억"},       {10000500, 2, false, "1000만500"},
        {1000, 2, true, "1000냥"},          {0, 2, false, "0"},
        {123456789, 1, false, "1억"},       {1200000000000LL, 2, false, "1조2000억"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxUtil::SetDigitNumText(c.value, 1, c.limit, c.suffix, 1), c.text) << c.value;
    EXPECT_EQ(TxUtil::SetDigitNumText(123456789, 0, 2, false, 1), "123456789");
}

int64_t LocalTime(int dayOffset, int hour) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    tm.tm_mday += dayOffset;
    tm.tm_hour = hour;
    tm.tm_min = 0;
    tm.tm_sec = 0;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

TEST(TxUtilTime, DailyCheck) {
    const int64_t now = LocalTime(0, 12);
    struct Case {
        int64_t t;
        int result;
    } cases[] = {
        {LocalTime(-1, 21), 1}, {LocalTime(-1, 0), 1},  {LocalTime(0, 8), 0},   {LocalTime(0, 0), 0},
        {LocalTime(0, 23), 0},  {LocalTime(-3, 12), 2}, {LocalTime(-2, 23), 2}, {LocalTime(1, 1), -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TxUtil::getDailyChk(c.t, now), c.result) << c.t;
    EXPECT_EQ(TxUtil::getDailyChk(std::time(nullptr) - 86400 * 3), 2);
}

TEST(TxUtilTime, HoursMinutesSeconds) {
    EXPECT_EQ(TxUtil::GetHour(3725), 1);
    EXPECT_EQ(TxUtil::GetMinuteS(3725), 2);
    EXPECT_EQ(TxUtil::GetSecondS(3725), 5);
    EXPECT_EQ(TxUtil::GetHour(90000), 25);
    int h = TxUtil::GetCurrentHour();
    EXPECT_TRUE(h >= 0 && h <= 23);
}

TEST(TxUtilSound, PlayEffHonoursTheSwitchAndJoinsThePath) {
    std::vector<std::string> played;
    eng::AudioEngine::setPlayObserver([&](const std::string& path, bool) { played.push_back(path); });
    EXPECT_EQ(TxUtil::PlayEff("sounds/", "eff_talk.mp3", false, false), -1);
    EXPECT_TRUE(played.empty());
    TxUtil::PlayEff("sounds/", "eff_talk.mp3", true, false);
    EXPECT_EQ(played, std::vector<std::string>{"sounds/eff_talk.mp3"});
    eng::AudioEngine::setPlayObserver(nullptr);
}

} // namespace
