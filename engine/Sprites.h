// Leaf node types: scenes, layers, sprites, labels, drawing nodes, particles, scroll area.
#pragma once
#include <string>
#include <vector>

#include "Node.h"
#include "Texture.h"

namespace eng {

class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;
};

// A full-screen node (content size = design size) that ignores its anchor, like a screen.
class Layer : public Node {
  public:
    static Layer* create();
    bool init() override;
};

class LayerColor : public Layer {
  public:
    static LayerColor* create(Color4B color); // design size
    static LayerColor* create(Color4B color, float width, float height);
    bool initWithColor(Color4B color, float width, float height);
    void draw(Renderer& r, const DrawState& state) override;
};

class Sprite : public Node {
  public:
    static Sprite* create();                          // empty, draws nothing
    static Sprite* create(const std::string& path);   // null if the picture is missing
    static Sprite* createWithTexture(Texture2D* tex); // null texture -> empty sprite
    static Sprite* createWithTexture(Texture2D* tex, Rect rect);
    bool initWithTexture(Texture2D* tex, Rect rect);
    void setTexture(Texture2D* tex); // whole texture, resets the rect
    void setTexture(const std::string& path);
    Texture2D* getTexture() const { return m_texture.get(); }
    // Part of the texture to show, in pixels from its top-left corner; sets the content size.
    void setTextureRect(Rect rect);
    Rect getTextureRect() const { return m_rect; }
    void setFlippedX(bool f) { m_flipX = f; }
    void setFlippedY(bool f) { m_flipY = f; }
    bool isFlippedX() const { return m_flipX; }
    bool isFlippedY() const { return m_flipY; }
    void draw(Renderer& r, const DrawState& state) override;

  protected:
    RefPtr<Texture2D> m_texture;
    Rect m_rect;
    bool m_flipX = false, m_flipY = false;
};

enum class TextHAlign { Left, Center, Right };

// A TrueType text label; lines split at '\n'. Content size is the rendered text's size.
class Label : public Node {
  public:
    static Label* createWithTTF(const std::string& text, const std::string& fontPath, float fontSize,
                                TextHAlign align = TextHAlign::Left);
    bool initWithTTF(const std::string& text, const std::string& fontPath, float fontSize, TextHAlign align);
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void setHorizontalAlignment(TextHAlign a);
    void setTextColor(Color4B c); // multiplies with the node colour and opacity
    Color4B getTextColor() const { return m_textColor; }
    float getFontSize() const { return m_fontSize; }
    void setContentSize(Size s) override; // over the laid-out size, until the text changes
    void draw(Renderer& r, const DrawState& state) override;

  protected:
    // The text is laid out when its size is first asked for or it is first drawn: a headless
    // run, which draws nothing, shapes only the texts whose size something reads.
    void settleContentSize() override;

  private:
    void textChanged();
    void render();
    std::string m_text, m_font;
    float m_fontSize = 12;
    TextHAlign m_align = TextHAlign::Left;
    Color4B m_textColor{255, 255, 255, 255};
    RefPtr<Texture2D> m_texture;
};

// A label drawn from a strip of equally sized glyphs: character c uses cell (c - startChar),
// cells laid left to right, then top to bottom.
class CharMapLabel : public Node {
  public:
    static CharMapLabel* create(const std::string& text, const std::string& charMapPath, int itemWidth, int itemHeight,
                                int startChar);
    bool initWithCharMap(const std::string& text, const std::string& charMapPath, int itemWidth, int itemHeight,
                         int startChar);
    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    void draw(Renderer& r, const DrawState& state) override;

  private:
    std::string m_text;
    RefPtr<Texture2D> m_texture;
    int m_itemW = 0, m_itemH = 0, m_startChar = 0;
};

// Filled rectangles in node space.
class DrawNode : public Node {
  public:
    static DrawNode* create();
    void drawSolidRect(Vec2 origin, Vec2 destination, Color4F color);
    void clear();
    int rectCount() const { return (int)m_rects.size(); }
    void draw(Renderer& r, const DrawState& state) override;

  private:
    struct FilledRect {
        Vec2 from, to;
        Color4F color;
    };
    std::vector<FilledRect> m_rects;
};

