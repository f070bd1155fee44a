/*
 * Keeps the backend's players, sessions, user data, statistics, friends and ranked rounds in
 * PostgreSQL through libpq. Open connects a fixed pool and migrates the schema under an advisory
 * lock before it hands out the store. Each operation borrows a pooled connection as a Lease,
 * either directly or through WithConnection, which runs the work once more after a lost connection
 * when nothing can have been committed. Statements go through PgConnection, which prepares and
 * remembers them, and failures come back as PgError carrying what the retry decision needs.
 * Multi-step writes sit in a Transaction, which rolls back unless Commit is reached, so an early
 * return undoes the work. Across processes, row locks and advisory locks keep the order, because
 * the pool's mutexes reach only this one.
 */
#include "postgres/PostgresStore.h"

#include <libpq-fe.h>
#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <tuple>

#include "engine/platform/Log.h"
#include "engine/text/Text.h"
#include "server/SecureRandom.h"
#include "server/Statement.h"
#include "server/Timestamp.h"

namespace nuxa::server {
namespace {

// Bounds how many calls of one store can talk to the server at once; a further call waits for a
// slot. Open makes all of them up front, so each running store occupies this many server
// connections.
constexpr int kConnections = 8;
// Keys of the advisory locks that serialise schema migration and the creation of statistics.
constexpr int64_t kMigrationLock = 0x4e5558410001;
// Taken by WriteStatistics only when a name is not yet defined, so writes to existing statistics
// do not queue behind each other here. Both locks are transaction-level and are released by the
// commit or rollback.
constexpr int64_t kStatisticLock = 0x4e5558410002;

// Migration N brings the database from version N to N + 1. Append new steps; never edit old
// ones, stored databases were made by them.
const char* const kMigrations[] = {
    R"sql(
    CREATE TABLE players (
        id BIGSERIAL PRIMARY KEY,
        playfab_id TEXT NOT NULL UNIQUE,
        custom_id TEXT NOT NULL UNIQUE,
        entity_id TEXT NOT NULL,
        display_name TEXT,
        display_name_key TEXT UNIQUE,
        created_ms BIGINT NOT NULL,
        last_login_ms BIGINT,
        data_version BIGINT NOT NULL DEFAULT 0,
        country_code TEXT,
        continent_code TEXT,
        city TEXT,
        latitude DOUBLE PRECISION,
        longitude DOUBLE PRECISION
    );
    CREATE TABLE sessions (
        ticket_hash TEXT PRIMARY KEY,
        player_id BIGINT NOT NULL REFERENCES players(id),
        expires_ms BIGINT NOT NULL
    );
    CREATE INDEX sessions_by_expiry ON sessions(expires_ms);
    CREATE TABLE user_data (
        player_id BIGINT NOT NULL REFERENCES players(id),
        key TEXT NOT NULL,
        value TEXT NOT NULL,
        public BOOLEAN NOT NULL,
        updated_ms BIGINT NOT NULL,
        PRIMARY KEY (player_id, key)
    );
    CREATE TABLE statistic_definitions (
        id BIGSERIAL PRIMARY KEY,
        name TEXT NOT NULL UNIQUE,
        version BIGINT NOT NULL DEFAULT 0
    );
    CREATE SEQUENCE statistic_writes;
    -- neg_value is -value, so that one ascending index gives the ranking order and a rank is a
    -- range count on it.
    CREATE TABLE statistics (
        statistic_id BIGINT NOT NULL REFERENCES statistic_definitions(id),
        player_id BIGINT NOT NULL REFERENCES players(id),
        value INTEGER NOT NULL,
        neg_value BIGINT NOT NULL,
        seq BIGINT NOT NULL,
        PRIMARY KEY (statistic_id, player_id)
    );
    CREATE INDEX statistics_ranking ON statistics(statistic_id, neg_value, seq, player_id);
    -- How many players hold each value: a rank is the players on higher values (a sum over the
    -- distinct values above) plus those ahead on the same value, rather than a count of every
    -- row ahead.
    CREATE TABLE statistic_counts (
        statistic_id BIGINT NOT NULL REFERENCES statistic_definitions(id),
        value INTEGER NOT NULL,
        players BIGINT NOT NULL,
        PRIMARY KEY (statistic_id, value)
    );
    CREATE INDEX statistics_by_player ON statistics(player_id);
    CREATE TABLE friends (
        player_id BIGINT NOT NULL REFERENCES players(id),
        friend_id BIGINT NOT NULL REFERENCES players(id),
        PRIMARY KEY (player_id, friend_id)
    );
    )sql",
    // Display names are unique in their normal form (NFKC_Casefold): every key is made again by
    // FillDisplayNameKeys.
    R"sql(
    UPDATE players SET display_name_key = NULL;
    )sql",
    // Ranked rounds: issued with a seed, checked once, the answer kept for resends.
    R"sql(
    CREATE TABLE ranked_rounds (
        token_hash TEXT PRIMARY KEY,
        player_id BIGINT NOT NULL REFERENCES players(id),
        seed BIGINT NOT NULL,
        mode TEXT NOT NULL,
        issued_ms BIGINT NOT NULL,
        expires_ms BIGINT NOT NULL,
        claimed_ms BIGINT,
        result TEXT,
        pending_record TEXT NOT NULL DEFAULT ''
    );
    )sql",
    // The server's own secrets (the key of the daily seeds), and the rounds of a player by mode
    // and time (a player's first daily round of a day).
    R"sql(
    CREATE TABLE server_secrets (
        name TEXT PRIMARY KEY,
        value TEXT NOT NULL
    );
    CREATE INDEX ranked_rounds_by_player ON ranked_rounds(player_id, mode, issued_ms);
    )sql",
};
// Open indexes kMigrations with each version below kSchemaVersion, so a larger constant would read
// past the array and a smaller one would leave the last steps unapplied. A new migration therefore
// needs the constant in the header raised with it.
static_assert(std::size(kMigrations) == PostgresStore::kSchemaVersion, "one migration per schema version");

// A failed statement with its SQLSTATE and two facts for WithConnection: whether the connection
// went, and whether the statement may have taken effect all the same. It derives from
// DatabaseError, so callers that do not care about the difference can catch that.
class PgError : public DatabaseError {
public:
    PgError(const std::string& message, std::string state, bool connectionLost = false,
            bool mayHaveApplied = true)
        : DatabaseError(message),
          state(std::move(state)),
          connectionLost(connectionLost),
          mayHaveApplied(mayHaveApplied) {}
    // 23505 is PostgreSQL's SQLSTATE for a broken unique constraint. SetDisplayName turns it into
    // a plain refusal.
    bool UniqueViolation() const { return state == "23505"; }
    // The connection broke (the server restarted, or the network went): the request may be tried
    // again on a fresh connection if it only reads, or if nothing it wrote can have committed.
    bool ConnectionLost() const { return connectionLost; }
    // False when the failure was in a prepare, a BEGIN or a statement inside an open transaction;
    // true for a COMMIT or a statement standing alone, where the answer may have been lost after
    // the server had already committed.
    bool MayHaveApplied() const { return mayHaveApplied; }

private:
    std::string state;
    bool connectionLost;
    bool mayHaveApplied;
};

