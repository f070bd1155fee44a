// Font (engine/render/Font.h) over SDL2_ttf: the packaged font bytes are opened from memory,
// once per pixel size, and kept for the whole run.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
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

// Fonts of the system tried, in this order, for a character neither packaged font has (emoji,
// scripts such as Chinese or Arabic in a player's name). Read from disk only when a line needs
// one, so they cost nothing until then, and never packaged: they are megabytes each.
struct SystemFont {
    const char* path;
    bool colour;  // a colour (bitmap) emoji font: its pixels keep their colours
};
constexpr SystemFont kSystemFonts[] = {
    {"/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf", false},
    {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", false},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", false},
    {"/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf", true},
    {"/usr/share/fonts/truetype/noto/NotoEmoji-Regular.ttf", false},
    {"/usr/share/fonts/opentype/unifont/unifont.otf", false},
};
constexpr size_t kSystemCount = std::size(kSystemFonts);
// Drawn for a character that no font has: a visible mark, never an empty box.
constexpr char32_t kReplacement = U'\uFFFD';

struct Face {
    TTF_Font* font = nullptr;
    float scale = 1;  // a bitmap face comes in one size only: its glyphs are scaled to the line
    bool colour = false;
};

struct Faces {
    TTF_Font* main = nullptr;
    TTF_Font* fallback = nullptr;
    // kSystemFonts in order, opened the first time a character needs them; a font that is not
    // there stays null and is not looked for again at this size.
    std::array<Face, kSystemCount> system{};
    std::array<bool, kSystemCount> tried{};
};

struct FontLibrary {
    bool initialised = false;
    bool broken = false;
    // Map nodes do not move, so a Faces reference handed out stays valid while other sizes are
    // added.
    std::map<int, Faces> bySize;

    ~FontLibrary() {
        for (auto& [size, faces] : bySize) {
            if (faces.main) TTF_CloseFont(faces.main);
            if (faces.fallback) TTF_CloseFont(faces.fallback);
            for (Face& face : faces.system)
                if (face.font) TTF_CloseFont(face.font);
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
Faces& FacesFor(int pixelSize) {
    static Faces none;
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

const Face* SystemFace(Faces& faces, size_t index, int pixelSize) {
    if (!faces.tried[index]) {
        faces.tried[index] = true;
        const SystemFont& wanted = kSystemFonts[index];
        SDL_RWops* file = SDL_RWFromFile(wanted.path, "rb");
        if (file) {
            Face& face = faces.system[index];
            face.font = TTF_OpenFontRW(file, 1, std::clamp(pixelSize, 1, 1000));
            face.colour = wanted.colour;
            if (face.font) {
                const int height = TTF_FontHeight(face.font), line = TTF_FontHeight(faces.main);
                if (height > line + line / 4) face.scale = static_cast<float>(line) * 0.9f / height;
            }
        }
    }
    return faces.system[index].font ? &faces.system[index] : nullptr;
}

// The face that draws c: the packaged ones first, then the system's; null when none has it.
const Face* FaceFor(Faces& faces, char32_t c, int pixelSize, Face& packaged) {
    packaged = {};
    if (TTF_GlyphIsProvided32(faces.main, c)) {
        packaged.font = faces.main;
        return &packaged;
    }
    if (faces.fallback && TTF_GlyphIsProvided32(faces.fallback, c)) {
        packaged.font = faces.fallback;
        return &packaged;
    }
    for (size_t i = 0; i < kSystemCount; ++i) {
        const Face* face = SystemFace(faces, i, pixelSize);
        if (face && TTF_GlyphIsProvided32(face->font, c)) return face;
    }
    return nullptr;
}

struct Run {
    Face face;
    std::string text;
};

// Splits the line into runs of one face each: glyphs the main face lacks come from the next
// face of the chain that has them, and a character that none has is drawn as a replacement mark.
std::vector<Run> Runs(Faces& faces, std::string_view utf8, int pixelSize) {
    std::vector<Run> runs;
    Face packaged;
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c < 0x20 || c == 0x7F) c = U' ';
        // Joiners and variation selectors shape emoji; alone they have nothing to draw.
        if (c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F)) continue;
        const Face* face = FaceFor(faces, c, pixelSize, packaged);
        if (!face) {
            c = kReplacement;
            face = FaceFor(faces, c, pixelSize, packaged);
            if (!face) {
                c = U'?';
                packaged = {faces.main, 1, false};
                face = &packaged;
            }
        }
        if (runs.empty() || runs.back().face.font != face->font) runs.push_back({*face, {}});
        runs.back().text += EncodeUtf8(std::u32string_view(&c, 1));
    }
    return runs;
}

int RunWidth(const Run& run) {
    int w = 0, h = 0;
    TTF_SizeUTF8(run.face.font, run.text.c_str(), &w, &h);
    return static_cast<int>(std::lround(w * run.face.scale));
}

}  // namespace

