/*
 * Keeps players, sessions, user data, statistics, friends and ranked rounds in one SQLite
 * database. Changes go through a single writer connection under `writeMutex`, while queries borrow
 * one of several reader connections through `Read()`. Two things are mirrored in memory, the
 * leaderboard index and the session cache; both are updated only after the commit, so they do not
 * run ahead of the database. `Open` must load the index before other threads use the store, and it
 * starts a thread that folds the write-ahead log back into the database file. Locks nest in one
 * order: `checkpointMutex` before `writeMutex` before `indexMutex`.
 */
#include "server/SqliteStore.h"

#include <algorithm>
#include <set>

#include "engine/platform/Log.h"
#include "engine/platform/Platform.h"
#include "engine/text/Text.h"
#include "server/Database.h"
#include "server/SecureRandom.h"
#include "server/Timestamp.h"

namespace nuxa::server {
namespace {

// How many reads can run side by side; a further one waits in `Read()` for a connection.
constexpr int kReaders = 4;
constexpr auto kCheckpointPeriod = std::chrono::milliseconds(250);

// The column order is a contract with `ReadPlayerRow`, which reads by number, so a column added or
// moved here must be changed there too. The text ends in a space because `ReadPlayer` appends the
// WHERE clause directly.
constexpr const char* kPlayerColumns =
    "SELECT id, playfab_id, custom_id, entity_id, display_name, created_ms, last_login_ms, data_version, "
    "country_code, continent_code, city, latitude, longitude FROM players ";

// Expects a statement already standing on a row of `kPlayerColumns`. A NULL country code means the
// player has no location at all, whatever the other location columns hold; within a location,
// latitude and longitude may each be missing on their own.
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

// `where` is pasted into the SQL, so it must be a fixed text with exactly one placeholder;
// whatever comes from a request goes in as `value`.
template <typename Value>
std::optional<PlayerRecord> ReadPlayer(Database& db, const char* where, Value value) {
    auto q = db.Prepare(std::string(kPlayerColumns) + where);
    q->Bind(1, value);
    if (!q->Step()) return std::nullopt;
    return ReadPlayerRow(*q);
}

// Works on the connection it is given, so inside a write transaction it also sees definitions
// inserted there and not yet committed. `WriteStatistics` depends on this to learn the id of a
// statistic it has just added.
std::optional<int64_t> StatisticId(Database& db, const std::string& name) {
    auto q = db.Prepare("SELECT id FROM statistic_definitions WHERE name = ?");
    if (!q->Bind(1, std::string_view(name)).Step()) return std::nullopt;
    return q->Int(0);
}

// Turns an index entry into what a client sees, with one query per entry. Value and position come
// from the index, only the names from the database; when the player row is not found, the entry is
// still returned with an empty PlayFab id.
RankedEntry Describe(Database& db, const LeaderboardIndex::Entry& entry) {
    auto q = db.Prepare("SELECT playfab_id, display_name FROM players WHERE id = ?");
    q->Bind(1, entry.playerId);
    RankedEntry ranked{entry.playerId, "", std::nullopt, entry.value, entry.position};
    if (q->Step()) {
        ranked.playFabId = q->Text(0);
        if (!q->IsNull(1)) ranked.displayName = q->Text(1);
    }
    return ranked;
}

}  // namespace

// One reader connection and the mutex that lends it to a single call at a time.
struct SqliteStore::Reader {
    std::mutex mutex;
    std::unique_ptr<Database> db;
};

// A read connection held for one call.
class SqliteStore::ReadLease {
public:
    // Takes over a lock that is already held and frees the connection when the lease is destroyed.
    // Callers declare the lease before their statements, so the statements are destroyed first,
    // while the connection is still theirs.
    ReadLease(Reader& reader, std::unique_lock<std::mutex> lock) : reader(&reader), lock(std::move(lock)) {}
    Database& operator*() const { return *reader->db; }

private:
    Reader* reader;
    std::unique_lock<std::mutex> lock;
};

// Returns null with `error` filled when a connection cannot be opened or the first statements
// fail. Everything up to the start of the thread runs without locks, since no one else can reach
// the store yet.
std::unique_ptr<SqliteStore> SqliteStore::Open(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<SqliteStore> store(new SqliteStore());
    store->writer = Database::Open(file, error, Database::Role::Writer);
    if (!store->writer) return nullptr;
    for (int i = 0; i < kReaders; ++i) {
        auto reader = std::make_unique<Reader>();
        reader->db = Database::Open(file, error, Database::Role::Reader);
        if (!reader->db) return nullptr;
        store->readers.push_back(std::move(reader));
    }
    store->checkpointer = Database::Open(file, error, Database::Role::Reader);
    if (!store->checkpointer) return nullptr;
    // SQLite names the write-ahead log after the database file with this suffix; the checkpoint
    // loop watches its size.
    store->walFile = file.string() + "-wal";
    try {
        // Sessions that ran out while the backend was down go here; later ones are swept from time
        // to time in `Login`.
        store->writer->Prepare("DELETE FROM sessions WHERE expires_ms < ?")->Bind(1, NowMs()).Run();
        store->LoadIndex();
    } catch (const DatabaseError& e) {
        error = file.string() + ": " + e.what();
        return nullptr;
    }
    if (platform::HasThreads()) {
        // The thread keeps a plain pointer to the store. That holds because the object stays at
        // the same heap address when the `unique_ptr` is moved, and the destructor joins the
        // thread before any member goes away.
        store->checkpointThread = std::thread([s = store.get()] { s->CheckpointLoop(); });
    } else {
        // Without a thread to fold the log back, the writer does it as it commits.
        store->writer->Exec("PRAGMA wal_autocheckpoint=1000");
    }
    return store;
}

SqliteStore::~SqliteStore() {
    {
        // Setting the flag under the mutex keeps the loop from missing it between testing
        // `stopping` and going to sleep. The lock has to be released again before the join,
        // because the loop needs the mutex to wake up and leave.
        std::lock_guard lock(checkpointMutex);
        stopping = true;
    }
    checkpointWake.notify_all();
    if (checkpointThread.joinable()) checkpointThread.join();
}

// Each timeout of the wait leads to one checkpoint, and the loop ends once `stopping` is seen.
// `checkpointMutex` is held during the checkpoint itself, so the destructor waits for one in
// progress.
void SqliteStore::CheckpointLoop() {
    std::unique_lock lock(checkpointMutex);
    std::string lastError;
    while (!checkpointWake.wait_for(lock, kCheckpointPeriod, [this] { return stopping; })) {
        // Under steady writes a passive checkpoint rarely reaches the end of the log, and the log
        // only starts over when one did. Past the limit, fold it back whole on the writer's own
        // connection: writes pause for that moment instead of filling the disk.
        std::error_code ignored;
        // On failure, for example when there is no log file, `file_size` returns the largest
        // possible number. The error code must therefore be tested before the size, or a missing
        // log would count as one past the limit.
        const auto walBytes = std::filesystem::file_size(walFile, ignored);
        Database::CheckpointResult result;
        if (!ignored && walBytes > static_cast<uintmax_t>(Database::kWalLimitBytes)) {
            std::lock_guard writeLock(writeMutex);
            result = writer->Checkpoint(Database::CheckpointMode::Truncate);
        } else {
            // A passive checkpoint copies what it can without waiting for readers or writers, so
            // this branch needs no `writeMutex` and uses a connection of its own.
            result = checkpointer->Checkpoint(Database::CheckpointMode::Passive);
        }
        // Said once per kind of failure, not four times a second.
        if (!result.done && result.error != lastError) {
            Log::Error("BACKEND: checkpoint of the write-ahead log failed: " + result.error);
        }
        // A success clears the remembered error, so the same failure is logged again if it returns
        // after a good checkpoint.
        lastError = result.done ? "" : result.error;
    }
}

// Lends out a reader connection, starting at a different one each time to spread the load. With
// four readers and a counter at 6, it tries 2, 3, 0 and 1 and takes the first that is free; if all
// are busy it waits for number 2. A thread that holds a lease must not call this again, since
// trying a `std::mutex` one already owns is undefined; that is why the query helpers take a
// `Database&`.
SqliteStore::ReadLease SqliteStore::Read() {
    const size_t first = nextReader.fetch_add(1) % readers.size();
    for (size_t i = 0; i < readers.size(); ++i) {
        Reader& reader = *readers[(first + i) % readers.size()];
        std::unique_lock lock(reader.mutex, std::try_to_lock);
        if (lock.owns_lock()) return ReadLease(reader, std::move(lock));
    }
    Reader& reader = *readers[first];
    return ReadLease(reader, std::unique_lock(reader.mutex));
}

// Fills the in-memory index from the stored statistics and continues the sequence after the
// highest number in use: stored numbers 3, 9 and 5 make the next one 10, an empty table makes it
// 1. Starting lower would mix new entries in among older ones of equal value.
void SqliteStore::LoadIndex() {
    auto q = writer->Prepare("SELECT statistic_id, player_id, value, seq FROM statistics");
    int64_t maxSeq = 0;
    while (q->Step()) {
        index.Set(q->Int(0), q->Int(1), static_cast<int32_t>(q->Int(2)), q->Int(3));
        maxSeq = std::max(maxSeq, q->Int(3));
    }
    nextSeq = maxSeq + 1;
}

// Finds or creates the account, updates its last login and location, and opens a session, all in
// one transaction, so a failure on the way leaves no account without its session. Returns nothing
// when the account does not exist and `createAccount` is false.
std::optional<LoginOutcome> SqliteStore::Login(const std::string& customId, bool createAccount, int64_t nowMs,
                                               int64_t ticketLifetimeMs,
                                               const std::optional<Location>& location) {
    std::lock_guard lock(writeMutex);
    Database& db = *writer;
    Database::Transaction tx(db);
    LoginOutcome outcome;
    auto existing = ReadPlayer(db, "WHERE custom_id = ?", std::string_view(customId));
    if (existing) {
        outcome.player = std::move(*existing);
        // Has to be taken here, because `lastLoginMs` is overwritten with the present time below.
        outcome.previousLoginMs = outcome.player.lastLoginMs;
    } else {
        if (!createAccount) return std::nullopt;
        PlayerRecord& p = outcome.player;
        p.customId = customId;
        p.entityId = RandomHex(8, true);
        p.createdMs = nowMs;
        // 64 random bits: a clash is practically impossible, but the unique index would turn one
        // into a failed login, so draw again.
        for (int attempt = 0; attempt < 4 && p.id == 0; ++attempt) {
            p.playFabId = RandomHex(8, true);
            auto insert = db.Prepare(
                "INSERT INTO players (playfab_id, custom_id, entity_id, created_ms) VALUES (?, ?, ?, ?) "
                "ON CONFLICT DO NOTHING RETURNING id");
            insert->Bind(1, std::string_view(p.playFabId))
                .Bind(2, std::string_view(customId))
                .Bind(3, std::string_view(p.entityId))
                .Bind(4, nowMs);
            // With ON CONFLICT DO NOTHING, a clash is not an error: the insert just returns no
            // row, and the next attempt draws another id.
            if (!insert->Step()) continue;
            p.id = insert->Int(0);
            // A statement with RETURNING is still active after its row was read, so it is run to
            // its end before the transaction goes on.
            insert->Run();
        }
        if (p.id == 0) throw DatabaseError("could not draw a free player id");
        outcome.newlyCreated = true;
    }
    PlayerRecord& player = outcome.player;
    player.lastLoginMs = nowMs;
    // A login without a location keeps the one stored earlier. The update below writes the merged
    // record back, so the old values are not lost.
    if (location) player.location = location;
    auto update = db.Prepare(
        "UPDATE players SET last_login_ms = ?, country_code = ?, continent_code = ?, city = ?, latitude = ?, "
        "longitude = ? WHERE id = ?");
    update->Bind(1, nowMs);
    if (player.location) {
        update->Bind(2, std::string_view(player.location->countryCode))
            .Bind(3, std::string_view(player.location->continentCode))
            .Bind(4, std::string_view(player.location->city));
        player.location->latitude ? update->Bind(5, *player.location->latitude) : update->BindNull(5);
        player.location->longitude ? update->Bind(6, *player.location->longitude) : update->BindNull(6);
    } else {
        // All five columns go to NULL together; the NULL country code is what `ReadPlayerRow`
        // takes as "no location".
        update->BindNull(2).BindNull(3).BindNull(4).BindNull(5).BindNull(6);
    }
    update->Bind(7, player.id).Run();

    outcome.sessionTicket = SessionCache::NewTicket(player.playFabId);
    outcome.ticketExpiresMs = nowMs + ticketLifetimeMs;
    // The database and the cache get only the hash; the ticket itself leaves in the outcome and
    // cannot be read back from the table.
    const std::string hash = Sha256Hex(outcome.sessionTicket);
    db.Prepare("INSERT INTO sessions (ticket_hash, player_id, expires_ms) VALUES (?, ?, ?)")
        ->Bind(1, std::string_view(hash))
        .Bind(2, player.id)
        .Bind(3, outcome.ticketExpiresMs)
        .Run();
    // Every 4096th login also clears out expired sessions, which keeps the table from growing
    // without a timer of its own. The counter is guarded by `writeMutex`.
    if (++loginCount % 4096 == 0) {
        db.Prepare("DELETE FROM sessions WHERE expires_ms < ?")->Bind(1, nowMs).Run();
    }
    tx.Commit();
    // Comes after the commit, since the cache answers without asking the database: a session
    // remembered earlier would be accepted even if the commit then failed.
    sessions.Remember(hash, {player.id, player.playFabId}, outcome.ticketExpiresMs, nowMs);
    return outcome;
}

// The lambda runs only when the cache does not know the ticket, so a known one takes no reader
// connection. Expired rows are filtered out in the query and look the same as unknown tickets.
std::optional<SessionOwner> SqliteStore::Authenticate(const std::string& ticket, int64_t nowMs) {
    return sessions.Authenticate(
        ticket, nowMs, [&](const std::string& hash) -> std::optional<std::pair<SessionOwner, int64_t>> {
            auto db = Read();
            auto q = (*db).Prepare(
                "SELECT s.player_id, p.playfab_id, s.expires_ms FROM sessions s JOIN players p ON p.id = "
                "s.player_id WHERE s.ticket_hash = ? AND s.expires_ms > ?");
            q->Bind(1, std::string_view(hash)).Bind(2, nowMs);
            if (!q->Step()) return std::nullopt;
            return std::pair{SessionOwner{q->Int(0), q->Text(1)}, q->Int(2)};
        });
}

std::optional<PlayerRecord> SqliteStore::LoadPlayer(int64_t playerId) {
    auto db = Read();
    return ReadPlayer(*db, "WHERE id = ?", playerId);
}

std::optional<PlayerRecord> SqliteStore::FindPlayer(const std::string& playFabId) {
    auto db = Read();
    return ReadPlayer(*db, "WHERE playfab_id = ?", std::string_view(playFabId));
}

// Looks up the derived key, not the name as typed, so it finds a player under the same notion of
// equal names that `SetDisplayName` enforces.
std::optional<PlayerRecord> SqliteStore::FindPlayerByDisplayName(const std::string& name) {
    auto db = Read();
    return ReadPlayer(*db, "WHERE display_name_key = ?", std::string_view(DisplayNameKey(name)));
}

namespace {

// The second parameter switches the filter: bound to 1, only rows with `public = 1` pass; bound to
// 0, `? = 0` is true for each row and private items come too.
std::vector<UserDataItem> QueryUserData(Database& db, int64_t playerId, bool publicOnly) {
    auto q = db.Prepare(
        "SELECT key, value, public, updated_ms FROM user_data WHERE player_id = ? AND (public = 1 OR ? = 0) "
        "ORDER BY key");
    q->Bind(1, playerId).Bind(2, int64_t{publicOnly ? 1 : 0});
    std::vector<UserDataItem> items;
    while (q->Step()) items.push_back({q->Text(0), q->Text(1), q->Int(2) != 0, q->Int(3)});
    return items;
}

// The version belongs to the statistic's definition, so it is the same for each player who has a
// value in it.
std::vector<StatisticItem> QueryStatistics(Database& db, int64_t playerId) {
    auto q = db.Prepare(
        "SELECT d.name, s.value, d.version FROM statistics s JOIN statistic_definitions d ON d.id = "
        "s.statistic_id "
        "WHERE s.player_id = ? ORDER BY d.name");
    q->Bind(1, playerId);
    std::vector<StatisticItem> items;
    while (q->Step()) {
        items.push_back({q->Text(0), static_cast<int32_t>(q->Int(1)), static_cast<uint32_t>(q->Int(2))});
    }
    return items;
}

}  // namespace

std::vector<UserDataItem> SqliteStore::ReadUserData(int64_t playerId, bool publicOnly) {
    auto db = Read();
    return QueryUserData(*db, playerId, publicOnly);
}

// Looks the player up by `playFabId`, or by `playerId` when that is empty. Parts that were not
// asked for stay empty, which the caller cannot tell from a player who has none.
std::optional<PlayerView> SqliteStore::ReadPlayerView(int64_t playerId, const std::string& playFabId,
                                                      bool userData, bool publicDataOnly, bool statistics) {
    auto db = Read();
    // Gives all the queries below one state of the database. Without it, a write in between could
    // pair an old data version with newer user data.
    Database::ReadTransaction snapshot(*db);
    auto player = playFabId.empty() ? ReadPlayer(*db, "WHERE id = ?", playerId)
                                    : ReadPlayer(*db, "WHERE playfab_id = ?", std::string_view(playFabId));
    if (!player) return std::nullopt;
    PlayerView view{std::move(*player), {}, {}};
    // Uses the id of the row that was found, because `playerId` plays no part when the lookup went
    // by `playFabId`.
    if (userData) view.userData = QueryUserData(*db, view.player.id, publicDataOnly);
    if (statistics) view.statistics = QueryStatistics(*db, view.player.id);
    return view;
}

// Applies the values, then the removals, so a key named in both ends up deleted, and a key given
// twice keeps its last value. Returns the new data version, or 0 with `refusal` set when the
// player's data would be too large; then nothing of the call is committed.
uint32_t SqliteStore::WriteUserData(int64_t playerId,
                                    const std::vector<std::pair<std::string, std::string>>& values,
                                    const std::vector<std::string>& removals, bool isPublic, int64_t nowMs,
                                    size_t maxTotalBytes, UserDataRefusal& refusal) {
    refusal = UserDataRefusal::None;
    std::lock_guard lock(writeMutex);
    Database& db = *writer;
    Database::Transaction tx(db);
    for (const auto& [key, value] : values) {
        db.Prepare(
              "INSERT INTO user_data (player_id, key, value, public, updated_ms) VALUES (?, ?, ?, ?, ?) "
              "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, public = excluded.public, "
              "updated_ms = excluded.updated_ms")
            ->Bind(1, playerId)
            .Bind(2, std::string_view(key))
            .Bind(3, std::string_view(value))
            .Bind(4, int64_t{isPublic ? 1 : 0})
            .Bind(5, nowMs)
            .Run();
    }
    for (const auto& key : removals) {
        db.Prepare("DELETE FROM user_data WHERE player_id = ? AND key = ?")
            ->Bind(1, playerId)
            .Bind(2, std::string_view(key))
            .Run();
    }
    // Bytes, not characters: a BLOB cast keeps length() from counting code points.
    auto total = db.Prepare(
        "SELECT COALESCE(SUM(length(CAST(key AS BLOB)) + length(CAST(value AS BLOB))), 0) FROM user_data "
        "WHERE player_id = ?");
    total->Bind(1, playerId).Step();
    // Measured after the changes, so only the end state counts. With a limit of 100 and 90 bytes
    // stored, removing 30 and adding 35 gives 95 and passes, though adding alone would have
    // reached 125. Exactly the limit is still allowed.
    if (static_cast<uint64_t>(total->Int(0)) > maxTotalBytes) {
        refusal = UserDataRefusal::TotalSizeExceeded;
        return 0;
    }
    // The version rises by one per accepted call, however many keys it touched, and RETURNING
    // hands back the value after the increase.
    auto bump =
        db.Prepare("UPDATE players SET data_version = data_version + 1 WHERE id = ? RETURNING data_version");
    bump->Bind(1, playerId);
    if (!bump->Step()) throw DatabaseError("user data written for a missing player");
    const auto version = static_cast<uint32_t>(bump->Int(0));
    bump->Run();
    tx.Commit();
    return version;
}

// Returns false when another player holds a name with the same key. The player's own key is no
// obstacle, so a name can be set again in a different spelling that shares it. Test and update
// happen under one write lock, so two calls cannot both find the name free.
bool SqliteStore::SetDisplayName(int64_t playerId, const std::string& name) {
    std::lock_guard lock(writeMutex);
    Database& db = *writer;
    Database::Transaction tx(db);
    const std::string key = DisplayNameKey(name);
    auto holder = db.Prepare("SELECT id FROM players WHERE display_name_key = ?");
    if (holder->Bind(1, std::string_view(key)).Step() && holder->Int(0) != playerId) return false;
    db.Prepare("UPDATE players SET display_name = ?, display_name_key = ? WHERE id = ?")
        ->Bind(1, std::string_view(name))
        .Bind(2, std::string_view(key))
        .Bind(3, playerId)
        .Run();
    tx.Commit();
    return true;
}

std::vector<StatisticItem> SqliteStore::ReadStatistics(int64_t playerId) {
    auto db = Read();
    return QueryStatistics(*db, playerId);
}

// Stores a batch of values whole or not at all: false means a new statistic would have passed the
// limit, and earlier values of the batch are then not committed either. Unknown statistics are
// created on the way.
bool SqliteStore::WriteStatistics(int64_t playerId,
                                  const std::vector<std::pair<std::string, int32_t>>& values) {
    std::lock_guard lock(writeMutex);
    Database& db = *writer;
    Database::Transaction tx(db);
    struct Change {
        int64_t statisticId;
        int32_t value;
        int64_t seq;
    };
    std::vector<Change> changes;
    // Counts on a local copy, so a batch that fails leaves `nextSeq` as it was. Starting at 10
    // with three values of which the second is unchanged, the others get 10 and 11, and `nextSeq`
    // becomes 12.
    int64_t seq = nextSeq;
    for (const auto& [name, value] : values) {
        auto id = StatisticId(db, name);
        if (!id) {
            // The boards of a statistic's versions count as that one statistic.
            auto count = db.Prepare("SELECT COUNT(*) FROM statistic_definitions WHERE instr(name, char(31)) = 0");
            count->Step();
            if (static_cast<size_t>(count->Int(0)) >= kMaxStatistics) return false;
            db.Prepare("INSERT INTO statistic_definitions (name) VALUES (?)")
                ->Bind(1, std::string_view(name))
                .Run();
            id = StatisticId(db, name);
        }
        auto current = db.Prepare("SELECT value FROM statistics WHERE statistic_id = ? AND player_id = ?");
        current->Bind(1, *id).Bind(2, playerId);
        // Re-posting the same value keeps the player's place among equal values.
        if (current->Step() && current->Int(0) == value) continue;
        db.Prepare(
              "INSERT INTO statistics (statistic_id, player_id, value, seq) VALUES (?, ?, ?, ?) "
              "ON CONFLICT (statistic_id, player_id) DO UPDATE SET value = excluded.value, seq = "
              "excluded.seq")
            ->Bind(1, *id)
            .Bind(2, playerId)
            .Bind(3, int64_t{value})
            .Bind(4, seq)
            .Run();
        changes.push_back({*id, value, seq++});
    }
    tx.Commit();
    nextSeq = seq;
    // The index follows only once the commit has succeeded. `writeMutex` is still held, so batches
    // reach the index in the order they were committed; the exclusive index lock covers just this
    // loop and keeps readers from seeing half a batch.
    std::unique_lock indexLock(indexMutex);
    for (const auto& c : changes) index.Set(c.statisticId, playerId, c.value, c.seq);
    return true;
}

std::optional<uint32_t> SqliteStore::StatisticVersion(const std::string& name) {
    auto db = Read();
    auto q = (*db).Prepare("SELECT version FROM statistic_definitions WHERE name = ?");
    if (!q->Bind(1, std::string_view(name)).Step()) return std::nullopt;
    return static_cast<uint32_t>(q->Int(0));
}

// An unknown statistic gives an empty list.
std::vector<RankedEntry> SqliteStore::Leaderboard(const std::string& statistic, int start, int count) {
    auto db = Read();
    std::vector<RankedEntry> entries;
    auto id = StatisticId(*db, statistic);
    if (!id) return entries;
    std::vector<LeaderboardIndex::Entry> ranked;
    {
        // The entries are copied out so that the index lock is released before the name queries;
        // otherwise a slow read would hold up writers waiting to update the index.
        std::shared_lock indexLock(indexMutex);
        ranked = index.Range(*id, start, count);
    }
    for (const auto& e : ranked) entries.push_back(Describe(*db, e));
    return entries;
}

// A window of up to `count` entries with the player near the middle. Returns nothing both for an
// unknown statistic and for a player without a value in it.
std::optional<std::vector<RankedEntry>> SqliteStore::LeaderboardAround(const std::string& statistic,
                                                                       int64_t playerId, int count) {
    auto db = Read();
    auto id = StatisticId(*db, statistic);
    if (!id) return std::nullopt;
    std::vector<LeaderboardIndex::Entry> ranked;
    {
        // Position, size and range are read under one lock; a change in between could shift the
        // window away from the player.
        std::shared_lock indexLock(indexMutex);
        auto self = index.Find(*id, playerId);
        if (!self) return std::nullopt;
        const int total = index.Size(*id);
        // With 100 entries and a count of 10, position 50 starts at 45, position 2 at 0 and
        // position 98 at 90, so the window stays full at both ends. The inner `max` covers boards
        // shorter than `count`, where the upper bound would be negative and `std::clamp`
        // undefined.
        const int start = std::clamp(self->position - count / 2, 0, std::max(0, total - count));
        ranked = index.Range(*id, start, count);
    }
    std::vector<RankedEntry> entries;
    for (const auto& e : ranked) entries.push_back(Describe(*db, e));
    return entries;
}

// Ranks the player and their friends among themselves, with `start` and `count` applied to that
// smaller list. The positions returned are still those on the whole board: members at 40, 7 and 19
// with start 1 and count 1 give the one at 19, reported as 19.
std::vector<RankedEntry> SqliteStore::FriendLeaderboard(const std::string& statistic, int64_t playerId,
                                                        int start, int count) {
    auto db = Read();
    std::vector<RankedEntry> entries;
    // A set, so that a player listed as their own friend appears once.
    std::set<int64_t> pool;
    auto friends = (*db).Prepare("SELECT friend_id FROM friends WHERE player_id = ?");
    friends->Bind(1, playerId);
    while (friends->Step()) pool.insert(friends->Int(0));
    auto id = StatisticId(*db, statistic);
    if (!id) return entries;
    pool.insert(playerId);
    std::vector<LeaderboardIndex::Entry> ranked;
    {
        std::shared_lock indexLock(indexMutex);
        for (int64_t member : pool) {
            // Friends without a value in this statistic are left out.
            if (auto e = index.Find(*id, member)) ranked.push_back(*e);
        }
    }
    std::sort(ranked.begin(), ranked.end(),
              [](const auto& a, const auto& b) { return a.position < b.position; });
    // A negative start counts as 0, and a count of 0 or less gives an empty list.
    for (int i = std::max(start, 0); i < static_cast<int>(ranked.size()) && count > 0; ++i, --count) {
        entries.push_back(Describe(*db, ranked[static_cast<size_t>(i)]));
    }
    return entries;
}

// Records one direction only, from `playerId` to `friendId`. RETURNING gives a row only for a real
// insert, so false means the friend was already there.
bool SqliteStore::AddFriend(int64_t playerId, int64_t friendId) {
    std::lock_guard lock(writeMutex);
    auto insert = writer->Prepare(
        "INSERT INTO friends (player_id, friend_id) VALUES (?, ?) ON CONFLICT DO NOTHING RETURNING 1");
    insert->Bind(1, playerId).Bind(2, friendId);
    const bool added = insert->Step();
    if (added) insert->Run();
    return added;
}

// As in `AddFriend`, the returned row tells whether anything changed; false means there was no
// such friend.
bool SqliteStore::RemoveFriend(int64_t playerId, int64_t friendId) {
    std::lock_guard lock(writeMutex);
    auto remove = writer->Prepare("DELETE FROM friends WHERE player_id = ? AND friend_id = ? RETURNING 1");
    remove->Bind(1, playerId).Bind(2, friendId);
    const bool removed = remove->Step();
    if (removed) remove->Run();
    return removed;
}

// Folds the whole log into the database file and cuts it to zero length, with writes held off
// meanwhile. A failure is only logged, since committed data remains in the log.
void SqliteStore::Checkpoint() {
    std::lock_guard lock(writeMutex);
    const auto result = writer->Checkpoint(Database::CheckpointMode::Truncate);
    if (!result.done) Log::Error("BACKEND: final checkpoint failed: " + result.error);
}

// The seed is widened to 64 bits before it is bound, so values above the signed 32-bit range, such
// as 4,000,000,000, are stored as positive numbers and come back unchanged in `FindRankedRound`.
void SqliteStore::IssueRankedRound(const std::string& tokenHash, int64_t playerId, uint32_t seed,
                                   const std::string& mode, int64_t issuedMs, int64_t expiresMs) {
    std::lock_guard lock(writeMutex);
    writer
        ->Prepare(
            "INSERT INTO ranked_rounds (token_hash, player_id, seed, mode, issued_ms, expires_ms) "
            "VALUES (?, ?, ?, ?, ?, ?)")
        ->Bind(1, std::string_view(tokenHash))
        .Bind(2, playerId)
        .Bind(3, int64_t{seed})
        .Bind(4, std::string_view(mode))
        .Bind(5, issuedMs)
        .Bind(6, expiresMs)
        .Run();
}

// Issues a round in either case: under `mode` if the player has had none of that mode since
// `sinceMs` (inclusive), else under `laterMode`. The result says which. Looking and inserting
// share one write lock, so of two simultaneous requests only one can be the first.
bool SqliteStore::IssueFirstRankedRound(const std::string& tokenHash, int64_t playerId, uint32_t seed,
                                        const std::string& mode, const std::string& laterMode, int64_t sinceMs,
                                        int64_t issuedMs, int64_t expiresMs) {
    std::lock_guard lock(writeMutex);
    Database& db = *writer;
    Database::Transaction tx(db);
    auto earlier = db.Prepare(
        "SELECT 1 FROM ranked_rounds WHERE player_id = ? AND mode = ? AND issued_ms >= ? LIMIT 1");
    const bool first = !earlier->Bind(1, playerId).Bind(2, std::string_view(mode)).Bind(3, sinceMs).Step();
    db.Prepare(
          "INSERT INTO ranked_rounds (token_hash, player_id, seed, mode, issued_ms, expires_ms) "
          "VALUES (?, ?, ?, ?, ?, ?)")
        ->Bind(1, std::string_view(tokenHash))
        .Bind(2, playerId)
        .Bind(3, int64_t{seed})
        .Bind(4, std::string_view(first ? mode : laterMode))
        .Bind(5, issuedMs)
        .Bind(6, expiresMs)
        .Run();
    tx.Commit();
    return first;
}

// The same test as in `IssueFirstRankedRound`, but without the write lock: the answer may be
// outdated by the time it is used, so it cannot replace that method for handing out a first round.
bool SqliteStore::HasRankedRound(int64_t playerId, const std::string& mode, int64_t sinceMs) {
    auto db = Read();
    auto q = (*db).Prepare("SELECT 1 FROM ranked_rounds WHERE player_id = ? AND mode = ? AND issued_ms >= ? LIMIT 1");
    return q->Bind(1, playerId).Bind(2, std::string_view(mode)).Bind(3, sinceMs).Step();
}

// The first value stored under a name wins. A later candidate is ignored and the stored one
// returned, so callers must go on with the result, not with what they passed in; this way restarts
// and several processes on one database share the same secret.
std::string SqliteStore::KeepSecret(const std::string& name, const std::string& candidate) {
    std::lock_guard lock(writeMutex);
    writer->Prepare("INSERT INTO server_secrets (name, value) VALUES (?, ?) ON CONFLICT (name) DO NOTHING")
        ->Bind(1, std::string_view(name))
        .Bind(2, std::string_view(candidate))
        .Run();
    auto q = writer->Prepare("SELECT value FROM server_secrets WHERE name = ?");
    q->Bind(1, std::string_view(name)).Step();
    return q->Text(0);
}

// Expired, claimed and finished rounds are returned as well; the caller has to look at the times
// and the result.
std::optional<RankedRound> SqliteStore::FindRankedRound(const std::string& tokenHash) {
    auto db = Read();
    auto q = (*db).Prepare(
        "SELECT player_id, seed, mode, issued_ms, expires_ms, claimed_ms, result, pending_record "
        "FROM ranked_rounds WHERE token_hash = ?");
    if (!q->Bind(1, std::string_view(tokenHash)).Step()) return std::nullopt;
    RankedRound round;
    round.playerId = q->Int(0);
    round.seed = static_cast<uint32_t>(q->Int(1));
    round.mode = q->Text(2);
    round.issuedMs = q->Int(3);
    round.expiresMs = q->Int(4);
    if (!q->IsNull(5)) round.claimedMs = q->Int(5);
    if (!q->IsNull(6)) round.result = q->Text(6);
    round.pendingRecord = q->Text(7);
    return round;
}

// Test and claim are one UPDATE, so two callers cannot both win the same round. A claim older than
// `staleBeforeMs` may be taken over: with 40,000, one made at 39,999 is free again and one made at
// 40,000 is not. False also covers finished rounds and unknown tokens.
bool SqliteStore::ClaimRankedRound(const std::string& tokenHash, int64_t nowMs, int64_t staleBeforeMs) {
    std::lock_guard lock(writeMutex);
    auto q = writer->Prepare(
        "UPDATE ranked_rounds SET claimed_ms = ? WHERE token_hash = ? AND result IS NULL AND "
        "(claimed_ms IS NULL OR claimed_ms < ?) RETURNING 1");
    return q->Bind(1, nowMs).Bind(2, std::string_view(tokenHash)).Bind(3, staleBeforeMs).Step();
}

// A final result closes the round, since `ClaimRankedRound` refuses rounds that have one, and
// drops the kept record. Otherwise the claim is released and the record kept for another try;
// `resultJson` is not stored in that case.
void SqliteStore::FinishRankedRound(const std::string& tokenHash, const std::string& resultJson, bool final,
                                    const std::string& record) {
    std::lock_guard lock(writeMutex);
    if (final) {
        writer
            ->Prepare(
                "UPDATE ranked_rounds SET result = ?, claimed_ms = NULL, pending_record = '' WHERE token_hash = ?")
            ->Bind(1, std::string_view(resultJson))
            .Bind(2, std::string_view(tokenHash))
            .Run();
    } else {
        writer->Prepare("UPDATE ranked_rounds SET claimed_ms = NULL, pending_record = ? WHERE token_hash = ?")
            ->Bind(1, std::string_view(record))
            .Bind(2, std::string_view(tokenHash))
            .Run();
    }
}

// Rounds left unfinished with a record to check again. Those claimed at this moment are listed
// too, so the caller still has to win `ClaimRankedRound` before working on one.
std::vector<std::string> SqliteStore::PendingRankedRounds() {
    auto db = Read();
    auto q = (*db).Prepare("SELECT token_hash FROM ranked_rounds WHERE result IS NULL AND pending_record <> ''");
    std::vector<std::string> hashes;
    while (q->Step()) hashes.push_back(q->Text(0));
    return hashes;
}

}  // namespace nuxa::server