// Owns one PGresult and clears it on destruction. The rows are held in client memory, so a Result
// stays readable after its transaction has ended, which WriteUserData and FriendLeaderboard rely
// on. Rows and columns count from 0, and callers check Rows before reading.
class Result {
public:
    explicit Result(PGresult* result) : result(result) {}
    ~Result() { PQclear(result); }
    // The source is left with null, and PQclear ignores null, so the result is freed exactly once.
    Result(Result&& other) noexcept : result(std::exchange(other.result, nullptr)) {}
    Result& operator=(Result&&) = delete;

    int Rows() const { return PQntuples(result); }
    bool IsNull(int row, int column) const { return PQgetisnull(result, row, column); }
    // Copies the value, so the string outlives the Result. SQL NULL also reads as an empty string
    // here, so nullable columns must be checked with IsNull first.
    std::string Text(int row, int column) const { return PQgetvalue(result, row, column); }
    int64_t Int(int row, int column) const {
        return std::strtoll(PQgetvalue(result, row, column), nullptr, 10);
    }
    double Real(int row, int column) const { return std::strtod(PQgetvalue(result, row, column), nullptr); }
    // Results are requested in text format, where PostgreSQL writes a boolean as "t" or "f".
    bool Bool(int row, int column) const { return PQgetvalue(result, row, column)[0] == 't'; }

private:
    PGresult* result;
};

// A query parameter as text; nothing is SQL NULL.
using Param = std::optional<std::string>;
// Narrower integers must be widened at the call, as in P(int64_t{count}): an int converts equally
// well to int64_t and to double, so the overload would be ambiguous.
Param P(int64_t v) {
    return std::to_string(v);
}
Param P(std::string_view v) {
    return std::string(v);
}
Param P(double v) {
    char text[40];
    // Seventeen significant digits are enough for a double to come back from its text as exactly
    // the same value.
    std::snprintf(text, sizeof text, "%.17g", v);
    return std::string(text);
}
const Param kNull = std::nullopt;

}  // namespace

// One connection with its prepared statements. Values are only ever sent as parameters, never
// spliced into SQL text.
class PgConnection {
public:
    explicit PgConnection(PGconn* connection) : connection(connection) {}
    ~PgConnection() { PQfinish(connection); }

    // Runs one statement, preparing it on this connection the first time its exact text is seen.
    // The text is the cache key, so SQL must be built from constant parts: a value pasted into it
    // would leave another prepared statement on the server for every distinct value.
    Result Run(const std::string& sql, const std::vector<Param>& params = {}) {
        auto it = prepared.find(sql);
        if (it == prepared.end()) {
            // Names follow the size of the map: s0, s1, s2. Entries are only ever added or cleared
            // all together with the connection, so a name is not handed out twice on one
            // connection.
            const std::string name = "s" + std::to_string(prepared.size());
            // No parameter types are given, so the server infers them from the SQL. That is why
            // some queries cast a parameter, such as $2::boolean. A failed prepare has run
            // nothing, hence Sent::Nothing.
            Check(PQprepare(connection, name.c_str(), sql.c_str(), static_cast<int>(params.size()), nullptr),
                  Sent::Nothing);
            it = prepared.emplace(sql, name).first;
        }
        // Holds pointers into the strings of `params`, which must stay alive until the call below
        // returns. A null pointer is how libpq is told SQL NULL.
        std::vector<const char*> values;
        for (const auto& p : params) values.push_back(p ? p->c_str() : nullptr);
        // Has to be worked out before sending: once the connection is lost, libpq no longer
        // reports whether a transaction was open.
        const Sent sent = Sending(sql);
        return Check(PQexecPrepared(connection, it->second.c_str(), static_cast<int>(values.size()),
                                    values.data(), nullptr, nullptr, 0),
                     sent);
    }
    // Statements without parameters, several at once allowed (migrations, transaction control).
    void Exec(const std::string& sql) {
        const Sent sent = Sending(sql);
        Check(PQexec(connection, sql.c_str()), sent);
    }

    // The flag covers a server that has announced its shutdown in an error code while libpq still
    // reports the connection as good.
    bool Broken() const { return broken || PQstatus(connection) != CONNECTION_OK; }

    // Before each use: a connection found broken, or one the server has spoken on while it was
    // idle (after a restart the old server's goodbye, or the end of the stream, waits there), is
    // made again, forgetting the statements prepared on the old one.
    void Revive() {
        if (!Broken() && !SpokenToWhileIdle()) return;
        // Reconnects with the original parameters and waits for the outcome. A failed attempt is
        // not reported here: the connection status stays bad, so the next statement fails and is
        // classed as a lost connection.
        PQreset(connection);
        // Prepared statements belong to the server session, so the old names mean nothing on the
        // new one. Keeping them would make Run execute statements that do not exist.
        prepared.clear();
        broken = false;
    }

private:
    // What a failed statement may have done: nothing (a prepare, or a statement inside a
    // transaction, which the server rolls back when the connection goes), or possibly committed
    // (a COMMIT, or a statement of its own outside any transaction).
    enum class Sent { Nothing, InTransaction, MaybeCommitted };

    // Classes a statement before it is sent, by the transaction state at that moment and not by
    // whether it writes; a lone SELECT also counts as MaybeCommitted, which is harmless because
    // Access::Read ignores it. COMMIT is matched by its exact text, so spelling it differently
    // would make a possibly committed write look repeatable.
    Sent Sending(const std::string& sql) const {
        if (sql == "COMMIT") return Sent::MaybeCommitted;
        if (sql.starts_with("BEGIN")) return Sent::Nothing;
        return PQtransactionStatus(connection) == PQTRANS_IDLE ? Sent::MaybeCommitted : Sent::InTransaction;
    }

    // An idle connection should have nothing to read, so readable data, a hang-up or an error on
    // the socket all mean it cannot be relied on. The timeout of 0 makes this a check that does
    // not wait. A negative descriptor means there is no socket, and Broken covers that case.
    bool SpokenToWhileIdle() const {
        pollfd fd{PQsocket(connection), POLLIN, 0};
        return fd.fd >= 0 && poll(&fd, 1, 0) > 0;
    }

    // Turns a libpq result into a Result, or throws PgError. Wrapping `raw` first means it is
    // freed on the throwing path too.
    Result Check(PGresult* raw, Sent sent) {
        Result result(raw);
        const auto status = PQresultStatus(raw);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
            // libpq returns a null result when it could not send the command or ran out of memory.
            // There is then no SQLSTATE, and the message comes from the connection instead.
            const char* state = raw ? PQresultErrorField(raw, PG_DIAG_SQLSTATE) : nullptr;
            const std::string code = state ? state : "";
            std::string message = raw ? PQresultErrorMessage(raw) : PQerrorMessage(connection);
            while (!message.empty() && message.back() == '\n') message.pop_back();
            // Class 08 is a connection failure; 57P01-57P03, the server shutting down or starting.
            const bool lost = PQstatus(connection) != CONNECTION_OK || code.starts_with("08") ||
                              code == "57P01" || code == "57P02" || code == "57P03";
            broken = broken || lost;
            // For example, a connection lost on an UPDATE inside a transaction gives lost = true
            // and mayHaveApplied = false, and WithConnection may repeat it. The same loss on
            // COMMIT gives true and true, and a write is passed to the caller.
            throw PgError(message, code, lost, sent == Sent::MaybeCommitted);
        }
        return result;
    }

    PGconn* connection;
    std::unordered_map<std::string, std::string> prepared;
    bool broken = false;
};

