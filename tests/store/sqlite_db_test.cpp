/*
 * Tests the SQLiteDB connection wrapper, SQLiteStatement and SQLiteAutoTransaction against a real
 * database file in a temporary directory. The fixture opens or creates t.db with an empty key,
 * then creates table t; CountRows prepares a new statement on each call. The tests cover misuse
 * without a connection, binding and reading, failed prepares, closing while a statement is alive,
 * and transaction scoping. They check the connection's state directly on the raw handle with
 * sqlite3_get_autocommit and sqlite3_db_filename.
 */
#include "store/sqlite_db.h"

#include <gtest/gtest.h>

#include <string>

#include "support/temp_dir.h"

namespace tarnwick {
namespace {

// Read-write, create if absent, and serialized threading mode, used for every open in this file.
constexpr int kCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;

class SQLiteDBTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = (dir_.path() / "t.db").string();
        ASSERT_TRUE(db_.Open(path_.c_str(), "", kCreate));
        ASSERT_EQ(db_.Execute("CREATE TABLE t(id INTEGER PRIMARY KEY AUTOINCREMENT, v INTEGER, s TEXT)"),
                  SQLITE_OK);
    }

    int CountRows() {
        SQLiteStatement s;
        db_.Prepare(s, "SELECT count(*) FROM t");
        s.Step();
        // There is no error check; an unprepared statement's ColumnInt gives 0.
        return s.ColumnInt(0);
    }

    testing::TempDir dir_;
    std::string path_;
    SQLiteDB db_;
};

TEST(SQLiteDB, WithoutConnectionEverythingReportsMisuse) {
    SQLiteDB db;
    SQLiteStatement s;
    EXPECT_FALSE(db.IsOpen());
    EXPECT_TRUE(db.Close());
    // Without a connection, Execute and Prepare return SQLITE_MISUSE and LastInsertId gives -1,
    // while Close still reports true.
    EXPECT_EQ(db.Execute("SELECT 1"), SQLITE_MISUSE);
    EXPECT_EQ(db.Prepare(s, "SELECT 1"), SQLITE_MISUSE);
    EXPECT_EQ(db.LastInsertId(), -1);
    EXPECT_FALSE(db.Open(nullptr, "", kCreate));
    EXPECT_EQ(s.BindInt(1, 5), SQLITE_MISUSE);
    EXPECT_EQ(s.BindText(1, "x"), SQLITE_MISUSE);
    EXPECT_EQ(s.Step(), SQLITE_MISUSE);
    EXPECT_EQ(s.ColumnInt(0), 0);
    EXPECT_EQ(s.ColumnText(0), nullptr);
}

TEST(SQLiteDB, RefusesAKeyBecauseNoCodecIsLinked) {
    testing::TempDir dir;
    SQLiteDB db;
    // A non-empty key makes Open fail before any file is created.
    EXPECT_FALSE(db.Open((dir.path() / "k.db").c_str(), "secret", kCreate));
    EXPECT_FALSE(db.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "k.db"));
}

TEST_F(SQLiteDBTest, EveryConnectionRunsWithSynchronousOff) {
    SQLiteStatement s;
    ASSERT_EQ(db_.Prepare(s, "PRAGMA synchronous"), SQLITE_OK);
    ASSERT_EQ(s.Step(), SQLITE_ROW);
    EXPECT_EQ(s.ColumnInt(0), 0);
}

TEST_F(SQLiteDBTest, BindsStepsAndReadsColumns) {
    SQLiteStatement s;
    ASSERT_EQ(db_.Prepare(s, "INSERT INTO t(v, s) VALUES (?, ?)"), SQLITE_OK);
    EXPECT_EQ(s.BindInt(1, -7), SQLITE_OK);
    // BindText uses the view's length, so only "ab" of "abc" is stored.
    EXPECT_EQ(s.BindText(2, std::string_view("abc", 2)), SQLITE_OK);
    EXPECT_EQ(s.Step(), SQLITE_DONE);
    EXPECT_EQ(db_.LastInsertId(), 1);

    ASSERT_EQ(db_.Prepare(s, "SELECT v, s FROM t"), SQLITE_OK);
    ASSERT_EQ(s.Step(), SQLITE_ROW);
    EXPECT_EQ(s.ColumnInt(0), -7);
    EXPECT_STREQ(s.ColumnText(1), "ab");
    EXPECT_EQ(s.Step(), SQLITE_DONE);
}

TEST_F(SQLiteDBTest, EmptyTextIsBoundAsTextNotNull) {
    SQLiteStatement s;
    ASSERT_EQ(db_.Prepare(s, "SELECT typeof(?)"), SQLITE_OK);
    // A default string_view has a null data pointer, yet typeof shows it is bound as empty text.
    s.BindText(1, std::string_view());
    ASSERT_EQ(s.Step(), SQLITE_ROW);
    EXPECT_STREQ(s.ColumnText(0), "text");
}

