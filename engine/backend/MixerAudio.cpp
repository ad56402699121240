/*
 * Plays sounds through an SDL_mixer opened at run time. openMixerAudio binds the library once,
 * starts SDL audio, the decoders and the device in that order, and hands out a MixerAudio whose
 * destructor undoes them in reverse. play takes a chunk from the path cache, starts it on a free
 * channel, adding channels when none is free, and returns an id. setVolume finds the channel again
 * through m_playing, whose size must match the mixer's channel count.
 */
#include "engine/backend/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "engine/backend/LazyLibrary.h"

namespace eng::backend {

namespace {

// The mixer and the many decoders behind it are loaded when a window first opens sound, not
// at every start: runs without a window (and most tests) never need them.
struct Mixer {
    void* library = nullptr;
    decltype(&Mix_Init) init = nullptr;
    decltype(&Mix_Quit) quit = nullptr;
    decltype(&Mix_OpenAudio) openAudio = nullptr;
    decltype(&Mix_CloseAudio) closeAudio = nullptr;
    decltype(&Mix_AllocateChannels) allocateChannels = nullptr;
    decltype(&Mix_LoadWAV_RW) loadWAV_RW = nullptr;
    decltype(&Mix_FreeChunk) freeChunk = nullptr;
    decltype(&Mix_PlayChannelTimed) playChannelTimed = nullptr;
    decltype(&Mix_Volume) volume = nullptr;
    decltype(&Mix_Playing) playing = nullptr;
    decltype(&Mix_HaltChannel) haltChannel = nullptr;
    decltype(&Mix_Pause) pause = nullptr;
    decltype(&Mix_Resume) resume = nullptr;
};

Mixer loadMixer() {
    Mixer m;
    void* library = openLibrary({"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"}, "sound");
    if (!library) return m;
    const bool all = bind(library, "Mix_Init", m.init) && bind(library, "Mix_Quit", m.quit) &&
                     bind(library, "Mix_OpenAudio", m.openAudio) && bind(library, "Mix_CloseAudio", m.closeAudio) &&
                     bind(library, "Mix_AllocateChannels", m.allocateChannels) &&
                     bind(library, "Mix_LoadWAV_RW", m.loadWAV_RW) && bind(library, "Mix_FreeChunk", m.freeChunk) &&
                     bind(library, "Mix_PlayChannelTimed", m.playChannelTimed) &&
                     bind(library, "Mix_Volume", m.volume) && bind(library, "Mix_Playing", m.playing) &&
                     bind(library, "Mix_HaltChannel", m.haltChannel) && bind(library, "Mix_Pause", m.pause) &&
                     bind(library, "Mix_Resume", m.resume);
    if (!all) {
        std::fprintf(stderr, "no sound: the mixer library lacks %s\n", dlerror());
        dlclose(library);
        // A fresh Mixer drops the pointers already bound, which dlclose may leave dangling; its
        // null library is what mixer() tests.
        return Mixer{};
    }
    m.library = library; // kept for the process: its decoders may hold threads of their own
    return m;
}

// Null when the library is missing: the game is then silent.
const Mixer* mixer() {
    // One attempt per process, failed or not. MixerAudio holds a reference to this object, so it
    // must stay static.
    static const Mixer s_mixer = loadMixer();
    return s_mixer.library ? &s_mixer : nullptr;
}

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

// Rounds to the mixer's scale of 0 to 128: 0.3 gives 38.4, so 38; 1.7 is clamped and gives 128.
int mixVolume(float volume) { return (int)std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME); }

class MixerAudio : public AudioDevice {
  public:
    explicit MixerAudio(const Mixer& mix) : m_mix(mix) {
        // Sized by what the mixer reports, not by what was asked; 0 marks a channel without an id.
        m_playing.assign(m_mix.allocateChannels(kInitialChannels), 0);
    }
    ~MixerAudio() override {
        // Chunks are freed once nothing plays them and while the mixer is still open. Null entries
        // are files that failed to load.
        m_mix.haltChannel(-1);
        for (auto& [path, chunk] : m_chunks)
            if (chunk) m_mix.freeChunk(chunk);
        m_mix.closeAudio();
        m_mix.quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int play(const std::string& fullPath, bool loop, float volume) override {
        Mix_Chunk* chunk = load(fullPath);
        if (!chunk) return -1;
        // The first -1 asks for any free channel, a loop count of -1 repeats without end, and the
        // last -1 sets no time limit.
        int channel = m_mix.playChannelTimed(-1, chunk, loop ? -1 : 0, -1);
        if (channel < 0 && growChannels()) channel = m_mix.playChannelTimed(-1, chunk, loop ? -1 : 0, -1);
        if (channel < 0) return -1;
        // A channel keeps the volume of the sound before, so each start sets it.
        m_mix.volume(channel, mixVolume(volume));
        // Ids are not channel numbers: a channel is reused, and a stale id must not reach
        // the sound that plays there now.
        int id = ++m_lastId;
        m_playing[channel] = id;
        return id;
    }

    void setVolume(int id, float volume) override {
        // Ids start at 1, so this drops the -1 of a failed play and the 0 of an unused channel.
        if (id <= 0) return;
        // An id stays in m_playing after its sound ends, so the channel must also be playing.
        for (int ch = 0; ch < (int)m_playing.size(); ++ch)
            if (m_playing[ch] == id && m_mix.playing(ch)) m_mix.volume(ch, mixVolume(volume));
    }
    void stopAll() override {
        m_mix.haltChannel(-1);
        std::fill(m_playing.begin(), m_playing.end(), 0);
    }
    void pauseAll() override { m_mix.pause(-1); }
    void resumeAll() override { m_mix.resume(-1); }

  private:
    Mix_Chunk* load(const std::string& path) {
        auto it = m_chunks.find(path);
        if (it != m_chunks.end()) return it->second;
        // The final 1 makes the mixer close the stream.
        Mix_Chunk* chunk = m_mix.loadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
        // Remembered also when missing, so the file is not read again for every cue.
        if (!chunk) std::fprintf(stderr, "cannot read the sound %s: %s\n", path.c_str(), Mix_GetError());
        m_chunks.emplace(path, chunk);
        return chunk;
    }
    bool growChannels() {
        int n = (int)m_playing.size();
        if (n >= kMaxChannels) return false;
        // Grows 16, 32, 64, 128, 256; with 256 channels busy, play returns -1.
        int grown = m_mix.allocateChannels(std::min(kMaxChannels, n * 2));
        m_playing.resize(grown, 0);
        return grown > n;
    }

    const Mixer& m_mix;
    std::map<std::string, Mix_Chunk*> m_chunks;
    std::vector<int> m_playing; // id of the sound last started on each channel
    int m_lastId = 0;
};

} // namespace

std::unique_ptr<AudioDevice> openMixerAudio() {
    const Mixer* mix = mixer();
    if (!mix) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        return nullptr;
    }
    mix->init(MIX_INIT_OGG | MIX_INIT_MP3);
    // 1024 sample frames at 44100 Hz are about 23 ms of sound per buffer.
    if (mix->openAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "no sound: %s\n", Mix_GetError());
        // No MixerAudio exists yet whose destructor would undo these steps.
        mix->quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerAudio>(*mix);
}

} // namespace eng::backend
