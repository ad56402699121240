// The audio engine: effects played once or looping, by path under the asset folder.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioDevice {
  public:
    virtual ~AudioDevice() = default;
    virtual int play(const std::string& fullPath, bool loop, float volume) = 0; // id, or -1
    virtual void setVolume(int id, float volume) = 0;
    virtual void stopAll() = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
};

class AudioEngine {
  public:
    static int play2d(const std::string& path, bool loop = false, float volume = 1.0f);
    static void setVolume(int id, float volume);
    static void stopAll();
    static void pauseAll();
    static void resumeAll();
    static void end();

    static void setDevice(std::unique_ptr<AudioDevice> device); // null = silent
    // Every play request, for tests and the event log (path as given to play2d).
    static void setPlayObserver(std::function<void(const std::string& path, bool loop)> observer);
};

} // namespace eng
