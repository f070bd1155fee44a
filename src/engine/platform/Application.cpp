/*
 * Keeps the application's settings and requests in one process-wide state object that the static
 * methods read and write. The setters replace the defaults, and two of them ignore values out of
 * range. An address to open passes a scheme check first, then is either logged or handed to the
 * platform layer, depending on the headless flag. A quit is only recorded here; the caller has to
 * poll for it.
 */
#include "engine/platform/Application.h"

#include <atomic>
#include <cctype>
#include <cstring>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/StopSignals.h"

namespace nuxa {
namespace {

struct AppState {
    int targetFrameRate = 60;
    std::atomic<bool> quitRequested = false;
    bool headless = true;
    std::string lastUrl;
    std::filesystem::path dataPath;
    int screenWidth = 1080;
    int screenHeight = 1920;
};

// Built on the first call, so code that runs during static initialisation can use it too.
AppState& State() {
    static AppState state;
    return state;
}

// Only `text` is lowered, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        // The cast matters: std::tolower is undefined for negative char values, which bytes above
        // 0x7F can be.
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The browser helper takes whatever it is given, local files and other programs' schemes
// included, so only web and mail addresses get through.
bool IsAllowedUrl(std::string_view url) {
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7F) return false;
    }
    for (std::string_view scheme : {"http://", "https://", "mailto:"}) {
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    }
    return false;
}

}  // namespace

std::string Application::Version() {
    return NUXA_VERSION;
}

int Application::TargetFrameRate() {
    return State().targetFrameRate;
}

void Application::SetTargetFrameRate(int framesPerSecond) {
    if (framesPerSecond < 1) return;
    State().targetFrameRate = framesPerSecond;
}

OpenUrlResult Application::OpenURL(std::string_view url) {
    AppState& state = State();
    state.lastUrl = std::string(url);
    // Checked before the headless branch, so a headless run reports Refused just as a window run
    // does.
    if (!IsAllowedUrl(url)) {
        Log::Warning("PLATFORM: refused to open an address that is not http, https or mailto");
        return OpenUrlResult::Refused;
    }
    if (state.headless) {
        Log::Info("PLATFORM: open URL " + state.lastUrl);
        return OpenUrlResult::Logged;
    }
    return platform::OpenExternal(state.lastUrl) ? OpenUrlResult::Launched : OpenUrlResult::Failed;
}

std::string Application::LastUrl() {
    return State().lastUrl;
}

void Application::SetHeadless(bool headless) {
    State().headless = headless;
}
bool Application::IsHeadless() {
    return State().headless;
}

void Application::Quit() {
    State().quitRequested = true;
}
bool Application::IsQuitRequested() {
    // ResetQuitRequest clears only the first half; a received signal keeps this true.
    return State().quitRequested || StopSignals::Received() != 0;
}
void Application::ResetQuitRequest() {
    State().quitRequested = false;
}

std::filesystem::path Application::PersistentDataPath() {
    return State().dataPath;
}
void Application::SetPersistentDataPath(const std::filesystem::path& dir) {
    State().dataPath = dir;
}

void Application::SetScreenSize(int width, int height) {
    // One bad dimension rejects both, so the last good pair stays: 0 x 1920 changes nothing.
    if (width <= 0 || height <= 0) return;
    State().screenWidth = width;
    State().screenHeight = height;
}

int Application::ScreenWidth() {
    return State().screenWidth;
}
int Application::ScreenHeight() {
    return State().screenHeight;
}

}  // namespace nuxa
