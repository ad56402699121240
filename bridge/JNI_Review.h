// The in-app review prompt. Result 1 means reviewed; anything else failed.
#pragma once
#include <functional>

class JNI_Review {
  public:
    static constexpr const char* kTimerKey = "Result_Review_Callback";
    static JNI_Review* GetInstance();

    void showReview(std::function<void()> success, std::function<void()> fail);
    void requestReview();
    bool isReadyReview();
    void onResult(int code);

    static std::function<void()> _successCallback;
    static std::function<void()> _failCallback;

  private:
    JNI_Review() = default;
};
