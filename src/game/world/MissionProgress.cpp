/*
 * Turns a map's gates and star counts into compact strings and reads such strings back. Build
 * records what FirstGateOpen sees on each world and level; Apply replays the result onto a map
 * through Opened, and RecordsWon queries it without needing a map. Both readers cut the text with
 * Split and LevelMark, so a malformed level mark simply counts as none. No state is kept between
 * calls.
 */
#include "game/world/MissionProgress.h"

#include <vector>

#include "game/core/StoredNumber.h"

namespace nuxa {
namespace {

// The pieces are views into text, which must outlive them. There is at least one piece, even for
// empty text, and a trailing separator adds an empty one: "S1_T+S2_F+" cut at "+" gives three.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    for (;;) {
        const size_t at = text.find(separator, start);
        pieces.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) return pieces;
        start = at + 1;
    }
}

// The level mark's number ("L12" gives 12); nothing when the mark is malformed.
std::optional<int32_t> LevelMark(std::string_view piece) {
    if (piece.empty() || piece.front() != 'L') return std::nullopt;
    return TryParseWholeNumber(piece.substr(1));
}

}  // namespace

bool MissionProgress::FirstGateOpen(const Level& worldOrLevel) {
    return worldOrLevel.gate.empty() || worldOrLevel.gate.front().isVerified;
}

std::string MissionProgress::Build(const SolarSystem& map) {
    std::string text;
    for (const Level& world : map.Planets) {
        text += "S" + std::to_string(world.Id) + "_";
        text += FirstGateOpen(world) ? "T" : "F";
        // Stays null when no level is open; the mark is then left out and the entry has two parts,
        // as in "S3_F".
        const Level* lastWon = nullptr;
        for (const Level& level : world.ChiledLevel) {
            if (FirstGateOpen(level)) lastWon = &level;
        }
        if (lastWon) text += "_L" + std::to_string(lastWon->Id);
        text += "+";
    }
    return text;
}

void MissionProgress::Apply(std::string_view idMission, SolarSystem& map) {
    size_t world = 0;
    for (std::string_view entry : Split(idMission, '+')) {
        if (entry.empty()) continue;
        if (world < map.Planets.size()) {
            const std::vector<std::string_view> parts = Split(entry, '_');
            Level& target = map.Planets[world];
            // Progress is only added: any flag but "T" leaves the gate as the map had it.
            if (parts.size() > 1 && parts[1] == "T") target.Opened();
            if (parts.size() > 2) {
                if (const auto last = LevelMark(parts[2])) {
                    for (Level& level : target.ChiledLevel) {
                        if (level.Id <= *last) level.Opened();
                    }
                }
            }
        }
        ++world;
    }
}

bool MissionProgress::RecordsWon(std::string_view idMission, const Level& level) {
    const std::string worldMark = "S" + std::to_string(level.WorldNumber());
    for (std::string_view entry : Split(idMission, '+')) {
        const std::vector<std::string_view> parts = Split(entry, '_');
        if (parts.front() != worldMark) continue;
        // The first entry with the world's mark decides. With "S1_T_L4+", level 3 of world 1 is
        // won and level 5 is not.
        if (parts.size() < 3) return false;
        const auto last = LevelMark(parts[2]);
        return last && *last >= level.Id;
    }
    return false;
}

std::string MissionProgress::LevelsString(const SolarSystem& map) {
    std::string text;
    for (const Level& world : map.Planets) {
        for (const Level& level : world.ChiledLevel)
            text += LetterForStars(ZelmoraCore::GetPointByMaximum(level));
    }
    return text;
}

char MissionProgress::LetterForStars(int stars) {
    // Clamping keeps the letter within the range StarsForLetter accepts: 5 stars still give 'D'.
    if (stars < 0) stars = 0;
    if (stars > 3) stars = 3;
    return static_cast<char>('A' + stars);
}

int MissionProgress::StarsForLetter(char letter) {
    if (letter < 'A' || letter > 'D') return -1;
    return letter - 'A';
}

}  // namespace nuxa
