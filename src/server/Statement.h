#pragma once
// One prepared SQLite statement. Values are only ever bound, never spliced into SQL text.
// Errors throw DatabaseError (a failing disk or a broken invariant, answered as an internal error).
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace nuxa::server {

class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters are 1-based, as in SQLite.
    Statement& Bind(int index, int64_t value);
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, double value);
    Statement& BindNull(int index);

    // True while a row is available; false when done.
    bool Step();
    // Steps to the end, for statements without rows.
    void Run();
    // Clears the bindings and rewinds, ready for the next use.
    void Reset();

    bool IsNull(int column) const;
    int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;

private:
    sqlite3* db;
    sqlite3_stmt* statement = nullptr;
};

}  // namespace nuxa::server
