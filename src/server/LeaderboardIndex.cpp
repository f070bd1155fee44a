/*
 * Ranks players per statistic by holding each board twice: a tree sorted by rank and a hash map
 * from player to the key now in that tree. Set changes both together, and Find needs both, going
 * from player to key and from key to position. Range walks the tree alone. The two must hold the
 * same keys, or a player would show twice or with a wrong rank.
 */
#include "server/LeaderboardIndex.h"

#include <tuple>
#include <unordered_map>
#if __has_include(<ext/pb_ds/assoc_container.hpp>)
#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#else
#include <algorithm>
#include <vector>
#endif

namespace nuxa::server {
namespace {

// Negating the value puts high scores first under a plain ascending order: 70 is stored as -70 and
// sorts before -50. Sixty-four bits are needed because the negated lowest int32_t does not fit in
// 32.
struct RankKey {
    int64_t negatedValue;
    int64_t seq;
    int64_t playerId;
    bool operator<(const RankKey& o) const {
        return std::tie(negatedValue, seq, playerId) < std::tie(o.negatedValue, o.seq, o.playerId);
    }
};

#if __has_include(<ext/pb_ds/assoc_container.hpp>)
using RankTree = __gnu_pbds::tree<RankKey, __gnu_pbds::null_type, std::less<RankKey>, __gnu_pbds::rb_tree_tag,
                                  __gnu_pbds::tree_order_statistics_node_update>;
#else
// Where the C++ library has no order-statistic tree (the browser build's): a sorted vector with
// the same calls. Its inserts cost O(n), which the one player of a game's own backend never feels.
class RankTree {
public:
    using const_iterator = std::vector<RankKey>::const_iterator;
    void insert(const RankKey& key) { keys.insert(std::lower_bound(keys.begin(), keys.end(), key), key); }
    void erase(const RankKey& key) {
        auto it = std::lower_bound(keys.begin(), keys.end(), key);
        // lower_bound gives the first key not less than the wanted one, which may be a different
        // key, so equality is checked first. Erasing an absent key does nothing.
        if (it != keys.end() && !(key < *it)) keys.erase(it);
    }
    const_iterator find_by_order(size_t order) const {
        return order < keys.size() ? keys.begin() + static_cast<std::ptrdiff_t>(order) : keys.end();
    }
    // Counts the keys that sort before this one, which is the 0-based rank.
    size_t order_of_key(const RankKey& key) const {
        return static_cast<size_t>(std::lower_bound(keys.begin(), keys.end(), key) - keys.begin());
    }
    const_iterator end() const { return keys.end(); }
    size_t size() const { return keys.size(); }

private:
    std::vector<RankKey> keys;
};
#endif

struct Board {
    RankTree tree;
    std::unordered_map<int64_t, RankKey> byPlayer;
};

}  // namespace

struct LeaderboardIndex::Boards {
    std::unordered_map<int64_t, Board> byStatistic;
};

LeaderboardIndex::LeaderboardIndex() : boards(std::make_unique<Boards>()) {}
// Defined here because unique_ptr can only destroy Boards where its type is complete.
LeaderboardIndex::~LeaderboardIndex() = default;

void LeaderboardIndex::Set(int64_t statisticId, int64_t playerId, int32_t value, int64_t seq) {
    // Creates the board on first use; the const readers use find instead, so asking for an unknown
    // statistic adds nothing.
    Board& board = boards->byStatistic[statisticId];
    const RankKey key{-static_cast<int64_t>(value), seq, playerId};
    auto it = board.byPlayer.find(playerId);
    if (it != board.byPlayer.end()) {
        // The old key must leave the tree before it is overwritten, as this map holds the only
        // copy to find it by. The new value replaces the old even when it is lower.
        board.tree.erase(it->second);
        it->second = key;
    } else {
        board.byPlayer.emplace(playerId, key);
    }
    board.tree.insert(key);
}

std::vector<LeaderboardIndex::Entry> LeaderboardIndex::Range(int64_t statisticId, int start,
                                                             int count) const {
    std::vector<Entry> entries;
    auto found = boards->byStatistic.find(statisticId);
    if (found == boards->byStatistic.end() || start < 0 || count <= 0) return entries;
    const RankTree& tree = found->second.tree;
    int position = start;
    // A start past the last rank gives end() and an empty page. On a board of 5, start 3 with
    // count 10 yields positions 3 and 4.
    for (auto it = tree.find_by_order(static_cast<size_t>(start)); it != tree.end() && count > 0;
         ++it, --count) {
        entries.push_back({it->playerId, static_cast<int32_t>(-it->negatedValue), position++});
    }
    return entries;
}

std::optional<LeaderboardIndex::Entry> LeaderboardIndex::Find(int64_t statisticId, int64_t playerId) const {
    auto found = boards->byStatistic.find(statisticId);
    if (found == boards->byStatistic.end()) return std::nullopt;
    auto it = found->second.byPlayer.find(playerId);
    if (it == found->second.byPlayer.end()) return std::nullopt;
    // Equal values still get different positions: with keys (-70, 2), (-50, 4) and (-50, 9) by
    // value and sequence, the last is at position 2.
    const int position = static_cast<int>(found->second.tree.order_of_key(it->second));
    return Entry{playerId, static_cast<int32_t>(-it->second.negatedValue), position};
}

int LeaderboardIndex::Size(int64_t statisticId) const {
    auto found = boards->byStatistic.find(statisticId);
    return found == boards->byStatistic.end() ? 0 : static_cast<int>(found->second.tree.size());
}

void LeaderboardIndex::Clear() {
    boards->byStatistic.clear();
}

}  // namespace nuxa::server
