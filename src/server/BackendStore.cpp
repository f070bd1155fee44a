#include "server/BackendStore.h"

#include <algorithm>
#include <set>

#include "engine/platform/Log.h"
#include "engine/text/Text.h"
#include "server/Database.h"
#include "server/SecureRandom.h"
#include "server/Timestamp.h"

namespace nuxa::server {
namespace {

constexpr const char* kPlayerColumns =
    "SELECT id, playfab_id, custom_id, entity_id, display_name, created_ms, last_login_ms, data_version, "
    "country_code, continent_code, city, latitude, longitude FROM players ";

PlayerRecord ReadPlayerRow(Statement& s) {
    PlayerRecord p;
    p.id = s.Int(0);
    p.playFabId = s.Text(1);
    p.customId = s.Text(2);
    p.entityId = s.Text(3);
    if (!s.IsNull(4)) p.displayName = s.Text(4);
    p.createdMs = s.Int(5);
    if (!s.IsNull(6)) p.lastLoginMs = s.Int(6);
    p.dataVersion = static_cast<uint32_t>(s.Int(7));
    if (!s.IsNull(8)) {
        Location l;
        l.countryCode = s.Text(8);
        l.continentCode = s.Text(9);
        l.city = s.Text(10);
        if (!s.IsNull(11)) l.latitude = s.Real(11);
        if (!s.IsNull(12)) l.longitude = s.Real(12);
        p.location = std::move(l);
    }
    return p;
}

}  // namespace

std::unique_ptr<BackendStore> BackendStore::Open(const std::filesystem::path& file, std::string& error) {
    auto db = Database::Open(file, error);
    if (!db) return nullptr;
    std::unique_ptr<BackendStore> store(new BackendStore(std::move(db)));
    try {
        store->db->Prepare("DELETE FROM sessions WHERE expires_ms < ?")->Bind(1, NowMs()).Run();
        store->LoadIndex();
    } catch (const DatabaseError& e) {
        error = file.string() + ": " + e.what();
        return nullptr;
    }
    return store;
}

BackendStore::BackendStore(std::unique_ptr<Database> db) : db(std::move(db)) {}

BackendStore::~BackendStore() = default;

void BackendStore::LoadIndex() {
    auto q = db->Prepare("SELECT statistic_id, player_id, value, seq FROM statistics");
    int64_t maxSeq = 0;
    while (q->Step()) {
        index.Set(q->Int(0), q->Int(1), static_cast<int32_t>(q->Int(2)), q->Int(3));
        maxSeq = std::max(maxSeq, q->Int(3));
    }
    nextSeq = maxSeq + 1;
}

std::optional<PlayerRecord> BackendStore::ReadPlayer(const char* where, auto bindValue) {
    auto q = db->Prepare(std::string(kPlayerColumns) + where);
    q->Bind(1, bindValue);
    if (!q->Step()) return std::nullopt;
    return ReadPlayerRow(*q);
}

std::optional<LoginOutcome> BackendStore::Login(const std::string& customId, bool createAccount, int64_t nowMs,
                                                int64_t ticketLifetimeMs, const std::optional<Location>& location) {
    std::lock_guard lock(mutex);
    Database::Transaction tx(*db);
    LoginOutcome outcome;
    auto existing = ReadPlayer("WHERE custom_id = ?", std::string_view(customId));
    int64_t playerId = 0;
    if (existing) {
        playerId = existing->id;
        outcome.previousLoginMs = existing->lastLoginMs;
    } else {
        if (!createAccount) return std::nullopt;
        // 64 random bits: a clash is practically impossible, but the unique index would turn one
        // into a failed login, so draw again.
        for (int attempt = 0; attempt < 4 && playerId == 0; ++attempt) {
            const std::string playFabId = RandomHex(8, true);
            auto taken = db->Prepare("SELECT 1 FROM players WHERE playfab_id = ?");
            if (taken->Bind(1, std::string_view(playFabId)).Step()) continue;
            auto insert = db->Prepare(
                "INSERT INTO players (playfab_id, custom_id, entity_id, created_ms) VALUES (?, ?, ?, ?)");
            insert->Bind(1, std::string_view(playFabId))
                .Bind(2, std::string_view(customId))
                .Bind(3, std::string_view(RandomHex(8, true)))
                .Bind(4, nowMs)
                .Run();
            auto rowid = db->Prepare("SELECT id FROM players WHERE playfab_id = ?");
            rowid->Bind(1, std::string_view(playFabId)).Step();
            playerId = rowid->Int(0);
        }
        if (playerId == 0) throw DatabaseError("could not draw a free player id");
        outcome.newlyCreated = true;
    }
    auto update = db->Prepare("UPDATE players SET last_login_ms = ? WHERE id = ?");
    update->Bind(1, nowMs).Bind(2, playerId).Run();
    if (location) {
        auto place = db->Prepare(
            "UPDATE players SET country_code = ?, continent_code = ?, city = ?, latitude = ?, longitude = ? "
            "WHERE id = ?");
        place->Bind(1, std::string_view(location->countryCode))
            .Bind(2, std::string_view(location->continentCode))
            .Bind(3, std::string_view(location->city));
        location->latitude ? place->Bind(4, *location->latitude) : place->BindNull(4);
        location->longitude ? place->Bind(5, *location->longitude) : place->BindNull(5);
        place->Bind(6, playerId).Run();
    }
    outcome.player = *ReadPlayer("WHERE id = ?", playerId);
    outcome.sessionTicket = outcome.player.playFabId + "-" + RandomHex(32);
    outcome.ticketExpiresMs = nowMs + ticketLifetimeMs;
    auto session = db->Prepare("INSERT INTO sessions (ticket_hash, player_id, expires_ms) VALUES (?, ?, ?)");
    session->Bind(1, std::string_view(Sha256Hex(outcome.sessionTicket)))
        .Bind(2, playerId)
        .Bind(3, outcome.ticketExpiresMs)
        .Run();
    if (++loginCount % 1024 == 0) {
        db->Prepare("DELETE FROM sessions WHERE expires_ms < ?")->Bind(1, nowMs).Run();
    }
    tx.Commit();
    return outcome;
}

std::optional<SessionOwner> BackendStore::Authenticate(const std::string& ticket, int64_t nowMs) {
    if (ticket.empty()) return std::nullopt;
    const std::string hash = Sha256Hex(ticket);
    std::lock_guard lock(mutex);
    auto q = db->Prepare(
        "SELECT s.player_id, p.playfab_id FROM sessions s JOIN players p ON p.id = s.player_id "
        "WHERE s.ticket_hash = ? AND s.expires_ms > ?");
    q->Bind(1, std::string_view(hash)).Bind(2, nowMs);
    if (!q->Step()) return std::nullopt;
    return SessionOwner{q->Int(0), q->Text(1)};
}

std::optional<PlayerRecord> BackendStore::LoadPlayer(int64_t playerId) {
    std::lock_guard lock(mutex);
    return ReadPlayer("WHERE id = ?", playerId);
}

std::optional<PlayerRecord> BackendStore::FindPlayer(const std::string& playFabId) {
    std::lock_guard lock(mutex);
    return ReadPlayer("WHERE playfab_id = ?", std::string_view(playFabId));
}

std::vector<UserDataItem> BackendStore::ReadUserData(int64_t playerId, bool publicOnly) {
    std::lock_guard lock(mutex);
    auto q = db->Prepare(
        "SELECT key, value, public, updated_ms FROM user_data WHERE player_id = ? AND (public = 1 OR ? = 0) "
        "ORDER BY key");
    q->Bind(1, playerId).Bind(2, int64_t{publicOnly ? 1 : 0});
    std::vector<UserDataItem> items;
    while (q->Step()) items.push_back({q->Text(0), q->Text(1), q->Int(2) != 0, q->Int(3)});
    return items;
}

uint32_t BackendStore::WriteUserData(int64_t playerId, const std::vector<std::pair<std::string, std::string>>& values,
                                     const std::vector<std::string>& removals, bool isPublic, int64_t nowMs) {
    std::lock_guard lock(mutex);
    Database::Transaction tx(*db);
    for (const auto& [key, value] : values) {
        auto q = db->Prepare(
            "INSERT INTO user_data (player_id, key, value, public, updated_ms) VALUES (?, ?, ?, ?, ?) "
            "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, public = excluded.public, "
            "updated_ms = excluded.updated_ms");
        q->Bind(1, playerId)
            .Bind(2, std::string_view(key))
            .Bind(3, std::string_view(value))
            .Bind(4, int64_t{isPublic ? 1 : 0})
            .Bind(5, nowMs)
            .Run();
    }
    for (const auto& key : removals) {
        db->Prepare("DELETE FROM user_data WHERE player_id = ? AND key = ?")
            ->Bind(1, playerId)
            .Bind(2, std::string_view(key))
            .Run();
    }
    auto bump = db->Prepare("UPDATE players SET data_version = data_version + 1 WHERE id = ? RETURNING data_version");
    bump->Bind(1, playerId);
    if (!bump->Step()) throw DatabaseError("user data written for a missing player");
    const auto version = static_cast<uint32_t>(bump->Int(0));
    bump->Run();
    tx.Commit();
    return version;
}

bool BackendStore::SetDisplayName(int64_t playerId, const std::string& name) {
    std::lock_guard lock(mutex);
    Database::Transaction tx(*db);
    auto holder = db->Prepare("SELECT id FROM players WHERE display_name = ?");
    if (holder->Bind(1, std::string_view(name)).Step()) {
        return holder->Int(0) == playerId;
    }
    db->Prepare("UPDATE players SET display_name = ? WHERE id = ?")
        ->Bind(1, std::string_view(name))
        .Bind(2, playerId)
        .Run();
    tx.Commit();
    return true;
}

std::vector<StatisticItem> BackendStore::ReadStatistics(int64_t playerId) {
    std::lock_guard lock(mutex);
    auto q = db->Prepare(
        "SELECT d.name, s.value, d.version FROM statistics s JOIN statistic_definitions d ON d.id = s.statistic_id "
        "WHERE s.player_id = ? ORDER BY d.name");
    q->Bind(1, playerId);
    std::vector<StatisticItem> items;
    while (q->Step()) {
        items.push_back({q->Text(0), static_cast<int32_t>(q->Int(1)), static_cast<uint32_t>(q->Int(2))});
    }
    return items;
}

std::optional<int64_t> BackendStore::StatisticId(const std::string& name) {
    auto q = db->Prepare("SELECT id FROM statistic_definitions WHERE name = ?");
    if (!q->Bind(1, std::string_view(name)).Step()) return std::nullopt;
    return q->Int(0);
}

bool BackendStore::WriteStatistics(int64_t playerId, const std::vector<std::pair<std::string, int32_t>>& values) {
    std::lock_guard lock(mutex);
    Database::Transaction tx(*db);
    struct Change {
        int64_t statisticId;
        int32_t value;
        int64_t seq;
    };
    std::vector<Change> changes;
    int64_t seq = nextSeq;
    for (const auto& [name, value] : values) {
        auto id = StatisticId(name);
        if (!id) {
            auto count = db->Prepare("SELECT COUNT(*) FROM statistic_definitions");
            count->Step();
            if (static_cast<size_t>(count->Int(0)) >= kMaxStatistics) return false;
            db->Prepare("INSERT INTO statistic_definitions (name) VALUES (?)")->Bind(1, std::string_view(name)).Run();
            id = StatisticId(name);
        }
        auto current = db->Prepare("SELECT value FROM statistics WHERE statistic_id = ? AND player_id = ?");
        current->Bind(1, *id).Bind(2, playerId);
        // Re-posting the same value keeps the player's place among equal values.
        if (current->Step() && current->Int(0) == value) continue;
        db->Prepare(
              "INSERT INTO statistics (statistic_id, player_id, value, seq) VALUES (?, ?, ?, ?) "
              "ON CONFLICT (statistic_id, player_id) DO UPDATE SET value = excluded.value, seq = excluded.seq")
            ->Bind(1, *id)
            .Bind(2, playerId)
            .Bind(3, int64_t{value})
            .Bind(4, seq)
            .Run();
        changes.push_back({*id, value, seq++});
    }
    tx.Commit();
    nextSeq = seq;
    for (const auto& c : changes) index.Set(c.statisticId, playerId, c.value, c.seq);
    return true;
}

std::optional<uint32_t> BackendStore::StatisticVersion(const std::string& name) {
    std::lock_guard lock(mutex);
    auto q = db->Prepare("SELECT version FROM statistic_definitions WHERE name = ?");
    if (!q->Bind(1, std::string_view(name)).Step()) return std::nullopt;
    return static_cast<uint32_t>(q->Int(0));
}

RankedEntry BackendStore::Describe(const LeaderboardIndex::Entry& entry) {
    auto q = db->Prepare("SELECT playfab_id, display_name FROM players WHERE id = ?");
    q->Bind(1, entry.playerId);
    RankedEntry ranked{entry.playerId, "", std::nullopt, entry.value, entry.position};
    if (q->Step()) {
        ranked.playFabId = q->Text(0);
        if (!q->IsNull(1)) ranked.displayName = q->Text(1);
    }
    return ranked;
}

std::vector<RankedEntry> BackendStore::Leaderboard(const std::string& statistic, int start, int count) {
    std::lock_guard lock(mutex);
    std::vector<RankedEntry> entries;
    auto id = StatisticId(statistic);
    if (!id) return entries;
    for (const auto& e : index.Range(*id, start, count)) entries.push_back(Describe(e));
    return entries;
}

std::optional<std::vector<RankedEntry>> BackendStore::LeaderboardAround(const std::string& statistic,
                                                                        int64_t playerId, int count) {
    std::lock_guard lock(mutex);
    auto id = StatisticId(statistic);
    if (!id) return std::nullopt;
    auto self = index.Find(*id, playerId);
    if (!self) return std::nullopt;
    const int total = index.Size(*id);
    const int start = std::clamp(self->position - count / 2, 0, std::max(0, total - count));
    std::vector<RankedEntry> entries;
    for (const auto& e : index.Range(*id, start, count)) entries.push_back(Describe(e));
    return entries;
}

std::vector<RankedEntry> BackendStore::FriendLeaderboard(const std::string& statistic, int64_t playerId, int start,
                                                         int count) {
    std::lock_guard lock(mutex);
    std::vector<RankedEntry> entries;
    std::vector<int64_t> pool;
    auto friends = db->Prepare("SELECT friend_id FROM friends WHERE player_id = ?");
    friends->Bind(1, playerId);
    while (friends->Step()) pool.push_back(friends->Int(0));
    auto id = StatisticId(statistic);
    if (pool.empty() || !id) return entries;
    pool.push_back(playerId);
    std::vector<LeaderboardIndex::Entry> ranked;
    for (int64_t member : std::set<int64_t>(pool.begin(), pool.end())) {
        if (auto e = index.Find(*id, member)) ranked.push_back(*e);
    }
    std::sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
    for (int i = std::max(start, 0); i < static_cast<int>(ranked.size()) && count > 0; ++i, --count) {
        entries.push_back(Describe(ranked[static_cast<size_t>(i)]));
    }
    return entries;
}

void BackendStore::AddFriend(int64_t playerId, int64_t friendId) {
    std::lock_guard lock(mutex);
    db->Prepare("INSERT OR IGNORE INTO friends (player_id, friend_id) VALUES (?, ?)")
        ->Bind(1, playerId)
        .Bind(2, friendId)
        .Run();
}

void BackendStore::Checkpoint() {
    std::lock_guard lock(mutex);
    db->Checkpoint();
}

}  // namespace nuxa::server
