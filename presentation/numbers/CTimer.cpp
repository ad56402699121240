#include "presentation/numbers/CTimer.h"

#include <cmath>

#include "engine/Director.h"

int64_t CTimer::Now() { return (int64_t)std::floor(eng::Director::getInstance().getTotalTime()); }

void CTimer::Start() {
    m_lStartTime = Now();
    m_lElapsed = 0;
    m_bRunning = true;
    m_bPaused = false;
}

void CTimer::Stop() {
    if (!m_bRunning) return; // a second stop keeps the measured time
    // Stopped while paused: the span since the pause is not play time.
    m_lElapsed = (m_bPaused ? m_lPauseTime : Now()) - m_lStartTime;
    m_bRunning = false;
    m_bPaused = false;
}

void CTimer::Pause() {
    if (!m_bRunning || m_bPaused) return;
    m_bPaused = true;
    m_lPauseTime = Now();
    m_lElapsed = m_lPauseTime - m_lStartTime;
}

void CTimer::Resume() {
    if (!m_bRunning || !m_bPaused) return;
    m_bPaused = false;
    m_lStartTime += Now() - m_lPauseTime;
}

int64_t CTimer::GetTime() {
    if (!m_bRunning || m_bPaused) return m_lElapsed;
    m_lElapsed = Now() - m_lStartTime;
    return m_lElapsed;
}