namespace {

// BEGIN ... COMMIT; rolled back when left without Commit (an error, or a refused write).
class Transaction {
public:
    // When BEGIN fails the constructor throws and the destructor does not run, so no ROLLBACK is
    // sent for a transaction that never started.
    Transaction(PgConnection& db, const char* begin = "BEGIN") : db(db) { db.Exec(begin); }
    ~Transaction() {
        // A broken connection has no transaction left to roll back.
        if (done || db.Broken()) return;
        // A destructor that lets an exception out ends the program, and this one often runs while
        // another error is already unwinding. The failure is therefore only logged.
        try {
            db.Exec("ROLLBACK");
        } catch (const DatabaseError& e) {
            Log::Error(std::string("BACKEND: rollback failed: ") + e.what());
        }
    }
    void Commit() {
        // `done` is set only after the server has confirmed. If COMMIT throws on a connection that
        // still works, the destructor sends ROLLBACK, so the connection does not go back to the
        // pool inside a transaction.
        db.Exec("COMMIT");
        done = true;
    }

private:
    PgConnection& db;
    bool done = false;
};

// Reads that must agree with each other see one snapshot.
constexpr const char* kSnapshot = "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY";

// ReadPlayer picks these columns by number, 0 for id up to 12 for longitude, so a column added or
// moved here must be followed there.
constexpr const char* kPlayerColumns =
    "SELECT id, playfab_id, custom_id, entity_id, display_name, created_ms, last_login_ms, data_version, "
    "country_code, continent_code, city, latitude, longitude FROM players ";

// Reads the one player matching `where`, a constant SQL fragment that uses $1 for `value`. The
// callers match on id, playfab_id, custom_id or display_name_key, each of them unique, so one row
// at most comes back.
std::optional<PlayerRecord> ReadPlayer(PgConnection& db, const char* where, const Param& value) {
    Result r = db.Run(std::string(kPlayerColumns) + where, {value});
    if (r.Rows() == 0) return std::nullopt;
    PlayerRecord p;
    p.id = r.Int(0, 0);
    p.playFabId = r.Text(0, 1);
    p.customId = r.Text(0, 2);
    p.entityId = r.Text(0, 3);
    if (!r.IsNull(0, 4)) p.displayName = r.Text(0, 4);
    p.createdMs = r.Int(0, 5);
    if (!r.IsNull(0, 6)) p.lastLoginMs = r.Int(0, 6);
    p.dataVersion = static_cast<uint32_t>(r.Int(0, 7));
    // The country code decides whether a location is stored at all. Login writes the location
    // columns together, and latitude and longitude may still be null on their own when only the
    // place is known.
    if (!r.IsNull(0, 8)) {
        Location l;
        l.countryCode = r.Text(0, 8);
        l.continentCode = r.Text(0, 9);
        l.city = r.Text(0, 10);
        if (!r.IsNull(0, 11)) l.latitude = r.Real(0, 11);
        if (!r.IsNull(0, 12)) l.longitude = r.Real(0, 12);
        p.location = std::move(l);
    }
    return p;
}

// With publicOnly the condition becomes "public OR false" and drops private rows; without it,
// "public OR true" keeps them all. The "C" collation sorts by bytes, so the order does not depend
// on the database's locale.
std::vector<UserDataItem> QueryUserData(PgConnection& db, int64_t playerId, bool publicOnly) {
    Result r = db.Run(
        "SELECT key, value, public, updated_ms FROM user_data WHERE player_id = $1 AND (public OR NOT "
        "$2::boolean) "
        "ORDER BY key COLLATE \"C\"",
        {P(playerId), P(std::string_view(publicOnly ? "true" : "false"))});
    std::vector<UserDataItem> items;
    for (int i = 0; i < r.Rows(); ++i)
        items.push_back({r.Text(i, 0), r.Text(i, 1), r.Bool(i, 2), r.Int(i, 3)});
    return items;
}

std::vector<StatisticItem> QueryStatistics(PgConnection& db, int64_t playerId) {
    Result r = db.Run(
        "SELECT d.name, s.value, d.version FROM statistics s JOIN statistic_definitions d ON d.id = "
        "s.statistic_id "
        "WHERE s.player_id = $1 ORDER BY d.name COLLATE \"C\"",
        {P(playerId)});
    std::vector<StatisticItem> items;
    for (int i = 0; i < r.Rows(); ++i) {
        items.push_back(
            {r.Text(i, 0), static_cast<int32_t>(r.Int(i, 1)), static_cast<uint32_t>(r.Int(i, 2))});
    }
    return items;
}

// Rows of (player_id, playfab_id, display_name, value) from `first`, numbered from `position`.
void AppendRanked(const Result& r, int position, std::vector<RankedEntry>& entries) {
    // The position is counted, not read: with position 20 the rows get 20, 21, 22. That holds only
    // for consecutive rows of one ranking, so FriendLeaderboard overwrites the positions
    // afterwards.
    for (int i = 0; i < r.Rows(); ++i) {
        RankedEntry e{r.Int(i, 0), r.Text(i, 1), std::nullopt, static_cast<int32_t>(r.Int(i, 3)),
                      position + i};
        if (!r.IsNull(i, 2)) e.displayName = r.Text(i, 2);
        entries.push_back(std::move(e));
    }
}

// The 0-based rank of the row `s` (statistic_id, value, neg_value, seq, player_id).
constexpr const char* kRankOfRow =
    "((SELECT COALESCE(SUM(c.players), 0) FROM statistic_counts c WHERE c.statistic_id = s.statistic_id AND "
    "c.value > s.value) + (SELECT COUNT(*) FROM statistics o WHERE o.statistic_id = s.statistic_id AND "
    "o.neg_value = s.neg_value AND (o.seq, o.player_id) < (s.seq, s.player_id)))";

// The column order matches what AppendRanked reads. The alias `s` must stay, since the WHERE and
// ORDER BY added by the caller refer to it.
constexpr const char* kRankedColumns =
    "SELECT s.player_id, p.playfab_id, p.display_name, s.value FROM statistics s JOIN players p ON p.id = "
    "s.player_id ";

}  // namespace

namespace {

// Holders of names that now clash keep their names, but only the oldest account reserves the form;
// each of the others is told in the log.
void FillDisplayNameKeys(PgConnection& db) {
    std::vector<NamedPlayer> players;
    Result r =
        db.Run("SELECT id, playfab_id, display_name, created_ms FROM players WHERE display_name IS NOT NULL");
    for (int i = 0; i < r.Rows(); ++i)
        players.push_back({r.Int(i, 0), r.Text(i, 1), r.Text(i, 2), r.Int(i, 3)});
    // Players left out of plan.keys keep a NULL key. The UNIQUE column accepts many NULLs, so
    // clashing names can stay in place without stopping the migration.
    const NameKeyPlan plan = PlanDisplayNameKeys(std::move(players));
    for (const auto& [id, key] : plan.keys) {
        db.Run("UPDATE players SET display_name_key = $1 WHERE id = $2", {P(std::string_view(key)), P(id)});
    }
    for (const auto& line : plan.report) Log::Warning("BACKEND: " + line);
}

}  // namespace

