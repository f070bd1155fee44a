#pragma once
// Where a round stands. A round is Ready from its scene's load until the first accepted input,
// then Playing; a crash makes it Crashed until a continue; a mission's star that reaches the
// finish line makes it Finishing, and the result screen Won (stars caught) or Lost (none).
#include <string_view>

namespace nuxa {

enum class RoundPhase { Ready, Playing, Crashed, Finishing, Won, Lost };

// The word the run summary, the bot and the ranked round print for a phase: "running" (ready,
// playing or finishing), "crashed", "win" or "lose".
constexpr std::string_view ResultWord(RoundPhase phase) {
    switch (phase) {
        case RoundPhase::Crashed:
            return "crashed";
        case RoundPhase::Won:
            return "win";
        case RoundPhase::Lost:
            return "lose";
        case RoundPhase::Ready:
        case RoundPhase::Playing:
        case RoundPhase::Finishing:
            break;
    }
    return "running";
}

}  // namespace nuxa
