#include "engine/platform/sdl_SdlOffscreenRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/render/BlendRows.h"

namespace nuxa {

// A picture prepared as it is drawn: only its pixels, premultiplied, with the runs of each row
// that are not fully transparent (the rest is not blended at all), since the frame blends them
// itself and a texture would keep them twice.
struct SdlPreparedCopy {
    int width = 0, height = 0;
    bool opaque = false;
    std::vector<uint32_t> premultiplied;
    struct Run {
        int x0, x1;
    };
    std::vector<Run> runs;
    std::vector<int> rowRuns;  // row y has runs [rowRuns[y], rowRuns[y + 1])
};

namespace {

// Kinds of prepared copies, the first word of their keys.
enum : int32_t { kScaledCopy = 1, kNineSliceCopy = 2, kTurnedCopy = 3 };

// Smaller draws gain too little from a copy to be worth keeping one.
constexpr int kSmallestCopyArea = 1024;
constexpr int kLargestCopySide = 4096;

// A copy larger than the frame is mostly never shown (a flash or a glow grown past the screen's
// edges), and would keep megabytes for it; such a draw is drawn directly, clipped to the frame.
bool FitsTheFrame(const SDL_Surface* frame, int width, int height) {
    return frame && static_cast<int64_t>(width) * height <= static_cast<int64_t>(frame->w) * frame->h;
}
// A transparent gap in a row shorter than this is blended through rather than split around.
constexpr int kShortestSkip = 16;

void FindRuns(SdlPreparedCopy& copy) {
    copy.opaque = true;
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
                    if (gap == copy.width || gap - x >= kShortestSkip) break;
                    x = gap;
                }
            }
            copy.runs.push_back({start, end});
            x = end;
        }
        copy.rowRuns.push_back(static_cast<int>(copy.runs.size()));
        for (int i = 0; i < copy.width && copy.opaque; ++i) copy.opaque = (row[i] >> 24) == 0xFF;
    }
}

uint32_t* Row(const SDL_Surface& frame, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(frame.pixels) +
                                       static_cast<size_t>(y) * frame.pitch);
}

}  // namespace

// 0xRRGGBBAA, the order SDL's colour and alpha mods take.
uint32_t SdlOffscreenRenderer::TintBytes(Color tint) {
    return (uint32_t{ToByte(tint.r)} << 24) | (uint32_t{ToByte(tint.g)} << 16) |
           (uint32_t{ToByte(tint.b)} << 8) | ToByte(tint.a);
}

SdlOffscreenRenderer::SdlOffscreenRenderer(SDL_Renderer* renderer, SDL_Surface* ownedFrame,
                                           SDL_Window* window)
    : SdlRenderer(renderer), ownedFrame(ownedFrame), window(window) {}

SdlOffscreenRenderer::~SdlOffscreenRenderer() {
    copies.Clear();
    DestroyRenderer();  // before the frame it draws into
    if (ownedFrame) SDL_FreeSurface(ownedFrame);
}

std::unique_ptr<SdlOffscreenRenderer> SdlOffscreenRenderer::Create(int width, int height) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) {
        Log::Error(std::string("RENDER: cannot make an offscreen frame: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame);
    if (!renderer) {
        Log::Error(std::string("RENDER: cannot create the software renderer: ") + SDL_GetError());
        SDL_FreeSurface(frame);
        return nullptr;
    }
    return std::unique_ptr<SdlOffscreenRenderer>(new SdlOffscreenRenderer(renderer, frame, nullptr));
}

std::unique_ptr<SdlOffscreenRenderer> SdlOffscreenRenderer::ForWindowSurface(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // SDL's software renderer on a window draws into the window's surface and shows it when
    // presenting; the frames blended here go into that same surface.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        Log::Error(std::string("RENDER: cannot create the software renderer: ") + SDL_GetError());
        return nullptr;
    }
    const SDL_Surface* surface = SDL_GetWindowSurface(window);
    // Frames are blended as 0xAARRGGBB words; in a surface without alpha the top byte is unused.
    const Uint32 format = surface ? surface->format->format : Uint32{SDL_PIXELFORMAT_UNKNOWN};
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) {
        Log::Info(std::string("RENDER: the window's surface is ") + SDL_GetPixelFormatName(format) +
                  ", not 32-bit RGB: drawing with SDL alone");
        SDL_DestroyRenderer(renderer);
        return nullptr;
    }
    return std::unique_ptr<SdlOffscreenRenderer>(new SdlOffscreenRenderer(renderer, nullptr, window));
}

