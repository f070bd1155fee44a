#pragma once
// The backend store on PostgreSQL, for several server processes (on several machines) sharing one
// database. Everything that must agree between processes lives in the database: accounts,
// sessions, names, and the order of the leaderboards (ranks are counted by the database on an
// index, never kept in a process's memory). Each process holds a small pool of connections.
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "server/BackendStore.h"
#include "server/SessionCache.h"

namespace nuxa::server {

class PgConnection;

class PostgresStore : public BackendStore {
public:
    static constexpr int kSchemaVersion = 4;

    // `uri` is a libpq connection URI (postgresql://user:password@host:port/database?...).
    static std::unique_ptr<PostgresStore> Open(const std::string& uri, std::string& error);
    ~PostgresStore() override;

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
    bool WriteStatistics(int64_t playerId,
                         const std::vector<std::pair<std::string, int32_t>>& values) override;
    std::optional<uint32_t> StatisticVersion(const std::string& name) override;
    std::vector<RankedEntry> Leaderboard(const std::string& statistic, int start, int count) override;
    std::optional<std::vector<RankedEntry>> LeaderboardAround(const std::string& statistic, int64_t playerId,
                                                              int count) override;
    std::vector<RankedEntry> FriendLeaderboard(const std::string& statistic, int64_t playerId, int start,
                                               int count) override;
    bool AddFriend(int64_t playerId, int64_t friendId) override;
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
    bool RemoveFriend(int64_t playerId, int64_t friendId) override;

private:
    struct Slot;
    class Lease;

    PostgresStore() = default;
    Lease Connection();
    // Runs `work` on a pooled connection. When the connection turns out to be broken, runs it once
    // more on a fresh one, if the request cannot have been applied: it only reads, or it failed
    // before anything it wrote could commit.
    enum class Access { Read, Write };
    template <typename Work>
    auto WithConnection(Access access, Work&& work) -> decltype(work(std::declval<Lease&>()));

    std::vector<std::unique_ptr<Slot>> pool;
    std::atomic<size_t> nextSlot{0};
    std::atomic<uint64_t> loginCount{0};

    SessionCache sessions;
};

}  // namespace nuxa::server