// The mutex guards `db`: a libpq connection may be used by only one thread at a time, and its
// prepared statements and transaction belong to that same connection.
struct PostgresStore::Slot {
    std::mutex mutex;
    std::unique_ptr<PgConnection> db;
};

// A connection held for one call.
class PostgresStore::Lease {
public:
    // The lock arrives already taken, so Revive runs while no other thread can touch the
    // connection. Reviving on every borrow catches a server restart that happened while the slot
    // was idle, before a statement is lost to it.
    Lease(Slot& slot, std::unique_lock<std::mutex> lock) : slot(&slot), lock(std::move(lock)) {
        slot.db->Revive();
    }
    PgConnection& operator*() const { return *slot->db; }
    PgConnection* operator->() const { return slot->db.get(); }

private:
    Slot* slot;
    std::unique_lock<std::mutex> lock;
};

// Returns the ready store, or null with the reason in `error`. One failed connection out of the
// pool fails the whole call, and the connections already made are closed with the store.
std::unique_ptr<PostgresStore> PostgresStore::Open(const std::string& uri, std::string& error) {
    std::unique_ptr<PostgresStore> store(new PostgresStore());
    for (int i = 0; i < kConnections; ++i) {
        PGconn* connection = PQconnectdb(uri.c_str());
        if (PQstatus(connection) != CONNECTION_OK) {
            // libpq's message names host and database, never the password.
            error = std::string("cannot connect to PostgreSQL: ") + PQerrorMessage(connection);
            while (!error.empty() && error.back() == '\n') error.pop_back();
            // libpq hands back a connection object even when connecting fails, and it has to be
            // released. It is not yet owned by a PgConnection here, so that is done by hand, after
            // its message has been copied.
            PQfinish(connection);
            return nullptr;
        }
        auto slot = std::make_unique<Slot>();
        slot->db = std::make_unique<PgConnection>(connection);
        store->pool.push_back(std::move(slot));
    }
    try {
        PgConnection& db = *store->pool[0]->db;
        // Keeps the server's notices quiet, such as the one CREATE TABLE IF NOT EXISTS gives on
        // every start after the first.
        db.Exec("SET client_min_messages = warning");
        // All pending migrations share this one transaction. A failure in a later step undoes the
        // earlier ones too, and the stored version always matches the tables.
        Transaction tx(db);
        // Processes starting together queue here until the holder's transaction ends. The version
        // must be read after this line: the one that waited then sees the finished schema and
        // finds nothing left to migrate.
        db.Run("SELECT pg_advisory_xact_lock($1)", {P(kMigrationLock)});
        db.Exec("CREATE TABLE IF NOT EXISTS nuxa_schema (version INTEGER NOT NULL)");
        Result current = db.Run("SELECT version FROM nuxa_schema");
        int version = current.Rows() ? static_cast<int>(current.Int(0, 0)) : 0;
        // The migrations record their progress with UPDATE, which needs a row to change.
        if (!current.Rows()) db.Exec("INSERT INTO nuxa_schema VALUES (0)");
        if (version > kSchemaVersion) {
            error = "the database's schema version " + std::to_string(version) +
                    " is newer than this build's " + std::to_string(kSchemaVersion);
            // Leaving here destroys `tx` first, which rolls back and releases the lock, and then
            // the store with its connections.
            return nullptr;
        }
        for (; version < kSchemaVersion; ++version) {
            db.Exec(kMigrations[version]);
            // The step to version 2 has just cleared every key. They are made again in C++ because
            // DisplayNameKeys are not computed by SQL, and in the same transaction, so no
            // committed state has names without their reservations.
            if (version + 1 == 2) FillDisplayNameKeys(db);
            db.Run("UPDATE nuxa_schema SET version = $1", {P(int64_t{version + 1})});
            Log::Info("BACKEND: database schema migrated to version " + std::to_string(version + 1));
        }
        tx.Commit();
        // Runs by itself after the commit, so clearing old sessions does not lengthen the time the
        // migration lock is held.
        db.Run("DELETE FROM sessions WHERE expires_ms < $1", {P(NowMs())});
    } catch (const DatabaseError& e) {
        error = std::string("PostgreSQL: ") + e.what();
        return nullptr;
    }
    return store;
}

// Defined here because destroying the pool needs the complete Slot, and Slot is defined only in
// this source.
PostgresStore::~PostgresStore() = default;

// Starts at a slot that moves on by one per call and takes the first free one. With 8 slots and a
// counter of 13 the order is 5, 6, 7, 0 and so on to 4. When all are busy it waits for the
// starting slot, so waiting calls spread over the pool instead of piling up on one.
PostgresStore::Lease PostgresStore::Connection() {
    const size_t first = nextSlot.fetch_add(1) % pool.size();
    for (size_t i = 0; i < pool.size(); ++i) {
        Slot& slot = *pool[(first + i) % pool.size()];
        std::unique_lock lock(slot.mutex, std::try_to_lock);
        if (lock.owns_lock()) return Lease(slot, std::move(lock));
    }
    Slot& slot = *pool[first];
    return Lease(slot, std::unique_lock(slot.mutex));
}

// Runs `work` on a borrowed connection and once more if the connection was lost. `work` must
// therefore be repeatable: it sets its outputs anew and takes nothing from its captures that a
// second run needs. Access::Write must be given to anything that writes, because a Read is
// repeated even when the first run may have been committed.
template <typename Work>
auto PostgresStore::WithConnection(Access access, Work&& work) -> decltype(work(std::declval<Lease&>())) {
    auto db = Connection();
    try {
        return work(db);
    } catch (const PgError& e) {
        // Other errors, such as a broken constraint, would only fail again and are passed on at
        // once. By now the stack of `work` has unwound, so any Transaction in it is already gone.
        if (!e.ConnectionLost() || (access == Access::Write && e.MayHaveApplied())) throw;
        const std::string why = e.what();
        Log::Warning("BACKEND: lost the database connection (" + why.substr(0, why.find('\n')) +
                     "); trying again on a fresh one");
    }
    // The same slot, connected again: another pooled connection may be just as stale.
    db->Revive();
    // A second failure is not caught, so a server that stays down gives the caller an error rather
    // than an endless loop.
    return work(db);
}

