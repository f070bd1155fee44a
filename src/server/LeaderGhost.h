#pragma once
// The record of the round at the top of a ranked board, for racing its ghost. When a re-played
// round raises a player's best on a board, the backend keeps that round's record, compressed
// (zlib, then Base64), in the player's user data under "!BestRound.<statistic>" (a key clients
// cannot write: keys starting with "!" are refused to them), with the score and the board's
// version it was ranked under. The server function GetLeaderGhost serves the record of the
// board's first entry to a signed-in player:
//
//   GetLeaderGhost {"StatisticName": "League" | "Daily", "Version": N (optional: the current one;
//                   a daily board's earlier days may be asked for too)}
//     -> {"StatisticName", "Version", "PlayFabId", "DisplayName", "Score",
//         "Encoding": "zlib+base64", "Record", "RecordBytes"}
//     or {"Error": "..."} when the board is unknown, empty, of another version, or its leader's
//        round was not kept (a score posted without a re-played round).
//
// A kept record is served only while it is of the asked version and its score is the leader's
// value there, so a board reset (a new version) or a better round elsewhere never serves a stale
// one.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "server/Operations.h"

namespace nuxa::server {

class BackendStore;

class LeaderGhost {
public:
    // The boards whose leaders have ghosts.
    static bool IsBoard(std::string_view statistic);
    // Keeps `record` as the player's best round on that board's `version` when `score` beats
    // the kept one (or the kept one is of another version). False when it was not kept (logged
    // when it could not be).
    static bool KeepBestRound(BackendStore& store, int64_t playerId, const std::string& statistic,
                              uint32_t version, int32_t score, const std::string& record, int64_t nowMs,
                              size_t maxUserDataBytes);
    static Outcome Get(OperationContext& context, const nlohmann::json& parameter);
};

}  // namespace nuxa::server
