// The cards as plain values for the thinking model: one byte of facts per card number, so a
// pile is a 64-bit set and its score is a few mask counts.
#pragma once
#include <array>
#include <bit>
#include <cstdint>

namespace model {

using CardSet = uint64_t; // bit n: card number n (1..52)

constexpr CardSet Bit(int card) { return CardSet(1) << card; }

enum class Kind : uint8_t { Bright, Animal, Ribbon, Junk, None };
enum class Set : uint8_t { Plain, Godori, Red, Blue, Grass, Rain, Bonus, Blank };

struct CardFacts {
    uint8_t month; // 1..12, 13 bonus cards, 14 the bomb blank
    Kind kind;
    Set set;
    uint8_t junk; // junk value of a junk card; 2 for card 33 used as junk
};

constexpr int kCard33 = 33;
constexpr int kBlank = 52; // a bomb blank: the stand-in a bomb leaves in its player's hand

// Index by card number; entry 0 is unused.
constexpr std::array<CardFacts, 53> kCards = {{
    {0, Kind::None, Set::Plain, 0},    {1, Kind::Bright, Set::Plain, 0},  {1, Kind::Ribbon, Set::Red, 0},
    {1, Kind::Junk, Set::Plain, 1},    {1, Kind::Junk, Set::Plain, 1},    {2, Kind::Animal, Set::Godori, 0},
    {2, Kind::Ribbon, Set::Red, 0},    {2, Kind::Junk, Set::Plain, 1},    {2, Kind::Junk, Set::Plain, 1},
    {3, Kind::Bright, Set::Plain, 0},  {3, Kind::Ribbon, Set::Red, 0},    {3, Kind::Junk, Set::Plain, 1},
    {3, Kind::Junk, Set::Plain, 1},    {4, Kind::Animal, Set::Godori, 0}, {4, Kind::Ribbon, Set::Grass, 0},
    {4, Kind::Junk, Set::Plain, 1},    {4, Kind::Junk, Set::Plain, 1},    {5, Kind::Animal, Set::Plain, 0},
    {5, Kind::Ribbon, Set::Grass, 0},  {5, Kind::Junk, Set::Plain, 1},    {5, Kind::Junk, Set::Plain, 1},
    {6, Kind::Animal, Set::Plain, 0},  {6, Kind::Ribbon, Set::Blue, 0},   {6, Kind::Junk, Set::Plain, 1},
    {6, Kind::Junk, Set::Plain, 1},    {7, Kind::Animal, Set::Plain, 0},  {7, Kind::Ribbon, Set::Grass, 0},
    {7, Kind::Junk, Set::Plain, 1},    {7, Kind::Junk, Set::Plain, 1},    {8, Kind::Bright, Set::Plain, 0},
    {8, Kind::Animal, Set::Godori, 0}, {8, Kind::Junk, Set::Plain, 1},    {8, Kind::Junk, Set::Plain, 1},
    {9, Kind::Animal, Set::Plain, 2},  {9, Kind::Ribbon, Set::Blue, 0},   {9, Kind::Junk, Set::Plain, 1},
    {9, Kind::Junk, Set::Plain, 1},    {10, Kind::Animal, Set::Plain, 0}, {10, Kind::Ribbon, Set::Blue, 0},
    {10, Kind::Junk, Set::Plain, 1},   {10, Kind::Junk, Set::Plain, 1},   {11, Kind::Bright, Set::Plain, 0},
    {11, Kind::Junk, Set::Plain, 2},   {11, Kind::Junk, Set::Plain, 1},   {11, Kind::Junk, Set::Plain, 1},
    {12, Kind::Bright, Set::Rain, 0},  {12, Kind::Animal, Set::Plain, 0}, {12, Kind::Ribbon, Set::Plain, 0},
    {12, Kind::Junk, Set::Plain, 2},   {13, Kind::Junk, Set::Bonus, 2},   {13, Kind::Junk, Set::Bonus, 2},
    {13, Kind::Junk, Set::Bonus, 3},   {14, Kind::None, Set::Blank, 0},
}};

constexpr CardSet MaskOf(bool (*pred)(const CardFacts&)) {
    CardSet m = 0;
    for (int n = 1; n <= 52; ++n)
        if (pred(kCards[n])) m |= Bit(n);
    return m;
}

constexpr CardSet kBrights = MaskOf([](const CardFacts& c) { return c.kind == Kind::Bright; });
constexpr CardSet kAnimals = MaskOf([](const CardFacts& c) { return c.kind == Kind::Animal; });
constexpr CardSet kRibbons = MaskOf([](const CardFacts& c) { return c.kind == Kind::Ribbon; });
constexpr CardSet kGodori = MaskOf([](const CardFacts& c) { return c.set == Set::Godori; });
constexpr CardSet kRed = MaskOf([](const CardFacts& c) { return c.set == Set::Red; });
constexpr CardSet kBlue = MaskOf([](const CardFacts& c) { return c.set == Set::Blue; });
constexpr CardSet kGrass = MaskOf([](const CardFacts& c) { return c.set == Set::Grass; });
constexpr CardSet kJunk1 = MaskOf([](const CardFacts& c) { return c.kind == Kind::Junk && c.junk == 1; });
constexpr CardSet kJunk2 = MaskOf([](const CardFacts& c) { return c.kind == Kind::Junk && c.junk == 2; });
constexpr CardSet kJunk3 = MaskOf([](const CardFacts& c) { return c.kind == Kind::Junk && c.junk == 3; });

inline int Count(CardSet s) { return std::popcount(s); }

} // namespace model
