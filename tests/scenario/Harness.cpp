/*
 * Turns a scenario into a command line for the gostop binary, runs it through the shell and reads
 * its events back as values the tests can query. RunGostop gets a heap order from StackDeck, puts
 * the script in a fresh temporary folder and hands the arguments to RunGostopRaw, which collects
 * output and exit code. The event file is then parsed line by line by ParseEventLine, with Reader
 * as its cursor, and this has to happen before the folder is removed. A deck that cannot be
 * stacked comes back as code -1 with the reason in err, without a run.
 */
#include "Harness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

std::vector<int> JValue::Ints() const {
    std::vector<int> out;
    for (const JValue& v : items)
        out.push_back((int)v.number);
    return out;
}

// A missing key gives INT64_MIN rather than 0, so it cannot be mistaken for player 0 or an amount
// of 0. A field that is present but not a number gives 0, the default of JValue::number.
int64_t Event::Int(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? INT64_MIN : it->second.Int();
}
std::string Event::Text(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? "" : it->second.text;
}
// A missing key reads the same as false; Has tells the two apart.
bool Event::Flag(const std::string& key) const {
    auto it = fields.find(key);
    return it != fields.end() && it->second.flag;
}
std::vector<int> Event::Ints(const std::string& key) const {
    auto it = fields.find(key);
    return it == fields.end() ? std::vector<int>{} : it->second.Ints();
}

