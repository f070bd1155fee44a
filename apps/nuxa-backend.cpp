// nuxa-backend: the game backend as a stand-alone server.
#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unistd.h>

#include "engine/platform/Log.h"
#include "engine/platform/Sigpipe.h"
#include "server/BackendHttpServer.h"
#include "server/BackendStore.h"
#include "server/ClientApi.h"
#include "server/Operations.h"
#include "server/TitleData.h"

namespace {

// Distinct, so that a supervisor can tell a taken port from other start-up failures.
constexpr int kExitPortInUse = 3;

// Returns false only when the file cannot be opened, and then leaves text as it was. An empty file
// counts as read and gives an empty string, so a caller that needs content must test for it.
// Binary mode keeps the bytes unchanged.
bool ReadFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

}  // namespace

// Start-up goes from what is cheap to refuse to what holds resources: arguments, title data,
// store, options, API, HTTP server, recheck thread. Then main sleeps until a signal and takes
// these down. Exit codes: 0 after a signalled stop or --help, 2 for bad arguments or unreadable
// input files, 1 when the store, API or server fails to start, and kExitPortInUse for a taken
// port.
int main(int argc, char** argv) {
    nuxa::IgnoreSigpipe();
    using namespace nuxa;
    CLI::App app{"Nuxa Star game backend: the Client API over HTTP(S) with SQLite or PostgreSQL"};
    std::string dbFile, titleDataFile, titleId;
    server::HttpServerOptions http;
    app.add_option(
           "--db", dbFile,
           "SQLite database file (created if missing), or a postgresql:// URI shared by several servers")
        ->required();
    app.add_option("--title-data", titleDataFile, "JSON object of title data strings")->required();
    app.add_option("--title-id", titleId, "title id that clients must send when they log in")->required();
    app.add_option("--port", http.port, "TCP port (0: any free port)")
        ->required()
        ->check(CLI::Range(0, 65535));
    app.add_option("--bind", http.bindAddress, "address to listen on")->capture_default_str();
    auto* cert = app.add_option("--tls-cert", http.tlsCertFile, "PEM certificate: serve HTTPS");
    auto* key = app.add_option("--tls-key", http.tlsKeyFile, "PEM private key of the certificate");
    app.add_option("--web", http.webRoot, "folder of the game's web site, served at / beside the API")
        ->check(CLI::ExistingDirectory);
    // Each option needs the other, so giving only the certificate or only the key is a parse
    // error.
    cert->needs(key);
    key->needs(cert);
    bool allowClientStatistics = false;
    app.add_flag("--allow-client-statistics", allowClientStatistics,
                 "Let clients post the ranked statistics (League, Daily) themselves, unchecked");
    std::string checker, verifiers;
    int checkSlots = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    app.add_option("--checker", checker,
                   "The checking game of this build (default: nuxa-check beside this program, else nuxa-star; \"none\": no ranked rounds)");
    app.add_option("--verifiers", verifiers, "Folder of checking games of other builds, each named by its build id");
    app.add_option("--check-slots", checkSlots, "Ranked round checks at once (default: one per core)")
        ->check(CLI::Range(1, 1024));
    double clockAllowance = 2;
    app.add_option("--clock-allowance", clockAllowance,
                   "Seconds by which a ranked round may arrive sooner after its start than its length (clocks; default 2)")
        ->check(CLI::Range(0.0, 86400.0));
    std::string dailySecretFile;
    app.add_option("--daily-secret-file", dailySecretFile,
                   "File holding the key of the daily run's seeds (else $NUXA_BACKEND_DAILY_SECRET; else one "
                   "generated once and kept in the database)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // exit prints the help or the error. Help yields 0; CLI11's various error codes are all
        // folded into 2.
        return app.exit(e) == 0 ? 0 : 2;
    }

    std::string text, error;
    if (!ReadFile(titleDataFile, text)) {
        std::cerr << "nuxa-backend: cannot read " << titleDataFile << "\n";
        return 2;
    }
    // Parsed before the store is opened, so bad title data stops the program without creating a
    // database file.
    auto titleData = server::TitleData::Parse(text, error);
    if (!titleData) {
        std::cerr << "nuxa-backend: " << titleDataFile << ": " << error << "\n";
        return 2;
    }
    std::shared_ptr<server::BackendStore> store = server::BackendStore::Open(dbFile, error);
    if (!store) {
        Log::Error("BACKEND: " + error);
        return 1;
    }
    server::ServerOptions options;
    options.titleId = titleId;
    options.titleData = titleData->Values();
    options.userDataWrites = server::ServerOptions::kServiceUserDataWrites;
    options.clientStatisticWrites = allowClientStatistics;
    // Converted to whole milliseconds with the rest cut off: 2 becomes 2000, 1.2345 becomes 1234.
    options.ranked.clockAllowance = std::chrono::milliseconds(static_cast<int64_t>(clockAllowance * 1000));
    if (checker.empty()) {
        // The checking game of this build beside this program; the game itself checks too.
        std::error_code ec;
        // The link names the running executable whatever the working directory or PATH. With the
        // error code overload a failure does not throw; checker then just stays empty.
        const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
        for (const char* name : {"nuxa-check", "nuxa-star"}) {
            const auto beside = self.parent_path() / name;
            // The checker.empty() test makes the first match win, so nuxa-check is preferred and
            // nuxa-star is used only when the former is absent or not executable.
            if (!ec && checker.empty() && access(beside.c_str(), X_OK) == 0) checker = beside.string();
        }
    }
    // "none" turns ranked rounds off even when a verifiers folder is given. Without "none", the
    // folder alone is enough, and the checker path may then be empty.
    if (checker != "none" && (!checker.empty() || !verifiers.empty())) {
        options.ranked.checker = std::make_shared<server::RoundChecker>(checker == "none" ? "" : checker,
                                                                        verifiers, checkSlots);
        Log::Info("BACKEND: ranked rounds: " + std::to_string(checkSlots) + " checks at once; " +
                  server::RoundChecker::ConfinementReport());
    } else {
        Log::Warning("BACKEND: no checking game: ranked rounds are not offered");
    }
    // The key itself is never logged, only where it came from.
    if (!dailySecretFile.empty()) {
        if (!ReadFile(dailySecretFile, options.ranked.dailySecret)) {
            std::cerr << "nuxa-backend: cannot read " << dailySecretFile << "\n";
            return 2;
        }
        // Editors usually end a file with a newline, which would otherwise become part of the key:
        // "abc\r\n" gives "abc". Other white space is kept.
        while (!options.ranked.dailySecret.empty() &&
               (options.ranked.dailySecret.back() == '\n' || options.ranked.dailySecret.back() == '\r'))
            options.ranked.dailySecret.pop_back();
        // A named file without a key stops the start instead of falling back to the environment or
        // the database, which would silently change the seeds.
        if (options.ranked.dailySecret.empty()) {
            std::cerr << "nuxa-backend: " << dailySecretFile << " is empty\n";
            return 2;
        }
    } else if (const char* secret = std::getenv("NUXA_BACKEND_DAILY_SECRET"); secret && *secret) {
        // Taken as it is, without trimming. A variable that is set but empty counts as unset.
        options.ranked.dailySecret = secret;
    }
    // Has to come before the options are moved into the API below, since it reads them.
    if (options.ranked.checker) {
        Log::Info(std::string("BACKEND: daily run seeds keyed by ") +
                  (!dailySecretFile.empty()          ? "the secret file"
                   : !options.ranked.dailySecret.empty() ? "NUXA_BACKEND_DAILY_SECRET"
                                                         : "the secret kept in the database"));
    }
    std::shared_ptr<server::ClientApi> api;
    try {
        // The options are moved away here; later code reads them through api->Options(). The store
        // is shared, because main still needs it for the checkpoint at the end.
        api = std::make_shared<server::ClientApi>(store, std::move(options));
    } catch (const std::exception& e) {
        Log::Error(std::string("BACKEND: ") + e.what());
        return 1;
    }

    // Block the signals before any thread starts, so that only sigwait below receives them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Threads inherit the mask of the thread that creates them, so those started below have both
    // signals blocked too. A signal that arrives during start-up stays pending until sigwait takes
    // it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    server::BackendHttpServer server(api, http);
    if (!server.Start(error)) {
        Log::Error("BACKEND: " + error);
        return server.AddressInUse() ? kExitPortInUse : 1;
    }
    // Rounds kept for a build without a verifier are checked once one is in the folder.
    std::thread recheck;
    std::mutex stopMutex;
    std::condition_variable stopWake;
    bool stopping = false;
    // Without a checker the thread is never started, which is why the shutdown tests joinable.
    if (api->Options().ranked.checker) {
        // The lambda captures main's locals by reference, so the thread must be joined before main
        // returns.
        recheck = std::thread([&] {
            std::unique_lock lock(stopMutex);
            // The first pass runs at once, later ones a minute after the previous has ended.
            // wait_for tests stopping before it sleeps, so a stop requested during a pass ends the
            // loop without another wait.
            do {
                // Checks can take long; holding the mutex through them would block main when it
                // sets stopping.
                lock.unlock();
                try {
                    if (int settled = server::RecheckPendingRankedRounds(api->Store(), api->Options()))
                        Log::Info("BACKEND: checked " + std::to_string(settled) + " kept ranked rounds");
                } catch (const std::exception& e) {
                    // An exception leaving the thread function would terminate the whole server.
                    // Caught here, it costs one pass, and the next tries again.
                    Log::Error(std::string("BACKEND: checking kept ranked rounds failed: ") + e.what());
                }
                // wait_for needs the lock held on entry, also after a failed pass.
                lock.lock();
            } while (!stopWake.wait_for(lock, std::chrono::minutes(1), [&] { return stopping; }));
        });
    }
    int received = 0;
    sigwait(&signals, &received);
    {
        // Set under the mutex, so the change cannot fall between the thread's test of stopping and
        // its going to sleep, where the wake-up would be lost.
        std::lock_guard lock(stopMutex);
        stopping = true;
    }
    stopWake.notify_all();
    // Waits for a pass in progress to finish, so shutdown can take as long as that pass.
    if (recheck.joinable()) recheck.join();
    Log::Info(std::string("BACKEND: ") + (received == SIGINT ? "SIGINT" : "SIGTERM") + ", shutting down");
    server.Stop();
    // Comes after the join and Stop, when the recheck thread no longer uses the store.
    store->Checkpoint();
    Log::Info("BACKEND: stopped");
    return 0;
}