// Finds or creates the account, records the login and issues a session ticket in one transaction,
// so a failure leaves neither a half-made player nor a stray session. Returns nothing when the
// account is unknown and createAccount is false.
std::optional<LoginOutcome> PostgresStore::Login(const std::string& customId, bool createAccount,
                                                 int64_t nowMs, int64_t ticketLifetimeMs,
                                                 const std::optional<Location>& location) {
    return WithConnection(Access::Write, [&](Lease& db) -> std::optional<LoginOutcome> {
        Transaction tx(*db);
        LoginOutcome outcome;
        auto existing = ReadPlayer(*db, "WHERE custom_id = $1", P(std::string_view(customId)));
        // Another process may create the same account at the same moment: the unique custom id makes
        // one insert wait for the other and do nothing, and the account is then read back.
        for (int attempt = 0; attempt < 4 && !existing && createAccount && outcome.player.id == 0;
             ++attempt) {
            PlayerRecord& p = outcome.player;
            p.customId = customId;
            p.entityId = RandomHex(8, true);
            p.createdMs = nowMs;
            p.playFabId = RandomHex(8, true);
            // DO NOTHING covers a clash on either unique column. If the custom id was taken, the
            // read below finds that account. If only the drawn playfab_id was taken, the read
            // finds nothing and the loop draws again, up to four times in all.
            Result inserted = db->Run(
                "INSERT INTO players (playfab_id, custom_id, entity_id, created_ms) VALUES ($1, $2, $3, $4) "
                "ON CONFLICT DO NOTHING RETURNING id",
                {P(std::string_view(p.playFabId)), P(std::string_view(customId)),
                 P(std::string_view(p.entityId)), P(nowMs)});
            if (inserted.Rows()) {
                p.id = inserted.Int(0, 0);
                outcome.newlyCreated = true;
            } else {
                existing = ReadPlayer(*db, "WHERE custom_id = $1", P(std::string_view(customId)));
            }
        }
        if (existing) {
            // Replaces whatever an unsuccessful insert attempt left in outcome.player.
            // previousLoginMs is copied before lastLoginMs is overwritten with the current time
            // further down.
            outcome.player = std::move(*existing);
            outcome.previousLoginMs = outcome.player.lastLoginMs;
            outcome.newlyCreated = false;
        } else if (!createAccount) {
            return std::nullopt;
        } else if (outcome.player.id == 0) {
            throw DatabaseError("could not draw a free player id");
        }
        PlayerRecord& player = outcome.player;
        player.lastLoginMs = nowMs;
        // A login without a location keeps the stored one, and the UPDATE then writes the same
        // values back.
        if (location) player.location = location;
        const auto& l = player.location;
        db->Run(
            "UPDATE players SET last_login_ms = $1, country_code = $2, continent_code = $3, city = $4, "
            "latitude "
            "= $5, "
            "longitude = $6 WHERE id = $7",
            {P(nowMs), l ? P(std::string_view(l->countryCode)) : kNull,
             l ? P(std::string_view(l->continentCode)) : kNull, l ? P(std::string_view(l->city)) : kNull,
             l && l->latitude ? P(*l->latitude) : kNull, l && l->longitude ? P(*l->longitude) : kNull,
             P(player.id)});

        outcome.sessionTicket = SessionCache::NewTicket(player.playFabId);
        outcome.ticketExpiresMs = nowMs + ticketLifetimeMs;
        // Only the hash goes into the table and the session cache, so the ticket itself cannot be
        // read from either. Authenticate looks a ticket up by the same kind of hash.
        const std::string hash = Sha256Hex(outcome.sessionTicket);
        db->Run("INSERT INTO sessions (ticket_hash, player_id, expires_ms) VALUES ($1, $2, $3)",
                {P(std::string_view(hash)), P(player.id), P(outcome.ticketExpiresMs)});
        tx.Commit();
        // Expired sessions are removed on every 4096th login through this store, after the commit,
        // so that most logins do not pay for it.
        if (++loginCount % 4096 == 0) db->Run("DELETE FROM sessions WHERE expires_ms < $1", {P(nowMs)});
        // Placed after the commit so that the cache never knows a ticket the database has rolled
        // back.
        sessions.Remember(hash, {player.id, player.playFabId}, outcome.ticketExpiresMs, nowMs);
        return outcome;
    });
}

std::optional<SessionOwner> PostgresStore::Authenticate(const std::string& ticket, int64_t nowMs) {
    // The lambda is the database lookup the session cache is given: from a ticket hash to the
    // owner and the expiry time. A ticket whose expiry equals nowMs no longer matches, as the
    // query asks for strictly later.
    return sessions.Authenticate(ticket, nowMs, [&](const std::string& hash) {
        return WithConnection(
            Access::Read, [&](Lease& db) -> std::optional<std::pair<SessionOwner, int64_t>> {
                Result r = db->Run(
                    "SELECT s.player_id, p.playfab_id, s.expires_ms FROM sessions s JOIN players p ON p.id "
                    "= s.player_id WHERE s.ticket_hash = $1 AND s.expires_ms > $2",
                    {P(std::string_view(hash)), P(nowMs)});
                if (!r.Rows()) return std::nullopt;
                return std::pair{SessionOwner{r.Int(0, 0), r.Text(0, 1)}, r.Int(0, 2)};
            });
    });
}

std::optional<PlayerRecord> PostgresStore::LoadPlayer(int64_t playerId) {
    return WithConnection(Access::Read, [&](Lease& db) -> std::optional<PlayerRecord> {
        return ReadPlayer(*db, "WHERE id = $1", P(playerId));
    });
}

std::optional<PlayerRecord> PostgresStore::FindPlayer(const std::string& playFabId) {
    return WithConnection(Access::Read, [&](Lease& db) -> std::optional<PlayerRecord> {
        return ReadPlayer(*db, "WHERE playfab_id = $1", P(std::string_view(playFabId)));
    });
}

std::optional<PlayerRecord> PostgresStore::FindPlayerByDisplayName(const std::string& name) {
    return WithConnection(Access::Read, [&](Lease& db) -> std::optional<PlayerRecord> {
        // Compares normal forms, not spellings. A player whose name clashed in the migration has
        // no key and is not found this way.
        return ReadPlayer(*db, "WHERE display_name_key = $1", P(std::string_view(DisplayNameKey(name))));
    });
}

std::vector<UserDataItem> PostgresStore::ReadUserData(int64_t playerId, bool publicOnly) {
    return WithConnection(Access::Read, [&](Lease& db) -> std::vector<UserDataItem> {
        return QueryUserData(*db, playerId, publicOnly);
    });
}

std::optional<PlayerView> PostgresStore::ReadPlayerView(int64_t playerId, const std::string& playFabId,
                                                        bool userData, bool publicDataOnly, bool statistics) {
    return WithConnection(Access::Read, [&](Lease& db) -> std::optional<PlayerView> {
        // The player, user data and statistics come from separate queries. The snapshot keeps a
        // write between them from pairing, say, an old data_version with newer items.
        Transaction snapshot(*db, kSnapshot);
        auto player = playFabId.empty()
                          ? ReadPlayer(*db, "WHERE id = $1", P(playerId))
                          : ReadPlayer(*db, "WHERE playfab_id = $1", P(std::string_view(playFabId)));
        if (!player) return std::nullopt;
        PlayerView view{std::move(*player), {}, {}};
        if (userData) view.userData = QueryUserData(*db, view.player.id, publicDataOnly);
        if (statistics) view.statistics = QueryStatistics(*db, view.player.id);
        snapshot.Commit();
        return view;
    });
}

