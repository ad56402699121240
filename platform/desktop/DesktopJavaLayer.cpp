/*
 * Answers the game's static Java calls inside the process. call() logs each request and checks it
 * against a table of declared methods, then answer() either returns a value at once or queues the
 * native callback that a phone would send later. Cloud saves and loads are copies between local
 * files, and a rewarded ad is a countdown panel; the options decide which of these fail. Scores
 * and achievements gather in a DesktopGameService held for the current writable folder, with
 * m_serviceChanged marking what is not yet on disk. That is written when a round settles, when the
 * folder changes, on request, or when the layer is destroyed.
 */
#include "platform/desktop/DesktopJavaLayer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bridge/NativeMethods.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "platform/desktop/DesktopGameService.h"
#include "platform/desktop/DesktopPanel.h"
#include "platform/desktop/DesktopToast.h"

#include <SDL.h>

#ifndef GOSTOP_VERSION
#define GOSTOP_VERSION "0.0.0"
#endif
#ifndef GOSTOP_VERSION_CODE
#define GOSTOP_VERSION_CODE 100
#endif

using namespace std::string_view_literals;

namespace {

constexpr std::string_view kG = "com/txlib/assist/G";
constexpr std::string_view kPrevSave = "com/txlib/assist/PrevSave";

// Every Java method the game may call, with the signature the Java side declares.
struct Known {
    // Views of string literals, which last as long as the program, so the lookup map can use them
    // as keys without copying.
    std::string_view cls;
    std::string_view method;
    std::string_view signature;
};
// The position in this table is the number the call log keeps. Overloads take an entry each, as
// SendAchievement does with "(I)V" and "(II)V". A method handled in answer() must also be listed
// here, or call() turns it away first.
constexpr Known kKnown[] = {
    {kG, "CallAppInfo", "()V"},
    {kG, "ShowToast", "(Ljava/lang/String;)V"},
    {kG, "CallNotice", "()V"},
    {kG, "CallCrossPop", "()V"},
    {kG, "GetCrossOpen", "()I"},
    {kG, "GetCrossReopen", "()I"},
    {kG, "GetCrossCursor", "(I)I"},
    {kG, "AskNotificationPermission", "()V"},
    {kG, "CallPrivacy", "()V"},
    {kG, "CallMorePage", "()V"},
    {kG, "CallMarketBrowser", "()V"},
    {kG, "CallAppShare", "()V"},
    {kG, "GetAppNewVer", "()I"},
    {kG, "isDisplayUMP", "()Z"},
    {kG, "ShowUMPOption", "()V"},
    {kG, "SendFBEventPage", "(Ljava/lang/String;)V"},
    {kG, "SendFBEventPage", "(Ljava/lang/String;I)V"},
    {kG, "isNetwork", "()Z"},
    {kG, "requestGoogleSave", "()V"},
    {kG, "requestGoogleLoad", "()V"},
    {kG, "getGoogleGamesLoadedData", "()[B"},
    {kG, "requestGoogleLoadDiscard", "()V"},
    {kG, "GoogleLogin", "()V"},
    {kG, "isGoogleLogin", "()Z"},
    {kG, "LoadAchievement", "()V"},
    {kG, "SaveAchievement", "()V"},
    {kG, "CallAchievement", "()V"},
    {kG, "SendAchievement", "(I)V"},
    {kG, "SendAchievement", "(II)V"},
    {kG, "SendLeaderBoard", "(IJ)V"},
    {kG, "CallLeaderBoard", "(I)V"},
    {kG, "ShowADFront", "()V"},
    {kG, "LoadADFront", "()V"},
    {kG, "ShowVideoAD", "(I)V"},
    {kG, "showReview", "()V"},
    {kG, "requestReview", "()V"},
    {kG, "isReadyReview", "()Z"},
    {kPrevSave, "chkPrevSave", "()V"},
};

// The number of the declared method, or -1. A round makes some thirty calls: they are
// looked up by the method's name, then told apart by class and signature.
int knownIndex(const std::string& cls, const std::string& method, const std::string& signature) {
    // Built on the first lookup and kept. A name leads to the positions of its overloads, so
    // SendFBEventPage has two to compare and most names just one.
    static const auto byMethod = [] {
        std::unordered_map<std::string_view, std::vector<int>> map;
        for (size_t i = 0; i < std::size(kKnown); ++i)
            map[kKnown[i].method].push_back(int(i));
        return map;
    }();
    const auto it = byMethod.find(std::string_view(method));
    if (it == byMethod.end()) return -1;
    for (int i : it->second)
        if (cls == kKnown[i].cls && signature == kKnown[i].signature) return i;
    return -1;
}

std::string callText(std::string_view cls, std::string_view method, std::string_view signature) {
    std::string text;
    // The 2 is for the '.' and the space.
    text.reserve(cls.size() + method.size() + signature.size() + 2);
    text.append(cls).append(1, '.').append(method).append(1, ' ').append(signature);
    return text;
}

// The phone answers these later, from its own threads; here they come on the next frame.
void nextFrame(std::function<void()> fn) {
    // The game's own call has returned by the time fn runs, so fn has to own what it uses: the
    // callers capture values, not references to their locals.
    eng::Director::getInstance().getScheduler().performFunctionInMainThread(std::move(fn));
}

bool readFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    // Replaces whatever `out` held. An empty file is a success with no bytes, so callers who need
    // a certain size check it themselves.
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// Through a temporary file, so a failed write leaves the old copy whole.
bool writeFile(const std::string& path, const std::vector<uint8_t>& data) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), (std::streamsize)data.size());
        // Pushes the bytes out now, so that a full disk shows in the stream's state while the
        // temporary file can still be removed. The end of the scope closes the file before it is
        // renamed.
        out.flush();
        if (!out) {
            std::remove(temp.c_str());
            return false;
        }
    }
    return std::rename(temp.c_str(), path.c_str()) == 0;
}

