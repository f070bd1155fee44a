/*
 * Plays a pretend ad video over the game and reports whether it was watched to the end. Get builds
 * the canvas once and hides it; Play saves the time scale and master volume, freezes and mutes the
 * game, and shows the canvas. Update then redraws the clip from the elapsed real time, and Ended
 * decides which of the two buttons is visible. Both buttons lead to Close, which restores the
 * saved state before it runs the callback.
 */
#include "services/ads/AdVideoOverlay.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/app/Engine.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiFactory.h"
#include "services/ads/AdOutcomes.h"

namespace nuxa::ads {
namespace {

constexpr const char* kMaster = "Master";
constexpr Vec2 kClipSize{960, 1500};

Ref<AdVideoOverlay>& Current() {
    static Ref<AdVideoOverlay> overlay;
    return overlay;
}

RectTransform& RectOf(Component& c) {
    return *c.GetComponent<RectTransform>();
}

}  // namespace

AdVideoOverlay* AdVideoOverlay::Existing() {
    return Current().Get();
}

AdVideoOverlay* AdVideoOverlay::Get() {
    if (AdVideoOverlay* existing = Current().Get()) return existing;
    if (!Engine::CurrentOrNull()) return nullptr;
    Canvas& canvas = UiFactory::CreateCanvas("AdOverlay", kSortingOrder);
    DontDestroyOnLoad(canvas.gameObject());
    auto& overlay = canvas.gameObject().AddComponent<AdVideoOverlay>();
    // Build fills the Ref members that Animate and ShowCountdown use, so it has to run before the
    // first Play.
    overlay.Build();
    canvas.gameObject().SetActive(false);
    Current() = Ref<AdVideoOverlay>(overlay);
    return &overlay;
}

void AdVideoOverlay::Build() {
    GameObject* root = &gameObject();
    Image& backdrop = UiFactory::CreateImage("AdBackdrop", root, "", Color{0.02f, 0.02f, 0.07f, 0.97f});
    RectOf(backdrop).Stretch();

    // The clip: a world background with the logo, a pulsing glow and stars drifting through,
    // clipped to its frame like a video. The first world's, which the menus and Endless show
    // already: another 540 x 960 picture would stay in memory for the rest of the run.
    Image& clip = UiFactory::CreateImage("AdVideo", root, "Background/0");
    clip.sliced = false;
    RectOf(clip).Pin({0.5f, 0.5f}, kClipSize, {0, -40});
    clip.gameObject().AddComponent<RectMask2D>();
    GameObject* clipObject = &clip.gameObject();

    Image& glowImage = UiFactory::CreateImage("AdGlow", clipObject, "Glow", Color{0.55f, 0.75f, 1, 0.7f});
    glowImage.raycastTarget = false;
    RectOf(glowImage).Pin({0.5f, 0.5f}, {900, 900}, {0, 180});
    glow = glowImage;

    const char* pictures[] = {"FriendlyStar", "PlayerStar/1", "FriendlyStar", "PlayerStar/4",
                              "FriendlyStar", "PlayerStar/7", "FriendlyStar"};
    int index = 0;
    for (const char* picture : pictures) {
        Image& star = UiFactory::CreateImage("AdStar" + std::to_string(index), clipObject, picture);
        star.raycastTarget = false;
        star.preserveAspect = true;
        const float size = 110.0f + 40.0f * static_cast<float>(index % 3);
        RectOf(star).Pin({0.5f, 0.5f}, {size, size});
        // Spreads the seven stars from x -380 to 382 and y -700 to 680, with speeds of 140 to 245
        // units a second and alternating spin, so they do not move as one block.
        drifters.push_back({Ref<Image>(star), -380.0f + 127.0f * static_cast<float>(index),
                            -700.0f + 230.0f * static_cast<float>(index),
                            140.0f + 35.0f * static_cast<float>(index % 4), index % 2 ? 40.0f : -55.0f, 1});
        ++index;
    }

    Image& logoImage = UiFactory::CreateImage("AdLogo", clipObject, "Logo");
    logoImage.raycastTarget = false;
    logoImage.preserveAspect = true;
    RectOf(logoImage).Pin({0.5f, 0.5f}, {760, 420}, {0, 180});
    logo = logoImage;

    Text& captionText =
        UiFactory::CreateText("AdCaption", clipObject, "Climb through space.\nCatch every star!", 64);
    captionText.shadow = true;
    RectOf(captionText).Pin({0.5f, 0}, {880, 240}, {0, 170});
    caption = captionText;

    Image& track = UiFactory::CreateImage("AdProgressTrack", clipObject, "", Color{1, 1, 1, 0.18f});
    RectOf(track).Pin({0.5f, 0}, {kClipSize.x, 14}, {0, 0});
    Image& bar = UiFactory::CreateImage("AdProgress", &track.gameObject(), "", Color{1.0f, 0.82f, 0.25f, 1});
    RectOf(bar).Stretch();
    // The bar's anchors are relative to the track, so it starts with no width; at 0.25 it would
    // cover 240 of the track's 960 units.
    RectOf(bar).anchorMax.x = 0;
    progress = bar;

    Text& tagText = UiFactory::CreateText("AdTag", root, "Ad", 40);
    tagText.alignment = TextAnchor::MiddleLeft;
    RectOf(tagText).Pin({0, 1}, {400, 90}, {50, -70});
    tag = tagText;

    Text& countdownText = UiFactory::CreateText("AdCountdown", root, "", 52);
    countdownText.shadow = true;
    RectOf(countdownText).Pin({0.5f, 1}, {560, 110}, {0, -60});
    countdown = countdownText;

    Button& skip = UiFactory::CreateButton("AdSkipButton", root, "Skip", "ButtonRed", {260, 110});
    RectOf(skip).Pin({1, 1}, {260, 110}, {-40, -60});
    skip.onClick += [this] { Close(false); };
    skipButton = Ref<GameObject>(skip.gameObject());

    Button& close = UiFactory::CreateIconButton("AdCloseButton", root, "Icon/Close");
    RectOf(close).Pin({1, 1}, {150, 150}, {-40, -40});
    // Asks Ended again at the moment of the press, so the reported result follows the video's
    // state and not merely which button was pressed.
    close.onClick += [this] { Close(Ended(Elapsed())); };
    closeButton = Ref<GameObject>(close.gameObject());
}

bool AdVideoOverlay::Play(double videoSeconds, bool test, std::function<void(bool)> closed) {
    // A second start would save the frozen time scale of 0 and the silenced volume as the values
    // to go back to, and would replace the first caller's callback.
    if (playing) return false;
    playing = true;
    testMode = test;
    seconds = videoSeconds;
    openedAt = Time::realtimeExact;
    rewarded = false;
    onClosed = std::move(closed);

    savedTimeScale = Time::timeScale;
    Time::timeScale = 0;
    // Remembers whether the volume could be read, so that Restore does not write back a value that
    // was never fetched.
    masterSaved = AudioMixer::Main().GetFloat(kMaster, savedMasterDecibels);
    AudioMixer::Main().SetFloat(kMaster, AudioMixer::kSilentDecibels);

    if (tag) tag->text = testMode ? "Test ad" : "Ad";
    gameObject().SetActive(true);
    // Draws the first frame now, so the pose, buttons and countdown left by an earlier video do
    // not show. `rewarded` must be cleared before this, because Animate reaches Ended.
    Animate(0);
    return true;
}

double AdVideoOverlay::Elapsed() const {
    return playing ? Time::realtimeExact - openedAt : 0;
}

void AdVideoOverlay::Update() {
    if (!playing) return;
    // Taken before Animate, so the close button and the reward text appear in the same update in
    // which the recorded reward falls due.
    if (AdOutcomes::FromRecord() && AdOutcomes::TakeReward()) rewarded = true;
    Animate(Elapsed());
}

bool AdVideoOverlay::Ended(double t) {
    // A replay's video ends when its record says the reward came, whatever its length now.
    if (AdOutcomes::FromRecord()) return rewarded;
    if (t + Time::kEpsilon < seconds) return false;
    // Ended is called on each redraw and again on a press of the close button; the flag keeps the
    // reward to one note per video.
    if (!rewarded) AdOutcomes::Note("reward");
    rewarded = true;
    return true;
}

void AdVideoOverlay::Animate(double t) {
    // Every pose is worked out from the total elapsed time and not from frame steps, so the clip
    // looks the same at any frame rate and starts afresh at 0.
    const float s = static_cast<float>(t);
    if (logo) {
        RectOf(*logo).anchoredPosition = {0, 180 + 28 * std::sin(s * 2.1f)};
        const float pulse = 1 + 0.05f * std::sin(s * 3.3f);
        logo->transform().localScale = {pulse, pulse, 1};
    }
    if (glow) {
        const float grow = 1 + 0.18f * std::sin(s * 1.6f);
        glow->transform().localScale = {grow, grow, 1};
        glow->color.a = 0.55f + 0.25f * std::sin(s * 2.4f);
        glow->transform().localEulerAngles.z = s * 12;
    }
    // The path is 1800 units long, running from -900 to 900 around the clip's centre. The first
    // star starts at -700 with speed 140: after 12 seconds fmod(200 + 1680, 1800) gives 80, which
    // places it at -820. The clip ends at 750 and the largest star is 190 wide, so the jump from
    // top to bottom happens out of sight.
    const float span = kClipSize.y + 300;
    for (const Drifter& d : drifters) {
        if (!d.image) continue;
        // Rise through the clip and come back in from below.
        float y = std::fmod(d.y + span / 2 + d.speed * s, span);
        if (y < 0) y += span;
        RectOf(*d.image).anchoredPosition = {d.x + 45 * std::sin(s * 1.3f + d.x), y - span / 2};
        d.image->transform().localEulerAngles.z = d.spin * s;
    }
    // Invisible for the first half second, then fades in fully by 1.5 seconds.
    if (caption) caption->color.a = std::clamp(s - 0.5f, 0.0f, 1.0f);
    if (progress) {
        // Grows from the left with the video: a plain rectangle has no picture to fill.
        RectOf(*progress).anchorMax.x =
            seconds > 0 ? std::clamp(s / static_cast<float>(seconds), 0.0f, 1.0f) : 1;
    }
    ShowCountdown(t);
}

void AdVideoOverlay::ShowCountdown(double t) {
    const bool ended = Ended(t);
    if (skipButton) skipButton->SetActive(!ended);
    if (closeButton) closeButton->SetActive(ended);
    if (!countdown) return;
    if (ended) {
        countdown->text = "Reward earned";
    } else {
        // Rounds up, so a 5 second video shows 5 at the start and 2 at 3.2 seconds. The floor of 1
        // matters in a replay, where the video can outlast `seconds` while the recorded reward is
        // still to come.
        const int left = static_cast<int>(std::ceil(seconds - t - Time::kEpsilon));
        countdown->text = "Reward in " + std::to_string(std::max(left, 1));
    }
}

void AdVideoOverlay::Close(bool watchedToEnd) {
    if (!playing) return;
    playing = false;
    AdOutcomes::Note(watchedToEnd ? "closed watched" : "closed early");
    Restore();
    gameObject().SetActive(false);
    // The callback is moved out and the member emptied before the call, because the callback may
    // start another video, and Play would then store a new one in onClosed.
    auto closed = std::move(onClosed);
    onClosed = nullptr;
    if (closed) closed(watchedToEnd);
}

void AdVideoOverlay::Restore() {
    Time::timeScale = savedTimeScale;
    if (masterSaved) AudioMixer::Main().SetFloat(kMaster, savedMasterDecibels);
}

void AdVideoOverlay::OnDestroy() {
    // The engine is going away mid-video: leave the shared mixer as it was found.
    if (playing) Restore();
    // The callback is not run here, so a video cut off this way reports no result.
    playing = false;
}

}  // namespace nuxa::ads
