#pragma once
// Where the backend keeps its players, sessions, user data, statistics and friends. Two stores
// implement it: SQLite in one file (one server process), and PostgreSQL (any number of server
// processes sharing one database). Any thread may call either; every write is one transaction
// that lands whole or not at all.
// Database errors throw DatabaseError (see Statement.h); the API layer answers them as internal
// errors.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "server/DisplayName.h"

namespace nuxa::server {

struct Location {
    std::string countryCode;    // ISO 3166 alpha-2 or "Unknown"
    std::string continentCode;  // AF AN AS EU NA OC SA or "Unknown"
    std::string city;
    std::optional<double> latitude;
    std::optional<double> longitude;
};

struct PlayerRecord {
    int64_t id = 0;  // row id, never sent
    std::string playFabId;
    std::string customId;
    std::string entityId;
    std::optional<std::string> displayName;
    int64_t createdMs = 0;
    std::optional<int64_t> lastLoginMs;
    uint32_t dataVersion = 0;
    std::optional<Location> location;
};

struct LoginOutcome {
    PlayerRecord player;  // as it is after this login
    bool newlyCreated = false;
    std::optional<int64_t> previousLoginMs;
    std::string sessionTicket;  // the only copy in the clear; the store keeps its hash
    int64_t ticketExpiresMs = 0;
};

struct SessionOwner {
    int64_t playerId = 0;
    std::string playFabId;
};

struct UserDataItem {
    std::string key;
    std::string value;
    bool isPublic = false;
    int64_t updatedMs = 0;
};

struct StatisticItem {
    std::string name;
    int32_t value = 0;
    uint32_t version = 0;
};

// One player as read in one snapshot: the record, and the user data and statistics if asked.
struct PlayerView {
    PlayerRecord player;
    std::vector<UserDataItem> userData;
    std::vector<StatisticItem> statistics;
};

struct RankedEntry {
    int64_t playerId = 0;
    std::string playFabId;
    std::optional<std::string> displayName;
    int32_t value = 0;
    int position = 0;
};

// A round handed out by StartRankedRound, found by the hash of its token.
struct RankedRound {
    int64_t playerId = 0;
    uint32_t seed = 0;
    std::string mode;
    int64_t issuedMs = 0;
    int64_t expiresMs = 0;
    std::optional<int64_t> claimedMs;  // when a check of it began (cleared when it ends pending)
    std::optional<std::string> result;  // the stored answer (JSON), once it has a final one
    std::string pendingRecord;           // a record kept until its build can be re-played
};

// Why a user data write was refused; nothing written either way.
enum class UserDataRefusal { None, TotalSizeExceeded };

class BackendStore {
public:
    static constexpr size_t kMaxStatistics = 300;

    // A postgresql:// or postgres:// URI opens the PostgreSQL store; anything else is the path of
    // a SQLite file, created if missing. Null with `error` set when it cannot be opened or holds a
    // schema newer than this build. Defined in the postgres library: programs that only ever open
    // a SQLite file call SqliteStore::Open and stay clear of the PostgreSQL client.
    static std::unique_ptr<BackendStore> Open(const std::string& location, std::string& error);
    static bool IsPostgresLocation(const std::string& location);
    virtual ~BackendStore() = default;

    // Signs in by custom id, creating the account when asked. Nothing when the account does not
    // exist and may not be created.
    virtual std::optional<LoginOutcome> Login(const std::string& customId, bool createAccount, int64_t nowMs,
                                              int64_t ticketLifetimeMs,
                                              const std::optional<Location>& location) = 0;
    // The owner of a live session ticket.
    virtual std::optional<SessionOwner> Authenticate(const std::string& ticket, int64_t nowMs) = 0;

    virtual std::optional<PlayerRecord> LoadPlayer(int64_t playerId) = 0;
    virtual std::optional<PlayerRecord> FindPlayer(const std::string& playFabId) = 0;
    // By display name, in the form under which names are unique (see DisplayNameKey).
    virtual std::optional<PlayerRecord> FindPlayerByDisplayName(const std::string& name) = 0;

