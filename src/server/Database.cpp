#include "server/Database.h"

#include <sqlite3.h>

#include <string>
#include <vector>

#include "engine/platform/Log.h"
#include "server/DisplayName.h"

namespace nuxa::server {
namespace {

// Migration N brings the file from version N to N + 1. Append new steps; never edit old ones,
// stored files were made by them.
const char* const kMigrations[] = {
    R"sql(
    CREATE TABLE players (
        id INTEGER PRIMARY KEY,
        playfab_id TEXT NOT NULL UNIQUE,
        custom_id TEXT NOT NULL UNIQUE,
        entity_id TEXT NOT NULL,
        display_name TEXT UNIQUE,
        created_ms INTEGER NOT NULL,
        last_login_ms INTEGER,
        data_version INTEGER NOT NULL DEFAULT 0,
        country_code TEXT,
        continent_code TEXT,
        city TEXT,
        latitude REAL,
        longitude REAL
    );
    CREATE TABLE sessions (
        ticket_hash TEXT PRIMARY KEY,
        player_id INTEGER NOT NULL REFERENCES players(id),
        expires_ms INTEGER NOT NULL
    ) WITHOUT ROWID;
    CREATE TABLE user_data (
        player_id INTEGER NOT NULL REFERENCES players(id),
        key TEXT NOT NULL,
        value TEXT NOT NULL,
        public INTEGER NOT NULL,
        updated_ms INTEGER NOT NULL,
        PRIMARY KEY (player_id, key)
    ) WITHOUT ROWID;
    CREATE TABLE statistic_definitions (
        id INTEGER PRIMARY KEY,
        name TEXT NOT NULL UNIQUE,
        version INTEGER NOT NULL DEFAULT 0
    );
    CREATE TABLE statistics (
        statistic_id INTEGER NOT NULL REFERENCES statistic_definitions(id),
        player_id INTEGER NOT NULL REFERENCES players(id),
        value INTEGER NOT NULL,
        seq INTEGER NOT NULL,
        PRIMARY KEY (statistic_id, player_id)
    ) WITHOUT ROWID;
    CREATE INDEX statistics_by_player ON statistics(player_id);
    CREATE TABLE friends (
        player_id INTEGER NOT NULL REFERENCES players(id),
        friend_id INTEGER NOT NULL REFERENCES players(id),
        PRIMARY KEY (player_id, friend_id)
    ) WITHOUT ROWID;
    )sql",
    // Display names are unique ignoring case and surrounding space (keys filled in by
    // FillDisplayNameKeys after the next step).
    R"sql(
    ALTER TABLE players ADD COLUMN display_name_key TEXT;
    CREATE UNIQUE INDEX players_by_name_key ON players(display_name_key);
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
        player_id INTEGER NOT NULL REFERENCES players(id),
        seed INTEGER NOT NULL,
        mode TEXT NOT NULL,
        issued_ms INTEGER NOT NULL,
        expires_ms INTEGER NOT NULL,
        claimed_ms INTEGER,
        result TEXT,
        pending_record TEXT NOT NULL DEFAULT ''
    ) WITHOUT ROWID;
    )sql",
    // The server's own secrets (the key of the daily seeds), and the rounds of a player by mode
    // and time (a player's first daily round of a day).
    R"sql(
    CREATE TABLE server_secrets (
        name TEXT PRIMARY KEY,
        value TEXT NOT NULL
    ) WITHOUT ROWID;
    CREATE INDEX ranked_rounds_by_player ON ranked_rounds(player_id, mode, issued_ms);
    )sql",
};
static_assert(std::size(kMigrations) == Database::kSchemaVersion, "one migration per schema version");

}  // namespace

std::unique_ptr<Database> Database::Open(const std::filesystem::path& file, std::string& error, Role role) {
    sqlite3* handle = nullptr;
    const int flags =
        (role == Role::Writer ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READWRITE) |
        SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(file.string().c_str(), &handle, flags, nullptr) != SQLITE_OK) {
        error = "cannot open " + file.string() + ": " + (handle ? sqlite3_errmsg(handle) : "out of memory");
        sqlite3_close(handle);
        return nullptr;
    }
    std::unique_ptr<Database> db(new Database(handle));
    try {
        sqlite3_busy_timeout(handle, 5000);
        if (role == Role::Reader) {
            db->Exec("PRAGMA query_only=ON");
            // A connection opens the WAL only when it first reads; until then a checkpoint through
            // it finds no log and silently does nothing.
            db->Exec("SELECT COUNT(*) FROM sqlite_schema");
            return db;
        }
        db->Exec("PRAGMA journal_mode=WAL");
        // With WAL, NORMAL keeps every commit across a crash of the process; only a power loss
        // can drop the last commits. Commits then never wait for the disk.
        db->Exec("PRAGMA synchronous=NORMAL");
        // The store folds the log back on a thread of its own, so no request pays for it.
        db->Exec("PRAGMA wal_autocheckpoint=0");
        // When the log restarts from its start, the file is cut back to this size.
        db->Exec("PRAGMA journal_size_limit=" + std::to_string(kWalLimitBytes));
        db->Exec("PRAGMA foreign_keys=ON");
        db->Migrate();
    } catch (const DatabaseError& e) {
        error = file.string() + ": " + e.what();
        return nullptr;
    }
    return db;
}

