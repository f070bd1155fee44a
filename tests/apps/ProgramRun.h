#pragma once
// Runs the built programs as processes, the way scripts and tools do, for the app tests.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace nuxa::test {

struct ProgramRun {
    int exitCode = -1;   // -1 when the program did not start or did not exit normally
    std::string output;  // what the command line printed on stdout
};

// Runs a shell command line to its end. Its texts are fixed texts of the tests, already quoted.
ProgramRun RunCommand(const std::string& command);

// A built program of this build folder ("nuxa-star", "nuxa-world"), quoted for the shell.
std::string Program(std::string_view name);
// A script of tests/apps/scripts.
std::string Script(std::string_view name);

// Runs nuxa-star on a data folder with these arguments; `stderrToo` keeps its error output in
// `output`, otherwise it is dropped.
ProgramRun RunNuxaStar(const std::filesystem::path& dataDir, const std::string& arguments,
                       bool stderrToo = false);

// The last --summary line of a run's output, or a null json.
nlohmann::json SummaryOf(const std::string& output);

// An empty folder of its own for one test program's files (removed first when it exists).
std::filesystem::path FreshFolder(std::string_view name);

}  // namespace nuxa::test
