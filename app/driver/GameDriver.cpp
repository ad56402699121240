/*
 * Carries a command line through to an exit code. GostopMain parses and checks the options, then
 * either passes a multi-job request on to child processes or opens the save folder, lets
 * GameDriver::Prepare refuse bad input, creates the backend and calls Run. During the loop the
 * driver is fed from two sides: round events move the time of last progress, and the round gate
 * places the deck, calls the match hook and ends the loop once enough rounds are counted. PerFrame
 * steps the script and watches for a stall on that same time. Run then turns its counters and the
 * global record into the summary and exit code.
 */
#include "app/driver/GameDriver.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <typeinfo>
#include <utility>

#include "app/AppDelegate.h"
#include "app/CSceneAlreadyRunning.h"
#include "app/CSceneGame.h"
#include "app/DesktopWindow.h"
#include "app/SaveFolder.h"
#include "app/driver/JobSplit.h"
#include "app/driver/Match.h"
#include "bridge/JNI_Tool.h"
#include "cards/CardSlotManager.h"
#include "economy/G.h"
#include "engine/Engine.h"
#include "platform/JavaLayer.h"
#include "platform/desktop/DesktopJavaLayer.h"
#include "round/DecisionTimes.h"
#include "round/GameMain.h"
#include "round/Opponent.h"
#include "util/TxUtil.h"

namespace {

// An empty path stays empty, since a lone slash would point at the root of the file system.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// The ending of the quit popup, without asking: closing the window, Ctrl+Q or the desktop
// session ending keeps the record as it stands.
void quitGame() {
    G::GetInstance()->Save();
    JNI_Tool::AppFinishRequest();
}

// A signal can interrupt the program at any instruction, so nothing is saved here; only the quit
// is posted.
void onEndSignal(int) { eng::postQuit(); }

// SIGTERM and SIGHUP (the session ending) quit through the loop, for the duration of a run.
class EndSignals {
  public:
    EndSignals() {
        struct sigaction action {};
        action.sa_handler = onEndSignal;
        sigemptyset(&action.sa_mask);
        sigaction(SIGTERM, &action, &m_term);
        sigaction(SIGHUP, &action, &m_hup);
        eng::setQuitHandler(quitGame);
    }
    // Puts back the dispositions that were in force before the run, so a signal arriving during
    // the later teardown no longer posts a quit to a loop that has ended.
    ~EndSignals() {
        eng::setQuitHandler({});
        sigaction(SIGTERM, &m_term, nullptr);
        sigaction(SIGHUP, &m_hup, nullptr);
    }

  private:
    // The previous dispositions of SIGTERM and SIGHUP, filled in by the constructor for the
    // destructor to restore.
    struct sigaction m_term {
    }, m_hup{};
};

void setUpAssets(const RunSettings& settings) {
    eng::FileUtils& files = eng::FileUtils::getInstance();
    files.setAssetRoot(withSlash(settings.assetDir.empty() ? eng::FileUtils::defaultAssetRoot() : settings.assetDir));
    // The font stands in for the whole asset folder as a probe. A miss only prints the hint;
    // start-up goes on.
    if (!files.isFileExist(files.fullPathForFilename("font/font.ttf")))
        std::fprintf(stderr, "gostop: no game assets in '%s' (point --assets at the asset folder)\n",
                     files.getAssetRoot().c_str());
}

// A window on a folder another game holds says so until closed; nothing is loaded or written.
int showAlreadyRunning(const RunSettings& settings) {
    std::string error;
    eng::RunOptions run = CommandLine::ToRunOptions(settings);
    std::unique_ptr<eng::Backend> backend = eng::createBackend(run, error);
    if (!backend) return 1;
    eng::Backend::setCurrent(backend.get());
    eng::Director& director = eng::Director::getInstance();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.setDesignResolutionSize(960, 1600);
    if (eng::Scene* scene = CSceneAlreadyRunning::createScene()) director.runWithScene(scene);
    eng::runLoop(*backend, run, [] {});
    // The director is reset while the backend still exists, and the current-backend pointer is
    // cleared before the local backend is destroyed, so neither step meets a dangling pointer.
    director.reset();
    eng::Backend::setCurrent(nullptr);
    return 1;
}

// Zero or negative rounds mean the ordinary app, opened from its first scene.
bool driven(const RunSettings& s) { return s.rounds > 0; }

// What stands in the scene when a round stalls, for the message.
void dumpNodes(eng::Node* node, int depth, std::string& out) {
    if (!node || depth > 3) return;
    for (eng::Node* child : node->getChildren()) {
        // Keeps the dump short: childless nodes are listed at depths 0 and 1 but skipped at 2 and
        // 3, where only nodes with children of their own appear.
        if (child->getChildrenCount() == 0 && depth > 1) continue;
        out += std::string(depth * 2, ' ') + typeid(*child).name() + (child->isVisible() ? "" : " (hidden)") + "\n";
        dumpNodes(child, depth + 1, out);
    }
}

} // namespace

