// ConfigStore: the per-model configuration database. Every public operation takes the recursive
// store lock first; compiled statements are kept per connection and always reset (bindings
// dropped) before the operation releases the lock.
#include "store/config_store.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "base/diag_log.h"
#include "store/default_settings.h"
#include "store/store_text.h"

namespace tarnwick {

namespace fs = std::filesystem;

// Each enumerator indexes both kSqlText and statements_, so the order here must match the text
// array; kCount is its size, and Statement checks both with static_assert.
enum class ConfigStore::Sql : int {
    kGetValue,
    kSetValue,
    kInsertSetting,
    kInsertProfile,
    kRenameProfile,
    kGetProfileName,
    kListProfiles,
    kClearActiveProfile,
    kSetActiveProfile,
    kGetActiveProfile,
    kDeleteKey,
    kInsertKey,
    kGetKey,
    kSetKeyDescription,
    kListKeys,
    kDeleteKeys,
    kCountLights,
    kInsertLight,
    kUpdateLight,
    kClearActiveLight,
    kSetActiveLight,
    kGetActiveLight,
    kGetLight,
    kListLights,
    kInsertMacro,
    kRenameMacro,
    kUpdateMacro,
    kGetMacro,
    kListMacros,
    kDeleteMacro,
    kDeleteMacroEvents,
    kInsertMacroEvent,
    kListMacroEvents,
    kCount,
};

namespace {

// Indexed by ConfigStore::Sql. Texts only ever reach SQL as bound parameters.
constexpr const char* kSqlText[] = {
    "SELECT value FROM t_configdata WHERE profile = ? and key = ?",
    "UPDATE t_configdata SET value = ? WHERE profile = ? and key = ?",
    "INSERT INTO t_configdata(profile, key, value) VALUES (?, ?, ?);",
    "INSERT INTO t_profile_data(name, status, app, type) VALUES (?, ?, ?, ?);",
    "UPDATE t_profile_data SET name = ? WHERE profile = ?",
    "SELECT name FROM t_profile_data WHERE profile = ?",
    "SELECT * FROM t_profile_data",
    "UPDATE t_profile_data SET status = ?",
    "UPDATE t_profile_data SET status = ? WHERE profile = ?",
    "SELECT profile FROM t_profile_data WHERE status = ?",
    "DELETE FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?",
    "INSERT INTO t_key_macro_data(profile, fn_layer, key_code, layout_value, layout_desc, macro_type, "
    "macro_value, macro_value2, macro_value3, macro_desc) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ? and key_code = ?",
    "UPDATE t_key_macro_data SET macro_desc = ? WHERE profile = ? and fn_layer = ? and key_code = ?",
    "SELECT * FROM t_key_macro_data WHERE profile = ? and fn_layer = ?",
    "DELETE FROM t_key_macro_data WHERE profile = ?",
    "select count(*) FROM t_light_data WHERE profile = ?",
    "INSERT INTO t_light_data(profile, name, mode, brightness, speed, direction, colorful, colorindex, "
    "color_value1, color_value2, color_value3, color_value4, color_value5, color_value6, color_value7, "
    "config_func, reserved, status) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
    "UPDATE t_light_data SET brightness = ?, speed = ?, direction = ?, colorful = ?, colorindex = ?, "
    "color_value1 = ?, color_value2 = ?, color_value3 = ?, color_value4 = ?, color_value5 = ?, "
    "color_value6 = ?, color_value7 = ?, config_func = ?, reserved = ? WHERE profile = ? AND mode = ?",
    "UPDATE t_light_data SET status = ? WHERE profile = ?",
    "UPDATE t_light_data SET status = ? WHERE profile = ? and mode = ?",
    "SELECT mode FROM t_light_data WHERE profile = ? and status = ?",
    "SELECT * FROM t_light_data WHERE profile = ? AND mode = ?",
    "SELECT * FROM t_light_data WHERE profile = ?",
    "INSERT INTO t_macro_data(name, play_type, play_times, delay_type, delay_time) VALUES (?, ?, ?, ?, ?);",
    "UPDATE t_macro_data SET name = ? WHERE macro_id = ?",
    "UPDATE t_macro_data SET name = ?, play_type = ?, play_times = ?, delay_type = ?,delay_time = ? "
    "WHERE macro_id = ?",
    "SELECT * FROM t_macro_data WHERE macro_id = ?",
    "SELECT * FROM t_macro_data",
    "DELETE FROM t_macro_data WHERE macro_id = ?",
    "DELETE FROM t_macrorecord WHERE macro_id = ?",
    "INSERT INTO t_macrorecord(macro_id, type, record_index, desc, value, delay_time) "
    "VALUES (?, ?, ?, ?, ?, ?)",
    "SELECT * FROM t_macrorecord WHERE macro_id = ? ORDER BY record_index ASC",
};

// The schema of a new file, in creation order. Reads use "SELECT *", so column order is format.
constexpr const char* kSchema[] = {
    "CREATE TABLE IF NOT EXISTS t_configdata(config_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, key TEXT, value TEXT);",
    "CREATE TABLE IF NOT EXISTS t_profile_data(profile INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, "
    "status INTEGER, app TEXT, type INTEGER);",
    "CREATE INDEX IF NOT EXISTS profileindex ON t_profile_data(profile);",
    "CREATE TABLE IF NOT EXISTS t_key_macro_data(key_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, fn_layer INTEGER, key_code INTEGER, layout_value INTEGER, layout_desc TEXT, "
    "macro_type INTEGER, macro_value INTEGER, macro_value2 INTEGER, macro_value3 INTEGER, macro_desc TEXT);",
    "CREATE INDEX IF NOT EXISTS keyindex ON t_key_macro_data(key_id);",
    "CREATE TABLE IF NOT EXISTS t_key_otherdata(macro_value INTEGER PRIMARY KEY AUTOINCREMENT, "
    "macro_desc TEXT, param TEXT, type INTEGER);",
    "CREATE INDEX IF NOT EXISTS otheridindex ON t_key_otherdata(macro_value);",
    "CREATE TABLE IF NOT EXISTS t_macro_data(macro_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, "
    "play_type INTEGER, play_times INTEGER, delay_type INTEGER, delay_time INTEGER);",
    "CREATE INDEX IF NOT EXISTS macroidindex ON t_macro_data(macro_id);",
    "CREATE TABLE IF NOT EXISTS t_macrorecord(record_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "macro_id INTEGER, type INTEGER, record_index INTEGER, desc TEXT, value INTEGER, delay_time INTEGER);",
    "CREATE INDEX IF NOT EXISTS macrorecordindex ON t_macrorecord(record_id);",
    "CREATE TABLE IF NOT EXISTS t_light_data(light_id INTEGER PRIMARY KEY AUTOINCREMENT, profile INTEGER, "
    "name TEXT, mode INTEGER, brightness INTEGER, speed INTEGER, direction INTEGER, colorful INTEGER, "
    "colorindex INTEGER, color_value1 INTEGER, color_value2 INTEGER, color_value3 INTEGER, "
    "color_value4 INTEGER, color_value5 INTEGER, color_value6 INTEGER, color_value7 INTEGER, "
    "config_func INTEGER, reserved INTEGER, status INTEGER);",
    "CREATE INDEX IF NOT EXISTS lightindex ON t_light_data(light_id);",
    "CREATE TABLE IF NOT EXISTS t_key_light_data(keylight_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "profile INTEGER, light_id INTEGER, key_code INTEGER, key_rgb INTEGER);",
    "CREATE INDEX IF NOT EXISTS keylightindex ON t_key_light_data(keylight_id);",
};

