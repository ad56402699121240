// A new best amount (kind 0) or best score (kind 1), shown by the result popup.
#pragma once
#include <functional>

#include "popups/NoticePopup.h"

class CPopup_NewRecord : public NoticePopup {
  public:
    static constexpr int kBestAmount = 0;
    static constexpr int kBestScore = 1;

    static CPopup_NewRecord* create(int kind, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback_m; // kind 0
    static std::function<void(int)> _successCallback_s; // kind 1

    bool init() override;
    void Make_Display();

    int m_iKind = kBestAmount;

  protected:
    void PlayOpenCue() override;
    void OpenRanking() override;
    const std::function<void(int)>& Callback() const override;
};