// Folder names are broken at '/' so that a long path still fits the panel's width.
std::vector<std::string> pathLines(const std::string& path, size_t width) {
    // Starting with one empty line keeps lines.back() valid; an empty path gives back that single
    // empty line.
    std::vector<std::string> lines(1);
    size_t start = 0;
    while (start < path.size()) {
        size_t end = path.find('/', start);
        // The slash stays with the name before it: "/home/game/" is taken as "/", "home/" and
        // "game/".
        end = end == std::string::npos ? path.size() : end + 1;
        std::string part = path.substr(start, end - start);
        start = end;
        // The width is counted in bytes. At width 40, a line of 30 and a part of 12 make 42, so
        // the part opens a new line. The check for an empty line avoids leaving a blank one
        // behind.
        if (!lines.back().empty() && lines.back().size() + part.size() > width) lines.emplace_back();
        // A single name longer than a line is cut, never inside a UTF-8 sequence.
        while (part.size() > width) {
            // The current line is empty here, since a part longer than the width has already
            // pushed any text to the line before. Bytes of the form 10xxxxxx continue a character:
            // at width 40, a three-byte one starting at byte 39 has its second byte at 40, so the
            // cut moves back to 39 and the character goes whole to the next line.
            size_t cut = width;
            while (cut > 0 && (static_cast<unsigned char>(part[cut]) & 0xC0) == 0x80)
                --cut;
            lines.back() += part.substr(0, cut);
            part.erase(0, cut);
            lines.emplace_back();
        }
        lines.back() += part;
    }
    return lines;
}

int32_t intArg(const std::vector<JavaArg>& args, size_t i) { return std::get<int32_t>(args.at(i)); }

// The answer of a void method that was called. Its empty value is also how a null reference looks
// to isNull().
JavaResult done() { return JavaResult{true, {}}; }

