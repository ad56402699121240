// Runs the gostop program as a driver (headless, stacked deck, script) and reads back its
// events, so each scenario checks what the real program did.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One value of an event line: a number, a text, a flag or a list.
struct JValue {
    enum Kind { Null, Number, Text, Bool, List } kind = Null;
    double number = 0;
    std::string text;
    bool flag = false;
    std::vector<JValue> items;

    int64_t Int() const { return (int64_t)number; }
    std::vector<int> Ints() const;
};

struct Event {
    std::string name;
    std::map<std::string, JValue> fields;
    int64_t Int(const std::string& key) const;
    std::string Text(const std::string& key) const;
    bool Flag(const std::string& key) const;
    std::vector<int> Ints(const std::string& key) const;
    bool Has(const std::string& key) const { return fields.count(key) > 0; }
};

// Parses one flat JSON object per line; false for a line it cannot read.
bool ParseEventLine(const std::string& line, Event& out);

// The deal to stack. Floor cards land in places 0..7 in this order; hands in the order they
// are received; draws are the deck cards in the order they are turned over. Everything left
// open is filled with cards not named anywhere (plain cards first, no month three times in a
// hand or twice on the floor), and the remaining cards go under the draws.
struct Table {
    int leader = 1;
    int jokers = 3;
    std::vector<int> floor, user, com, draws;
    std::vector<int> spare; // never used to fill the deal; they lie in the deck under the draws
};

// The heap order (h0 first) that deals `table`; empty with `error` when it cannot be built.
std::vector<int> StackDeck(const Table& table, std::string* error = nullptr);

struct RunResult {
    int code = -1;
    std::string out, err;
    std::vector<Event> events;
    std::string script;

    // Events named `name` (optionally only those whose `key` equals `value`).
    std::vector<Event> All(const std::string& name) const;
    std::vector<Event> All(const std::string& name, const std::string& key, int64_t value) const;
    // Index of the first event matching, at or after `from`; -1 when none.
    int Find(const std::string& name, int from = 0) const;
    int FindSpecial(int player, const std::string& kind) const;
    std::string Dump() const; // for failure messages
};

struct RunSpec {
    Table table;
    bool stacked = true;
    std::string script;
    std::vector<std::string> sets; // NAME=VALUE; the mission rule is off unless a set turns it on
    int rounds = 1;
    int comLevel = 1;
    uint64_t seed = 1;
    std::vector<std::string> extra; // more options
};

RunResult RunGostop(const RunSpec& spec);
// The program with exactly these options (no save folder or assets added); for refusals.
RunResult RunGostopRaw(const std::vector<std::string>& args);