// Applies the values, then the removals, so a key given in both ends up removed. Returns the new
// data version, or 0 with `refusal` set when the player's total would be too large, in which case
// nothing is changed.
uint32_t PostgresStore::WriteUserData(int64_t playerId,
                                      const std::vector<std::pair<std::string, std::string>>& values,
                                      const std::vector<std::string>& removals, bool isPublic, int64_t nowMs,
                                      size_t maxTotalBytes, UserDataRefusal& refusal) {
    return WithConnection(Access::Write, [&](Lease& db) -> uint32_t {
        // Set inside the work so that a repeated run starts from a clean answer.
        refusal = UserDataRefusal::None;
        Transaction tx(*db);
        // Taking the player's row first makes concurrent writes of one player (through any process)
        // wait for each other, so the size check below sees all of them.
        Result bump =
            db->Run("UPDATE players SET data_version = data_version + 1 WHERE id = $1 RETURNING data_version",
                    {P(playerId)});
        if (!bump.Rows()) throw DatabaseError("user data written for a missing player");
        for (const auto& [key, value] : values) {
            db->Run(
                "INSERT INTO user_data (player_id, key, value, public, updated_ms) VALUES ($1, $2, $3, $4, "
                "$5) "
                "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, public = "
                "excluded.public, "
                "updated_ms = excluded.updated_ms",
                {P(playerId), P(std::string_view(key)), P(std::string_view(value)),
                 P(std::string_view(isPublic ? "true" : "false")), P(nowMs)});
        }
        for (const auto& key : removals) {
            db->Run("DELETE FROM user_data WHERE player_id = $1 AND key = $2",
                    {P(playerId), P(std::string_view(key))});
        }
        // Measured after the changes, so replaced and removed values no longer count. octet_length
        // counts bytes, not characters, and the sum takes in public and private items alike.
        Result total = db->Run(
            "SELECT COALESCE(SUM(octet_length(key) + octet_length(value)), 0) FROM user_data WHERE player_id "
            "= "
            "$1",
            {P(playerId)});
        // A total equal to the limit is accepted: with a limit of 1000, 1000 bytes pass and 1001
        // are refused. Returning without Commit rolls back the items and the version bump
        // together.
        if (static_cast<uint64_t>(total.Int(0, 0)) > maxTotalBytes) {
            refusal = UserDataRefusal::TotalSizeExceeded;
            return 0;
        }
        tx.Commit();
        return static_cast<uint32_t>(bump.Int(0, 0));
    });
}

// Returns false when another player already reserves the name's normal form. The unique index
// makes that decision, so two players asking at once cannot both succeed, which a lookup
// beforehand could not promise.
bool PostgresStore::SetDisplayName(int64_t playerId, const std::string& name) {
    return WithConnection(Access::Write, [&](Lease& db) -> bool {
        try {
            db->Run("UPDATE players SET display_name = $1, display_name_key = $2 WHERE id = $3",
                    {P(std::string_view(name)), P(std::string_view(DisplayNameKey(name))), P(playerId)});
        } catch (const PgError& e) {
            if (e.UniqueViolation()) return false;
            throw;
        }
        return true;
    });
}

std::vector<StatisticItem> PostgresStore::ReadStatistics(int64_t playerId) {
    return WithConnection(Access::Read, [&](Lease& db) -> std::vector<StatisticItem> {
        return QueryStatistics(*db, playerId);
    });
}

// Stores the player's values and keeps statistic_counts in step with them. Returns false when a
// new statistic would pass kMaxStatistics, and then none of the values in the call is kept, not
// even those handled before it.
bool PostgresStore::WriteStatistics(int64_t playerId,
                                    const std::vector<std::pair<std::string, int32_t>>& values) {
    return WithConnection(Access::Write, [&](Lease& db) -> bool {
        Transaction tx(*db);
        // One write per player at a time (through any process), so the old values read below stay
        // true until this commits and the counts stay exact.
        db->Run("SELECT 1 FROM players WHERE id = $1 FOR UPDATE", {P(playerId)});
        for (const auto& [name, value] : values) {
            const std::string sqlFind = "SELECT id FROM statistic_definitions WHERE name = $1";
            Result found = db->Run(sqlFind, {P(std::string_view(name))});
            int64_t id = 0;
            if (found.Rows()) {
                id = found.Int(0, 0);
            } else {
                // One process at a time creates statistics, so the title limit holds across them.
                db->Run("SELECT pg_advisory_xact_lock($1)", {P(kStatisticLock)});
                // Asked again because another process may have created the name between the first
                // look and getting the lock. Without this the insert could break the unique name.
                Result again = db->Run(sqlFind, {P(std::string_view(name))});
                if (again.Rows()) {
                    id = again.Int(0, 0);
                } else {
                    // The boards of a statistic's versions count as that one statistic.
                    Result count = db->Run(
                        "SELECT COUNT(*) FROM statistic_definitions WHERE strpos(name, chr(31)) = 0");
                    if (static_cast<size_t>(count.Int(0, 0)) >= kMaxStatistics) return false;
                    id = db->Run("INSERT INTO statistic_definitions (name) VALUES ($1) RETURNING id",
                                 {P(std::string_view(name))})
                             .Int(0, 0);
                }
            }
            Result old = db->Run("SELECT value FROM statistics WHERE statistic_id = $1 AND player_id = $2",
                                 {P(id), P(playerId)});
            // Re-posting the same value keeps the player's place among equal values.
            if (old.Rows() && old.Int(0, 0) == value) continue;
            // The new seq puts the player behind everyone already on that value, so among equals
            // whoever got there first ranks higher. The negation is done as bigint because the
            // lowest 32-bit value, -2147483648, has no positive counterpart in an integer.
            db->Run(
                "INSERT INTO statistics (statistic_id, player_id, value, neg_value, seq) "
                "VALUES ($1, $2, $3::integer, -($3::bigint), nextval('statistic_writes')) "
                "ON CONFLICT (statistic_id, player_id) DO UPDATE SET value = excluded.value, "
                "neg_value = excluded.neg_value, seq = excluded.seq",
                {P(id), P(playerId), P(int64_t{value})});
            // A move from 5 to 9 takes one player off the count for 5 and adds one to the count
            // for 9. A first value only adds. A count that reaches 0 keeps its row, which adds
            // nothing to a rank's sum.
            if (old.Rows()) {
                db->Run(
                    "UPDATE statistic_counts SET players = players - 1 WHERE statistic_id = $1 AND value = "
                    "$2",
                    {P(id), P(old.Int(0, 0))});
            }
            db->Run(
                "INSERT INTO statistic_counts (statistic_id, value, players) VALUES ($1, $2, 1) "
                "ON CONFLICT (statistic_id, value) DO UPDATE SET players = statistic_counts.players + 1",
                {P(id), P(int64_t{value})});
        }
        tx.Commit();
        return true;
    });
}

std::optional<uint32_t> PostgresStore::StatisticVersion(const std::string& name) {
    return WithConnection(Access::Read, [&](Lease& db) -> std::optional<uint32_t> {
        Result r =
            db->Run("SELECT version FROM statistic_definitions WHERE name = $1", {P(std::string_view(name))});
        if (!r.Rows()) return std::nullopt;
        return static_cast<uint32_t>(r.Int(0, 0));
    });
}

