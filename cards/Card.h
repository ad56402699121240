// One physical card: its catalogue entry (month, kinds, junk value) and its on-screen node
// with face, back, shadow, marks and the small info box of the captured piles.
#pragma once
#include <cstdint>
#include <string>

#include "engine/Engine.h"

// One row of the card catalogue.
struct CardInfo {
    int num;      // 1..52
    int id;       // month 1..12, 13 bonus, 14 bomb blank
    bool gwang;   // bright
    bool ten;     // animal
    bool five;    // ribbon
    bool pee;     // junk
    bool biGwang; // rain bright
    bool bonus;
    bool bombCard;
    bool godori;
    bool hongDan;
    bool chungDan;
    bool choDan;
    int peeCount; // junk value (2 for card 33 when it counts as junk)
};

class Card : public eng::Node {
  public:
    static constexpr int kFirst = 1;
    static constexpr int kLast = 52;
    static constexpr int kBombBlank = 52;
    static constexpr int kChosenKind = 33; // the animal its taker may count as double junk
    static constexpr int kWidth = 204;
    static constexpr int kHeight = 316;

    static constexpr float kScaleLarge = 0.665f;
    static constexpr float kScaleMiddle = 0.576f;
    static constexpr float kScaleMiniview = 0.47f;
    static constexpr float kScaleSmall = 0.442f;

    // The catalogue row of a card number; null outside 1..52.
    static const CardInfo* Catalogue(int number);
    // "%02d.png" of the number.
    static std::string PictureName(int number);

    // Returns the card holding one reference for its creator (not autoreleased); null for a
    // number without a catalogue entry.
    static Card* create(int number);

    void init_card();

    void ShowCardBack();
    void HideCardBack();
    bool IsBackShowing() const;
    void ShowCardShadow();
    void HideCardShadow();

    void ShowCardAttr();
    void CardLargeAttr();
    void CardMiniAttr();
    void HideCardAttr();
    void ActionBombMark();
    void ActionShakeMark();
    void SetMission();

    void ShowCardCountInfo(const std::string& text);
    void ShowCardScoreInfo(const std::string& text);
    // The score label widened to give the count beside the points ("12장 3점").
    void ShowCardCountAndScoreInfo(int count, int points);
    void HideCardInfo();

    void ShowCardLarge();
    void ShowCardMiddle();
    void ShowCardMiniview();
    void ShowCardSmall();

    // Whether the design-space point lies inside the card's box in its parent's space.
    bool TouchCheck(float x, float y) const;

    // Parts, for the display code and tests. A hidden part is kept out of the node tree, so a
    // card moving between containers enters and leaves with only what it shows.
    eng::Sprite* GetShadow() const { return m_pShadow.get(); }
    eng::Sprite* GetFace() const { return m_pFace.get(); }
    eng::Sprite* GetBack() const { return m_pBack.get(); }
    eng::Sprite* GetDarkening() const { return m_pBlind.get(); }
    eng::Sprite* GetBeginMark() const { return m_pBeginMark.get(); }
    eng::Sprite* GetEndMark() const { return m_pEndMark.get(); }
    eng::Sprite* GetMissionMark() const { return m_pMissionMark.get(); }
    eng::Sprite* GetBombMark() const { return m_pBombMark.get(); }
    eng::Sprite* GetShakeMark() const { return m_pShakeMark.get(); }
    eng::LayerColor* GetInfoBox() const { return m_pInfoBox.get(); }
    eng::Label* GetInfoText() const { return m_pInfoText; }

    // Catalogue fields.
    int32_t m_iCardNum = 0;
    int32_t m_iCardID = 0;
    bool m_bGwang = false;
    bool m_bTen = false;
    bool m_bFive = false;
    bool m_bPee = false;
    bool m_bBiGwang = false;
    bool m_bBonus = false;
    bool m_bBombCard = false;
    bool m_bGodori = false;
    bool m_bHongDan = false;
    bool m_bChungDan = false;
    bool m_bChoDan = false;
    int32_t m_iPeeCount = 0;

    // Play state, reset by init_card.
    bool m_bEnable = true;
    bool m_bBeginMark = false;
    bool m_bEndMark = false;
    bool m_bShakeBomb = false;
    bool m_bTwoBomb = false;
    bool m_bMission = false;

  private:
    // Drawing order of the parts, bottom first (their local z-order under the card).
    enum Part {
        kShadowPart,
        kFacePart,
        kBlindPart,
        kBeginPart,
        kEndPart,
        kMissionPart,
        kBombPart,
        kShakePart,
        kBackPart,
        kInfoPart
    };

    Card() = default;
    bool initWithNumber(int number);
    // Shows or hides a part, putting it among the card's children or taking it out.
    void showPart(eng::Node* part, Part order, bool shown);
    // Inline: most marks asked to stop are already at rest, with nothing to take out or reset.
    // Only a blink or a swing takes a mark out of rest.
    void stopMark(eng::Sprite* mark, Part order) {
        if (m_marksStirred & (1u << order)) settleMark(mark, order);
    }
    void settleMark(eng::Sprite* mark, Part order);
    void stopAllMarks();
    void blinkMark(eng::Sprite* mark, Part order);
    void swingMark(eng::Sprite* mark, Part order);
    // The begin, end, bomb and shake marks of a card seen large; restart stops the others.
    void runLargeMarks(bool restart);
    void showInfo(const std::string& text, eng::Color4B box, eng::Color3B textColor);
    void sizeInfoBox(float width);
    static constexpr float kInfoBoxWidth = 100, kInfoBoxHeight = 100;
    static constexpr float kInfoBoxX = 104, kInfoBoxRight = 154; // centre; right edge
    static constexpr float kWideInfoBox = 250;

    eng::RefPtr<eng::Sprite> m_pShadow, m_pFace, m_pBlind, m_pBeginMark, m_pEndMark, m_pMissionMark, m_pBombMark,
        m_pShakeMark, m_pBack;
    eng::RefPtr<eng::LayerColor> m_pInfoBox;
    // The last blink run on the begin and end marks and swing on the bomb and shake marks, each
    // with its cycle.
    struct Blinking {
        eng::RefPtr<eng::Action> run;
        eng::RefPtr<eng::ActionInterval> cycle;
    };
    Blinking m_blinking[2], m_swinging[2];
    unsigned m_marksStirred = 0;       // bit per mark part: blinked or swung since it was last at rest
    eng::Label* m_pInfoText = nullptr; // a child of the info box
};