// A small particle emitter of the sun-like kind: particles rise from the node's position,
// grow and fade from startColor to endColor. Particles live in the parent's space, so a moving
// emitter leaves a trail.
class ParticleSun : public Node {
  public:
    static ParticleSun* create();
    static ParticleSun* createWithTotalParticles(int total);
    bool initWithTotalParticles(int total);
    void setTexture(Texture2D* tex);
    void setStartColor(Color4F c) {
        m_startColor = c;
        m_colorsSettled = false;
    }
    void setEndColor(Color4F c) {
        m_endColor = c;
        m_colorsSettled = false;
    }
    void setStartColorVar(Color4F c) {
        m_startColorVar = c;
        m_colorsSettled = false;
    }
    void setEndColorVar(Color4F c) {
        m_endColorVar = c;
        m_colorsSettled = false;
    }
    void setLife(float s) { m_life = s; }
    void setLifeVar(float s) { m_lifeVar = s; }
    void setStartSize(float s) { m_startSize = s; }
    void setEndSize(float s) { m_endSize = s; }
    void setEmissionRate(float perSecond) { m_emissionRate = perSecond; }
    void setDuration(float s) { m_duration = s; } // -1 = for ever
    void setSpeed(float s) { m_speed = s; }
    void stopSystem() { m_active = false; }
    int getParticleCount() const { return (int)m_particles.size(); }
    void onEnter() override;
    void update(float dt) override;
    // The system only moves its own particles: a virtual clock may run it alone each frame.
    bool updateIsSelfContained() const override { return true; }
    bool updateIsIdle() const override { return !m_active && m_particles.empty(); }
    void draw(Renderer& r, const DrawState& state) override;

  private:
    struct Particle {
        Vec2 pos;
        // The velocity, worked out when the particle first moves (headless, most never do);
        // until then the angle drawn and the speed at emission.
        Vec2 dir;
        float age = 0, life = 1;
        Color4F from, to;
        unsigned moved = 0; // the last step taken into pos
        bool aimed = false; // dir holds the velocity
    };
    // Brings every position up to the last step.
    void moveParticles();
    std::vector<Particle> m_particles;
    // The steps positions have still to take: runs of equal dt (a virtual clock's frames are all
    // alike), steps m_movedTo + 1 up to each run's last.
    struct StepRun {
        float dt;
        unsigned last;
    };
    static constexpr size_t kRuns = 8;
    StepRun m_runs[kRuns];
    size_t m_runCount = 0;
    unsigned m_steps = 0;   // updates so far
    unsigned m_movedTo = 0; // positions have taken every step up to this one
    RefPtr<Texture2D> m_texture;
    Color4F m_startColor{1, 0.5f, 0.1f, 1}, m_endColor{0, 0, 0, 0};
    Color4F m_startColorVar{0, 0, 0, 0}, m_endColorVar{0, 0, 0, 0};
    float m_life = 1, m_lifeVar = 0.5f, m_startSize = 30, m_endSize = 0;
    float m_emissionRate = 60, m_duration = -1, m_speed = 20, m_elapsed = 0, m_emitCarry = 0;
    int m_total = 100;
    bool m_active = true;
    // Colours without variation, the same for every particle (worked out when next emitting).
    bool m_colorsSettled = false;
    bool m_fixedFrom = false, m_fixedTo = false;
    Color4F m_fixedFromColor, m_fixedToColor;
    unsigned m_rng = 12345u;
};

// A vertical scroll area: a view of the given size over a container that scrolls vertically.
// It takes drags itself (touch listener with scene-graph priority, not swallowing) and clips
// drawing to its view.
class ScrollView : public Node {
  public:
    static ScrollView* create(Size viewSize, Node* container = nullptr);
    bool initWithViewSize(Size viewSize, Node* container);
    Node* getContainer() const { return m_container; }
    void setContainer(Node* container);
    void setViewSize(Size s);
    Size getViewSize() const { return m_viewSize; }
    // Offset of the container's origin from the view's origin (y <= 0 when scrolled down).
    void setContentOffset(Vec2 offset);
    Vec2 getContentOffset() const;
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const;
    // Touch drags and the mouse wheel over the view scroll it while enabled.
    void setTouchEnabled(bool on);
    static constexpr float kWheelStep = 120; // design pixels per notch
    void onEnter() override;
    void onExit() override;
    void visit(Renderer& r, const DrawState& parent) override;

  private:
    Node* m_container = nullptr;
    Size m_viewSize;
    bool m_touchEnabled = true;
    bool m_dragging = false;
    Vec2 m_lastTouch;
    class EventListenerTouchOneByOne* m_listener = nullptr;
    class EventListenerMouse* m_wheel = nullptr;
};

} // namespace eng
