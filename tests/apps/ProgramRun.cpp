/*
 * Puts together shell command lines for the built programs and runs them through popen.
 * RunNuxaStar joins Program's quoted path, the data folder and the caller's arguments, and hands
 * the line to RunCommand, which collects the output until the pipe closes. SummaryOf then picks
 * the JSON out of that text.
 */
#include "ProgramRun.h"

#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>

namespace nuxa::test {

namespace fs = std::filesystem;

ProgramRun RunCommand(const std::string& command) {
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n = 0;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string Program(std::string_view name) {
    std::string program = "'" + (fs::path(NUXA_BINARY_DIR) / name).string() + "'";
#ifdef NUXA_TEST_EMULATOR  // a cross-build: its programs run under the emulator, binfmt or not
    program = NUXA_TEST_EMULATOR " " + program;
#endif
    return program;
}

std::string Script(std::string_view name) {
    return (fs::path(NUXA_SOURCE_DIR) / "tests/apps/scripts" / name).string();
}

ProgramRun RunNuxaStar(const fs::path& dataDir, const std::string& arguments, bool stderrToo) {
    // The arguments go in unquoted for the shell to split, so callers quote the paths inside them.
    return RunCommand(Program("nuxa-star") + " --data-dir '" + dataDir.string() + "' " + arguments +
                      (stderrToo ? " 2>&1" : " 2>/dev/null"));
}

nlohmann::json SummaryOf(const std::string& output) {
    const size_t start = output.rfind("{\"scene\"");
    if (start == std::string::npos) return {};
    // Without a closing newline the length stays huge and substr stops at the end of the text;
    // malformed JSON gives a discarded value, not an exception.
    return nlohmann::json::parse(output.substr(start, output.find('\n', start) - start), nullptr, false);
}

fs::path FreshFolder(std::string_view name) {
    // The process id keeps test programs running side by side apart.
    const fs::path folder = fs::temp_directory_path() / (std::string(name) + "-" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace nuxa::test
