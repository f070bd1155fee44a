// Font (engine/render/Font.h) over SDL2_ttf: the packaged font bytes are opened from memory,
// once per pixel size, and kept for the whole run.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "engine/render/Font.h"
#include "engine/render/art/ArtImage.h"
#include "engine/text/Text.h"

namespace nuxa {
namespace {

// Both pointers belong to FontLibrary. When only one packaged font opens, it sits in main and
// fallback is null, so code that has a main face need only test fallback.
struct Faces {
    TTF_Font* main = nullptr;
    TTF_Font* fallback = nullptr;
};

// The shared state of the font code. Once broken is set it stays set, so after a failed start or a
// search that found no font, callers get the null faces at once instead of retrying and logging
// for each line of text.
struct FontLibrary {
    bool initialised = false;
    bool broken = false;
    // Map nodes do not move, so a Faces reference handed out stays valid while other sizes are
    // added.
    std::map<int, Faces> bySize;

    // Fonts are closed before TTF_Quit, which shuts down the library they belong to.
    ~FontLibrary() {
        for (auto& [size, faces] : bySize) {
            if (faces.main) TTF_CloseFont(faces.main);
            if (faces.fallback) TTF_CloseFont(faces.fallback);
        }
        if (initialised) TTF_Quit();
    }
};

FontLibrary& Library() {
    static FontLibrary library;
    return library;
}

TTF_Font* Open(std::string_view resource, int pixelSize) {
    const auto bytes = Resources::Bytes(resource);
    if (!bytes || bytes->empty()) return nullptr;
    // The bytes are not copied: glyphs are read out of them for as long as the font is open, so
    // they must stay in place until it is closed.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 hands rw over to SDL_ttf, which closes it with the font.
    TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
    if (!font) Log::Error("TEXT: cannot open " + std::string(resource) + ": " + TTF_GetError());
    return font;
}

// The faces for a pixel size; main is null when no font can be had (logged once).
const Faces& FacesFor(int pixelSize) {
    static const Faces none;
    FontLibrary& library = Library();
    if (library.broken) return none;
    if (!library.initialised) {
        if (TTF_Init() != 0) {
            library.broken = true;
            Log::Error(std::string("TEXT: cannot start the font library: ") + TTF_GetError());
            return none;
        }
        library.initialised = true;
    }
    // Sizes outside 1 to 1000 share the entry at the nearer end: 0 uses size 1, 5000 uses size
    // 1000.
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto it = library.bySize.find(pixelSize);
    if (it != library.bySize.end()) return it->second;
    Faces faces;
    faces.main = Open("Fonts/Main", pixelSize);
    faces.fallback = Open("Fonts/Fallback", pixelSize);
    if (!faces.main) std::swap(faces.main, faces.fallback);
    if (!faces.main) {
        library.broken = true;
        Log::Error("TEXT: no font is packaged; text is not drawn");
        return none;
    }
    return library.bySize.emplace(pixelSize, faces).first->second;
}

struct Run {
    TTF_Font* font;
    std::string text;
};

// Splits the line into runs of one face each: glyphs the main face lacks come from the fallback.
std::vector<Run> Runs(const Faces& faces, std::string_view utf8) {
    std::vector<Run> runs;
    for (char32_t c : DecodeUtf8(utf8)) {
        // Control characters, newline and NUL among them, become spaces. Runs are passed on as C
        // strings, which a NUL would cut short.
        if (c < 0x20 || c == 0x7F) c = U' ';
        TTF_Font* font = faces.main;
        // The fallback is taken only when it has the glyph itself; a character neither face has
        // stays with main and does not split the run.
        if (faces.fallback && !TTF_GlyphIsProvided32(faces.main, c) &&
            TTF_GlyphIsProvided32(faces.fallback, c))
            font = faces.fallback;
        if (runs.empty() || runs.back().font != font) runs.push_back({font, {}});
        runs.back().text += EncodeUtf8(std::u32string_view(&c, 1));
    }
    return runs;
}

int RunWidth(const Run& run) {
    int w = 0, h = 0;
    TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h);
    return w;
}

}  // namespace

int Font::LineHeight(int pixelSize) {
    const Faces& faces = FacesFor(pixelSize);
    // Without a font the height is estimated and rounded up: 32 px gives 38.4, so 39.
    return faces.main ? TTF_FontHeight(faces.main) : static_cast<int>(std::ceil(pixelSize * 1.2));
}

Vec2 Font::MeasureLine(std::string_view utf8, int pixelSize) {
    const Faces& faces = FacesFor(pixelSize);
    // Without a font each character counts as half the pixel size wide: 8 characters at 20 px
    // measure 80.
    if (!faces.main)
        return {0.5f * pixelSize * static_cast<float>(Utf8Length(utf8)),
                static_cast<float>(LineHeight(pixelSize))};
    int width = 0;
    for (const Run& run : Runs(faces, utf8)) width += RunWidth(run);
    return {static_cast<float>(width), static_cast<float>(TTF_FontHeight(faces.main))};
}

ArtImage Font::RenderLine(std::string_view utf8, int pixelSize) {
    ArtImage image;
    const Faces& faces = FacesFor(pixelSize);
    if (!faces.main) return image;
    const std::vector<Run> runs = Runs(faces, utf8);
    int width = 0;
    // Summed the same way as in MeasureLine, so the picture is as wide as the measured line.
    for (const Run& run : runs) width += RunWidth(run);
    image.height = TTF_FontHeight(faces.main);
    image.width = width;
    // Clear pixels are white rather than black, so smooth scaling does not darken the edges of the
    // letters.
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0x00FFFFFFu);
    const int ascent = TTF_FontAscent(faces.main);
    int x = 0;
    for (const Run& run : runs) {
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended(run.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        // This measured width moves x on, even if rendering fails, which keeps later runs in their
        // places.
        const int runWidth = RunWidth(run);
        if (rendered) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(rendered);
            if (argb) {
                // Runs of the other face sit on the main face's baseline.
                const int top = ascent - TTF_FontAscent(run.font);
                // With a main ascent of 40 and a run ascent of 36, top is 4 and surface row 0
                // lands on picture row 4. Rows that fall outside the picture are cut off.
                for (int sy = 0; sy < argb->h; ++sy) {
                    const int y = top + sy;
                    if (y < 0 || y >= image.height) continue;
                    const auto* row = reinterpret_cast<const Uint32*>(
                        static_cast<const Uint8*>(argb->pixels) + sy * argb->pitch);
                    for (int sx = 0; sx < argb->w && x + sx < image.width; ++sx) {
                        // Only the coverage is kept, on white. Clear pixels are skipped so that
                        // they do not erase what an earlier run left there.
                        const Uint32 alpha = row[sx] & 0xFF000000u;
                        if (alpha)
                            image.pixels[static_cast<size_t>(y) * image.width + x + sx] = alpha | 0x00FFFFFFu;
                    }
                }
                SDL_FreeSurface(argb);
            }
        }
        x += runWidth;
    }
    image.pivotX = image.pivotY = 0.5f;
    return image;
}

}  // namespace nuxa
