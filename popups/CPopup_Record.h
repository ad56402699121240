// The statistics panel: the level and 33 rows of the record's counters over a scrolling page
// that slides in from the left. Reports 3 when closed by its back button or the back key.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "economy/SaveRecord.h"
#include "popups/MenuCommon.h"

class CPopup_Record : public MenuPagePopup {
  public:
    static constexpr int kRowCount = 33;
    static constexpr float kContentHeight = 2742;
    static constexpr float kValueX = 900;
    static constexpr float kLevelY = 2528;
    static constexpr float kFirstRowY = 2392;
    static constexpr float kRowStep = 68;
    static constexpr float kGroupGap = 64;

    static CPopup_Record* create(std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    // "1시간 2분 5초": each part only when it is not zero; "" for 0 seconds.
    static std::string DurationText(int64_t seconds);
    // "3승/1패(75.0%)": the win share in tenths of a percent, rounded down; 0 without rounds.
    static std::string WinLossText(int64_t wins, int64_t losses);
    // The value texts of rows 1..33, in order.
    static std::vector<std::string> RowTexts(const SaveRecord& record);
    // The design height of row 1..33 within the page.
    static float RowY(int row);

    bool init() override;
    void Make_Display();

    std::vector<eng::Label*> m_rowLabels; // rows 1..33
    eng::Label* m_pLevelLabel = nullptr;

  protected:
    const std::function<void(int)>& Callback() const override { return _successCallback; }
};
