#pragma once
// The backend's players, sessions, user data and statistics in one SQLite file. Any thread may
// call it: writes go one at a time through one connection, each a single transaction that lands
// whole or not at all; reads use a small pool of their own connections, so they neither wait for
// writes nor see half of one. The write-ahead log is folded back into the file by a background
// thread, keeping disk flushes off the requests.
// SQL errors throw DatabaseError (see Statement.h); the API layer answers them as internal errors.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "server/LeaderboardIndex.h"

namespace nuxa::server {

class Database;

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

class BackendStore {
public:
    static constexpr size_t kMaxStatistics = 300;

    // Opens or creates the database file.
    static std::unique_ptr<BackendStore> Open(const std::filesystem::path& file, std::string& error);
    ~BackendStore();

    // Signs in by custom id, creating the account when asked. Nothing when the account does not
    // exist and may not be created.
    std::optional<LoginOutcome> Login(const std::string& customId, bool createAccount, int64_t nowMs,
                                      int64_t ticketLifetimeMs, const std::optional<Location>& location);
    // The owner of a live session ticket.
    std::optional<SessionOwner> Authenticate(const std::string& ticket, int64_t nowMs);

    std::optional<PlayerRecord> LoadPlayer(int64_t playerId);
    std::optional<PlayerRecord> FindPlayer(const std::string& playFabId);

    std::vector<UserDataItem> ReadUserData(int64_t playerId, bool publicOnly);
    // The player by row id (or, when `playFabId` is not empty, by that id) in one snapshot.
    std::optional<PlayerView> ReadPlayerView(int64_t playerId, const std::string& playFabId, bool userData,
                                             bool publicDataOnly, bool statistics);
    // Writes and removes keys in one transaction and returns the new data version.
    uint32_t WriteUserData(int64_t playerId, const std::vector<std::pair<std::string, std::string>>& values,
                           const std::vector<std::string>& removals, bool isPublic, int64_t nowMs);

    // False when another player holds the name.
    bool SetDisplayName(int64_t playerId, const std::string& name);

    std::vector<StatisticItem> ReadStatistics(int64_t playerId);
    // Each statistic keeps the last value written. False (and nothing written) when new names
    // would take the title past kMaxStatistics.
    bool WriteStatistics(int64_t playerId, const std::vector<std::pair<std::string, int32_t>>& values);
    // The statistic's current version; nothing when no player ever posted it.
    std::optional<uint32_t> StatisticVersion(const std::string& name);

    std::vector<RankedEntry> Leaderboard(const std::string& statistic, int start, int count);
    // The window of `count` entries around the player; nothing when the player has no value.
    std::optional<std::vector<RankedEntry>> LeaderboardAround(const std::string& statistic, int64_t playerId,
                                                              int count);
    // Friends and the player, in overall order; empty when the player has no friends.
    std::vector<RankedEntry> FriendLeaderboard(const std::string& statistic, int64_t playerId, int start,
                                               int count);
    void AddFriend(int64_t playerId, int64_t friendId);

    // Folds the write-ahead log into the main file (clean shutdown).
    void Checkpoint();

private:
    struct Reader;
    class ReadLease;

    BackendStore() = default;
    void LoadIndex();
    ReadLease Read();
    void CheckpointLoop();

    std::mutex writeMutex;  // guards `writer`, nextSeq and loginCount
    std::unique_ptr<Database> writer;
    int64_t nextSeq = 1;
    uint64_t loginCount = 0;

    std::vector<std::unique_ptr<Reader>> readers;
    std::atomic<size_t> nextReader{0};

    // Live sessions by ticket hash, so that checking a ticket needs no query once it is known.
    struct CachedSession {
        SessionOwner owner;
        int64_t expiresMs = 0;
    };
    std::mutex sessionMutex;
    std::unordered_map<std::string, CachedSession> sessions;
    void RememberSession(const std::string& hash, const SessionOwner& owner, int64_t expiresMs,
                         int64_t nowMs);

    std::shared_mutex indexMutex;
    LeaderboardIndex index;

    std::mutex checkpointMutex;  // guards `checkpointer` and `stopping`
    std::condition_variable checkpointWake;
    std::unique_ptr<Database> checkpointer;
    std::filesystem::path walFile;
    bool stopping = false;
    std::thread checkpointThread;
};

}  // namespace nuxa::server