// One page of the ranking, best first, where `start` is the 0-based position of its first row. An
// unknown statistic makes the subquery NULL, which equals no row, so the page is empty.
std::vector<RankedEntry> PostgresStore::Leaderboard(const std::string& statistic, int start, int count) {
    return WithConnection(Access::Read, [&](Lease& db) -> std::vector<RankedEntry> {
        std::vector<RankedEntry> entries;
        if (count <= 0) return entries;
        Result r =
            db->Run(std::string(kRankedColumns) +
                        "WHERE s.statistic_id = (SELECT id FROM statistic_definitions WHERE name = $1) "
                        "ORDER BY s.neg_value, s.seq, s.player_id LIMIT $2 OFFSET $3",
                    {P(std::string_view(statistic)), P(int64_t{count}), P(int64_t{start})});
        AppendRanked(r, start, entries);
        return entries;
    });
}

// A window of up to `count` rows around the player, in ranking order. Nothing is returned when the
// player has no value in the statistic, which differs from the empty list given for a count of
// zero or less.
std::optional<std::vector<RankedEntry>> PostgresStore::LeaderboardAround(const std::string& statistic,
                                                                         int64_t playerId, int count) {
    // One statement, so one snapshot and one round trip: the player's row with its rank (side 0),
    // up to `count` rows ahead of it (side 1) and up to `count` from it on (side 2). Each row is
    // (side, rank or 0, player_id, playfab_id, display_name, value, neg_value, seq).
    static const std::string kAround =
        std::string(
            "WITH me AS (SELECT s.statistic_id, s.value, s.neg_value, s.seq, "
            "s.player_id FROM statistics s JOIN statistic_definitions d ON "
            "d.id = s.statistic_id WHERE d.name = $1 AND s.player_id = $2) "
            "SELECT 0, ") +
        std::string(kRankOfRow) +
        ", s.player_id, '', NULL, s.value, s.neg_value, s.seq FROM me s "
        "UNION ALL SELECT 1, 0, w.player_id, p.playfab_id, p.display_name, "
        "w.value, w.neg_value, w.seq FROM me, LATERAL (SELECT * FROM statistics s "
        "WHERE s.statistic_id = me.statistic_id AND (s.neg_value, s.seq, "
        "s.player_id) < (me.neg_value, me.seq, me.player_id) ORDER BY "
        "s.neg_value DESC, s.seq DESC, s.player_id DESC LIMIT $3) w "
        "JOIN players p ON p.id = w.player_id "
        "UNION ALL SELECT 2, 0, w.player_id, p.playfab_id, p.display_name, "
        "w.value, w.neg_value, w.seq FROM me, LATERAL (SELECT * FROM statistics s "
        "WHERE s.statistic_id = me.statistic_id AND (s.neg_value, s.seq, "
        "s.player_id) >= (me.neg_value, me.seq, me.player_id) ORDER BY "
        "s.neg_value, s.seq, s.player_id LIMIT $3) w "
        "JOIN players p ON p.id = w.player_id";
    return WithConnection(Access::Read, [&](Lease& db) -> std::optional<std::vector<RankedEntry>> {
        Result r =
            db->Run(kAround, {P(std::string_view(statistic)), P(playerId), P(int64_t{std::max(count, 0)})});
        struct Row {
            int64_t negValue, seq;
            RankedEntry entry;
        };
        std::optional<int> position;
        std::vector<Row> ahead, behind;
        for (int i = 0; i < r.Rows(); ++i) {
            const int64_t side = r.Int(i, 0);
            if (side == 0) {
                // Side 0 carries only the rank. The player's own entry comes as the first row of
                // side 2, whose condition includes equality.
                position = static_cast<int>(r.Int(i, 1));
                continue;
            }
            Row row{r.Int(i, 6),
                    r.Int(i, 7),
                    {r.Int(i, 2), r.Text(i, 3), std::nullopt, static_cast<int32_t>(r.Int(i, 5)), 0}};
            if (!r.IsNull(i, 4)) row.entry.displayName = r.Text(i, 4);
            (side == 1 ? ahead : behind).push_back(std::move(row));
        }
        if (!position) return std::nullopt;
        std::vector<RankedEntry> entries;
        if (count <= 0) return entries;
        const auto order = [](const Row& x, const Row& y) {
            return std::tie(x.negValue, x.seq, x.entry.playerId) <
                   std::tie(y.negValue, y.seq, y.entry.playerId);
        };
        // UNION ALL promises no order for its rows, so both sides are sorted here by the same key
        // as the ranking index. The nearest row ahead is then the last of `ahead`.
        std::sort(ahead.begin(), ahead.end(), order);
        std::sort(behind.begin(), behind.end(), order);
        // Half the window before the player; it shifts when either side runs out.
        const int aheadRows = static_cast<int>(ahead.size());
        // With count 10, 10 rows ahead and 2 from the player on, `before` starts at 5, `after`
        // becomes 2, and `before` then grows to 8, which fills the window. With 1 ahead and 10
        // from the player on, the values are 1, 9 and 1. A count of 1 gives just the player.
        int before = std::min(aheadRows, count / 2);
        const int after = std::min(static_cast<int>(behind.size()), count - before);
        before = std::min(aheadRows, count - after);
        for (int i = aheadRows - before; i < aheadRows; ++i) {
            RankedEntry e = ahead[static_cast<size_t>(i)].entry;
            // Counts back from the player's rank: at rank 10 with 3 rows ahead and 2 wanted, i
            // runs over 1 and 2 and gives positions 8 and 9.
            e.position = *position - (aheadRows - i);
            entries.push_back(std::move(e));
        }
        for (int i = 0; i < after; ++i) {
            RankedEntry e = behind[static_cast<size_t>(i)].entry;
            e.position = *position + i;
            entries.push_back(std::move(e));
        }
        return entries;
    });
}

// Ranks the player together with the friends. `start` and `count` page through this small group,
// but each position is the rank among all players of the statistic, so two friends may show as 3
// and 17.
std::vector<RankedEntry> PostgresStore::FriendLeaderboard(const std::string& statistic, int64_t playerId,
                                                          int start, int count) {
    return WithConnection(Access::Read, [&](Lease& db) -> std::vector<RankedEntry> {
        std::vector<RankedEntry> entries;
        if (count <= 0) return entries;
        Transaction snapshot(*db, kSnapshot);
        Result r = db->Run(
            std::string("SELECT s.player_id, p.playfab_id, p.display_name, s.value, ") + kRankOfRow +
                " FROM statistics s JOIN players p ON p.id = s.player_id "
                "WHERE s.statistic_id = (SELECT id FROM statistic_definitions WHERE name = $1) AND "
                "(s.player_id = $2 OR s.player_id IN (SELECT friend_id FROM friends WHERE player_id = $2)) "
                "ORDER BY s.neg_value, s.seq, s.player_id LIMIT $3 OFFSET $4",
            {P(std::string_view(statistic)), P(playerId), P(int64_t{count}), P(int64_t{std::max(start, 0)})});
        snapshot.Commit();
        // The positions given here are placeholders; the loop below replaces them with the rank
        // from column 4.
        AppendRanked(r, 0, entries);
        for (int i = 0; i < r.Rows(); ++i)
            entries[static_cast<size_t>(i)].position = static_cast<int>(r.Int(i, 4));
        return entries;
    });
}

