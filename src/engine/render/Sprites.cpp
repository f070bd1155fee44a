#include "engine/render/Sprites.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/ImageLevels.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/art/ArtKit.h"

namespace nuxa {
namespace {

// A picture asked for by Prepare, from the queue until its pixels become a texture.
struct Job {
    enum class Stage { Queued, Drawing, Drawn, Failed } stage = Stage::Queued;
    bool withLevels = false;
    ArtImage image;
    std::vector<ArtImage> levels;
    std::string failure;
};

struct SpriteCache {
    Renderer* renderer = nullptr;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites;
    // Names that could not be described or drawn. Get answers null for them without asking the kit
    // again, until Clear.
    std::set<std::string, std::less<>> missing;

    // Shared with the drawing threads.
    std::mutex lock;
    // Wakes callers waiting for a drawing or for the workers to end. The workers themselves do not
    // wait on it: they exit when the queue is empty.
    std::condition_variable changed;
    std::deque<std::string> queue;
    // A job stays here after drawing, holding its pixels, until TextureOf takes it or Stop clears
    // it. While it is here, Enqueue does not file the same name again.
    std::map<std::string, Job, std::less<>> jobs;
    size_t asked = 0, finished = 0;  // since Progress was last complete
    // Raised by Enqueue before a thread starts and lowered by Work as its last step, so zero means
    // that no worker will touch the cache again.
    unsigned running = 0;
    bool stopping = false;
    std::vector<std::thread> threads;

    ~SpriteCache() { Stop(); }

    // Ends the workers and forgets their jobs. A drawing under way is finished, not cut short. The
    // lock must be free during the joins, because a worker needs it to file its result, and
    // `stopping` is reset at the end so that the cache can be used again.
    void Stop() {
        {
            std::lock_guard guard(lock);
            stopping = true;
            queue.clear();
        }
        changed.notify_all();
        for (auto& thread : threads) thread.join();
        threads.clear();
        std::lock_guard guard(lock);
        stopping = false;
        jobs.clear();
        asked = finished = 0;
    }

    // Called with the lock held when a job leaves the queue or finishes drawing.
    void CountFinished() {
        // Both counters return to zero together, so the next batch starts its progress afresh:
        // with 3 asked, the third finish leaves 0 of 0, which Progress reports as 1.
        if (++finished >= asked) asked = finished = 0;
    }

