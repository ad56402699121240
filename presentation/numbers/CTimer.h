// The play timer of the game scene: whole seconds of the engine clock, pauses not counted.
#pragma once
#include <cstdint>

class CTimer {
  public:
    void Start();
    void Stop();
    void Pause();
    void Resume();
    // Elapsed seconds without the paused spans.
    int64_t GetTime();

    bool m_bRunning = false;
    bool m_bPaused = false;
    int64_t m_lStartTime = 0;
    int64_t m_lPauseTime = 0;
    int64_t m_lElapsed = 0;

  private:
    static int64_t Now();
};
