/*
 * Fetches the round record of the top player on a leaderboard in one blocking exchange. Fetch
 * creates a transport, signs in, then uses the session ticket from that sign-in to run a cloud
 * function that returns the packed record. Both requests go through Call, which turns the
 * asynchronous transport into a plain wait and strips the answer's envelope. Each failing step
 * puts its text in the result's error and returns early, leaving the record unset.
 */
#include "game/online/LeaderGhostRace.h"

#include <future>
#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/text/Packed.h"
#include "game/core/DeploymentSettings.h"
#include "game/storage/ScurityCore.h"
#include "services/playfab/HttpTransport.h"

namespace nuxa {
namespace {

using nlohmann::json;
using playfab::TransportFailure;
using playfab::TransportRequest;
using playfab::TransportResponse;

constexpr size_t kMaxRecordBytes = 1u << 20;  // what the backend ranks at most

// The envelope's data of one call, waited for; nullopt with `why`.
std::optional<json> Call(playfab::PlayFabTransport& transport, const std::string& operation, const json& body,
                         const std::string& ticket, std::string& why, size_t* bytes = nullptr) {
    // Shared, because the callback holds its own copy: the promise stays alive for as long as
    // either side needs it.
    auto promise = std::make_shared<std::promise<TransportResponse>>();
    auto answer = promise->get_future();
    transport.Send(TransportRequest{operation, body.dump(), ticket, true},
                   [promise](TransportResponse response) { promise->set_value(std::move(response)); });
    // Blocks until the callback has run, so the answer must not depend on the waiting thread to be
    // delivered.
    const TransportResponse response = answer.get();
    // Counted before any check, so a refused or unreadable answer reports its size too.
    if (bytes) *bytes = response.body.size();
    if (response.failure != TransportFailure::None) {
        why = response.failureText;
        return std::nullopt;
    }
    // With exceptions off, text that is not JSON gives a discarded value, which fails the
    // is_object test below.
    const json envelope = json::parse(response.body, nullptr, false);
    if (!envelope.is_object() || envelope.value("code", 0) != 200 || !envelope.contains("data")) {
        why =
            envelope.is_object() ? envelope.value("errorMessage", std::string("an error")) : "not an answer";
        return std::nullopt;
    }
    return envelope["data"];
}

}  // namespace

std::string LeaderGhostRace::BoardOf(const std::string& mode) {
    if (mode == "endless") return "League";
    if (mode == "daily") return "Daily";
    return "";
}

LeaderGhostRace::Account LeaderGhostRace::Account::OfThisRun() {
    return {App::Options().backend, DeploymentSettings::Current().online.titleId,
            ScurityCore::Installation().IdDevice()};
}

LeaderGhostRace::Leader LeaderGhostRace::Fetch(const Account& account, const std::string& statistic) {
    Leader leader;
    std::string error;
    auto transport = playfab::HttpTransport::Create(account.backendUrl, {}, error);
    if (!transport) {
        leader.error = error;
        return leader;
    }
    const json login = {
        {"TitleId", account.titleId}, {"CustomId", account.customId}, {"CreateAccount", true}};
    const auto signedIn = Call(*transport, "LoginWithCustomID", login, "", error);
    if (!signedIn) {
        leader.error = "the sign-in failed: " + error;
        return leader;
    }
    // The inner double braces make an object with one member; a single pair would make an array of
    // two strings.
    const json call = {{"FunctionName", "GetLeaderGhost"},
                       {"FunctionParameter", {{"StatisticName", statistic}}}};
    const auto answer = Call(*transport, "ExecuteCloudScript", call, signedIn->value("SessionTicket", ""),
                             error, &leader.bytesFetched);
    // A null value stands in for a missing answer or result, so the checks below need no separate
    // case.
    const json result = answer ? answer->value("FunctionResult", json()) : json();
    if (!answer || !result.is_object() || !result.contains("Record") || !result["Record"].is_string()) {
        leader.error = !answer              ? error
                       : result.is_object() ? result.value("Error", "no leader's round")
                                            : "no leader's round";
        return leader;
    }
    if (result.value("Encoding", "") != "zlib+base64") {
        leader.error = "the leader's round came in an unknown form";
        return leader;
    }
    // The limit of 1048576 bytes is passed along with the text to bound what is unpacked.
    const auto record = UnpackBytes(result["Record"].get<std::string>(), kMaxRecordBytes);
    if (!record) {
        leader.error = "the leader's round did not decode";
        return leader;
    }
    if (result.contains("DisplayName") && result["DisplayName"].is_string())
        leader.name = result["DisplayName"];
    leader.score = result.value("Score", int64_t{0});
    leader.record = *record;
    return leader;
}

}  // namespace nuxa