// Records the friendship in one direction only, from playerId to friendId. RETURNING yields a row
// only when one was inserted, so the result is false for a friend already on the list.
bool PostgresStore::AddFriend(int64_t playerId, int64_t friendId) {
    return WithConnection(Access::Write, [&](Lease& db) -> bool {
        return db->Run(
                     "INSERT INTO friends (player_id, friend_id) VALUES ($1, $2) ON CONFLICT DO NOTHING "
                     "RETURNING 1",
                     {P(playerId), P(friendId)})
                   .Rows() > 0;
    });
}

bool PostgresStore::RemoveFriend(int64_t playerId, int64_t friendId) {
    return WithConnection(Access::Write, [&](Lease& db) -> bool {
        return db->Run("DELETE FROM friends WHERE player_id = $1 AND friend_id = $2 RETURNING 1",
                       {P(playerId), P(friendId)})
                   .Rows() > 0;
    });
}

// The seed is widened to 64 bits because the upper half of the uint32_t range, such as 4000000000,
// does not fit a signed 32-bit integer. FindRankedRound narrows it back unchanged.
void PostgresStore::IssueRankedRound(const std::string& tokenHash, int64_t playerId, uint32_t seed,
                                     const std::string& mode, int64_t issuedMs, int64_t expiresMs) {
    auto db = Connection();
    db->Run(
        "INSERT INTO ranked_rounds (token_hash, player_id, seed, mode, issued_ms, expires_ms) "
        "VALUES ($1, $2, $3, $4, $5, $6)",
        {P(tokenHash), P(playerId), P(int64_t{seed}), P(mode), P(issuedMs), P(expiresMs)});
}

// Issues a round under `mode` if the player has none of that mode since sinceMs, and under
// `laterMode` otherwise. Returns whether it was the first. The row lock must come before the look
// at earlier rounds: without it two requests could both see none and both be issued as first.
bool PostgresStore::IssueFirstRankedRound(const std::string& tokenHash, int64_t playerId, uint32_t seed,
                                          const std::string& mode, const std::string& laterMode, int64_t sinceMs,
                                          int64_t issuedMs, int64_t expiresMs) {
    return WithConnection(Access::Write, [&](Lease& db) -> bool {
        Transaction tx(*db);
        // One issue per player at a time, through any process.
        db->Run("SELECT 1 FROM players WHERE id = $1 FOR UPDATE", {P(playerId)});
        Result earlier = db->Run(
            "SELECT 1 FROM ranked_rounds WHERE player_id = $1 AND mode = $2 AND issued_ms >= $3 LIMIT 1",
            {P(playerId), P(mode), P(sinceMs)});
        const bool first = earlier.Rows() == 0;
        db->Run(
            "INSERT INTO ranked_rounds (token_hash, player_id, seed, mode, issued_ms, expires_ms) "
            "VALUES ($1, $2, $3, $4, $5, $6)",
            {P(tokenHash), P(playerId), P(int64_t{seed}), P(first ? mode : laterMode), P(issuedMs), P(expiresMs)});
        tx.Commit();
        return first;
    });
}

bool PostgresStore::HasRankedRound(int64_t playerId, const std::string& mode, int64_t sinceMs) {
    return WithConnection(Access::Read, [&](Lease& db) -> bool {
        return db->Run("SELECT 1 FROM ranked_rounds WHERE player_id = $1 AND mode = $2 AND issued_ms >= $3 LIMIT 1",
                       {P(playerId), P(mode), P(sinceMs)})
                   .Rows() > 0;
    });
}

// Returns the secret kept under `name`, storing `candidate` only if there is none yet. The value
// is read back instead of returning the candidate, so processes that start together with different
// candidates all end up with the one that was stored first.
std::string PostgresStore::KeepSecret(const std::string& name, const std::string& candidate) {
    return WithConnection(Access::Write, [&](Lease& db) -> std::string {
        db->Run("INSERT INTO server_secrets (name, value) VALUES ($1, $2) ON CONFLICT (name) DO NOTHING",
                {P(name), P(candidate)});
        return db->Run("SELECT value FROM server_secrets WHERE name = $1", {P(name)}).Text(0, 0);
    });
}

std::optional<RankedRound> PostgresStore::FindRankedRound(const std::string& tokenHash) {
    auto db = Connection();
    Result r = db->Run(
        "SELECT player_id, seed, mode, issued_ms, expires_ms, claimed_ms, result, pending_record "
        "FROM ranked_rounds WHERE token_hash = $1",
        {P(tokenHash)});
    if (!r.Rows()) return std::nullopt;
    RankedRound round;
    round.playerId = r.Int(0, 0);
    round.seed = static_cast<uint32_t>(r.Int(0, 1));
    round.mode = r.Text(0, 2);
    round.issuedMs = r.Int(0, 3);
    round.expiresMs = r.Int(0, 4);
    // An absent claimedMs means that nobody is working on the round, and an absent result that it
    // has no final answer yet. The two are kept apart because a finished round has its claim
    // cleared.
    if (!r.IsNull(0, 5)) round.claimedMs = r.Int(0, 5);
    if (!r.IsNull(0, 6)) round.result = r.Text(0, 6);
    round.pendingRecord = r.Text(0, 7);
    return round;
}

// Takes the round for checking and says whether the caller got it. Test and change are one UPDATE,
// so of two callers at once the second waits for the row, sees the fresh claim and gets false. A
// claim older than staleBeforeMs can be taken over: one made at 1000 is free to take at 1001 but
// not at 1000. A round with a result is not claimed again.
bool PostgresStore::ClaimRankedRound(const std::string& tokenHash, int64_t nowMs, int64_t staleBeforeMs) {
    auto db = Connection();
    return db->Run(
                 "UPDATE ranked_rounds SET claimed_ms = $2 WHERE token_hash = $1 AND result IS NULL AND "
                 "(claimed_ms IS NULL OR claimed_ms < $3) RETURNING 1",
                 {P(tokenHash), P(nowMs), P(staleBeforeMs)})
               .Rows() > 0;
}

// Ends a claim. A final answer is stored for good and the pending record emptied. Otherwise the
// claim is released so the round can be claimed again, and `record` is kept for
// PendingRankedRounds to find; resultJson is not stored in that case.
void PostgresStore::FinishRankedRound(const std::string& tokenHash, const std::string& resultJson, bool final,
                                      const std::string& record) {
    auto db = Connection();
    if (final) {
        db->Run("UPDATE ranked_rounds SET result = $2, claimed_ms = NULL, pending_record = '' WHERE token_hash = $1",
                {P(tokenHash), P(resultJson)});
    } else {
        db->Run("UPDATE ranked_rounds SET claimed_ms = NULL, pending_record = $2 WHERE token_hash = $1",
                {P(tokenHash), P(record)});
    }
}

std::vector<std::string> PostgresStore::PendingRankedRounds() {
    auto db = Connection();
    // Lists unfinished rounds that left a record. Current claims are not considered, so a listed
    // round may be in someone else's hands, and ClaimRankedRound settles who goes on with it.
    Result r = db->Run("SELECT token_hash FROM ranked_rounds WHERE result IS NULL AND pending_record <> ''");
    std::vector<std::string> hashes;
    for (int i = 0; i < r.Rows(); ++i) hashes.push_back(r.Text(i, 0));
    return hashes;
}

}  // namespace nuxa::server
