// The desktop stand-in for the Java layer: answers every Java method of the game in C++.
// Answers that the phone delivers later reach the native methods on the next frame.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/JavaLayer.h"
#include "platform/desktop/DesktopGameService.h"

class DesktopJavaLayer : public JavaLayer {
  public:
    // What may be made to fail, for trying the game's failure paths.
    struct Options {
        bool network = true;   // isNetwork; without it cloud requests and ads fail too
        bool cloudSave = true; // uploads answer 100, else kCloudFailCode
        bool cloudLoad = true; // downloads answer 200 / -202, else kCloudFailCode
        bool ads = true;       // full-screen ads answer 0, rewarded ones after the intermission; else refused
        // Parses a list such as "network,cloud,ads" (also "cloudsave", "cloudload"); unknown
        // words are put into `unknown`.
        static Options fromFailList(const std::string& list, std::vector<std::string>* unknown = nullptr);
        // From the environment variable GOSTOP_DESKTOP_FAIL (all working when unset).
        static Options fromEnvironment();
    };

    static constexpr int kCloudFailCode = -1;
    static constexpr int kInterstitialFailCode = 3;
    static constexpr int kRewardCancelCode = 1; // ads refused
    static constexpr int kRewardNoNetworkCode = 100;
    static constexpr int kRewardWatchedCode = 0;
    static constexpr const char* kVersionTitle = "버전 정보";
    static constexpr const char* kPrivacyTitle = "개인정보 처리방침";
    static constexpr const char* kNoMoreGames = "데스크톱판에는 함께 제공되는 다른 게임이 없습니다.";
    static constexpr const char* kInvitation =
        "고스톱 모라비에서 맞고 한 판 어때요? 컴퓨터와 겨루는 데스크톱 화투 게임이에요.";
    static constexpr const char* kShareCopied = "초대 문구를 클립보드에 복사했어요.";
    static constexpr const char* kShareFailed = "클립보드에 복사하지 못했어요.";
    static constexpr size_t kPathLineWidth = 40;
    static constexpr int kReviewNotShownCode = 0;
    static constexpr const char* kSaveFileName = "uZemVizoviZirov.100";
    static constexpr const char* kCloudFolder = "cloud/";
    static constexpr const char* kPrevSaveFile = "prevsave.txt";
    static constexpr size_t kRecordSize = 1348;
    static constexpr size_t kCallLogLimit = 2000;
    static constexpr int kGamesPlayedBoard = 3; // the leaderboard of games played

    DesktopJavaLayer() : DesktopJavaLayer(Options{}) {}
    explicit DesktopJavaLayer(Options options);
    ~DesktopJavaLayer() override; // writes the achievements and leaderboards if they changed

    JavaResult call(const std::string& cls, const std::string& method, const std::string& signature,
                    const std::vector<JavaArg>& args) override;

    Options& options() { return m_options; }
    // The calls received (the most recent ones), as "class.method signature", oldest first.
    const std::vector<std::string>& calls() const;
    // The build's version, as the app information carries it.
    static int versionCode();
    static std::string versionName();
    // The cloud copy of the save file.
    static std::string cloudFilePath();
    bool isSignedIn() const { return m_signedIn; }
    // What "share" last copied (also without a desktop clipboard).
    const std::string& clipboard() const { return m_clipboard; }
    // The texts of the version and privacy panels.
    static std::vector<std::string> versionLines();
    static std::vector<std::string> privacyLines();
    bool hasLoadedData() const { return m_hasLoaded; }
    // Writes the achievements and leaderboards now if they changed since the last write.
    bool flushGameService();
    // The achievements and leaderboards as they are now, written or not.
    const DesktopGameService& currentGameService() { return gameService(); }

  private:
    JavaResult answer(const std::string& cls, const std::string& method, const std::vector<JavaArg>& args);
    void cloudSave();
    void cloudLoad();
    void chkPrevSave();
    DesktopGameService& gameService();
    void share();
    void showIntermission();

    // The game service's file is read once and written once a round, as it settles, and at the
    // end, not on every call.
    DesktopGameService m_service;
    std::string m_servicePath;   // the file m_service belongs to; empty until read
    std::string m_serviceFolder; // the writable folder it was read from
    bool m_serviceChanged = false;
    bool m_flushQueued = false;
    uint64_t m_flushQueuedAt = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true); // for the queued flush

    Options m_options;
    // The log keeps a declared method by its number, so a call writes no text; other calls
    // keep their own. The texts are made when asked for.
    struct LoggedCall {
        int known = -1;
        std::string text; // when not known
    };
    std::vector<LoggedCall> m_log;
    unsigned long m_logChanges = 0;
    mutable std::vector<std::string> m_callTexts;
    mutable unsigned long m_callTextsAt = ~0ul; // the log changes the texts were made at
    std::vector<uint8_t> m_loaded;
    bool m_hasLoaded = false;
    bool m_signedIn = false;
    std::string m_clipboard;
};