// EnsureSchema compares this count of 15 objects with how many names kCountSchemaObjects finds. A
// new table or index needs its name added to that query too; otherwise the count never matches,
// and every open takes the exclusive lock to run the schema again.
constexpr int kSchemaObjectCount = static_cast<int>(std::size(kSchema));
constexpr const char* kCountSchemaObjects =
    "SELECT count(*) FROM sqlite_master WHERE name IN ('t_configdata', 't_profile_data', 'profileindex', "
    "'t_key_macro_data', 'keyindex', 't_key_otherdata', 'otheridindex', 't_macro_data', 'macroidindex', "
    "'t_macrorecord', 'macrorecordindex', 't_light_data', 'lightindex', 't_key_light_data', 'keylightindex')";

// Without SQLITE_OPEN_CREATE, a file that disappears before the open makes the open fail instead
// of coming back empty; both sets open the connection in SQLite's serialized threading mode.
constexpr int kOpenExistingFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
constexpr int kCreateFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;

// A database path is the folder, then this subfolder, the model name and the suffix.
constexpr const char* kDbSubfolder = "db/";
constexpr const char* kDbSuffix = "_data.db";
// A damaged file is renamed to its path plus this infix and a UTC stamp in kTimestampFormat; when
// that name is taken, -1 to -99 is appended.
constexpr const char* kCorruptInfix = ".corrupt-";
constexpr const char* kJournalSuffix = "-journal";
constexpr const char* kTimestampFormat = "%Y%m%dT%H%M%SZ";
constexpr int kMaxCorruptNameTries = 100;

constexpr const char* kRollback = "ROLLBACK";
constexpr const char* kBegin = "BEGIN";
constexpr const char* kBeginImmediate = "BEGIN IMMEDIATE";
constexpr const char* kBeginExclusive = "BEGIN EXCLUSIVE";
constexpr const char* kCommit = "COMMIT";
// quick_check(1) stops at the first problem, so it yields one row: the text ok, or a description
// of that problem.
constexpr const char* kQuickCheck = "PRAGMA quick_check(1)";
constexpr const char* kQuickCheckOk = "ok";

// Reading the schema is the first thing that touches the file's pages.
constexpr const char* kProbe = "SELECT count(*) FROM sqlite_master";

// A row-returning step also counts as success, so any statement that ran without error passes.
bool WriteSucceeded(int result) {
    return result == SQLITE_OK || result == SQLITE_ROW || result == SQLITE_DONE;
}

// Rewinds a kept statement when the operation ends, so it holds no bound text and no read lock,
// and notes a failure that makes the store itself unusable (busy, full, read-only).
class StatementRun {
  public:
    // Lives for one scope only. Callers that use two statements close the first in its own braces,
    // so it is reset, and its result noted, before the next one runs.
    StatementRun(SQLiteStatement& statement, StoreFault& fault) : statement_(statement), fault_(fault) {}
    // Whatever Reset returns goes to fault_.Note on every way out of the scope, early returns
    // included.
    ~StatementRun() { fault_.Note(statement_.Reset()); }
    StatementRun(const StatementRun&) = delete;
    StatementRun& operator=(const StatementRun&) = delete;
    SQLiteStatement* operator->() { return &statement_; }
    SQLiteStatement& operator*() { return statement_; }

  private:
    SQLiteStatement& statement_;
    StoreFault& fault_;
};

// Columns follow t_profile_data's creation order: profile, name, status, app, type; reordering the
// schema breaks this reader.
ProfileRecord ReadProfile(const SQLiteStatement& s) {
    ProfileRecord r;
    r.profile = s.ColumnInt(0);
    r.name = FromUtf8(s.ColumnText(1));
    r.status = s.ColumnInt(2);
    r.app = FromUtf8(s.ColumnText(3));
    r.type = s.ColumnInt(4);
    return r;
}

// Eleven columns in t_key_macro_data order, key_id first and macro_desc last.
KeyFunction ReadKey(const SQLiteStatement& s) {
    KeyFunction r;
    r.key_id = s.ColumnInt(0);
    r.profile = s.ColumnInt(1);
    r.fn_layer = s.ColumnInt(2);
    r.key_code = s.ColumnInt(3);
    r.layout_value = s.ColumnInt(4);
    r.layout_desc = FromUtf8(s.ColumnText(5));
    r.macro_type = s.ColumnInt(6);
    r.macro_value = s.ColumnInt(7);
    r.macro_value2 = s.ColumnInt(8);
    r.macro_value3 = s.ColumnInt(9);
    r.macro_desc = FromUtf8(s.ColumnText(10));
    return r;
}

// Column 9 is color_value1, because light_id, profile, name, mode, brightness, speed, direction,
// colorful and colorindex take columns 0 to 8.
constexpr int kFirstColorColumn = 9;

