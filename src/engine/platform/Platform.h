#pragma once
// What differs between the desktop build and the browser build, in one place. The build takes
// desktop_Platform.cpp or web_Platform.cpp (and the other desktop_ / web_ files) for its target;
// nothing outside engine/platform and the backend transport asks which one it is in.
#include <functional>
#include <string>
#include <vector>

namespace nuxa::platform {

// Whether work may be handed to threads. A page runs on one thread (threads there would need
// headers that a page opened from a file cannot have): work that the desktop build hands to a
// thread runs on the main thread instead, or waits for the frame that needs it.
bool HasThreads();

enum class Pace {
    Display,  // one frame per display refresh (a window)
    Fastest,  // frames back to back (a headless run on its virtual clock)
};
// Runs `frame` until it returns false, then `finished`, whose value is the run's exit code.
// Desktop: runs here and returns that code. Browser: returns 0 at once; the page calls the
// frames from its animation callback and is told the exit code when the run ends.
int RunFrames(Pace pace, std::function<bool()> frame, std::function<int()> finished);

// What main returns. In a page main returns while the frames go on; when it ends the run
// itself (bad arguments), the page is told the exit code here.
int EndOfMain(int exitCode);

// Files in the data folder were saved. The browser keeps the folder in memory and copies it to
// the page's lasting storage (IndexedDB) after each save; the desktop has nothing to do.
void DataSaved();

// Opens an address outside the game: the desktop's browser (xdg-open) or a new tab. False when
// that could not be started.
bool OpenExternal(const std::string& url);

// Runs this program again with `args` (no shell; its input and output go nowhere) and waits up
// to `timeoutSeconds` for it, killing it after that. Its exit code, or -1 when it could not run
// or was killed (`error` says why). The browser has no processes: always -1 there.
int RunThisProgram(const std::vector<std::string>& args, double timeoutSeconds, std::string& error);

}  // namespace nuxa::platform
