#pragma once
// Every statistic's ranking kept in memory as order-statistic trees, so a rank or a page of the
// leaderboard costs O(log n) however many players there are. Order: higher value first, then the
// earlier write of that value (lower sequence number), then the lower player row id.
// Not thread-safe: BackendStore updates it under its lock after each commit.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace nuxa::server {

class LeaderboardIndex {
public:
    struct Entry {
        int64_t playerId = 0;
        int32_t value = 0;
        int position = 0;  // 0-based overall rank
    };

    LeaderboardIndex();
    ~LeaderboardIndex();

    void Set(int64_t statisticId, int64_t playerId, int32_t value, int64_t seq);
    // Up to `count` entries from `start` (0-based rank).
    std::vector<Entry> Range(int64_t statisticId, int start, int count) const;
    std::optional<Entry> Find(int64_t statisticId, int64_t playerId) const;
    int Size(int64_t statisticId) const;
    void Clear();

private:
    struct Boards;
    std::unique_ptr<Boards> boards;
};

}  // namespace nuxa::server
