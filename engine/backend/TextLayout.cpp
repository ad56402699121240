/*
 * Opens fonts, measures lines of text and draws them into one surface. A font is looked up by path
 * and rounded size in a cache that lives until the process exits, and is read from a memory
 * mapping shared by all sizes of that file. layoutText() fixes the place of each line, and
 * renderTextSurface() then draws the lines at those places, so it needs the same font that the
 * layout was measured with.
 */
#include "engine/backend/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng::backend {

namespace {

// A font file mapped into memory: glyphs are read from it without a system call each (through a
// file, every glyph loaded is a seek and a read), and only the pages touched take memory.
class MappedFile {
  public:
    // Any failure leaves data() null, which callers take as "not mapped". An empty file is left
    // out because mmap refuses a length of zero. The mapping outlives the descriptor, so that is
    // closed in either case.
    explicit MappedFile(const std::string& path) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        struct stat st;
        if (::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = ::mmap(nullptr, (size_t)st.st_size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                m_data = p;
                m_size = (size_t)st.st_size;
            }
        }
        ::close(fd);
    }
    ~MappedFile() {
        if (m_data) ::munmap(m_data, m_size);
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    const void* data() const { return m_data; }
    size_t size() const { return m_size; }

  private:
    void* m_data = nullptr;
    size_t m_size = 0;
};

// Owns the fonts and the mappings they read from. A font reads glyphs from its mapping for as long
// as it is open, so the fonts are closed first, then the library is shut down, and the mappings go
// last.
class FontCache {
  public:
    ~FontCache() {
        for (auto& [key, font] : m_fonts)
            if (font) TTF_CloseFont(font);
        if (m_initialised) TTF_Quit();
        m_files.clear(); // after the fonts that read them
    }

    TTF_Font* open(const std::string& path, int size) {
        if (!m_initialised) {
            if (TTF_Init() != 0) {
                std::fprintf(stderr, "cannot start the font engine: %s\n", TTF_GetError());
                return nullptr;
            }
            m_initialised = true;
        }
        // The same file at sizes 20 and 30 gives two fonts over one mapping.
        auto key = std::make_pair(path, size);
        auto it = m_fonts.find(key);
        if (it != m_fonts.end()) return it->second;
        TTF_Font* font = nullptr;
        const MappedFile& file = mapped(path);
        // The 1 hands the SDL_RWops to SDL_ttf, which closes it with the font or on failure. The
        // mapped bytes themselves stay with m_files.
        if (SDL_RWops* rw = file.data() ? SDL_RWFromConstMem(file.data(), (int)file.size()) : nullptr)
            font = TTF_OpenFontRW(rw, 1, size);
        else
            font = TTF_OpenFont(path.c_str(), size); // unmappable: read through the file
        // A failure is remembered too, so a missing font is reported once, not every frame.
        if (!font) std::fprintf(stderr, "cannot open the font %s: %s\n", path.c_str(), TTF_GetError());
        m_fonts.emplace(key, font);
        return font;
    }

  private:
    const MappedFile& mapped(const std::string& path) {
        auto it = m_files.find(path);
        // A mapping that failed is stored as well, with null data, so the file is not mapped again
        // for another size.
        if (it == m_files.end()) it = m_files.emplace(path, std::make_unique<MappedFile>(path)).first;
        return *it->second;
    }

    bool m_initialised = false;
    std::map<std::string, std::unique_ptr<MappedFile>> m_files; // one mapping for every size
    std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
};

FontCache& fontCache() {
    static FontCache cache;
    return cache;
}

} // namespace

TTF_Font* openFont(const std::string& fullPath, float size) {
    // Rounded to whole points, at least 1: 23.5 opens 24, and 0.3 opens 1. Sizes that round alike
    // share one font.
    int points = std::max(1, (int)std::lround(size));
    return fontCache().open(fullPath, points);
}

// Runs in two passes, since a line can be aligned only when the widest one is known. The loop adds
// a line before it looks for the end, so an empty text gives one empty line and "a\n\nb" gives
// three. A null font gives no lines and a size of zero, which renderTextSurface() answers with
// null.
TextLayout layoutText(TTF_Font* font, const std::string& utf8, int align) {
    TextLayout layout;
    if (!font) return layout;
    size_t start = 0;
    while (true) {
        size_t end = utf8.find('\n', start);
        TextLayout::Line line;
        line.text = utf8.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.text.empty() && line.text.back() == '\r') line.text.pop_back();
        int h = 0;
        if (!line.text.empty() && TTF_SizeUTF8(font, line.text.c_str(), &line.width, &h) != 0) line.width = 0;
        layout.lines.push_back(std::move(line));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    int skip = TTF_FontLineSkip(font);
    int y = 0;
    for (auto& line : layout.lines) {
        layout.width = std::max(layout.width, line.width);
        line.y = y;
        y += skip;
    }
    // The last line counts with the font's full height instead of the skip: three lines with skip
    // 20 and height 24 make 2 * 20 + 24 = 64.
    layout.height = (int)(layout.lines.size() - 1) * skip + TTF_FontHeight(font);
    for (auto& line : layout.lines) {
        int room = layout.width - line.width;
        line.x = align == 1 ? room / 2 : align == 2 ? room : 0;
    }
    return layout;
}

namespace {

// Glyphs are white everywhere, only alpha varies; overlapping lines keep the stronger alpha.
void mergeLine(SDL_Surface* dst, SDL_Surface* line, int x0, int y0) {
    for (int y = 0; y < line->h; ++y) {
        int dy = y0 + y;
        if (dy < 0 || dy >= dst->h) continue;
        auto* src = (const Uint32*)((const Uint8*)line->pixels + y * line->pitch);
        auto* out = (Uint32*)((Uint8*)dst->pixels + dy * dst->pitch);
        for (int x = 0; x < line->w; ++x) {
            int dx = x0 + x;
            if (dx < 0 || dx >= dst->w) continue;
            Uint32 a = std::max(src[x] >> 24, out[dx] >> 24);
            out[dx] = (a << 24) | 0x00FFFFFFu;
        }
    }
}

} // namespace

SDL_Surface* renderTextSurface(TTF_Font* font, const TextLayout& layout) {
    if (!font || layout.width <= 0 || layout.height <= 0) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, layout.width, layout.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    // Transparent white, the colour mergeLine() writes, so untouched pixels differ from glyphs in
    // alpha alone.
    SDL_FillRect(out, nullptr, 0x00FFFFFFu);
    const SDL_Color white{255, 255, 255, 255};
    for (const auto& line : layout.lines) {
        if (line.text.empty()) continue;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, line.text.c_str(), white);
        // A line that fails to render or convert is left out; the others are still drawn.
        if (!rendered) continue;
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rendered);
        if (!argb) continue;
        SDL_LockSurface(argb);
        mergeLine(out, argb, line.x, line.y);
        SDL_UnlockSurface(argb);
        SDL_FreeSurface(argb);
    }
    return out;
}

} // namespace eng::backend
