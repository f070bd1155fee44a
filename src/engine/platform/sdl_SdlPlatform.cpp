/*
 * Create either sets up a headless run, with an offscreen renderer only when pictures are wanted,
 * or starts SDL's video system and opens a window with its renderer; the destructor takes down
 * whatever was started. While a window is open, PumpEvents drains SDL's queue and pushes input
 * events whose positions go through ToScreen and whose times go through EventClock. ToScreen
 * relies on the screen size in Application, so UpdateScreenSize has to run after each change of
 * window size. The held mouse button and the finger map carry a press from one pump to the next.
 */
#include "engine/platform/sdl_SdlPlatform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/AudioBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Log.h"
#include "engine/platform/sdl_SdlAudio.h"
#include "engine/platform/sdl_SdlOffscreenRenderer.h"

namespace nuxa {
namespace {

// Keys without a case become None, which PumpEvents drops; the characters they type arrive
// separately as SDL_TEXTINPUT.
KeyCode ToKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_TAB:
            return KeyCode::Tab;
        default:
            return KeyCode::None;
    }
}

InputEvent Pointer(InputEvent::Type type, int finger, Vec2 position, double time) {
    InputEvent e;
    e.type = type;
    e.finger = finger;
    e.position = position;
    e.time = time;
    return e;
}

// Maps SDL's millisecond stamps between two pumps onto a span of tick time.
struct EventClock {
    // SDL's milliseconds at the previous pump and at this one, then the tick seconds those two
    // moments stand for.
    uint32_t fromMs, toMs;
    double from, to;
    // Interpolates linearly: with 1000 to 1050 ms laid over 2.0 to 2.1 s, a stamp of 1010 gives f
    // = 0.2 and so 2.02 s.
    double At(uint32_t stampMs) const {
        // A negative start, PumpEvents' default, means the caller gave no span, and the event is
        // marked with -1 instead of a time.
        if (from < 0) return -1;
        // Two pumps within the same millisecond leave no span to divide by.
        if (toMs <= fromMs) return to;
        // The subtraction is done in 64 bits so that a stamp older than fromMs goes negative and
        // clamps to 0; in unsigned arithmetic it would wrap to a huge value and land at the end.
        const double f = std::clamp(
            static_cast<double>(static_cast<int64_t>(stampMs) - fromMs) / static_cast<double>(toMs - fromMs),
            0.0, 1.0);
        return from + f * (to - from);
    }
};

}  // namespace

// A failed step just returns null: the half-built platform is destroyed on the way out, and its
// destructor undoes only the steps that were reached.
std::unique_ptr<SdlPlatform> SdlPlatform::Create(const Settings& settings) {
    std::unique_ptr<SdlPlatform> platform(new SdlPlatform());
    platform->settings = settings;
    if (settings.headless) {
        // Repeatable pictures: the dummy video driver and the software renderer, whatever the
        // environment says.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
        if (settings.drawHeadless) {
            platform->renderer = SdlOffscreenRenderer::Create(settings.width, settings.height);
            if (!platform->renderer) return nullptr;
        }
        // Taken from the settings because a headless run without pictures has no renderer to ask.
        // videoStarted also stays false here, so PumpEvents polls no SDL events.
        Application::SetScreenSize(settings.width, settings.height);
        return platform;
    }

    // SDL can make touch events out of the mouse and mouse events out of touches; with both left
    // on, one press could arrive twice under two touch indices.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // SIGTERM and SIGINT stay the game's own (StopSignals), in a window as headless.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("PLATFORM: cannot start the video system: ") + SDL_GetError());
        return nullptr;
    }
    // Set straight after the start succeeds, so that a failure further down still shuts the video
    // system again.
    platform->videoStarted = true;
    Uint32 flags = SDL_WINDOW_RESIZABLE;