TEST_F(SQLiteDBTest, FailedPrepareLeavesTheStatementEmpty) {
    SQLiteStatement s;
    ASSERT_EQ(db_.Prepare(s, "SELECT * FROM t"), SQLITE_OK);
    // The failed prepare drops the earlier statement and leaves s unprepared, so Step reports
    // misuse.
    EXPECT_NE(db_.Prepare(s, "SELECT * FROM missing_table"), SQLITE_OK);
    EXPECT_FALSE(s.IsPrepared());
    EXPECT_EQ(s.Step(), SQLITE_MISUSE);
    EXPECT_EQ(db_.Prepare(s, nullptr), SQLITE_MISUSE);
}

TEST_F(SQLiteDBTest, CloseIsRefusedWhileAStatementLives) {
    SQLiteStatement s;
    ASSERT_EQ(db_.Prepare(s, "SELECT 1"), SQLITE_OK);
    // Close is refused and the connection stays open while a prepared statement exists; after
    // Finalize it succeeds.
    EXPECT_FALSE(db_.Close());
    EXPECT_TRUE(db_.IsOpen());
    s.Finalize();
    EXPECT_TRUE(db_.Close());
    EXPECT_FALSE(db_.IsOpen());
}

TEST_F(SQLiteDBTest, ResetKeepsTheStatementForAnotherRun) {
    SQLiteStatement s;
    ASSERT_EQ(db_.Prepare(s, "INSERT INTO t(v) VALUES (?)"), SQLITE_OK);
    for (int i = 0; i < 3; ++i) {
        s.BindInt(1, i);
        EXPECT_EQ(s.Step(), SQLITE_DONE);
        // Reset lets the same prepared insert run again with a new binding: three runs give three
        // rows.
        s.Reset();
    }
    EXPECT_EQ(CountRows(), 3);
}

TEST_F(SQLiteDBTest, AutoTransactionEndsWhenDestroyed) {
    {
        SQLiteAutoTransaction transaction(db_);
        EXPECT_TRUE(transaction.IsActive());
        EXPECT_EQ(db_.Execute("INSERT INTO t(v) VALUES (1)"), SQLITE_OK);
        EXPECT_EQ(sqlite3_get_autocommit(db_.Handle()), 0);
    }
    // Autocommit is back on and the row is counted, so the transaction was committed when the
    // object went out of scope.
    EXPECT_NE(sqlite3_get_autocommit(db_.Handle()), 0);
    EXPECT_EQ(CountRows(), 1);
}

TEST_F(SQLiteDBTest, AutoTransactionCommitAndBeginAgain) {
    SQLiteAutoTransaction transaction(db_);
    EXPECT_TRUE(transaction.Commit());
    EXPECT_FALSE(transaction.IsActive());
    // A second Commit reports false because no transaction is active.
    EXPECT_FALSE(transaction.Commit());
    EXPECT_TRUE(transaction.Begin());
    EXPECT_TRUE(transaction.Begin());  // already active: no second BEGIN
    EXPECT_EQ(sqlite3_get_autocommit(db_.Handle()), 0);
}

TEST_F(SQLiteDBTest, NestedAutoTransactionNeverEndsTheOuterOne) {
    SQLiteAutoTransaction outer(db_);
    db_.Execute("INSERT INTO t(v) VALUES (1)");
    {
        SQLiteAutoTransaction inner(db_);  // BEGIN fails inside a transaction
        EXPECT_FALSE(inner.IsActive());
    }
    // The inner object never began a transaction, so destroying it leaves the outer one open; the
    // ROLLBACK then removes the insert.
    EXPECT_EQ(sqlite3_get_autocommit(db_.Handle()), 0);
    db_.Execute("ROLLBACK");
    EXPECT_EQ(CountRows(), 0);
}

TEST(SQLiteAutoTransaction, InactiveOnAClosedConnection) {
    SQLiteDB db;
    SQLiteAutoTransaction transaction(db);
    EXPECT_FALSE(transaction.IsActive());
    // On a closed connection the transaction starts neither at construction nor through Begin.
    EXPECT_FALSE(transaction.Begin());
}

TEST_F(SQLiteDBTest, OpenAgainClosesThePreviousConnection) {
    testing::TempDir other;
    const std::string second = (other.path() / "u.db").string();
    ASSERT_TRUE(db_.Open(second.c_str(), "", kCreate));
    // Opening again replaces the earlier connection: the main database is now the second file.
    EXPECT_STREQ(sqlite3_db_filename(db_.Handle(), "main"), second.c_str());
    // A failed open leaves no connection behind.
    EXPECT_FALSE(db_.Open((other.path() / "no" / "x.db").c_str(), "", kCreate));
    // The "no" folder does not exist, so the open fails and leaves nothing open.
    EXPECT_FALSE(db_.IsOpen());
}

}  // namespace
}  // namespace tarnwick
