// Speech balloon announcing an event of the round (types 0..22) for a player.
#pragma once
#include <functional>

#include "presentation/ZemLayer.h"

class CEffect_Popup : public ZemLayer {
public:
    // Calls back with 3 when it closes (timer, tap or back key).
    static CEffect_Popup* create(int type, int who, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    bool init() override;
    void onEnterTransitionDidFinish() override;
    void Close() override;
    void Make_Display();

    // Position of the balloon for this type and speaker.
    eng::Vec2 get_speech_pos() const;

    int m_iType = 0;
    int m_iWho = 0;
    int m_iTextIndex = 0;
};
