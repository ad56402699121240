/*
 * Makes sprites, labels, plain nodes and filled rectangles, and finds their textures and file
 * paths. The maker functions follow one pattern: create the node, return null if that fails, set
 * it up, and add it to the parent if there is one. With a null parent the caller gets a node that
 * still has to be added. One shared instance keeps the window sizes, the list of strips already
 * built and the buffer in which texture paths are joined.
 */
#include "presentation/CDraw.h"

#include <cstdio>

#include "util/Format.h"

namespace {

// Whole, however long: a path cut short would name another file or none.
std::string joinPath(const std::string& folder, const std::string& file) { return folder + file; }

void placeAndAdd(eng::Node* parent, eng::Node* node, eng::Vec2 position, ALIGN_TYPE align, bool visible, float scale) {
    node->setAnchorPoint(CDraw::getAnchorPoint(align));
    node->setPosition(position);
    node->setVisible(visible);
    // A scale of 1 is skipped, so the node keeps the scale it was created with.
    if (scale != 1.0f) node->setScale(scale);
    if (parent) parent->addChild(node);
}

} // namespace

CDraw::CDraw() {
    // The sizes are read once, on the first GetInstance call, so the director should know its
    // window by then.
    eng::Size win = eng::Director::getInstance().getWinSize();
    eng::Size vis = eng::Director::getInstance().getVisibleSize();
    m_iWinWidth = (int)win.width;
    m_iWinHeight = (int)win.height;
    m_iVisibleWidth = (int)vis.width;
    m_iVisibleHeight = (int)vis.height;
}

CDraw* CDraw::MakeInstance() {
    // The local static is built on the first call only; GetInstance then finds the pointer set and
    // no longer comes here.
    static CDraw instance;
    s_pInstance = &instance;
    return s_pInstance;
}

eng::Vec2 CDraw::getAnchorPoint(ALIGN_TYPE align) {
    float x = 0.0f;
    // The groups are separate bits, so they are tested one by one: ALIGN_RIGHT_MIDDLE is 33 = 1 +
    // 32 and gives (1, 0.5). With no bit set the result is the bottom left corner, (0, 0).
    if (align & ALIGN_HCENTER)
        x = 0.5f;
    else if (align & ALIGN_RIGHT)
        x = 1.0f;
    float y = 0.0f;
    if (align & ALIGN_VCENTER)
        y = 0.5f;
    else if (align & ALIGN_TOP)
        y = 1.0f;
    return {x, y};
}

eng::Texture2D* CDraw::GetTexture(const std::string& folder, const std::string& file) {
    // Looked up for every sprite made: the joined path goes into a buffer that keeps its room.
    m_pathBuffer.assign(folder);
    m_pathBuffer.append(file);
    return eng::TextureCache::getInstance().addImage(m_pathBuffer);
}

const std::vector<std::string>& CDraw::StripPaths(const char* folder, const char* pattern, int first, int last) {
    // Folder and pattern are compared as text, not by address, so equal strings from different
    // places find the same strip. The two numbers go first because they are cheaper to compare.
    for (const Strip& s : m_strips)
        if (s.first == first && s.last == last && s.pattern == pattern && s.folder == folder) return s.paths;
    Strip strip{folder, pattern, first, last, {}};
    // Both ends are included: "a/" with "b%d.png" from 1 to 3 gives a/b1.png, a/b2.png and
    // a/b3.png. If first is above last, the strip is empty and is remembered that way.
    for (int i = first; i <= last; ++i)
        strip.paths.push_back(joinPath(folder, FormatText(pattern, i)));
    m_strips.push_back(std::move(strip));
    return m_strips.back().paths;
}

eng::Label* CDraw::DrawText(const std::string& text, int x, int y, const std::string& font, int fontSize,
                            eng::Color4B color, ALIGN_TYPE align) {
    eng::Label* label = eng::Label::createWithTTF(text, font, (float)fontSize);
    if (!label) return nullptr;
    label->setTextColor(color);
    label->setAnchorPoint(getAnchorPoint(align));
    label->setPosition((float)x, (float)y);
    return label;
}

eng::Label* CDraw::DrawText(eng::Node* parent, const std::string& text, int x, int y, const std::string& font,
                            int fontSize, eng::Color4B color, ALIGN_TYPE align) {
    eng::Label* label = DrawText(text, x, y, font, fontSize, color, align);
    // A failed label is passed back as null and never reaches the parent.
    if (label && parent) parent->addChild(label);
    return label;
}

eng::Sprite* CDraw::createSpriteWithTexture(eng::Node* parent, const std::string& folder, const std::string& file,
                                            eng::Vec2 position, ALIGN_TYPE align, bool visible, float scale) {
    return createSpriteWithTexture(parent, GetTexture(folder, file), position, align, visible, scale);
}

eng::Sprite* CDraw::createSpriteWithTexture(eng::Node* parent, eng::Texture2D* texture, eng::Vec2 position,
                                            ALIGN_TYPE align, bool visible, float scale) {
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
    if (!sprite) return nullptr;
    placeAndAdd(parent, sprite, position, align, visible, scale);
    return sprite;
}

eng::Node* CDraw::createNode(eng::Node* parent, eng::Size size, eng::Vec2 position, ALIGN_TYPE align) {
    eng::Node* node = eng::Node::create();
    if (!node) return nullptr;
    node->setContentSize(size);
    placeAndAdd(parent, node, position, align, true, 1.0f);
    return node;
}

eng::Sprite* CDraw::makeDefaultSprite(eng::Node* parent, int x, int y, bool visible, int tag, int zOrder) {
    eng::Sprite* sprite = eng::Sprite::create();
    if (!sprite) return nullptr;
    sprite->setPosition((float)x, (float)y);
    sprite->setVisible(visible);
    // Passing -1 leaves the tag as the engine set it, and the same holds for the z-order below.
    if (tag >= 0) sprite->setTag(tag);
    if (parent) {
        if (zOrder >= 0)
            parent->addChild(sprite, zOrder);
        else
            parent->addChild(sprite);
    } else if (zOrder >= 0) {
        // There is no addChild call to carry the z-order here, so it is stored on the sprite.
        sprite->setLocalZOrder(zOrder);
    }
    return sprite;
}

eng::Action* CDraw::delay_and_callfunc(eng::Node* target, float delay, const std::function<void()>& callback,
                                       bool useSpeed, float speed) {
    eng::ActionInterval* seq = eng::Sequence::create({eng::DelayTime::create(delay), eng::CallFunc::create(callback)});
    eng::Action* action = seq;
    // From here on action is the wrapper, which is what runs and what the caller gets back, not
    // the sequence inside it.
    if (useSpeed) action = eng::Speed::create(seq, speed);
    if (target) target->runAction(action);
    return action;
}

eng::DrawNode* CDraw::make_blind(eng::Node* parent, int x, int y, int w, int h, eng::Color4F color) {
    eng::DrawNode* node = eng::DrawNode::create();
    if (!node) return nullptr;
    // The rectangle takes two corners, not a size: (0, 60) with 960 x 1480 reaches (960, 1540).
    // The node itself is not moved, so the corners are in its own coordinates.
    node->drawSolidRect(eng::Vec2((float)x, (float)y), eng::Vec2((float)(x + w), (float)(y + h)), color);
    if (parent) parent->addChild(node);
    return node;
}
