/*
 * Draws sprites, nine-slices and filled rectangles through an SDL renderer, and keeps prepared
 * copies of costly draws when that renderer works in software. A draw goes through Prepare, which
 * picks the texture level and sets its look, then tries a copy by way of DrawTurned or
 * DrawPrepared, and falls back to a direct SDL draw. Offscreen, BlendCopy and FillRect write into
 * the frame's surface themselves. Clear is only noted, so whatever touches the frame must call
 * ClearNow first; Present ends the frame for the copies too.
 */
#include "engine/platform/sdl_SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/BlendRows.h"
#include "engine/render/ImageLevels.h"
#include "engine/render/Sprites.h"
#include "engine/render/art/ArtImage.h"

namespace nuxa {

// A picture prepared as it is drawn: in a window an SDL texture; offscreen only its pixels,
// premultiplied, with the runs of each row that are not fully transparent (the rest is not
// blended at all), since the frame blends them itself and a texture would keep them twice.
struct SdlPreparedCopy {
    // Null once MakeCopy has read the pixels back, so such a copy can only be drawn by BlendCopy.
    std::shared_ptr<SDL_Texture> texture;
    int width = 0, height = 0;
    // True when each pixel has full alpha; BlendCopy may then overwrite the frame instead of
    // blending.
    bool opaque = false;
    // 0xAARRGGBB words, row after row without padding. Empty in a window, or when reading back
    // failed.
    std::vector<uint32_t> premultiplied;
    // Columns from x0 up to but not including x1. A run can hold short transparent gaps.
    struct Run {
        int x0, x1;
    };
    std::vector<Run> runs;
    // Has height + 1 entries, so the last row also finds its end at y + 1.
    std::vector<int> rowRuns;  // row y has runs [rowRuns[y], rowRuns[y + 1])
};

namespace {

// A texture with, on the software renderer, its halvings: a small sprite is sampled from the
// level nearest above its size, so the cheap nearest-pixel scaling still looks smooth.
class SdlTexture : public Texture {
public:
    SdlTexture(std::vector<SDL_Texture*> levels, bool opaque, std::shared_ptr<bool> rendererAlive)
        : levels(std::move(levels)), opaque(opaque), rendererAlive(std::move(rendererAlive)) {}
    ~SdlTexture() override {
        // Destroying an SDL renderer destroys its textures as well. The engine may hold this
        // object longer than that, and then the pointers must not be touched.
        if (!*rendererAlive) return;
        for (SDL_Texture* level : levels) SDL_DestroyTexture(level);
    }
    // Level 0 is the full picture and each further level is smaller. There is one level only when
    // the renderer is not software.
    std::vector<SDL_Texture*> levels;
    bool opaque;
    // Names the texture in the keys of prepared copies; never reused, unlike its address.
    const uint64_t id = ++lastId;

private:
    static inline uint64_t lastId = 0;
    std::shared_ptr<bool> rendererAlive;
};

// Kinds of prepared copies, the first word of their keys.
enum : int32_t { kScaledCopy = 1, kNineSliceCopy = 2, kTurnedCopy = 3 };

// Smaller draws gain too little from a copy to be worth keeping one.
constexpr int kSmallestCopyArea = 1024;
// Keeps a strongly enlarged picture from claiming a huge target texture.
constexpr int kLargestCopySide = 4096;
// A transparent gap in a row shorter than this is blended through rather than split around.
constexpr int kShortestSkip = 16;

// Fills runs, rowRuns and opaque from the premultiplied pixels. A row of 10 visible pixels, 5
// clear, 10 visible, 20 clear and 5 visible gives the runs [0, 25) and [45, 50): the gap of 5 is
// blended through, the gap of 20 splits the row.
void FindRuns(SdlPreparedCopy& copy) {
    copy.opaque = true;
    // The leading 0 is where row 0 starts; each row then appends its end, which is also the start
    // of the next.
    copy.rowRuns.assign(1, 0);
    for (int y = 0; y < copy.height; ++y) {
        const uint32_t* row = copy.premultiplied.data() + static_cast<size_t>(y) * copy.width;
        int x = 0;
        while (x < copy.width) {
            while (x < copy.width && (row[x] >> 24) == 0) ++x;
            if (x == copy.width) break;
            const int start = x;
            int end = x;  // one past the last visible pixel so far
            while (x < copy.width) {
                if (row[x] >> 24) {
                    end = ++x;
                } else {
                    int gap = x;
                    while (gap < copy.width && (row[gap] >> 24) == 0) ++gap;
                    // A gap that reaches the end of the row is left out however short it is, since
                    // nothing visible follows it.
                    if (gap == copy.width || gap - x >= kShortestSkip) break;
                    x = gap;
                }
            }
            copy.runs.push_back({start, end});
            x = end;
        }
        copy.rowRuns.push_back(static_cast<int>(copy.runs.size()));
        // Once one pixel falls short of full alpha, the test stops for the remaining rows as well.
        for (int i = 0; i < copy.width && copy.opaque; ++i) copy.opaque = (row[i] >> 24) == 0xFF;
    }
}

// Out-of-range values are clamped first; 0.5 gives 127.5, which rounds to 128.
Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

// The order is red, green, blue, alpha from the top byte down, unlike the pixels, which have alpha
// on top. A tint of (1, 0.5, 0, 1) becomes 0xFF8000FF.
uint32_t TintBytes(Color tint) {
    return (uint32_t{ToByte(tint.r)} << 24) | (uint32_t{ToByte(tint.g)} << 16) |
           (uint32_t{ToByte(tint.b)} << 8) | ToByte(tint.a);
}

// Tint and blending for a draw of `texture` (the picture or a prepared copy of it).
void SetLook(SDL_Texture* texture, const DrawSpriteParams& params, bool opaque) {
    SDL_SetTextureColorMod(texture, ToByte(params.tint.r), ToByte(params.tint.g), ToByte(params.tint.b));
    SDL_SetTextureAlphaMod(texture, ToByte(params.tint.a));
    SDL_BlendMode blend = params.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // With full alpha everywhere, blending would give the source pixel anyway, so it is switched
    // off as the cheaper way to the same result. A tint that lets the background through needs the
    // blending.
    if (blend == SDL_BLENDMODE_BLEND && opaque && params.tint.a >= 1) blend = SDL_BLENDMODE_NONE;
    SDL_SetTextureBlendMode(texture, blend);
}

// The look of a prepared copy: only blending when the tint is in its pixels.
void SetCopyLook(const SdlPreparedCopy& copy, bool tintInside, const DrawSpriteParams& params, bool opaque,
                 int scaleMode) {
    if (tintInside) {
        DrawSpriteParams untinted = params;
        untinted.tint = Color{1, 1, 1, 1};
        // A tint alpha below 1 is already in the copy's pixels, so the copy is not opaque even if
        // the picture it came from is.
        SetLook(copy.texture.get(), untinted, opaque && params.tint.a >= 1);
    } else {
        SetLook(copy.texture.get(), params, opaque);
    }
    SDL_SetTextureScaleMode(copy.texture.get(), static_cast<SDL_ScaleMode>(scaleMode));
}

// A null texture means there is nothing to draw, and then owner is null too.
struct Prepared {
    SDL_Texture* texture = nullptr;  // the level chosen
    const SdlTexture* owner = nullptr;
    size_t level = 0;
};

// Picks the texture level for drawing `source` (level-0 pixels) at the destination size, scales
// `source` to it, and sets tint, blending and filtering for the draw.
Prepared Prepare(const Sprite& sprite, const DrawSpriteParams& params, SDL_Rect& source, float destW,
                 float destH) {
    // A picture of the art kit is drawn and becomes a texture when first shown.
    auto* texture = dynamic_cast<SdlTexture*>(Sprites::TextureOf(sprite));
    // Covers a sprite without a texture as well as one whose texture is not an SdlTexture.
    if (!texture) return {};
    size_t level = 0;
    // Goes down while the next level still covers the destination in both directions. A source 256
    // wide drawn 50 wide passes 128 and 64 and stops there, at level 2, because 32 would have to
    // be enlarged. A destination of 0 stays at level 0.
    while (destW > 0 && destH > 0 && level + 1 < texture->levels.size() &&
           (source.w >> (level + 1)) >= destW && (source.h >> (level + 1)) >= destH)
        ++level;
    SDL_Texture* chosen = texture->levels[level];
    // Halves the position and size once per level. A thin region keeps at least one pixel, or it
    // would vanish at small sizes.
    if (level > 0)
        source = {source.x >> level, source.y >> level, std::max(1, source.w >> level),
                  std::max(1, source.h >> level)};
    SetLook(chosen, params, texture->opaque);
    // With levels (software), shrinking and turning sample the nearest pixel of a level at most
    // twice the size; growing stays smooth. Smooth turning costs the software renderer about
    // five times as much, more than a frame of a busy scene can spend.
    const bool grows = destW > source.w + 0.5f || destH > source.h + 0.5f;
    const bool nearest = texture->levels.size() > 1 && !grows;
    SDL_SetTextureScaleMode(chosen, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    return {chosen, texture, level};
}

SDL_RendererFlip Flip(const DrawSpriteParams& params) {
    int flip = SDL_FLIP_NONE;
    if (params.flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (params.flipY) flip |= SDL_FLIP_VERTICAL;
    return static_cast<SDL_RendererFlip>(flip);
}

void Copy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest,
          const DrawSpriteParams& params) {
    // An empty or reversed rectangle draws nothing, so callers need not check for it.
    if (dest.w <= 0 || dest.h <= 0 || source.w <= 0 || source.h <= 0) return;
    const SDL_RendererFlip flip = Flip(params);
    // The plain copy is used whenever it can be; the Ex call is needed only for turning and
    // mirroring. Its centre counts from the destination's top left corner.
    if (params.angleDegrees == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, texture, &source, &dest);
    } else {
        const SDL_FPoint center{params.center.x, params.center.y};
        SDL_RenderCopyExF(renderer, texture, &source, &dest, params.angleDegrees, &center, flip);
    }
}

}  // namespace

// DriverName asks the renderer member, so that member must be declared, and with it initialised,
// before software.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer(renderer), surface(surface), software(DriverName() == "software") {}

// The flag goes down first so that textures held elsewhere leave SDL alone. The copies are emptied
// while the renderer still exists, because their textures are destroyed without looking at the
// flag. The surface goes last, as the software renderer draws into it.
SdlRenderer::~SdlRenderer() {
    *alive = false;
    copies.Clear();
    SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
}

std::unique_ptr<SdlRenderer> SdlRenderer::ForWindow(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // The target texture flag is asked for because MakeCopy draws into textures.
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Error(std::string("RENDER: cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    // Lets filled rectangles with an alpha below 1 blend over the frame.
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    // With a null surface BlendsItself is false, so everything in a window is drawn by SDL.
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::Offscreen(int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        Log::Error(std::string("RENDER: cannot make an offscreen frame: ") + SDL_GetError());
        return nullptr;
    }
    // Draws straight into the surface, which is why the rest of the code can blend into the same
    // memory.
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        Log::Error(std::string("RENDER: cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, surface));
}

int SdlRenderer::Width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return w;
}

int SdlRenderer::Height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    return h;
}

std::string SdlRenderer::DriverName() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

std::shared_ptr<Texture> SdlRenderer::CreateTexture(const ArtImage& image) {
    // Only the software renderer uses the smaller levels, so elsewhere the work of making them is
    // spared.
    return CreateTextureWithLevels(image, software ? SmallerLevels(image) : std::vector<ArtImage>{});
}

std::shared_ptr<Texture> SdlRenderer::CreateTextureWithLevels(const ArtImage& image,
                                                              std::vector<ArtImage> smallerLevels) {
    // SDL_UpdateTexture below reads width times height pixels without knowing how many there are,
    // so a mismatch would read past the end.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        Log::Error("RENDER: a picture of " + std::to_string(image.width) + " x " +
                   std::to_string(image.height) + " has no matching pixels");
        return nullptr;
    }
    const bool opaque =
        std::all_of(image.pixels.begin(), image.pixels.end(), [](uint32_t p) { return (p >> 24) == 0xFF; });
    if (!software) smallerLevels.clear();
    std::vector<SDL_Texture*> levels;
    for (size_t i = 0; i <= smallerLevels.size(); ++i) {
        const ArtImage& level = i == 0 ? image : smallerLevels[i - 1];
        // 0xAARRGGBB words are SDL's ARGB8888 on every byte order.
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                 level.width, level.height);
        if (!texture) {
            Log::Error(std::string("RENDER: cannot create a texture: ") + SDL_GetError());
            // No SdlTexture owns the levels made so far, so they have to be destroyed by hand.
            for (SDL_Texture* t : levels) SDL_DestroyTexture(t);
            return nullptr;
        }
        // The pitch is in bytes, four for each pixel.
        SDL_UpdateTexture(texture, nullptr, level.pixels.data(), level.width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        levels.push_back(texture);
    }
    // Shares the renderer's flag, so the texture can tell later whether the renderer still exists.
    auto result = std::make_shared<SdlTexture>(std::move(levels), opaque, alive);
    result->width = image.width;
    result->height = image.height;
    return result;
}

// A second Clear before anything is drawn simply replaces the first.
void SdlRenderer::Clear(Color color) {
    // Held back: a first draw that covers the frame with opaque pixels makes it unneeded.
    pendingClear = color;
}

// Carries out a held clear, once. A draw that skipped this call would be wiped out when the clear
// is carried out later.
void SdlRenderer::ClearNow() {
    if (!pendingClear) return;
    const Color color = *pendingClear;
    pendingClear.reset();
    SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(renderer);
}

SdlRenderer::PixelBox SdlRenderer::FrameClip() const {
    PixelBox box{0, 0, surface ? surface->w : Width(), surface ? surface->h : Height()};
    if (clip) {
        const int x = static_cast<int>(std::floor(clip->x)), y = static_cast<int>(std::floor(clip->y));
        box.x0 = std::max(box.x0, x);
        box.y0 = std::max(box.y0, y);
        box.x1 = std::min(box.x1, x + static_cast<int>(std::ceil(clip->width)));
        box.y1 = std::min(box.y1, y + static_cast<int>(std::ceil(clip->height)));
    }
    return box;
}

void SdlRenderer::DrawSprite(const Sprite& sprite, const DrawSpriteParams& params) {
    // A sprite without borders is drawn whole even when slicing is asked for.
    if (params.sliced && sprite.HasBorder()) {
        DrawNineSlice(sprite, params);
        return;
    }
    const SDL_Rect source{static_cast<int>(sprite.region.x), static_cast<int>(sprite.region.y),
                          static_cast<int>(sprite.region.width), static_cast<int>(sprite.region.height)};
    DrawRegion(sprite, source, params);
}

void SdlRenderer::DrawSpritePart(const Sprite& sprite, float u0, float v0, float u1, float v1,
                                 const DrawSpriteParams& params) {
    // Values outside 0 to 1 would reach into neighbouring pictures on the same texture.
    u0 = std::clamp(u0, 0.0f, 1.0f), u1 = std::clamp(u1, 0.0f, 1.0f);
    v0 = std::clamp(v0, 0.0f, 1.0f), v1 = std::clamp(v1, 0.0f, 1.0f);
    const Rect& r = sprite.region;
    // v counts from the bottom of the picture, texture rows from the top.
    const int x0 = static_cast<int>(std::lround(r.x + u0 * r.width)),
              x1 = static_cast<int>(std::lround(r.x + u1 * r.width));
    // Because v is turned over, v1 gives the upper edge: v from 0 to 0.25 of a region 100 high at
    // y 0 takes rows 75 to 100. Both edges are rounded themselves, so parts that share an edge
    // meet without a gap.
    const int y0 = static_cast<int>(std::lround(r.y + (1 - v1) * r.height));
    const int y1 = static_cast<int>(std::lround(r.y + (1 - v0) * r.height));
    DrawRegion(sprite, SDL_Rect{x0, y0, x1 - x0, y1 - y0}, params);
}

void SdlRenderer::DrawRegion(const Sprite& sprite, SDL_Rect source, const DrawSpriteParams& params) {
    const SDL_FRect dest{params.destination.x, params.destination.y, params.destination.width,
                         params.destination.height};
    // May change source, which from here on is in the pixels of the chosen level.
    const Prepared chosen = Prepare(sprite, params, source, dest.w, dest.h);
    if (!chosen.texture) return;
    // The software renderer draws whole pixels: it truncates the destination.
    const int destW = static_cast<int>(dest.w), destH = static_cast<int>(dest.h);
    const bool scaled = destW != source.w || destH != source.h;
    const bool turned = params.angleDegrees != 0 || params.flipX || params.flipY;
    if (surface && turned && source.w > 0 && source.h > 0) {
        // Turning is the costly part of SDL's software drawing: what stands still at an angle is
        // turned once into a copy; what keeps turning is drawn directly.
        if (DrawTurned(chosen.texture, chosen.owner->id, chosen.level, chosen.owner->opaque, source, destW,
                       destH, params))
            return;
        // No copy was to be had, so the turned picture goes straight to the frame.
        ClearNow();
        Copy(renderer, chosen.texture, source, dest, params);
        return;
    }
    // A copy pays off when it saves scaling or tinting, or when it can be blended by this class
    // instead of SDL. Other draws go straight through below.
    if (software && source.w > 0 && source.h > 0 &&
        (scaled || TintBytes(params.tint) != 0xFFFFFFFFu || BlendsItself(params))) {
        SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
        // Prepare has just set the mode. It belongs in the key because the two filters give
        // different pixels.
        SDL_GetTextureScaleMode(chosen.texture, &scaleMode);
        PreparedKey key;
        // Holds what shapes the copy's pixels; DrawPrepared puts the tint into the last word. The
        // position and the blend mode are left out, so one copy serves them all.
        key.v = {kScaledCopy,
                 static_cast<int32_t>(chosen.owner->id),
                 static_cast<int32_t>(chosen.owner->id >> 32),
                 static_cast<int32_t>(chosen.level),
                 static_cast<int32_t>(scaleMode),
                 source.x,
                 source.y,
                 source.w,
                 source.h,
                 destW,
                 destH};
        if (DrawPrepared(key, destW, destH, scaled, chosen.texture, chosen.owner->opaque, scaleMode, params,
                         [&] { SDL_RenderCopy(renderer, chosen.texture, &source, nullptr); }))
            return;
    }
    ClearNow();
    Copy(renderer, chosen.texture, source, dest, params);
}

// BlendCopy lays upright rows into the surface, so it can neither turn nor mirror, and needs a
// surface to write to.
bool SdlRenderer::BlendsItself(const DrawSpriteParams& params) const {
    return surface && params.angleDegrees == 0 && !params.flipX && !params.flipY;
}

// Draws a turned or mirrored picture from a copy that already contains the turn and the tint.
// Returns false when there is no usable copy, and the caller then draws directly.
bool SdlRenderer::DrawTurned(SDL_Texture* source, uint64_t id, size_t level, bool opaque, SDL_Rect region,
                             int destW, int destH, const DrawSpriteParams& params) {
    if (destW <= 0 || destH <= 0 || destW * destH < kSmallestCopyArea) return false;
    // Room for the picture turned either way about its centre, and a pixel of SDL's rounding.
    const double radians = params.angleDegrees * 3.14159265358979323846 / 180;
    // The absolute sine and cosine give the box around the turned picture. 100 x 40 at 30 degrees
    // about its middle reaches 55.3 sideways and 44.3 up and down, margin included, so the copy is
    // 112 x 90 with the unturned picture placed at (6, 25).
    const double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
    const double cx = params.center.x, cy = params.center.y;
    // The farther side from the centre counts, so a centre away from the middle still leaves
    // enough room.
    const double reachX = std::max(cx, destW - cx), reachY = std::max(cy, destH - cy);
    const double halfW = c * reachX + s * reachY + 2, halfH = s * reachX + c * reachY + 2;
    const int left = static_cast<int>(std::ceil(halfW - cx)), top = static_cast<int>(std::ceil(halfH - cy));
    const int width = left + static_cast<int>(std::ceil(cx + halfW)),
              height = top + static_cast<int>(std::ceil(cy + halfH));
    if (width > kLargestCopySide || height > kLargestCopySide) return false;
    // The key is made of integers. Copying the bits keeps angles apart that would become the same
    // number when converted.
    auto bits = [](float v) {
        int32_t out;
        std::memcpy(&out, &v, sizeof out);
        return out;
    };
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(source, &scaleMode);
    const uint32_t tint = TintBytes(params.tint);
    PreparedKey key;
    key.v = {kTurnedCopy,
             static_cast<int32_t>(id),
             static_cast<int32_t>(id >> 32),
             static_cast<int32_t>(level),
             static_cast<int32_t>(scaleMode),
             region.x,
             region.y,
             region.w,
             region.h,
             destW,
             destH,
             bits(params.angleDegrees),
             bits(params.center.x),
             bits(params.center.y),
             static_cast<int32_t>(Flip(params)),
             static_cast<int32_t>(tint)};
    // The source texture still carries the tint that Prepare set, so the tint ends up in the copy,
    // and therefore in the key.
    auto* copy = copies.Get(key, static_cast<size_t>(width) * height, [&] {
        // Blended over a clear copy, SDL leaves the turned pixels premultiplied: colour times
        // alpha, and the alpha itself.
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_BLEND);
        DrawSpriteParams local = params;
        local.destination = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(destW),
                             static_cast<float>(destH)};
        auto made = MakeCopy(width, height, true, [&] {
            Copy(renderer, source, region,
                 SDL_FRect{local.destination.x, local.destination.y, local.destination.width,
                           local.destination.height},
                 local);
        });
        // Making the copy changed the source's blend mode. It is put back in case the caller has
        // to draw the texture directly.
        SetLook(source, params, opaque);
        return made ? std::optional(made) : std::nullopt;
    });
    // Without pixels there is nothing for BlendCopy to use. With them, the copy is laid down
    // shifted by left and top, so that the picture inside lands on its destination.
    if (!copy || (*copy)->premultiplied.empty()) return false;
    // SDL truncates the destination to whole pixels before turning.
    BlendCopy(**copy, static_cast<int>(params.destination.x) - left,
              static_cast<int>(params.destination.y) - top, params.blend);
    return true;
}

