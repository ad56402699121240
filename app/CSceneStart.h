// The first-launch screen: imports an older save, or offers a cloud backup, then the title.
#pragma once
#include <functional>
#include <memory>

#include "presentation/ZemLayer.h"

class CSceneStart : public ZemLayer {
  public:
    static eng::Scene* createScene();
    static CSceneStart* create();
    bool init() override;
    void Move_Next() override;
    void onExitCC() override;

    static constexpr float kCloudWait = 3.0f;
    static constexpr int kStateWaitingForData = 11;

    eng::Sprite* m_pIcon = nullptr;
    eng::Sprite* m_pSpinner = nullptr;
    eng::Label* m_pAppName = nullptr;
    eng::Label* m_pWaitText = nullptr;
    bool m_bNetTimeout = false;
    bool m_bNetAnswered = false;

  private:
    void buildDisplay();
    void startIntro();
    void startDataStep();
    void startCloudStep();
    void onCloudFound();
    void onCloudResult(int code);
    void onCloudTimeout();
    void showBusy();
    void hideBusy();
    // State 6, then Move_Next after 0.3 s.
    void leaveSoon();
    // The bridges keep their callbacks after this screen is gone: they must then do nothing.
    std::function<void()> whileAlive(std::function<void()> fn);
    std::function<void(int)> whileAlive(std::function<void(int)> fn);
    std::shared_ptr<char> m_alive = std::make_shared<char>();
};
