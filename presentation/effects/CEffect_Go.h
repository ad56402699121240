// Go balloon with the Go count.
#pragma once
#include <functional>
#include <string>

#include "presentation/effects/EffectCommon.h"

class CEffect_Go : public TapAwayEffect {
  public:
    // Calls back with 3 when it closes (timer, tap or back key).
    static CEffect_Go* create(int who, int goCount, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    void onEnterTransitionDidFinish() override;
    void Close() override;
    void Make_Display();

    static constexpr const char* kEndings[3] = {"고", "고입니다", "고요!"};

    int m_iWho = 0;
    int m_iGoCount = 0;
    int m_iTextIndex = 0; // 1..3, the ending
    std::string m_sText;
    eng::Sprite* m_pHit = nullptr;

  private:
    bool initGo(int who, int goCount, std::function<void(int)> callback);
};
