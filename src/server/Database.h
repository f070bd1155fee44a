#pragma once
// A SQLite connection in WAL mode with a cache of prepared statements and the schema migrations.
// Not thread-safe: its owner (BackendStore) serialises access.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "server/Statement.h"

struct sqlite3;

namespace nuxa::server {

class Database {
public:
    // The schema version this build writes; older files are migrated on open.
    static constexpr int kSchemaVersion = 5;
    // The write-ahead log is folded back and emptied once it grows past this.
    static constexpr int64_t kWalLimitBytes = 4 * 1024 * 1024;

    // The writer creates the file if needed and migrates it; readers only query (open them after
    // the writer). Null with `error` set when the file cannot be opened or was written by a newer
    // build.
    enum class Role { Writer, Reader };
    static std::unique_ptr<Database> Open(const std::filesystem::path& file, std::string& error,
                                          Role role = Role::Writer);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // A cached statement in use; rewound when the handle goes, so no read stays open.
    class Query {
    public:
        explicit Query(Statement& statement) : statement(&statement) {}
        ~Query() {
            if (statement) statement->Reset();
        }
        Query(Query&& other) noexcept : statement(std::exchange(other.statement, nullptr)) {}
        Query& operator=(Query&&) = delete;
        Statement* operator->() const { return statement; }
        Statement& operator*() const { return *statement; }

    private:
        Statement* statement;
    };

    // The cached statement for this SQL, ready to bind.
    Query Prepare(std::string_view sql);
    void Exec(std::string_view sql);
    int SchemaVersion();
    // Passive copies what it can of the WAL into the main file without waiting for anyone;
    // Truncate waits (up to the busy timeout) for readers and writers, copies everything and
    // empties the file. False with `error` set when SQLite refused or was busy.
    enum class CheckpointMode { Passive, Truncate };
    struct CheckpointResult {
        bool done = false;
        int logFrames = 0;           // frames in the WAL
        int checkpointedFrames = 0;  // of those, frames now in the main file
        std::string error;
    };
    CheckpointResult Checkpoint(CheckpointMode mode);
    void SetBusyTimeout(int ms);

    // BEGIN IMMEDIATE ... COMMIT; rolled back when destroyed without Commit.
    class Transaction {
    public:
        explicit Transaction(Database& db);
        ~Transaction();
        void Commit();

    private:
        Database& db;
        bool done = false;
    };

    // BEGIN ... COMMIT around reads, so that they all see one snapshot.
    class ReadTransaction {
    public:
        explicit ReadTransaction(Database& db);
        ~ReadTransaction();

    private:
        Database& db;
    };

private:
    explicit Database(sqlite3* handle);
    void Migrate();
    void FillDisplayNameKeys();

    sqlite3* handle;
    std::unordered_map<std::string, std::unique_ptr<Statement>> statements;
};

}  // namespace nuxa::server
