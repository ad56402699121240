// A fresh global state in its own writable folder, with every call into the Java layer
// recorded as text ("SendAchievement(4,1)").
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "economy/G.h"
#include "engine/FileUtils.h"
#include "platform/JavaLayer.h"
#include "util/TxUtil.h"

// Answers every call with called set and no other result filled in, so the code under test sees a
// Java layer that is present. The two unnamed text parameters of call are dropped, so two calls
// differ in the log only by method name and arguments.
class RecordingJavaLayer : public JavaLayer {
  public:
    explicit RecordingJavaLayer(std::vector<std::string>* log) : m_log(log) {}
    // Texts go in as they are, without quotes or escaping, so a text argument that holds a comma
    // reads like two arguments.
    JavaResult call(const std::string&, const std::string& method, const std::string&,
                    const std::vector<JavaArg>& args) override {
        std::string line = method + "(";
        for (size_t i = 0; i < args.size(); ++i) {
            if (i) line += ",";
            if (auto v = std::get_if<int32_t>(&args[i]))
                line += std::to_string(*v);
            else if (auto l = std::get_if<int64_t>(&args[i]))
                line += std::to_string(*l);
            else if (auto s = std::get_if<std::string>(&args[i]))
                line += *s;
            else
                line += "?";
        }
        m_log->push_back(line + ")");
        JavaResult r;
        r.called = true;
        return r;
    }

  private:
    // Not owned: the vector belongs to the fixture, whose TearDown takes this layer out before the
    // vector goes away.
    std::vector<std::string>* m_log;
};

class EconomyTest : public ::testing::Test {
  protected:
    // The order matters: folder, recorder and seed are in place before G is first touched, so
    // nothing it does reaches the real folder or Java layer. The log is cleared last, which hides
    // the calls made by the reset.
    void SetUp() override {
        std::string pattern = "/tmp/economy-XXXXXX";
        // mkdtemp replaces the X characters in place, so afterwards pattern holds the real folder
        // name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_dir = pattern + "/";
        m_savedPath = eng::FileUtils::getInstance().getWritablePath();
        eng::FileUtils::getInstance().setWritablePath(m_dir);
        JavaLayer::Set(std::make_unique<RecordingJavaLayer>(&m_calls));
        TxUtil::SetRandomSeed(1234);
        g = G::GetInstance();
        g->ResetForTests();
        m_calls.clear();
    }
    void TearDown() override {
        JavaLayer::Set(nullptr);
        TxUtil::ClearRandomSeed();
        eng::FileUtils::getInstance().setWritablePath(m_savedPath);
        std::filesystem::remove_all(m_dir);
    }
    std::string SavePath() const { return m_dir + G::kSaveFileName; }
    std::vector<uint8_t> Image() const {
        return std::vector<uint8_t>(g->RecordBytes(), g->RecordBytes() + kSaveRecordSize);
    }
    bool Called(const std::string& line) const {
        for (const std::string& c : m_calls)
            if (c == line) return true;
        return false;
    }
    // rfind with position 0 can match only at the start, so this is a starts-with test.
    int CountPrefix(const std::string& prefix) const {
        int n = 0;
        for (const std::string& c : m_calls)
            if (c.rfind(prefix, 0) == 0) ++n;
        return n;
    }

    G* g = nullptr;
    std::string m_dir, m_savedPath;
    std::vector<std::string> m_calls;
};
