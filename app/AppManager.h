// The process-wide application services: app information, advertisement pacing, the Java
// layer's value queries and small display helpers used by screens and popups everywhere.
#pragma once
#include <cstdint>
#include <string>

#include "engine/Engine.h"

// App information delivered by the Java layer at start, in its order of delivery.
// Text 2 (0-based) is the version code as decimal digits; text 3 is shown on the settings panel.
struct S_APP_INFO {
    std::string m_sText[6];
    int32_t m_iValue[2] = {0, 0};
    int32_t m_iReserved = 0; // cleared when the information arrives
};

class AppManager {
  public:
    static AppManager* GetInstance();

    // Value queries of the Java layer. Key 1001: whether a scene runs / the time in seconds.
    int getIntValue(int key);
    int64_t getInt64Value(int key);
    std::string getStringValue(int key);
    // Hands the value to the running scene's "mainlayer", if any.
    void onSendIntValue(int value);

    // Toasts. Indices outside the message table show nothing.
    static const char* messageText(int index); // null outside the table
    void showToastIdx(int index);
    void showToast(const char* text);
    // 1 -> message 4, 10 -> message 3, 100 -> message 1; other codes show nothing.
    void showImgToastNetError(int code);

    // Black bar 960 x 128 at the top and the title centred in it.
    void make_top_header(eng::Node* parent, const std::string& title);
    // "qmImage/badak/bg<n>.jpg", n = index, or the save record's setting when index < 0; n < 1 -> 1.
    eng::Sprite* make_game_bg(eng::Node* parent, eng::Vec2 position, int index);
    // The same picture's texture (negative index: the setting; the number is used unchanged).
    eng::Texture2D* get_game_bg_texure(int index);
    // Popup backdrop: background, a black layer fading to 120, then the game bar.
    void make_pop_blind_layer(eng::Node* parent);
    // Shakes `node` (self) or its parent for 0.48 s and puts it back. The shake is run on the
    // shaken node here; the returned action is for inspection only (do not run it again).
    eng::Action* createShakeAction(eng::Node* node, bool self);
    // Busy indicator of cloud operations (tags 5001 spinner, 5002 text, 5003 backdrop).
    void make_proc_bar(eng::Node* parent, bool backup);
    void stop_proc_bar(eng::Node* parent);

    // The running scene's child named "mainlayer", or null.
    static eng::Node* findMainLayer();

    S_APP_INFO m_appInfo;
    int32_t m_iAppVersion = 100;
    bool m_bTitleShown = false;
    int32_t m_iAdInterval = 1;
    int32_t m_iAdCountdown = 1;

  private:
    AppManager();
};
