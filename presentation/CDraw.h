// Drawing helpers shared by every screen, popup, effect and animation.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"

// Anchor selection: a horizontal group (0 left, 1 right, 2 centre) plus a vertical group
// (0 bottom, 16 top, 32 middle). Centre wins over right, middle wins over top.
using ALIGN_TYPE = int;

enum : int {
    ALIGN_LEFT = 0,
    ALIGN_RIGHT = 1,
    ALIGN_HCENTER = 2,
    ALIGN_BOTTOM = 0,
    ALIGN_TOP = 16,
    ALIGN_VCENTER = 32,
    ALIGN_LEFT_BOTTOM = ALIGN_LEFT | ALIGN_BOTTOM,    // 0
    ALIGN_RIGHT_BOTTOM = ALIGN_RIGHT | ALIGN_BOTTOM,  // 1
    ALIGN_LEFT_TOP = ALIGN_LEFT | ALIGN_TOP,          // 16
    ALIGN_LEFT_MIDDLE = ALIGN_LEFT | ALIGN_VCENTER,   // 32
    ALIGN_RIGHT_MIDDLE = ALIGN_RIGHT | ALIGN_VCENTER, // 33
    ALIGN_CENTER = ALIGN_HCENTER | ALIGN_VCENTER,     // 34
};

class CDraw {
  public:
    // Inline and without a guard: every sprite made asks for it. The first call makes it.
    static CDraw* GetInstance() {
        if (s_pInstance) [[likely]]
            return s_pInstance;
        return MakeInstance();
    }

    static eng::Vec2 getAnchorPoint(ALIGN_TYPE align);

    // Folder and file joined (at most 255 characters) and looked up in the texture cache.
    eng::Texture2D* GetTexture(const std::string& folder, const std::string& file);

    // The paths folder + pattern % i for i in first .. last, made once per strip: effects play
    // the same few strips all round long.
    const std::vector<std::string>& StripPaths(const char* folder, const char* pattern, int first, int last);

    eng::Label* DrawText(const std::string& text, int x, int y, const std::string& font, int fontSize,
                         eng::Color4B color, ALIGN_TYPE align);
    eng::Label* DrawText(eng::Node* parent, const std::string& text, int x, int y, const std::string& font,
                         int fontSize, eng::Color4B color, ALIGN_TYPE align);

    // A sprite of GetTexture(folder, file); empty when the picture is missing. Added to parent
    // when parent is not null.
    eng::Sprite* createSpriteWithTexture(eng::Node* parent, const std::string& folder, const std::string& file,
                                         eng::Vec2 position, ALIGN_TYPE align, bool visible = true, float scale = 1.0f);
    eng::Sprite* createSpriteWithTexture(eng::Node* parent, eng::Texture2D* texture, eng::Vec2 position,
                                         ALIGN_TYPE align, bool visible = true, float scale = 1.0f);

    eng::Node* createNode(eng::Node* parent, eng::Size size, eng::Vec2 position, ALIGN_TYPE align);

    // Tag and z-order are applied only when >= 0.
    eng::Sprite* makeDefaultSprite(eng::Node* parent, int x, int y, bool visible, int tag, int zOrder);

    // Wait `delay` seconds, then call `callback`; wrapped in a speed action when useSpeed is set.
    // Runs on `target` when it is not null; returns the action either way.
    eng::Action* delay_and_callfunc(eng::Node* target, float delay, const std::function<void()>& callback,
                                    bool useSpeed = false, float speed = 1.0f);

    // One filled rectangle from (x, y) to (x + w, y + h).
    eng::DrawNode* make_blind(eng::Node* parent, int x, int y, int w, int h, eng::Color4F color);

    int m_iWinWidth = 0;
    int m_iWinHeight = 0;
    int m_iVisibleWidth = 0;
    int m_iVisibleHeight = 0;

  private:
    CDraw();
    [[gnu::noinline, gnu::cold]] static CDraw* MakeInstance();
    static inline constinit CDraw* s_pInstance = nullptr; // set once the instance is made

    struct Strip {
        std::string folder, pattern;
        int first = 0, last = -1;
        std::vector<std::string> paths;
    };
    std::vector<Strip> m_strips;
    std::string m_pathBuffer;
};
