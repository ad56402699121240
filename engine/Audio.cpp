/*
 * Passes static sound calls on to one replaceable device held in a function-local static; with no
 * device set they do nothing, and play2d returns -1.
 */
#include "engine/Audio.h"

#include <algorithm>

#include "engine/FileUtils.h"

namespace eng {

namespace {

struct AudioState {
    std::unique_ptr<AudioDevice> device;
    std::function<void(const std::string&, bool)> observer;
};

AudioState& state() {
    static AudioState s;
    return s;
}

} // namespace

int AudioEngine::play2d(const std::string& path, bool loop, float volume) {
    AudioState& s = state();
    // Runs before the device check, so silent runs and empty paths are reported too.
    if (s.observer) s.observer(path, loop);
    if (!s.device || path.empty()) return -1;
    return s.device->play(FileUtils::getInstance().fullPathForFilename(path), loop, std::clamp(volume, 0.f, 1.f));
}

void AudioEngine::setVolume(int id, float volume) {
    // Drops the -1 of a failed play2d, so its result can be passed on unchecked; a volume of 1.5
    // becomes 1.
    if (state().device && id >= 0) state().device->setVolume(id, std::clamp(volume, 0.f, 1.f));
}

void AudioEngine::stopAll() {
    if (state().device) state().device->stopAll();
}

void AudioEngine::pauseAll() {
    if (state().device) state().device->pauseAll();
}

void AudioEngine::resumeAll() {
    if (state().device) state().device->resumeAll();
}

void AudioEngine::end() {
    AudioState& s = state();
    if (s.device) s.device->stopAll();
    // The observer stays set, and setDevice can bring sound back.
    s.device.reset();
}

void AudioEngine::setDevice(std::unique_ptr<AudioDevice> device) {
    AudioState& s = state();
    if (s.device) s.device->stopAll();
    // The assignment destroys the old device, already stopped above.
    s.device = std::move(device);
}

void AudioEngine::setPlayObserver(std::function<void(const std::string& path, bool loop)> observer) {
    state().observer = std::move(observer);
}

} // namespace eng
