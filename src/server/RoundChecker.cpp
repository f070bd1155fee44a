/*
 * Re-plays a submitted round record by running a checking game as a confined child process, and
 * turns the way that child ended into a CheckOutcome. Check finds the program for the record's
 * build and takes a slot from the shared count of running checks before RunConfined starts
 * anything. RunConfined prepares the working folder, the Landlock ruleset and the argument arrays,
 * then forks. The child limits itself step by step in ConfineAndExec, where the order matters, and
 * executes the game. The parent waits in WaitOrKill and then judges the exit status together with
 * the output files in the working folder.
 */
#include "server/RoundChecker.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/landlock.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>

#include "engine/platform/Log.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with a macro, Clang through __has_feature. That test sits in an
// #if of its own because a preprocessor without __has_feature could not parse the call.
#define NUXA_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NUXA_ADDRESS_SANITIZER 1
#endif
#endif

namespace nuxa::server {
namespace {

// Used as both user id and group id when the backend runs as root.
constexpr uid_t kNobody = 65534;
// What the child tells the parent through its exit code when its own set-up failed.
constexpr int kSetupFailed = 125;

// Holds one of the check slots for as long as it lives.
class Slot {
public:
    // Raises the counter only while it is below the limit. A failed exchange reloads `now`, so the
    // limit is tested again. With 2 slots and 1 running, two threads may both read 1: one makes it
    // 2, the other then sees 2 and leaves without a slot.
    Slot(std::atomic<int>& running, int slots) : running(running) {
        int now = running.load();
        while (now < slots && !running.compare_exchange_weak(now, now + 1)) {
        }
        // After a successful exchange `now` still holds the old count, which is below `slots`.
        taken = now < slots;
    }
    // A refused Slot added nothing to the count, so it must take nothing off.
    ~Slot() {
        if (taken) running.fetch_sub(1);
    }
    bool Taken() const { return taken; }

private:
    std::atomic<int>& running;
    bool taken = false;
};

// Accepts 1 to 128 hex digits of either case. The cast is needed because isxdigit is undefined for
// negative char values.
bool IsBuildId(const std::string& build) {
    return !build.empty() && build.size() <= 128 &&
           std::all_of(build.begin(), build.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

// Reads at most `limit` bytes from the start of the file. A file that cannot be opened gives an
// empty string, since gcount is then 0.
std::string ReadSmallFile(const std::filesystem::path& file, size_t limit) {
    std::ifstream in(file, std::ios::binary);
    std::string text(limit, '\0');
    in.read(text.data(), static_cast<std::streamsize>(limit));
    text.resize(static_cast<size_t>(std::max<std::streamsize>(0, in.gcount())));
    return text;
}

// Trailing line ends go first, so "a\nb\n" gives "b" and not an empty string.
std::string LastLine(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    const size_t at = text.rfind('\n');
    return at == std::string::npos ? text : text.substr(at + 1);
}

// --- Landlock: the file system the child may see. Made in the parent, applied in the child.

long LandlockAbi() {
#ifdef SYS_landlock_create_ruleset
    // With the version flag the call creates no ruleset: it returns the ABI number, or -1 when the
    // kernel offers no Landlock.
    return syscall(SYS_landlock_create_ruleset, nullptr, 0, LANDLOCK_CREATE_RULESET_VERSION);
#else
    return -1;
#endif
}

// A ruleset that allows reading the system's folders and the checking game, and everything in
// the working folder; -1 when the kernel has no Landlock.
int MakeRuleset(const std::filesystem::path& program, const std::filesystem::path& work) {
#ifdef SYS_landlock_create_ruleset
    const long abi = LandlockAbi();
    if (abi < 1) return -1;
    // Rights named here are denied unless a rule grants them; a right left out of this set would
    // not be restricted by the ruleset.
    uint64_t all = LANDLOCK_ACCESS_FS_EXECUTE | LANDLOCK_ACCESS_FS_WRITE_FILE | LANDLOCK_ACCESS_FS_READ_FILE |
                   LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_REMOVE_DIR | LANDLOCK_ACCESS_FS_REMOVE_FILE |
                   LANDLOCK_ACCESS_FS_MAKE_CHAR | LANDLOCK_ACCESS_FS_MAKE_DIR | LANDLOCK_ACCESS_FS_MAKE_REG |
                   LANDLOCK_ACCESS_FS_MAKE_SOCK | LANDLOCK_ACCESS_FS_MAKE_FIFO | LANDLOCK_ACCESS_FS_MAKE_BLOCK |
                   LANDLOCK_ACCESS_FS_MAKE_SYM;
#ifdef LANDLOCK_ACCESS_FS_REFER
    // A kernel refuses a ruleset that names rights it does not know, so the later ones are added
    // by ABI number.
    if (abi >= 2) all |= LANDLOCK_ACCESS_FS_REFER;
#endif
#ifdef LANDLOCK_ACCESS_FS_TRUNCATE
    if (abi >= 3) all |= LANDLOCK_ACCESS_FS_TRUNCATE;
#endif
    landlock_ruleset_attr attr{};
    attr.handled_access_fs = all;
    const int ruleset = static_cast<int>(syscall(SYS_landlock_create_ruleset, &attr, sizeof attr, 0));
    if (ruleset < 0) return -1;
    // Grants `access` on the path and what lies beneath it. A path that cannot be opened, such as
    // /lib64 on a system without one, gets no rule and stays denied.
    auto allow = [&](const std::filesystem::path& path, uint64_t access) {
        const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
        if (fd < 0) return;
        landlock_path_beneath_attr rule{};
        rule.allowed_access = access;
        rule.parent_fd = fd;
        syscall(SYS_landlock_add_rule, ruleset, LANDLOCK_RULE_PATH_BENEATH, &rule, 0);
        close(fd);
    };
    const uint64_t read = LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_READ_DIR | LANDLOCK_ACCESS_FS_EXECUTE;
    for (const char* system : {"/usr", "/lib", "/lib64", "/bin", "/etc", "/proc", "/sys"}) allow(system, read);
    allow("/dev", read | LANDLOCK_ACCESS_FS_WRITE_FILE);
    // The program is a single file: the kernel refuses a rule that gives a directory right such as
    // READ_DIR to a regular file.
    allow(program, LANDLOCK_ACCESS_FS_READ_FILE | LANDLOCK_ACCESS_FS_EXECUTE);
    allow(work, all);
    return ruleset;
#else
    (void)program;
    (void)work;
    return -1;
#endif
}

// --- Seccomp: sockets other than local ones fail with EACCES.

bool DenySockets() {
#if defined(__x86_64__)
    constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
    constexpr uint32_t kArch = 0;
#endif
    if (kArch == 0) return false;
    // Jump offsets count the instructions to skip. The architecture is compared first because call
    // numbers differ between architectures. A call other than socket skips 3 and lands on ALLOW;
    // socket(AF_INET) falls through to the EACCES answer; socket(AF_UNIX) skips that answer and is
    // allowed.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_socket, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[0])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, AF_UNIX, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EACCES & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // An unprivileged process may install a filter only after PR_SET_NO_NEW_PRIVS, which
    // ConfineAndExec sets beforehand. The filter stays in force across execve.
    return prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

// Runs in the forked child: only system calls from here on (the parent has threads).
[[noreturn]] void ConfineAndExec(const char* program, char* const argv[], char* const envp[], int out, int err,
                                 int ruleset, const char* work, const CheckLimits& limits, bool dropToNobody) {
    // A process group of its own lets WaitOrKill reach processes the game starts as well, through
    // kill(-pid).
    setpgid(0, 0);
    const int null = open("/dev/null", O_RDONLY);
    if (null < 0 || dup2(null, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(kSetupFailed);
    if (chdir(work) != 0) _exit(kSetupFailed);
    // A network of its own has only a loopback that is down. Root may make one; others need a
    // user namespace for it. Sockets are refused by the filter below in any case.
    if (unshare(CLONE_NEWNET) != 0 && (dropToNobody || unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)) {
        // Left to the filter.
    }
    // Groups first, user last: after setuid the process no longer has the privilege to change its
    // groups.
    if (dropToNobody && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0))
        _exit(kSetupFailed);
    const rlim_t cpu = static_cast<rlim_t>(limits.cpu.count());
    // The soft limit sends SIGXCPU, the hard one SIGKILL a second later. With a limit of 10 s
    // these come at 10 s and 11 s of CPU time.
    const rlimit cpuLimit{cpu, cpu + 1};
    const rlimit memory{limits.addressSpaceBytes, limits.addressSpaceBytes};
    const rlimit files{static_cast<rlim_t>(limits.openFiles), static_cast<rlim_t>(limits.openFiles)};
    const rlimit fileSize{limits.fileBytes, limits.fileBytes};
    const rlimit noCore{0, 0};
#if NUXA_ADDRESS_SANITIZER
    // An AddressSanitizer build (the checker is of the same build) maps terabytes of shadow
    // memory at start: only the resident size can be watched there.
    (void)memory;
    const bool addressSpace = true;
#else
    // Past this limit allocations fail, which RunConfined recognises by the game's error text.
    const bool addressSpace = setrlimit(RLIMIT_AS, &memory) == 0;
#endif
    if (setrlimit(RLIMIT_CPU, &cpuLimit) != 0 || !addressSpace ||
        setrlimit(RLIMIT_NOFILE, &files) != 0 || setrlimit(RLIMIT_FSIZE, &fileSize) != 0 ||
        setrlimit(RLIMIT_CORE, &noCore) != 0)
        _exit(kSetupFailed);
    // Landlock and seccomp both demand this from a process without privileges, so it comes before
    // them.
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) _exit(kSetupFailed);
#ifdef SYS_landlock_restrict_self
    // Must come before close_range below, which closes the ruleset's descriptor too. A ruleset of
    // -1 skips this step.
    if (ruleset >= 0 && syscall(SYS_landlock_restrict_self, ruleset, 0) != 0) _exit(kSetupFailed);
#endif
    DenySockets();
    // Nothing of the backend's stays open: its database, its sockets.
    syscall(SYS_close_range, 3u, ~0u, 0u);
    // Returns only on failure. The message then goes to err.txt, from which the parent logs it.
    execve(program, argv, envp);
    const char message[] = "cannot start the checking game\n";
    if (write(2, message, sizeof message - 1) < 0) {
    }
    // _exit, not exit: the exit handlers and unwritten stdio buffers copied from the parent must
    // not run or be flushed here.
    _exit(kSetupFailed);
}

// Waits for the child until `deadline`; kills its group after that. False when it had to be killed.
bool WaitOrKill(pid_t pid, std::chrono::steady_clock::time_point deadline, int& status, rusage& usage) {
    // A pidfd turns readable when the child ends, so poll wakes at once. Where the kernel has
    // none, the loop sleeps 2 ms between looks.
    const int pidfd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    bool killed = false;
    while (true) {
        const pid_t done = wait4(pid, &status, WNOHANG, &usage);
        if (done == pid) break;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                               std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            // The group, then the child itself in case it has not reached its setpgid yet.
            kill(-pid, SIGKILL);
            kill(pid, SIGKILL);
            killed = true;
            // Blocks until the killed child is reaped, so that no zombie remains and `usage` is
            // filled in.
            wait4(pid, &status, 0, &usage);
            break;
        }
        if (pidfd >= 0) {
            pollfd wait{pidfd, POLLIN, 0};
            poll(&wait, 1, static_cast<int>(std::min<int64_t>(left.count(), 1000)));
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    if (pidfd >= 0) close(pidfd);
    return !killed;
}

}  // namespace

// The parameters share the members' names and have been moved from, hence `this->` in the body. At
// least one slot is kept, whatever number is passed.
RoundChecker::RoundChecker(std::filesystem::path ownChecker, std::filesystem::path verifiers, int slots,
                           CheckLimits limits)
    : ownChecker(std::move(ownChecker)), verifiers(std::move(verifiers)), slots(std::max(1, slots)), limits(limits) {
    if (!this->ownChecker.empty()) {
        // If this fails, ownBuild stays empty and VerifierFor passes over the own checker; the
        // verifiers folder still serves its builds.
        if (auto build = BuildIdOf(this->ownChecker)) {
            ownBuild = *build;
            Log::Info("BACKEND: ranked rounds of build " + ownBuild + " are checked by " + this->ownChecker.string());
        } else {
            Log::Error("BACKEND: the checking game " + this->ownChecker.string() + " does not run");
        }
    }
}

// Asks the program itself, through a shell. The path stands in single quotes, so one that contains
// a single quote is refused. The answer counts only with exit status 0 and a well-formed id.
std::optional<std::string> RoundChecker::BuildIdOf(const std::filesystem::path& program) {
    const std::string command = "'" + program.string() + "' --build-id 2>/dev/null";
    if (program.string().find('\'') != std::string::npos) return std::nullopt;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    char line[256] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = pclose(pipe);
    if (!got || status != 0) return std::nullopt;
    std::string build = LastLine(line);
    if (!IsBuildId(build)) return std::nullopt;
    return build;
}

std::optional<std::filesystem::path> RoundChecker::VerifierFor(const std::string& build) {
    // The id names a file: only hex digits, so it cannot name anything outside the folder.
    if (!IsBuildId(build)) return std::nullopt;
    if (!ownBuild.empty() && build == ownBuild) return ownChecker;
    if (verifiers.empty()) return std::nullopt;
    const std::filesystem::path candidate = verifiers / build;
    // access with X_OK also succeeds on a folder that may be entered, so the file type is tested
    // too.
    if (access(candidate.c_str(), X_OK) == 0 && std::filesystem::is_regular_file(candidate)) return candidate;
    return std::nullopt;
}

// The program is looked up before a slot is taken, so an unknown build is reported as such even
// when the slots are full. Settle then keeps the record as pending instead of asking for a retry.
CheckOutcome RoundChecker::Check(const std::string& build, const std::string& record) {
    const auto program = VerifierFor(build);
    CheckOutcome outcome;
    if (!program) {
        outcome.kind = CheckOutcome::Kind::UnknownBuild;
        return outcome;
    }
    // Held until RunConfined has returned, so the count covers the child's whole life.
    Slot slot(running, slots);
    if (!slot.Taken()) {
        outcome.kind = CheckOutcome::Kind::Busy;
        return outcome;
    }
    return RunConfined(*program, record);
}

// The kind is set only once a summary has been read; the other paths give a reason and leave the
// kind at its default.
CheckOutcome RoundChecker::RunConfined(const std::filesystem::path& program, const std::string& record) {
    CheckOutcome outcome;
    std::string pattern = (std::filesystem::temp_directory_path() / "nuxa-check-XXXXXX").string();
    // Replaces the X's in `pattern` with a unique name and creates the folder for its owner alone.
    if (!mkdtemp(pattern.data())) {
        outcome.reason = "the check could not start (no working folder)";
        return outcome;
    }
    const std::filesystem::path work = pattern;
    // Removes the folder on every return below, after the output files have been read.
    struct Cleanup {
        std::filesystem::path dir;
        ~Cleanup() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } cleanup{work};
    {
        // The enclosing block ends the stream's life, which flushes the record before the child is
        // forked.
        std::ofstream file(work / "round.txt", std::ios::binary);
        file << record;
        if (!file) {
            outcome.reason = "the check could not start (cannot write the record)";
            return outcome;
        }
    }
    // A root backend runs the game as nobody, who could not enter a folder owned by root with
    // mkdtemp's permissions.
    const bool dropToNobody = geteuid() == 0;
    if (dropToNobody && (chown(work.c_str(), kNobody, kNobody) != 0 ||
                         chown((work / "round.txt").c_str(), kNobody, kNobody) != 0)) {
        outcome.reason = "the check could not start (cannot hand the folder over)";
        return outcome;
    }
    const int out = open((work / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int err = open((work / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int ruleset = MakeRuleset(program, work);

    // Everything the child needs is made before the fork.
    const std::string programText = program.string(), workText = work.string();
    std::vector<std::string> args = {"nuxa-star", "--check", "round.txt"};
    std::vector<std::string> env = {"PATH=/usr/bin:/bin",          "HOME=" + workText,
                                    "TMPDIR=" + workText,          "XDG_DATA_HOME=" + workText,
                                    "SDL_VIDEODRIVER=dummy",       "SDL_AUDIODRIVER=dummy",
                                    "SDL_RENDER_DRIVER=software"};
    // These point into the strings of `args` and `env`, which must not change from here until the
    // fork. execve needs the null at the end of each.
    std::vector<char*> argv, envp;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    const auto started = std::chrono::steady_clock::now();
    // When an output file could not be opened nothing is forked, and -1 leads to the same failure
    // answer as a failed fork.
    const pid_t pid = out < 0 || err < 0 ? -1 : fork();
    if (pid == 0)
        ConfineAndExec(programText.c_str(), argv.data(), envp.data(), out, err, ruleset, workText.c_str(), limits,
                       dropToNobody);
    if (out >= 0) close(out);
    if (err >= 0) close(err);
    if (ruleset >= 0) close(ruleset);
    if (pid < 0) {
        outcome.reason = "the check could not start";
        return outcome;
    }
    int status = 0;
    rusage usage{};
    const bool inTime = WaitOrKill(pid, started + limits.wall, status, usage);
    // User plus system time: 1 s 500000 µs and 0 s 250000 µs give 1.75.
    outcome.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    outcome.peakMemoryKb = usage.ru_maxrss;
    const std::string stderrText = ReadSmallFile(work / "err.txt", 16 * 1024);
    // Tested before the signals: a child killed by WaitOrKill also ended by SIGKILL and would be
    // reported as a crash.
    if (!inTime) {
        outcome.reason = "the re-play ran over its time limit";
    } else if (WIFSIGNALED(status)) {
        const int signal = WTERMSIG(status);
        // SIGKILL counts as the CPU limit only when that much time was used. With a limit of 10 s,
        // a kill at 11 s is the hard limit, one at 3 s a crash.
        if (signal == SIGXCPU || (signal == SIGKILL && outcome.cpuSeconds >= double(limits.cpu.count())))
            outcome.reason = "the re-play ran over its CPU time limit";
        else if (signal == SIGXFSZ)
            outcome.reason = "the re-play wrote more than its file limit";
        else
            outcome.reason = std::string("the re-play crashed (") + strsignal(signal) + ")";
    } else if (WEXITSTATUS(status) == kSetupFailed) {
        outcome.reason = "the check could not confine the re-play";
        Log::Error("BACKEND: the checking game could not be started confined: " + LastLine(stderrText));
    } else if (WEXITSTATUS(status) != 0) {
        std::string why = LastLine(stderrText);
        // 11 is the length of the prefix "nuxa-star: ".
        if (why.starts_with("nuxa-star: ")) why = why.substr(11);
        if (why.find("bad_alloc") != std::string::npos || why.find("memory") != std::string::npos)
            outcome.reason = "the re-play ran out of memory";
        else
            outcome.reason = "the record does not re-play: " + (why.empty() ? "exit code " + std::to_string(WEXITSTATUS(status)) : why);
    } else {
        // The summary is the last line within the first 64 KiB of output; lines before it are
        // ignored.
        outcome.summary = LastLine(ReadSmallFile(work / "out.txt", 64 * 1024));
        if (outcome.summary.empty())
            outcome.reason = "the re-play gave no summary";
        else
            outcome.kind = CheckOutcome::Kind::Replayed;
    }
    return outcome;
}

// Describes which confinement this machine offers, by asking the kernel now instead of during a
// check.
std::string RoundChecker::ConfinementReport() {
    std::string report;
    const long abi = LandlockAbi();
    report += abi >= 1 ? "file system limited by Landlock (ABI " + std::to_string(abi) + ")"
                       : "no Landlock in this kernel: the check sees the file system as user " +
                             std::string(geteuid() == 0 ? "nobody" : "of the backend");
    // Probe the network namespace in a throwaway child.
    const pid_t pid = fork();
    if (pid == 0) {
        const bool root = geteuid() == 0;
        // Tries the same calls as ConfineAndExec. In a child, because a successful unshare would
        // move the backend itself into the new namespace.
        _exit(unshare(CLONE_NEWNET) == 0 || (!root && unshare(CLONE_NEWUSER | CLONE_NEWNET) == 0) ? 0 : 1);
    }
    int status = 1;
    if (pid > 0) waitpid(pid, &status, 0);
    report += pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0
                  ? "; network namespace of its own"
                  : "; no network namespace allowed here: sockets are refused by a seccomp filter only";
    return report;
}

}  // namespace nuxa::server
