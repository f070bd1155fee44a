/*
 * Draws sprites, rectangles and clears through an SDL_Renderer and reads the finished frame back
 * for screenshots. A sprite draw settles which part of the picture it needs, then goes on to
 * DrawRegion or DrawNineSlice; Prepare picks the texture level and sets its look, and Copy or
 * DrawPieces issues the SDL calls. Clears are held in pendingClear until something needs them, so
 * code that touches the frame must call ClearNow first. The renderer and its textures share an
 * alive flag, which lets a texture outlive the renderer.
 */
#include "engine/platform/sdl_SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/platform/Log.h"
#include "engine/render/ImageLevels.h"
#include "engine/render/Sprites.h"

namespace nuxa {
namespace {

// Owns one SDL texture per level: levels[0] is the full picture and each further one is half the
// size of the one before, which is what the shifts in Prepare count on.
class SdlTexture : public Texture {
public:
    SdlTexture(std::vector<SDL_Texture*> levels, bool opaque, std::shared_ptr<bool> rendererAlive)
        : levels(std::move(levels)), opaque(opaque), rendererAlive(std::move(rendererAlive)) {}
    ~SdlTexture() override {
        // SDL_DestroyRenderer has already freed the textures of its renderer, so destroying them
        // again here would touch freed memory.
        if (!*rendererAlive) return;
        for (SDL_Texture* level : levels) SDL_DestroyTexture(level);
    }
    std::vector<SDL_Texture*> levels;
    bool opaque;
    // Unlike an address, a number is not handed out again after the texture is gone, so anything
    // remembered under it cannot be mistaken for a later texture.
    const uint64_t id = ++lastId;

private:
    // A plain counter without locking, so textures have to be created on one thread.
    static inline uint64_t lastId = 0;
    // Held jointly with the renderer, so the flag can still be read after the renderer object is
    // gone.
    std::shared_ptr<bool> rendererAlive;
};

}  // namespace

// Clamps first, so tints beyond 0 to 1 do not wrap around in the byte. Halves round up: 0.5 gives
// 127.5 and so 128.
uint8_t SdlRenderer::ToByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
}

int SdlRenderer::FlipOf(const DrawSpriteParams& params) {
    int flip = SDL_FLIP_NONE;
    if (params.flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (params.flipY) flip |= SDL_FLIP_VERTICAL;
    return flip;
}

// SDL's default for filled shapes is to overwrite; blending lets FillRect honour the alpha of its
// colour.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer(renderer) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    DestroyRenderer();
}

// The flag is cleared for textures that are released later. Setting the pointer to null makes a
// second call harmless, such as the destructor's after an earlier explicit one.
void SdlRenderer::DestroyRenderer() {
    *alive = false;
    if (renderer) SDL_DestroyRenderer(renderer);
    renderer = nullptr;
}

// Measured in output pixels, not window units; if SDL cannot tell, the result is 0.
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
    return CreateTextureWithLevels(image,
                                   UsesSmallerLevels() ? SmallerLevels(image) : std::vector<ArtImage>{});
}

std::shared_ptr<Texture> SdlRenderer::CreateTextureWithLevels(const ArtImage& image,
                                                              std::vector<ArtImage> smallerLevels) {
    // The upload below reads width x height words from the vector, so a mismatch would run past
    // its end. The product is taken in size_t because two large ints could overflow.
    if (image.width <= 0 || image.height <= 0 ||
        image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height)) {
        Log::Error("RENDER: a picture of " + std::to_string(image.width) + " x " +
                   std::to_string(image.height) + " has no matching pixels");
        return nullptr;
    }
    // One pixel with less than full alpha makes the whole picture count as not opaque, and SetLook
    // then keeps blending on.
    const bool opaque =
        std::all_of(image.pixels.begin(), image.pixels.end(), [](uint32_t p) { return (p >> 24) == 0xFF; });
    // Levels handed in by the caller are dropped too when the renderer does not use them. A single
    // level also keeps Prepare on smooth scaling.
    if (!UsesSmallerLevels()) smallerLevels.clear();
    std::vector<SDL_Texture*> levels;
    // Index 0 is the picture itself and index i is smallerLevels[i - 1], hence the <= in the
    // condition.
    for (size_t i = 0; i <= smallerLevels.size(); ++i) {
        const ArtImage& level = i == 0 ? image : smallerLevels[i - 1];
        // 0xAARRGGBB words are SDL's ARGB8888 on every byte order.
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                                 level.width, level.height);
        if (!texture) {
            Log::Error(std::string("RENDER: cannot create a texture: ") + SDL_GetError());
            // A texture is made with all its levels or not at all, so those created so far are
            // released.
            for (SDL_Texture* t : levels) SDL_DestroyTexture(t);
            return nullptr;
        }
        SDL_UpdateTexture(texture, nullptr, level.pixels.data(), level.width * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        levels.push_back(texture);
    }
    auto result = std::make_shared<SdlTexture>(std::move(levels), opaque, alive);
    // The size reported is that of the full picture, whichever level a draw ends up using.
    result->width = image.width;
    result->height = image.height;
    return result;
}

