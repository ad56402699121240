// The browser backend: WebGL draws the same textured triangles as the window, the page's
// canvas gives the texts, Web Audio plays the cues, pointer and key events become touches
// and keys. The page (web/) fits the canvas to the design area's proportions.
#include <GLES2/gl2.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#include "stb_image.h"

#include "engine/backend/Backends.h"
#include "engine/backend/ImageSize.h" // the picture limits every backend keeps

// The page's side: texts drawn by the canvas in the game's font (loaded by the page before
// the game starts), cues through Web Audio, and the input queue the page's listeners fill.
EM_JS(void, gs_measure_text, (const char* text, float size, int* w, int* h), {
    var m = Module.gsText.measure(UTF8ToString(text), size);
    HEAP32[w >> 2] = m.width;
    HEAP32[h >> 2] = m.height;
});
// GL.textures is Emscripten's table from the integer names used in C++ to the WebGL texture
// objects the page needs.
EM_JS(void, gs_draw_text, (int texture, const char* text, float size, int align, int w, int h),
      { Module.gsText.draw(GL.textures[texture], UTF8ToString(text), size, align, w, h); });
EM_JS(int, gs_audio_play, (const char* path, int loop, float volume),
      { return Module.gsAudio.play(UTF8ToString(path), !!loop, volume); });
EM_JS(void, gs_audio_volume, (int id, float volume), { Module.gsAudio.setVolume(id, volume); });
EM_JS(void, gs_audio_stop_all, (), { Module.gsAudio.stopAll(); });
EM_JS(void, gs_audio_pause, (int paused), { Module.gsAudio.pause(!!paused); });
// Six numbers an event: kind, x, y (design coordinates), key, pressed, wheel notches.
EM_JS(int, gs_take_input, (float* out, int max), {
    var q = Module.gsInput;
    var n = Math.min(q.length, max);
    for (var i = 0; i < n; ++i)
        HEAPF32.set(q[i], (out >> 2) + 6 * i);
    q.splice(0, n);
    return n;
});
// Suspends the C++ call until the browser's next animation frame. Meanwhile the page's event loop
// runs, so its listeners can fill the input queue.
EM_ASYNC_JS(void, gs_wait_frame, (), { await new Promise(function(resolve) { requestAnimationFrame(resolve); }); });
EM_JS(void, gs_page_ended, (), {
    if (Module.gsEnded) Module.gsEnded();
});

extern "C" {
// The page flushes the event log before reading it.
EMSCRIPTEN_KEEPALIVE void gs_flush_files() { std::fflush(nullptr); }
}

namespace eng::backend {

// The page (web/page.js) sends these numbers for the kinds and keys.
static_assert(InputEvent::TouchDown == 0 && InputEvent::Key == 3 && InputEvent::Scroll == 5);
// pollInput() casts the page's numbers straight to these enums, so moving a checked value stops
// the build here instead of mixing up keys at run time.
static_assert((int)KeyCode::Back == 1 && (int)KeyCode::Menu == 2 && (int)KeyCode::Enter == 3 &&
              (int)KeyCode::Space == 4 && (int)KeyCode::Digit0 == 6 && (int)KeyCode::Left == 16 &&
              (int)KeyCode::Down == 19 && (int)KeyCode::KeyA == 20 && (int)KeyCode::KeyH == 21);

namespace {

// Owns one GL texture name; copying is barred because two owners would delete the same name. The
// name is deleted only while a context is current, as GL calls need one.
struct GlPixels : Texture2D::Pixels {
    GLuint texture = 0;
    explicit GlPixels(GLuint t) : texture(t) {}
    GlPixels(const GlPixels&) = delete;
    GlPixels& operator=(const GlPixels&) = delete;
    ~GlPixels() override {
        if (texture && emscripten_webgl_get_current_context()) glDeleteTextures(1, &texture);
    }
};

// An empty result stands for every failure: a missing, empty or oversized file, or a short read.
// The size is checked before the buffer is allocated, so an oversized file costs no memory.
std::vector<unsigned char> readWhole(const std::string& path) {
    std::vector<unsigned char> bytes;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return bytes;
    if (std::fseek(f, 0, SEEK_END) == 0) {
        long size = std::ftell(f);
        if (size > 0 && size <= kMaxPictureBytes && std::fseek(f, 0, SEEK_SET) == 0) {
            bytes.resize(static_cast<size_t>(size));
            if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size()) bytes.clear();
        }
    }
    std::fclose(f);
    return bytes;
}

// Leaves the new texture bound, and callers upload to it right away. Clamped edges and a filter
// without mipmaps are required by WebGL 1 for pictures whose sides are not powers of two. Changing
// the binding does not disturb a waiting batch, since flush() binds its own texture.
GLuint newTexture() {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

GLuint compile(GLenum kind, const char* source) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    // Compiling reports nothing by itself, so the status is asked for and the log printed.
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[512] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        std::fprintf(stderr, "shader: %s\n", log);
    }
    return s;
}

