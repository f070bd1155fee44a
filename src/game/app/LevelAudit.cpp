/*
 * Plays the planned bot rounds in forked worker processes and judges the results against fixed
 * targets. Run plans the list, puts its index numbers into one pipe and forks the workers, which
 * inherit the list and so need only a number to find a round. A worker plays it through Play and
 * sends the outcome back as a line made by Encode, which the parent reads with Decode; Report then
 * builds tables and verdicts. The order of closing pipe ends matters, since both sides learn from
 * end of file that nothing more will come.
 */
#include "game/app/LevelAudit.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>

#include "engine/app/App.h"
#include "game/app/AutoPlayer.h"
#include "game/scenes/GameScenes.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

// The targets the content is tuned to.
constexpr double kPerfectLevelWins = 0.9;     // of a level's seeds, for every level
// Rates are fractions from 0 to 1. The verdict texts in Report spell the limits out themselves,
// such as "at least 90%", so a changed constant needs its message changed too.
constexpr double kPerfectEndlessShare = 0.8;  // of the seeds, surviving the whole Endless round
constexpr double kHumanFirstWorld = 0.9;      // win rate in world 1, at least
constexpr double kHumanLastWorld = 0.5;       // win rate in world 10, at most
constexpr double kHumanLargestRise = 0.05;    // from one world to the next
constexpr double kOneTapCrashWithin = 20;     // seconds, Endless, every seed
constexpr double kHumanMedianLow = 45, kHumanMedianHigh = 150;  // Endless round, seconds

const char* const kBots[] = {"perfect", "human"};