bool WriteRunOutput(const std::string& path, const std::string& text, const char* what) {
    std::ofstream out(path, std::ios::trunc);
    out << text;
    // Closing flushes the buffer, so the test after it also catches a write that fails only then,
    // such as on a full disk. A failed open leaves the stream in the same failed state.
    out.close();
    if (out) return true;
    std::fprintf(stderr, "gostop: cannot write %s to '%s'\n", what, path.c_str());
    return false;
}

std::vector<DriverSummary::Decisions> DriverSummary::DecisionsOf(const std::vector<std::vector<int64_t>>& byKind) {
    using Kind = DecisionTimes::Kind;
    // This table fixes the order and wording of the summary lines, whatever the numeric order of
    // the enum.
    static constexpr std::pair<Kind, const char*> kKinds[] = {
        {Kind::Card, "card"}, {Kind::FloorCard, "floor card"}, {Kind::Card33, "card 33"}, {Kind::GoStop, "go/stop"}};
    std::vector<Decisions> out;
    for (const auto& [kind, name] : kKinds) {
        // The outer list may be shorter than the number of kinds, so the index is checked before
        // it is used.
        if (size_t(kind) >= byKind.size() || byKind[size_t(kind)].empty()) continue;
        const std::vector<int64_t>& times = byKind[size_t(kind)];
        out.push_back({name, times.size(), DecisionTimes::Quantile(times, 0.5), DecisionTimes::Quantile(times, 0.95),
                       DecisionTimes::Quantile(times, 1.0)});
    }
    return out;
}

std::string DriverSummary::DecisionLines(const std::vector<Decisions>& decisions) {
    std::string out;
    for (const Decisions& d : decisions) {
        // Times are kept in nanoseconds and shown in milliseconds: a median of 2500000 prints as
        // 2.50 ms.
        char line[160];
        std::snprintf(line, sizeof line, "expert decisions, %s: %zu (median %.2f ms, p95 %.2f ms, max %.2f ms)\n",
                      d.kind.c_str(), d.count, double(d.median) / 1e6, double(d.p95) / 1e6, double(d.max) / 1e6);
        out += line;
    }
    return out;
}

// The labels double as a protocol: RunJobs reads a child's printed summary back by the text before
// the colon, and expects the frames line to hold a number, a space, a bracket and a second number.
// Change a label here without changing it there and that total silently becomes 0.
std::string DriverSummary::Text() const {
    std::ostringstream out;
    char rate[64];
    const double rps = RoundsPerSecond();
    // Slow runs get more decimals so the rate stays meaningful: 0.25 prints as 0.250, while 12.34
    // prints as 12.3.
    std::snprintf(rate, sizeof rate, rps >= 10 ? "%.1f" : "%.3f", rps);
    out << "rounds played: " << rounds << "\n"
        << "user wins: " << userWins << "\n"
        << "computer wins: " << comWins << "\n"
        << "drawn rounds: " << drawn << "\n"
        << "user balance: " << userMoney << "\n"
        << "computer balance: " << comMoney << "\n"
        << "user level: " << level << "\n"
        << "rounds per second: " << rate << "\n"
        << "frames: " << frames << " (" << steppedFrames << " stepped one by one)\n";
    out << DecisionLines(decisions);
    if (!saveError.empty()) out << "last save failed: " << saveError << "\n";
    if (quitByInput) out << "ended: the input quit the game before the rounds were played\n";
    return out.str();
}

GameDriver::GameDriver(RunSettings settings) : m_settings(std::move(settings)) {}

// The observer list was given the addresses of this object and its event log, and the gate
// captures this, so all of these links are cut before the members are destroyed.
GameDriver::~GameDriver() {
    RoundObservers::Remove(this);
    RoundObservers::Remove(&m_events);
    CSceneGame::SetRoundGate({});
}

