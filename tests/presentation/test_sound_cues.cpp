// The sound cue table: which files each cue plays, the sound switch, and the achievement
// reports that happen with or without sound.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "economy/G.h"
#include "engine/Audio.h"
#include "presentation/SoundPlayManager.h"

namespace {

using Files = std::vector<std::string>;

// Records what reaches the audio engine instead of listening to it: the play observer adds each
// path to played and counts looping plays. Tests run a cue through playedBy and compare the list,
// so they see the files, their order and their number.
class SoundCues : public ::testing::Test {
  protected:
    void SetUp() override {
        G::GetInstance()->ResetForTests();
        // Read after the reset, so TearDown puts back the value that the reset left, not the one
        // from before the test.
        saved = G::GetInstance()->m_bSound;
        G::GetInstance()->m_bSound = true;
        // The observer captures this fixture, so TearDown must remove it before the object is
        // destroyed.
        eng::AudioEngine::setPlayObserver([this](const std::string& path, bool loop) {
            played.push_back(path);
            if (loop) ++loops;
        });
    }
    void TearDown() override {
        eng::AudioEngine::setPlayObserver(nullptr);
        G::GetInstance()->m_bSound = saved;
    }
    // Clears the record, runs the cue on the shared manager and returns a copy of what was played,
    // so results of earlier calls are not mixed in. The loops counter is not cleared and adds up
    // over the whole test.
    Files playedBy(const std::function<void(SoundPlayManager&)>& cue) {
        played.clear();
        cue(*SoundPlayManager::GetInstance());
        return played;
    }