std::string Format(const char* format, auto... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// An empty level marks an Endless round, which Play and Report test for. With 10 seeds, Endless
// alone gives 30 rounds, three bots for each seed. A failure to read the world leaves as an
// exception that Run turns into exit code 2.
std::vector<LevelAudit::Round> PlannedRounds(const LevelAudit::Options& options) {
    std::vector<LevelAudit::Round> rounds;
    const ZelmoraCore::World world = ZelmoraCore().ReadSolarSystem();
    for (int seed = 1; seed <= options.seeds; ++seed) {
        if (options.endless) {
            for (const char* bot : {"perfect", "human", "one-tap"})
                rounds.push_back({bot, "", 0, seed, "", 0, 0});
        }
        if (!options.missions) continue;
        for (const ZelmoraCore::Level& planet : world.SolarSystem.Planets) {
            if (!options.worlds.empty() &&
                std::find(options.worlds.begin(), options.worlds.end(), planet.Id) == options.worlds.end())
                continue;
            for (const ZelmoraCore::Level& level : planet.ChiledLevel) {
                for (const char* bot : {"perfect", "human", "one-tap"})
                    rounds.push_back({bot, level.LevelId, planet.Id, seed, "", 0, 0});
            }
        }
    }
    // Long rounds first, so the last ones to finish are short and the workers end together.
    std::stable_partition(rounds.begin(), rounds.end(),
                          [](const LevelAudit::Round& r) { return r.level.empty() && r.bot != "one-tap"; });
    return rounds;
}

// Spaces separate the fields, so an empty level travels as "-": a perfect bot that survives
// Endless with seed 3 and no stars gives "perfect - 0 3 running 0 600.000". The field order must
// match Decode and the heading of the rounds file in Run.
std::string Encode(const LevelAudit::Round& r) {
    return r.bot + " " + (r.level.empty() ? "-" : r.level) + " " + std::to_string(r.world) + " " +
           std::to_string(r.seed) + " " + r.result + " " + std::to_string(r.stars) + " " +
           Format("%.3f", r.seconds) + "\n";
}

bool Decode(const std::string& line, LevelAudit::Round& r) {
    std::istringstream in(line);
    if (!(in >> r.bot >> r.level >> r.world >> r.seed >> r.result >> r.stars >> r.seconds)) return false;
    if (r.level == "-") r.level.clear();
    return true;
}

// A write to a pipe may take only part of the text, so each pass goes on from where the last one
// stopped.
bool WriteAll(int fd, const std::string& text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = write(fd, data, left);
        if (n <= 0) return false;
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// A worker: takes round numbers from `queue` (4 bytes each, atomic on a pipe) until it is empty.
[[noreturn]] void Work(const std::vector<LevelAudit::Round>& planned, const LevelAudit::Options& options,
                       int queue, int results) {
    // The rounds' own output (summary lines, log echo) is not the audit's.
    if (FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
    uint32_t index = 0;
    // Read returns 0 once the queue is empty and no process holds its write end, which ends the
    // loop. The workers share the queue, so a fast one takes more rounds and no number is handed
    // out twice.
    while (read(queue, &index, sizeof index) == static_cast<ssize_t>(sizeof index)) {
        if (index >= planned.size()) continue;
        const LevelAudit::Round played = LevelAudit::Play(planned[index], options);
        if (!WriteAll(results, Encode(played))) break;
    }
    // Leaves without running exit handlers or static destructors inherited from the parent, and
    // without flushing copied stdio buffers.
    _exit(0);
}

// Takes a copy because it sorts. An even count averages the middle pair: 30, 50, 70 and 110 give
// 60. No values give 0, which fails Report's lower limit of 45 s.
double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Sums for one bot in one world. The rates divide by all rounds, lost ones included, and an empty
// tally gives 0.
struct Tally {
    int rounds = 0, wins = 0, threeStars = 0;
    double seconds = 0;
    double WinRate() const { return rounds ? static_cast<double>(wins) / rounds : 0; }
    double StarRate() const { return rounds ? static_cast<double>(threeStars) / rounds : 0; }
    double MeanSeconds() const { return rounds ? seconds / rounds : 0; }
    void Add(const LevelAudit::Round& r) {
        ++rounds;
        wins += r.result == "win";
        threeStars += r.result == "win" && r.stars >= 3;
        seconds += r.seconds;
    }
};

}  // namespace

// Runs the whole app once through its command line. The outcome is read from state shared by the
// process, App::Summary and AutoPlayer::lastRoundSeconds, so rounds in one process must follow one
// another and not overlap.
LevelAudit::Round LevelAudit::Play(const Round& asked, const Options& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path dataDir =
        fs::temp_directory_path(ec) /
        Format("nuxa-audit-%d-%u", static_cast<int>(getpid()), static_cast<unsigned>(std::random_device{}()));
    std::vector<std::string> args = {"nuxa-audit",     "--headless",
                                     "--summary",      "--data-dir",
                                     dataDir.string(), "--scene",
                                     "InGame",         "--autoplay",
                                     "--bot",          asked.bot,
                                     "--seed",         std::to_string(asked.seed),
                                     "--dt",           Format("%.17g", options.dt)};
    if (asked.level.empty()) {
        args.insert(args.end(),
                    {"--mode", "endless", "--seconds", Format("%.17g", options.endlessSeconds + 1)});
    } else {
        // No level lasts this long; the cap only stops a round that never ends.
        args.insert(args.end(), {"--mode", "mission", "--level", asked.level, "--seconds", "900"});
    }
    // The pointers refer into args, which must not grow or change from here until App::Main
    // returns.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    // Cleared so that a round that does not set it cannot report the time of the round before.
    AutoPlayer::lastRoundSeconds = 0;
    const int code = App::Main(static_cast<int>(argv.size()), argv.data(), RegisterGameScenes);
    fs::remove_all(dataDir, ec);

    Round played = asked;
    const RunSummary& summary = App::Summary();
    // A non-zero exit code overrides whatever the summary says, so Report counts the round as an
    // error.
    played.result = code == 0 ? summary.result : "error";
    played.stars = summary.stars;
    // A surviving Endless round counts as exactly endlessSeconds, 600 by default, although the app
    // was given 601.
    played.seconds = played.result == "running" ? options.endlessSeconds : AutoPlayer::lastRoundSeconds;
    return played;
}

int LevelAudit::Run(const Options& options) {
    std::vector<Round> planned;
    try {
        planned = PlannedRounds(options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "nuxa-audit: cannot read the packaged world: %s\n", error.what());
        return 2;
    }
    int queue[2], results[2];
    if (pipe(queue) != 0 || pipe(results) != 0) {
        std::perror("nuxa-audit: pipe");
        return 1;
    }
    // The whole queue fits in the pipe's buffer, so it is filled before any worker starts.
    for (uint32_t i = 0; i < planned.size(); ++i) {
        if (write(queue[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) {
            std::perror("nuxa-audit: queue");
            return 1;
        }
    }
    // Closed before forking so that no worker inherits the write end; a worker holding it would
    // wait for ever on the empty queue instead of seeing its end.
    close(queue[1]);
    // Text still buffered here would be copied into every worker and could be printed again by
    // each.
    std::fflush(stdout);
    std::vector<pid_t> workers;
    for (int j = 0; j < std::max(1, options.jobs); ++j) {
        // A failed fork only means fewer workers, as the others take its share from the queue. If
        // none starts, the read loop ends at once and the rounds are reported missing.
        const pid_t pid = fork();
        if (pid == 0) {
            close(results[0]);
            Work(planned, options, queue[0], results[1]);
        }
        if (pid > 0) workers.push_back(pid);
    }
    close(queue[0]);
    // The read loop below ends only when every write end is closed, so the parent must give up its
    // own copy.
    close(results[1]);

    std::vector<Round> rounds;
    std::string pending;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(results[0], buffer, sizeof buffer)) > 0) {
        // One read can end in the middle of a line; the rest waits in pending until a later read
        // completes it.
        pending.append(buffer, static_cast<size_t>(n));
        size_t end = 0;
        while ((end = pending.find('\n')) != std::string::npos) {
            Round r;
            if (Decode(pending.substr(0, end), r)) rounds.push_back(r);
            pending.erase(0, end + 1);
            if (rounds.size() % 100 == 0)
                std::fprintf(stderr, "\rnuxa-audit: %zu of %zu rounds", rounds.size(), planned.size());
        }
    }
    close(results[0]);
    // Waits only after the pipe is drained: waiting first could hang, with workers blocked on a
    // full pipe.
    for (pid_t pid : workers) waitpid(pid, nullptr, 0);
    std::fprintf(stderr, "\rnuxa-audit: %zu of %zu rounds\n", rounds.size(), planned.size());

    if (!options.roundsFile.empty()) {
        if (FILE* file = std::fopen(options.roundsFile.c_str(), "w")) {
            std::fputs("bot level world seed result stars seconds\n", file);
            for (const Round& r : rounds) std::fputs(Encode(r).c_str(), file);
            std::fclose(file);
        } else {
            std::fprintf(stderr, "nuxa-audit: cannot write %s\n", options.roundsFile.c_str());
        }
    }
    std::string report;
    // The report is made from whatever arrived. Missing rounds fail the run below even when the
    // targets held: 600 planned and 598 received gives 2 that did not report.
    const bool held = Report(rounds, options, report);
    std::fputs(report.c_str(), stdout);
    if (rounds.size() != planned.size()) {
        std::printf("FAIL  %zu rounds did not report (a worker stopped)\n", planned.size() - rounds.size());
        return 1;
    }
    return held ? 0 : 1;
}

bool LevelAudit::Report(const std::vector<Round>& rounds, const Options& options, std::string& out) {
    out.clear();
    // Ordered by world number, which the comparison from one world to the next relies on.
    std::map<int, std::map<std::string, Tally>> worlds;
    std::map<std::string, std::pair<int, int>> levelWins;  // perfect bot: wins, rounds
    std::map<std::string, std::vector<double>> endless;
    std::map<std::string, int> survived;
    std::vector<std::pair<int, double>> oneTapEndless;
    int oneTapMissionWins = 0, oneTapMissions = 0, errors = 0;
    for (const Round& r : rounds) {
        errors += r.result == "error";
        if (r.level.empty()) {
            if (r.bot == "one-tap") {
                oneTapEndless.emplace_back(r.seed,
                                           r.result == "running" ? options.endlessSeconds : r.seconds);
            } else {
                endless[r.bot].push_back(r.seconds);
                survived[r.bot] += r.result == "running";
            }
            continue;
        }
        if (r.bot == "one-tap") {
            ++oneTapMissions;
            oneTapMissionWins += r.result == "win";
            continue;
        }
        worlds[r.world][r.bot].Add(r);
        if (r.bot == "perfect") {
            levelWins[r.level].first += r.result == "win";
            ++levelWins[r.level].second;
        }
    }

    bool held = errors == 0;
    std::string verdicts;
    // One failed target keeps held false for good, but later targets are still judged and listed.
    auto verdict = [&](bool ok, const std::string& what) {
        verdicts += (ok ? "ok    " : "FAIL  ") + what + "\n";
        held = held && ok;
    };
    if (!worlds.empty()) {
        out += "world | perfect: win  3-star  mean s | human: win  3-star  mean s\n";
        out += "------+------------------------------+----------------------------\n";
        double previous = -1;
        double largestRise = -1;
        int riseAt = 0;
        for (auto& [world, bots] : worlds) {
            const Tally& p = bots["perfect"];
            const Tally& h = bots["human"];
            out += Format("%5d |    %4.0f%%   %4.0f%%   %6.1f |  %4.0f%%   %4.0f%%   %6.1f\n", world,
                          100 * p.WinRate(), 100 * p.StarRate(), p.MeanSeconds(), 100 * h.WinRate(),
                          100 * h.StarRate(), h.MeanSeconds());
            // Win rates of 0.90, 0.80 and 0.83 in worlds 1 to 3 change by -0.10 and +0.03, so the
            // largest rise is +0.03, into world 3.
            if (previous >= 0 && h.WinRate() - previous > largestRise) {
                largestRise = h.WinRate() - previous;
                riseAt = world;
            }
            previous = h.WinRate();
        }
        std::string unfair;
        for (const auto& [level, tally] : levelWins) {
            // With 10 seeds a level needs 9 wins. The product is not always exact in binary, so
            // the small margin keeps a level that is right on the limit from failing.
            if (tally.first < kPerfectLevelWins * tally.second - 1e-9)
                unfair += Format(" %s (%d/%d)", level.c_str(), tally.first, tally.second);
        }
        verdict(unfair.empty(), "perfect bot wins every level in at least 90% of seeds" +
                                    (unfair.empty() ? std::string() : ":" + unfair));
        if (worlds.count(1))
            verdict(worlds[1]["human"].WinRate() >= kHumanFirstWorld - 1e-9,
                    Format("human bot wins %.0f%% of world 1 (at least 90%%)",
                           100 * worlds[1]["human"].WinRate()));
        if (worlds.count(10))
            verdict(worlds[10]["human"].WinRate() <= kHumanLastWorld + 1e-9,
                    Format("human bot wins %.0f%% of world 10 (at most 50%%)",
                           100 * worlds[10]["human"].WinRate()));
        // riseAt stays 0 when only one world was played, and there is then no rise to judge.
        if (riseAt)
            verdict(largestRise <= kHumanLargestRise + 1e-9,
                    Format("human win rate rises at most 5 points a world (largest %+.0f, into world %d)",
                           100 * largestRise, riseAt));
        verdict(oneTapMissionWins == 0,
                Format("one tap and nothing more wins no Mission level (%d of %d won)", oneTapMissionWins,
                       oneTapMissions));
    }
    if (!endless.empty()) {
        out += "\nEndless (" + std::to_string(options.seeds) + " seeds, rounds end at the first crash)\n";
        for (const char* bot : kBots) {
            const std::vector<double>& times = endless[bot];
            if (times.empty()) continue;
            double sum = 0;
            for (double t : times) sum += t;
            out += Format("  %-8s survived %.0f s: %d/%zu  median %.1f s  mean %.1f s\n", bot,
                          options.endlessSeconds, survived[bot], times.size(), Median(times),
                          sum / static_cast<double>(times.size()));
        }
        // Rounds arrive in the order the workers finish them, so they are put back in seed order
        // for printing.
        std::sort(oneTapEndless.begin(), oneTapEndless.end());
        out += "  one tap, then nothing: crash after";
        bool allQuick = true;
        for (const auto& [seed, seconds] : oneTapEndless) {
            out += Format(" %d:%.1fs", seed, seconds);
            allQuick = allQuick && seconds <= kOneTapCrashWithin;
        }
        out += "\n";
        const auto perfect = endless["perfect"];
        verdict(survived["perfect"] >= kPerfectEndlessShare * static_cast<double>(perfect.size()) - 1e-9,
                Format("perfect bot survives %.0f s of Endless in at least 80%% of seeds",
                       options.endlessSeconds));
        // Survivors count with their full time, so the upper limit of 150 s catches a human bot
        // that lasts too long.
        const double median = Median(endless["human"]);
        verdict(median >= kHumanMedianLow && median <= kHumanMedianHigh,
                Format("human bot's median Endless round %.1f s (45 to 150 s)", median));
        verdict(allQuick, "one tap, then nothing, crashes within 20 s of Endless on every seed");
    }
    if (errors) verdicts += Format("FAIL  %d rounds ended with an error\n", errors);
    out += "\n" + verdicts;
    return held;
}

}  // namespace nuxa
