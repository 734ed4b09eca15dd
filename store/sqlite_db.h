// Thin RAII wrapper over the SQLite 3 C library: SQLiteDB (one connection), SQLiteStatement (one
// compiled statement) and SQLiteAutoTransaction (BEGIN ... END). Result codes are SQLite's own
// (SQLITE_OK 0, SQLITE_ROW 100, SQLITE_DONE 101, SQLITE_MISUSE 21 when there is nothing to work on).
//
// Thread rules: none of these objects locks anything itself. Connections are opened by ConfigStore
// in serialized mode and every use goes through ConfigStore's store lock.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string_view>

namespace tarnwick {

class SQLiteStatement;

class SQLiteDB {
  public:
    SQLiteDB() = default;
    // Interrupts any running statement and closes the connection.
    virtual ~SQLiteDB();
    SQLiteDB(const SQLiteDB&) = delete;
    SQLiteDB& operator=(const SQLiteDB&) = delete;

    // Opens `path` (UTF-8) with SQLite open `flags`, first interrupting and closing any connection
    // already held. Runs "PRAGMA synchronous = OFF; " on the new connection. There is no encryption
    // codec: an empty `key` is the only one accepted; a non-empty key closes the connection and
    // gives false rather than leaving the file unencrypted. False for a null path or when the
    // library cannot open the file.
    bool Open(const char* path, std::string_view key, int flags);

    // True when there is no connection afterwards. When the library refuses (statements still
    // open) the connection stays and the result is false.
    bool Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Runs SQL text that returns no rows; SQLITE_MISUSE without a connection or text.
    int Execute(const char* sql);

    // Finalizes what `statement` held, then compiles `sql` into it (`length` < 0: up to the zero).
    // SQLITE_MISUSE without a connection or text; on any failure the statement holds nothing.
    // `prepare_flags` are sqlite3_prepare_v3 flags (SQLITE_PREPARE_PERSISTENT for kept statements).
    int Prepare(SQLiteStatement& statement, const char* sql, int length = -1, unsigned prepare_flags = 0);

    // Row id of the connection's last insert; -1 without a connection.
    std::int64_t LastInsertId() const;

    // Makes a running statement stop at its next step (no-op without a connection).
    void Interrupt();

    // The library's message for the last failure ("" without a connection).
    const char* ErrorMessage() const;

    sqlite3* Handle() const { return db_; }

  private:
    sqlite3* db_ = nullptr;
};

class SQLiteStatement {
  public:
    SQLiteStatement() = default;
    // Finalizes the statement.
    virtual ~SQLiteStatement();
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;
    SQLiteStatement(SQLiteStatement&& other) noexcept;
    SQLiteStatement& operator=(SQLiteStatement&& other) noexcept;

    // Parameter indexes count from 1. Text is bound without a copy: keep it alive until the
    // statement has stepped (and been reset or finalized). All return SQLITE_MISUSE when empty.
    int BindInt(int index, std::int32_t value);
    int BindText(int index, std::string_view utf8);

    // SQLITE_ROW, SQLITE_DONE or an error; SQLITE_MISUSE when empty.
    int Step();

    // Column indexes count from 0. 0 and null when empty or past the last column; text is valid
    // until the next step.
    std::int32_t ColumnInt(int index) const;
    const char* ColumnText(int index) const;

    // Rewinds for another run and drops every binding, keeping the compiled statement. Returns the
    // failure of the last step when it failed, else SQLITE_OK (also when empty).
    int Reset();

    void Finalize();
    bool IsPrepared() const { return stmt_ != nullptr; }

  private:
    friend class SQLiteDB;
    bool HasColumn(int index) const;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs "BEGIN" on construction when the connection is open and "END" on destruction while still
// active. Active only when its "BEGIN" succeeded, so a failed BEGIN never ends someone else's
// transaction.
class SQLiteAutoTransaction {
  public:
    explicit SQLiteAutoTransaction(SQLiteDB& db);
    virtual ~SQLiteAutoTransaction();
    SQLiteAutoTransaction(const SQLiteAutoTransaction&) = delete;
    SQLiteAutoTransaction& operator=(const SQLiteAutoTransaction&) = delete;

    // "BEGIN" when not active; true when a transaction is active afterwards.
    bool Begin();
    // "END" and inactive; true when the commit succeeded (false when none was active).
    bool Commit();
    bool IsActive() const { return active_; }

  private:
    SQLiteDB& db_;
    bool active_ = false;
};

}  // namespace tarnwick
