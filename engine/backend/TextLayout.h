// TrueType text shared by every backend: one font cache and one layout, so that a text has
// the same size headless as in the window.
#pragma once
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace eng::backend {

// The font at (path, size), opened once; null if it cannot be opened.
TTF_Font* openFont(const std::string& fullPath, float size);

struct TextLayout {
    struct Line {
        std::string text;
        int x = 0, y = 0, width = 0;
    };
    std::vector<Line> lines;
    int width = 0, height = 0;
};

// Lines split at '\n', stacked by the font's line skip, each placed by `align`
// (0 left, 1 centre, 2 right) within the widest line.
TextLayout layoutText(TTF_Font* font, const std::string& utf8, int align);

// The laid-out text as white glyphs on transparent (ARGB8888); null when it has no pixels.
SDL_Surface* renderTextSurface(TTF_Font* font, const TextLayout& layout);

} // namespace eng::backend