LightRecord ReadLight(const SQLiteStatement& s) {
    LightRecord r;
    r.light_id = s.ColumnInt(0);
    r.profile = s.ColumnInt(1);
    r.name = FromUtf8(s.ColumnText(2));
    r.mode = s.ColumnInt(3);
    r.brightness = s.ColumnInt(4);
    r.speed = s.ColumnInt(5);
    r.direction = s.ColumnInt(6);
    r.colorful = s.ColumnInt(7);
    r.colorindex = s.ColumnInt(8);
    for (std::size_t i = 0; i < kLightColorCount; ++i) {
        r.color_values[i] = s.ColumnInt(kFirstColorColumn + static_cast<int>(i));
    }
    // The schema has seven colour columns, 9 to 15, so config_func, reserved and status at 16 to
    // 18 line up only while kLightColorCount is seven.
    constexpr int kAfterColors = kFirstColorColumn + static_cast<int>(kLightColorCount);
    r.config_func = s.ColumnInt(kAfterColors);
    r.reserved = s.ColumnInt(kAfterColors + 1);
    r.status = s.ColumnInt(kAfterColors + 2);
    return r;
}

// Six columns in t_macro_data order.
MacroRecord ReadMacro(const SQLiteStatement& s) {
    MacroRecord r;
    r.macro_id = s.ColumnInt(0);
    r.name = FromUtf8(s.ColumnText(1));
    r.play_type = s.ColumnInt(2);
    r.play_times = s.ColumnInt(3);
    r.delay_type = s.ColumnInt(4);
    r.delay_time = s.ColumnInt(5);
    return r;
}

// Seven columns in t_macrorecord order; desc is the only text column.
MacroEventRecord ReadMacroEvent(const SQLiteStatement& s) {
    MacroEventRecord r;
    r.record_id = s.ColumnInt(0);
    r.macro_id = s.ColumnInt(1);
    r.type = s.ColumnInt(2);
    r.record_index = s.ColumnInt(3);
    r.desc = FromUtf8(s.ColumnText(4));
    r.value = s.ColumnInt(5);
    r.delay_time = s.ColumnInt(6);
    return r;
}

// Steps until a result other than SQLITE_ROW, so an error part-way ends the list like the last row
// does. The count covers the whole list, which is why callers clear it first.
template <typename Record, typename ReadRow>
int AppendRows(SQLiteStatement& s, std::vector<Record>& list, ReadRow read) {
    while (s.Step() == SQLITE_ROW) list.push_back(read(s));
    return static_cast<int>(list.size());
}

// Insert result: the new row id (low 32 bits), or 0 when the step failed.
std::int32_t InsertResult(int step_result, const SQLiteDB& db) {
    // A failed step gives 0, a value no AUTOINCREMENT row id takes.
    if (!WriteSucceeded(step_result)) return 0;
    // The 64-bit row id is cut to its low 32 bits.
    return static_cast<std::int32_t>(db.LastInsertId());
}

std::string UtcTimestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    // gmtime_r is the reentrant POSIX form, so concurrent callers share no result buffer. The
    // format yields sixteen characters, well inside the 32-byte buffer.
    gmtime_r(&now, &utc);
    char text[32] = {};
    std::strftime(text, sizeof text, kTimestampFormat, &utc);
    return text;
}

// Every file SQLite writes starts with this text; a shorter file is not one of its databases.
constexpr std::string_view kSqliteMagic{"SQLite format 3\0", 16};
// A header of 100 bytes is read, but only its first 16, the magic text with its closing NUL, are
// compared.
constexpr std::size_t kSqliteHeaderSize = 100;

// True for a file of 1 to 99 bytes, such as a 50-byte file whatever its content, or for one whose
// first 16 bytes differ from the magic. A file that cannot be read yields no bytes and counts as
// not bad, like an empty one.
bool HasBadHeader(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::string head(kSqliteHeaderSize, '\0');
    file.read(head.data(), static_cast<std::streamsize>(head.size()));
    const auto got = static_cast<std::size_t>(file.gcount());
    if (got == 0) return false;  // an empty file is a new database
    return got < kSqliteHeaderSize || std::string_view(head).substr(0, kSqliteMagic.size()) != kSqliteMagic;
}

// Follows a link to its target; any filesystem error makes the answer false.
bool IsZeroLengthFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error) && fs::file_size(path, error) == 0 && !error;
}

}  // namespace

// ---- Life cycle and set-up ----

ConfigStore& ConfigStore::Instance() {
    // A function-local static: built once on first use, with initialisation that C++11 makes
    // thread-safe, and destroyed at program exit.
    static ConfigStore store;
    return store;
}

ConfigStore::ConfigStore() = default;

ConfigStore::~ConfigStore() {
    // The lock is recursive, so Close can take it again; statements are finalized even when no
    // open succeeded.
    std::lock_guard hold(lock_);
    if (open_) Close();
    DropStatements();
}

void ConfigStore::SetDataFolder(std::string folder) {
    std::lock_guard hold(lock_);
    data_folder_ = std::move(folder);
}

std::string ConfigStore::DataFolder() const {
    std::lock_guard hold(lock_);
    return data_folder_;
}

void ConfigStore::SetVariant(Variant variant) {
    std::lock_guard hold(lock_);
    variant_ = variant;
}

Variant ConfigStore::GetVariant() const {
    std::lock_guard hold(lock_);
    return variant_;
}

// Lets a caller keep several store calls under one hold; the mutex is recursive, so the public
// methods it calls meanwhile still lock.
std::unique_lock<std::recursive_mutex> ConfigStore::HoldLock() const {
    return std::unique_lock<std::recursive_mutex>(lock_);
}

ConfigStoreTransaction ConfigStore::BeginTransaction() {
    // A plain BEGIN takes no lock until the first read or write inside it.
    return ConfigStoreTransaction(*this, kBegin);
}

ConfigStoreTransaction ConfigStore::BeginWriteTransaction() {
    // BEGIN IMMEDIATE takes the write lock at once, so a busy database fails here rather than on a
    // write halfway through.
    return ConfigStoreTransaction(*this, kBeginImmediate);
}

