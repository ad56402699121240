/*
 * Implements the nodes that put something on the screen: colour layers, sprites, two kinds of
 * text, filled rectangles, a particle system and a clipped scrolling view. The create functions
 * run an init and hand the object to the autorelease pool, so a caller keeps it by retaining it or
 * adding it to a parent. Drawing takes transform, colour and opacity from a DrawState and ends in
 * Renderer's drawQuad or fillRect. Costly work waits until it is needed: a label renders its text
 * when its size or picture is wanted, and particles catch up on their movement when drawn.
 */
#include "engine/Sprites.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/Backend.h"
#include "engine/Director.h"
#include "engine/Event.h"
#include "engine/FileUtils.h"
#include "engine/Renderer.h"

namespace eng {

namespace {

// The same frame time to the bit (the browser's library has no bit_cast).
bool sameBits(float a, float b) {
    // Copied out as integers because reading a float through an integer pointer is undefined.
    // Unlike ==, this tells 0 from -0 and finds a NaN equal to its own copy.
    uint32_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// Alpha comes from the state's opacity, which is carried apart from the colour.
Color4B drawColor(const DrawState& s) { return {s.color.r, s.color.g, s.color.b, s.opacity}; }

// Sets only the offsets, so it counts on a default AffineTransform being the identity.
AffineTransform translation(float x, float y) {
    AffineTransform t;
    t.tx = x;
    t.ty = y;
    return t;
}

Rect wholeTexture(const Texture2D* tex) {
    return tex ? Rect(0, 0, (float)tex->getPixelsWide(), (float)tex->getPixelsHigh()) : Rect();
}

// Out-of-range values are clamped before the cast, which could not hold them; 0.5 gives 127.5 and
// rounds to 128.
uint8_t toByte(float v) { return (uint8_t)std::lround(std::clamp(v, 0.f, 1.f) * 255); }

// Labels name a handful of fonts and a round makes a few hundred texts: each font's full path is
// made once per asset folder, not once per text.
const std::string& fontFullPath(const std::string& font) {
    struct Known {
        std::string font, full;
    };
    static std::string root;
    static std::vector<Known> known;
    const FileUtils& files = FileUtils::getInstance();
    // The stored paths were resolved against the old folder, so a change of root drops them all.
    if (files.getAssetRoot() != root) {
        root = files.getAssetRoot();
        known.clear();
    }
    for (const Known& k : known)
        if (k.font == font) return k.full;
    // The reference returned points into this list: adding another font may move it and a new root
    // clears it, so use it before the next call.
    known.push_back(Known{font, files.fullPathForFilename(font)});
    return known.back().full;
}

} // namespace

// --- scenes and layers --------------------------------------------------------------------------

Scene* Scene::create() { return makeAutoreleased<Scene>(); }

bool Scene::init() {
    setContentSize(Director::getInstance().getWinSize());
    return true;
}

Layer* Layer::create() { return makeAutoreleased<Layer>(); }

bool Layer::init() {
    setContentSize(Director::getInstance().getWinSize());
    setAnchorPoint({0, 0});
    setIgnoreAnchorPointForPosition(true);
    return true;
}

LayerColor* LayerColor::create(Color4B color) {
    Size win = Director::getInstance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(Color4B color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool LayerColor::initWithColor(Color4B color, float width, float height) {
    if (!Layer::init()) return false;
    // Must follow Layer::init, which has just set the size to the whole window.
    setContentSize(Size(width, height));
    m_color = {color.r, color.g, color.b};
    // The alpha becomes the node's opacity, since that is where drawColor looks for it.
    m_opacity = color.a;
    return true;
}

void LayerColor::draw(Renderer& r, const DrawState& state) {
    r.fillRect({0, 0}, {m_contentSize.width, m_contentSize.height}, state.transform, drawColor(state));
}

// --- Sprite -------------------------------------------------------------------------------------

Sprite* Sprite::create() {
    // The result of initWithTexture is not checked because it has no failing path.
    auto* s = new Sprite();
    s->initWithTexture(nullptr, Rect());
    s->autorelease();
    return s;
}

// A path that yields no texture gives null, while createWithTexture(nullptr) gives an empty sprite
// that draws nothing.
Sprite* Sprite::create(const std::string& path) {
    Texture2D* tex = TextureCache::getInstance().addImage(path);
    return tex ? createWithTexture(tex) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* tex) { return createWithTexture(tex, wholeTexture(tex)); }

Sprite* Sprite::createWithTexture(Texture2D* tex, Rect rect) {
    auto* s = new Sprite();
    s->initWithTexture(tex, tex ? rect : Rect());
    s->autorelease();
    return s;
}

bool Sprite::initWithTexture(Texture2D* tex, Rect rect) {
    m_anchor = {0.5f, 0.5f};
    m_texture.reset(tex);
    setTextureRect(rect);
    return true;
}

void Sprite::setTexture(Texture2D* tex) {
    m_texture.reset(tex);
    setTextureRect(wholeTexture(tex));
}

void Sprite::setTexture(const std::string& path) { setTexture(TextureCache::getInstance().addImage(path)); }

// The node's size follows the rectangle, so a size set by hand is lost here and must be set again
// afterwards. A size set later stretches the same part of the picture, as draw lays m_rect over
// the content size.
void Sprite::setTextureRect(Rect rect) {
    m_rect = rect;
    setContentSize(rect.size);
}

void Sprite::draw(Renderer& r, const DrawState& state) {
    // A null texture must not reach drawQuad, which would paint a solid rectangle in its place.
    if (!m_texture || m_contentSize.width <= 0 || m_contentSize.height <= 0) return;
    r.drawQuad(m_texture.get(), m_rect, m_contentSize.width, m_contentSize.height, state.transform, drawColor(state),
               m_flipX, m_flipY);
}

// --- Label --------------------------------------------------------------------------------------

Label* Label::createWithTTF(const std::string& text, const std::string& fontPath, float fontSize, TextHAlign align) {
    auto* l = new Label();
    if (!l->initWithTTF(text, fontPath, fontSize, align)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Label::initWithTTF(const std::string& text, const std::string& fontPath, float fontSize, TextHAlign align) {
    m_anchor = {0.5f, 0.5f};
    m_text = text;
    m_font = fontPath;
    // A zero or negative size falls back to 12.
    m_fontSize = fontSize > 0 ? fontSize : 12;
    m_align = align;
    textChanged();
    return true;
}

void Label::setString(const std::string& text) {
    // The same text again keeps the rendered picture.
    if (text == m_text) return;
    m_text = text;
    textChanged();
}

void Label::setHorizontalAlignment(TextHAlign a) {
    if (a == m_align) return;
    m_align = a;
    textChanged();
}

// Needs no textChanged: the colour is multiplied in while drawing, so the picture stays good.
void Label::setTextColor(Color4B c) { m_textColor = c; }

// Only drops the picture and marks the layout as due, so several changes in a row cost a single
// render. Code that relies on the content size has to settle it first, as setContentSize and draw
// do.
void Label::textChanged() {
    m_texture.reset();
    m_contentSizePending = true;
}

void Label::settleContentSize() {
    // Cleared before rendering, so anything that checks the flag during render does not start a
    // second layout.
    m_contentSizePending = false;
    render();
}

void Label::setContentSize(Size s) {
    // Laid out first: the text is still drawn, and a later layout would undo the size set here.
    if (m_contentSizePending) settleContentSize();
    Node::setContentSize(s);
}

void Label::render() {
    m_texture.reset();
    // Empty text has no picture and no size, and the backend is not asked for one.
    if (m_text.empty()) {
        Node::setContentSize(Size(0, 0));
        return;
    }
    Texture2D* tex = Backend::current()->renderText(fontFullPath(m_font), m_fontSize, m_text, (int)m_align);
    if (tex) {
        // The handle takes its own reference first: the count goes from 1 to 2 and back to 1.
        // Released first, it would reach 0 and the picture would be deleted.
        m_texture.reset(tex);
        tex->release(); // the backend handed over its one reference
    }
    // Calls Node's version, as Label's own is meant for sizes set from outside. A failed render
    // leaves size zero and is not tried again until the text or alignment changes.
    Node::setContentSize(tex ? tex->getContentSize() : Size(0, 0));
}

void Label::draw(Renderer& r, const DrawState& state) {
    if (m_contentSizePending) settleContentSize();
    if (!m_texture) return;
    // Multiplies two bytes as fractions of 255, rounding to the nearest: 200 by 128 gives 25727 /
    // 255, so 100. A factor of 255 leaves the other value unchanged.
    auto mul = [](uint8_t a, uint8_t b) { return (uint8_t)((a * b + 127) / 255); };
    Color4B c{mul(m_textColor.r, state.color.r), mul(m_textColor.g, state.color.g), mul(m_textColor.b, state.color.b),
              mul(m_textColor.a, state.opacity)};
    r.drawQuad(m_texture.get(), wholeTexture(m_texture.get()), m_contentSize.width, m_contentSize.height,
               state.transform, c);
}

// --- CharMapLabel -------------------------------------------------------------------------------

CharMapLabel* CharMapLabel::create(const std::string& text, const std::string& charMapPath, int itemWidth,
                                   int itemHeight, int startChar) {
    auto* l = new CharMapLabel();
    if (!l->initWithCharMap(text, charMapPath, itemWidth, itemHeight, startChar)) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool CharMapLabel::initWithCharMap(const std::string& text, const std::string& charMapPath, int itemWidth,
                                   int itemHeight, int startChar) {
    // Both sizes are divisors in draw, so they must be positive.
    if (itemWidth <= 0 || itemHeight <= 0) return false;
    Texture2D* tex = TextureCache::getInstance().addImage(charMapPath);
    if (!tex) return false;
    m_anchor = {0.5f, 0.5f};
    m_texture.reset(tex);
    m_itemW = itemWidth;
    m_itemH = itemHeight;
    m_startChar = startChar;
    m_text.clear();
    // Comes after the item sizes are stored, because setString works out the content size from
    // them.
    setString(text);
    return true;
}

// One cell per byte: five bytes with 24 pixel items make a width of 120. A character encoded in
// several bytes takes as many places.
void CharMapLabel::setString(const std::string& text) {
    m_text = text;
    setContentSize(Size((float)(m_itemW * (int)m_text.size()), (float)m_itemH));
}

void CharMapLabel::draw(Renderer& r, const DrawState& state) {
    if (!m_texture) return;
    const int cols = m_texture->getPixelsWide() / m_itemW;
    const int rows = m_texture->getPixelsHigh() / m_itemH;
    // A picture smaller than one cell has no glyphs, and cols would be a zero divisor below.
    if (cols <= 0 || rows <= 0) return;
    const Color4B color = drawColor(state);
    for (size_t i = 0; i < m_text.size(); ++i) {
        // Through unsigned char, so that bytes above 127 do not turn negative. With m_startChar
        // 48, the character '3' (51) is cell 3.
        int cell = (int)(unsigned char)m_text[i] - m_startChar;
        if (cell < 0 || cell >= cols * rows) continue; // no glyph: leave its place empty
        // Cells run left to right, then down from the top row: with 10 columns, cell 13 is column
        // 3 of row 1.
        Rect src((float)(cell % cols * m_itemW), (float)(cell / cols * m_itemH), (float)m_itemW, (float)m_itemH);
        AffineTransform at = state.transform.concat(translation((float)(i * m_itemW), 0));
        r.drawQuad(m_texture.get(), src, (float)m_itemW, (float)m_itemH, at, color);
    }
}

// --- DrawNode -----------------------------------------------------------------------------------

DrawNode* DrawNode::create() { return makeAutoreleased<DrawNode>(); }

// Rectangles pile up until clear and are drawn in the order added, so later ones cover earlier
// ones. The node's tint is applied only in draw.
void DrawNode::drawSolidRect(Vec2 origin, Vec2 destination, Color4F color) {
    m_rects.push_back(FilledRect{origin, destination, color});
}

void DrawNode::clear() { m_rects.clear(); }

void DrawNode::draw(Renderer& r, const DrawState& state) {
    for (const FilledRect& f : m_rects) {
        // The tint divides downwards: 0.5 becomes 128, and with a tint of 128 that is 16384 / 255,
        // so 64.
        Color4B c{
            (uint8_t)(toByte(f.color.r) * state.color.r / 255), (uint8_t)(toByte(f.color.g) * state.color.g / 255),
            (uint8_t)(toByte(f.color.b) * state.color.b / 255), (uint8_t)(toByte(f.color.a) * state.opacity / 255)};
        r.fillRect(f.from, f.to, state.transform, c);
    }
}

// --- ParticleSun --------------------------------------------------------------------------------

ParticleSun* ParticleSun::create() { return createWithTotalParticles(100); }

ParticleSun* ParticleSun::createWithTotalParticles(int total) {
    auto* p = new ParticleSun();
    if (!p->initWithTotalParticles(total)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

bool ParticleSun::initWithTotalParticles(int total) {
    if (total <= 0) return false;
    m_total = total;
    // update stops adding at m_total, so the list grows without being reallocated.
    m_particles.reserve(total);
    m_anchor = {0.5f, 0.5f};
    return true;
}

void ParticleSun::setTexture(Texture2D* tex) { m_texture.reset(tex); }

void ParticleSun::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

namespace {

// Unsigned, so that the overflow in each step wraps around in a defined way.
constexpr unsigned kNoiseMul = 1664525u, kNoiseAdd = 1013904223u;

// The noise generator advanced by `draws` steps at once (the same state as step by step).
struct NoiseJump {
    // The state after a jump is state * mul + add; the defaults leave it unchanged.
    unsigned mul = 1, add = 0;
};
constexpr NoiseJump noiseJump(int draws) {
    NoiseJump j;
    for (int i = 0; i < draws; ++i) {
        // Puts one more step behind those gathered so far: with M and A for the constants, one
        // step gives M and A, two give M * M and A * M + A.
        j.mul *= kNoiseMul;
        j.add = j.add * kNoiseMul + kNoiseAdd;
    }
    return j;
}
// Four, because vary draws once for each of r, g, b and a; the two must stay in step.
constexpr NoiseJump kColorDraws = noiseJump(4);

// A colour without variation comes out as itself, clamped (c + 0 * noise is c but for -0).
bool withoutVariation(Color4F c, Color4F v) {
    // signbit turns down negative components too, not just -0; such colours go through vary, which
    // clamps them as well.
    return v.r == 0 && v.g == 0 && v.b == 0 && v.a == 0 && !std::signbit(c.r) && !std::signbit(c.g) &&
           !std::signbit(c.b) && !std::signbit(c.a);
}

Color4F clamped(Color4F c) {
    return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f)};
}

} // namespace

void ParticleSun::update(float dt) {
    // Deterministic noise in [-1, 1], so seeded runs repeat.
    auto noise = [this] {
        // Uses 16 bits from the middle of the state, as the lowest bits of such a generator repeat
        // quickly. 0 maps to -1 and 65535 to 1.
        m_rng = m_rng * kNoiseMul + kNoiseAdd;
        return (float)((m_rng >> 8) & 0xFFFF) / 32767.5f - 1.0f;
    };
    // Without variation c + 0 * noise is c itself (but for -0), so the noise is drawn and not
    // worked out.
    auto varyOne = [&](float c, float v) {
        if (v == 0 && !std::signbit(c)) {
            m_rng = m_rng * kNoiseMul + kNoiseAdd;
            return std::clamp(c, 0.f, 1.f);
        }
        return std::clamp(c + v * noise(), 0.f, 1.f);
    };
    auto vary = [&](Color4F c, Color4F v) {
        // Declared one after another so the draws happen in a fixed order, r first and alpha last.
        const float r = varyOne(c.r, v.r), g = varyOne(c.g, v.g), b = varyOne(c.b, v.b);
        return Color4F{r, g, b, varyOne(c.a, v.a)};
    };
    m_elapsed += dt;
    // A negative duration never ends. Once inactive, the system adds no particles but goes on
    // ageing those it has.
    if (m_duration >= 0 && m_elapsed >= m_duration) m_active = false;
    ++m_steps;
    if (m_active) {
        // The fraction is carried to the next step: a rate of 30 with dt 0.05 gives 1.5, so one
        // particle now and 0.5 kept.
        m_emitCarry += m_emissionRate * dt;
        // Most systems vary no colour: theirs are the same for every particle, its four draws
        // taken at once.
        if (!m_colorsSettled) {
            // These copies hold until m_colorsSettled is cleared, so a change to the start or end
            // colours must clear it.
            m_fixedFrom = withoutVariation(m_startColor, m_startColorVar);
            m_fixedTo = withoutVariation(m_endColor, m_endColorVar);
            m_fixedFromColor = clamped(m_startColor);
            m_fixedToColor = clamped(m_endColor);
            m_colorsSettled = true;
        }
        while (m_emitCarry >= 1 && (int)m_particles.size() < m_total) {
            m_emitCarry -= 1;
            // Until its first move, dir holds an angle (within pi either way) and the speed
            // instead of a velocity; moveParticles converts it. The draws go angle, life, start
            // colour, end colour, and changing that order changes what a seeded run produces.
            Particle p;
            // Sun-like: every direction, lifted a little.
            p.dir = {noise() * 3.14159265f, m_speed};
            p.pos = m_position;
            // Born in step 7, it is marked as moved up to 6, so step 7 is the first it takes.
            p.moved = m_steps - 1; // moves from this step on
            // The lower limit also keeps draw from dividing the age by zero.
            p.life = std::max(0.05f, m_life + m_lifeVar * noise());
            if (m_fixedFrom) {
                m_rng = m_rng * kColorDraws.mul + kColorDraws.add;
                p.from = m_fixedFromColor;
            } else {
                p.from = vary(m_startColor, m_startColorVar);
            }
            if (m_fixedTo) {
                m_rng = m_rng * kColorDraws.mul + kColorDraws.add;
                p.to = m_fixedToColor;
            } else {
                p.to = vary(m_endColor, m_endColorVar);
            }
            m_particles.push_back(p);
        }
        // Matters when the system is full: at most one particle stays owed, so there is no burst
        // once places come free.
        m_emitCarry = std::min(m_emitCarry, 1.0f);
    }
    // A dead particle takes the last one's place (which is aged in its turn), as a pop from the
    // back would; walked by pointer so the length is not reloaded after each write.
    Particle* p = m_particles.data();
    Particle* end = p + m_particles.size();
    while (p != end) {
        p->age += dt;
        if (p->age >= p->life) {
            *p = *--end;
            continue;
        }
        ++p;
    }
    m_particles.resize((size_t)(end - m_particles.data()));
    // Positions move only when they are looked at (drawn): the steps wait, and each particle
    // takes them one by one as it would have each frame. Headless, most particles die unseen.
    if (m_particles.empty()) {
        // Nobody is left to take the waiting steps, so they are dropped and counted as done.
        m_runCount = 0;
        m_movedTo = m_steps;
        return;
    }
    // Steps of equal length share one run: sixty updates with the same dt take a single entry.
    if (m_runCount > 0 && sameBits(m_runs[m_runCount - 1].dt, dt)) {
        m_runs[m_runCount - 1].last = m_steps;
        return;
    }
    // The array of runs is full, so the particles catch up now, which empties it. The current step
    // is not in it yet and opens the new first run.
    if (m_runCount == kRuns) moveParticles();
    m_runs[m_runCount++] = {dt, m_steps};
}

// Brings each particle up to the last recorded step, then forgets the runs.
void ParticleSun::moveParticles() {
    if (m_runCount == 0) return;
    const unsigned target = m_runs[m_runCount - 1].last;
    for (Particle& p : m_particles) {
        if (!p.aimed) {
            const float angle = p.dir.x;
            // The lift is added to the sine before scaling by speed, so straight up goes at 1.5
            // times the speed and straight down at 0.5.
            p.dir = Vec2(std::cos(angle), std::sin(angle) + 0.5f) * p.dir.y;
            p.aimed = true;
        }
        // A run stores only its last step; its first is the one after the run before. With
        // m_movedTo 10 and runs ending at 14 and 20, they cover 11 to 14 and 15 to 20, and a
        // particle already moved to 12 starts at 13.
        unsigned start = m_movedTo + 1;
        for (size_t i = 0; i < m_runCount; ++i) {
            const StepRun& run = m_runs[i];
            for (unsigned s = std::max(start, p.moved + 1); s <= run.last; ++s)
                p.pos = p.pos + p.dir * run.dt;
            start = run.last + 1;
        }
        p.moved = target;
    }
    m_runCount = 0;
    m_movedTo = target;
}

void ParticleSun::draw(Renderer& r, const DrawState& state) {
    if (m_particles.empty()) return;
    // Must come before any position is read, since update only records the steps. The node's own
    // transform is then cancelled, so particles already out do not follow when the node moves.
    moveParticles();
    // Particles live in the parent's space.
    const AffineTransform parentSpace = state.transform.concat(getNodeToParentTransform().inverse());
    for (const Particle& p : m_particles) {
        // Runs from 0 at birth to 1 at the end of life and blends both size and colour.
        float t = std::clamp(p.age / p.life, 0.f, 1.f);
        float size = m_startSize + (m_endSize - m_startSize) * t;
        if (size <= 0) continue;
        auto mix = [t](float a, float b) { return a + (b - a) * t; };
        Color4B c{(uint8_t)(toByte(mix(p.from.r, p.to.r)) * state.color.r / 255),
                  (uint8_t)(toByte(mix(p.from.g, p.to.g)) * state.color.g / 255),
                  (uint8_t)(toByte(mix(p.from.b, p.to.b)) * state.color.b / 255),
                  (uint8_t)(toByte(mix(p.from.a, p.to.a)) * state.opacity / 255)};
        // The quad grows from its corner, so half the size is taken off to centre it: size 20 at x
        // = 100 covers 90 to 110.
        AffineTransform at = parentSpace.concat(translation(p.pos.x - size / 2, p.pos.y - size / 2));
        if (m_texture)
            r.drawQuad(m_texture.get(), wholeTexture(m_texture.get()), size, size, at, c);
        else
            r.fillRect({0, 0}, {size, size}, at, c);
    }
}

// --- ScrollView ---------------------------------------------------------------------------------

ScrollView* ScrollView::create(Size viewSize, Node* container) {
    auto* s = new ScrollView();
    if (!s->initWithViewSize(viewSize, container)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

bool ScrollView::initWithViewSize(Size viewSize, Node* container) {
    m_viewSize = viewSize;
    setContentSize(viewSize);
    if (!container) {
        container = Node::create();
        container->setContentSize(viewSize);
    }
    setContainer(container);
    return true;
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == m_container) return;
    if (m_container) removeChild(m_container, true);
    m_container = container;
    // With the anchor at the lower left corner the container's position is that corner, as the
    // offset limits assume.
    m_container->setAnchorPoint({0, 0});
    m_container->setIgnoreAnchorPointForPosition(false);
    addChild(m_container);
}

void ScrollView::setViewSize(Size s) {
    m_viewSize = s;
    setContentSize(s);
    // Sets the same offset again to clamp it to the limits of the new size.
    setContentOffset(getContentOffset());
}

// Content 500 high in a view of 300 gives -200, which shows its top, while 0 shows its bottom.
// Content smaller than the view gives 0 and cannot move. The result is never above the maximum of
// 0, as std::clamp requires.
Vec2 ScrollView::minContainerOffset() const {
    if (!m_container) return {0, 0};
    Size c = m_container->getContentSize();
    float w = c.width * m_container->getScaleX(), h = c.height * m_container->getScaleY();
    return {std::min(0.f, m_viewSize.width - w), std::min(0.f, m_viewSize.height - h)};
}

Vec2 ScrollView::maxContainerOffset() const { return {0, 0}; }

void ScrollView::setContentOffset(Vec2 offset) {
    if (!m_container) return;
    Vec2 lo = minContainerOffset(), hi = maxContainerOffset();
    m_container->setPosition(std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y));
}

Vec2 ScrollView::getContentOffset() const { return m_container ? m_container->getPosition() : Vec2(); }

void ScrollView::setTouchEnabled(bool on) {
    m_touchEnabled = on;
    // Ends a drag under way, so the rest of that touch moves nothing.
    if (!on) m_dragging = false;
}

void ScrollView::onEnter() {
    Node::onEnter();
    // One set of listeners per stay on stage; onExit clears the pointers so that the next entry
    // registers again.
    if (m_listener) return;
    auto* l = EventListenerTouchOneByOne::create();
    l->setSwallowTouches(false);
    // The callbacks hold a bare this, so the listeners must not outlive the view; onExit removes
    // them.
    l->onTouchBegan = [this](Touch* t, Event*) {
        if (!m_touchEnabled || !isVisible()) return false;
        Vec2 p = convertToNodeSpace(t->getLocation());
        if (!Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(p)) return false;
        m_dragging = true;
        m_lastTouch = p;
        return true;
    };
    l->onTouchMoved = [this](Touch* t, Event*) {
        if (!m_dragging) return;
        // Measured in the view's space, not the container's, so the container's own movement does
        // not disturb the difference.
        Vec2 p = convertToNodeSpace(t->getLocation());
        Vec2 offset = getContentOffset();
        setContentOffset({offset.x, offset.y + (p.y - m_lastTouch.y)}); // vertical only
        // Updated even when the offset was clamped, so turning back at the end of the page moves
        // it at once.
        m_lastTouch = p;
    };
    auto stopDrag = [this](Touch*, Event*) { m_dragging = false; };
    l->onTouchEnded = stopDrag;
    l->onTouchCancelled = stopDrag;
    m_listener = l;
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(l, this);
    auto* wheel = EventListenerMouse::create();
    wheel->onScroll = [this](Vec2 location, float notches, Event* event) {
        // The wheel is ignored during a drag, so the two do not both move the page.
        if (!m_touchEnabled || !isVisible() || m_dragging) return;
        if (!Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(convertToNodeSpace(location))) return;
        const Vec2 offset = getContentOffset();
        setContentOffset({offset.x, offset.y - notches * kWheelStep}); // towards the top: the page comes down
        // Reached only when the view took the scroll, even if it already stood at its limit.
        event->stopPropagation();
    };
    m_wheel = wheel;
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(wheel, this);
}

void ScrollView::onExit() {
    if (m_listener) {
        Director::getInstance().getEventDispatcher().removeEventListener(m_listener);
        m_listener = nullptr;
    }
    if (m_wheel) {
        Director::getInstance().getEventDispatcher().removeEventListener(m_wheel);
        m_wheel = nullptr;
    }
    // The listeners are gone, so the end of a touch would no longer clear this.
    m_dragging = false;
    Node::onExit();
}

void ScrollView::visit(Renderer& r, const DrawState& parent) {
    if (!isVisible()) return;
    AffineTransform t = parent.transform.concat(getNodeToParentTransform());
    // All four corners are needed because the view may be rotated while a clip is axis-aligned.
    // The clip is their bounding box: a square of 100 turned by 45 degrees clips to about 141 by
    // 141.
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({m_viewSize.width, 0}), t.apply({0, m_viewSize.height}),
                       t.apply({m_viewSize.width, m_viewSize.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    r.pushClip(Rect(minX, minY, maxX - minX, maxY - minY));
    // Drawn between push and pop, which must stay paired or the clip would reach later nodes.
    Node::visit(r, parent);
    r.popClip();
}

} // namespace eng
