// Rewarded video advertisements. Results 0 and 10 reward; others toast and fail with the code.
#pragma once
#include <functional>

class JNI_RewardAds {
  public:
    static constexpr const char* kTimerKey = "RewardAdsCallback";
    static JNI_RewardAds* GetInstance();

    void showRewardAds(int kind, std::function<void()> success, std::function<void(int)> fail);
    void onResult(int code);

    static std::function<void()> _successCallback;
    static std::function<void(int)> _failCallback;

  private:
    JNI_RewardAds() = default;
};