// Draws from a copy made by draw, looking first for one with the tint in its pixels and then for
// an untinted one. The key is taken by value because its last word changes between the two.
// Returns false when there is no usable copy, leaving the frame for the caller to draw.
template <class Draw>
bool SdlRenderer::DrawPrepared(PreparedKey key, int width, int height, bool scaled, SDL_Texture* source,
                               bool opaque, int scaleMode, const DrawSpriteParams& params, Draw&& draw) {
    // The area must reach 1024 pixels: 32 x 32 is copied, 31 x 33 with its 1023 is not.
    if (width <= 0 || height <= 0 || width > kLargestCopySide || height > kLargestCopySide ||
        width * height < kSmallestCopyArea)
        return false;
    const size_t pixels = static_cast<size_t>(width) * height;
    // Blending is off while the copy is made, so it receives the tinted colour and the alpha
    // unmixed, not premultiplied. SetLook then restores the source for a direct draw.
    auto make = [&](uint32_t tint) {
        SDL_SetTextureColorMod(source, tint >> 24, (tint >> 16) & 0xFF, (tint >> 8) & 0xFF);
        SDL_SetTextureAlphaMod(source, tint & 0xFF);
        SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
        auto copy = MakeCopy(width, height, false, draw);
        SetLook(source, params, opaque);
        return copy ? std::optional(copy) : std::nullopt;
    };
    const uint32_t tint = TintBytes(params.tint);
    key.v.back() = static_cast<int32_t>(tint);
    auto* copy = copies.Get(key, pixels, [&] { return make(tint); });
    // A tint that changes all the time has a new key each time, while the untinted key stays the
    // same and its copy can be reused. Without scaling, such a copy would only repeat the source's
    // pixels.
    if (!copy && scaled && tint != 0xFFFFFFFFu) {
        key.v.back() = static_cast<int32_t>(0xFFFFFFFFu);
        copy = copies.Get(key, pixels, [&] { return make(0xFFFFFFFFu); });
    }
    if (!copy) return false;
    // The last word still holds the tint only if the first lookup succeeded, or if the tint is
    // plain white.
    const bool tintInside = key.v.back() == static_cast<int32_t>(tint);
    const SdlPreparedCopy& prepared = **copy;
    const SDL_FRect dest{params.destination.x, params.destination.y, static_cast<float>(width),
                         static_cast<float>(height)};
    if (BlendsItself(params) && !prepared.premultiplied.empty()) {
        // BlendCopy wants alpha in the top byte, so the tint is turned round: 0xFF800040 becomes
        // 0x40FF8000.
        BlendCopy(prepared, static_cast<int>(dest.x), static_cast<int>(dest.y), params.blend,
                  tintInside ? 0xFFFFFFFFu : ((tint & 0xFFu) << 24) | (tint >> 8));
        return true;
    }
    // A copy that gave up its texture for its pixels cannot be drawn by SDL.
    if (!prepared.texture) return false;
    SetCopyLook(prepared, tintInside, params, opaque, scaleMode);
    const SDL_Rect whole{0, 0, width, height};
    ClearNow();
    Copy(renderer, prepared.texture.get(), whole, dest, params);
    return true;
}

