// Go or Stop for the user, with the money a Stop would win now.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "popups/DecisionPopup.h"

class CPopup_Select_Go : public DecisionPopup {
  public:
    static constexpr int kStop = 0; // left button
    static constexpr int kGo = 1;   // right button
    // Go pictures exist for the 1st to 9th Go ("pop_btn10.png" is the Stop button).
    static constexpr int kLastGoPicture = 9;

    // Reads the user's score, multiplier and Go count from the user's turn engine.
    static CPopup_Select_Go* create(std::function<void(int)> callback);
    // The same with the figures given.
    static CPopup_Select_Go* create(int score, int64_t scale, int goCount, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    // score x multiplier x stake, saturating, limited by what the computer can pay.
    static int64_t StopMoney(int score, int64_t scale);
    // "12점 × 4배 × 점당 10냥": what StopMoney is made of, shown with the round details.
    static std::string StopFigures(int score, int64_t scale);
    // "pop_btn<n>.png" for the Go about to be called (goCount + 1), never the Stop picture.
    static std::string GoButtonFile(int goCount);

    bool init() override;
    void Close() override;
    int DefaultAnswer() const override;
    void Make_Display();

    int m_iScore = 0;
    int64_t m_lScale = 1;
    int m_iGoCount = 0;
    int m_iExpertAnswer = -1;            // the expert's Go (1) or Stop (0) when the auto-play is the expert
    eng::Node* m_pStopFigures = nullptr; // null with the round details off

  protected:
    void StartOpening() override;
};
