/*
 * Plays the game's sound cues by name. A cue method hands its file names to PlayEff, which gets
 * the full path from pathOf and passes it to TxUtil together with the current sound setting. Paths
 * are built once and kept in m_paths, with a small table of recent names in front of it. Some cues
 * also make an fn_ach_ call on the shared G object; that call does not depend on the sound
 * setting, so those methods must be called even when the game is silent.
 */
#include "presentation/SoundPlayManager.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "economy/G.h"
#include "util/TxUtil.h"

namespace {

constexpr const char* kSoundFolder = "sounds/";

// Files of one cue start together, in order, and overlap.
void playAll(SoundPlayManager& s, std::initializer_list<const char*> files) {
    for (const char* f : files)
        s.PlayEff(f, false);
}

} // namespace

// The G pointer is fetched once and kept, so that object has to stay in place as long as this one
// is used.
SoundPlayManager::SoundPlayManager() : m_pG(G::GetInstance()) {}

SoundPlayManager* SoundPlayManager::MakeInstance() {
    // Built on the first call only; the pointer is set once the constructor has finished.
    static SoundPlayManager instance;
    s_pInstance = &instance;
    return s_pInstance;
}

const std::string& SoundPlayManager::pathOf(const char* file) {
    // The comparison and the string_view below both need a real string, so null is treated as an
    // empty name.
    if (!file) file = "";
    // An address may come again with another text: the slot's name is compared as well.
    Recent& slot = m_recent[(reinterpret_cast<uintptr_t>(file) >> 3) % kRecentSlots];
    // The address is compared first, so the entry is read only for a slot filled with this same
    // address. A hit needs no search and builds no string.
    if (slot.file == file && std::strcmp(slot.entry->first.c_str(), file) == 0) return slot.entry->second;
    const std::string_view name(file);
    auto it = m_paths.find(name);
    // The folder is joined on only for a name not seen before: "eff_go.mp3" is stored with
    // "sounds/eff_go.mp3".
    if (it == m_paths.end()) it = m_paths.emplace(std::string(name), kSoundFolder + std::string(name)).first;
    // Two names that fall on the same slot simply replace each other, which costs a search but
    // gives no wrong path. The slot points into m_paths, so entries there must not move or be
    // erased.
    slot = {file, &*it};
    return it->second;
}

int SoundPlayManager::PlayEff(const char* file, bool loop) {
    // m_bSound is read at each call, so switching the sound on or off counts from the next cue.
    return TxUtil::PlayEff(pathOf(file), m_pG->m_bSound, loop);
}

// Passes true in place of the setting, for a sound that must be heard even when the player has
// turned sound off.
int SoundPlayManager::PlayEffForce(const char* file, bool loop) { return TxUtil::PlayEff(pathOf(file), true, loop); }

void SoundPlayManager::fn_snd_popup() { playAll(*this, {"eff_popup.mp3"}); }
void SoundPlayManager::fn_snd_button() { playAll(*this, {"eff_button.mp3"}); }
void SoundPlayManager::fn_snd_card_default() { playAll(*this, {"eff_card_basic.mp3"}); }
void SoundPlayManager::fn_snd_card_strong() { playAll(*this, {"eff_card_strong.mp3"}); }
void SoundPlayManager::fn_snd_card_blank() { playAll(*this, {"eff_card_empty.mp3"}); }
void SoundPlayManager::fn_snd_move_card() { playAll(*this, {"eff_card_move.mp3"}); }
// Shares its file with fn_snd_move_card; a new recording changes both.
void SoundPlayManager::fn_snd_deal_card() { playAll(*this, {"eff_card_move.mp3"}); }

void SoundPlayManager::fn_snd_steal(int who, int peeValue) {
    playAll(*this, {"eff_card_hide.mp3", "eff_card_get.mp3"});
    // Both arguments serve only this call; the sounds are the same whoever steals and however
    // much.
    m_pG->fn_ach_steal(who, peeValue);
}

void SoundPlayManager::fn_snd_after_bomb_empty() { playAll(*this, {"eff_card_hide.mp3"}); }
void SoundPlayManager::fn_snd_user_card_big() { playAll(*this, {"eff_card_popup.mp3"}); }

void SoundPlayManager::fn_snd_bbuk(int who, int) {
    playAll(*this, {"eff_talk.mp3"});
    m_pG->fn_ach_bbuk(who);
}

void SoundPlayManager::fn_snd_bbuk_ja(int who) {
    // Written out instead of using playAll because the G call comes between the two sounds;
    // fn_snd_kiss keeps the same order.
    PlayEff("eff_talk.mp3");
    m_pG->fn_ach_bbuk_ja(who);
    PlayEff("eff_card_special.mp3");
}

