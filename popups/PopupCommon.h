// Shared constants and small builders of the in-round popups: folders, font, colours, the
// centred box and its texts.
#pragma once
#include <string>

#include "engine/Engine.h"
#include "presentation/CDraw.h"

namespace popup {

inline constexpr const char* kPopupFolder = "qmImage/popup/";
inline constexpr const char* kCardFolder = "qmImage/card/";
inline constexpr const char* kBadakFolder = "qmImage/badak/";
inline constexpr const char* kEffectFolder = "qmImage/effect/";
inline constexpr const char* kLogoFolder = "qmImage/logo/";
inline constexpr const char* kFont = "font/font.ttf";

inline constexpr eng::Color4B kWhite{255, 255, 255, 255};
inline constexpr eng::Color4B kDimWhite{255, 255, 255, 128};
inline constexpr eng::Color4B kGreen{108, 255, 0, 255};
inline constexpr eng::Color4B kBlack{0, 0, 0, 255};

inline constexpr eng::Vec2 kBoxCentre{480, 920};
inline constexpr eng::Vec2 kTitleAt{420, 520};
inline constexpr eng::Vec2 kCaptionAt{420, 412};
inline constexpr eng::Vec2 kValueAt{420, 340};
inline constexpr eng::Vec2 kLeftButtonAt{238, 136};
inline constexpr eng::Vec2 kRightButtonAt{602, 136};
inline constexpr int kClosedValue = 3;

// "%02d.png": the picture name of a card number.
std::string CardFile(int cardNumber);

// A box picture of the popup folder centred at (480, 920) on the parent.
eng::Sprite* MakeBox(eng::Node* parent, const char* file);

// A text centred at a point of the parent.
eng::Label* MakeText(eng::Node* parent, const std::string& text, eng::Vec2 at, int size, eng::Color4B color);

// The black dimming rectangle over (0, 60, 960 x 1480) fading in to `opacity` over 0.3 s.
eng::DrawNode* MakeFadingDim(eng::Node* parent, float alpha, uint8_t opacity);

// Where a node's centre-anchored position lies in design coordinates.
eng::Vec2 DesignPointOf(const eng::Node* node);

} // namespace popup
