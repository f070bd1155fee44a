/*
 * Keeps failed storage work alive until the data folder has room and drives the banner that
 * reports it. Update compares this frame's full state with the last one's to catch the moment room
 * returns, and leaves the timed work to Retry. Actions queued through WhenRoom live in one map by
 * key, and the storage counts as full until that map is empty.
 */
#include "game/storage/StorageGuard.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/platform/StorageRoom.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/core/GameServices.h"

namespace nuxa {

void StorageGuard::Awake() {
    instance = this;
}

void StorageGuard::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void StorageGuard::WhenRoom(const std::string& key, std::function<void()> action) {
    if (!waiting.contains(key)) Log::Warning("STORAGE: the storage is full; " + key + " waits for room");
    waiting[key] = std::move(action);
    ShowBanner();
}

bool StorageGuard::Full() const {
    return PlayerPrefs::StorageFull() || !waiting.empty();
}

void StorageGuard::Update() {
    const bool full = Full();
    if (full) {
        sinceRetry += Time::unscaledDeltaTime;
        if (sinceRetry >= kRetrySeconds) {
            sinceRetry = 0;
            Retry();
        }
    } else {
        sinceRetry = 0;
    }
    // Full is asked again because Retry may have just saved or emptied the map; the saved text
    // then starts its 3 seconds in this same frame.
    if (wasFull && !Full()) {
        Log::Info("STORAGE: there is room again; the progress is saved");
        savedShownFor = kSavedSeconds;
    } else if (savedShownFor > 0) {
        savedShownFor -= Time::unscaledDeltaTime;
    }
    wasFull = Full();
    ShowBanner();
}

void StorageGuard::Retry() {
    if (PlayerPrefs::SaveFailing()) PlayerPrefs::Save();
    if (waiting.empty() || StorageRoom::ProbeFull(Application::PersistentDataPath())) return;
    // Taken out first: an action that fails for want of room again waits anew.
    auto actions = std::move(waiting);
    // A moved-from map has no guaranteed content, so it is emptied before actions put themselves
    // back.
    waiting.clear();
    for (auto& [key, action] : actions) action();
}

void StorageGuard::ShowBanner() {
    if (!Banner) return;
    const bool full = Full();
    const bool playing = Services().round->IsStarted() && Time::timeScale > 0;
    Banner->SetActive(!playing && (full || savedShownFor > 0));
    if (BannerText) BannerText->text = full ? kFullText : kSavedText;
}

}  // namespace nuxa