void ConfigStore::SetBusyTimeout(int milliseconds) {
    std::lock_guard hold(lock_);
    // Applied only in Connect, so a new value takes effect with the next connection.
    busy_timeout_ms_ = milliseconds;
}

StoreHealth ConfigStore::Health() const {
    std::lock_guard hold(lock_);
    return fault_.health;
}

std::string ConfigStore::HealthReason() const {
    std::lock_guard hold(lock_);
    return fault_.reason;
}

ConfigStoreTransaction::ConfigStoreTransaction(ConfigStore& store, const char* begin)
    : hold_(store.lock_), db_(store.db_), fault_(store.fault_) {
    // A closed store gets no BEGIN at all.
    if (!store.open_) return;
    // A nested BEGIN fails, so an outer transaction is never ended from here.
    const int result = db_.Execute(begin);
    active_ = result == SQLITE_OK;
    fault_.Note(result);
}

ConfigStoreTransaction::~ConfigStoreTransaction() {
    // A transaction that was begun but not committed is rolled back when the object goes out of
    // scope.
    if (active_) db_.Execute(kRollback);
}

bool ConfigStoreTransaction::Commit() {
    if (!active_) return false;
    // Cleared before the COMMIT so the destructor never rolls back after a commit attempt; a
    // failed COMMIT can leave the transaction open, which the autocommit test below catches and
    // rolls back.
    active_ = false;
    const int result = db_.Execute(kCommit);
    if (result == SQLITE_OK) return true;
    fault_.Note(result);
    DiagLog(kLogError, "config store: transaction not committed: %s", db_.ErrorMessage());
    if (sqlite3_get_autocommit(db_.Handle()) == 0) db_.Execute(kRollback);
    return false;
}

// ---- Open and close ----

bool ConfigStore::OpenForDevice(const std::string& model_name) {
    std::lock_guard hold(lock_);
    // Reads data_folder_ under the lock; the inner overload takes the recursive lock again.
    return OpenForDevice(data_folder_, model_name);
}

bool ConfigStore::OpenForDevice(const std::string& folder, const std::string& model_name) {
    std::lock_guard hold(lock_);
    // Each open attempt starts with a clear fault record, so Health describes only this attempt.
    fault_.Clear();
    // The model name is one file name; it must not lead out of the db folder.
    if (model_name.find('/') != std::string::npos) {
        // A refused name counts as a failed open.
        open_ = false;
        return false;
    }
    path_ = folder;
    // Joins with exactly one slash: folder cfg and model M001 give cfg/db/M001_data.db, and an
    // empty folder gives the relative db/M001_data.db.
    if (!path_.empty() && path_.back() != '/') path_ += '/';
    path_ += kDbSubfolder + model_name + kDbSuffix;
    // A connection still open on another model's file would take this model's changes.
    if (db_.IsOpen() && connected_path_ != path_) {
        DropStatements();
        db_.Close();
    }

    std::error_code error;
    // symlink_status sees a dangling link as present, so it reaches the not-a-file branch below
    // instead of CreateDatabase making a file through it.
    const fs::file_status place = fs::symlink_status(path_, error);
    bool result = false;
    if (!fs::exists(place)) {
        result = CreateDatabase();
    } else if (!fs::is_regular_file(fs::status(path_, error))) {
        // A folder, a pipe or a link to nothing: not ours to move or overwrite.
        fault_.Note(StoreHealth::kUnavailable, path_ + " is not a database file");
    } else {
        result = OpenExisting();
    }
    // open_ follows this attempt's result, whatever it was before.
    open_ = result;
    return result;
}

bool ConfigStore::OpenExisting() {
    // Any connection on another path was closed by OpenForDevice, so an open handle here is on
    // path_ and was checked when it was opened.
    if (db_.IsOpen()) return true;
    // A zero-length file holds nothing (an interrupted first start); give it the schema.
    if (!Connect(IsZeroLengthFile(path_) ? kCreateFlags : kOpenExistingFlags)) return false;
    const Inspection inspection = Inspect();
    // On kFailed the reason is already in fault_; closing the connection lets a later open start
    // clean.
    if (inspection == Inspection::kFailed) {
        db_.Close();
        return false;
    }
    if (inspection == Inspection::kDamaged) {
        // A damaged file would silently swallow every later change: keep it, start afresh.
        db_.Close();
        if (!MoveCorruptFileAside()) {
            fault_.Note(StoreHealth::kUnavailable, path_ + " is damaged and could not be moved aside");
            return false;
        }
        // The fresh file gets the same inspection and schema as any new database.
        return CreateDatabase();
    }
    return EnsureSchema();
}

bool ConfigStore::Connect(int flags) {
    if (!db_.Open(path_.c_str(), key_, flags)) {
        fault_.Note(StoreHealth::kUnavailable, "cannot open " + path_);
        return false;
    }
    // The busy timeout belongs to a connection, so each new handle needs it; connected_path_ is
    // what OpenForDevice compares to decide whether to keep the handle.
    sqlite3_busy_timeout(db_.Handle(), busy_timeout_ms_);
    connected_path_ = path_;
    return true;
}

// Looks at the file under a read lock, so a process that is writing it cannot be caught half way.
// SQLite takes a file shorter than its header for an empty database and would write over it.
ConfigStore::Inspection ConfigStore::Inspect() {
    // If BEGIN itself fails there is nothing to roll back; the caller closes the connection.
    if (db_.Execute(kBegin) != SQLITE_OK) return Inspection::kFailed;
    Inspection result = Inspection::kSound;
    const int probe = db_.Execute(kProbe);
    // The header test runs even when SQLite read the schema without error, since a short file
    // reads as an empty database and only the byte check catches it.
    if (probe == SQLITE_NOTADB || probe == SQLITE_CORRUPT || HasBadHeader(path_)) {
        result = Inspection::kDamaged;
    } else if (probe != SQLITE_OK) {
        fault_.Note(probe);
        // A result that ClassifyStoreResult takes as harmless must still leave a reason behind, or
        // a failed open would report healthy.
        if (ClassifyStoreResult(probe) == StoreHealth::kOk)
            fault_.Note(StoreHealth::kUnavailable, db_.ErrorMessage());
        result = Inspection::kFailed;
    } else {
        result = QuickCheck();
    }
    // Ends the read transaction whatever the outcome, releasing the shared lock before the file is
    // moved or written.
    db_.Execute(kRollback);
    return result;
}