// Works on the global record in memory and stops at the first refusal; fields set before that one
// stay set. The caller is expected to give up the run on false.
bool GameDriver::Prepare(std::string& error) {
    G* g = G::GetInstance();
    if (!g->Load()) {
        // As the start scene does without an older save: the defaults (written when the run starts).
        g->init_save_new();
        g->fix_save_data();
        m_bCreatedRecord = true;
    }
    for (const auto& [name, value] : m_settings.fields) {
        std::string why;
        if (!g->SetFieldByName(name, value, &why)) {
            error = "--set " + name + ": " + (why.empty() ? "refused" : why);
            return false;
        }
    }
    if (!m_settings.deck.empty()) {
        std::string why;
        // Checked after the fields are applied, because the deck is validated against m_i조커개수 as
        // it stands in the record by then.
        if (!CardSlotManager::ValidateDeck(m_settings.deck, g->m_i조커개수, &why)) {
            error = "--deck: " + why;
            return false;
        }
    }
    if (!m_settings.scriptPath.empty() && !LoadScript(m_settings.scriptPath, m_script, error)) return false;
    if (!m_settings.eventsPath.empty()) {
        // Opened last because opening truncates: a refusal in any earlier step leaves an existing
        // events file untouched.
        if (!m_events.Open(m_settings.eventsPath, error)) return false;
        m_bEvents = true;
    }
    return true;
}

// Uses game time rather than wall time, so a slow machine does not make a round look stalled.
void GameDriver::Progress() { m_lastProgress = eng::Director::getInstance().getTotalTime(); }

// Result 1 counts for the user, 0 for the computer and any other value as drawn, so the three
// counters always add up to the rounds. That total is what RoundGate compares with the requested
// number.
void GameDriver::OnRoundEnd(const RoundEndInfo& info) {
    Progress();
    ++m_summary.rounds;
    if (info.result == 1)
        ++m_summary.userWins;
    else if (info.result == 0)
        ++m_summary.comWins;
    else
        ++m_summary.drawn;
}

// Asked before a round starts; false means no round follows. With 3 rounds requested it lets
// through the calls that find 0, 1 and 2 played, and ends the loop on the call that finds 3.
bool GameDriver::RoundGate() {
    Progress();
    if (!m_bDeckPlaced) {
        // Set on the first call whatever happens next, so the given deck can apply to the opening
        // round only and later rounds are dealt normally.
        m_bDeckPlaced = true;
        CardSlotManager* slots = G::GetInstance()->m_pCardSlotManager;
        if (slots && !m_settings.deck.empty()) slots->SetForcedDeck(m_settings.deck);
    }
    if (driven(m_settings) && m_summary.rounds >= m_settings.rounds) {
        // Must be set along with the end of the loop: without it Run would take a finished run for
        // one that its input had quit.
        m_bDriverEnded = true;
        eng::Director::getInstance().end();
        return false;
    }
    // Comes after the end check, so a match never sets up a round that will not be played.
    if (m_beforeRound) m_beforeRound(m_summary.rounds);
    return true;
}

void GameDriver::PerFrame() {
    // The script runs in undriven runs too; only the stall check below is limited to driven ones.
    if (m_pRunner) m_pRunner->Step();
    if (!driven(m_settings)) return;
    const double now = eng::Director::getInstance().getTotalTime();
    // The stalled flag keeps the report to a single printing, even if more frames run before the
    // loop stops.
    if (now - m_lastProgress > kStallSeconds && !m_summary.stalled) {
        m_summary.stalled = true;
        std::fprintf(stderr, "gostop: round %lld stalled: nothing happened for %.0f s of game time\n",
                     m_summary.rounds + 1, kStallSeconds);
        std::string nodes;
        dumpNodes(eng::Director::getInstance().getRunningScene(), 0, nodes);
        G* g = G::GetInstance();
        std::fprintf(stderr, "turn %d, home ready %d, auto %d; the scene holds:\n%s", g->m_iTurn, g->m_bHomeReady,
                     g->m_bAutoPlay, nodes.c_str());
        m_bDriverEnded = true;
        eng::Director::getInstance().end();
    }
}