#ifdef __EMSCRIPTEN__
    // A page's canvas is sized in CSS pixels; drawn at the screen's own density it stays sharp
    // on a phone. The game then sees the canvas's device pixels as its screen.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    platform->window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        settings.width, settings.height, flags);
    if (!platform->window) {
        Log::Error(std::string("PLATFORM: cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    platform->renderer = SdlRenderer::ForWindow(platform->window);
    if (!platform->renderer) return nullptr;
    Log::Info("PLATFORM: window " + std::to_string(settings.width) + " x " + std::to_string(settings.height) +
              ", renderer " + platform->renderer->DriverName());
    SDL_StartTextInput();
    // The size comes from the renderer's output, not from the settings, since the two differ where
    // the window has more pixels than units.
    platform->UpdateScreenSize();
    // Frames at the display's own rate: the simulation's ticks are drawn in between, so a 90 or
    // 144 Hz screen shows every one of its frames with motion.
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(platform->window);
    // SDL reports a rate of 0 when it does not know it; that, and anything else below 30, leaves
    // the target frame rate as it was.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 30) {
        Application::SetTargetFrameRate(std::min(mode.refresh_rate, 360));
        Log::Info("PLATFORM: drawing at the display's " + std::to_string(mode.refresh_rate) + " Hz");
    }
    return platform;
}

// The renderer is reset by hand because members are destroyed only after this body, when its
// window and the video system would already be gone.
SdlPlatform::~SdlPlatform() {
    renderer.reset();
    if (window) SDL_DestroyWindow(window);
    if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

Renderer* SdlPlatform::DrawingRenderer() {
    return renderer.get();
}

std::unique_ptr<AudioBackend> SdlPlatform::OpenAudio() {
    if (settings.headless) return nullptr;
    return SdlAudio::Open();
}

void SdlPlatform::UpdateScreenSize() {
    if (renderer) Application::SetScreenSize(renderer->Width(), renderer->Height());
}

// Scales window units to screen pixels and turns y over. In a 540 x 960 window with a 1080 x 1920
// screen, (100, 200) becomes (200, 1920 - 400) = (200, 1520).
Vec2 SdlPlatform::ToScreen(float windowX, float windowY) const {
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window, &ww, &wh);
    const float sx = static_cast<float>(Application::ScreenWidth()) / static_cast<float>(std::max(1, ww));
    const float sy = static_cast<float>(Application::ScreenHeight()) / static_cast<float>(std::max(1, wh));
    // Input counts pixels from the bottom left.
    return {windowX * sx, static_cast<float>(Application::ScreenHeight()) - windowY * sy};
}

// Returns the lowest index not in use: with fingers on 0 and 2 and the mouse up, the next touch
// gets 1. A held mouse button occupies 0. The caller has to enter the result in the map, or the
// next call returns it again.
int SdlPlatform::AllocateFinger() {
    for (int index = 0;; ++index) {
        bool used = index == 0 && mouseDown;
        for (const auto& [id, finger] : fingers) used = used || finger == index;
        if (!used) return index;
    }
}

bool SdlPlatform::PumpEvents(double fromSeconds, double toSeconds) {
    // Runs ahead of the video check so that queued gestures also play in a headless run.
    gestures.Pump();
    if (!videoStarted) return true;
    const uint32_t nowMs = SDL_GetTicks();
    // An end before the start is raised to the start, which puts each event at that one moment.
    // Events stamped after nowMs, because they came in during the loop, clamp to the end of the
    // span.
    const EventClock clock{lastPumpMs, nowMs, fromSeconds, std::max(fromSeconds, toSeconds)};
    lastPumpMs = nowMs;
    // Closing only clears this flag; the rest of the queue is still handled before the result is
    // returned.
    bool open = true;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                // SDL sends SIZE_CHANGED for resizes by the user and by the program alike, whereas
                // RESIZED covers only those from outside.
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                    event.window.event == SDL_WINDOWEVENT_MINIMIZED)
                    AppLifecycle::NotifyPaused(true);
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                    event.window.event == SDL_WINDOWEVENT_RESTORED)
                    AppLifecycle::NotifyPaused(false);
#ifdef __EMSCRIPTEN__
                // The page's tab was hidden (visibilitychange) or shown again.
                if (event.window.event == SDL_WINDOWEVENT_HIDDEN) AppLifecycle::NotifyPaused(true);
                if (event.window.event == SDL_WINDOWEVENT_SHOWN) AppLifecycle::NotifyPaused(false);
