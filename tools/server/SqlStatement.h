#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace tools::server {

// A prepared statement on one connection of the store; every value from a request is bound,
// never written into the SQL text.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    SqlStatement& bind(int index, int64_t value);
    SqlStatement& bind(int index, const std::string& value);
    // True while there is a row. A write a constraint refuses is a PlayerStore::Conflict:
    // another request took the name or the id meanwhile, and the request runs again.
    bool step();
    int64_t integer(int column);
    std::string text(int column);

private:
    [[noreturn]] void fail();

    sqlite3* _db;
    sqlite3_stmt* _stmt = nullptr;
};

}  // namespace tools::server
