#pragma once
// The desktop platform over SDL2: the window and its renderer, the event pump that turns mouse,
// touch and keys into the engine's input events, frame pacing, and the sound device.
// A headless platform opens no window and no sound device; when it must make pictures
// (screenshots) it draws with SDL's software renderer into an offscreen frame. The window is
// portrait by default and resizable; the screen size in Application follows it.
// Desktop stand-ins: the mouse's left button is touch 0, Space taps the middle of the screen,
// the left and right arrows swipe that way, Escape is the back key.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/GestureQueue.h"
#include "engine/input/Input.h"

struct SDL_Window;

namespace nuxa {

class AudioBackend;
class Renderer;
class SdlRenderer;

class SdlPlatform {
public:
    struct Settings {
        bool headless = false;
        bool drawHeadless = false;  // headless but with pictures (screenshots)
        int width = 540;
        int height = 960;
        std::string title = "Nuxa Star";
    };

    // Null when the window or renderer cannot be made (logged).
    static std::unique_ptr<SdlPlatform> Create(const Settings& settings);
    ~SdlPlatform();

    // The renderer that makes pixels; null in a headless run without pictures.
    Renderer* DrawingRenderer();
    // Turns pending window events into input events; false once the window has been closed.
    // The events came in since the last pump; their SDL time stamps are spread over
    // [fromSeconds, toSeconds] of tick time, so each lands in the tick in which it happened.
    bool PumpEvents(double fromSeconds = -1, double toSeconds = -1);
    // The sound device, or null when there is none (or headless).
    std::unique_ptr<AudioBackend> OpenAudio();

private:
    SdlPlatform() = default;
    void UpdateScreenSize();
    Vec2 ToScreen(float windowX, float windowY) const;
    int AllocateFinger();
    bool PointerHeld() const { return mouseDown || !fingers.empty(); }

    Settings settings;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
    bool videoStarted = false;
    bool mouseDown = false;
    uint32_t lastPumpMs = 0;           // SDL's clock at the last pump
    std::map<long long, int> fingers;  // SDL finger id -> touch index
    // Taps and swipes played for Space and the arrow keys, a frame at a time.
    GestureQueue gestures;
};

}  // namespace nuxa