int Font::LineHeight(int pixelSize) {
    const Faces& faces = FacesFor(pixelSize);
    // Without a font the height is estimated and rounded up: 32 px gives 38.4, so 39.
    return faces.main ? TTF_FontHeight(faces.main) : static_cast<int>(std::ceil(pixelSize * 1.2));
}

Vec2 Font::MeasureLine(std::string_view utf8, int pixelSize) {
    Faces& faces = FacesFor(pixelSize);
    if (!faces.main)
        return {0.5f * pixelSize * static_cast<float>(Utf8Length(utf8)),
                static_cast<float>(LineHeight(pixelSize))};
    int width = 0;
    for (const Run& run : Runs(faces, utf8, pixelSize)) width += RunWidth(run);
    return {static_cast<float>(width), static_cast<float>(TTF_FontHeight(faces.main))};
}

ArtImage Font::RenderLine(std::string_view utf8, int pixelSize) {
    ArtImage image;
    Faces& faces = FacesFor(pixelSize);
    if (!faces.main) return image;
    const std::vector<Run> runs = Runs(faces, utf8, pixelSize);
    int width = 0;
    for (const Run& run : runs) width += RunWidth(run);
    image.height = TTF_FontHeight(faces.main);
    image.width = width;
    image.pixels.assign(static_cast<size_t>(image.width) * image.height, 0x00FFFFFFu);
    const int ascent = TTF_FontAscent(faces.main);
    int x = 0;
    for (const Run& run : runs) {
        SDL_Surface* rendered =
            TTF_RenderUTF8_Blended(run.face.font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        const int runWidth = RunWidth(run);
        SDL_Surface* argb =
            rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (rendered) SDL_FreeSurface(rendered);
        // Runs of the other faces sit on the main face's baseline; a scaled one is centred on
        // the line instead.
        int top = ascent - TTF_FontAscent(run.face.font);
        if (argb && run.face.scale != 1) {
            const int w = std::max(1, static_cast<int>(std::lround(argb->w * run.face.scale)));
            const int h = std::max(1, static_cast<int>(std::lround(argb->h * run.face.scale)));
            SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
            if (small && SDL_SoftStretchLinear(argb, nullptr, small, nullptr) == 0) {
                SDL_FreeSurface(argb);
                argb = small;
            } else if (small) {
                SDL_FreeSurface(small);
            }
            top = (image.height - argb->h) / 2;
        }
        if (argb) {
            for (int sy = 0; sy < argb->h; ++sy) {
                const int y = top + sy;
                if (y < 0 || y >= image.height) continue;
                const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                                  sy * argb->pitch);
                for (int sx = 0; sx < argb->w && x + sx < image.width; ++sx) {
                    const Uint32 alpha = row[sx] & 0xFF000000u;
                    if (alpha)
                        image.pixels[static_cast<size_t>(y) * image.width + x + sx] =
                            run.face.colour ? row[sx] : (alpha | 0x00FFFFFFu);
                }
            }
            SDL_FreeSurface(argb);
        }
        x += runWidth;
    }
    image.pivotX = image.pivotY = 0.5f;
    return image;
}

}  // namespace nuxa
