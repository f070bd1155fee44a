// Records as outside input: a replay contacts no server and reads no file a record names, signs
// in as a player of its own, refuses records past what a record may hold, and a run stopped by
// SIGTERM or SIGINT ends the way a quit does.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "ProgramRun.h"
#include "engine/input/RoundRecord.h"
#include "engine/platform/Device.h"
#include "engine/text/Text.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::literals::operator""_json_pointer;
using Clock = std::chrono::steady_clock;

// The address sanitizer's allocator holds freed memory back, so a run's peak says little there.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPeaksTell = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPeaksTell = false;
#else
constexpr bool kPeaksTell = true;
#endif
#else
constexpr bool kPeaksTell = true;
#endif

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string Hex64(uint64_t value) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

// The record's body (everything before its end line) closed with a good checksum.
std::string Sealed(const std::string& body) {
    return nuxa::RoundRecord::Sealed(body);
}

// A record with one piece changed and the checksum made good again.
std::string Resealed(const std::string& text, const std::string& from, const std::string& to) {
    std::string body = text.substr(0, text.rfind("end "));
    const size_t at = body.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) body.replace(at, from.size(), to);
    return Sealed(body);
}

// nuxa-star as a child process, with its stdout and stderr in a file.
class Child {
public:
    Child(const std::vector<std::string>& arguments, const fs::path& output, const fs::path& tmpDir) {
        const std::string program = (fs::path(NUXA_BINARY_DIR) / "nuxa-star").string();
        std::vector<std::string> words{program};
        words.insert(words.end(), arguments.begin(), arguments.end());
        started = Clock::now();
        pid = fork();
        if (pid == 0) {
            setenv("TMPDIR", tmpDir.c_str(), 1);
            if (!freopen(output.c_str(), "w", stdout)) _exit(127);
            dup2(fileno(stdout), fileno(stderr));
            std::vector<char*> argv;
            for (std::string& word : words) argv.push_back(word.data());
            argv.push_back(nullptr);
            execv(program.c_str(), argv.data());
            _exit(127);
        }
        this->output = output;
    }
    ~Child() {
        if (pid > 0 && !exited) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }

    void Signal(int signal) const { kill(pid, signal); }
    // Waits for the end, up to `seconds`; false (and killed) when it did not come.
    bool Wait(double seconds) {
        const auto until = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < until) {
            int status = 0;
            rusage usage{};
            if (wait4(pid, &status, WNOHANG, &usage) == pid) {
                exited = true;
                elapsed = std::chrono::duration<double>(Clock::now() - started).count();
                exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
                killedBy = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
                peakKb = usage.ru_maxrss;
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    std::string Output() const { return ReadText(output); }

    pid_t pid = -1;
    bool exited = false;
    int exitCode = -1, killedBy = 0;
    long peakKb = 0;
    double elapsed = 0;

private:
    fs::path output;
    Clock::time_point started;
};

bool WaitFor(const std::function<bool()>& condition, double seconds) {
    const auto until = Clock::now() + std::chrono::duration<double>(seconds);
    while (Clock::now() < until) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return condition();
}

// The replay folders a run made under `tmpDir`.
std::vector<fs::path> ReplayFolders(const fs::path& tmpDir) {
    std::vector<fs::path> found;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(tmpDir, ec))
        if (entry.path().filename().string().starts_with("nuxa-star-replay-")) found.push_back(entry.path());
    return found;
}

// A TCP port on 127.0.0.1 that listens and accepts nothing; counts who knocked.
class SilentServer {
public:
    SilentServer() {
        // Non-blocking, so that counting returns at once when no one knocked.
        socket = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(socket, 64);
        socklen_t length = sizeof address;
        getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~SilentServer() { close(socket); }
    // Connections made so far (each is taken and closed).
    int Connections() {
        int count = 0;
        while (true) {
            const int accepted = accept(socket, nullptr, nullptr);
            if (accepted < 0) break;
            close(accepted);
            ++count;
        }
        return count;
    }
    std::string Address() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    int socket = -1;
    int port = 0;
};

class Replay : public ::testing::Test {
protected:
    void SetUp() override {
        root = nuxa::test::FreshFolder("nuxa-replay-test");
        player = root / "player";
        tmp = root / "tmp";
        fs::create_directories(player);
        fs::create_directories(tmp);
    }
    void TearDown() override { fs::remove_all(root); }

