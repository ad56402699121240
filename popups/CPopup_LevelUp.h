// The computer has been bankrupted: the new level, the new opponent's balance and stake.
#pragma once
#include <functional>

#include "popups/NoticePopup.h"

class CPopup_LevelUp : public NoticePopup {
  public:
    static CPopup_LevelUp* create(std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void Make_Display();

  protected:
    void PlayOpenCue() override;
    void OpenRanking() override;
    const std::function<void(int)>& Callback() const override { return _successCallback; }
};