// Runs draw with a new transparent texture as the target and returns the result, or null if SDL
// cannot provide the target. The flag premultiplied says that draw already leaves colour times
// alpha, so it must not be multiplied again.
template <class Draw>
std::shared_ptr<SdlPreparedCopy> SdlRenderer::MakeCopy(int width, int height, bool premultiplied,
                                                       Draw&& draw) {
    SDL_Texture* texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return nullptr;
    ClearNow();  // the clear is for the frame, not for the copy
    auto copy = std::make_shared<SdlPreparedCopy>();
    // Owned from here on, so the return below does not leak it.
    copy->texture = std::shared_ptr<SDL_Texture>(texture, SDL_DestroyTexture);
    copy->width = width;
    copy->height = height;
    if (SDL_SetRenderTarget(renderer, texture) != 0) return nullptr;
    // The target starts with undefined contents; parts that draw does not cover must be fully
    // transparent.
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    draw();
    if (surface) {
        copy->premultiplied.resize(static_cast<size_t>(width) * height);
        // Reads from the current target, so it has to happen before the frame is the target again.
        if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, copy->premultiplied.data(),
                                 width * 4) == 0) {
            // The rows lie next to each other without padding, so the whole picture is treated as
            // one long row.
            if (!premultiplied) BlendRows::PremultiplyRow(copy->premultiplied.data(), width * height);
            FindRuns(*copy);
        } else {
            // Empty pixels mark the failure, and the texture is then kept.
            copy->premultiplied.clear();
        }
    }
    // Back to the frame; SDL brings back its clip rectangle.
    SDL_SetRenderTarget(renderer, nullptr);
    if (!copy->premultiplied.empty()) copy->texture.reset();
    return copy;
}