// PRAGMA quick_check reads every page once (no index cross-check): it scales with the file.
ConfigStore::Inspection ConfigStore::QuickCheck() {
    SQLiteStatement check;
    int result = db_.Prepare(check, kQuickCheck);
    // The check itself runs in Step; a file that cannot be read at all may already fail the
    // prepare.
    if (result == SQLITE_OK) result = check.Step();
    if (result == SQLITE_ROW) {
        const char* first = check.ColumnText(0);
        // Any first row other than ok names the first problem found and marks the file damaged.
        if (first != nullptr && std::string_view(first) == kQuickCheckOk) return Inspection::kSound;
        DiagLog(kLogError, "config store: %s fails its check: %s", path_.c_str(), first ? first : "");
        return Inspection::kDamaged;
    }
    // Masking with 0xFF reduces extended codes to their primary code, so each corrupt or
    // not-a-database variant counts as damage.
    if ((result & 0xFF) == SQLITE_CORRUPT || (result & 0xFF) == SQLITE_NOTADB) return Inspection::kDamaged;
    fault_.Note(result);
    if (ClassifyStoreResult(result) == StoreHealth::kOk)
        fault_.Note(StoreHealth::kUnavailable, db_.ErrorMessage());
    return Inspection::kFailed;
}

bool ConfigStore::MoveCorruptFileAside() {
    const std::string base = path_ + kCorruptInfix + UtcTimestamp();
    std::string target = base;
    std::error_code error;
    // Tries the plain name, then -1 up to -99. If all are taken, target still exists, no rename
    // happens, and the check below reports failure.
    for (int n = 1; fs::exists(target, error) && n < kMaxCorruptNameTries; ++n) {
        target = base + "-" + std::to_string(n);
    }
    // Never overwrite an earlier copy.
    if (!fs::exists(target, error)) fs::rename(path_, target, error);
    // Success needs the rename to have run without error and nothing to be left at path_.
    if (error || fs::exists(path_, error)) {
        DiagLog(kLogError, "config store: %s is not a readable database and could not be moved aside: %s",
                path_.c_str(), error.message().c_str());
        return false;
    }
    // A leftover journal belongs to the old file; keep the pair together under the new name.
    const std::string journal = path_ + kJournalSuffix;
    if (fs::exists(journal, error)) fs::rename(journal, target + kJournalSuffix, error);
    DiagLog(kLogError, "config store: %s is not a readable database; moved to %s and starting a new one",
            path_.c_str(), target.c_str());
    return true;
}

bool ConfigStore::CreateDatabase() {
    // Returns at once on an open connection; OpenForDevice has already closed any connection on
    // another path.
    if (db_.IsOpen()) return true;
    // With the CREATE flag a missing file is made empty; its tables come from EnsureSchema.
    if (!Connect(kCreateFlags)) return false;
    // Another process may have created it a moment ago: the same checks as for any existing file.
    const Inspection inspection = Inspect();
    if (inspection != Inspection::kSound) {
        db_.Close();
        // kFailed has already left its reason in fault_; a damaged new file gets a reason of its
        // own.
        if (inspection == Inspection::kDamaged)
            fault_.Note(StoreHealth::kUnavailable, path_ + " was damaged while it was being created");
        return false;
    }
    return EnsureSchema();
}

// Returns how many of the fifteen named tables and indexes exist, or -1 when the query fails. Only
// names are counted, so a table with other columns still counts as present.
int ConfigStore::CountSchemaObjects() {
    SQLiteStatement count;
    int result = db_.Prepare(count, kCountSchemaObjects);
    if (result == SQLITE_OK) result = count.Step();
    if (result == SQLITE_ROW) return count.ColumnInt(0);
    fault_.Note(result);
    return -1;
}

// Every table and index present, or none missing afterwards. Runs under an exclusive lock, so a
// second process starting at the same moment waits and then finds the work done.
bool ConfigStore::EnsureSchema() {
    const int present = CountSchemaObjects();
    // The usual case: everything present, and no lock is taken.
    if (present == kSchemaObjectCount) return true;
    // Each schema statement uses IF NOT EXISTS, so rerunning them over a partial schema only adds
    // what is missing; a failed count of -1 also takes this path.
    const int begin = db_.Execute(kBeginExclusive);
    if (begin != SQLITE_OK) {
        fault_.Note(begin);
        db_.Close();
        return false;
    }
    if (present > 0) {
        DiagLog(kLogError, "config store: %s had %d of its %d tables and indexes; adding the rest",
                path_.c_str(), present, kSchemaObjectCount);
    }
    bool all_ran = true;
    // Every statement runs even after one fails, so each result reaches fault_; any failure rolls
    // back the whole batch.
    for (const char* statement : kSchema) {
        const int result = db_.Execute(statement);
        fault_.Note(result);
        if (result != SQLITE_OK) all_ran = false;
    }
    const int commit = db_.Execute(all_ran ? kCommit : kRollback);
    fault_.Note(commit);
    if (!all_ran || commit != SQLITE_OK) {
        // A COMMIT that failed can leave the transaction open; it is rolled back before the
        // connection closes.
        if (sqlite3_get_autocommit(db_.Handle()) == 0) db_.Execute(kRollback);
        // Closing here makes the open fail, and OpenForDevice then sets open_ false.
        db_.Close();
        return false;
    }
    return true;
}

void ConfigStore::EndTransaction(SQLiteAutoTransaction& transaction) {
    // Returns quietly when the transaction is not active or when it commits; only a failed commit
    // goes on.
    if (!transaction.IsActive() || transaction.Commit()) return;
    // The extended code of the failed COMMIT is classified like any other store result.
    fault_.Note(sqlite3_extended_errcode(db_.Handle()));
    // A transaction left open would silently swallow every later change; give this one up instead.
    DiagLog(kLogError, "config store: changes not stored: %s", db_.ErrorMessage());
    if (sqlite3_get_autocommit(db_.Handle()) == 0) db_.Execute(kRollback);
}

