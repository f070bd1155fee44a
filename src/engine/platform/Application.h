#pragma once
// What the game asks of the running application: its version text, the frame rate it wants,
// opening a web address, quitting, the data folder and the screen size. The main and the
// platform layer fill in the setters; game code reads. Main thread only, except OpenURL's launch,
// which runs the browser helper in the background.
#include <filesystem>
#include <string>
#include <string_view>

namespace nuxa {

enum class OpenUrlResult {
    Launched,  // handed to xdg-open (window runs)
    Logged,    // headless run: only written to the log
    Refused,   // not an http, https or mailto address, or not a well-formed one
    Failed,    // xdg-open could not be started
};

class Application {
public:
    // The version text of the build ("0.1.0").
    static std::string Version();

    // Frames per second the main loop aims for; default 60. Values below 1 are ignored.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    // Opens the address in the desktop's browser or mail program. Only http://, https:// and
    // mailto: addresses without spaces or control characters are accepted. The address goes to
    // xdg-open as one argument (no shell). Every request is remembered in LastUrl, refused or not.
    static OpenUrlResult OpenURL(std::string_view url);
    static std::string LastUrl();
    // True until the window main says otherwise: tests and headless runs never start a browser.
    static void SetHeadless(bool headless);
    static bool IsHeadless();

    // Asks the main loop to stop after the current frame.
    static void Quit();
    // Quit was called, or SIGTERM or SIGINT came (StopSignals).
    static bool IsQuitRequested();
    // Forgets a quit request (tests, or a main that runs again); a stop signal stays.
    static void ResetQuitRequest();

    // The folder for saved data (preferences, log, database); empty until the main sets it.
    static std::filesystem::path PersistentDataPath();
    static void SetPersistentDataPath(const std::filesystem::path& dir);

    // Screen size in pixels as the platform reports it; 1080 x 1920 until the platform sets it.
    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();
};

}  // namespace nuxa