// Needs the surface and a y inside the frame. The pitch counts bytes and may be larger than the
// row, so the step is made before the cast to pixels.
uint32_t* SdlRenderer::FrameRow(int y) const {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) +
                                       static_cast<size_t>(y) * surface->pitch);
}

// Lays a copy into the frame's surface with its top left corner at (x, y), clipped, run by run.
// The tint has alpha in the top byte; plain white means none.
void SdlRenderer::BlendCopy(const SdlPreparedCopy& copy, int x, int y, BlendMode blend, uint32_t tint) {
    const PixelBox box = FrameClip();
    const bool tinted = tint != 0xFFFFFFFFu;
    // Pixels may be overwritten only if nothing of the background can show: an opaque copy,
    // ordinary blending and no tint.
    const bool copies = copy.opaque && blend == BlendMode::Alpha && !tinted;
    // The held clear is dropped only when the copy overwrites every pixel of the frame and no clip
    // holds it back; otherwise ClearNow carries it out.
    if (pendingClear && copies && x <= 0 && y <= 0 && x + copy.width >= surface->w &&
        y + copy.height >= surface->h && box.x0 == 0 && box.y0 == 0 && box.x1 == surface->w &&
        box.y1 == surface->h)
        pendingClear.reset();
    ClearNow();
    // What SDL has queued lands first.
    SDL_RenderFlush(renderer);
    const int y0 = std::max(y, box.y0), y1 = std::min(y + copy.height, box.y1);
    for (int row = y0; row < y1; ++row) {
        const int sy = row - y;
        uint32_t* dst = FrameRow(row);
        const uint32_t* src = copy.premultiplied.data() + static_cast<size_t>(sy) * copy.width;
        for (int r = copy.rowRuns[sy]; r < copy.rowRuns[sy + 1]; ++r) {
            // With x at -5, a run [0, 20) is cut to frame columns 0 to 15, and reading starts 5
            // pixels into the copy's row.
            const int x0 = std::max(x + copy.runs[r].x0, box.x0), x1 = std::min(x + copy.runs[r].x1, box.x1);
            if (x0 >= x1) continue;
            const uint32_t* from = src + (x0 - x);
            if (tinted) {
                // The copy is reused by later draws, so tinting goes to a scratch row that keeps
                // its memory between calls.
                tintedRow.resize(static_cast<size_t>(x1 - x0));
                BlendRows::Modulate(tintedRow.data(), from, x1 - x0, tint);
                from = tintedRow.data();
            }
            if (copies)
                std::copy(from, from + (x1 - x0), dst + x0);
            else if (blend == BlendMode::Additive)
                BlendRows::Add(dst + x0, from, x1 - x0);
            else
                BlendRows::Over(dst + x0, from, x1 - x0);
        }
    }
}