namespace {

// Holds a reference, so the line must outlive the reader. The cursor never moves back: after a
// failure the caller gives up on the line.
struct Reader {
    const std::string& s;
    size_t i = 0;
    void skip() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t'))
            ++i;
    }
    // On a mismatch the blanks are passed but the character stays, so the caller can try another
    // one at the same place.
    bool eat(char c) {
        skip();
        if (i < s.size() && s[i] == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool text(std::string& out) {
        if (!eat('"')) return false;
        out.clear();
        while (i < s.size() && s[i] != '"') {
            // The backslash is dropped and the next character is taken as it stands, so an escaped
            // quote does not end the text.
            if (s[i] == '\\' && i + 1 < s.size()) ++i;
            out += s[i++];
        }
        return eat('"');
    }
    // The first character decides the kind, and lists recurse, so a list may hold lists. An object
    // or a null ends in stod throwing, which makes the line unreadable.
    bool value(JValue& v) {
        skip();
        if (i >= s.size()) return false;
        if (s[i] == '"') {
            v.kind = JValue::Text;
            return text(v.text);
        }
        if (s[i] == '[') {
            ++i;
            v.kind = JValue::List;
            if (eat(']')) return true;
            do {
                JValue item;
                if (!value(item)) return false;
                v.items.push_back(item);
            } while (eat(','));
            return eat(']');
        }
        if (s.compare(i, 4, "true") == 0 || s.compare(i, 5, "false") == 0) {
            v.kind = JValue::Bool;
            v.flag = s[i] == 't';
            i += v.flag ? 4 : 5;
            return true;
        }
        size_t used = 0;
        try {
            v.number = std::stod(s.substr(i), &used);
        } catch (...) {
            return false;
        }
        v.kind = JValue::Number;
        // stod reports how many characters it took: for "12,5" that is 2, which leaves the cursor
        // on the comma for the caller.
        i += used;
        return used > 0;
    }
};

// Cards not otherwise named, for filling a hand or the floor without surprises: no month
// three times in a hand, none twice on the floor (those would shake, bomb or regroup).
bool fill(std::vector<int>& place, size_t count, std::set<int>& used, int perMonth) {
    // Takes the lowest free cards. An empty floor with perMonth 1 and no card in use becomes 1, 5,
    // 9 and so on up to 29. Cards above 48 are not used as filler.
    for (int n = 1; n <= 48 && place.size() < count; ++n) {
        if (used.count(n)) continue;
        int month = (n - 1) / 4;
        // Cards the scenario named itself count towards the limit but are not refused by it, so a
        // floor that names 21 to 24 just gets no more of that month.
        int same =
            (int)std::count_if(place.begin(), place.end(), [&](int c) { return c <= 48 && (c - 1) / 4 == month; });
        if (same >= perMonth) continue;
        place.push_back(n);
        used.insert(n);
    }
    return place.size() == count;
}

// The process id keeps parallel test processes apart and the counter keeps calls within one
// process apart. Clearing first removes what an earlier process with the same id may have left.
std::string tempDir() {
    static std::atomic<int> counter{0};
    fs::path dir =
        fs::temp_directory_path() / ("gostop-scenario-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir.string();
}

// Inside single quotes the shell changes nothing, so just the quote itself needs care: close, add
// an escaped quote, open again. Thus it's becomes 'it'\''s'.
std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

// On false, out may already hold the fields read before the bad spot. A repeated key keeps its
// last value, and text after the closing brace is not looked at.
bool ParseEventLine(const std::string& line, Event& out) {
    Reader r{line};
    out = Event{};
    if (!r.eat('{')) return false;
    if (r.eat('}')) return true;
    do {
        std::string key;
        JValue v;
        if (!r.text(key) || !r.eat(':') || !r.value(v)) return false;
        if (key == "event") out.name = v.text;
        out.fields[key] = v;
    } while (r.eat(','));
    return r.eat('}');
}

std::vector<int> StackDeck(const Table& t, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return std::vector<int>{};
    };
    const int total = 48 + t.jokers;
    std::set<int> used;
    // All five lists are checked before any filling, so a filler card can never be one that the
    // draws or the spare cards need.
    for (const auto* list : {&t.floor, &t.user, &t.com, &t.draws, &t.spare})
        for (int c : *list) {
            if (c < 1 || c > total) return fail("card " + std::to_string(c) + " is not in this deck");
            if (!used.insert(c).second) return fail("card " + std::to_string(c) + " named twice");
        }
    Table full = t;
    if (full.floor.size() > 8 || full.user.size() > 10 || full.com.size() > 10) return fail("too many cards");
    if (!fill(full.floor, 8, used, 1) || !fill(full.user, 10, used, 2) || !fill(full.com, 10, used, 2))
        return fail("not enough free cards to fill the deal");

    // The deal takes from the top (the end of the heap): four to the floor, five to the one
    // who does not lead, five to the leader, four more to the floor, five and five again.
    const std::vector<int>& first = t.leader == 1 ? full.com : full.user;
    const std::vector<int>& second = t.leader == 1 ? full.user : full.com;
    std::vector<int> fromTop;
    auto take = [&](const std::vector<int>& v, size_t from, size_t n) {
        fromTop.insert(fromTop.end(), v.begin() + (long)from, v.begin() + (long)(from + n));
    };
    // Counted from the top, the floor gets positions 0-3 and 14-17, the first hand 4-8 and 18-22,
    // the second 9-13 and 23-27. The draws therefore start at position 28. The fixed counts rely
    // on fill having brought the lists to 8, 10 and 10.
    take(full.floor, 0, 4);
    take(first, 0, 5);
    take(second, 0, 5);
    take(full.floor, 4, 4);
    take(first, 5, 5);
    take(second, 5, 5);
    take(full.draws, 0, full.draws.size());
    take(full.spare, 0, full.spare.size());
    for (int n = 1; n <= total; ++n)
        if (!used.count(n)) fromTop.push_back(n);
    if ((int)fromTop.size() != total) return fail("wrong card count");
    // fromTop runs from the top down while the heap has its top at the end, hence the reversal.
    return std::vector<int>(fromTop.rbegin(), fromTop.rend());
}

std::vector<Event> RunResult::All(const std::string& name) const {
    std::vector<Event> out;
    for (const Event& e : events)
        if (e.name == name) out.push_back(e);
    return out;
}

std::vector<Event> RunResult::All(const std::string& name, const std::string& key, int64_t value) const {
    std::vector<Event> out;
    for (const Event& e : events)
        if (e.name == name && e.Int(key) == value) out.push_back(e);
    return out;
}

// Pass the last index plus one to find the next match; a negative start counts as 0.
int RunResult::Find(const std::string& name, int from) const {
    for (int i = std::max(from, 0); i < (int)events.size(); ++i)
        if (events[i].name == name) return i;
    return -1;
}

int RunResult::FindSpecial(int player, const std::string& kind) const {
    for (int i = 0; i < (int)events.size(); ++i)
        if (events[i].name == "special" && events[i].Int("player") == player && events[i].Text("kind") == kind)
            return i;
    return -1;
}

std::string RunResult::Dump() const {
    std::string s = "exit " + std::to_string(code) + "\nstderr: " + err + "\nscript:\n" + script + "\nevents:\n";
    int n = 0;
    for (const Event& e : events) {
        if (e.name == "round_start" || e.name == "turn_end") continue;
        s += "  " + e.name;
        for (const auto& [k, v] : e.fields) {
            if (k == "event" || k == "t") continue;
            s += " " + k + "=";
            if (v.kind == JValue::Text)
                s += v.text;
            else if (v.kind == JValue::Bool)
                s += v.flag ? "true" : "false";
            else if (v.kind == JValue::Number)
                s += std::to_string(v.Int());
            else {
                s += "[";
                // A nested list is shown by its size alone, such as (3), to keep the line short.
                for (const JValue& it : v.items)
                    s += it.kind == JValue::List ? "(" + std::to_string(it.items.size()) + ")"
                                                 : std::to_string(it.Int()) + " ";
                s += "]";
            }
        }
        s += "\n";
        if (++n > 400) break;
    }
    return s;
}

RunResult RunGostopRaw(const std::vector<std::string>& args) {
    RunResult r;
    std::string dir = tempDir();
    std::string cmd = quote(std::string(GOSTOP_BINARY_DIR) + "gostop");
    for (const std::string& a : args)
        cmd += " " + quote(a);
    // popen hands over standard output only, so the error text goes to a file and stays separate
    // from the summary.
    cmd += " 2>" + quote(dir + "/stderr");
    if (std::FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            r.out.append(buf, n);
        // pclose waits for the command to end, so the error file is complete when it is read
        // below.
        int status = pclose(p);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    r.err = readFile(dir + "/stderr");
    fs::remove_all(dir);
    return r;
}

// The mission rule is switched off ahead of spec.sets, so a scenario's own set comes later and can
// switch it on.
RunResult RunGostop(const RunSpec& spec) {
    std::string dir = tempDir();
    std::vector<std::string> args = {"--headless",
                                     "--rounds",
                                     std::to_string(spec.rounds),
                                     "--seed",
                                     std::to_string(spec.seed),
                                     "--save-dir",
                                     dir + "/save",
                                     "--assets",
                                     GOSTOP_ASSET_DIR,
                                     "--events",
                                     dir + "/events",
                                     "--set",
                                     "m_b미션룰=0"};
    // A negative level leaves the option out, and the program's own choice applies.
    if (spec.comLevel >= 0) {
        args.push_back("--com-level");
        args.push_back(std::to_string(spec.comLevel));
    }
    if (spec.table.leader != 1) {
        args.push_back("--set");
        args.push_back("m_i현재게임선=" + std::to_string(spec.table.leader));
    }
    if (spec.table.jokers != 3) {
        args.push_back("--set");
        args.push_back("m_i조커개수=" + std::to_string(spec.table.jokers));
    }
    for (const std::string& s : spec.sets) {
        args.push_back("--set");
        args.push_back(s);
    }
    RunResult r;
    if (spec.stacked) {
        std::string error;
        std::vector<int> heap = StackDeck(spec.table, &error);
        if (heap.empty()) {
            r.err = "cannot stack the deck: " + error;
            return r;
        }
        std::string deck;
        for (int c : heap)
            deck += (deck.empty() ? "" : ",") + std::to_string(c);
        args.push_back("--deck");
        args.push_back(deck);
    }
    if (!spec.script.empty()) {
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the script before the program starts.
        std::ofstream(dir + "/script") << spec.script;
        args.push_back("--script");
        args.push_back(dir + "/script");
    }
    args.insert(args.end(), spec.extra.begin(), spec.extra.end());
    // This replaces the whole result, so the script can be stored only afterwards.
    r = RunGostopRaw(args);
    r.script = spec.script;
    std::ifstream in(dir + "/events");
    for (std::string line; std::getline(in, line);) {
        Event e;
        // An unreadable line does not stop the reading; it lands in err, where a failing test
        // shows it.
        if (ParseEventLine(line, e))
            r.events.push_back(e);
        else
            r.err += "\nunreadable event line: " + line;
    }
    fs::remove_all(dir);
    return r;
}
