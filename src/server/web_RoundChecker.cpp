// The browser build's RoundChecker. A page starts no processes, so the backend inside the page
// offers no round checks (it is made without a checker); these keep the calls linkable and say
// so if one is ever asked for.
#include "server/RoundChecker.h"

namespace nuxa::server {

RoundChecker::RoundChecker(std::filesystem::path ownChecker, std::filesystem::path verifiers, int slots,
                           CheckLimits limits)
    : ownChecker(std::move(ownChecker)), verifiers(std::move(verifiers)), slots(slots), limits(limits) {}

std::optional<std::string> RoundChecker::BuildIdOf(const std::filesystem::path&) {
    return std::nullopt;
}

std::optional<std::filesystem::path> RoundChecker::VerifierFor(const std::string&) {
    return std::nullopt;
}

CheckOutcome RoundChecker::Check(const std::string&, const std::string&) {
    CheckOutcome outcome;
    outcome.kind = CheckOutcome::Kind::UnknownBuild;
    outcome.reason = "a page cannot re-play rounds in a child process";
    return outcome;
}

std::string RoundChecker::ConfinementReport() {
    return "no round checks in a browser";
}

CheckOutcome RoundChecker::RunConfined(const std::filesystem::path&, const std::string&) {
    return Check("", "");
}

}  // namespace nuxa::server
