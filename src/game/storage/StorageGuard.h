#pragma once
// Watches that the player's progress reaches the device's storage. While a save fails because
// the storage is full it shows a plain banner saying so, tries the save again every few seconds
// of real time, and when it lands says "PROGRESS SAVED" for a moment and hides. Other parts hand
// it what must run again once there is room (the sign-in on the embedded backend, the upload of
// the progress to it). The preference file keeps the progress saved before the disk filled
// until a save succeeds, so nothing older is lost meanwhile.
//
// Sits on the game manager's object for the whole run; reached through `instance`. The banner is
// hidden while a round is being played, so that it never covers the star.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {

class Text;

class StorageGuard : public Component {
public:
    static inline StorageGuard* instance = nullptr;

    static constexpr float kRetrySeconds = 2;
    static constexpr float kSavedSeconds = 3;
    static constexpr const char* kFullText =
        "STORAGE FULL: PROGRESS NOT SAVED\nFree some space on this device";
    static constexpr const char* kSavedText = "PROGRESS SAVED";

    Ref<GameObject> Banner;
    Ref<Text> BannerText;

    // Runs `action` once, when the data folder has room again (it replaces one waiting under the
    // same key). Call only after a write there failed for want of room.
    void WhenRoom(const std::string& key, std::function<void()> action);
    // Whether progress is waiting for room (a failed save, or an action above).
    bool Full() const;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;  // frame step 5, on real time

private:
    void Retry();
    void ShowBanner();

    std::map<std::string, std::function<void()>> waiting;
    float sinceRetry = 0;
    float savedShownFor = 0;
    bool wasFull = false;
};

}  // namespace nuxa