#endif
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
                mouseDown = true;
                Input::Push(Pointer(InputEvent::Type::PointerDown, 0,
                                    ToScreen(event.button.x, event.button.y),
                                    clock.At(event.button.timestamp)));
                break;
            case SDL_MOUSEMOTION:
                // Motion without the button held is mere hovering and makes no event.
                if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
                Input::Push(Pointer(InputEvent::Type::PointerMove, 0,
                                    ToScreen(event.motion.x, event.motion.y),
                                    clock.At(event.motion.timestamp)));
                break;
            case SDL_MOUSEBUTTONUP:
                // A release counts only after a press seen here, so a button pressed outside the
                // window and let go inside gives no stray PointerUp.
                if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                    !mouseDown)
                    break;
                mouseDown = false;
                Input::Push(Pointer(InputEvent::Type::PointerUp, 0, ToScreen(event.button.x, event.button.y),
                                    clock.At(event.button.timestamp)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                // SDL gives touch positions as fractions of the window, so 0.5 across a 540 wide
                // window is 270, which ToScreen then scales like a mouse position.
                int ww = 1, wh = 1;
                SDL_GetWindowSize(window, &ww, &wh);
                const Vec2 at = ToScreen(event.tfinger.x * ww, event.tfinger.y * wh);
                const long long id = static_cast<long long>(event.tfinger.fingerId);
                if (event.type == SDL_FINGERDOWN) {
                    const int finger = AllocateFinger();
                    fingers[id] = finger;
                    Input::Push(Pointer(InputEvent::Type::PointerDown, finger, at,
                                        clock.At(event.tfinger.timestamp)));
                } else if (auto it = fingers.find(id); it != fingers.end()) {
                    // Reached only for a finger whose press is in the map; movement or release of
                    // an unknown one is dropped.
                    const bool up = event.type == SDL_FINGERUP;
                    Input::Push(Pointer(up ? InputEvent::Type::PointerUp : InputEvent::Type::PointerMove,
                                        it->second, at, clock.At(event.tfinger.timestamp)));
                    // Erased after the push, which still reads the index through the iterator;
                    // from here the index is free for the next finger.
                    if (up) fingers.erase(it);
                }
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const KeyCode key = ToKey(event.key.keysym.sym);
                if (key == KeyCode::None) break;
                const bool down = event.type == SDL_KEYDOWN;
                // Held keys repeat only where text editing wants it.
                if (event.key.repeat && key != KeyCode::Backspace && key != KeyCode::Delete) break;
                InputEvent e;
                e.type = down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
                e.key = key;
                e.time = clock.At(event.key.timestamp);
                Input::Push(e);
                // A finger or the mouse already on the screen wins over the keyboard's gestures,
                // and a focused text field takes the keys for typing.
                if (down && !event.key.repeat && !PointerHeld() && gestures.Idle() &&
                    !Input::IsTextFocused()) {
                    // The gesture comes on top of the key event pushed above, so the game sees
                    // both. A press made while an earlier gesture is still playing starts no new
                    // one, because the queue is not idle.
                    const Vec2 centre = GestureQueue::ScreenCentre();
                    if (key == KeyCode::Space) gestures.Tap(centre);
                    if (key == KeyCode::LeftArrow)
                        gestures.Swipe(centre, centre - Vec2{GestureQueue::SwipeTravel(), 0});
                    if (key == KeyCode::RightArrow)
                        gestures.Swipe(centre, centre + Vec2{GestureQueue::SwipeTravel(), 0});
                }
                break;
            }
            // The text is UTF-8 and may hold more than one character, so it travels as a string
            // and not as a key.
            case SDL_TEXTINPUT: {
                InputEvent e;
                e.type = InputEvent::Type::Text;
                e.text = event.text.text;
                e.time = clock.At(event.text.timestamp);
                Input::Push(e);
                break;
            }
            default:
                break;
        }
    }
    return open;
}

}  // namespace nuxa
