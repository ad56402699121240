/*
 * Gives the length of each animation and pause, most of them as a base time multiplied by the
 * factor of the speed setting. Nothing is stored, so a changed setting counts from the next call,
 * while a time already handed out stays as it was.
 */
#include "presentation/GameSpeedManager.h"

#include "economy/G.h"

float GameSpeedManager::GetFactor() {
    // Settings 1..3 have their own factor; every other value is the fastest.
    static constexpr float kFactor[3] = {0.9f, 0.6f, 0.3f};
    // Subtracting in unsigned turns 0 and negative settings into very large numbers, so one
    // comparison catches both ends: 1 gives index 0, while 0 and 4 both fall through to 0.17.
    unsigned index = (unsigned)G::GetInstance()->m_iGameSpeed - 1u;
    return index > 2u ? 0.17f : kFactor[index];
}

float GameSpeedManager::GetSpeed(float base) { return base * GetFactor(); }

// These four skip GetSpeed, so the setting does not touch them.
float GameSpeedManager::PopupSpeed() { return 0.25f; }
float GameSpeedManager::GameReadySortDelay() { return 0.3f; }
float GameSpeedManager::GameReadyBadakCardMove() { return 0.3f; }
float GameSpeedManager::Shake() { return 0.1f; }

float GameSpeedManager::GameReadyEnd() { return GetSpeed(0.3f); }

// 0.2 becomes 0.18, 0.12 or 0.06 at settings 1 to 3, and 0.034 otherwise.
float GameSpeedManager::BadakClosedCardTurnDelay() { return GetSpeed(0.2f); }
float GameSpeedManager::UserClosedGetDelay() { return GetSpeed(0.2f); }
float GameSpeedManager::BombCardMoveDelay() { return GetSpeed(0.2f); }
float GameSpeedManager::ShakeDelay() { return GetSpeed(0.2f); }

float GameSpeedManager::BadakClosedCardTurn() { return GetSpeed(0.15f); }
float GameSpeedManager::BadakClosedToUserClosed() { return GetSpeed(0.15f); }
float GameSpeedManager::CardToUserOpened() { return GetSpeed(0.15f); }
float GameSpeedManager::ComClosedGet() { return GetSpeed(0.15f); }
float GameSpeedManager::UserClosedGet() { return GetSpeed(0.15f); }
float GameSpeedManager::SelectBonusCardPutDown() { return GetSpeed(0.15f); }
float GameSpeedManager::BombCardMove() { return GetSpeed(0.15f); }
float GameSpeedManager::ViewModeChange() { return GetSpeed(0.15f); }

float GameSpeedManager::GameReadyCardSend() { return GetSpeed(0.1f); }
float GameSpeedManager::SelectCardPutDownNone() { return GetSpeed(0.1f); }
float GameSpeedManager::SmogAnimation() { return GetSpeed(0.1f); }

float GameSpeedManager::SelectCardPutDown() { return GetSpeed(0.05f); }
float GameSpeedManager::BadakOpenedAddAnimation() { return GetSpeed(0.05f); }