bool ConfigStore::Close() {
    std::lock_guard hold(lock_);
    // Statements are finalized first, because SQLite does not close a connection that still has
    // unfinalized statements.
    DropStatements();
    const bool closed = db_.Close();
    // open_ is cleared even when the close fails.
    open_ = false;
    return closed;
}

bool ConfigStore::RecreateDatabase() {
    std::lock_guard hold(lock_);
    // Needs an earlier open to have set path_ and a successful close; otherwise nothing is
    // deleted.
    if (path_.empty() || !Close()) return false;
    fault_.Clear();
    std::error_code error;
    // If the file survives removal, CreateDatabase opens and inspects it like any existing one.
    fs::remove(path_, error);
    fs::remove(path_ + kJournalSuffix, error);
    open_ = CreateDatabase();
    return open_;
}

bool ConfigStore::IsOpen() const {
    std::lock_guard hold(lock_);
    return open_;
}

std::string ConfigStore::Path() const {
    std::lock_guard hold(lock_);
    return path_;
}

void ConfigStore::DropStatements() {
    // Finalized statements are prepared again on their next use through Statement.
    for (SQLiteStatement& statement : statements_) statement.Finalize();
}

SQLiteStatement& ConfigStore::Statement(Sql sql) {
    static_assert(static_cast<std::size_t>(Sql::kCount) == std::size(kSqlText));
    static_assert(std::size(kSqlText) == kSqlCount);
    const auto index = static_cast<std::size_t>(sql);
    // One kept statement per query for the current connection, indexed like kSqlText.
    SQLiteStatement& statement = statements_[index];
    // A statement that does not compile (closed store, missing table) stays empty and is tried
    // again next time; its binds and steps then fail with SQLITE_MISUSE.
    if (!statement.IsPrepared())
        fault_.Note(db_.Prepare(statement, kSqlText[index], -1, SQLITE_PREPARE_PERSISTENT));
    return statement;
}

// ---- Settings ----

bool ConfigStore::GetValue(ProfileId profile, std::string_view key, std::string& value) {
    std::lock_guard hold(lock_);
    // value is cleared first, so a missing row or a failed step leaves it empty and returns false.
    value.clear();
    const std::string key_text = ToUtf8(key);
    StatementRun s(Statement(Sql::kGetValue), fault_);
    s->BindInt(1, profile);
    s->BindText(2, key_text);
    if (s->Step() != SQLITE_ROW) return false;
    value = FromUtf8(s->ColumnText(0));
    return true;
}

bool ConfigStore::SetValue(ProfileId profile, std::string_view key, std::string_view value) {
    std::lock_guard hold(lock_);
    const std::string key_text = ToUtf8(key);
    const std::string value_text = ToUtf8(value);
    StatementRun s(Statement(Sql::kSetValue), fault_);
    s->BindText(1, value_text);
    s->BindInt(2, profile);
    s->BindText(3, key_text);
    // An UPDATE only: a key without a row is not created, and matching no rows still steps to
    // SQLITE_DONE and returns true; the rows come from WriteDefaults.
    return WriteSucceeded(s->Step());
}

void ConfigStore::WriteDefaults(ProfileId profile) {
    std::lock_guard hold(lock_);
    // One insert per default setting of the current variant; a fresh StatementRun each time resets
    // the statement before the next binds, and a failed insert shows only in fault_.
    for (const DefaultSetting& setting : DefaultSettings(variant_)) {
        StatementRun s(Statement(Sql::kInsertSetting), fault_);
        s->BindInt(1, profile);
        s->BindText(2, setting.key);
        s->BindText(3, setting.value);
        s->Step();
    }
}

// ---- Profiles ----

ProfileId ConfigStore::AddProfile(const ProfileRecord& record) {
    std::lock_guard hold(lock_);
    const std::string name = ToUtf8(record.name);
    const std::string app = ToUtf8(record.app);
    // One transaction: a crash part-way must not leave a profile whose missing setting rows
    // could never be stored afterwards (and forty single commits are slow).
    SQLiteAutoTransaction transaction(db_);
    ProfileId id = kNoProfile;
    {
        // This StatementRun ends before WriteDefaults, so the insert statement is reset before the
        // setting inserts run.
        StatementRun s(Statement(Sql::kInsertProfile), fault_);
        s->BindText(1, name);
        // A new profile starts inactive, with type 0.
        s->BindInt(2, kProfileInactive);
        s->BindText(3, app);
        s->BindInt(4, 0);
        // The row id is read right after the step, before any other insert can replace it.
        id = InsertResult(s->Step(), db_);
    }
    // Rows for profile 0 would belong to no profile.
    if (id != kNoProfile) WriteDefaults(id);
    EndTransaction(transaction);
    return id;
}

bool ConfigStore::RenameProfile(ProfileId profile, std::string_view name) {
    std::lock_guard hold(lock_);
    const std::string name_text = ToUtf8(name);
    StatementRun s(Statement(Sql::kRenameProfile), fault_);
    s->BindText(1, name_text);
    s->BindInt(2, profile);
    return WriteSucceeded(s->Step());
}

bool ConfigStore::GetProfileName(ProfileId profile, std::string& name) {
    std::lock_guard hold(lock_);
    name.clear();
    StatementRun s(Statement(Sql::kGetProfileName), fault_);
    s->BindInt(1, profile);
    if (s->Step() != SQLITE_ROW) return false;
    name = FromUtf8(s->ColumnText(0));
    return true;
}

int ConfigStore::ListProfiles(std::vector<ProfileRecord>& list) {
    std::lock_guard hold(lock_);
    list.clear();
    StatementRun s(Statement(Sql::kListProfiles), fault_);
    return AppendRows(*s, list, ReadProfile);
}

bool ConfigStore::SetActiveProfile(ProfileId profile) {
    std::lock_guard hold(lock_);
    {
        // Every profile is set inactive, then the chosen one active, as two separate statements;
        // an id without a row leaves none active and still returns true.
        StatementRun clear(Statement(Sql::kClearActiveProfile), fault_);
        clear->BindInt(1, kProfileInactive);
        clear->Step();
    }
    StatementRun s(Statement(Sql::kSetActiveProfile), fault_);
    s->BindInt(1, kProfileActive);
    s->BindInt(2, profile);
    return WriteSucceeded(s->Step());
}