// Tint, alpha and blending are state of the SDL texture and stay from the last draw, so they are
// set anew for each one.
void SdlRenderer::SetLook(SDL_Texture* texture, const DrawSpriteParams& params, bool opaque) {
    SDL_SetTextureColorMod(texture, ToByte(params.tint.r), ToByte(params.tint.g), ToByte(params.tint.b));
    SDL_SetTextureAlphaMod(texture, ToByte(params.tint.a));
    SDL_BlendMode blend = params.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    // With full alpha in both picture and tint, blending gives the same pixels as overwriting,
    // which is cheaper.
    if (blend == SDL_BLENDMODE_BLEND && opaque && params.tint.a >= 1) blend = SDL_BLENDMODE_NONE;
    SDL_SetTextureBlendMode(texture, blend);
}

// Picks the smallest level that still covers the destination in both directions and rewrites
// source to match it. A 256 x 256 source drawn at 60 x 60 passes 128 and 64 but stops before 32,
// so level 2 is used with a 64 x 64 source.
SdlRenderer::Chosen SdlRenderer::Prepare(const Sprite& sprite, const DrawSpriteParams& params,
                                         SDL_Rect& source, float destW, float destH) {
    // A picture of the art kit is drawn and becomes a texture when first shown.
    auto* texture = dynamic_cast<SdlTexture*>(Sprites::TextureOf(sprite));
    // The cast gives null for a sprite without a texture and for a texture of another kind; the
    // caller gets an empty Chosen.
    if (!texture) return {};
    size_t level = 0;
    // Without the checks for a positive size, an empty destination would walk down to the last
    // level, as any width is at least 0.
    while (destW > 0 && destH > 0 && level + 1 < texture->levels.size() &&
           (source.w >> (level + 1)) >= destW && (source.h >> (level + 1)) >= destH)
        ++level;
    SDL_Texture* chosen = texture->levels[level];
    // The offset shrinks with the size, because the whole picture was halved: a region at x = 100
    // starts at 25 in level 2.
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
    return {chosen, level, texture->id, texture->opaque};
}

void SdlRenderer::Copy(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest,
                       const DrawSpriteParams& params) {
    // Empty or negative sizes, as a part with swapped edges would give, draw nothing.
    if (dest.w <= 0 || dest.h <= 0 || source.w <= 0 || source.h <= 0) return;
    const auto flip = static_cast<SDL_RendererFlip>(FlipOf(params));
    if (params.angleDegrees == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer, texture, &source, &dest);
    } else {
        // SDL takes the pivot relative to the top left corner of the destination, not of the
        // frame.
        const SDL_FPoint center{params.center.x, params.center.y};
        SDL_RenderCopyExF(renderer, texture, &source, &dest, params.angleDegrees, &center, flip);
    }
}

// A second clear before any drawing simply replaces the held colour.
void SdlRenderer::Clear(Color color) {
    // Held back: a first draw that covers the frame with opaque pixels makes it unneeded.
    pendingClear = color;
}

// Does nothing when no clear is held. It must come before the first drawing that does not cover
// the frame, or the late clear would wipe that drawing out. SDL clears the whole target whatever
// the clip is.
void SdlRenderer::ClearNow() {
    if (!pendingClear) return;
    const Color color = *pendingClear;
    pendingClear.reset();
    SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(renderer);
}

void SdlRenderer::DrawSprite(const Sprite& sprite, const DrawSpriteParams& params) {
    // A sprite without borders has nothing to slice and is stretched whole, even when slicing is
    // asked for.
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
    // Fractions outside the picture are cut off, so a part cannot reach into a neighbouring region
    // of the same texture.
    u0 = std::clamp(u0, 0.0f, 1.0f), u1 = std::clamp(u1, 0.0f, 1.0f);
    v0 = std::clamp(v0, 0.0f, 1.0f), v1 = std::clamp(v1, 0.0f, 1.0f);
    const Rect& r = sprite.region;
    // v counts from the bottom of the picture, texture rows from the top.
    const int x0 = static_cast<int>(std::lround(r.x + u0 * r.width)),
              x1 = static_cast<int>(std::lround(r.x + u1 * r.width));
    // For a region 100 high at y = 0, v from 0 to 0.25 gives rows 75 to 100, the bottom quarter.
    // Edges are rounded instead of sizes, so parts that share a fraction meet without a gap.
    const int y0 = static_cast<int>(std::lround(r.y + (1 - v1) * r.height));
    const int y1 = static_cast<int>(std::lround(r.y + (1 - v0) * r.height));
    DrawRegion(sprite, SDL_Rect{x0, y0, x1 - x0, y1 - y0}, params);
}

