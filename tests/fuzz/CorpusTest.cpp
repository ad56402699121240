// Every seed input of every fuzz target, once, through the same entry points as the fuzzer.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> corpusFiles(const std::string& target) {
    std::vector<fs::path> files;
    const fs::path dir = fs::path(GOSTOP_SOURCE_DIR) / "tests/fuzz/corpus" / target;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

class Corpus : public testing::TestWithParam<std::string> {};

TEST_P(Corpus, EverySeedInputRunsCleanly) {
    const fuzz::Target* target = fuzz::FindTarget(GetParam());
    ASSERT_NE(target, nullptr);
    const std::vector<fs::path> files = corpusFiles(GetParam());
    ASSERT_GE(files.size(), 3u) << "the seed corpus of " << GetParam() << " is missing";
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        fuzz::SetFailureHandler([](const std::string& what) { ADD_FAILURE() << what; });
        EXPECT_EQ(target->run(bytes.data(), bytes.size()), 0);
        fuzz::SetFailureHandler({});
    }
}

std::vector<std::string> targetNames() {
    std::vector<std::string> names;
    for (const fuzz::Target& t : fuzz::Targets())
        names.push_back(t.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Corpus, testing::ValuesIn(targetNames()), [](const auto& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
});

// The corpus folders and the targets name each other one for one, so a new target cannot be
// left without seeds nor a folder outlive its target.
TEST(FuzzCorpus, EachFolderBelongsToATarget) {
    std::error_code ec;
    int folders = 0;
    for (const auto& entry : fs::directory_iterator(fs::path(GOSTOP_SOURCE_DIR) / "tests/fuzz/corpus", ec)) {
        ++folders;
        EXPECT_NE(fuzz::FindTarget(entry.path().filename().string()), nullptr) << entry.path();
    }
    EXPECT_EQ(folders, static_cast<int>(fuzz::Targets().size()));
}

} // namespace