// Cuts the sprite into three columns and three rows, keeps the corners at the border scale and
// stretches the rest. The pieces are drawn upright, whatever angle params holds.
void SdlRenderer::DrawNineSlice(const Sprite& sprite, const DrawSpriteParams& params) {
    // The slices come from the full-size level: borders are drawn near their own size.
    SDL_Rect whole{0, 0, 0, 0};
    // The zero sizes keep Prepare at level 0, where the border widths are in the texture's own
    // pixels.
    const Prepared chosen = Prepare(sprite, params, whole, 0, 0);
    if (!chosen.texture) return;
    SDL_Texture* texture = chosen.texture;
    // Edges and middle stretch along flat colour, where the nearest pixel is as good as a blend.
    if (software) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    const Rect& r = sprite.region;
    const Rect& d = params.destination;
    // Borders shrink together when the destination is smaller than both of them.
    float scale = params.borderScale;
    // Borders of 30 and 30 need 60; on a destination 40 wide the scale drops to two thirds and
    // each border takes 20. The height is worked out from the original borderScale, and the
    // smaller scale wins, so corners keep their shape.
    const float needW = (sprite.borderLeft + sprite.borderRight) * scale;
    const float needH = (sprite.borderTop + sprite.borderBottom) * scale;
    if (needW > d.width && needW > 0) scale *= d.width / needW;
    if (needH > d.height && needH > 0) scale = std::min(scale, params.borderScale * d.height / needH);
    // Four cut lines for three columns: piece i runs from entry i to entry i + 1, and dx and dy
    // follow the same pattern.
    const int sx[4] = {static_cast<int>(r.x), static_cast<int>(r.x + sprite.borderLeft),
                       static_cast<int>(r.x + r.width - sprite.borderRight), static_cast<int>(r.x + r.width)};
    const int sy[4] = {static_cast<int>(r.y), static_cast<int>(r.y + sprite.borderTop),
                       static_cast<int>(r.y + r.height - sprite.borderBottom),
                       static_cast<int>(r.y + r.height)};
    // Whole-pixel seams: pieces rounded on their own would overlap or leave a gap of a pixel.
    float dx[4] = {d.x, d.x + sprite.borderLeft * scale, d.x + d.width - sprite.borderRight * scale,
                   d.x + d.width};
    float dy[4] = {d.y, d.y + sprite.borderTop * scale, d.y + d.height - sprite.borderBottom * scale,
                   d.y + d.height};
    // Neighbouring pieces use the same rounded edge, so they meet exactly.
    for (float& v : dx) v = std::round(v);
    for (float& v : dy) v = std::round(v);
    auto drawPieces = [&](float x0, float y0) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const SDL_Rect source{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
                const SDL_FRect dest{dx[col] - x0, dy[row] - y0, dx[col + 1] - dx[col],
                                     dy[row + 1] - dy[row]};
                // A sprite with a border on some sides only has empty rows or columns, which are
                // passed over.
                if (source.w > 0 && source.h > 0 && dest.w > 0 && dest.h > 0)
                    SDL_RenderCopyF(renderer, texture, &source, &dest);
            }
        }
    };
    const int width = static_cast<int>(dx[3] - dx[0]), height = static_cast<int>(dy[3] - dy[0]);
    if (software) {
        // The pieces do not overlap, so blending them once put together is blending each.
        PreparedKey key;
        // Destination edges are stored relative to the first one, so the copy can be reused
        // wherever the panel moves.
        key.v = {kNineSliceCopy,
                 static_cast<int32_t>(chosen.owner->id),
                 static_cast<int32_t>(chosen.owner->id >> 32),
                 sx[0],
                 sx[1],
                 sx[2],
                 sx[3],
                 sy[0],
                 sy[1],
                 sy[2],
                 sy[3],
                 static_cast<int32_t>(dx[1] - dx[0]),
                 static_cast<int32_t>(dx[2] - dx[0]),
                 width,
                 static_cast<int32_t>(dy[1] - dy[0]),
                 static_cast<int32_t>(dy[2] - dy[0]),
                 height};
        // The copy is drawn as one upright picture at the rounded place, to match what drawPieces
        // puts into the frame.
        DrawSpriteParams whole = params;
        whole.destination = {dx[0], dy[0], static_cast<float>(width), static_cast<float>(height)};
        whole.angleDegrees = 0;
        whole.flipX = whole.flipY = false;
        // Passing true for scaled allows an untinted copy to stand in, so a panel whose tint
        // changes can still use one. The pieces are shifted by dx[0] and dy[0] to start at the
        // copy's corner.
        if (DrawPrepared(key, width, height, true, texture, chosen.owner->opaque, SDL_ScaleModeNearest, whole,
                         [&] { drawPieces(dx[0], dy[0]); }))
            return;
    }
    ClearNow();
    drawPieces(0, 0);
}