// T selects the alternative that is stored, so it has to match the declared return type: bool for
// Z, int32_t for I, a byte vector for [B.
template <class T> JavaResult value(T v) {
    JavaResult r{true, {}};
    r.value = v;
    return r;
}

} // namespace

DesktopJavaLayer::Options DesktopJavaLayer::Options::fromFailList(const std::string& list,
                                                                  std::vector<std::string>* unknown) {
    Options o;
    std::stringstream words(list);
    std::string word;
    // For example "network, cloud" turns off network, cloudSave and cloudLoad and leaves ads on.
    while (std::getline(words, word, ',')) {
        word.erase(0, word.find_first_not_of(" \t"));
        // For a word of blanks the erase above has already emptied it; find_last_not_of then gives
        // npos, npos + 1 wraps to 0, and erasing from 0 in an empty string is harmless. The test
        // below drops the word.
        word.erase(word.find_last_not_of(" \t") + 1);
        if (word.empty()) continue;
        if (word == "network")
            o.network = false;
        else if (word == "cloud")
            o.cloudSave = o.cloudLoad = false;
        else if (word == "cloudsave")
            o.cloudSave = false;
        else if (word == "cloudload")
            o.cloudLoad = false;
        else if (word == "ads")
            o.ads = false;
        else if (unknown)
            unknown->push_back(word);
    }
    return o;
}

DesktopJavaLayer::Options DesktopJavaLayer::Options::fromEnvironment() {
    const char* list = std::getenv("GOSTOP_DESKTOP_FAIL");
    // No list for unknown words is passed, so a misspelled word in the variable is ignored without
    // notice.
    return list ? fromFailList(list) : Options{};
}

DesktopJavaLayer::DesktopJavaLayer(Options options) : m_options(options) {}

// The flag goes down first, so a flush still waiting in the scheduler returns before it touches
// this object. What that flush would have written is written here instead.
DesktopJavaLayer::~DesktopJavaLayer() {
    *m_alive = false;
    flushGameService();
}

DesktopGameService& DesktopJavaLayer::gameService() {
    // Asked on every achievement: the folder is compared, the file's path made only when it moved.
    const std::string& folder = eng::FileUtils::getInstance().getWritablePath();
    if (m_servicePath.empty() || folder != m_serviceFolder) {
        // This has to come before the service and its path are replaced, because the flush writes
        // m_service to the old m_servicePath. On first use nothing is marked as changed, so
        // nothing is written.
        flushGameService(); // the folder changed: the old one gets what it was owed
        m_service = DesktopGameService::load();
        m_servicePath = DesktopGameService::filePath();
        m_serviceFolder = folder;
        m_serviceChanged = false;
    }
    return m_service;
}

bool DesktopJavaLayer::flushGameService() {
    // True means that nothing is left unsaved, whether or not a file had to be written.
    if (!m_serviceChanged) return true;
    if (!m_service.saveTo(m_servicePath)) return false; // kept as changed: the next flush tries again
    m_serviceChanged = false;
    return true;
}

int DesktopJavaLayer::versionCode() { return GOSTOP_VERSION_CODE; }
std::string DesktopJavaLayer::versionName() { return GOSTOP_VERSION; }

std::string DesktopJavaLayer::cloudFilePath() {
    return eng::FileUtils::getInstance().getWritablePath() + kCloudFolder + kSaveFileName;
}

JavaResult DesktopJavaLayer::call(const std::string& cls, const std::string& method, const std::string& signature,
                                  const std::vector<JavaArg>& args) {
    // At 2000 entries the oldest 1000 go together, before the new one is added. Dropping half at
    // once makes the shifting of the rest rare; dropping one at a time would cost it on every call
    // once the log was full.
    if (m_log.size() >= kCallLogLimit) // a long session keeps only the recent calls
        m_log.erase(m_log.begin(), m_log.begin() + kCallLogLimit / 2);
    const int known = knownIndex(cls, method, signature);
    LoggedCall& logged = m_log.emplace_back();
    logged.known = known;
    if (known < 0) logged.text = callText(cls, method, signature);
    // A count of its own, because the log's size comes back to earlier values after a trim.
    // calls() compares it to see whether its texts are out of date.
    ++m_logChanges;
    // As on the JVM: a method that is not declared with this signature is not found.
    if (known < 0) return {};
    return answer(cls, method, args);
}

