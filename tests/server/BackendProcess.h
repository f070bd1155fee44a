#pragma once
// nuxa-backend started as a child process on a given store, with its log collected. Killed when
// the object goes, if still running.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace nuxa::server::testing {

class BackendProcess {
public:
    static std::filesystem::path Binary() { return std::filesystem::path(NUXA_BINARY_DIR) / "nuxa-backend"; }

    // Starts the server and waits for its "listening" line (Port() is 0 if it never came).
    BackendProcess(const std::string& db, const std::string& titleData, int port = 0,
                   std::vector<std::string> extra = {}) {
        int out[2];
        if (pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], STDERR_FILENO);
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            const std::string portText = std::to_string(port);
            std::vector<std::string> args = {"nuxa-backend", "--db", db, "--title-data", titleData,
                                             "--title-id", "NX7Q2", "--port", portText};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(Binary().c_str(), argv.data());
            _exit(127);
        }
        close(out[1]);
        output = out[0];
        // The port is in the start-up line: "BACKEND: listening on http://127.0.0.1:PORT".
        const std::string listening = "listening on http://127.0.0.1:";
        while (log.find(listening) == std::string::npos ||
               log.find('\n', log.find(listening)) == std::string::npos) {
            if (!ReadSome()) break;
        }
        const size_t at = log.find(listening);
        if (at != std::string::npos) port_ = std::atoi(log.c_str() + at + listening.size());
    }
    ~BackendProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (reader.joinable()) reader.join();
        if (output >= 0) close(output);
    }
    BackendProcess(const BackendProcess&) = delete;
    BackendProcess& operator=(const BackendProcess&) = delete;

    int Port() const { return port_; }
    // Reads the log on a thread of its own from now on, so that a server answering many requests
    // never blocks on a full pipe. Log() is complete after Stop.
    void KeepReading() {
        reader = std::thread([this] {
            while (ReadSome()) {
            }
        });
    }
    // Sends the signal (none: just waits) and returns the exit status; the rest of the log is read.
    int Stop(int signal) {
        if (signal) kill(pid, signal);
        int status = 0;
        waitpid(pid, &status, 0);
        pid = 0;
        if (reader.joinable()) {
            reader.join();
        } else {
            while (ReadSome()) {
            }
        }
        return status;
    }
    const std::string& Log() const { return log; }

private:
    bool ReadSome() {
        char buffer[512];
        const ssize_t n = read(output, buffer, sizeof buffer);
        if (n <= 0) return false;
        log.append(buffer, static_cast<size_t>(n));
        return true;
    }

    pid_t pid = 0;
    int output = -1;
    std::thread reader;
    int port_ = 0;
    std::string log;
};

}  // namespace nuxa::server::testing