    void Work() {
        std::unique_lock guard(lock);
        // The empty queue is seen and `running` lowered under the same hold of the lock, so a
        // picture queued meanwhile is either taken by this worker or finds the count already
        // lowered.
        while (!stopping && !queue.empty()) {
            const std::string name = std::move(queue.front());
            queue.pop_front();
            auto it = jobs.find(name);
            if (it == jobs.end()) continue;
            it->second.stage = Job::Stage::Drawing;
            const bool withLevels = it->second.withLevels;
            // Drawing runs unlocked, so that other workers and the main thread can go on using the
            // queue.
            guard.unlock();
            Job done;
            done.withLevels = withLevels;
            try {
                done.image = art::Draw(name);
                if (withLevels) done.levels = SmallerLevels(done.image);
                done.stage = Job::Stage::Drawn;
            } catch (const std::exception& e) {
                // An exception leaving a thread would end the program, so the failure is kept as
                // text for TextureOf to report.
                done.failure = e.what();
                done.stage = Job::Stage::Failed;
            }
            guard.lock();
            // The map's nodes stay put, but Stop may have cleared it meanwhile.
            if (auto again = jobs.find(name); again != jobs.end()) {
                again->second = std::move(done);
                CountFinished();
            }
            changed.notify_all();
        }
        --running;
        changed.notify_all();
    }
};

SpriteCache& Cache() {
    static SpriteCache cache;
    return cache;
}

std::shared_ptr<Sprite> Described(const ArtImage& image, std::string_view name) {
    auto sprite = std::make_shared<Sprite>();
    sprite->name = std::string(name);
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

// Makes sure the name has an entry in `sprites`, describing the picture if needed; false for a
// name the kit does not know.
bool Known(SpriteCache& cache, std::string_view name) {
    if (cache.sprites.contains(name)) return true;
    return Sprites::Get(name) != nullptr;
}

// Notes the pictures of the kit that a frame shows and that have no texture yet.
class ShownPictures : public NullRenderer {
public:
    // Has the size of the real renderer, so that code laying itself out by Width and Height asks
    // for the same pictures.
    explicit ShownPictures(const Renderer& like) : NullRenderer(like.Width(), like.Height()) {}
    void DrawSprite(const Sprite& sprite, const DrawSpriteParams&) override { Note(sprite); }
    void DrawSpritePart(const Sprite& sprite, float, float, float, float, const DrawSpriteParams&) override {
        Note(sprite);
    }
    std::vector<std::string> names;

private:
    void Note(const Sprite& sprite) {
        if (!sprite.texture && !sprite.name.empty() &&
            std::find(names.begin(), names.end(), sprite.name) == names.end())
            names.push_back(sprite.name);
    }
};

// `first` puts the names ahead of those already queued and allows up to four workers instead of
// one.
void Enqueue(const std::vector<std::string>& names, bool first);

}  // namespace

void Sprites::SetRenderer(Renderer* renderer) {
    SpriteCache& cache = Cache();
    // Setting the same renderer again keeps the textures. The sprites themselves survive a change,
    // so pointers handed out by Get stay good.
    if (cache.renderer != renderer) {
        for (auto& [name, sprite] : cache.sprites) sprite->texture.reset();
    }
    cache.renderer = renderer;
}

Renderer* Sprites::CurrentRenderer() {
    return Cache().renderer;
}

std::shared_ptr<Sprite> Sprites::Get(std::string_view name) {
    SpriteCache& cache = Cache();
    if (auto it = cache.sprites.find(name); it != cache.sprites.end()) return it->second;
    if (cache.missing.contains(name)) return nullptr;
    try {
        auto sprite = Described(art::Describe(name), name);
        cache.sprites.emplace(std::string(name), sprite);
        return sprite;
    } catch (const std::exception&) {
        cache.missing.emplace(name);
        Log::Error(std::string("RENDER: no sprite named \"") + std::string(name) + "\"");
        return nullptr;
    }
}

void Sprites::Prepare(const std::vector<std::string>& names) {
    Enqueue(names, false);
}

namespace {

void Enqueue(const std::vector<std::string>& names, bool first) {
    SpriteCache& cache = Cache();
    // Without pixels to show there is nothing to draw.
    if (!cache.renderer || !cache.renderer->Draws()) return;
    // Without threads each picture is drawn on the main thread when a frame first needs it.
    if (!platform::HasThreads()) return;
    const bool withLevels = cache.renderer->UsesSmallerLevels();
    size_t added = 0;
    {
        std::lock_guard guard(cache.lock);
        for (const std::string& name : names) {
            if (!Known(cache, name) || cache.sprites.at(name)->texture || cache.jobs.contains(name)) continue;
            cache.jobs[name].withLevels = withLevels;
            if (first)
                cache.queue.push_front(name);
            else
                cache.queue.push_back(name);
            ++cache.asked;
            ++added;
        }
        if (added == 0) return;
        if (cache.running == 0) {
            for (auto& thread : cache.threads) thread.join();
            cache.threads.clear();
        }
    }
    // What a frame waits for is drawn on several cores; what is drawn ahead takes one, beside the
    // frames the main thread goes on presenting (and each drawing thread holds memory of its own).
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    const unsigned wanted =
        std::min<unsigned>(first ? std::min(4u, cores - 1) : 1u, static_cast<unsigned>(added));
    std::lock_guard guard(cache.lock);
    while (cache.running < wanted) {
        ++cache.running;
        cache.threads.emplace_back([&cache] { cache.Work(); });
    }
}

}  // namespace

std::vector<std::string> Sprites::AskedFor() {
    std::vector<std::string> names;
    for (const auto& [name, sprite] : Cache().sprites) {
        const bool scenery = name.starts_with("Background/") || name.starts_with("Floor/") ||
                             name.starts_with("WallGlow/") || name == "FinishLine" || name == "Vignette";
        if (!scenery && !sprite->texture) names.push_back(name);
    }
    return names;
}

bool Sprites::IsReady(std::string_view name) {
    SpriteCache& cache = Cache();
    if (auto it = cache.sprites.find(name); it != cache.sprites.end() && it->second->texture) return true;
    std::lock_guard guard(cache.lock);
    auto job = cache.jobs.find(name);
    // Drawn pixels count as ready, though the texture is still to be made.
    return job != cache.jobs.end() && job->second.stage == Job::Stage::Drawn;
}

float Sprites::Progress() {
    SpriteCache& cache = Cache();
    std::lock_guard guard(cache.lock);
    return cache.asked == 0 ? 1.0f : static_cast<float>(cache.finished) / static_cast<float>(cache.asked);
}

void Sprites::FinishPreparing() {
    SpriteCache& cache = Cache();
    std::unique_lock guard(cache.lock);
    // Workers leave only once the queue is empty, so none running means nothing is left to draw.
    // Failed pictures do not hold this up.
    cache.changed.wait(guard, [&] { return cache.running == 0; });
}

void Sprites::PrepareShown(const std::function<void(Renderer&)>& draw) {
    SpriteCache& cache = Cache();
    if (!cache.renderer || !cache.renderer->Draws()) return;
    ShownPictures shown(*cache.renderer);
    draw(shown);
    // One picture is drawn as fast where it is needed.
    if (shown.names.size() < 2) return;
    // Ahead of anything prepared for later; the frame itself waits for each where it draws it.
    Enqueue(shown.names, true);
}

void Sprites::Preload() {
    Prepare(art::Names());
    // Leaves the pixels in their jobs; each texture is still made when its sprite is first shown.
    FinishPreparing();
}

Texture* Sprites::TextureOf(const Sprite& sprite) {
    if (sprite.texture) return sprite.texture.get();
    SpriteCache& cache = Cache();
    auto it = cache.sprites.find(sprite.name);
    // Only the cached sprite itself qualifies. A copy, or a FromImage sprite of the same name,
    // gets null, as does one handed out before Clear.
    if (it == cache.sprites.end() || it->second.get() != &sprite) return nullptr;
    if (!cache.renderer || !cache.renderer->Draws()) return nullptr;
    Job job;
    {
        std::unique_lock guard(cache.lock);
        if (auto found = cache.jobs.find(sprite.name); found != cache.jobs.end()) {
            // A queued job is dropped, and the local `job` keeps its initial Queued stage, which
            // leads to the drawing below.
            if (found->second.stage == Job::Stage::Queued) {
                // Wanted now: drawn here rather than after whatever is queued before it.
                cache.queue.erase(std::find(cache.queue.begin(), cache.queue.end(), sprite.name));
                cache.CountFinished();
            } else {
                // Drawing it here as well would do the work twice, so the main thread waits for
                // the worker's result.
                cache.changed.wait(guard, [&] { return found->second.stage != Job::Stage::Drawing; });
                job = std::move(found->second);
            }
            cache.jobs.erase(found);
        }
    }
    if (job.stage == Job::Stage::Failed) {
        // A picture that failed beside others gets one more try alone.
        Log::Warning("RENDER: the art kit failed on \"" + sprite.name + "\" (" + job.failure +
                     "), drawing it again");
    }
    // Reached for a picture that was not prepared, was still queued, or failed on a worker.
    if (job.stage != Job::Stage::Drawn) {
        try {
            job.image = art::Draw(sprite.name);
            job.levels.clear();
            job.withLevels = false;
        } catch (const std::exception& e) {
            Log::Error("RENDER: the art kit cannot draw \"" + sprite.name + "\": " + e.what());
            // Shown empty from now on rather than tried again every frame.
            cache.sprites.erase(it);
            cache.missing.emplace(sprite.name);
            return nullptr;
        }
    }
    Renderer& renderer = *cache.renderer;
    // The levels and the image go with `job` when this returns; only the texture remains.
    it->second->texture = job.withLevels ? renderer.CreateTextureWithLevels(job.image, std::move(job.levels))
                                         : renderer.CreateTexture(job.image);
    return it->second->texture.get();
}

std::shared_ptr<Sprite> Sprites::FromImage(const ArtImage& image, std::string_view name) {
    auto sprite = Described(image, name);
    if (Renderer* renderer = Cache().renderer) sprite->texture = renderer->CreateTexture(image);
    return sprite;
}

void Sprites::Clear() {
    SpriteCache& cache = Cache();
    // Before the maps are emptied, so that no worker is left drawing for them.
    cache.Stop();
    cache.sprites.clear();
    cache.missing.clear();
}

}  // namespace nuxa