void SdlRenderer::FillRect(Rect destination, Color color) {
    const Uint8 alpha = ToByte(color.a);
    const int w = static_cast<int>(destination.width), h = static_cast<int>(destination.height);
    // Offscreen, translucent fills are blended here; opaque ones, and all fills in a window, go to
    // SDL below.
    if (surface && alpha < 255 && w > 0 && h > 0) {
        // Nothing to draw, so a held clear can stay held.
        if (alpha == 0) return;
        ClearNow();
        // SDL queues its draws. They must reach the surface before it is written directly, or they
        // would land on top of this later fill.
        SDL_RenderFlush(renderer);
        // FillOver takes colour already multiplied by alpha; doing it once here serves every row.
        const uint32_t premultiplied =
            BlendRows::Premultiply((uint32_t{alpha} << 24) | (uint32_t{ToByte(color.r)} << 16) |
                                   (uint32_t{ToByte(color.g)} << 8) | ToByte(color.b));
        const PixelBox box = FrameClip();
        // Whole pixels, as SDL draws them: the rectangle is truncated.
        const int x = static_cast<int>(destination.x), y = static_cast<int>(destination.y);
        const int x0 = std::max(x, box.x0), x1 = std::min(x + w, box.x1);
        for (int row = std::max(y, box.y0); row < std::min(y + h, box.y1) && x0 < x1; ++row)
            BlendRows::FillOver(FrameRow(row) + x0, premultiplied, x1 - x0);
        return;
    }
    ClearNow();
    SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    const SDL_FRect rect{destination.x, destination.y, destination.width, destination.height};
    SDL_RenderFillRectF(renderer, &rect);
}

