#pragma once
// What the parts of App share within a run: the options, the summary and whether the run is
// ending (App.cpp), set up by the main loop (AppRun.cpp) or by a program with a loop of its own.
#include <string>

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

}  // namespace nuxa::detail
