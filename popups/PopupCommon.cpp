/*
 * Builds the names, pictures, texts and dimming that popups share, leaving the drawing itself to
 * CDraw.
 */
#include "popups/PopupCommon.h"

namespace popup {

std::string CardFile(int cardNumber) {
    // "%02d.png", without a formatter run for each card of every popup.
    std::string name = std::to_string(cardNumber);
    // 7 gives "07.png" and 12 gives "12.png"; a negative number already has two characters, so -1
    // stays "-1.png".
    if (cardNumber >= 0 && cardNumber < 10) name.insert(name.begin(), '0');
    return name + ".png";
}

eng::Sprite* MakeBox(eng::Node* parent, const char* file) {
    return CDraw::GetInstance()->createSpriteWithTexture(parent, kPopupFolder, file, kBoxCentre, ALIGN_CENTER);
}

eng::Label* MakeText(eng::Node* parent, const std::string& text, eng::Vec2 at, int size, eng::Color4B color) {
    return CDraw::GetInstance()->DrawText(parent, text, (int)at.x, (int)at.y, kFont, size, color, ALIGN_CENTER);
}

eng::DrawNode* MakeFadingDim(eng::Node* parent, float alpha, uint8_t opacity) {
    eng::DrawNode* dim = CDraw::GetInstance()->make_blind(parent, 0, 60, 960, 1480, eng::Color4F{0, 0, 0, alpha});
    if (dim) {
        // Starts invisible, since the fade runs from the current opacity.
        dim->setOpacity(0);
        dim->runAction(eng::FadeTo::create(0.3f, opacity));
    }
    return dim;
}

eng::Vec2 DesignPointOf(const eng::Node* node) {
    if (!node) return {};
    const eng::Node* parent = node->getParent();
    // A position is relative to the parent, so the parent converts it; without one it is used as
    // it is.
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

} // namespace popup