// Until the script acts or waits out, or the stall check comes due.
double GameDriver::QuietFor() const {
    const double now = eng::Director::getInstance().getTotalTime();
    // Infinity means nothing is due. With the last progress at 100 s and the clock at 250 s, the
    // stall check is 100 + 600 - 250 = 450 s away, and the runner's own wait wins if it is
    // shorter. Once a stall is reported that deadline lies in the past, so it is left out.
    double quiet = m_pRunner ? m_pRunner->QuietFor(now) : std::numeric_limits<double>::infinity();
    if (driven(m_settings) && !m_summary.stalled) quiet = std::min(quiet, m_lastProgress + kStallSeconds - now);
    return quiet;
}

void GameDriver::Launch() {
    G* g = G::GetInstance();
    if (!driven(m_settings)) {
        AppDelegate::applicationDidFinishLaunching();
        // The launch reloads the record: the fields are set again (they were checked already).
        for (const auto& [name, value] : m_settings.fields)
            g->SetFieldByName(name, value, nullptr);
        return;
    }
    // A driven run skips the normal launch, which would reload the record, and does the needed
    // set-up itself before entering the game scene directly.
    AppDelegate::registerScenes();
    eng::Director& director = eng::Director::getInstance();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0 / 60);
    director.setDesignResolutionSize(960, 1600);
    JNI_Tool::CallAppInfo();
    if (m_bCreatedRecord) {
        // Cleared before the write, so the first record on disk already carries the setting.
        g->m_bAutoCloudSave = 0;
        g->WriteRecord();
    }
    if (eng::Scene* scene = CSceneGame::createScene()) director.runWithScene(scene);
}

int GameDriver::Run(eng::Backend& backend) {
    // Seed, levels, observers and gate are all in place before Launch, which may create the game
    // scene at once. A negative level means the option was not given.
    if (m_settings.seedGiven) TxUtil::SetRandomSeed(m_settings.seed);
    if (m_settings.comLevel >= 0) GameMain::SetForcedComLevel(m_settings.comLevel);
    if (m_settings.userLevel >= 0) Opponent::SetUserAutoLevel(m_settings.userLevel);
    RoundObservers::Add(this);
    if (m_bEvents) RoundObservers::Add(&m_events);
    CSceneGame::SetRoundGate([this] { return RoundGate(); });
    if (driven(m_settings) || !m_script.empty())
        m_pRunner = std::make_unique<ScriptRunner>(m_script, driven(m_settings));

    Launch();
    // Starts the stall clock after the launch, so time spent there is not counted against the
    // first round.
    Progress();
    const auto start = std::chrono::steady_clock::now();
    int code = eng::runLoop(
        backend, CommandLine::ToRunOptions(m_settings), [this] { PerFrame(); }, [this] { return QuietFor(); });
    m_summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The game ended itself (its quit confirmed), or the loop stopped with neither a run time nor
    // shots to end it (the window closed): the input quit before the rounds were played.
    const eng::RunOptions run = CommandLine::ToRunOptions(m_settings);
    m_summary.quitByInput = driven(m_settings) && !m_bDriverEnded &&
                            (eng::Director::getInstance().isEnding() || (run.endAtSeconds < 0 && run.shots.empty()));

    G* g = G::GetInstance();
    m_summary.userMoney = g->m_l유저머니;
    m_summary.comMoney = g->m_l컴머니;
    m_summary.level = g->m_i유저레벨;
    m_summary.frames = eng::Director::getInstance().getTotalFrames();
    m_summary.steppedFrames = eng::Director::getInstance().getSteppedFrames();
    m_summary.scriptFailures = m_pRunner ? m_pRunner->Failures() : 0;
    const std::vector<std::vector<int64_t>> times = DecisionTimes::RecordedByKind();
    m_summary.decisions = DriverSummary::DecisionsOf(times);
    // The times are written whatever the exit code is so far; a failed write turns only a 0 into 1
    // and never hides an earlier code.
    if (!m_settings.timesPath.empty() &&
        !WriteRunOutput(m_settings.timesPath, DecisionTimes::Lines(times), "the decision times") && code == 0)
        code = 1;
    if (g->LastSaveFailed()) m_summary.saveError = g->LastSaveError();
    m_events.Close();
    CSceneGame::SetRoundGate({});
    // With a match hook installed the caller does the reporting, so nothing is printed here.
    if (driven(m_settings) && !m_beforeRound) std::fputs(m_summary.Text().c_str(), stdout);
    if (code == 0 && (m_summary.stalled || m_summary.scriptFailures > 0)) code = 1;
    // Without a window no one saw the notice: the exit code and the summary tell it.
    if (!m_summary.saveError.empty() && m_settings.kind != eng::BackendKind::Window) {
        if (!driven(m_settings))
            std::fprintf(stderr, "gostop: the last save failed: %s\n", m_summary.saveError.c_str());
        if (code == 0) code = 1;
    }
    // Lowest in rank: the loop's own code, a stall, a failed script step or a reported save
    // failure has already claimed the code by now.
    if (code == 0 && m_summary.quitByInput) code = kExitQuitByInput;
    return code;
}