    virtual std::vector<UserDataItem> ReadUserData(int64_t playerId, bool publicOnly) = 0;
    // The player by row id (or, when `playFabId` is not empty, by that id) in one snapshot.
    virtual std::optional<PlayerView> ReadPlayerView(int64_t playerId, const std::string& playFabId,
                                                     bool userData, bool publicDataOnly, bool statistics) = 0;
    // Writes and removes keys in one transaction and returns the new data version. Refused when
    // the player's keys and values together would take more than `maxTotalBytes`.
    virtual uint32_t WriteUserData(int64_t playerId,
                                   const std::vector<std::pair<std::string, std::string>>& values,
                                   const std::vector<std::string>& removals, bool isPublic, int64_t nowMs,
                                   size_t maxTotalBytes, UserDataRefusal& refusal) = 0;

    // False when another player holds the name (compared by DisplayNameKey). The name is stored
    // as given.
    virtual bool SetDisplayName(int64_t playerId, const std::string& name) = 0;

    virtual std::vector<StatisticItem> ReadStatistics(int64_t playerId) = 0;
    // Each statistic keeps the last value written. False (and nothing written) when new names
    // would take the title past kMaxStatistics (the boards of a statistic's versions, see
    // VersionBoard, count once, as their statistic).
    virtual bool WriteStatistics(int64_t playerId,
                                 const std::vector<std::pair<std::string, int32_t>>& values) = 0;
    // The statistic's current version; nothing when no player ever posted it.
    virtual std::optional<uint32_t> StatisticVersion(const std::string& name) = 0;

    // Positions are overall ranks: higher value first, then the earlier write of that value, then
    // the older account.
    virtual std::vector<RankedEntry> Leaderboard(const std::string& statistic, int start, int count) = 0;
    // The window of `count` entries around the player; nothing when the player has no value.
    virtual std::optional<std::vector<RankedEntry>> LeaderboardAround(const std::string& statistic,
                                                                      int64_t playerId, int count) = 0;
    // Friends and the player, in overall order.
    virtual std::vector<RankedEntry> FriendLeaderboard(const std::string& statistic, int64_t playerId,
                                                       int start, int count) = 0;
    // False when they already were friends (or, for removal, were not).
    virtual bool AddFriend(int64_t playerId, int64_t friendId) = 0;
    virtual bool RemoveFriend(int64_t playerId, int64_t friendId) = 0;

    // Ranked rounds: the token itself is never stored, only its hash.
    virtual void IssueRankedRound(const std::string& tokenHash, int64_t playerId, uint32_t seed,
                                  const std::string& mode, int64_t issuedMs, int64_t expiresMs) = 0;
    // The same, but stored as `mode` only when the player has no round of `mode` issued at or
    // after `sinceMs`, else as `laterMode`; true when it is the first. One at a time per player
    // (through any process), so two rounds started at once cannot both be the first.
    virtual bool IssueFirstRankedRound(const std::string& tokenHash, int64_t playerId, uint32_t seed,
                                       const std::string& mode, const std::string& laterMode, int64_t sinceMs,
                                       int64_t issuedMs, int64_t expiresMs) = 0;
    virtual std::optional<RankedRound> FindRankedRound(const std::string& tokenHash) = 0;
    // Whether the player has a round of `mode` issued at or after `sinceMs`.
    virtual bool HasRankedRound(int64_t playerId, const std::string& mode, int64_t sinceMs) = 0;
    // Takes the round for one check. False when it already has its result, or when another
    // check (of any process) began after `staleBeforeMs` and may still be running.
    virtual bool ClaimRankedRound(const std::string& tokenHash, int64_t nowMs, int64_t staleBeforeMs) = 0;
    // Ends a check: a final result is kept for good; a pending one keeps `record` and frees the
    // round for a later check.
    virtual void FinishRankedRound(const std::string& tokenHash, const std::string& resultJson, bool final,
                                   const std::string& record) = 0;
    // Hashes of the rounds waiting for a verifier of their build.
    virtual std::vector<std::string> PendingRankedRounds() = 0;

    // The server's secret of this name: the one kept, or when there is none `candidate`, kept
    // from now on. Every process sharing the store gets the same.
    virtual std::string KeepSecret(const std::string& name, const std::string& candidate) = 0;

    // Makes everything written durable in the store's own files (a clean shutdown).
    virtual void Checkpoint() {}
};

}  // namespace nuxa::server