const std::vector<std::string>& DesktopJavaLayer::calls() const {
    // m_callTextsAt starts at the largest unsigned long, which differs from the log's initial 0,
    // so the first request makes the texts. The returned vector is refilled by a later calls()
    // once the log has changed; copy it to keep a snapshot.
    if (m_callTextsAt != m_logChanges) {
        m_callTexts.clear();
        m_callTexts.reserve(m_log.size());
        for (const LoggedCall& c : m_log) {
            if (c.known < 0) {
                m_callTexts.push_back(c.text);
                continue;
            }
            const Known& k = kKnown[c.known];
            m_callTexts.push_back(callText(k.cls, k.method, k.signature));
        }
        m_callTextsAt = m_logChanges;
    }
    return m_callTexts;
}

JavaResult DesktopJavaLayer::answer(const std::string& cls, const std::string& method,
                                    const std::vector<JavaArg>& args) {
    // The table declares a single method for this class, so the class alone decides. A second one
    // would need a test of the name here.
    if (cls == kPrevSave) {
        chkPrevSave();
        return done();
    }
    if (method == "CallAppInfo"sv) {
        nextFrame([] {
            nativeCallAppInfo("고스톱 모라비", "desktop", std::to_string(versionCode()), "Version " + versionName(), "",
                              "", 0, 0);
        });
        return done();
    }
    if (method == "ShowToast"sv) {
        DesktopToast::show(std::get<std::string>(args.at(0)));
        return done();
    }
    if (method == "GetCrossOpen"sv || method == "GetCrossReopen"sv || method == "GetAppNewVer"sv)
        return value<int32_t>(0);
    if (method == "GetCrossCursor"sv) return value<int32_t>(-1);
    if (method == "isDisplayUMP"sv || method == "isReadyReview"sv) return value(false);
    // The options are read on each request, so a change made through options() counts from the
    // next call.
    if (method == "isNetwork"sv) return value(m_options.network);
    if (method == "requestGoogleSave"sv) {
        cloudSave();
        return done();
    }
    if (method == "requestGoogleLoad"sv) {
        cloudLoad();
        return done();
    }
    if (method == "getGoogleGamesLoadedData"sv) {
        if (!m_hasLoaded) return done(); // null
        // Hands out a copy. The bytes stay here until the game discards them or asks for another
        // load.
        return value(m_loaded);
    }
    if (method == "requestGoogleLoadDiscard"sv) {
        m_loaded.clear();
        m_hasLoaded = false;
        return done();
    }
    if (method == "GoogleLogin"sv) {
        // Set at once, so isGoogleLogin already answers true before the success callback arrives.
        // Signing in does not look at the options and works with the network turned off too.
        m_signedIn = true;
        nextFrame([] { nativeGoogleLoginSuccess(); });
        return done();
    }
    if (method == "isGoogleLogin"sv) return value(m_signedIn);
    if (method == "LoadAchievement"sv) {
        nextFrame([] { nativeAchieveSyncComplete(); });
        return done();
    }
    if (method == "SendAchievement"sv || method == "SendLeaderBoard"sv) {
        DesktopGameService& service = gameService();
        bool changed = false;
        if (method == "SendLeaderBoard"sv)
            changed = service.submitLeaderBoard(intArg(args, 0), std::get<int64_t>(args.at(1)));
        else if (args.size() == 1)
            changed = service.unlockAchievement(intArg(args, 0));
        else
            changed = service.reportAchievement(intArg(args, 0), intArg(args, 1));
        // Joined with the old value, so a report that changes nothing does not wipe the mark of an
        // earlier change still waiting to be written.
        m_serviceChanged = m_serviceChanged || changed;
        // The games-played board is sent once as each round settles: one write then, once the
        // calls of that frame are in. What comes between (achievements of a round in play, a
        // level-up) waits in memory for the next one or the end.
        // (A queue dropped by a director reset is noticed by its frame having passed.)
        const bool roundSettled = method == "SendLeaderBoard"sv && intArg(args, 0) == kGamesPlayedBoard;
        const uint64_t frame = eng::Director::getInstance().getTotalFrames();
        // Two settled boards sent in frame 500 queue one flush. If the mark is still up in a later
        // frame, that flush was lost and another is queued. Should both run after all, the second
        // finds nothing changed and returns.
        if (m_serviceChanged && roundSettled && (!m_flushQueued || m_flushQueuedAt != frame)) {
            m_flushQueued = true;
            m_flushQueuedAt = frame;
            // The lambda's copy of the shared pointer keeps the flag readable after the layer is
            // gone, so it must be tested before any member is used.
            nextFrame([this, alive = m_alive] {
                if (!*alive) return;
                m_flushQueued = false;
                flushGameService();
            });
        }
        return done();
    }
    if (method == "ShowADFront"sv) {
        // Nothing is shown in either case. With both options on the game hears 0 on the next
        // frame, otherwise kInterstitialFailCode.
        int code = (m_options.network && m_options.ads) ? 0 : kInterstitialFailCode;
        nextFrame([code] { nativeOnInerstialAds(code); });
        return done();
    }
    if (method == "ShowVideoAD"sv) {
        showIntermission();
        return done();
    }
    if (method == "CallMarketBrowser"sv) {
        DesktopPanel::showText(kVersionTitle, versionLines());
        return done();
    }
    if (method == "CallPrivacy"sv) {
        DesktopPanel::showText(kPrivacyTitle, privacyLines());
        return done();
    }
    if (method == "CallMorePage"sv) {
        DesktopToast::show(kNoMoreGames);
        return done();
    }
    if (method == "CallAppShare"sv) {
        share();
        return done();
    }
    if (method == "showReview"sv) {
        nextFrame([] { nativeOnReview(kReviewNotShownCode); });
        return done();
    }
    // Pages and services that exist only on a phone.
    return done();
}