    nuxa::test::ProgramRun Run(const fs::path& dataDir, const std::string& arguments) const {
        return nuxa::test::RunCommand("TMPDIR='" + tmp.string() + "' " + nuxa::test::Program("nuxa-star") +
                                      " --data-dir '" + dataDir.string() + "' " + arguments + " 2>&1");
    }

    // A player who has signed in once (so the preferences hold the installation id), and the
    // record of their next start-up.
    std::string RecordAStartUp(nlohmann::json& summary) {
        WriteText(root / "accept.txt", "1 click PrivacyBtn\n");
        const auto first =
            Run(player, "--headless --seconds 10 --input '" + (root / "accept.txt").string() + "'");
        EXPECT_EQ(first.exitCode, 0) << first.output;
        const fs::path record = root / "startup.txt";
        const auto played =
            Run(player, "--headless --seconds 4 --summary --record '" + record.string() + "'");
        EXPECT_EQ(played.exitCode, 0) << played.output;
        summary = RoundOf(played.output);
        // On "Main", or past it: a new account's first run goes straight into the first level.
        EXPECT_TRUE(summary["scene"] == "Main" || summary["scene"] == "InGame") << played.output;
        return ReadText(record);
    }

    static nlohmann::json RoundOf(const std::string& output) {
        auto summary = nuxa::test::SummaryOf(output);
        if (summary.is_object()) summary.erase("frames");
        return summary;
    }

    // The installation id the player's preferences hold (the one their real account knows), in
    // its stored form.
    std::string StoredInstallation() const {
        const auto prefs = nlohmann::json::parse(ReadText(player / "prefs.json"), nullptr, false);
        const auto value =
            prefs.is_object() ? prefs.value("/values/INSTALLATION/value"_json_pointer, "") : "";
        return value;
    }