SDL_Surface* SdlOffscreenRenderer::Frame() const {
    // A window's surface is made anew when the window changes size.
    return window ? SDL_GetWindowSurface(window) : ownedFrame;
}

SdlOffscreenRenderer::PixelBox SdlOffscreenRenderer::FrameClip(const SDL_Surface& frame) const {
    PixelBox box{0, 0, frame.w, frame.h};
    if (clip) {
        const int x = static_cast<int>(std::floor(clip->x)), y = static_cast<int>(std::floor(clip->y));
        box.x0 = std::max(box.x0, x);
        box.y0 = std::max(box.y0, y);
        box.x1 = std::min(box.x1, x + static_cast<int>(std::ceil(clip->width)));
        box.y1 = std::min(box.y1, y + static_cast<int>(std::ceil(clip->height)));
    }
    return box;
}

void SdlOffscreenRenderer::DrawRegion(const Sprite& sprite, SDL_Rect source, const DrawSpriteParams& params) {
    const SDL_FRect dest{params.destination.x, params.destination.y, params.destination.width,
                         params.destination.height};
    const Chosen chosen = Prepare(sprite, params, source, dest.w, dest.h);
    if (!chosen.texture) return;
    // The software renderer draws whole pixels: it truncates the destination.
    const int destW = static_cast<int>(dest.w), destH = static_cast<int>(dest.h);
    const bool scaled = destW != source.w || destH != source.h;
    const bool turned = params.angleDegrees != 0 || params.flipX || params.flipY;
    if (turned && source.w > 0 && source.h > 0) {
        // Turning is the costly part of SDL's software drawing: what stands still at an angle is
        // turned once into a copy; what keeps turning is drawn directly.
        if (DrawTurned(chosen, source, destW, destH, params)) return;
    } else if (source.w > 0 && source.h > 0) {
        SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
        SDL_GetTextureScaleMode(chosen.texture, &scaleMode);
        PreparedKey key;
        key.v = {kScaledCopy,
                 static_cast<int32_t>(chosen.id),
                 static_cast<int32_t>(chosen.id >> 32),
                 static_cast<int32_t>(chosen.level),
                 static_cast<int32_t>(scaleMode),
                 source.x,
                 source.y,
                 source.w,
                 source.h,
                 destW,
                 destH};
        if (DrawPrepared(key, destW, destH, scaled, chosen, params,
                         [&] { SDL_RenderCopy(renderer, chosen.texture, &source, nullptr); }))
            return;
    }
    ClearNow();
    Copy(chosen.texture, source, dest, params);
}

bool SdlOffscreenRenderer::DrawTurned(const Chosen& chosen, SDL_Rect region, int destW, int destH,
                                      const DrawSpriteParams& params) {
    if (destW <= 0 || destH <= 0 || destW * destH < kSmallestCopyArea) return false;
    // Room for the picture turned either way about its centre, and a pixel of SDL's rounding.
    const double radians = params.angleDegrees * 3.14159265358979323846 / 180;
    const double c = std::fabs(std::cos(radians)), s = std::fabs(std::sin(radians));
    const double cx = params.center.x, cy = params.center.y;
    const double reachX = std::max(cx, destW - cx), reachY = std::max(cy, destH - cy);
    const double halfW = c * reachX + s * reachY + 2, halfH = s * reachX + c * reachY + 2;
    const int left = static_cast<int>(std::ceil(halfW - cx)), top = static_cast<int>(std::ceil(halfH - cy));
    const int width = left + static_cast<int>(std::ceil(cx + halfW)),
              height = top + static_cast<int>(std::ceil(cy + halfH));
    if (width > kLargestCopySide || height > kLargestCopySide || !FitsTheFrame(Frame(), width, height))
        return false;
    auto bits = [](float v) {
        int32_t out;
        std::memcpy(&out, &v, sizeof out);
        return out;
    };
    SDL_ScaleMode scaleMode = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(chosen.texture, &scaleMode);
    const uint32_t tint = TintBytes(params.tint);
    PreparedKey key;
    key.v = {kTurnedCopy,
             static_cast<int32_t>(chosen.id),
             static_cast<int32_t>(chosen.id >> 32),
             static_cast<int32_t>(chosen.level),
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
             static_cast<int32_t>(FlipOf(params)),
             static_cast<int32_t>(tint)};
    auto* copy = copies.Get(key, static_cast<size_t>(width) * height, [&] {
        // Blended over a clear copy, SDL leaves the turned pixels premultiplied: colour times
        // alpha, and the alpha itself.
        SDL_SetTextureBlendMode(chosen.texture, SDL_BLENDMODE_BLEND);
        DrawSpriteParams local = params;
        local.destination = {static_cast<float>(left), static_cast<float>(top), static_cast<float>(destW),
                             static_cast<float>(destH)};
        auto made = MakeCopy(width, height, true, [&] {
            Copy(chosen.texture, region,
                 SDL_FRect{local.destination.x, local.destination.y, local.destination.width,
                           local.destination.height},
                 local);
        });
        SetLook(chosen.texture, params, chosen.opaque);
        return made ? std::optional(made) : std::nullopt;
    });
    if (!copy) return false;
    // SDL truncates the destination to whole pixels before turning.
    BlendCopy(**copy, static_cast<int>(params.destination.x) - left,
              static_cast<int>(params.destination.y) - top, params.blend);
    return true;
}

