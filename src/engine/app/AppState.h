#pragma once
// What the parts of App share within a run: the options, the summary and whether the run is
// ending (App.cpp), set up by the main loop (AppRun.cpp) or by a program with a loop of its own.
#include <filesystem>
#include <string>

#include "engine/platform/PlayerPrefs.h"

#include "engine/app/App.h"

namespace nuxa::detail {

struct AppState {
    AppOptions options;
    RunSummary summary;
    bool ending = false;
};

AppState& RunState();

constexpr int kBadArguments = 2;
constexpr int kInternalError = 1;

// Prints the message for bad arguments and gives their exit code.
int BadArguments(const std::string& message);

// A replay's own data folder: it goes when the run does, however it ends.
struct ReplayFolder {
    std::filesystem::path path;
    ReplayFolder() = default;
    ReplayFolder(const ReplayFolder&) = delete;
    ReplayFolder& operator=(const ReplayFolder&) = delete;
    ~ReplayFolder() {
        if (path.empty()) return;
        PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

}  // namespace nuxa::detail
