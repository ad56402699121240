// The check for a save left by an earlier edition of the app (class "com/txlib/assist/PrevSave").
#pragma once
#include <functional>

class JNI_PrevSave {
  public:
    static constexpr int kFromCloud = 201;
    static JNI_PrevSave* GetInstance();

    void getPrevSaveData(std::function<void()> found, std::function<void()> none);
    // The result, inside the native call: import (code != 0, text may be null) or fresh record.
    void onPrevSave(int code, const char* text);

    static std::function<void()> _successCallback;
    static std::function<void()> _failCallback;

  private:
    JNI_PrevSave() = default;
};
