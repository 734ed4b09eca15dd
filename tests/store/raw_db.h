// Test helper: a separate plain SQLite connection to look at (or damage) a store's file directly.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace tarnwick::testing {

class RawDb {
  public:
    explicit RawDb(const std::string& path) {
        sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool Exec(const std::string& sql) {
        return sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    }

    // Column 0 of every row as text ("<null>" for NULL); empty when the statement fails.
    std::vector<std::string> Column(const std::string& sql) {
        std::vector<std::string> out;
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return out;
        while (sqlite3_step(s) == SQLITE_ROW) {
            const auto* text = sqlite3_column_text(s, 0);
            out.emplace_back(text ? reinterpret_cast<const char*>(text) : "<null>");
        }
        sqlite3_finalize(s);
        return out;
    }

    // The first value of a one-number query; -1 when it fails.
    long long Number(const std::string& sql) {
        const auto rows = Column(sql);
        return rows.empty() ? -1 : std::stoll(rows.front());
    }

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace tarnwick::testing