ProfileId ConfigStore::GetActiveProfile() {
    std::lock_guard hold(lock_);
    StatementRun s(Statement(Sql::kGetActiveProfile), fault_);
    s->BindInt(1, kProfileActive);
    // With several active rows, the first one returned wins; none gives kNoProfile.
    if (s->Step() != SQLITE_ROW) return kNoProfile;
    return s->ColumnInt(0);
}

// ---- Button assignments ----

std::int32_t ConfigStore::SaveKeyFunction(const KeyFunction& record) {
    std::lock_guard hold(lock_);
    {
        // Removes the earlier row for this profile, layer and key, so a save replaces it.
        StatementRun del(Statement(Sql::kDeleteKey), fault_);
        del->BindInt(1, record.profile);
        del->BindInt(2, record.fn_layer);
        del->BindInt(3, record.key_code);
        del->Step();
    }
    // Nothing assigned: the button goes back to its default, which has no row.
    if (record.macro_value == 0 && record.macro_value2 == 0) return 0;
    const std::string layout_desc = ToUtf8(record.layout_desc);
    const std::string macro_desc = ToUtf8(record.macro_desc);
    StatementRun s(Statement(Sql::kInsertKey), fault_);
    s->BindInt(1, record.profile);
    s->BindInt(2, record.fn_layer);
    s->BindInt(3, record.key_code);
    s->BindInt(4, record.layout_value);
    s->BindText(5, layout_desc);
    s->BindInt(6, record.macro_type);
    s->BindInt(7, record.macro_value);
    s->BindInt(8, record.macro_value2);
    s->BindInt(9, record.macro_value3);
    s->BindText(10, macro_desc);
    // Returns the new row id, or 0 on a failed insert, which is also the result for an unassigned
    // key.
    return InsertResult(s->Step(), db_);
}

bool ConfigStore::GetKeyFunction(ProfileId profile, std::int32_t key_code, KeyFunction& record) {
    std::lock_guard hold(lock_);
    StatementRun s(Statement(Sql::kGetKey), fault_);
    s->BindInt(1, profile);
    // Reads and lists use kDefaultFnLayer only, while SaveKeyFunction writes whichever layer the
    // record names.
    s->BindInt(2, kDefaultFnLayer);
    s->BindInt(3, key_code);
    if (s->Step() != SQLITE_ROW) return false;
    record = ReadKey(*s);
    return true;
}

bool ConfigStore::SetKeyDescription(ProfileId profile, std::int32_t key_code, std::string_view text) {
    std::lock_guard hold(lock_);
    const std::string desc = ToUtf8(text);
    StatementRun s(Statement(Sql::kSetKeyDescription), fault_);
    s->BindText(1, desc);
    s->BindInt(2, profile);
    s->BindInt(3, kDefaultFnLayer);
    s->BindInt(4, key_code);
    return WriteSucceeded(s->Step());
}

int ConfigStore::ListKeyFunctions(ProfileId profile, std::vector<KeyFunction>& list) {
    std::lock_guard hold(lock_);
    list.clear();
    StatementRun s(Statement(Sql::kListKeys), fault_);
    s->BindInt(1, profile);
    s->BindInt(2, kDefaultFnLayer);
    return AppendRows(*s, list, ReadKey);
}

bool ConfigStore::DeleteKeyFunctions(ProfileId profile) {
    std::lock_guard hold(lock_);
    // Removes the profile's rows on every layer, since the query has no fn_layer filter.
    StatementRun s(Statement(Sql::kDeleteKeys), fault_);
    s->BindInt(1, profile);
    return WriteSucceeded(s->Step());
}

// ---- Lighting ----

int ConfigStore::CountLights(ProfileId profile) {
    std::lock_guard hold(lock_);
    StatementRun s(Statement(Sql::kCountLights), fault_);
    s->BindInt(1, profile);
    // A failed count reads as 0 lights.
    if (s->Step() != SQLITE_ROW) return 0;
    return s->ColumnInt(0);
}

std::int32_t ConfigStore::AddLight(const LightRecord& record) {
    std::lock_guard hold(lock_);
    const std::string name = ToUtf8(record.name);
    StatementRun s(Statement(Sql::kInsertLight), fault_);
    // Bind order follows the INSERT column list: profile and name at 1 and 2, mode to colorindex
    // at 3 to 8, colours from 9, then config_func, reserved and status; the 18 placeholders fit
    // seven colours.
    int index = 1;
    s->BindInt(index++, record.profile);
    s->BindText(index++, name);
    for (std::int32_t value : {record.mode, record.brightness, record.speed, record.direction,
                               record.colorful, record.colorindex}) {
        s->BindInt(index++, value);
    }
    for (std::int32_t color : record.color_values) s->BindInt(index++, color);
    for (std::int32_t value : {record.config_func, record.reserved, record.status})
        s->BindInt(index++, value);
    return InsertResult(s->Step(), db_);
}

bool ConfigStore::UpdateLight(std::int32_t mode, const LightRecord& record) {
    std::lock_guard hold(lock_);
    StatementRun s(Statement(Sql::kUpdateLight), fault_);
    int index = 1;
    // Binds the SET columns in order, with colours from 6, then profile and mode for the WHERE;
    // seven colours fill all 16 placeholders. The mode argument, not record.mode, picks the row,
    // and name and status stay unchanged.
    for (std::int32_t value :
         {record.brightness, record.speed, record.direction, record.colorful, record.colorindex}) {
        s->BindInt(index++, value);
    }
    for (std::int32_t color : record.color_values) s->BindInt(index++, color);
    for (std::int32_t value : {record.config_func, record.reserved, record.profile, mode}) {
        s->BindInt(index++, value);
    }
    return WriteSucceeded(s->Step());
}

