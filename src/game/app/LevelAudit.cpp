#include "game/app/LevelAudit.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <random>
#include <sstream>

#include "engine/app/App.h"
#include "game/app/AutoPlayer.h"
#include "game/play/GenerateTrap.h"
#include "game/world/ZelmoraCore.h"

namespace nuxa {
namespace {

// The targets the content is tuned to.
constexpr double kPerfectLevelWins = 0.9;     // of a level's seeds, for every level
constexpr double kPerfectLevelStars = 0.7;    // 3 stars, of a level's seeds, for every level
constexpr double kPerfectEndlessShare = 0.8;  // of the seeds, surviving the whole Endless round
constexpr double kHumanFirstWorld = 0.9;      // win rate in world 1, at least
constexpr double kHumanLastWorldLow = 0.35, kHumanLastWorldHigh = 0.5;  // win rate in world 10
constexpr double kHumanLargestRise = 0.05;    // from one world to the next
constexpr double kHumanLargestDrop = 0.10;    // from one world to the next
constexpr double kHumanWorldCurve = 0.10;     // a world's first three levels over its last three
constexpr double kHumanLevelStep = 0.08;      // from one level of a world to the next, at most
constexpr int kCurveLevels = 3;
constexpr double kStepZ = 3.43;  // a 99.97% interval: 5% over the 140 level-to-level steps
constexpr double kOneTapMissionWins = 0.01;  // of the one-tap Mission rounds, at most
constexpr double kOneTapCrashWithin = 20;     // seconds, Endless, every seed
constexpr double kHumanMedianLow = 45, kHumanMedianHigh = 150;  // Endless round, seconds

const char* const kBots[] = {"perfect", "human"};

std::string Format(const char* format, auto... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Whether the audit plays this bot (no --bot: all of them).
bool Plays(const LevelAudit::Options& options, const std::string& bot) {
    return options.bots.empty() || std::find(options.bots.begin(), options.bots.end(), bot) != options.bots.end();
}

std::vector<LevelAudit::Round> PlannedRounds(const LevelAudit::Options& options) {
    std::vector<LevelAudit::Round> rounds;
    std::map<std::string, float> length;
    const auto plays = [&](const std::string& bot) { return Plays(options, bot); };
    const ZelmoraCore::World world = ZelmoraCore().ReadSolarSystem();
    for (int seed = options.firstSeed; seed < options.firstSeed + options.seeds; ++seed) {
        if (options.endless) {
            for (const char* bot : {"perfect", "human", "one-tap"})
                if (plays(bot)) rounds.push_back({bot, "", 0, seed, "", 0, 0});
        }
        if (!options.missions) continue;
        for (const ZelmoraCore::Level& planet : world.SolarSystem.Planets) {
            if (!options.worlds.empty() &&
                std::find(options.worlds.begin(), options.worlds.end(), planet.Id) == options.worlds.end())
                continue;
            for (const ZelmoraCore::Level& level : planet.ChiledLevel) {
                for (const char* bot : {"perfect", "human", "one-tap"})
                    if (plays(bot)) rounds.push_back({bot, level.LevelId, planet.Id, seed, "", 0, 0});
                length[level.LevelId] = level.PlayDistance() / std::max(0.1f, level.MaximumVelocity);
            }
        }
    }
    // Long rounds first (Endless, then the levels by how long the way to the finish takes, the
    // one-tap rounds, which end at once, last), so the workers end together.
    const auto expected = [&](const LevelAudit::Round& r) {
        if (r.bot == "one-tap") return 0.0f;
        return r.level.empty() ? 1e9f : length[r.level];
    };
    std::stable_sort(rounds.begin(), rounds.end(), [&](const LevelAudit::Round& a, const LevelAudit::Round& b) {
        return expected(a) > expected(b);
    });
    return rounds;
}

std::string Encode(const LevelAudit::Round& r) {
    return r.bot + " " + (r.level.empty() ? "-" : r.level) + " " + std::to_string(r.world) + " " +
           std::to_string(r.seed) + " " + r.result + " " + std::to_string(r.stars) + " " +
           Format("%.3f", r.seconds) + " " + std::to_string(r.starsTouching) + "\n";
}

bool Decode(const std::string& line, LevelAudit::Round& r) {
    std::istringstream in(line);
    if (!(in >> r.bot >> r.level >> r.world >> r.seed >> r.result >> r.stars >> r.seconds >> r.starsTouching))
        return false;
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

// A worker: takes the next round number from the counter shared by all workers until none is left.
[[noreturn]] void Work(const std::vector<LevelAudit::Round>& planned, const LevelAudit::Options& options,
                       std::atomic<uint32_t>& next, int results) {
    // The rounds' own output (summary lines, log echo) is not the audit's.
    if (FILE* quiet = std::freopen("/dev/null", "w", stdout)) (void)quiet;
    for (uint32_t index = next++; index < planned.size(); index = next++) {
        const LevelAudit::Round played = LevelAudit::Play(planned[index], options);
        if (!WriteAll(results, Encode(played))) break;
    }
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

struct Tally {
    int rounds = 0, wins = 0, threeStars = 0;
    double seconds = 0;
    double WinRate() const { return rounds ? static_cast<double>(wins) / rounds : 0; }
    double StarRate() const { return rounds ? static_cast<double>(threeStars) / rounds : 0; }
    double MeanSeconds() const { return rounds ? seconds / rounds : 0; }
    // Half the 95% interval of a rate over this many rounds (normal approximation).
    static double Spread(double rate, int n) { return n ? 1.96 * std::sqrt(rate * (1 - rate) / n) : 0; }
    double WinSpread() const { return Spread(WinRate(), rounds); }
    double StarSpread() const { return Spread(StarRate(), rounds); }
    // The same of the difference of two win rates (z 1.96 for a 95% interval).
    static double Spread(const Tally& a, const Tally& b, double z = 1.96) {
        if (!a.rounds || !b.rounds) return 0;
        const double pa = a.WinRate(), pb = b.WinRate();
        return z * std::sqrt(pa * (1 - pa) / a.rounds + pb * (1 - pb) / b.rounds);
    }
    void Pool(const Tally& other) {
        rounds += other.rounds;
        wins += other.wins;
        threeStars += other.threeStars;
        seconds += other.seconds;
    }
    void Add(const LevelAudit::Round& r) {
        ++rounds;
        wins += r.result == "win";
        threeStars += r.result == "win" && r.stars >= 3;
        seconds += r.seconds;
    }
};

}  // namespace

LevelAudit::Round LevelAudit::Play(const Round& asked, const Options& options) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Each round writes its preferences and database with fsync; in memory that costs nothing.
    const fs::path temporary = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path(ec);
    const fs::path dataDir =
        temporary /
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
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    AutoPlayer::lastRoundSeconds = 0;
    const int touchingBefore = GenerateTrap::starsSpawnedTouching;
    const int code = App::Main(static_cast<int>(argv.size()), argv.data(), options.registerScenes);
    fs::remove_all(dataDir, ec);

    Round played = asked;
    const RunSummary& summary = App::Summary();
    played.result = code == 0 ? summary.result : "error";
    played.stars = summary.stars;
    played.starsTouching = GenerateTrap::starsSpawnedTouching - touchingBefore;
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
    // The next round to play, in memory shared with the workers forked below.
    void* shared = mmap(nullptr, sizeof(std::atomic<uint32_t>), PROT_READ | PROT_WRITE,
                        MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    int results[2];
    if (shared == MAP_FAILED || pipe(results) != 0) {
        std::perror("nuxa-audit: shared queue");
        return 1;
    }
    auto* next = new (shared) std::atomic<uint32_t>(0);
    std::fflush(stdout);
    std::vector<pid_t> workers;
    for (int j = 0; j < std::max(1, options.jobs); ++j) {
        const pid_t pid = fork();
        if (pid == 0) {
            close(results[0]);
            Work(planned, options, *next, results[1]);
        }
        if (pid > 0) workers.push_back(pid);
    }
    close(results[1]);

    std::vector<Round> rounds;
    std::string pending;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(results[0], buffer, sizeof buffer)) > 0) {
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
    for (pid_t pid : workers) waitpid(pid, nullptr, 0);
    std::fprintf(stderr, "\rnuxa-audit: %zu of %zu rounds\n", rounds.size(), planned.size());

    if (!options.roundsFile.empty()) {
        if (FILE* file = std::fopen(options.roundsFile.c_str(), "w")) {
            std::fputs("bot level world seed result stars seconds stars_touching\n", file);
            for (const Round& r : rounds) std::fputs(Encode(r).c_str(), file);
            std::fclose(file);
        } else {
            std::fprintf(stderr, "nuxa-audit: cannot write %s\n", options.roundsFile.c_str());
        }
    }
    std::string report;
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
    std::map<int, std::map<std::string, Tally>> worlds;
    // Per world, per level number, per bot.
    std::map<int, std::map<int, std::map<std::string, Tally>>> levels;
    std::map<std::string, std::vector<double>> endless;
    std::map<std::string, int> survived;
    std::map<int, int> touching;  // friendly stars spawned on a trap, per world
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
        touching[r.world] += r.starsTouching;
        if (r.bot == "one-tap") {
            ++oneTapMissions;
            oneTapMissionWins += r.result == "win";
            continue;
        }
        worlds[r.world][r.bot].Add(r);
        const size_t number = r.level.rfind('_');
        levels[r.world][number == std::string::npos ? 0 : std::atoi(r.level.c_str() + number + 1)][r.bot].Add(r);
    }

    bool held = errors == 0;
    std::string verdicts;
    // A verdict on a bot the audit did not play is left out: it would judge rounds never played.
    // (An empty name: the verdict is on every round.)
    std::string judged = "perfect";
    auto verdict = [&](bool ok, const std::string& what) {
        if (!judged.empty() && !Plays(options, judged)) return;
        verdicts += (ok ? "ok    " : "FAIL  ") + what + "\n";
        held = held && ok;
    };
    const auto percent = [](double rate) { return 100 * rate; };
    if (!worlds.empty() || oneTapMissions > 0) {
        out += Format("Seeds %d to %d%s; +- is the 95%% interval of a rate\n", options.firstSeed,
                      options.firstSeed + options.seeds - 1,
                      options.firstSeed >= kFirstHeldOutSeed ? " (held out: never used for tuning)"
                                                             : " (tuning seeds)");
        out += "world | perfect: win  3-star  mean s | human: win       3-star      mean s | stars on traps\n";
        out += "------+------------------------------+-------------------------------------+---------------\n";
        double previous = -1;
        double largestRise = -1, largestDrop = -1, dropSpread = 0;
        const Tally* before = nullptr;
        int riseAt = 0, dropAt = 0;
        for (auto& [world, bots] : worlds) {
            const Tally& p = bots["perfect"];
            const Tally& h = bots["human"];
            out += Format("%5d |    %4.0f%%   %4.0f%%   %6.1f |  %4.0f%% +-%2.0f  %4.0f%% +-%2.0f  %6.1f | %d\n", world,
                          percent(p.WinRate()), percent(p.StarRate()), p.MeanSeconds(), percent(h.WinRate()),
                          percent(h.WinSpread()), percent(h.StarRate()), percent(h.StarSpread()), h.MeanSeconds(),
                          touching[world]);
            if (previous >= 0 && h.WinRate() - previous > largestRise) {
                largestRise = h.WinRate() - previous;
                riseAt = world;
            }
            // A drop counts by how much it exceeds the noise of the two worlds' rates.
            if (before && previous - h.WinRate() - Tally::Spread(*before, h) >
                              largestDrop - dropSpread) {
                largestDrop = previous - h.WinRate();
                dropSpread = Tally::Spread(*before, h);
                dropAt = world;
            }
            previous = h.WinRate();
            before = &h;
        }

        // Level by level: the human model's wins and the perfect bot's 3 stars.
        std::string unfair, starless, flat, steps;
        for (const char* bot : kBots) {
            const bool human = std::string(bot) == "human";
            out += human ? "\nhuman win % by level" : "\nperfect 3-star % by level";
            out += human ? " (curve: first three levels over the last three)\nworld |" : "\nworld |";
            const size_t most = levels.empty() ? 0 : std::max_element(levels.begin(), levels.end(), [](auto& a, auto& b) {
                                                          return a.second.size() < b.second.size();
                                                      })->second.size();
            for (size_t l = 1; l <= most; ++l) out += Format(" %4zu", l);
            out += human ? " | curve\n" : "\n";
            for (auto& [world, byLevel] : levels) {
                out += Format("%5d |", world);
                std::vector<const Tally*> row;
                for (auto& [number, bots] : byLevel) {
                    const Tally& t = bots[bot];
                    row.push_back(&t);
                    out += Format(" %4.0f", percent(human ? t.WinRate() : t.StarRate()));
                    if (human) continue;
                    const std::string id = Format("Planet_%d_Level_%d", world, number);
                    if (t.wins < kPerfectLevelWins * t.rounds - 1e-9)
                        unfair += Format(" %s (%d/%d)", id.c_str(), t.wins, t.rounds);
                    if (t.threeStars < kPerfectLevelStars * t.rounds - 1e-9)
                        starless += Format(" %s (%d/%d)", id.c_str(), t.threeStars, t.rounds);
                }
                if (human && row.size() >= 2 * kCurveLevels) {
                    Tally first, last;
                    for (int k = 0; k < kCurveLevels; ++k) {
                        first.Pool(*row[k]);
                        last.Pool(*row[row.size() - 1 - k]);
                    }
                    const double curve = first.WinRate() - last.WinRate();
                    out += Format(" | %+4.0f", percent(curve));
                    if (curve + Tally::Spread(first, last) < kHumanWorldCurve - 1e-9)
                        flat += Format(" %d (%+.0f)", world, percent(curve));
                    // A rise counts when the seeds can tell it from noise: by more than the step
                    // allowed plus the interval of the difference. An audit makes 140 of these
                    // comparisons, so each takes a 99.97% interval, for 95% over them all.
                    for (size_t k = 1; k < row.size(); ++k) {
                        const double rise = row[k]->WinRate() - row[k - 1]->WinRate();
                        if (rise - kHumanLevelStep > Tally::Spread(*row[k], *row[k - 1], kStepZ) + 1e-9)
                            steps += Format(" %d:%zu->%zu (%+.0f)", world, k, k + 1, percent(rise));
                    }
                }
                out += "\n";
            }
        }
        judged = "perfect";
        verdict(unfair.empty(), "perfect bot wins every level in at least 90% of seeds" +
                                    (unfair.empty() ? std::string() : ":" + unfair));
        verdict(starless.empty(), "perfect bot takes 3 stars on every level in at least 70% of seeds" +
                                      (starless.empty() ? std::string() : ":" + starless));
        // The rate targets fail where the seeds tell that they are missed: by more than the 95%
        // interval of the rate, so that a short audit does not fail on noise and a long one judges
        // closely.
        judged = "human";
        if (worlds.count(1)) {
            const Tally& first = worlds[1]["human"];
            verdict(first.WinRate() + first.WinSpread() >= kHumanFirstWorld - 1e-9,
                    Format("human bot wins %.0f%% of world 1 (at least 90%%)", percent(first.WinRate())));
        }
        if (worlds.count(10)) {
            const Tally& last = worlds[10]["human"];
            verdict(last.WinRate() + last.WinSpread() >= kHumanLastWorldLow - 1e-9 &&
                        last.WinRate() - last.WinSpread() <= kHumanLastWorldHigh + 1e-9,
                    Format("human bot wins %.0f%% of world 10 (35 to 50%%)", percent(last.WinRate())));
        }
        if (riseAt)
            verdict(largestRise <= kHumanLargestRise + 1e-9,
                    Format("human win rate rises at most 5 points a world (largest %+.0f, into world %d)",
                           percent(largestRise), riseAt));
        if (dropAt)
            verdict(largestDrop - dropSpread <= kHumanLargestDrop + 1e-9,
                    Format("human win rate drops at most 10 points a world (largest %.0f, into world %d)",
                           percent(largestDrop), dropAt));
        verdict(flat.empty(), "human bot wins each world's first three levels at least 10 points more often than "
                              "its last three" + (flat.empty() ? std::string() : ": worlds" + flat));
        verdict(steps.empty(), "human win rate rises at most 8 points from a level to the next (beyond noise)" +
                                   (steps.empty() ? std::string() : ":" + steps));
        judged = "";  // every bot's rounds count the stars on traps
        int onTraps = 0;
        for (const auto& [world, count] : touching) onTraps += count;
        verdict(onTraps == 0, Format("no friendly star spawns touching a trap (%d did)", onTraps));
        // A star sent straight up does dodge every trap of a short, sparse level now and then (with
        // the content as it was, 21 of 4,500 rounds of worlds 1 to 3 over 100 seeds); it must stay rare.
        judged = "one-tap";
        verdict(oneTapMissionWins <= kOneTapMissionWins * oneTapMissions + 1e-9,
                Format("one tap and nothing more wins at most 1%% of Mission rounds (%d of %d won)",
                       oneTapMissionWins, oneTapMissions));
    }
    if (!endless.empty() || !oneTapEndless.empty()) {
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
        std::sort(oneTapEndless.begin(), oneTapEndless.end());
        out += "  one tap, then nothing: crash after";
        bool allQuick = true;
        for (const auto& [seed, seconds] : oneTapEndless) {
            out += Format(" %d:%.1fs", seed, seconds);
            allQuick = allQuick && seconds <= kOneTapCrashWithin;
        }
        out += "\n";
        const auto perfect = endless["perfect"];
        judged = "perfect";
        verdict(survived["perfect"] >= kPerfectEndlessShare * static_cast<double>(perfect.size()) - 1e-9,
                Format("perfect bot survives %.0f s of Endless in at least 80%% of seeds",
                       options.endlessSeconds));
        const double median = Median(endless["human"]);
        judged = "human";
        verdict(median >= kHumanMedianLow && median <= kHumanMedianHigh,
                Format("human bot's median Endless round %.1f s (45 to 150 s)", median));
        judged = "one-tap";
        verdict(allQuick, "one tap, then nothing, crashes within 20 s of Endless on every seed");
    }
    if (errors) verdicts += Format("FAIL  %d rounds ended with an error\n", errors);
    out += "\n" + verdicts;
    return held;
}

}  // namespace nuxa
