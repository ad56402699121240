// Full-screen advertisements. Result 0 means shown and closed; anything else failed.
#pragma once
#include <functional>

class JNI_InterstitialAds {
  public:
    static constexpr const char* kTimerKey = "InterstitialAdsCallback";
    static JNI_InterstitialAds* GetInstance();

    void showInterstialAds(std::function<void()> success, std::function<void()> fail);
    void LoadADFront();
    // From the native method: decides 0.1 s later on the main thread (a later result replaces it).
    void onResult(int code);

    static std::function<void()> _successCallback;
    static std::function<void()> _failCallback;

  private:
    JNI_InterstitialAds() = default;
};
