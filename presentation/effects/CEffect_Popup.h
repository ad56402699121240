// Speech balloon announcing an event of the round (types 0..22) for a player.
#pragma once
#include <functional>
#include <string>

#include "presentation/effects/EffectCommon.h"

class CEffect_Popup : public TapAwayEffect {
  public:
    enum Type {
        kHello = 0,
        kStop = 1,
        kNagari = 2,
        kNagariNext = 3,
        kClean = 4,
        kDdadak = 5,
        kBBuk = 6,
        kBBukFirst = 7,
        kBBukTwice = 8,
        kBBukThrice = 9,
        kBBukThird = 10,
        kBBukOwn = 11,
        kKiss = 12,
        kBomb = 13,
        kKwangBi = 14,
        kKwang3 = 15,
        kKwang4 = 16,
        kKwang5 = 17,
        kRed = 18,
        kBlue = 19,
        kGreen = 20,
        kGodori = 21,
        kPrevMoney = 22,
        kTypeCount
    };

    // Calls back with 3 when it closes (timer, tap or back key). Null for an unknown type.
    static CEffect_Popup* create(int type, int who, std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    void onEnterTransitionDidFinish() override;
    void Close() override;
    void Make_Display();

    // Position of the balloon for this type and speaker.
    eng::Vec2 get_speech_pos() const;

    // The candidate texts of a type (type 22 has none: its text is the last winnings).
    static int TextCount(int type);
    static const char* Text(int type, int index); // index 1..TextCount(type)

    int m_iType = 0;
    int m_iWho = 0;
    int m_iTextIndex = 0;
    std::string m_sText;

  private:
    bool initPopup(int type, int who, std::function<void(int)> callback);
    void chooseText();
    void playSoundAndCount();
};