bool ConfigStore::SetActiveLightMode(ProfileId profile, std::int32_t mode) {
    std::lock_guard hold(lock_);
    {
        // Clears the active mark on this profile's lights only, then sets it on one mode; a mode
        // without a row leaves the profile with none active.
        StatementRun clear(Statement(Sql::kClearActiveLight), fault_);
        clear->BindInt(1, kLightInactive);
        clear->BindInt(2, profile);
        clear->Step();
    }
    StatementRun s(Statement(Sql::kSetActiveLight), fault_);
    s->BindInt(1, kLightActive);
    s->BindInt(2, profile);
    s->BindInt(3, mode);
    return WriteSucceeded(s->Step());
}

std::int32_t ConfigStore::GetActiveLightMode(ProfileId profile) {
    std::lock_guard hold(lock_);
    StatementRun s(Statement(Sql::kGetActiveLight), fault_);
    s->BindInt(1, profile);
    s->BindInt(2, kLightActive);
    // 0 stands for no active mode as well as for a failed read.
    if (s->Step() != SQLITE_ROW) return 0;
    return s->ColumnInt(0);
}

bool ConfigStore::GetLight(ProfileId profile, std::int32_t mode, LightRecord& record) {
    std::lock_guard hold(lock_);
    StatementRun s(Statement(Sql::kGetLight), fault_);
    s->BindInt(1, profile);
    s->BindInt(2, mode);
    if (s->Step() != SQLITE_ROW) return false;
    record = ReadLight(*s);
    return true;
}

int ConfigStore::ListLights(ProfileId profile, std::vector<LightRecord>& list) {
    std::lock_guard hold(lock_);
    list.clear();
    StatementRun s(Statement(Sql::kListLights), fault_);
    s->BindInt(1, profile);
    return AppendRows(*s, list, ReadLight);
}

// ---- Macros ----

std::int32_t ConfigStore::AddMacro(std::string_view name) {
    // Every field but the name keeps MacroRecord's defaults.
    MacroRecord record;
    record.name = std::string(name);
    return InsertMacro(record);
}

std::int32_t ConfigStore::InsertMacro(const MacroRecord& record) {
    std::lock_guard hold(lock_);
    const std::string name = ToUtf8(record.name);
    StatementRun s(Statement(Sql::kInsertMacro), fault_);
    s->BindText(1, name);
    s->BindInt(2, record.play_type);
    s->BindInt(3, record.play_times);
    s->BindInt(4, record.delay_type);
    s->BindInt(5, record.delay_time);
    return InsertResult(s->Step(), db_);
}

bool ConfigStore::RenameMacro(std::int32_t macro_id, std::string_view name) {
    std::lock_guard hold(lock_);
    const std::string name_text = ToUtf8(name);
    StatementRun s(Statement(Sql::kRenameMacro), fault_);
    s->BindText(1, name_text);
    s->BindInt(2, macro_id);
    return WriteSucceeded(s->Step());
}

bool ConfigStore::UpdateMacro(std::int32_t macro_id, const MacroRecord& record) {
    std::lock_guard hold(lock_);
    const std::string name = ToUtf8(record.name);
    StatementRun s(Statement(Sql::kUpdateMacro), fault_);
    s->BindText(1, name);
    s->BindInt(2, record.play_type);
    s->BindInt(3, record.play_times);
    s->BindInt(4, record.delay_type);
    s->BindInt(5, record.delay_time);
    s->BindInt(6, macro_id);
    return WriteSucceeded(s->Step());
}

bool ConfigStore::GetMacro(std::int32_t macro_id, MacroRecord& record) {
    std::lock_guard hold(lock_);
    StatementRun s(Statement(Sql::kGetMacro), fault_);
    s->BindInt(1, macro_id);
    if (s->Step() != SQLITE_ROW) return false;
    record = ReadMacro(*s);
    return true;
}

int ConfigStore::ListMacros(std::vector<MacroRecord>& list) {
    std::lock_guard hold(lock_);
    list.clear();
    StatementRun s(Statement(Sql::kListMacros), fault_);
    return AppendRows(*s, list, ReadMacro);
}

bool ConfigStore::DeleteMacro(std::int32_t macro_id) {
    std::lock_guard hold(lock_);
    {
        StatementRun del(Statement(Sql::kDeleteMacro), fault_);
        del->BindInt(1, macro_id);
        // If the macro row cannot be deleted, its events are kept too; the two deletes do not
        // share a transaction.
        if (!WriteSucceeded(del->Step())) return false;
    }
    // DeleteMacroEvents takes the recursive lock again; a macro without events still succeeds.
    return DeleteMacroEvents(macro_id);
}

// ---- Macro events ----

std::int32_t ConfigStore::AddMacroEvent(const MacroEventRecord& record) {
    std::lock_guard hold(lock_);
    const std::string desc = ToUtf8(record.desc);
    StatementRun s(Statement(Sql::kInsertMacroEvent), fault_);
    s->BindInt(1, record.macro_id);
    s->BindInt(2, record.type);
    s->BindInt(3, record.record_index);
    s->BindText(4, desc);
    s->BindInt(5, record.value);
    s->BindInt(6, record.delay_time);
    // Returns the new record id, or 0 on failure; AddMacroEvents does not look at it.
    return InsertResult(s->Step(), db_);
}

void ConfigStore::AddMacroEvents(const std::vector<MacroEventRecord>& events) {
    std::lock_guard hold(lock_);
    // All events go in under one transaction, and a failed commit rolls the lot back; one failed
    // insert does not stop the others.
    SQLiteAutoTransaction transaction(db_);
    for (const MacroEventRecord& event : events) AddMacroEvent(event);
    EndTransaction(transaction);
}

int ConfigStore::ListMacroEvents(std::int32_t macro_id, std::vector<MacroEventRecord>& list) {
    std::lock_guard hold(lock_);
    list.clear();
    StatementRun s(Statement(Sql::kListMacroEvents), fault_);
    s->BindInt(1, macro_id);
    // Events come back sorted by record_index, not in insertion order.
    return AppendRows(*s, list, ReadMacroEvent);
}

bool ConfigStore::DeleteMacroEvents(std::int32_t macro_id) {
    std::lock_guard hold(lock_);
    StatementRun s(Statement(Sql::kDeleteMacroEvents), fault_);
    s->BindInt(1, macro_id);
    // Deletes every event of the macro; matching no rows still returns true.
    return WriteSucceeded(s->Step());
}

}  // namespace tarnwick