std::vector<std::string> DesktopJavaLayer::versionLines() {
    return {"고스톱 모라비 " + versionName() + " (" + std::to_string(versionCode()) + ")",
            "데스크톱판",
            "",
            "라이선스",
            "SDL2, SDL2_image, SDL2_ttf, SDL2_mixer:",
            "zlib 라이선스",
            "나눔고딕 글꼴: SIL Open Font License 1.1",
            "그림과 소리는 빌드할 때 이 프로그램이 직접 만듭니다."};
}

std::vector<std::string> DesktopJavaLayer::privacyLines() {
    std::vector<std::string> lines = {"이 게임은 아무 정보도 밖으로 보내지 않습니다.",
                                      "광고도, 분석 도구도, 네트워크 연결도 없습니다.", "",
                                      "기록은 이 컴퓨터의 다음 폴더에만 있습니다:"};
    // A folder named relative to where the game was started is told in full.
    std::error_code ec;
    std::string folder = eng::FileUtils::getInstance().getWritablePath();
    // The error_code form reports a failure instead of throwing, and the folder is then shown as
    // it was given. For a game started in /home/game, "./save/" becomes "/home/game/save/".
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (!ec) folder = absolute.lexically_normal().string();
    for (std::string& line : pathLines(folder, kPathLineWidth))
        lines.push_back(std::move(line));
    lines.push_back("(기록, 데스크톱 설정, 업적과 순위, 백업 사본)");
    return lines;
}

