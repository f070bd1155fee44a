#pragma once
// The full-screen "video" of the local ad networks: a canvas above every other one (so it also
// takes every press) with a dark backdrop, a short animated clip made from art-kit pictures, a
// countdown and two buttons. "AdSkipButton" closes the video at once without a reward;
// "AdCloseButton" appears when the countdown ends and closes it watched to the end.
//
// While a video plays the game is frozen (Time::timeScale 0) and the mixer's "Master" is
// silent; both go back to what they were before the close is reported. The countdown and the
// clip run on real time (Time::realtimeExact), so a headless run counts them off its virtual
// clock. The overlay object is made once per engine, hidden, and kept across scene loads.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace nuxa {
class GameObject;
class Image;
class Text;
}  // namespace nuxa

namespace nuxa::ads {

class AdVideoOverlay : public Component {
public:
    static constexpr int kSortingOrder = 1000;

    // The running engine's overlay, built (hidden) on first use; null when no engine runs.
    static AdVideoOverlay* Get();
    // The overlay if it has been built in the running engine.
    static AdVideoOverlay* Existing();

    // Starts a video of `seconds` real seconds. onClosed(watchedToEnd) runs on the main thread
    // when it is closed, after time scale and sound are restored. False (and nothing happens)
    // when a video is already playing.
    bool Play(double seconds, bool testMode, std::function<void(bool watchedToEnd)> onClosed);
    bool IsPlaying() const { return playing; }
    // Real seconds since the video started.
    double Elapsed() const;

    void Update() override;
    void OnDestroy() override;

private:
    struct Drifter {
        Ref<Image> image;
        float x, y, speed, spin, scale;
    };
    void Build();
    void Close(bool watchedToEnd);
    void Restore();
    void Animate(double t);
    void ShowCountdown(double t);
    // Whether the video has run to its end `t` seconds in (noted as its reward the first time).
    bool Ended(double t);

    Ref<GameObject> skipButton;
    Ref<GameObject> closeButton;
    Ref<Text> countdown;
    Ref<Text> tag;
    Ref<Image> progress;
    Ref<Image> logo;
    Ref<Image> glow;
    Ref<Text> caption;
    std::vector<Drifter> drifters;

    bool playing = false;
    bool testMode = false;
    bool rewarded = false;  // ran to its end
    double openedAt = 0;
    double seconds = 0;
    float savedTimeScale = 1;
    float savedMasterDecibels = 0;
    bool masterSaved = false;
    std::function<void(bool)> onClosed;
};

}  // namespace nuxa::ads