    Files played;
    int loops = 0;
    bool saved = true;
};

// One row of the table: the name appears only in failure messages, play triggers the cue, and
// files lists the expected paths in order. An empty list means the cue must stay silent.
struct Cue {
    const char* name;
    std::function<void(SoundPlayManager&)> play;
    Files files;
};

// Adds the folder the manager puts before each name, so in({"eff_logo.mp3"}) gives
// "sounds/eff_logo.mp3", the form the observer receives.
Files in(std::initializer_list<const char*> names) {
    Files out;
    for (const char* n : names)
        out.push_back(std::string("sounds/") + n);
    return out;
}

// Built on the first call and shared by the tests that walk it. The lambdas capture nothing and
// get the manager as an argument, so the rows stay valid from one test to the next. A cue added
// here is covered by both the playing test and the silence test; the last six rows expect no file
// even with sound on.
const std::vector<Cue>& cueTable() {
    using S = SoundPlayManager;
    static const std::vector<Cue> table = {
        {"popup", [](S& s) { s.fn_snd_popup(); }, in({"eff_popup.mp3"})},
        {"button", [](S& s) { s.fn_snd_button(); }, in({"eff_button.mp3"})},
        {"card_default", [](S& s) { s.fn_snd_card_default(); }, in({"eff_card_basic.mp3"})},
        {"card_strong", [](S& s) { s.fn_snd_card_strong(); }, in({"eff_card_strong.mp3"})},
        {"card_blank", [](S& s) { s.fn_snd_card_blank(); }, in({"eff_card_empty.mp3"})},
        {"move_card", [](S& s) { s.fn_snd_move_card(); }, in({"eff_card_move.mp3"})},
        {"deal_card", [](S& s) { s.fn_snd_deal_card(); }, in({"eff_card_move.mp3"})},
        {"steal", [](S& s) { s.fn_snd_steal(0, 1); }, in({"eff_card_hide.mp3", "eff_card_get.mp3"})},
        {"after_bomb_empty", [](S& s) { s.fn_snd_after_bomb_empty(); }, in({"eff_card_hide.mp3"})},
        {"user_card_big", [](S& s) { s.fn_snd_user_card_big(); }, in({"eff_card_popup.mp3"})},
        {"bbuk", [](S& s) { s.fn_snd_bbuk(0, 5); }, in({"eff_talk.mp3"})},
        {"bbuk_ja", [](S& s) { s.fn_snd_bbuk_ja(0); }, in({"eff_talk.mp3", "eff_card_special.mp3"})},
        {"kiss", [](S& s) { s.fn_snd_kiss(0); }, in({"eff_talk.mp3", "eff_card_special.mp3"})},
        {"clean", [](S& s) { s.fn_snd_clean(0); }, in({"eff_talk.mp3", "eff_ssakssl.mp3"})},
        {"ddadak", [](S& s) { s.fn_snd_ddadak(1); }, in({"eff_talk.mp3", "eff_card_special.mp3"})},
        {"go 1,1", [](S& s) { s.fn_snd_go(1, 1); }, in({"eff_talk.mp3", "eff_talk_go.mp3"})},
        {"go 0,9", [](S& s) { s.fn_snd_go(0, 9); }, in({"eff_talk.mp3", "eff_talk_go.mp3"})},
        {"stop", [](S& s) { s.fn_snd_stop(1); }, in({"eff_talk.mp3"})},
        {"nagari", [](S& s) { s.fn_snd_nagari(1); }, in({"eff_talk.mp3"})},
        {"bomb", [](S& s) { s.fn_snd_bomb(0); }, in({"eff_talk.mp3"})},
        {"bomb_eff", [](S& s) { s.fn_snd_bomb_eff(); }, in({"eff_card_boam.mp3"})},
        {"kwang", [](S& s) { s.fn_snd_kwang(1, 4); }, in({"eff_talk.mp3"})},
        {"red", [](S& s) { s.fn_snd_red(1); }, in({"eff_talk.mp3"})},
        {"blue", [](S& s) { s.fn_snd_blue(0); }, in({"eff_talk.mp3"})},
        {"green", [](S& s) { s.fn_snd_green(1); }, in({"eff_talk.mp3"})},
        {"godori", [](S& s) { s.fn_snd_godori(0); }, in({"eff_talk.mp3"})},
        {"balloon", [](S& s) { s.fn_snd_balloon(); }, in({"eff_talk.mp3"})},
        {"alert", [](S& s) { s.fn_snd_alert(1); }, in({"eff_mark_bisang.mp3"})},
        {"president", [](S& s) { s.fn_snd_president(1); }, in({"eff_popup4.mp3"})},
        {"shake", [](S& s) { s.fn_snd_shake(0); }, in({"eff_popup4.mp3"})},
        {"result_win", [](S& s) { s.fn_snd_result_win(); }, in({"eff_talk.mp3"})},
        {"result_lose", [](S& s) { s.fn_snd_result_lose(); }, in({"eff_talk.mp3"})},
        {"levelup", [](S& s) { s.fn_snd_levelup(); }, in({"eff_popup_levelup1.mp3", "eff_popup_levelup2.mp3"})},
        {"pop_user_pasan", [](S& s) { s.fn_snd_pop_user_pasan(); }, in({"eff_popup_lose.mp3"})},
        {"new_record_money", [](S& s) { s.fn_snd_new_record_money(); }, in({"eff_popup_new1.mp3"})},
        {"new_record_score", [](S& s) { s.fn_snd_new_record_score(); }, in({"eff_popup_new2.mp3"})},
        {"pop_game", [](S& s) { s.fn_snd_pop_game(); }, in({"eff_popup1.mp3"})},
        {"pop_viduvu", [](S& s) { s.fn_snd_pop_viduvu(); }, in({"eff_popup2.mp3"})},
        {"getMoney", [](S& s) { s.fn_snd_getMoney(); }, in({"eff_popup3.mp3"})},
        {"popup_5", [](S& s) { s.fn_snd_popup_5(); }, in({"eff_popup5.mp3"})},
        {"mission_box", [](S& s) { s.fn_snd_mission_box(); }, in({"eff_mission_notice.mp3"})},
        {"mission_get", [](S& s) { s.fn_snd_mission_get(); }, in({"eff_mission_o.mp3"})},
        {"mission_fail", [](S& s) { s.fn_snd_mission_fail(); }, in({"eff_mission_x.mp3"})},
        {"mission_success", [](S& s) { s.fn_snd_mission_success(); }, in({"eff_mission_complete.mp3"})},
        {"logo", [](S& s) { s.fn_snd_logo(); }, in({"eff_logo.mp3"})},
        {"logo_card", [](S& s) { s.fn_snd_logo_card(); }, in({"eff_logo_card.mp3"})},
        {"turn_card", [](S& s) { s.fn_snd_turn_card(); }, {}},
        {"table_bonus", [](S& s) { s.fn_snd_table_bonus(1); }, {}},
        {"hand_bonus", [](S& s) { s.fn_snd_hand_bonus(1); }, {}},
        {"my_turn", [](S& s) { s.fn_snd_my_turn(); }, {}},
        {"release_alert", [](S& s) { s.fn_snd_release_alert(); }, {}},
        {"bak_mark", [](S& s) { s.fn_snd_bak_mark(0); }, {}},
    };
    return table;
}

// Compares whole lists, so a missing, extra or swapped file fails. The steal cue, for example,
// must give eff_card_hide.mp3 first and eff_card_get.mp3 second.
TEST_F(SoundCues, EachCuePlaysItsFilesInOrderOnce) {
    for (const Cue& c : cueTable())
        EXPECT_EQ(playedBy(c.play), c.files) << "fn_snd_" << c.name;
    // Counted over the whole table, as playedBy leaves loops alone.
    EXPECT_EQ(loops, 0) << "no cue loops";
}

TEST_F(SoundCues, SwitchOffSilencesEveryCue) {
    G::GetInstance()->m_bSound = false;
    for (const Cue& c : cueTable())
        EXPECT_TRUE(playedBy(c.play).empty()) << "fn_snd_" << c.name;
    // With the switch off, PlayEff reports -1 in place of a play id.
    EXPECT_EQ(SoundPlayManager::GetInstance()->PlayEff("eff_button.mp3"), -1);
}

TEST_F(SoundCues, ForcedPlayIgnoresTheSwitch) {
    // The forced call plays one file in both rounds, while PlayEff gives one with sound on and
    // none with it off.
    for (bool on : {true, false}) {
        G::GetInstance()->m_bSound = on;
        EXPECT_EQ(playedBy([](SoundPlayManager& s) { s.PlayEffForce("eff_logo.mp3"); }), in({"eff_logo.mp3"}));
        EXPECT_EQ(playedBy([](SoundPlayManager& s) { s.PlayEff("eff_logo.mp3"); }).size(), on ? 1u : 0u);
    }
    // The loop above ends with the switch off, so this looping play is forced through as well. A
    // count of exactly 1 also shows that the earlier forced calls, made without the flag, did not
    // loop.
    playedBy([](SoundPlayManager& s) { s.PlayEffForce("eff_logo.mp3", true); });
    EXPECT_EQ(loops, 1) << "the loop flag reaches the audio engine";
}

// A name at an address used before for another name plays its own file.
TEST_F(SoundCues, ANameInAReusedBufferPlaysItsOwnFile) {
    std::string name;
    // Room for 64 characters is more than any name below needs, so assign never reallocates and
    // the address stays the same.
    name.reserve(64);
    const char* const at = name.c_str();
    // The list returns to an earlier name and ends with the same name twice. A lookup that
    // remembered only the address would play eff_popup.mp3 all five times, and one that skipped
    // repeats would miss the last.
    for (const char* file : {"eff_popup.mp3", "eff_button.mp3", "eff_popup.mp3", "eff_talk.mp3", "eff_talk.mp3"}) {
        name.assign(file);
        ASSERT_EQ(name.c_str(), at) << "the same buffer each time";
        EXPECT_EQ(playedBy([&](SoundPlayManager& s) { s.PlayEff(name.c_str()); }), in({file}));
    }
}

// The four cues also update counters in G, and that must not depend on the switch. Each counter is
// read just before its cue, because the second round starts from the values the first one left.
TEST_F(SoundCues, AchievementReportsHappenWithSoundOnOrOff) {
    G* g = G::GetInstance();
    for (bool on : {true, false}) {
        g->m_bSound = on;
        SoundPlayManager& s = *SoundPlayManager::GetInstance();

        int kisses = g->m_iKissCount;
        s.fn_snd_kiss(1);
        EXPECT_EQ(g->m_iKissCount, kisses + 1) << "sound " << on;

        int ownStucks = g->m_iJaBBukCount;
        s.fn_snd_bbuk_ja(1);
        EXPECT_EQ(g->m_iJaBBukCount, ownStucks + 1) << "sound " << on;

        int steals = g->m_iStealCount;
        // The second argument is the amount added: a steal of 2 raises the count by 2, with a
        // single call.
        s.fn_snd_steal(1, 2);
        EXPECT_EQ(g->m_iStealCount, steals + 2) << "sound " << on;

        // Set back to 1 in each round, since the cue moves it to 2 and the second round would
        // otherwise start from there.
        g->m_iCleanState = 1;
        s.fn_snd_clean(1);
        EXPECT_EQ(g->m_iCleanState, 2) << "sound " << on;
    }
}

} // namespace

// A name passed in a buffer that is later rewritten with another name plays the new one.
TEST_F(SoundCues, ReusedNameBufferPlaysWhatItHoldsNow) {
    std::string buffer = "eff_popup.mp3";
    // Taken once and used for both plays, so PlayEff gets the identical pointer while the text
    // behind it changes.
    const char* at = buffer.c_str();
    SoundPlayManager& s = *SoundPlayManager::GetInstance();
    EXPECT_EQ(playedBy([&](SoundPlayManager&) { s.PlayEff(at); }), in({"eff_popup.mp3"}));
    buffer.replace(0, buffer.size(), "eff_talk.mp3"); // shorter: the same storage
    // The pointer is valid only while the string keeps its storage, so the test stops here if the
    // buffer has moved.
    ASSERT_EQ(buffer.c_str(), at);
    EXPECT_EQ(playedBy([&](SoundPlayManager&) { s.PlayEff(at); }), in({"eff_talk.mp3"}));
    // The first name again, now from a literal at another address. It must still play its own file
    // after the buffer that first held it was rewritten.
    EXPECT_EQ(playedBy([&](SoundPlayManager&) { s.PlayEff("eff_popup.mp3"); }), in({"eff_popup.mp3"}));
}