// Design coordinates (y up) go straight to clip space; the canvas is the design area.
const char* kVertexShader = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform vec2 u_design;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
    gl_Position = vec4(a_pos / u_design * 2.0 - 1.0, 0.0, 1.0);
    v_uv = a_uv;
    v_color = a_color;
})";

// Colour and alpha are multiplied by the vertex colour separately: a vertex alpha of 0.5 halves
// the opacity without darkening the colour. That is the unpremultiplied form the blend function in
// init() expects.
const char* kFragmentShader = R"(
precision mediump float;
uniform sampler2D u_tex;
varying vec2 v_uv;
varying vec4 v_color;
void main() { gl_FragColor = texture2D(u_tex, v_uv) * v_color; })";

// Gathers triangles into a batch and sends it to GL when the texture or the clip changes or the
// frame ends. init() must run once with a context current; after that each frame goes
// beginFrame(), draws and clips, endFrame(). The batch always belongs to the texture in
// m_batchTexture and the clip now set, so whatever changes either must flush first.
class WebGlRenderer : public Renderer {
  public:
    void init() {
        GLuint program = glCreateProgram();
        glAttachShader(program, compile(GL_VERTEX_SHADER, kVertexShader));
        glAttachShader(program, compile(GL_FRAGMENT_SHADER, kFragmentShader));
        // Locations take effect at linking, so they are bound before glLinkProgram(). The numbers
        // 0 to 2 are the ones the attribute pointers below use.
        glBindAttribLocation(program, 0, "a_pos");
        glBindAttribLocation(program, 1, "a_uv");
        glBindAttribLocation(program, 2, "a_color");
        glLinkProgram(program);
        glUseProgram(program);
        m_designUniform = glGetUniformLocation(program, "u_design");
        glUniform1i(glGetUniformLocation(program, "u_tex"), 0);
        glGenBuffers(1, &m_buffer);
        glBindBuffer(GL_ARRAY_BUFFER, m_buffer);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, x));
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), (void*)offsetof(Vertex, u));
        // Four bytes are read from r on, so the colour members of Vertex must lie side by side.
        // GL_TRUE scales them from 0..255 to 0..1.
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), (void*)offsetof(Vertex, r));
        // Untextured triangles sample one white pixel, so one shader serves both.
        m_white = newTexture();
        const unsigned char white[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that coverage adds up: 0.5 drawn over 0.5 gives 0.5 + 0.5 *
        // 0.5 = 0.75. With the colour factors it would stay at 0.5.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glActiveTexture(GL_TEXTURE0);
    }

    bool drawsPixels() const override { return true; }
    // toPixels() uses a new size at once, but the shader gets it at the next beginFrame(). Set it
    // between frames, or clips and triangles disagree.
    void setDesignSize(Size design) override { m_design = design; }

    void beginFrame(int pixelsWide, int pixelsHigh) {
        m_wide = pixelsWide > 0 ? pixelsWide : 1;
        m_high = pixelsHigh > 0 ? pixelsHigh : 1;
        m_clips.clear();
        m_batch.clear();
        m_batchTexture = 0;
        m_drawCalls = 0;
        glViewport(0, 0, m_wide, m_high);
        // glClear() obeys the scissor, so a clip left from the last frame would keep part of the
        // canvas from being cleared.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glUniform2f(m_designUniform, m_design.width, m_design.height);
    }
    // Sends the last batch, which the next beginFrame() would otherwise discard.
    void endFrame() { flush(); }
    int drawCalls() const { return m_drawCalls; }

    void drawTriangles(const Texture2D* tex, const Vertex* vertices, int count) override {
        if (!vertices || count < 3) return;
        if (clippedAway()) return;
        GLuint texture = m_white;
        if (tex) {
            auto* pixels = dynamic_cast<GlPixels*>(tex->getPixels());
            // A texture that carries a size but no pixels, such as an empty text, draws nothing.
            if (!pixels || !pixels->texture) return;
            texture = pixels->texture;
        }
        // Consecutive triangles of one texture under one clip go out in one call.
        if (texture != m_batchTexture) flush();
        // Set after the flush, which still draws with the old texture. Draws with textures A, A,
        // B, A thus make three calls.
        m_batchTexture = texture;
        // Spare vertices are dropped: 7 become 6. Left in, they would shift the corners of all
        // triangles added to the batch after them.
        count -= count % 3;
        m_batch.insert(m_batch.end(), vertices, vertices + count);
    }

    // Triangles already waiting belong to the outer clip and must be drawn before it changes. The
    // new box is cut to the one below it, so a nested clip can only shrink the visible area.
    void pushClip(Rect r) override {
        flush();
        Box b = toPixels(r);
        if (!m_clips.empty()) b = intersect(m_clips.back(), b);
        m_clips.push_back(b);
        applyClip();
    }
    // Goes back to the enclosing clip, or to the whole canvas when none is left. A pop without a
    // push changes no clip.
    void popClip() override {
        flush();
        if (!m_clips.empty()) m_clips.pop_back();
        applyClip();
    }

  private:
    struct Box {
        int x0, y0, x1, y1; // GL pixels, origin bottom-left
    };

    // Each edge is rounded by itself, so two rectangles that share an edge also share the pixel
    // edge, with no gap or overlap. With a design 960 wide on a canvas of 480 pixels, x = 101
    // gives 50.5 + 0.5 = 51. No flip of y is needed, because both systems count upwards.
    Box toPixels(Rect r) const {
        auto px = [&](float x) { return (int)(x * m_wide / m_design.width + 0.5f); };
        auto py = [&](float y) { return (int)(y * m_high / m_design.height + 0.5f); };
        return {px(r.minX()), py(r.minY()), px(r.maxX()), py(r.maxY())};
    }
    static Box intersect(Box a, Box b) {
        Box c{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
        // Boxes that do not meet would get a negative size, which glScissor() rejects. For x
        // ranges 0..10 and 20..30 the result is first 20..10, then 20..20, which clippedAway()
        // sees as empty.
        if (c.x1 < c.x0) c.x1 = c.x0;
        if (c.y1 < c.y0) c.y1 = c.y0;
        return c;
    }
    bool clippedAway() const {
        return !m_clips.empty() && (m_clips.back().x1 <= m_clips.back().x0 || m_clips.back().y1 <= m_clips.back().y0);
    }
    void applyClip() {
        if (m_clips.empty()) {
            glDisable(GL_SCISSOR_TEST);
            return;
        }
        const Box& b = m_clips.back();
        glEnable(GL_SCISSOR_TEST);
        glScissor(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    }
    // Draws the waiting triangles as one call. An empty batch returns early, so callers may flush
    // freely without adding to the draw count. clear() keeps the vector's memory for the next
    // batch.
    void flush() {
        if (m_batch.empty()) return;
        glBindTexture(GL_TEXTURE_2D, m_batchTexture);
        glBufferData(GL_ARRAY_BUFFER, (GLsizeiptr)(m_batch.size() * sizeof(Vertex)), m_batch.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, (GLsizei)m_batch.size());
        ++m_drawCalls;
        m_batch.clear();
    }

    Size m_design{960, 1600};
    int m_wide = 1, m_high = 1;
    GLint m_designUniform = -1;
    GLuint m_buffer = 0, m_white = 0, m_batchTexture = 0;
    // Each box is already cut to those below it, so back() alone is the clip in force.
    std::vector<Box> m_clips;
    std::vector<Vertex> m_batch;
    int m_drawCalls = 0;
};

// Keeps no state of its own: the page hands out the id that play() returns, and setVolume() passes
// an id back to it.
class WebAudio : public AudioDevice {
  public:
    int play(const std::string& fullPath, bool loop, float volume) override {
        return gs_audio_play(fullPath.c_str(), loop, volume);
    }
    void setVolume(int id, float volume) override { gs_audio_volume(id, volume); }
    void stopAll() override { gs_audio_stop_all(); }
    void pauseAll() override { gs_audio_pause(1); }
    void resumeAll() override { gs_audio_pause(0); }
};

// Pictures: PNG and JPEG only, decoded once and handed to WebGL; the decoded copy is freed
// at once, so each picture lives in memory once.
Texture2D* loadPicture(const std::string& fullPath, bool upload) {
    std::vector<unsigned char> bytes = readWhole(fullPath);
    if (bytes.empty()) return nullptr;
    int w = 0, h = 0, channels = 0;
    // The size comes from the header and is checked before decoding, so a small file that claims a
    // huge picture is turned down before its pixels are allocated. The area is computed in 64
    // bits, as 50000 * 50000 would not fit an int.
    if (!stbi_info_from_memory(bytes.data(), (int)bytes.size(), &w, &h, &channels) || w <= 0 || h <= 0 ||
        w > kMaxPictureSide || h > kMaxPictureSide || static_cast<long long>(w) * h > kMaxPicturePixels)
        return nullptr;
    // Without drawing there may be no GL context, so the texture keeps its size and no pixels.
    if (!upload) return new Texture2D(w, h, nullptr, fullPath);
    // The 4 asks for RGBA whatever the file holds, to match the upload below; channels still
    // reports the file's own count. Rows come top first, so v = 0 is the top of the picture.
    unsigned char* rgba = stbi_load_from_memory(bytes.data(), (int)bytes.size(), &w, &h, &channels, 4);
    if (!rgba) return nullptr;
    GLuint t = newTexture();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    stbi_image_free(rgba);
    return new Texture2D(w, h, std::make_unique<GlPixels>(t), fullPath);
}

// Serves both the drawing run and the headless one. Without m_draws the renderer is never
// initialised and loaded pictures and texts have sizes but no pixels, so loading them makes no GL
// calls.
class BrowserBackend : public Backend {
  public:
    explicit BrowserBackend(bool draws) : m_draws(draws) {
        if (m_draws) m_renderer.init();
    }

    Texture2D* loadTexture(const std::string& fullPath) override {
        Texture2D* t = loadPicture(fullPath, m_draws);
        if (!t) std::fprintf(stderr, "cannot read the picture %s\n", fullPath.c_str());
        return t;
    }

    // The font path is ignored, since the page draws with the font it has loaded. The text is
    // measured even when nothing is drawn, so layout sees the same sizes in a headless run.
    Texture2D* renderText(const std::string&, float size, const std::string& utf8, int align) override {
        int w = 0, h = 0;
        gs_measure_text(utf8.c_str(), size, &w, &h);
        if (!m_draws || w <= 0 || h <= 0) return new Texture2D(w, h, nullptr);
        GLuint t = newTexture();
        gs_draw_text((int)t, utf8.c_str(), size, align, w, h);
        return new Texture2D(w, h, std::make_unique<GlPixels>(t));
    }

    Renderer& renderer() override { return m_renderer; }
    std::unique_ptr<AudioDevice> createAudio() override {
        if (!m_draws) return nullptr;
        return std::make_unique<WebAudio>();
    }

    // Empties the page's queue in batches of 64 and stops at the first batch that is not full: 130
    // events come as 64, 64 and 2. With exactly 64 waiting, a second call returns 0 and ends the
    // loop.
    void pollInput(std::vector<InputEvent>& out) override {
        constexpr int kBatch = 64;
        float data[6 * kBatch];
        for (;;) {
            int n = gs_take_input(data, kBatch);
            for (int i = 0; i < n; ++i) {
                const float* e = data + 6 * i;
                InputEvent ev{static_cast<InputEvent::Kind>((int)e[0]), {e[1], e[2]}};
                ev.key = static_cast<KeyCode>((int)e[3]);
                ev.pressed = e[4] != 0;
                ev.notches = e[5];
                out.push_back(ev);
            }
            if (n < kBatch) break;
        }
    }

    // The argument is unused: the browser's animation frames set the pace.
    void waitForFrame(double) override { gs_wait_frame(); }

    void beginFrame() override {
        int w = 0, h = 0;
        // Asked for every frame, so a canvas resized by the page is drawn at its new size from the
        // next frame on.
        emscripten_get_canvas_element_size("#canvas", &w, &h);
        m_renderer.beginFrame(w, h);
    }
    void endFrame() override { m_renderer.endFrame(); }
    bool savePNG(const std::string&) override { return false; }
    bool realTime() const override { return m_draws; }

    ~BrowserBackend() override {
        if (m_draws) gs_page_ended();
    }

  private:
    bool m_draws;
    WebGlRenderer m_renderer;
};

bool createContext(std::string& error) {
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    // An opaque canvas: the alpha left in the frame does not let the page show through.
    attrs.alpha = false;
    attrs.antialias = false;
    attrs.premultipliedAlpha = false;
    attrs.preserveDrawingBuffer = true; // so the page can take a picture of the last frame
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attrs);
    // Emscripten returns a positive handle on success; zero or a negative number is an error.
    if (context <= 0) {
        error = "this browser has no WebGL";
        return false;
    }
    emscripten_webgl_make_context_current(context);
    return true;
}

} // namespace

std::unique_ptr<Backend> createWindowBackend(const RunOptions&, std::string& error) {
    // The context must be current before the backend is built, because its constructor compiles
    // shaders and makes textures.
    if (!createContext(error)) return nullptr;
    return std::make_unique<BrowserBackend>(true);
}

std::unique_ptr<Backend> createOffscreenBackend(int, int, std::string& error) {
    error = "the browser has no offscreen run";
    return nullptr;
}

std::unique_ptr<Backend> createHeadlessBackend() { return std::make_unique<BrowserBackend>(false); }

} // namespace eng::backend
