#include "engine/render/Sprites.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"
#include "engine/render/ImageLevels.h"
#include "engine/render/art/ArtKit.h"

namespace nuxa {
namespace {

// A picture drawn ahead (Preload) and not made a texture yet.
struct Drawn {
    ArtImage image;
    std::vector<ArtImage> levels;
};

struct SpriteCache {
    Renderer* renderer = nullptr;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    std::map<std::string, Drawn, std::less<>> drawn;
    std::set<std::string, std::less<>> missing;
};

SpriteCache& Cache() {
    static SpriteCache cache;
    return cache;
}

// Without pixels to show, a picture is drawn only for its size. Those sizes (no pixels kept)
// outlive Clear(), so a process that plays many headless runs draws each picture once.
std::map<std::string, ArtImage, std::less<>>& Measured() {
    static std::map<std::string, ArtImage, std::less<>> sizes;
    return sizes;
}

std::shared_ptr<Sprite> MakeSprite(Renderer* renderer, const ArtImage& image, std::vector<ArtImage> levels,
                                   std::string_view name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
    if (renderer) {
        sprite->texture = levels.empty() ? renderer->CreateTexture(image)
                                         : renderer->CreateTextureWithLevels(image, std::move(levels));
    }
    sprite->region = {0, 0, static_cast<float>(image.width), static_cast<float>(image.height)};
    // The art kit measures its pivot from the top left, sprites from the bottom left.
    sprite->pivot = {image.pivotX, 1.0f - image.pivotY};
    sprite->pixelsPerUnit = Sprites::kPixelsPerUnit;
    sprite->borderLeft = static_cast<float>(image.borderLeft);
    sprite->borderBottom = static_cast<float>(image.borderBottom);
    sprite->borderRight = static_cast<float>(image.borderRight);
    sprite->borderTop = static_cast<float>(image.borderTop);
    return sprite;
}

}  // namespace

void Sprites::SetRenderer(Renderer* renderer) {
    SpriteCache& cache = Cache();
    // Textures belong to the renderer that made them; drawn pictures may wait for the next one.
    if (cache.renderer != renderer) cache.sprites.clear();
    cache.renderer = renderer;
}

Renderer* Sprites::CurrentRenderer() {
    return Cache().renderer;
}

std::shared_ptr<Sprite> Sprites::Get(std::string_view name) {
    SpriteCache& cache = Cache();
    if (auto it = cache.sprites.find(name); it != cache.sprites.end()) return it->second;
    if (auto it = cache.drawn.find(name); it != cache.drawn.end()) {
        auto sprite = MakeSprite(cache.renderer, it->second.image, std::move(it->second.levels), name);
        cache.drawn.erase(it);
        cache.sprites.emplace(std::string(name), sprite);
        return sprite;
    }
    if (cache.missing.contains(name)) return nullptr;
    const bool sizesOnly = !cache.renderer || !cache.renderer->Draws();
    if (sizesOnly) {
        if (auto it = Measured().find(name); it != Measured().end()) {
            auto sprite = MakeSprite(cache.renderer, it->second, {}, name);
            cache.sprites.emplace(std::string(name), sprite);
            return sprite;
        }
    }
    try {
        ArtImage image = art::Draw(name);
        if (sizesOnly) {
            ArtImage size = image;
            size.pixels.clear();
            Measured().emplace(std::string(name), std::move(size));
        }
        auto sprite = MakeSprite(cache.renderer, image, {}, name);
        cache.sprites.emplace(std::string(name), sprite);
        return sprite;
    } catch (const std::exception& e) {
        cache.missing.emplace(name);
        Log::Error(std::string("RENDER: no sprite named \"") + std::string(name) + "\"");
        return nullptr;
    }
}

void Sprites::Preload() {
    SpriteCache& cache = Cache();
    // Without pixels to show, pictures are drawn when first asked for, only for their sizes.
    if (!cache.renderer || !cache.renderer->Draws()) return;
    std::vector<std::string> names;
    for (std::string& name : art::Names()) {
        if (!cache.sprites.contains(name) && !cache.drawn.contains(name)) names.push_back(std::move(name));
    }
    const bool withLevels = cache.renderer->UsesSmallerLevels();
    std::vector<Drawn> pictures(names.size());
    std::vector<std::string> failures(names.size());
    std::atomic<size_t> next = 0;
    auto work = [&] {
        for (size_t i = next++; i < names.size(); i = next++) {
            try {
                pictures[i].image = art::Draw(names[i]);
                if (withLevels) pictures[i].levels = SmallerLevels(pictures[i].image);
            } catch (const std::exception& e) {
                failures[i] = e.what();
            }
        }
    };
    const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    for (auto& thread : pool) thread.join();
    // Textures are made on the main thread when first used: the renderer is not thread-safe,
    // and uploading the whole kit would cost more than drawing it did.
    for (size_t i = 0; i < names.size(); ++i) {
        if (!failures[i].empty()) {
            // A picture that failed beside others gets one more try alone.
            Log::Warning("RENDER: the art kit failed on \"" + names[i] + "\" (" + failures[i] +
                         "), drawing it again");
            try {
                pictures[i].image = art::Draw(names[i]);
                if (withLevels) pictures[i].levels = SmallerLevels(pictures[i].image);
            } catch (const std::exception& e) {
                Log::Error("RENDER: the art kit cannot draw \"" + names[i] + "\": " + e.what());
                continue;
            }
        }
        cache.drawn.emplace(names[i], std::move(pictures[i]));
    }
}

std::shared_ptr<Sprite> Sprites::FromImage(const ArtImage& image, std::string_view name) {
    return MakeSprite(Cache().renderer, image, {}, name);
}

void Sprites::Clear() {
    Cache().sprites.clear();
    Cache().drawn.clear();
    Cache().missing.clear();
}

}  // namespace nuxa
