// Sound through SDL_mixer: each file loaded once, each play on a free channel.
#pragma once
#include <memory>

#include "engine/Audio.h"

namespace eng::backend {

// Opens the audio device; null (silent) if there is none.
std::unique_ptr<AudioDevice> openMixerAudio();

} // namespace eng::backend
