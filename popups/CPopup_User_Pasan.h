// The user went bankrupt and was refilled: shows the refilled balance.
#pragma once
#include <functional>

#include "popups/NoticePopup.h"

class CPopup_User_Pasan : public NoticePopup {
  public:
    static CPopup_User_Pasan* create(std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void Make_Display();

  protected:
    void PlayOpenCue() override;
    const std::function<void(int)>& Callback() const override { return _successCallback; }
};
