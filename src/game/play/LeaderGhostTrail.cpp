/*
 * Turns a leader's record text into a ghost trail by way of files and a child process. The text is
 * parsed and its build compared before the disk is touched; then the child replays it from one
 * file into another, which is parsed in turn.
 */
#include "game/play/LeaderGhostTrail.h"

#include <fstream>
#include <iterator>

#include "engine/input/RoundRecord.h"
#include "engine/platform/Platform.h"

namespace nuxa {
namespace {

namespace fs = std::filesystem;

constexpr double kReplaySeconds = 60;  // an hour of play re-plays in well under this

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

std::optional<GhostTrail> LeaderGhostTrail::TrailOf(const std::string& recordText, const fs::path& workDir,
                                                    std::string& error) {
    // Checked here first, so that a wrong record says why in words the player can be shown.
    if (!RoundRecord::Parse(recordText, "the leader's round", error)) return std::nullopt;
    if (RoundRecord::Parse(recordText, "", error)->build != RoundRecord::ThisBuild()) {
        error = "the leader played another version of the game";
        return std::nullopt;
    }
    // Emptied first, so that a trail left from an earlier run cannot be read as this one's.
    std::error_code ec;
    fs::remove_all(workDir, ec);
    fs::create_directories(workDir, ec);
    const fs::path record = workDir / "round.txt", trail = workDir / "round.trail";
    // The unnamed stream closes at the end of this statement, so the record is flushed before the
    // child opens it.
    std::ofstream(record, std::ios::binary) << recordText;
    std::string why;
    const int code = platform::RunThisProgram(
        {"--headless", "--replay", record.string(), "--ghost-trail", trail.string()}, kReplaySeconds, why);
    std::optional<GhostTrail> read;
    if (code == 0) {
        read = GhostTrail::Parse(ReadText(trail), error);
    } else {
        // A negative code takes its reason from `why`; a code of 3 reads "exit code 3".
        error = "the leader's round could not be re-played: " +
                (code < 0 ? why : "exit code " + std::to_string(code));
    }
    fs::remove_all(workDir, ec);
    return read;
}

}  // namespace nuxa
