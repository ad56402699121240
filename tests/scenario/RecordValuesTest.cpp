// Record values at the edge of their range through whole rounds: counters saturate.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <stdlib.h>

#include "Harness.h"
#include "economy/SaveRecord.h"
#include "util/TxUtil.h"

namespace fs = std::filesystem;

namespace {

// A missing file or one of the wrong size gives a zeroed record, which cannot pass for a counter
// at its top. The stored bytes have to go through SimpleEncrypt before they are copied over the
// struct.
SaveRecord readRecord(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), {});
    SaveRecord record{};
    if (bytes.size() != kSaveRecordSize) return record;
    TxUtil::SimpleEncrypt(bytes.data(), static_cast<long>(bytes.size()));
    std::memcpy(&record, bytes.data(), kSaveRecordSize);
    return record;
}

TEST(RecordValues, TheMissionRoundCounterStopsAtItsTop) {
    std::string base = (fs::temp_directory_path() / "gostop-record-XXXXXX").string();
    // mkdtemp writes the real name over the X's in place, so base is usable as a path only from
    // here on.
    ASSERT_NE(mkdtemp(base.data()), nullptr);
    RunResult r = RunGostopRaw({"--headless", "--rounds", "6", "--seed", "3", "--save-dir", base + "/save", "--set",
                                "m_b미션룰=1", "--set", "m_i미션게임수=2147483646", "--events", base + "/events"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(base + "/events");
    int missionRounds = 0;
    for (std::string line; std::getline(in, line);) {
        Event e;
        if (ParseEventLine(line, e) && e.name == "round_end" && e.Int("mission") != 0) ++missionRounds;
    }
    // The counter starts at 2147483646, one below INT32_MAX. The first mission round reaches the
    // top, and only a second one shows that the counter stays there.
    ASSERT_GE(missionRounds, 2) << "the seed should give two mission rounds or more";
    const SaveRecord record = readRecord(base + "/save/uZemVizoviZirov.100");
    EXPECT_EQ(record.m_i미션게임수, INT32_MAX);
    fs::remove_all(base);
}

} // namespace