void SoundPlayManager::fn_snd_kiss(int who) {
    PlayEff("eff_talk.mp3");
    m_pG->fn_ach_kiss(who);
    PlayEff("eff_card_special.mp3");
}

void SoundPlayManager::fn_snd_clean(int who) {
    // Here the G call comes before the sounds, unlike in the cues above.
    m_pG->fn_ach_clean(who);
    playAll(*this, {"eff_talk.mp3", "eff_ssakssl.mp3"});
}

// From here on the cues only play sounds: their unnamed arguments are accepted but change nothing.
void SoundPlayManager::fn_snd_ddadak(int) { playAll(*this, {"eff_talk.mp3", "eff_card_special.mp3"}); }
void SoundPlayManager::fn_snd_go(int, int) { playAll(*this, {"eff_talk.mp3", "eff_talk_go.mp3"}); }
// Many cues here play the same eff_talk.mp3, so replacing that file changes all of them; to make
// one differ, change the name in its own method.
void SoundPlayManager::fn_snd_stop(int) { playAll(*this, {"eff_talk.mp3"}); }
void SoundPlayManager::fn_snd_nagari(int) { playAll(*this, {"eff_talk.mp3"}); }
void SoundPlayManager::fn_snd_bomb(int) { playAll(*this, {"eff_talk.mp3"}); }
void SoundPlayManager::fn_snd_bomb_eff() { playAll(*this, {"eff_card_boam.mp3"}); }
void SoundPlayManager::fn_snd_kwang(int, int) { playAll(*this, {"eff_talk.mp3"}); }
void SoundPlayManager::fn_snd_red(int) { playAll(*this, {"eff_talk.mp3"}); }
void SoundPlayManager::fn_snd_blue(int) { playAll(*this, {"eff_talk.mp3"}); }
void SoundPlayManager::fn_snd_green(int) { playAll(*this, {"eff_talk.mp3"}); }
void SoundPlayManager::fn_snd_godori(int) { playAll(*this, {"eff_talk.mp3"}); }
void SoundPlayManager::fn_snd_balloon() { playAll(*this, {"eff_talk.mp3"}); }
void SoundPlayManager::fn_snd_alert(int) { playAll(*this, {"eff_mark_bisang.mp3"}); }
void SoundPlayManager::fn_snd_president(int) { playAll(*this, {"eff_popup4.mp3"}); }
void SoundPlayManager::fn_snd_shake(int) { playAll(*this, {"eff_popup4.mp3"}); }
void SoundPlayManager::fn_snd_result_win() { playAll(*this, {"eff_talk.mp3"}); }
void SoundPlayManager::fn_snd_result_lose() { playAll(*this, {"eff_talk.mp3"}); }
// The two files start together and overlap; the second does not wait for the first to end.
void SoundPlayManager::fn_snd_levelup() { playAll(*this, {"eff_popup_levelup1.mp3", "eff_popup_levelup2.mp3"}); }
void SoundPlayManager::fn_snd_pop_user_pasan() { playAll(*this, {"eff_popup_lose.mp3"}); }
void SoundPlayManager::fn_snd_new_record_money() { playAll(*this, {"eff_popup_new1.mp3"}); }
void SoundPlayManager::fn_snd_new_record_score() { playAll(*this, {"eff_popup_new2.mp3"}); }
void SoundPlayManager::fn_snd_pop_game() { playAll(*this, {"eff_popup1.mp3"}); }
void SoundPlayManager::fn_snd_pop_viduvu() { playAll(*this, {"eff_popup2.mp3"}); }
void SoundPlayManager::fn_snd_getMoney() { playAll(*this, {"eff_popup3.mp3"}); }
void SoundPlayManager::fn_snd_popup_5() { playAll(*this, {"eff_popup5.mp3"}); }
void SoundPlayManager::fn_snd_mission_box() { playAll(*this, {"eff_mission_notice.mp3"}); }
void SoundPlayManager::fn_snd_mission_get() { playAll(*this, {"eff_mission_o.mp3"}); }
void SoundPlayManager::fn_snd_mission_fail() { playAll(*this, {"eff_mission_x.mp3"}); }
void SoundPlayManager::fn_snd_mission_success() { playAll(*this, {"eff_mission_complete.mp3"}); }
void SoundPlayManager::fn_snd_logo() { playAll(*this, {"eff_logo.mp3"}); }
void SoundPlayManager::fn_snd_logo_card() { playAll(*this, {"eff_logo_card.mp3"}); }
