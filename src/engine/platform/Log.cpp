/*
 * Sends log lines to stderr, to an optional file and to the live captures, and keeps a list of the
 * error lines. One process-wide state, built on first use, holds all of this behind a single
 * mutex. Captures add themselves to it when constructed and remove themselves when destroyed;
 * Write hands them lines in between.
 */
#include "engine/platform/Log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <mutex>

namespace nuxa {
namespace {

struct LogState {
    std::mutex mutex;
    std::ofstream file;
    bool echo = true;
    std::vector<std::string> errors;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "WARNING ";
        case LogLevel::Error: return "ERROR ";
        default: return "";
    }
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
    LogState& state = State();
    // The prefix goes only to stderr and the file. The error list and the captures get the bare
    // line, so a test looks for the text without "ERROR ".
    std::string text = std::string(Prefix(level)) + std::string(line);
    std::lock_guard lock(state.mutex);
    if (state.echo) std::fprintf(stderr, "%s\n", text.c_str());
    if (state.file.is_open()) state.file << text << '\n' << std::flush;
    if (level == LogLevel::Error) state.errors.emplace_back(line);
    for (LogCapture* capture : state.captures) capture->Add(std::string(line));
}

void Log::SetFile(const std::filesystem::path& file) {
    LogState& state = State();
    std::lock_guard lock(state.mutex);
    // Opening an ofstream that is already open fails, so the old file is closed first.
    if (state.file.is_open()) state.file.close();
    state.file.open(file, std::ios::app);
    if (!state.file.is_open()) std::fprintf(stderr, "LOG: cannot write %s\n", file.string().c_str());
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().mutex);
    State().echo = echo;
}

std::vector<std::string> Log::Errors() {
    std::lock_guard lock(State().mutex);
    return State().errors;
}

LogCapture::LogCapture() {
    std::lock_guard lock(State().mutex);
    State().captures.push_back(this);
}

LogCapture::~LogCapture() {
    std::lock_guard lock(State().mutex);
    auto& captures = State().captures;
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

// Runs inside Write, which already holds the mutex; locking it again here would deadlock.
void LogCapture::Add(const std::string& line) { lines.push_back(line); }

std::vector<std::string> LogCapture::Lines() const {
    std::lock_guard lock(State().mutex);
    return lines;
}

// Takes no lock itself because Count does.
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

size_t LogCapture::Count(std::string_view fragment) const {
    std::lock_guard lock(State().mutex);
    // Counts lines, not occurrences: one line holding the fragment twice adds 1.
    return static_cast<size_t>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) {
        return l.find(fragment) != std::string::npos;
    }));
}

}  // namespace nuxa
