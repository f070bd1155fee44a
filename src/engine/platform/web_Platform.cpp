// The browser's side of Platform.h. The page (web/shell.js) mounts the data folder, reads the
// query string and is told, through Module hooks, when data was saved and when the run ended.
#include <emscripten.h>

#include <exception>
#include <string>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"

namespace nuxa::platform {
namespace {

// How long a headless run computes frames before the page gets a turn (to draw the summary,
// answer the test driver and keep the tab alive).
constexpr double kFastestSliceMs = 40;

bool looping = false;

struct Loop {
    Pace pace;
    std::function<bool()> frame;
    std::function<int()> finished;
};

void End(Loop* loop, int code) {
    emscripten_cancel_main_loop();
    delete loop;
    EM_ASM({ if (Module.nuxaRunEnded) Module.nuxaRunEnded($0); }, code);
}

void Tick(void* data) {
    Loop* loop = static_cast<Loop*>(data);
    bool going = true;
    try {
        if (loop->pace == Pace::Fastest) {
            const double until = emscripten_get_now() + kFastestSliceMs;
            do {
                going = loop->frame();
            } while (going && emscripten_get_now() < until);
        } else {
            going = loop->frame();
        }
        if (going) return;
        End(loop, loop->finished());
    } catch (const std::exception& e) {
        Log::Error(std::string("APP: internal error: ") + e.what());
        End(loop, 1);
    }
}

}  // namespace

bool HasThreads() {
    return false;
}

int RunFrames(Pace pace, std::function<bool()> frame, std::function<int()> finished) {
    auto* loop = new Loop{pace, std::move(frame), std::move(finished)};
    looping = true;
    // 0 frames a second: the browser's animation callback. A headless run goes as fast as the
    // page allows, between the browser's own tasks.
    emscripten_set_main_loop_arg(&Tick, loop, 0, 0);
    if (pace == Pace::Fastest) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}

int EndOfMain(int exitCode) {
    if (!looping) EM_ASM({ if (Module.nuxaRunEnded) Module.nuxaRunEnded($0); }, exitCode);
    return exitCode;
}

void DataSaved() {
    EM_ASM({ if (Module.nuxaDataSaved) Module.nuxaDataSaved(); });
}

int RunThisProgram(const std::vector<std::string>&, double, std::string& error) {
    error = "a page cannot run programs";
    return -1;
}

bool OpenExternal(const std::string& url) {
    return EM_ASM_INT(
               {
                   try {
                       return window.open(UTF8ToString($0), "_blank", "noopener") ? 1 : 1;
                   } catch (e) {
                       return 0;
                   }
               },
               url.c_str()) != 0;
}

}  // namespace nuxa::platform