void DesktopJavaLayer::share() {
    // Kept before the desktop is tried, so clipboard() has the text even when the copy fails.
    m_clipboard = kInvitation;
    // A window has the desktop's clipboard; headless and offscreen runs (and the browser, whose
    // SDL has none) keep the text here.
    bool copied = true;
#ifndef __EMSCRIPTEN__
    // The driver is asked for only when SDL's video is running. Without a real window `copied`
    // stays true, and the toast reports success because the text is held in m_clipboard.
    const char* driver = SDL_WasInit(SDL_INIT_VIDEO) ? SDL_GetCurrentVideoDriver() : nullptr;
    if (driver && std::string(driver) != "offscreen" && std::string(driver) != "dummy")
        copied = SDL_SetClipboardText(kInvitation) == 0;
#endif
    DesktopToast::show(copied ? kShareCopied : kShareFailed);
}

void DesktopJavaLayer::showIntermission() {
    if (!m_options.network || !m_options.ads) {
        // The network is looked at first: with both options off the answer is 100, and with only
        // the ads off it is 1.
        const int code = !m_options.network ? kRewardNoNetworkCode : kRewardCancelCode;
        nextFrame([code] { nativeOnRewardAds(code); });
        return;
    }
    // No advertisements on the desktop: the reward is earned by waiting out the break.
    const bool shown = DesktopPanel::showIntermission(
        [](bool finished) { nativeOnRewardAds(finished ? kRewardWatchedCode : kRewardCancelCode); });
    // The panel refuses when no scene is running or another panel is up, and then it drops the
    // callback without calling it. This cancel answer takes its place, so the game is not left
    // waiting for its reward request.
    if (!shown) nextFrame([] { nativeOnRewardAds(kRewardCancelCode); });
}

void DesktopJavaLayer::cloudSave() {
    // Failure is the starting answer, and 100 replaces it only when each step below succeeds. The
    // steps run in order and stop at the first failure, so a save file that is missing or not
    // exactly 1348 bytes long never touches the existing backup.
    int code = kCloudFailCode;
    if (m_options.network && m_options.cloudSave) {
        std::vector<uint8_t> image;
        const std::string saveFile = eng::FileUtils::getInstance().getWritablePath() + kSaveFileName;
        const std::string folder = eng::FileUtils::getInstance().getWritablePath() + kCloudFolder;
        // Only a whole record image is worth keeping as the backup.
        if (readFile(saveFile, image) && image.size() == kRecordSize && eng::FileUtils::createDirectories(folder) &&
            writeFile(cloudFilePath(), image))
            code = 100;
    }
    nextFrame([code] { nativeOnGoogleSave(code); });
}

void DesktopJavaLayer::cloudLoad() {
    int code = kCloudFailCode;
    // The earlier download is dropped before anything is tried, so after a failed load
    // getGoogleGamesLoadedData answers null and not old bytes.
    m_loaded.clear();
    m_hasLoaded = false;
    if (m_options.network && m_options.cloudLoad) {
        std::vector<uint8_t> image;
        // A backup that was never made gets a code of its own, -202. One that cannot be read or
        // has the wrong size keeps kCloudFailCode.
        if (!eng::FileUtils::getInstance().isFileExist(cloudFilePath()))
            code = -202;
        else if (readFile(cloudFilePath(), image) && image.size() == kRecordSize) {
            m_loaded = std::move(image);
            m_hasLoaded = true;
            code = 200;
        }
    }
    nextFrame([code] { nativeOnGoogleLoad(code); });
}

void DesktopJavaLayer::chkPrevSave() {
    std::vector<uint8_t> bytes;
    const std::string path = eng::FileUtils::getInstance().getWritablePath() + kPrevSaveFile;
    if (readFile(path, bytes)) {
        std::string text(bytes.begin(), bytes.end());
        // The lambda owns a copy of the text, so the pointer from c_str() is valid while the
        // native method runs on the next frame. An empty file still answers 1, with an empty text;
        // only a file that cannot be read answers 0 and null.
        nextFrame([text] { nativeonPrevSave(1, text.c_str()); });
    } else {
        nextFrame([] { nativeonPrevSave(0, nullptr); });
    }
}
