// The durations of the game's animations and pauses, paced by the game speed setting.
// Stateless: every getter reads the setting from the save record when it is called.
#pragma once

class GameSpeedManager {
  public:
    // The factor of the current setting: 1 -> 0.9, 2 -> 0.6, 3 -> 0.3, anything else -> 0.17.
    static float GetFactor();
    // base x factor, in single precision.
    static float GetSpeed(float base);

    // Fixed at every speed.
    static float PopupSpeed();
    static float GameReadySortDelay();
    static float GameReadyBadakCardMove();
    static float Shake();

    // Base 0.3
    static float GameReadyEnd();
    // Base 0.2
    static float BadakClosedCardTurnDelay();
    static float UserClosedGetDelay();
    static float BombCardMoveDelay();
    static float ShakeDelay();
    // Base 0.15
    static float BadakClosedCardTurn();
    static float BadakClosedToUserClosed();
    static float CardToUserOpened();
    static float ComClosedGet();
    static float UserClosedGet();
    static float SelectBonusCardPutDown();
    static float BombCardMove();
    static float ViewModeChange();
    // Base 0.1
    static float GameReadyCardSend();
    static float SelectCardPutDownNone();
    static float SmogAnimation();
    // Base 0.05
    static float SelectCardPutDown();
    static float BadakOpenedAddAnimation();
};