void SdlRenderer::SetClip(std::optional<Rect> clip) {
    // Kept as well as passed to SDL, because SDL's clip does not hold back what this class writes
    // into the surface itself.
    this->clip = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    // Position rounds down and size rounds up. FrameClip has to follow any change made here.
    const SDL_Rect rect{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                        static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
    SDL_RenderSetClipRect(renderer, &rect);
}

// Carries out a held clear first, so a frame on which nothing was drawn reads as the clear colour.
// In a window, read before Present, as SDL does not promise the contents afterwards.
ArtImage SdlRenderer::ReadFrame() {
    ClearNow();
    ArtImage frame;
    frame.width = Width();
    frame.height = Height();
    frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
    if (frame.pixels.empty() || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                                     frame.pixels.data(), frame.width * 4) != 0) {
        Log::Error(std::string("RENDER: cannot read the frame: ") + SDL_GetError());
        return {};
    }
    // A screenshot is of the opaque screen, whatever alpha the clear left behind.
    for (uint32_t& pixel : frame.pixels) pixel |= 0xFF000000u;
    return frame;
}

bool SdlRenderer::SaveScreenshot(const std::string& pngPath) {
    ArtImage frame = ReadFrame();
    if (frame.pixels.empty()) return false;
    // The surface borrows the frame's pixels without copying them, so frame must live until the
    // surface is freed.
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormatFrom(frame.pixels.data(), frame.width, frame.height, 32,
                                                           frame.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!shot) {
        Log::Error(std::string("RENDER: cannot save a screenshot: ") + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(shot, pngPath.c_str()) == 0;
    if (!ok) Log::Error("RENDER: cannot write " + pngPath + ": " + IMG_GetError());
    SDL_FreeSurface(shot);
    return ok;
}

// A frame without any draws still has to show its clear colour. The copies learn that the frame is
// over only after its last draw.
void SdlRenderer::Present() {
    ClearNow();
    SDL_RenderPresent(renderer);
    copies.EndFrame();
}

}  // namespace nuxa
