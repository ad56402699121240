#include "engine/backend/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace eng::backend {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kMaxChannels = 256;

int mixVolume(float volume) { return (int)std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME); }

class MixerAudio : public AudioDevice {
  public:
    MixerAudio() { m_playing.assign(Mix_AllocateChannels(kInitialChannels), 0); }
    ~MixerAudio() override {
        Mix_HaltChannel(-1);
        for (auto& [path, chunk] : m_chunks)
            if (chunk) Mix_FreeChunk(chunk);
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    int play(const std::string& fullPath, bool loop, float volume) override {
        Mix_Chunk* chunk = load(fullPath);
        if (!chunk) return -1;
        int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 && growChannels()) channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0) return -1;
        Mix_Volume(channel, mixVolume(volume));
        // Ids are not channel numbers: a channel is reused, and a stale id must not reach
        // the sound that plays there now.
        int id = ++m_lastId;
        m_playing[channel] = id;
        return id;
    }

    void setVolume(int id, float volume) override {
        if (id <= 0) return;
        for (int ch = 0; ch < (int)m_playing.size(); ++ch)
            if (m_playing[ch] == id && Mix_Playing(ch)) Mix_Volume(ch, mixVolume(volume));
    }
    void stopAll() override {
        Mix_HaltChannel(-1);
        std::fill(m_playing.begin(), m_playing.end(), 0);
    }
    void pauseAll() override { Mix_Pause(-1); }
    void resumeAll() override { Mix_Resume(-1); }

  private:
    Mix_Chunk* load(const std::string& path) {
        auto it = m_chunks.find(path);
        if (it != m_chunks.end()) return it->second;
        Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
        // Remembered also when missing, so the file is not read again for every cue.
        if (!chunk) std::fprintf(stderr, "cannot read the sound %s: %s\n", path.c_str(), Mix_GetError());
        m_chunks.emplace(path, chunk);
        return chunk;
    }
    bool growChannels() {
        int n = (int)m_playing.size();
        if (n >= kMaxChannels) return false;
        int grown = Mix_AllocateChannels(std::min(kMaxChannels, n * 2));
        m_playing.resize(grown, 0);
        return grown > n;
    }

    std::map<std::string, Mix_Chunk*> m_chunks;
    std::vector<int> m_playing; // id of the sound last started on each channel
    int m_lastId = 0;
};

} // namespace

std::unique_ptr<AudioDevice> openMixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no sound: %s\n", SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "no sound: %s\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    return std::make_unique<MixerAudio>();
}

} // namespace eng::backend
