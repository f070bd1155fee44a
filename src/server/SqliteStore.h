/*
 * Gives the server a BackendStore that keeps its data in SQLite and hands results back as plain
 * values, so no statement or connection leaves the class. An instance comes from Open, as the
 * constructor is private. Its changing state is split among separate locks: writeMutex for the
 * writing connection and its counters, indexMutex for the ranking index, checkpointMutex for the
 * checkpoint connection and the stop flag. One thread member runs beside the requests, which makes
 * the order of shutdown matter.
 */
#pragma once
// The backend store in one SQLite file: writes go one at a time through one connection; reads use
// a small pool of their own connections, so they neither wait for writes nor see half of one.
// Ranks come from an in-memory index (one process owns the file). The write-ahead log is folded
// back into the file by a background thread, keeping disk flushes off the requests.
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

#include "server/BackendStore.h"
#include "server/LeaderboardIndex.h"
#include "server/SessionCache.h"

namespace nuxa::server {

// Only declared here, so code that destroys a unique_ptr to it needs the full definition in view.
class Database;

class SqliteStore : public BackendStore {
public:
    // Hands out a pointer because the mutexes, the atomic and the condition variable make the
    // object impossible to copy or move.
    static std::unique_ptr<SqliteStore> Open(const std::filesystem::path& file, std::string& error);
    ~SqliteStore() override;

    // The time is passed in, here and in the other calls that need one, so the caller decides what
    // "now" is and one request can use a single instant throughout.
    std::optional<LoginOutcome> Login(const std::string& customId, bool createAccount, int64_t nowMs,
                                      int64_t ticketLifetimeMs,
                                      const std::optional<Location>& location) override;
    std::optional<SessionOwner> Authenticate(const std::string& ticket, int64_t nowMs) override;
    std::optional<PlayerRecord> LoadPlayer(int64_t playerId) override;
    std::optional<PlayerRecord> FindPlayer(const std::string& playFabId) override;
    std::optional<PlayerRecord> FindPlayerByDisplayName(const std::string& name) override;
    std::vector<UserDataItem> ReadUserData(int64_t playerId, bool publicOnly) override;
    std::optional<PlayerView> ReadPlayerView(int64_t playerId, const std::string& playFabId, bool userData,
                                             bool publicDataOnly, bool statistics) override;
    uint32_t WriteUserData(int64_t playerId, const std::vector<std::pair<std::string, std::string>>& values,
                           const std::vector<std::string>& removals, bool isPublic, int64_t nowMs,
                           size_t maxTotalBytes, UserDataRefusal& refusal) override;
    bool SetDisplayName(int64_t playerId, const std::string& name) override;
    std::vector<StatisticItem> ReadStatistics(int64_t playerId) override;
    // The caller in UpdatePlayerStatistics answers false with the error for too many statistics,
    // so false must keep that meaning.
    bool WriteStatistics(int64_t playerId,
                         const std::vector<std::pair<std::string, int32_t>>& values) override;
    std::optional<uint32_t> StatisticVersion(const std::string& name) override;
    // GetLeaderboard passes start up to 2147483647 and count from 0 to 100, so start + count need
    // not fit in an int.
    std::vector<RankedEntry> Leaderboard(const std::string& statistic, int start, int count) override;
    // Nothing and an empty list differ: GetLeaderboardAroundPlayer takes nothing to mean that the
    // player has no value, and then builds an entry with value 0 itself.
    std::optional<std::vector<RankedEntry>> LeaderboardAround(const std::string& statistic, int64_t playerId,
                                                              int count) override;
    std::vector<RankedEntry> FriendLeaderboard(const std::string& statistic, int64_t playerId, int start,
                                               int count) override;
    bool AddFriend(int64_t playerId, int64_t friendId) override;
    bool RemoveFriend(int64_t playerId, int64_t friendId) override;
    void IssueRankedRound(const std::string& tokenHash, int64_t playerId, uint32_t seed, const std::string& mode,
                          int64_t issuedMs, int64_t expiresMs) override;
    bool IssueFirstRankedRound(const std::string& tokenHash, int64_t playerId, uint32_t seed, const std::string& mode,
                               const std::string& laterMode, int64_t sinceMs, int64_t issuedMs,
                               int64_t expiresMs) override;
    std::optional<RankedRound> FindRankedRound(const std::string& tokenHash) override;
    bool HasRankedRound(int64_t playerId, const std::string& mode, int64_t sinceMs) override;
    std::string KeepSecret(const std::string& name, const std::string& candidate) override;
    bool ClaimRankedRound(const std::string& tokenHash, int64_t nowMs, int64_t staleBeforeMs) override;
    void FinishRankedRound(const std::string& tokenHash, const std::string& resultJson, bool final,
                           const std::string& record) override;
    std::vector<std::string> PendingRankedRounds() override;
    // Folds the write-ahead log into the main file.
    void Checkpoint() override;

private:
    struct Reader;
    class ReadLease;

    SqliteStore() = default;
    void LoadIndex();
    ReadLease Read();
    void CheckpointLoop();

    std::mutex writeMutex;  // guards `writer`, nextSeq and loginCount
    std::unique_ptr<Database> writer;
    int64_t nextSeq = 1;
    uint64_t loginCount = 0;

    std::vector<std::unique_ptr<Reader>> readers;
    // Atomic, so concurrent const or non-const callers can change it without taking a mutex.
    std::atomic<size_t> nextReader{0};

    SessionCache sessions;

    // A shared mutex lets several threads look up ranks together, while a change to the index
    // needs it exclusively.
    std::shared_mutex indexMutex;
    LeaderboardIndex index;

    std::mutex checkpointMutex;  // guards `checkpointer` and `stopping`
    std::condition_variable checkpointWake;
    std::unique_ptr<Database> checkpointer;
    std::filesystem::path walFile;
    // A plain bool, so it must be read and written under checkpointMutex; setting it there also
    // keeps a wait on checkpointWake from missing the change.
    bool stopping = false;
    // Declared last, so it is built after the members above and destroyed before them. It must be
    // joined before its destructor runs, since destroying a joinable std::thread ends the process.
    std::thread checkpointThread;
};

}  // namespace nuxa::server