template <class Draw>
bool SdlOffscreenRenderer::DrawPrepared(PreparedKey key, int width, int height, bool scaled,
                                        const Chosen& chosen, const DrawSpriteParams& params, Draw&& draw) {
    if (width <= 0 || height <= 0 || width > kLargestCopySide || height > kLargestCopySide ||
        width * height < kSmallestCopyArea || !FitsTheFrame(Frame(), width, height))
        return false;
    const size_t pixels = static_cast<size_t>(width) * height;
    auto make = [&](uint32_t tint) {
        SDL_SetTextureColorMod(chosen.texture, tint >> 24, (tint >> 16) & 0xFF, (tint >> 8) & 0xFF);
        SDL_SetTextureAlphaMod(chosen.texture, tint & 0xFF);
        SDL_SetTextureBlendMode(chosen.texture, SDL_BLENDMODE_NONE);
        auto copy = MakeCopy(width, height, false, draw);
        SetLook(chosen.texture, params, chosen.opaque);
        return copy ? std::optional(copy) : std::nullopt;
    };
    const uint32_t tint = TintBytes(params.tint);
    key.v.back() = static_cast<int32_t>(tint);
    auto* copy = copies.Get(key, pixels, [&] { return make(tint); });
    if (!copy && scaled && tint != 0xFFFFFFFFu) {
        key.v.back() = static_cast<int32_t>(0xFFFFFFFFu);
        copy = copies.Get(key, pixels, [&] { return make(0xFFFFFFFFu); });
    }
    if (!copy) return false;
    const bool tintInside = key.v.back() == static_cast<int32_t>(tint);
    BlendCopy(**copy, static_cast<int>(params.destination.x), static_cast<int>(params.destination.y),
              params.blend, tintInside ? 0xFFFFFFFFu : ((tint & 0xFFu) << 24) | (tint >> 8));
    return true;
}

template <class Draw>
std::shared_ptr<SdlPreparedCopy> SdlOffscreenRenderer::MakeCopy(int width, int height, bool premultiplied,
                                                                Draw&& draw) {
    std::unique_ptr<SDL_Texture, void (*)(SDL_Texture*)> target(
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height),
        SDL_DestroyTexture);
    if (!target) return nullptr;
    ClearNow();  // the clear is for the frame, not for the copy
    if (SDL_SetRenderTarget(renderer, target.get()) != 0) return nullptr;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    draw();
    auto copy = std::make_shared<SdlPreparedCopy>();
    copy->width = width;
    copy->height = height;
    copy->premultiplied.resize(static_cast<size_t>(width) * height);
    const bool read = SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           copy->premultiplied.data(), width * 4) == 0;
    // Back to the frame; SDL brings back its clip rectangle.
    SDL_SetRenderTarget(renderer, nullptr);
    if (!read) return nullptr;
    if (!premultiplied) BlendRows::PremultiplyRow(copy->premultiplied.data(), width * height);
    FindRuns(*copy);
    return copy;
}

