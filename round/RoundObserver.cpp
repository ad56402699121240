/*
 * Keeps one process-wide list of round observers as plain pointers, and gives the event kinds
 * their log names.
 */
#include "round/RoundObserver.h"

#include <algorithm>

const char* RoundEventKindName(RoundEventKind kind) {
    switch (kind) {
    case RoundEventKind::Kiss:
        return "kiss";
    case RoundEventKind::Stuck:
        return "stuck";
    case RoundEventKind::OwnStuck:
        return "own_stuck";
    case RoundEventKind::DoublePair:
        return "double_pair";
    case RoundEventKind::CleanSweep:
        return "clean_sweep";
    case RoundEventKind::Shake:
        return "shake";
    case RoundEventKind::Bomb:
        return "bomb";
    case RoundEventKind::FourOfAMonth:
        return "four_of_a_month";
    case RoundEventKind::ThreeStucks:
        return "three_stucks";
    case RoundEventKind::LastCardStuck:
        return "last_card_stuck";
    }
    // Reached only by a value outside the listed kinds; a new kind needs its own case above.
    return "unknown";
}

std::vector<RoundObserver*>& RoundObservers::List() {
    // Built at the first call, so observers can register even during static initialisation.
    static std::vector<RoundObserver*> list;
    return list;
}

void RoundObservers::Add(RoundObserver* observer) {
    auto& list = List();
    // Null and repeated observers are ignored, so each is told once per event.
    if (observer && std::find(list.begin(), list.end(), observer) == list.end()) list.push_back(observer);
}

void RoundObservers::Remove(RoundObserver* observer) {
    auto& list = List();
    // An observer that is not listed leaves the list unchanged.
    list.erase(std::remove(list.begin(), list.end(), observer), list.end());
}

bool RoundObservers::Empty() { return List().empty(); }
