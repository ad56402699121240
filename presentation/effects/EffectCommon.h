// Pieces shared by the announcement effects: the speech-balloon picture and label, the
// tap-away behaviour of the interactive ones, statistics counting and frame strips.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "presentation/ZemLayer.h"

namespace effects {

constexpr int kUser = 1;
constexpr int kCom = 0;
constexpr int kClosedValue = 3; // what every interactive effect calls back with
constexpr const char* kFolder = "qmImage/effect/";
constexpr const char* kFont = "font/font.ttf";

// "speech1.png" .. "speech4.png" by the number of UTF-8 characters of the text.
const char* BalloonPicture(const std::string& text);

// A balloon centred at `pos`, flipped vertically for the computer, with the text centred at
// `textPos` inside it. Added to parent.
eng::Sprite* MakeBalloon(eng::Node* parent, const std::string& picture, eng::Vec2 pos, int who, const std::string& text,
                         eng::Vec2 textPos, int fontSize);

// The announcement panel "pop_box2.png" centred at (480, 920) with a white title and card
// pictures (scale 0.8) centred at the given places inside it. Card numbers outside 1..52 are
// left out.
eng::Sprite* MakeCardPanel(eng::Node* parent, const std::string& title, const std::vector<int>& cards,
                           const std::vector<eng::Vec2>& places);

// The panel's sideways shaking (each step Shake() seconds), then the ShakeDelay() pause.
eng::FiniteTimeAction* PanelShake();

// Statistics counters of the save record; they stop at the largest value instead of wrapping.
void CountUp(int32_t& counter);

// The frames "<pattern % i>" for i in first..last from the effect folder.
std::vector<eng::AnimationFrame> StripFrames(const char* pattern, int first, int last);

// Design position of a floor place's centre.
eng::Vec2 SlotCentre(int slot);

} // namespace effects

// Base of the four announcements the user may tap away or dismiss with the back key.
// Subclasses build their box in Make_Display, start it when shown and close through Close.
class TapAwayEffect : public ZemLayer {
  public:
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onKeyReleased(eng::KeyCode key, eng::Event* event) override;

    // The node whose animation runs while the effect shows.
    eng::Node* m_pBox = nullptr;

  protected:
    // Sets up the layer (name, size, listeners); false if the engine layer fails.
    bool initEffect(const char* name);
    // Tap or back key while running: stop the box, state 6, close at once.
    void dismiss();
    // The shown notification may come again (re-added); the effect starts only once.
    bool beginShow();
};
