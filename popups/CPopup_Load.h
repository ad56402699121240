// The cloud record next to the local one. Mode 0 (first start) offers to continue the cloud
// game; mode 1 (from the settings) offers to replace the local record and then ends the app.
// Reports 1 when the cloud record was accepted, 0 when declined.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "economy/SaveRecord.h"
#include "presentation/ZemLayer.h"

class CPopup_Load : public ZemLayer {
  public:
    static constexpr int kFirstStart = 0;
    static constexpr int kFromSettings = 1;
    static constexpr int kAccepted = 1;
    static constexpr int kDeclined = 0;
    static constexpr int kStateApplying = 4;
    static constexpr float kQuitDelay = 0.5f;
    static constexpr const char* kNoValidData = "불러오기 실패.백업된 게임데이터가 없습니다.";

    static CPopup_Load* create(int mode, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    // "레벨 N / 재산 M" of a record; a record whose opponent is bankrupt shows the level it is
    // about to reach.
    static std::string DataLine(const SaveRecord& record);
    static int ShownLevel(const SaveRecord& record);

    bool init() override;
    void onEnterTransitionDidFinish() override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;
    PlayerPrompt Prompt() const override;
    bool AnswerPoint(int value, eng::Vec2* designPoint) const override;
    void Close() override;
    void Make_Display();

    // Whether the downloaded data was a whole record image.
    bool HasCloudRecord() const { return m_bValid; }
    const SaveRecord& CloudRecord() const { return m_cloud; }

    int m_iMode = kFirstStart;
    int m_iResult = kDeclined;
    eng::Node* m_pBox = nullptr;
    eng::Node* m_pDeclineButton = nullptr;
    eng::Node* m_pAcceptButton = nullptr;

  private:
    void ReadCloudData();
    void Accept();
    void Decline();
    void CloseWith(int result);
    SaveRecord m_cloud{};
    bool m_bValid = false;
    bool m_bOpened = false;
};
