// The native side of the platform game service: cloud save and load of the record image,
// achievements, leaderboards and sign-in. Results arrive as codes and end on the main thread in
// the callbacks stored with the request.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class JNI_Google {
  public:
    static constexpr int kSaveOk = 100;
    static constexpr int kLoadOk = 200;
    static constexpr int kLoadImportedText = 201;
    static constexpr int kLoadNoData = -202;
    static constexpr int64_t kLeaderBoardMax = 9220000000000000000LL;

    static JNI_Google* GetInstance();

    void requestGoogleSave(std::function<void()> success, std::function<void()> fail);
    void requestGoogleSaveAuto();
    void requestGoogleLoad(std::function<void()> success, std::function<void(int)> fail);
    void requestGoogleLoadStart(std::function<void()> success, std::function<void(int)> fail);
    void Stop_GoogleLoad();
    bool getGoogleGamesLoadedData(std::vector<uint8_t>& out);
    void requestGoogleLoadDiscard();

    void GoogleLogin();
    bool isGoogleLogin();
    void LoadAchievement();
    void SaveAchievement();
    void CallAchievement();
    void SendAchievement(int id);
    void SendAchievement(int id, int value);
    void SendLeaderBoard(int id, int64_t value);
    void CallLeaderBoard(int id);

    // Queues fn once on the main thread at the next frame (thread-safe).
    static void RunInMainThread(std::function<void()> fn);
    // Results from any thread: queued to the main thread, then handled by the Proc_ functions.
    static void Result_GoogleSave(int code);
    static void Result_GoogleLoad(int code);
    // The result rules, on the main thread.
    void Proc_GoogleSave(int code);
    void Proc_GoogleLoad(int code);

    bool m_bSilentSave = false;
    bool m_bSilentLoad = false;

    static std::function<void()> _successCallbackGoogleSave;
    static std::function<void()> _failCallbackGoogleSave;
    static std::function<void()> _successCallbackGoogleLoad;
    static std::function<void(int)> _failCallbackGoogleLoad;

  private:
    JNI_Google() = default;
};
