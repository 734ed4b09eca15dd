// SQLiteDB, SQLiteStatement, SQLiteAutoTransaction: pass-throughs to the SQLite C library.
#include "store/sqlite_db.h"

#include <utility>

namespace tarnwick {

namespace {

constexpr const char* kSynchronousOff = "PRAGMA synchronous = OFF; ";
constexpr const char* kBegin = "BEGIN";
constexpr const char* kEnd = "END";

}  // namespace

// ---- SQLiteDB ----

SQLiteDB::~SQLiteDB() {
    if (db_ != nullptr) {
        sqlite3_interrupt(db_);
        sqlite3_close(db_);
    }
}

bool SQLiteDB::Open(const char* path, std::string_view key, int flags) {
    if (db_ != nullptr) {
        sqlite3_interrupt(db_);
        if (sqlite3_close(db_) == SQLITE_OK) db_ = nullptr;
    }
    if (path == nullptr) return false;
    // No encryption codec is linked; opening the file in the clear instead would be a lie.
    if (!key.empty()) return false;
    sqlite3* opened = nullptr;
    if (sqlite3_open_v2(path, &opened, flags, nullptr) != SQLITE_OK) {
        // The library may hand back a handle even on failure; it must still be closed.
        if (opened != nullptr) sqlite3_close(opened);
        return false;
    }
    // A previous connection that refused to close is dropped here for good: its statements
    // belong to a store that has already forgotten them.
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = opened;
    Execute(kSynchronousOff);
    return true;
}

bool SQLiteDB::Close() {
    if (db_ == nullptr) return true;
    if (sqlite3_close(db_) != SQLITE_OK) return false;
    db_ = nullptr;
    return true;
}

int SQLiteDB::Execute(const char* sql) {
    if (db_ == nullptr || sql == nullptr) return SQLITE_MISUSE;
    return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr);
}

int SQLiteDB::Prepare(SQLiteStatement& statement, const char* sql, int length, unsigned prepare_flags) {
    statement.Finalize();
    if (db_ == nullptr || sql == nullptr) return SQLITE_MISUSE;
    sqlite3_stmt* compiled = nullptr;
    const int result = sqlite3_prepare_v3(db_, sql, length, prepare_flags, &compiled, nullptr);
    if (result != SQLITE_OK) {
        sqlite3_finalize(compiled);
        return result;
    }
    statement.stmt_ = compiled;
    return result;
}

std::int64_t SQLiteDB::LastInsertId() const {
    if (db_ == nullptr) return -1;
    return sqlite3_last_insert_rowid(db_);
}

void SQLiteDB::Interrupt() {
    if (db_ != nullptr) sqlite3_interrupt(db_);
}

const char* SQLiteDB::ErrorMessage() const {
    return db_ == nullptr ? "" : sqlite3_errmsg(db_);
}

// ---- SQLiteStatement ----

SQLiteStatement::~SQLiteStatement() {
    Finalize();
}

SQLiteStatement::SQLiteStatement(SQLiteStatement&& other) noexcept
    : stmt_(std::exchange(other.stmt_, nullptr)) {}

SQLiteStatement& SQLiteStatement::operator=(SQLiteStatement&& other) noexcept {
    if (this != &other) {
        Finalize();
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

int SQLiteStatement::BindInt(int index, std::int32_t value) {
    if (stmt_ == nullptr) return SQLITE_MISUSE;
    return sqlite3_bind_int(stmt_, index, value);
}

int SQLiteStatement::BindText(int index, std::string_view utf8) {
    if (stmt_ == nullptr) return SQLITE_MISUSE;
    // A null pointer would bind SQL NULL; an empty text must stay an empty text.
    const char* data = utf8.data() != nullptr ? utf8.data() : "";
    return sqlite3_bind_text(stmt_, index, data, static_cast<int>(utf8.size()), SQLITE_STATIC);
}

int SQLiteStatement::Step() {
    if (stmt_ == nullptr) return SQLITE_MISUSE;
    return sqlite3_step(stmt_);
}

bool SQLiteStatement::HasColumn(int index) const {
    // An older file's table may have fewer columns than "SELECT *" readers expect.
    return stmt_ != nullptr && index >= 0 && index < sqlite3_column_count(stmt_);
}

std::int32_t SQLiteStatement::ColumnInt(int index) const {
    if (!HasColumn(index)) return 0;
    return sqlite3_column_int(stmt_, index);
}

const char* SQLiteStatement::ColumnText(int index) const {
    if (!HasColumn(index)) return nullptr;
    return reinterpret_cast<const char*>(sqlite3_column_text(stmt_, index));
}

int SQLiteStatement::Reset() {
    if (stmt_ == nullptr) return SQLITE_OK;
    const int result = sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
    return result;
}

void SQLiteStatement::Finalize() {
    if (stmt_ == nullptr) return;
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
}

// ---- SQLiteAutoTransaction ----

SQLiteAutoTransaction::SQLiteAutoTransaction(SQLiteDB& db) : db_(db) {
    if (db_.IsOpen()) active_ = db_.Execute(kBegin) == SQLITE_OK;
}

SQLiteAutoTransaction::~SQLiteAutoTransaction() {
    if (active_) db_.Execute(kEnd);
}

bool SQLiteAutoTransaction::Begin() {
    if (!active_) active_ = db_.Execute(kBegin) == SQLITE_OK;
    return active_;
}

bool SQLiteAutoTransaction::Commit() {
    if (!active_) return false;
    active_ = false;
    return db_.Execute(kEnd) == SQLITE_OK;
}

}  // namespace tarnwick
