/*
 * Carries one prepared statement through its life: the constructor compiles it, Bind fills
 * parameters, Step moves to each row for the column getters to read, and Reset readies it for
 * another round. A failed prepare or step throws with SQLite's own message.
 */
#include "server/Statement.h"

#include <sqlite3.h>

namespace nuxa::server {

Statement::Statement(sqlite3* db, std::string_view sql) : db(db) {
    if (sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &statement, nullptr) != SQLITE_OK) {
        throw DatabaseError(std::string("prepare failed: ") + sqlite3_errmsg(db) + " in " + std::string(sql));
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement);
}

Statement& Statement::Bind(int index, int64_t value) {
    sqlite3_bind_int64(statement, index, value);
    return *this;
}

Statement& Statement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the text at once, so the caller's buffer may go away
    // before Step.
    sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    return *this;
}

Statement& Statement::Bind(int index, double value) {
    sqlite3_bind_double(statement, index, value);
    return *this;
}

Statement& Statement::BindNull(int index) {
    sqlite3_bind_null(statement, index);
    return *this;
}

bool Statement::Step() {
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DatabaseError(std::string("step failed: ") + sqlite3_errmsg(db));
}

void Statement::Run() {
    while (Step()) {
    }
}

void Statement::Reset() {
    sqlite3_reset(statement);
    // sqlite3_reset keeps bound values; without this call, a parameter left unbound next time
    // would carry the old one.
    sqlite3_clear_bindings(statement);
}

bool Statement::IsNull(int column) const {
    return sqlite3_column_type(statement, column) == SQLITE_NULL;
}

int64_t Statement::Int(int column) const {
    return sqlite3_column_int64(statement, column);
}

double Statement::Real(int column) const {
    return sqlite3_column_double(statement, column);
}

std::string Statement::Text(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    // The length is asked after the text, which may convert the value first. NULL reads as an
    // empty string; IsNull tells them apart.
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

}  // namespace nuxa::server
