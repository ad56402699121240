// Where the engine hands control to the game: the start sequence and the app's life cycle.
#pragma once

class AppDelegate {
  public:
    // Display setup, app information, the save record and the first scene.
    // Returns true when the save file existed (the title scene), false for the start scene.
    static bool applicationDidFinishLaunching();
    static void applicationDidEnterBackground();
    static void applicationWillEnterForeground();
    // Registers the scenes that are built elsewhere (the game scene) with the scene routing.
    static void registerScenes();
};
