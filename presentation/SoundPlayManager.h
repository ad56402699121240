// The game's table of sound effects. Every moment that makes a sound calls one named cue; the
// cue alone decides which files under "sounds/" play. The save record's sound switch silences
// every cue at once (achievement reports of some cues still happen).
#pragma once
#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

class G;

class SoundPlayManager {
  public:
    // Inline and without a guard: every cue asks for it. The first call makes it.
    static SoundPlayManager* GetInstance() {
        if (s_pInstance) [[likely]]
            return s_pInstance;
        return MakeInstance();
    }

    // "sounds/" + file, when the sound switch is on. Returns the audio id or -1.
    int PlayEff(const char* file, bool loop = false);
    // The same, whatever the switch.
    int PlayEffForce(const char* file, bool loop = false);
    bool isBGM_Mode() const { return false; }

    // Arguments named `ignored` do not change the sound; `who` is 1 for the user, 0 for Com.
    void fn_snd_popup();
    void fn_snd_button();
    void fn_snd_card_default();
    void fn_snd_card_strong();
    void fn_snd_card_blank();
    void fn_snd_move_card();
    void fn_snd_deal_card();
    void fn_snd_steal(int who, int peeValue);
    void fn_snd_after_bomb_empty();
    void fn_snd_user_card_big();
    void fn_snd_bbuk(int who, int ignored = 0);
    void fn_snd_bbuk_ja(int who);
    void fn_snd_kiss(int who);
    void fn_snd_clean(int who);
    void fn_snd_ddadak(int ignored = 0);
    void fn_snd_go(int ignored1 = 0, int ignored2 = 0);
    void fn_snd_stop(int ignored = 0);
    void fn_snd_nagari(int ignored = 0);
    void fn_snd_bomb(int ignored = 0);
    void fn_snd_bomb_eff();
    void fn_snd_kwang(int ignored1 = 0, int ignored2 = 0);
    void fn_snd_red(int ignored = 0);
    void fn_snd_blue(int ignored = 0);
    void fn_snd_green(int ignored = 0);
    void fn_snd_godori(int ignored = 0);
    void fn_snd_balloon();
    void fn_snd_alert(int ignored = 0);
    void fn_snd_president(int ignored = 0);
    void fn_snd_shake(int ignored = 0);
    void fn_snd_result_win();
    void fn_snd_result_lose();
    void fn_snd_levelup();
    void fn_snd_pop_user_pasan();
    void fn_snd_new_record_money();
    void fn_snd_new_record_score();
    void fn_snd_pop_game();
    void fn_snd_pop_viduvu();
    void fn_snd_getMoney();
    void fn_snd_popup_5();
    void fn_snd_mission_box();
    void fn_snd_mission_get();
    void fn_snd_mission_fail();
    void fn_snd_mission_success();
    void fn_snd_logo();
    void fn_snd_logo_card();

    // Moments that have a cue but no sound.
    void fn_snd_turn_card() {}
    void fn_snd_table_bonus(int /*who*/) {}
    void fn_snd_hand_bonus(int /*who*/) {}
    void fn_snd_my_turn() {}
    void fn_snd_release_alert() {}
    void fn_snd_bak_mark(int /*who*/) {}

  private:
    SoundPlayManager();
    [[gnu::noinline, gnu::cold]] static SoundPlayManager* MakeInstance();
    static inline constinit SoundPlayManager* s_pInstance = nullptr; // set once the instance is made
    // The path of a cue file, joined once: a round plays a few files hundreds of times.
    const std::string& pathOf(const char* file);

    G* m_pG;
    // Looked up by the file's name without making a string of it.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> m_paths;
    // Nearly every cue is named by the same literal each time: the entry last found for an
    // address, a slot per address, checked against its name before it is used.
    struct Recent {
        const char* file = nullptr;
        const std::pair<const std::string, std::string>* entry = nullptr;
    };
    static constexpr size_t kRecentSlots = 32;
    std::array<Recent, kRecentSlots> m_recent{};
};
