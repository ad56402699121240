// "게임 방법": how this game scores and pays — the scoring table with card pictures, the
// multipliers and penalties, the special events with their money, and the keys — over a
// scrolling page like the statistics. Reports 3 when closed by its back button or the back key.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "popups/MenuCommon.h"

class CPopup_Rules : public MenuPagePopup {
  public:
    // One row of a section: a name, what it takes or gives, and for the scoring table the
    // cards of an example with the points the game scores for them.
    struct Row {
        std::string name;
        std::string text;
        std::vector<int> cards; // card numbers; empty for rows without pictures
        int points = 0;         // what the example scores
    };
    struct Section {
        std::string title;
        std::vector<Row> rows;
    };

    static CPopup_Rules* create(std::function<void(int)> callback);
    static std::function<void(int)> _successCallback;

    static const std::vector<Section>& Sections();
    // The design height of the page for these sections.
    static float ContentHeight(const std::vector<Section>& sections);

    bool init() override;
    void Make_Display();

  protected:
    const std::function<void(int)>& Callback() const override { return _successCallback; }
};