Database::Database(sqlite3* handle) : handle(handle) {}

Database::~Database() {
    statements.clear();
    sqlite3_close(handle);
}

Database::Query Database::Prepare(std::string_view sql) {
    auto it = statements.find(std::string(sql));
    if (it == statements.end()) {
        it = statements.emplace(std::string(sql), std::make_unique<Statement>(handle, sql)).first;
    }
    return Query(*it->second);
}

void Database::Exec(std::string_view sql) {
    char* message = nullptr;
    if (sqlite3_exec(handle, std::string(sql).c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::string text = message ? message : sqlite3_errmsg(handle);
        sqlite3_free(message);
        throw DatabaseError(text);
    }
}

int Database::SchemaVersion() {
    auto q = Prepare("PRAGMA user_version");
    q->Step();
    return static_cast<int>(q->Int(0));
}

Database::CheckpointResult Database::Checkpoint(CheckpointMode mode) {
    CheckpointResult result;
    const int rc = sqlite3_wal_checkpoint_v2(
        handle, nullptr,
        mode == CheckpointMode::Truncate ? SQLITE_CHECKPOINT_TRUNCATE : SQLITE_CHECKPOINT_PASSIVE,
        &result.logFrames, &result.checkpointedFrames);
    result.done = rc == SQLITE_OK;
    if (!result.done) result.error = sqlite3_errstr(rc);
    return result;
}

void Database::SetBusyTimeout(int ms) {
    sqlite3_busy_timeout(handle, ms);
}

void Database::Migrate() {
    const int version = SchemaVersion();
    if (version > kSchemaVersion) {
        throw DatabaseError("schema version " + std::to_string(version) + " is newer than this build's " +
                            std::to_string(kSchemaVersion));
    }
    for (int v = version; v < kSchemaVersion; ++v) {
        Transaction tx(*this);
        Exec(kMigrations[v]);
        if (v + 1 == 3) FillDisplayNameKeys();
        Exec("PRAGMA user_version=" + std::to_string(v + 1));
        tx.Commit();
        Log::Info("BACKEND: database schema migrated to version " + std::to_string(v + 1));
    }
}

// Holders of names that now clash keep their names, but only the oldest account reserves the form;
// each of the others is told in the log.
void Database::FillDisplayNameKeys() {
    std::vector<NamedPlayer> players;
    {
        auto q = Prepare(
            "SELECT id, playfab_id, display_name, created_ms FROM players WHERE display_name IS NOT NULL");
        while (q->Step()) players.push_back({q->Int(0), q->Text(1), q->Text(2), q->Int(3)});
    }
    const NameKeyPlan plan = PlanDisplayNameKeys(std::move(players));
    for (const auto& [id, key] : plan.keys) {
        Prepare("UPDATE players SET display_name_key = ? WHERE id = ?")
            ->Bind(1, std::string_view(key))
            .Bind(2, id)
            .Run();
    }
    for (const auto& line : plan.report) Log::Warning("BACKEND: " + line);
}

Database::Transaction::Transaction(Database& db) : db(db) {
    db.Prepare("BEGIN IMMEDIATE")->Run();
}

Database::Transaction::~Transaction() {
    if (done) return;
    try {
        db.Prepare("ROLLBACK")->Run();
    } catch (const DatabaseError& e) {
        Log::Error(std::string("BACKEND: rollback failed: ") + e.what());
    }
}

Database::ReadTransaction::ReadTransaction(Database& db) : db(db) {
    db.Prepare("BEGIN")->Run();
}

Database::ReadTransaction::~ReadTransaction() {
    try {
        db.Prepare("COMMIT")->Run();
    } catch (const DatabaseError& e) {
        Log::Error(std::string("BACKEND: ending a read failed: ") + e.what());
    }
}

void Database::Transaction::Commit() {
    db.Prepare("COMMIT")->Run();
    done = true;
}

}  // namespace nuxa::server
