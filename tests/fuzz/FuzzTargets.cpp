/*
 * Feeds raw bytes to the game's loaders and parsers and checks rules that must hold for whatever
 * comes out. Targets() pairs a name with an entry point that takes the bytes and returns 0; a
 * broken rule is reported through Expect, not through that result. Entry points that read files
 * first put the input into a scratch folder emptied for each one. Those that build a game record
 * reset the one G instance, fill it from the input and then settle rounds with it. Folder, record
 * and failure handler are shared, so inputs have to run one after another.
 */
#include "fuzz/FuzzTargets.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CommandLine.h"
#include "app/driver/DriverScript.h"
#include "economy/G.h"
#include "engine/FileUtils.h"
#include "engine/backend/ImageSize.h"
#include "platform/desktop/DesktopGameService.h"
#include "util/TxUtil.h"

namespace fuzz {

namespace {

// A static inside a function is built on first use, so the handler can be set before other globals
// of this file would be ready.
FailureHandler& handler() {
    static FailureHandler h;
    return h;
}

// With a handler set, a failed check is reported and the caller carries on, so code after an
// Expect cannot take the condition for granted. Without one the process aborts, which a fuzzer
// records as a crash.
void Expect(bool ok, const std::string& what) {
    if (ok) return;
    if (handler()) {
        handler()(what);
        return;
    }
    std::fprintf(stderr, "broken expectation: %s\n", what.c_str());
    std::abort();
}

// Built from pointer and size, so zero bytes inside the input are kept.
std::string text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Writes the input as a file of the scratch folder, dropping whatever the last input left.
std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    // The folder name ends in a slash, which is why the file name can simply be appended below.
    // The loaders look in the writable path, so it has to point here before they run.
    const std::string& dir = ScratchFolder();
    eng::FileUtils::getInstance().setWritablePath(dir);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
    const std::string path = dir + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    // Buffered bytes may reach the disk only on closing, so the stream is checked after this; the
    // loader also needs the complete file.
    out.close();
    Expect(static_cast<bool>(out), "cannot write the scratch file " + path);
    return path;
}

// Both ends count as in range: an empty purse and one exactly at the ceiling.
bool moneyInRange(int64_t v) { return v >= 0 && v <= G::kMoneyCeiling; }

// What the game does with a record it has read: settle a round either way and show the
// balances. Money changes hands and stays in range whenever it started in range.
void useRecord(G* g) {
    // A settlement changes the balances, so both passes, result 1 and result 0, start from this
    // copy.
    SaveRecord kept;
    std::memcpy(&kept, g->RecordBytes(), kSaveRecordSize);
    for (int result : {1, 0}) {
        std::memcpy(g->RecordBytes(), &kept, kSaveRecordSize);
        g->m_iGameResult = result;
        const int64_t user = g->m_l유저머니, com = g->m_l컴머니;
        RoundOutcome outcome;
        outcome.score = 7;
        outcome.turnCount = 6;
        outcome.scale = 4;
        outcome.gwangBak = outcome.peeBak = true;
        g->fn_SettleRound(outcome);
        // The input may hold any balance. One that starts out of range is still settled, to
        // exercise the code, but nothing is asked of the outcome.
        if (moneyInRange(user) && moneyInRange(com)) {
            Expect(moneyInRange(g->m_l유저머니) && moneyInRange(g->m_l컴머니),
                   "a settlement left a balance out of range");
            // The total must be unchanged only when it fits under the ceiling, because otherwise
            // one side could not hold everything it wins. The sum is taken in 128 bits so that
            // adding two balances cannot overflow.
            if (static_cast<__int128>(user) + com <= G::kMoneyCeiling)
                Expect(static_cast<__int128>(g->m_l유저머니) + g->m_l컴머니 == static_cast<__int128>(user) + com,
                       "a settlement made or lost money");
        }
        (void)g->fn_UserMoneyString();
        (void)g->fn_ComMoneyString();
        (void)g->fn_SeedString();
        (void)G::fn_get_seedmoney(g->m_i유저레벨);
        (void)G::fn_get_user_refill(g->m_i유저레벨);
        (void)G::fn_get_com_money_table(g->m_i유저레벨);
        (void)TxUtil::SetDigitNumText(g->m_l최고획득금액, 1, 4, true, 0);
    }
    // Leaves the record as the caller loaded it, not as the last settlement did.
    std::memcpy(g->RecordBytes(), &kept, kSaveRecordSize);
}

G* freshRecord() {
    // G is a single instance that outlives each input; without the reset the outcome would depend
    // on the inputs before it, and a failure could not be repeated from its input alone.
    eng::FileUtils::getInstance().setWritablePath(ScratchFolder());
    G* g = G::GetInstance();
    g->ResetForTests();
    return g;
}

// The save file as the game reads it at start.
int recordFile(const uint8_t* data, size_t size) {
    writeScratch(G::kSaveFileName, data, size);
    G* g = freshRecord();
    const bool loaded = g->Load();
    // A file longer than a record is accepted and its tail ignored; one byte short of a record is
    // refused.
    Expect(loaded == (size >= kSaveRecordSize),
           "Load() answered " + std::to_string(loaded) + " for a file of " + std::to_string(size) + " bytes");
    if (!loaded) return 0;
    // Works out the expected record apart from Load(): the file's bytes run through SimpleEncrypt,
    // with the last byte of the user id set to zero as the loaded record has it.
    std::string plain(reinterpret_cast<const char*>(data), kSaveRecordSize);
    TxUtil::SimpleEncrypt(reinterpret_cast<unsigned char*>(plain.data()), kSaveRecordSize);
    plain[kUIDOffset + kUIDSize - 1] = '\0';
    Expect(std::memcmp(g->RecordBytes(), plain.data(), kSaveRecordSize) == 0,
           "the loaded record differs from the file's bytes");
    useRecord(g);
    return 0;
}

// The previous-save text of an older version or the cloud.
int importText(const uint8_t* data, size_t size) {
    G* g = freshRecord();
    g->m_sPrevSaveText = text(data, size);
    g->setPrevSaveData();
    // The first result is kept and the import repeated from a reset record; a difference means
    // that something other than the text had a say in it.
    SaveRecord first;
    std::memcpy(&first, g->RecordBytes(), kSaveRecordSize);
    g->ResetForTests();
    g->m_sPrevSaveText = text(data, size);
    g->setPrevSaveData();
    Expect(std::memcmp(&first, g->RecordBytes(), kSaveRecordSize) == 0, "the same import gave two records");
    Expect(g->m_sUID[kUIDSize - 1] == '\0', "the imported user id is not terminated");
    useRecord(g);
    return 0;
}

int scriptText(const uint8_t* data, size_t size) {
    const std::string script = text(data, size);
    std::vector<ScriptCommand> commands;
    std::string error;
    const bool ok = ParseScript(script, commands, error);
    Expect(ok || !error.empty(), "a refused script without a reason");
    if (!ok) return 0;
    // A last line without a newline counts too: "a\nb" has one newline and two lines.
    const int lines = 1 + static_cast<int>(std::count(script.begin(), script.end(), '\n'));
    int last = 0;
    for (const ScriptCommand& c : commands) {
        // Line numbers must rise strictly, so a line yields at most one command; gaps are fine, as
        // for blank lines.
        Expect(c.line > last && c.line <= lines, "a command numbered line " + std::to_string(c.line));
        last = c.line;
        if (c.kind == ScriptCommand::Wait) Expect(c.seconds >= 0, "a negative wait");
    }
    return 0;
}

// One argument a line; the values of --set are then applied to a fresh record as the driver does.
int commandLine(const uint8_t* data, size_t size) {
    // The first argument stands for the program name, as in a real argv.
    std::vector<std::string> args{"gostop"};
    const std::string all = text(data, size);
    size_t start = 0;
    // An empty line in the middle becomes an empty argument, but a final newline adds none:
    // "a\n\nb\n" gives "a", "" and "b".
    while (start < all.size()) {
        size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    // These pointers lead into the strings of `args`, which must not change from here on.
    std::vector<const char*> argv;
    for (const std::string& a : args)
        argv.push_back(a.c_str());
    RunSettings settings;
    std::string error;
    const CommandLine::Result result = CommandLine::Parse(static_cast<int>(argv.size()), argv.data(), settings, error);
    Expect(result != CommandLine::Result::Error || !error.empty(), "a refused command line without a reason");
    if (result != CommandLine::Result::Run) return 0;
    (void)CommandLine::ToRunOptions(settings);
    G* g = freshRecord();
    for (const auto& [name, value] : settings.fields) {
        std::string why;
        // A refused value is acceptable if it comes with a reason; the remaining fields are still
        // applied, and the record is used with whatever was set.
        if (!g->SetFieldByName(name, value, &why)) Expect(!why.empty(), "a refused field without a reason");
    }
    useRecord(g);
    return 0;
}

// The desktop's achievements and leaderboards: what is read is written back the same.
int achievementsFile(const uint8_t* data, size_t size) {
    writeScratch(DesktopGameService::kFileName, data, size);
    // The input may be damaged, so what the first load makes of it is not judged. Only what it
    // kept has to survive saving and loading again.
    const DesktopGameService first = DesktopGameService::load();
    Expect(first.save(), "the achievements file could not be written back");
    const DesktopGameService again = DesktopGameService::load();
    Expect(again.leaderBoards() == first.leaderBoards(), "leaderboards changed on the way through the file");
    bool same = again.achievements().size() == first.achievements().size();
    for (const auto& [id, a] : first.achievements()) {
        auto it = again.achievements().find(id);
        // Once `same` is false the rest is skipped, and the test against end() comes before `it`
        // is followed. Equal sizes plus every id found mean that the two maps have the same keys.
        same = same && it != again.achievements().end() && it->second.progress == a.progress &&
               it->second.unlocked == a.unlocked;
    }
    Expect(same, "achievements changed on the way through the file");
    return 0;
}

int pictureSize(const uint8_t* data, size_t size) {
    const std::string path = writeScratch("picture.png", data, size);
    // Starting at -1 exposes a reader that reports success without setting both sizes. Refusing
    // the picture is a valid answer for any input.
    int width = -1, height = -1;
    if (eng::backend::readImageSize(path, width, height))
        Expect(width > 0 && height > 0,
               "a picture of " + std::to_string(width) + " x " + std::to_string(height) + " was accepted");
    return 0;
}

} // namespace

// The names double as folder names under tests/fuzz/corpus, where the corpus test expects one
// folder for each target.
const std::vector<Target>& Targets() {
    static const std::vector<Target> targets = {
        {"record", recordFile},
        {"import", importText},
        {"script", scriptText},
        {"command-line", commandLine},
        {"achievements", achievementsFile},
        {"picture-size", pictureSize},
    };
    return targets;
}

// The pointer leads into the static list and so stays valid; an unknown name gives null.
const Target* FindTarget(const std::string& name) {
    for (const Target& t : Targets())
        if (name == t.name) return &t;
    return nullptr;
}

const std::string& ScratchFolder() {
    static const std::string folder = [] {
        // In memory where the system offers it: every input is written as a file.
        std::error_code ec;
        std::string base = std::filesystem::is_directory("/dev/shm", ec)
                               ? "/dev/shm"
                               : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/gostop-fuzz-XXXXXX";
        // mkdtemp replaces the six X characters inside the string itself and creates the folder,
        // so parallel processes each get their own.
        if (!mkdtemp(pattern.data())) {
            std::perror("mkdtemp");
            std::abort();
        }
        return pattern + "/";
    }();
    // Being a static, this registers the removal once, however often the function is called. It
    // comes after `folder` is complete, so at exit the removal runs before that string is
    // destroyed.
    static const bool removedAtExit = std::atexit([] {
                                          std::error_code ec;
                                          std::filesystem::remove_all(ScratchFolder(), ec);
                                      }) == 0;
    (void)removedAtExit;
    return folder;
}

// Passing an empty handler brings back the abort on failure.
void SetFailureHandler(FailureHandler h) { handler() = std::move(h); }

} // namespace fuzz
