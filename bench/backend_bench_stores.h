/*
 * Sets up and tears down what a backend benchmark runs against: a uniquely named empty store, and
 * server processes that share it. BenchStore makes the location, which callers pass on to a store
 * they open themselves or to BackendProcesses. An empty location means that there is nothing to
 * run on and must be checked first. BackendProcesses starts its servers one by one and returns
 * once each has logged its port. Declare the store before whatever uses it, so that it is removed
 * last.
 */
#pragma once
// The stores the backend benchmarks compare: a SQLite file in a temporary folder, and a fresh
// database in the PostgreSQL cluster named by NUXA_BENCH_POSTGRES (a libpq URI; see
// bench/backend_postgres.sh, which makes a throwaway cluster and runs the benchmarks on it).
#include <libpq-fe.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace nuxa::bench {

// The values are also the benchmarks' first argument and are cast back from it, so they must stay
// 0 and 1.
enum class StoreKind { Sqlite = 0, Postgres = 1 };

inline const char* StoreName(StoreKind kind) {
    return kind == StoreKind::Sqlite ? "sqlite" : "postgresql";
}

// Runs sql on a connection of its own and throws with the server's message on failure. Several
// statements in one string run as a single transaction, so a command that refuses to run inside
// one, such as CREATE DATABASE or VACUUM, needs its own call.
inline void RunSql(const std::string& uri, const std::string& sql) {
    PGconn* connection = PQconnectdb(uri.c_str());
    if (PQstatus(connection) != CONNECTION_OK) {
        // Copied before PQfinish, which frees the text that PQerrorMessage points to.
        std::string message = PQerrorMessage(connection);
        PQfinish(connection);
        throw std::runtime_error(message);
    }
    PGresult* result = PQexec(connection, sql.c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK || PQresultStatus(result) == PGRES_TUPLES_OK;
    std::string message = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!ok) throw std::runtime_error(sql.substr(0, 60) + ": " + message);
}

// A store location that is removed again with the object.
class BenchStore {
public:
    explicit BenchStore(StoreKind kind) : kind(kind) {
        std::random_device random;
        const std::string tag = std::to_string(random()) + std::to_string(random());
        if (kind == StoreKind::Sqlite) {
            dir = std::filesystem::temp_directory_path() / ("nuxa-bench-" + tag);
            std::filesystem::create_directories(dir);
            location = (dir / "backend.sqlite").string();
            return;
        }
        const char* cluster = std::getenv("NUXA_BENCH_POSTGRES");
        // Location and name both stay empty, so the destructor has nothing to drop.
        if (!cluster || !*cluster) return;
        clusterUri = cluster;
        // Only lower-case letters, digits and underscores, so the name needs no quoting in the
        // SQL.
        name = "nuxa_bench_" + tag;
        RunSql(clusterUri, "CREATE DATABASE " + name);
        const auto query = clusterUri.find('?');
        location = "postgresql:///" + name + (query == std::string::npos ? "" : clusterUri.substr(query));
    }
    ~BenchStore() {
        if (!dir.empty()) std::filesystem::remove_all(dir);
        if (!name.empty()) {
            // An exception leaving a destructor would end the process, so a failed drop is
            // ignored. FORCE ends sessions still open on the database, which would otherwise make
            // the drop fail.
            try {
                RunSql(clusterUri, "DROP DATABASE IF EXISTS " + name + " WITH (FORCE)");
            } catch (const std::exception&) {
            }
        }
    }
    BenchStore(const BenchStore&) = delete;
    BenchStore& operator=(const BenchStore&) = delete;

    // Empty when the PostgreSQL cluster is not given.
    const std::string& Location() const { return location; }
    const StoreKind kind;

private:
    std::filesystem::path dir;
    std::string clusterUri, name, location;
};

// nuxa-backend processes (next to the benchmark's folder) serving one store.
class BackendProcesses {
public:
    BackendProcesses(const std::string& location, int count) {
        // Two folders up from the executable: build/bench/some_bench looks for build/nuxa-backend.
        const auto binary =
            std::filesystem::canonical("/proc/self/exe").parent_path().parent_path() / "nuxa-backend";
        dir = std::filesystem::temp_directory_path() / ("nuxa-bench-title-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        const std::string titleData = (dir / "title-data.json").string();
        if (FILE* f = std::fopen(titleData.c_str(), "w")) {
            std::fputs(R"({"Version":"1.0_1.1","MaxCrashEndlessOpps":"3"})", f);
            std::fclose(f);
        }
        for (int i = 0; i < count; ++i) {
            int out[2];
            if (pipe(out) != 0) throw std::runtime_error("pipe");
            const pid_t pid = fork();
            // The child goes straight to exec, since after a fork in a process with reader threads
            // only async-signal-safe calls are allowed. Port 0 lets several servers run without
            // agreeing on ports.
            if (pid == 0) {
                dup2(out[1], STDERR_FILENO);
                dup2(out[1], STDOUT_FILENO);
                close(out[0]);
                execl(binary.c_str(), "nuxa-backend", "--db", location.c_str(), "--title-data",
                      titleData.c_str(), "--title-id", "NX7Q2", "--port", "0", static_cast<char*>(nullptr));
                // Reached only if exec failed. _exit skips the parent's exit handlers, and the
                // closed pipe ends the read below.
                _exit(127);
            }
            // With this copy of the write end open, read would never report the end of a server
            // that died.
            close(out[1]);
            pids.push_back(pid);
            std::string log;
            const std::string listening = "listening on http://127.0.0.1:";
            char buffer[256];
            // Waits for the line break too, since a read may end in the middle of the port number.
            while (log.find(listening) == std::string::npos ||
                   log.find('\n', log.find(listening)) == std::string::npos) {
                const ssize_t n = read(out[0], buffer, sizeof buffer);
                if (n <= 0) throw std::runtime_error("nuxa-backend did not start: " + log);
                log.append(buffer, static_cast<size_t>(n));
            }
            ports.push_back(std::atoi(log.c_str() + log.find(listening) + listening.size()));
            // The request log goes on being written; a reader that never reads would block it.
            const int fd = out[0];
            readers.emplace_back([fd] {
                char sink[4096];
                while (read(fd, sink, sizeof sink) > 0) {
                }
                close(fd);
            });
        }
    }
    // All servers are signalled before the first wait, so they shut down side by side. The readers
    // are joined after that, because each one ends only when its server has closed the pipe.
    ~BackendProcesses() {
        for (pid_t pid : pids) kill(pid, SIGTERM);
        for (pid_t pid : pids) waitpid(pid, nullptr, 0);
        for (auto& r : readers) r.join();
        std::filesystem::remove_all(dir);
    }
    BackendProcesses(const BackendProcesses&) = delete;
    BackendProcesses& operator=(const BackendProcesses&) = delete;

    // One port per process, in start order.
    std::vector<int> ports;

private:
    std::filesystem::path dir;
    std::vector<pid_t> pids;
    std::vector<std::thread> readers;
};

}  // namespace nuxa::bench
