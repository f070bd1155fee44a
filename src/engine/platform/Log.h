#pragma once
// Plain text log lines to stderr and, once a file is set, to <data-dir>/nuxa-star.log.
// Safe to call from any thread. Tests capture lines with LogCapture.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace nuxa {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void Info(std::string_view line);
    static void Warning(std::string_view line);
    static void Error(std::string_view line);
    static void Write(LogLevel level, std::string_view line);

    // Appends every later line to this file (created if missing). An unwritable file is reported
    // once on stderr and logging goes on without it.
    static void SetFile(const std::filesystem::path& file);
    // Lines also go to stderr unless silenced (tests and headless runs that print a summary).
    static void SetEcho(bool echo);

    // Error lines written since start-up (the summary reports them).
    static std::vector<std::string> Errors();
};

// Records every line written while it lives (nested captures each see all lines).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> Lines() const;
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;

private:
    friend class Log;
    void Add(const std::string& line);
    std::vector<std::string> lines;
};

}  // namespace nuxa