// Finds four cut lines per axis, in the texture and on the screen; piece i lies between lines i
// and i + 1. With borders of 20 and 20 at scale 1 in a width of 30, the scale falls to 0.75, each
// border takes 15 and the middle is left with 0.
SdlRenderer::NineSlice SdlRenderer::LayOut(const Sprite& sprite, const DrawSpriteParams& params) {
    const Rect& r = sprite.region;
    const Rect& d = params.destination;
    // Borders shrink together when the destination is smaller than both of them.
    float scale = params.borderScale;
    const float needW = (sprite.borderLeft + sprite.borderRight) * scale;
    const float needH = (sprite.borderTop + sprite.borderBottom) * scale;
    if (needW > d.width && needW > 0) scale *= d.width / needW;
    // needH was worked out at the original scale, so the height's limit starts from that scale and
    // not from the one just reduced. The tighter axis wins: 0.75 from the width and 0.5 from the
    // height give 0.5.
    if (needH > d.height && needH > 0) scale = std::min(scale, params.borderScale * d.height / needH);
    NineSlice s{
        {static_cast<int>(r.x), static_cast<int>(r.x + sprite.borderLeft),
         static_cast<int>(r.x + r.width - sprite.borderRight), static_cast<int>(r.x + r.width)},
        {static_cast<int>(r.y), static_cast<int>(r.y + sprite.borderTop),
         static_cast<int>(r.y + r.height - sprite.borderBottom), static_cast<int>(r.y + r.height)},
        {d.x, d.x + sprite.borderLeft * scale, d.x + d.width - sprite.borderRight * scale, d.x + d.width},
        {d.y, d.y + sprite.borderTop * scale, d.y + d.height - sprite.borderBottom * scale, d.y + d.height}};
    // Whole-pixel seams: pieces rounded on their own would overlap or leave a gap of a pixel.
    for (float& v : s.dx) v = std::round(v);
    for (float& v : s.dy) v = std::round(v);
    return s;
}

// x0 and y0 are taken off each position, so the same layout can be drawn into a target whose
// corner lies at that point of the frame. The texture needs its look set beforehand.
void SdlRenderer::DrawPieces(SDL_Texture* texture, const NineSlice& s, float x0, float y0) {
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const SDL_Rect source{s.sx[col], s.sy[row], s.sx[col + 1] - s.sx[col], s.sy[row + 1] - s.sy[row]};
            const SDL_FRect dest{s.dx[col] - x0, s.dy[row] - y0, s.dx[col + 1] - s.dx[col],
                                 s.dy[row + 1] - s.dy[row]};
            // Pieces are empty where a border is 0 or where shrunken borders leave no middle.
            if (source.w > 0 && source.h > 0 && dest.w > 0 && dest.h > 0)
                SDL_RenderCopyF(renderer, texture, &source, &dest);
        }
    }
}

void SdlRenderer::FillRect(Rect destination, Color color) {
    // A clear still held would otherwise be carried out later, on top of this rectangle.
    ClearNow();
    SDL_SetRenderDrawColor(renderer, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    const SDL_FRect rect{destination.x, destination.y, destination.width, destination.height};
    SDL_RenderFillRectF(renderer, &rect);
}

void SdlRenderer::SetClip(std::optional<Rect> clip) {
    this->clip = clip;
    if (!clip) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    const SDL_Rect rect{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                        static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
    SDL_RenderSetClipRect(renderer, &rect);
}

ArtImage SdlRenderer::ReadFrame() {
    // Makes a frame that was cleared but not drawn on read back in its clear colour.
    ClearNow();
    ArtImage frame;
    frame.width = Width();
    frame.height = Height();
    frame.pixels.resize(static_cast<size_t>(frame.width) * frame.height);
    // A frame of zero size fails here before SDL is asked for anything; callers recognise failure
    // by the empty picture.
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
    // The surface borrows the pixels of frame without copying them, so frame has to live until the
    // surface is freed, and freeing it leaves the pixels alone.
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

}  // namespace nuxa
