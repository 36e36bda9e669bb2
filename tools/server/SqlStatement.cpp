/*
 * Carries one SQLite statement from preparing to finalizing and turns SQLite's errors into
 * exceptions. Values are bound first, in calls that can be chained, then step() runs the
 * statement; columns may be read after it has returned true.
 */
#include "SqlStatement.h"

#include "PlayerStore.h"

#include <sqlite3.h>

#include <stdexcept>

namespace tools::server {

SqlStatement::SqlStatement(sqlite3* db, const char* sql) : _db(db) {
    // A throw here skips the destructor, but SQLite leaves the statement null when preparing
    // fails, so nothing leaks.
    if (sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr) != SQLITE_OK) fail();
}

SqlStatement::~SqlStatement() {
    sqlite3_finalize(_stmt);
}

SqlStatement& SqlStatement::bind(int index, int64_t value) {
    if (sqlite3_bind_int64(_stmt, index, value) != SQLITE_OK) fail();
    return *this;
}

SqlStatement& SqlStatement::bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may be a temporary.
    if (sqlite3_bind_text(_stmt, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        fail();
    return *this;
}

bool SqlStatement::step() {
    const int rc = sqlite3_step(_stmt);
    if (rc == SQLITE_ROW) return true;
    // The low byte is the primary code: an extended one such as 2067 (unique) gives 19,
    // SQLITE_CONSTRAINT.
    if ((rc & 0xff) == SQLITE_CONSTRAINT)
        throw PlayerStore::Conflict(std::string("database: ") + sqlite3_errmsg(_db));
    if (rc != SQLITE_DONE) fail();
    return false;
}

int64_t SqlStatement::integer(int column) {
    return sqlite3_column_int64(_stmt, column);
}

std::string SqlStatement::text(int column) {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(_stmt, column));
    // The length is asked for after the text, since that call may convert the value. A NULL column
    // becomes an empty string.
    return data ? std::string(data, static_cast<size_t>(sqlite3_column_bytes(_stmt, column)))
                : std::string();
}

void SqlStatement::fail() {
    throw std::runtime_error(std::string("database: ") + sqlite3_errmsg(_db));
}

}  // namespace tools::server