    fs::path root, player, tmp;
};

TEST_F(Replay, ARecordNamesNoServerAndNoFileThatTheReplayUses) {
    nlohmann::json summary;
    const std::string text = RecordAStartUp(summary);
    ASSERT_NE(text.find("option backend embedded\n"), std::string::npos);
    ASSERT_NE(text.find("option settings \n"), std::string::npos);
    SilentServer stranger;
    WriteText(root / "deploy.json", "{}");

    struct Case {
        const char* name;
        std::string text;
        int exitCode;
        const char* message;  // in the output, when refused
    };
    const Case cases[] = {
        {"as recorded", text, 0, nullptr},
        {"a server named", Resealed(text, "option backend embedded", "option backend " + stranger.Address()),
         0, nullptr},
        {"a secure server named",
         Resealed(text, "option backend embedded", "option backend https://127.0.0.1:1/"), 0, nullptr},
        {"a settings file named",
         Resealed(text, "option settings \n", "option settings " + (root / "deploy.json").string() + "\n"), 2,
         "reads no file that a record names"},
        {"a device named as the settings file",
         Resealed(text, "option settings \n", "option settings /dev/zero\n"), 2,
         "reads no file that a record names"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = root / "hostile.txt";
        WriteText(file, c.text);
        const auto replayed = Run(root / "other", "--headless --summary --replay '" + file.string() + "'");
        EXPECT_EQ(replayed.exitCode, c.exitCode) << replayed.output;
        if (c.message) {
            EXPECT_NE(replayed.output.find(c.message), std::string::npos) << replayed.output;
            EXPECT_TRUE(nuxa::test::SummaryOf(replayed.output).is_null()) << "replayed anyway";
        } else {
            EXPECT_EQ(RoundOf(replayed.output), summary) << replayed.output;
        }
        EXPECT_EQ(stranger.Connections(), 0);
        EXPECT_TRUE(ReplayFolders(tmp).empty());
    }
}

TEST_F(Replay, AReplaySignsInAsAPlayerOfItsOwn) {
    nlohmann::json summary;
    const std::string text = RecordAStartUp(summary);
    const std::string stored = StoredInstallation();
    ASSERT_FALSE(stored.empty()) << ReadText(player / "prefs.json");
    const std::string installation = nuxa::Base64Decode(stored);
    // The record keeps the preferences, but not the installation id: records are shared.
    std::string error;
    const auto parsed = nuxa::RoundRecord::Parse(text, "startup.txt", error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_NE(parsed->prefs.find("PrivcyPolicy"), std::string::npos) << parsed->prefs;
    EXPECT_EQ(parsed->prefs.find(stored), std::string::npos) << "the record carries the installation id";

    // A record that does carry it (as records made before did), long enough to be caught signed
    // in and stopped to look at its backend.
    const size_t ticksAt = text.find("\nticks ") + 1;
    const std::string ticksLine = text.substr(ticksAt, text.find('\n', ticksAt) - ticksAt);
    const size_t prefsAt = text.find("\nprefs ") + 1;
    const std::string prefsLine = text.substr(prefsAt, text.find('\n', prefsAt) - prefsAt);
    std::string hex;
    for (unsigned char c : ReadText(player / "prefs.json")) hex += Hex64(c).substr(14);
    const fs::path file = root / "long.txt";
    WriteText(file, Resealed(Resealed(text, ticksLine, "ticks " + std::to_string(nuxa::RecordLimits::kTicks)),
                             prefsLine, "prefs " + hex));
    Child replay({"--headless", "--replay", file.string()}, root / "replay.out", tmp);
    ASSERT_TRUE(WaitFor([&] { return replay.Output().find("ONLINE: signed in") != std::string::npos; }, 60))
        << replay.Output();
    replay.Signal(SIGSTOP);
    const auto folders = ReplayFolders(tmp);
    ASSERT_EQ(folders.size(), 1u);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2((folders[0] / "backend.sqlite").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
              SQLITE_OK);
    std::vector<std::string> customIds;
    sqlite3_exec(
        db, "SELECT custom_id FROM players",
        [](void* out, int, char** values, char**) {
            static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "");
            return 0;
        },
        &customIds, nullptr);
    sqlite3_close(db);
    replay.Signal(SIGKILL);
    replay.Wait(10);

    ASSERT_EQ(customIds.size(), 1u);
    EXPECT_FALSE(customIds[0].empty());
    EXPECT_NE(customIds[0], installation);
    EXPECT_NE(customIds[0], nuxa::Device::UniqueIdentifier());
}

// What the ad network answered is part of the record: a round played with a network that has no
// video, loads slowly or shows a long one replays to its own summary on the network a replay has
// (the local one as deployed), which would have granted the continue.
TEST_F(Replay, ARoundReplaysWithTheAdNetworksAnswersItWasPlayedWith) {
    // The continue pressed as a person does, also where the button is off (a script's click
    // leaves that out).
    std::string script = ReadText(nuxa::test::Script("endless-crash-continue.txt"));
    script.replace(script.find("10.5 click btnContenue"), 22, "10.5 tap 540 965");
    std::string skipping = script;
    skipping.replace(skipping.find("16.2 click AdCloseButton"), 24, "16.2 click AdSkipButton");
    struct Case {
        const char* name;
        const char* network;  // the "localAdNetwork" the round is played with; empty: none
        const std::string& script;
        int continues;
    };
    const Case cases[] = {
        {"as deployed", "", script, 1},
        {"no fill", R"({"fillRate": 0})", script, 0},
        {"a slow load", R"({"loadDelaySeconds": 30})", script, 0},
        {"a long video skipped", R"({"videoSeconds": 60})", skipping, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = root / ("network-" + std::to_string(++n));
        fs::create_directories(dir);
        WriteText(dir / "script.txt", c.script);
        std::string arguments = "--headless --scene InGame --mode endless --seed 5 --seconds 34 --summary --input '" +
                                (dir / "script.txt").string() + "' --record '" + (dir / "round.txt").string() + "'";
        if (*c.network) {
            WriteText(dir / "deploy.json", std::string(R"({"localAdNetwork": )") + c.network + "}");
            arguments += " --settings '" + (dir / "deploy.json").string() + "'";
        }
        const auto played = Run(dir / "data", arguments);
        ASSERT_EQ(played.exitCode, 0) << played.output;
        const nlohmann::json summary = RoundOf(played.output);
        ASSERT_EQ(summary["continues"], c.continues) << played.output;
        // A replay reads no settings file: it plays on the network as deployed.
        std::string record = ReadText(dir / "round.txt");
        const size_t at = record.find("option settings ");
        record = Resealed(record, record.substr(at, record.find('\n', at) - at), "option settings ");
        WriteText(dir / "replayed.txt", record);
        const auto replayed = Run(root / "other", "--headless --summary --replay '" + (dir / "replayed.txt").string() + "'");
        ASSERT_EQ(replayed.exitCode, 0) << replayed.output;
        EXPECT_EQ(RoundOf(replayed.output), summary);
        const auto checked = nuxa::test::RunCommand(nuxa::test::Program("nuxa-check") + " --check '" +
                                                    (dir / "replayed.txt").string() + "' 2>/dev/null");
        const auto check = nuxa::test::SummaryOf(checked.output);
        ASSERT_TRUE(check.is_object()) << checked.output;
        EXPECT_EQ(check["continues"], c.continues);
        EXPECT_EQ(check["score"], summary["score"]);
        EXPECT_FALSE(check.contains("record_fault")) << check;
    }
}

// Records far past the longest honest run, each refused at once, without the memory it asks for.
TEST_F(Replay, RecordsPastWhatARecordMayHoldAreRefusedQuickly) {
    const fs::path small = root / "small.txt";
    const auto played =
        Run(player, "--headless --scene Gallery --seconds 1 --record '" + small.string() + "'");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::string text = ReadText(small);
    const size_t ticksAt = text.find("\nticks ") + 1;
    const std::string ticksLine = text.substr(ticksAt, text.find('\n', ticksAt) - ticksAt);
    const std::string prefsLine =
        text.substr(text.find("prefs "), text.find('\n', text.find("prefs ")) - text.find("prefs "));
    const std::string body = text.substr(0, text.rfind("end "));

    struct Case {
        const char* name;
        std::function<void(const fs::path&)> write;
        const char* message;
    };
    const Case cases[] = {
        {"ticks 9223372036854775807",
         [&](const fs::path& f) { WriteText(f, Resealed(text, ticksLine, "ticks 9223372036854775807")); },
         "longer than a record may last"},
        {"ticks 10000000",
         [&](const fs::path& f) { WriteText(f, Resealed(text, ticksLine, "ticks 10000000")); },
         "longer than a record may last"},
        {"96 MB of preferences",
         [&](const fs::path& f) {
             // Written in pieces, checksum and all, to keep this test's own memory small.
             std::ofstream out(f, std::ios::binary);
             nuxa::Fnv1a64 sum;
             auto put = [&](std::string_view piece) {
                 out << piece;
                 sum.Add(piece);
             };
             const size_t prefsAt = body.find(prefsLine);
             put(std::string_view(body).substr(0, prefsAt));
             put("prefs ");
             const std::string mebibyte(1 << 20, '7');
             for (int i = 0; i < 192; ++i) put(mebibyte);
             put(std::string_view(body).substr(prefsAt + prefsLine.size()));
             out << "end " << Hex64(sum.value) << "\n";
         },
         "larger than a record may be"},
        {"2 MB of preferences",
         [&](const fs::path& f) {
             WriteText(f, Resealed(text, prefsLine, "prefs " + std::string(4u << 20, '7')));
         },
         "longer than a record's line may be"},
        {"2M events on one tick",
         [&](const fs::path& f) {
             std::string events;
             events.reserve(2000000 * 15);
             for (int i = 0; i < 2000000; ++i) events += "1 0 move 0 1 1\n";
             WriteText(f, Sealed(body + events));
         },
         "more than 1000 input events on tick 1"},
        {"a huge file",
         [&](const fs::path& f) {
             WriteText(f, text);
             fs::resize_file(f, 1ull << 30);  // sparse: costs no disk
         },
         "larger than a record may be"},
        {"a pipe", [&](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); }, "not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = root / "big.txt";
        fs::remove(file);
        c.write(file);
        Child replay(
            {"--headless", "--summary", "--data-dir", (root / "other").string(), "--replay", file.string()},
            root / "replay.out", tmp);
        ASSERT_TRUE(replay.Wait(60)) << "still running";
        EXPECT_EQ(replay.exitCode, 2) << replay.Output();
        EXPECT_NE(replay.Output().find(c.message), std::string::npos) << replay.Output();
        EXPECT_LT(replay.elapsed, 10.0);
        if (kPeaksTell) {
            EXPECT_LT(replay.peakKb, 150 * 1024) << "kB at the peak";
        }
        EXPECT_TRUE(ReplayFolders(tmp).empty());
    }
    fs::remove(root / "big.txt");
}

// Replaying a record with plenty of input costs about what replaying one without any does.
TEST_F(Replay, AReplayReadsItsInputAsItPlays) {
    const fs::path small = root / "small.txt";
    const auto played =
        Run(player, "--headless --scene Gallery --seconds 1 --record '" + small.string() + "'");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::string text = ReadText(small);
    const size_t ticksAt = text.find("\nticks ") + 1;
    const std::string ticksLine = text.substr(ticksAt, text.find('\n', ticksAt) - ticksAt);
    std::string body = text.substr(0, text.rfind("end "));
    body.replace(body.find(ticksLine), ticksLine.size(), "ticks 12000");
    std::string events;
    for (int tick = 1; tick <= 12000; ++tick)
        for (int i = 0; i < 100; ++i) events += std::to_string(tick) + " 0 move 3 1 1\n";
    const fs::path plain = root / "plain.txt", busy = root / "busy.txt";
    WriteText(plain, Sealed(body));
    WriteText(busy, Sealed(body + events));

    long peak[2] = {};
    for (int i = 0; i < 2; ++i) {
        Child replay({"--headless", "--summary", "--replay", (i ? busy : plain).string()},
                     root / "replay.out", tmp);
        ASSERT_TRUE(replay.Wait(120)) << "still running";
        ASSERT_EQ(replay.exitCode, 0) << replay.Output();
        peak[i] = replay.peakKb;
    }
    // 1.2M events held in memory take well over 100 MB.
    if (kPeaksTell) {
        EXPECT_LT(peak[1], peak[0] + 30 * 1024) << "kB at the peak: " << peak[0] << " without input";
    }
}

// SIGTERM or SIGINT: the run stops at its next tick and ends as a quit does.
TEST_F(Replay, AStopSignalEndsTheRunLikeAQuit) {
    const fs::path recorded = root / "round.txt";
    const auto played =
        Run(player, "--headless --scene InGame --mode endless --autoplay --seconds 2 --record '" +
                        recorded.string() + "'");
    ASSERT_EQ(played.exitCode, 0) << played.output;
    const std::string text = ReadText(recorded);
    const size_t ticksAt = text.find("\nticks ") + 1;
    const std::string ticksLine = text.substr(ticksAt, text.find('\n', ticksAt) - ticksAt);
    const fs::path longReplay = root / "long.txt";
    WriteText(longReplay, Resealed(text, ticksLine, "ticks " + std::to_string(nuxa::RecordLimits::kTicks)));

    struct Case {
        const char* name;
        int signal;
        bool replay;
    };
    const Case cases[] = {
        {"SIGTERM, a long round", SIGTERM, false},
        {"SIGINT, a long round", SIGINT, false},
        {"SIGTERM, a long replay", SIGTERM, true},
        {"SIGINT, a long replay", SIGINT, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dataDir = root / "stopped";
        fs::remove_all(dataDir);
        std::vector<std::string> arguments{"--headless", "--summary", "--data-dir", dataDir.string()};
        if (c.replay) {
            arguments.insert(arguments.end(), {"--replay", longReplay.string()});
        } else {
            arguments.insert(arguments.end(),
                             {"--scene", "InGame", "--mode", "endless", "--autoplay", "--seconds", "100000"});
        }
        Child run(arguments, root / "run.out", tmp);
        // Under way: its data folder (the replay's own one for a replay) has its log.
        ASSERT_TRUE(WaitFor(
            [&] {
                if (!c.replay)
                    return ReadText(dataDir / "nuxa-star.log").find("started scene") != std::string::npos;
                const auto folders = ReplayFolders(tmp);
                return !folders.empty() &&
                       ReadText(folders[0] / "nuxa-star.log").find("started scene") != std::string::npos;
            },
            60));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        run.Signal(c.signal);
        ASSERT_TRUE(run.Wait(30)) << "did not stop";
        EXPECT_EQ(run.killedBy, 0);
        EXPECT_EQ(run.exitCode, 0) << run.Output();
        const auto summary = nuxa::test::SummaryOf(run.Output());
        ASSERT_TRUE(summary.is_object()) << run.Output();
        EXPECT_GT(summary["frames"].get<int>(), 0);
        EXPECT_TRUE(ReplayFolders(tmp).empty()) << "the replay's folder is left behind";
        if (!c.replay) {
            // What a quit keeps: the preferences and the record of the round.
            EXPECT_TRUE(nlohmann::json::parse(ReadText(dataDir / "prefs.json"), nullptr, false).is_object());
            EXPECT_NE(ReadText(dataDir / "rounds" / "last-endless.txt").find("\nend "), std::string::npos);
            EXPECT_NE(ReadText(dataDir / "nuxa-star.log")
                          .find(c.signal == SIGTERM ? "stopped by SIGTERM" : "stopped by SIGINT"),
                      std::string::npos);
        }
    }
}

}  // namespace
