#include "round/Opponent.h"

#include <string>

#include "engine/FileUtils.h"
#include "util/DesktopSettings.h"

namespace Opponent {

namespace {

struct Entry {
    Strength strength;
    const char* name;
    int comLevel;
};

constexpr Entry kEntries[] = {
    {Strength::Basic, "basic", -1},
    {Strength::Normal, "normal", 2},
    {Strength::Expert, "expert", 3},
};

int g_userAutoLevel = -1; // -1: by the stored strength

} // namespace

Strength Stored() {
    // Asked at each of the user's auto-played turns: the stored choice is read again only when
    // the settings or the writable folder changed.
    static bool known = false;
    static Strength stored = Strength::Basic;
    static unsigned long generation = 0, folderChanges = 0;
    const unsigned long changes = eng::FileUtils::getInstance().getWritablePathChanges();
    if (known && generation == DesktopSettings::Generation() && folderChanges == changes) return stored;
    const std::string value = DesktopSettings::Get(kSettingKey);
    stored = Strength::Basic;
    for (const Entry& e : kEntries)
        if (value == e.name) stored = e.strength;
    generation = DesktopSettings::Generation(); // after the read, which may have loaded the file
    folderChanges = changes;
    known = true;
    return stored;
}

bool Store(Strength strength) { return DesktopSettings::Set(kSettingKey, Name(strength)); }

int ComLevel(Strength strength) {
    for (const Entry& e : kEntries)
        if (e.strength == strength) return e.comLevel;
    return -1;
}

std::string_view Name(Strength strength) {
    for (const Entry& e : kEntries)
        if (e.strength == strength) return e.name;
    return kEntries[0].name;
}

void SetUserAutoLevel(int level) { g_userAutoLevel = level >= 0 && level <= 3 ? level : -1; }

int UserAutoLevel() {
    if (g_userAutoLevel >= 0) return g_userAutoLevel;
    // With the expert chosen, the user's auto-play plays as the expert would.
    return Stored() == Strength::Expert ? 3 : 2;
}

} // namespace Opponent