void SdlOffscreenRenderer::BlendCopy(const SdlPreparedCopy& copy, int x, int y, BlendMode blend,
                                     uint32_t tint) {
    SDL_Surface* frame = Frame();
    if (!frame) return;
    const PixelBox box = FrameClip(*frame);
    const bool tinted = tint != 0xFFFFFFFFu;
    const bool copies = copy.opaque && blend == BlendMode::Alpha && !tinted;
    if (pendingClear && copies && x <= 0 && y <= 0 && x + copy.width >= frame->w &&
        y + copy.height >= frame->h && box.x0 == 0 && box.y0 == 0 && box.x1 == frame->w && box.y1 == frame->h)
        pendingClear.reset();
    ClearNow();
    // What SDL has queued lands first.
    SDL_RenderFlush(renderer);
    const int y0 = std::max(y, box.y0), y1 = std::min(y + copy.height, box.y1);
    for (int row = y0; row < y1; ++row) {
        const int sy = row - y;
        uint32_t* dst = Row(*frame, row);
        const uint32_t* src = copy.premultiplied.data() + static_cast<size_t>(sy) * copy.width;
        for (int r = copy.rowRuns[sy]; r < copy.rowRuns[sy + 1]; ++r) {
            const int x0 = std::max(x + copy.runs[r].x0, box.x0), x1 = std::min(x + copy.runs[r].x1, box.x1);
            if (x0 >= x1) continue;
            const uint32_t* from = src + (x0 - x);
            if (tinted) {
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

void SdlOffscreenRenderer::DrawNineSlice(const Sprite& sprite, const DrawSpriteParams& params) {
    // The slices come from the full-size level: borders are drawn near their own size.
    SDL_Rect whole{0, 0, 0, 0};
    const Chosen chosen = Prepare(sprite, params, whole, 0, 0);
    if (!chosen.texture) return;
    // Edges and middle stretch along flat colour, where the nearest pixel is as good as a blend.
    SDL_SetTextureScaleMode(chosen.texture, SDL_ScaleModeNearest);
    const NineSlice s = LayOut(sprite, params);
    const int width = s.Width(), height = s.Height();
    // The pieces do not overlap, so blending them once put together is blending each.
    PreparedKey key;
    key.v = {kNineSliceCopy,
             static_cast<int32_t>(chosen.id),
             static_cast<int32_t>(chosen.id >> 32),
             s.sx[0],
             s.sx[1],
             s.sx[2],
             s.sx[3],
             s.sy[0],
             s.sy[1],
             s.sy[2],
             s.sy[3],
             static_cast<int32_t>(s.dx[1] - s.dx[0]),
             static_cast<int32_t>(s.dx[2] - s.dx[0]),
             width,
             static_cast<int32_t>(s.dy[1] - s.dy[0]),
             static_cast<int32_t>(s.dy[2] - s.dy[0]),
             height};
    DrawSpriteParams placed = params;
    placed.destination = {s.dx[0], s.dy[0], static_cast<float>(width), static_cast<float>(height)};
    placed.angleDegrees = 0;
    placed.flipX = placed.flipY = false;
    if (DrawPrepared(key, width, height, true, chosen, placed,
                     [&] { DrawPieces(chosen.texture, s, s.dx[0], s.dy[0]); }))
        return;
    ClearNow();
    DrawPieces(chosen.texture, s, 0, 0);
}

void SdlOffscreenRenderer::FillRect(Rect destination, Color color) {
    const uint8_t alpha = ToByte(color.a);
    const int w = static_cast<int>(destination.width), h = static_cast<int>(destination.height);
    SDL_Surface* frame = alpha < 255 && w > 0 && h > 0 ? Frame() : nullptr;
    if (!frame) {
        SdlRenderer::FillRect(destination, color);
        return;
    }
    if (alpha == 0) return;
    ClearNow();
    SDL_RenderFlush(renderer);
    const uint32_t premultiplied =
        BlendRows::Premultiply((uint32_t{alpha} << 24) | (uint32_t{ToByte(color.r)} << 16) |
                               (uint32_t{ToByte(color.g)} << 8) | ToByte(color.b));
    const PixelBox box = FrameClip(*frame);
    // Whole pixels, as SDL draws them: the rectangle is truncated.
    const int x = static_cast<int>(destination.x), y = static_cast<int>(destination.y);
    const int x0 = std::max(x, box.x0), x1 = std::min(x + w, box.x1);
    for (int row = std::max(y, box.y0); row < std::min(y + h, box.y1) && x0 < x1; ++row)
        BlendRows::FillOver(Row(*frame, row) + x0, premultiplied, x1 - x0);
}

void SdlOffscreenRenderer::Present() {
    ClearNow();
    // Shows the window's surface; nothing to show for a frame of its own.
    SDL_RenderPresent(renderer);
    copies.EndFrame();
}

}  // namespace nuxa