int GostopMain(int argc, const char* const* argv, const std::vector<RoundObserver*>& extraObservers) {
    RunSettings settings;
    std::string error;
    switch (CommandLine::Parse(argc, argv, settings, error)) {
    case CommandLine::Result::Help:
        std::fputs(CommandLine::Usage().c_str(), stdout);
        return 0;
    case CommandLine::Result::Version:
        std::fputs(CommandLine::VersionText().c_str(), stdout);
        return 0;
    case CommandLine::Result::Error:
        std::fprintf(stderr, "gostop: %s\n%s", error.c_str(), CommandLine::Usage().c_str());
        return 2;
    case CommandLine::Result::Run:
        break;
    }
    if (!CommandLine::CheckFiles(settings, error)) {
        std::fprintf(stderr, "gostop: %s\n", error.c_str());
        return 2;
    }
    // Split off before the assets and save folder are touched, since each child process opens its
    // own.
    if (settings.jobs > 1) {
        std::error_code ec;
        // The link gives the full path of the running program. argv[0] may be a bare name found
        // through PATH, which execv does not search, so it serves only as the fallback.
        const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
        const std::string program = ec ? std::string(argv[0]) : self;
        return settings.matchA.empty() ? RunJobs(program, settings) : match::RunJobs(program, settings);
    }
    setUpAssets(settings);
    SaveFolder folder;
    switch (folder.Open(settings, error)) {
    case SaveFolder::Outcome::Failed:
        std::fprintf(stderr, "gostop: %s\n", error.c_str());
        return 1;
    case SaveFolder::Outcome::Busy:
        std::fprintf(stderr, "gostop: the game is already running on the save folder '%s'\n", folder.Path().c_str());
        // Only an interactive window has someone to read the notice; driven and windowless runs
        // just fail with 2.
        if (settings.kind != eng::BackendKind::Window || driven(settings)) return 2;
        return showAlreadyRunning(settings);
    case SaveFolder::Outcome::Ready:
        break;
    }

    // From here on each return path has to take the Java layer down again.
    JavaLayer::Set(std::make_unique<DesktopJavaLayer>(DesktopJavaLayer::Options::fromEnvironment()));
    GameDriver driver(settings);
    if (!driver.Prepare(error)) {
        std::fprintf(stderr, "gostop: %s\n", error.c_str());
        JavaLayer::Set(nullptr);
        return 2;
    }

    eng::RunOptions run = CommandLine::ToRunOptions(settings);
    DesktopWindow::Recall(run);
    std::unique_ptr<eng::Backend> backend = eng::createBackend(run, error);
    if (!backend) {
        if (run.kind == eng::BackendKind::Window)
            std::fprintf(stderr, "gostop: cannot open a window (%s); try --offscreen or --headless\n", error.c_str());
        else
            std::fprintf(stderr, "gostop: cannot start: %s\n", error.c_str());
        JavaLayer::Set(nullptr);
        return 1;
    }
    eng::Backend::setCurrent(backend.get());
    eng::AudioEngine::setDevice(backend->createAudio());

    for (RoundObserver* o : extraObservers)
        RoundObservers::Add(o);
    std::unique_ptr<match::Play> play;
    if (!settings.matchA.empty()) {
        play = std::make_unique<match::Play>(settings);
        play->Attach(driver);
    }
    int code = 0;
    {
        // The inner scope ends the signal handling as soon as the loop is over, before the match
        // finishes and the teardown begins.
        EndSignals endSignals;
        code = driver.Run(*backend);
    }
    if (play) code = play->Finish(driver.Summary(), code);
    // Needs the backend still alive, as does the teardown below; the backend itself is destroyed
    // only when the function returns.
    DesktopWindow::Remember(*backend);
    for (RoundObserver* o : extraObservers)
        RoundObservers::Remove(o);

    eng::Director::getInstance().reset();
    eng::AudioEngine::end();
    JavaLayer::Set(nullptr);
    eng::Backend::setCurrent(nullptr);
    return code;
}
