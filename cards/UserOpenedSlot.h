// A player's captured pile: four rows by kind, their layout, the base score with the godori
// and ribbon-set bonuses, the row labels and the junk given up when the opponent steals.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "presentation/ZemNode.h"

class Card;

// The points of one pile, computed from its rows alone.
struct PileScore {
    int gwang = 0;
    int ten = 0;
    int five = 0;
    int pee = 0;
    // The set bonuses already counted in ten and five.
    int godori = 0, hongDan = 0, chungDan = 0, choDan = 0;
    int total() const { return gwang + ten + five + pee; }
};

class UserOpenedSlot : public ZemNode {
  public:
    static UserOpenedSlot* create(int player);

    void init_user_opened_slot();
    eng::Vec2 GetAddCardPoint(Card* card) const;
    void AddCard(Card* card);
    void SetScoreInfo();
    Card* GetPeeCard(int value);

    int GetGwangCount() const { return (int)m_vGwang.size(); }
    int GetTenCount() const { return (int)m_vTen.size(); }
    int GetFiveCount() const { return (int)m_vFive.size(); }
    int GetPeeCount() const { return m_iPeeTotal; }
    int GetGodoriCount() const;
    int GetHongDanCount() const;
    int GetChungDanCount() const;
    int GetChoDanCount() const;
    bool FindBiGwang() const;
    bool FindCard(int cardID) const;
    // Bit i set: a card of month i (0..63) lies in the pile.
    uint64_t MonthMask() const;
    bool FindCardByCardNum(int cardNum) const;

    // Score of rows holding these cards (filed by their current kind flags).
    static PileScore Compute(const std::vector<const Card*>& cards);
    PileScore GetPileScore() const;

    const std::vector<Card*>& GetGwangRow() const { return m_vGwang; }
    const std::vector<Card*>& GetTenRow() const { return m_vTen; }
    const std::vector<Card*>& GetFiveRow() const { return m_vFive; }
    const std::vector<Card*>& GetPeeRow() const { return m_vPee; }
    std::vector<Card*> GetAllCards() const;

    int32_t m_iTenCount = 0;
    int32_t m_iFiveCount = 0;
    int32_t m_iPeeTotal = 0;
    int32_t m_iGwangScore = 0;
    int32_t m_iTenScore = 0;
    int32_t m_iFiveScore = 0;
    int32_t m_iPeeScore = 0;
    int32_t m_iPlayer = 0;
    int32_t m_iRowY1 = 400;
    int32_t m_iRowY2 = 370;
    int32_t m_iRowY3 = 340;
    std::string m_sTenCount = "0";
    std::string m_sFiveCount = "0";
    std::string m_sPeeCount = "0";

  private:
    UserOpenedSlot() = default;
    bool initWithPlayer(int player);
    std::vector<Card*>* rowOf(const Card* card);
    const std::vector<Card*>* rowOf(const Card* card) const;
    eng::Vec2 pointOf(const std::vector<Card*>& row, size_t index) const;
    void layRow(const std::vector<Card*>& row);
    void releaseOpponentSets(const Card* card);
    void refreshLabels();
    // After any change of the rows' cards.
    void rowsChanged();
    void rowAdded(const Card* card); // the same, for one card put at a row's end
    void noteCard(const Card* c);

    std::vector<Card*> m_vGwang, m_vTen, m_vFive, m_vPee;
    PileScore m_score;
    // What the sums were last made from: the rows' version and the kind of the card whose
    // kind the player chooses, when it lies in the pile.
    struct ScoreKey {
        uint64_t rows = ~uint64_t{0};
        uint32_t chosenKind = 0;
        static uint32_t kindOf(const Card* c);
        bool operator==(const ScoreKey&) const = default;
    };
    uint64_t m_rowsVersion = 0;
    const Card* m_pChosenKind = nullptr;
    uint64_t m_monthMask = 0, m_numberMask = 0; // of the rows' cards, kept with the rows
    // The counts behind a pile's points, card by card.
    struct Tally {
        int gwang = 0, ten = 0, five = 0, pee = 0, godori = 0, red = 0, blue = 0, grass = 0;
        bool rain = false;
        void add(const Card* c);
        PileScore score() const;
    };
    ScoreKey m_scoreKey;
    Tally m_tally; // of the rows as m_scoreKey names them
    PileScore m_summed;
    int m_iSummedPee = 0;
    // What the junk, ribbon and animal rows' labels show.
    struct RowLabel {
        const Card* card = nullptr;
        int count = -1;
        bool exact = false;
    };
    RowLabel m_labels[3];
    void refreshLabel(const std::vector<Card*>& cards, int count, int limit, bool junk, RowLabel& shown);
    void relabel(const std::vector<Card*>& row, int count, int limit, bool exact, RowLabel& shown);
};
