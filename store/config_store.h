// ConfigStore: the per-model configuration database (profiles, settings, button assignments,
// lighting modes, macros and macro events) in "<data folder>/db/<model>_data.db".
//
// Thread rules: every public operation, including open and close, holds one recursive store lock
// for its whole run, so a multi-statement operation is never interleaved with another thread's
// statements. A caller may hold the lock across several operations with HoldLock(). The window
// thread and the device worker both use the process-wide ConfigStore::Instance().
//
// Failures are quiet return values. While the store is closed (never opened, or the file could not
// be opened or created) every read reports "not found" (false / 0 / empty list), every insert
// returns 0, and every update or delete returns false. A statement on a table that is missing from
// an older or damaged file fails the same way, while the other tables keep working.
//
// Texts are UTF-8; text that is not valid UTF-8 is stored and read back as "".
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "base/variant.h"
#include "store/key_function.h"
#include "store/light_record.h"
#include "store/macro_record.h"
#include "store/profile_record.h"
#include "store/sqlite_db.h"
#include "store/store_health.h"

namespace tarnwick {

class ConfigStore;

// Several store operations as one unit: holds the store lock and an open "BEGIN" from
// ConfigStore::BeginTransaction until Commit or destruction; destroyed without a successful Commit
// it rolls every change of the unit back. Use on one thread; the lock keeps the others out.
class ConfigStoreTransaction {
  public:
    ~ConfigStoreTransaction();
    ConfigStoreTransaction(const ConfigStoreTransaction&) = delete;
    ConfigStoreTransaction& operator=(const ConfigStoreTransaction&) = delete;

    // True when "BEGIN" succeeded and neither Commit nor a rollback has ended it.
    bool IsActive() const { return active_; }
    // "COMMIT"; true when it succeeded. A failed commit is rolled back. False when not active.
    bool Commit();

  private:
    friend class ConfigStore;
    ConfigStoreTransaction(ConfigStore& store, const char* begin);

    std::unique_lock<std::recursive_mutex> hold_;
    SQLiteDB& db_;
    StoreFault& fault_;
    bool active_ = false;
};

class ConfigStore {
  public:
    // The process-wide store, created on first use (safe against concurrent first use).
    static ConfigStore& Instance();

    // An independent store (tests); closed, variant A, no data folder.
    ConfigStore();
    // Closes the database when open.
    ~ConfigStore();
    ConfigStore(const ConfigStore&) = delete;
    ConfigStore& operator=(const ConfigStore&) = delete;

    // ---- Set-up (told by the program at start) ----

    // The per-user data folder "<XDG_DATA_HOME>/<app name> Files/"; the databases lie in its "db/".
    void SetDataFolder(std::string folder);
    std::string DataFolder() const;
    // Selects the default settings written for new profiles.
    void SetVariant(Variant variant);
    Variant GetVariant() const;

    // Holds the store lock until the returned lock is destroyed (recursive: operations still work).
    std::unique_lock<std::recursive_mutex> HoldLock() const;
    // Starts a transaction over the following operations (see ConfigStoreTransaction); inactive
    // when the store is closed or a transaction is already open on the connection.
    ConfigStoreTransaction BeginTransaction();
    // The same, taking the file's write lock at once ("BEGIN IMMEDIATE"): for a read that decides
    // a write, so two processes cannot both act on what they read.
    ConfigStoreTransaction BeginWriteTransaction();

    // How long an operation waits for another process's lock before it fails busy.
    static constexpr int kDefaultBusyTimeoutMs = 2000;
    // Takes effect at the next open.
    void SetBusyTimeout(int milliseconds);
    // The first store failure since the last OpenForDevice (kOk when none), and the words for it.
    StoreHealth Health() const;
    std::string HealthReason() const;

    // ---- Open and close ----

    // Opens "<folder>/db/<model_name>_data.db" (a missing trailing '/' on `folder` is added); true at
    // once when a connection is already open. A missing or zero-length file is created with the
    // empty schema; an existing file that lacks some of the tables or indexes gets them (inside one
    // exclusive transaction, so two processes never both set it up), and no rows are added. An
    // existing file that is not a sound SQLite database (bad header, too short, or a failed quick
    // check of its pages) is moved aside as "<model>_data.db.corrupt-<UTC timestamp>" (never
    // deleted), logged at level 2, and a fresh one created. False (store stays closed, Health()
    // says why) when the file cannot be opened or created, when something other than a file or a
    // link to one is in its place, when another process holds its lock past the busy time-out, or
    // when `model_name` contains '/'. A connection still open on another model's file is closed
    // first.
    bool OpenForDevice(const std::string& folder, const std::string& model_name);
    // The same in the data folder given to SetDataFolder.
    bool OpenForDevice(const std::string& model_name);

    // Closes the connection; true when no connection remains. Clears the open flag.
    bool Close();
    // Variant B's restore-defaults: closes the store, deletes the current model's file and creates
    // it again empty (no profiles), all under the store lock. False when no file was opened before,
    // or when the new file cannot be created (the store then stays closed).
    bool RecreateDatabase();
    // True after OpenForDevice succeeded and until Close.
    bool IsOpen() const;
    // Full path of the current (or last) database file, UTF-8; "" before the first open.
    std::string Path() const;

    // ---- Settings (t_configdata) ----

    // Empties `value`; true with the stored text when (profile, key) has a row.
    bool GetValue(ProfileId profile, std::string_view key, std::string& value);
    // Updates every row of (profile, key). There is no insert: a key without a row stores nothing
    // and still returns true. False only when the statement fails (or the store is closed).
    bool SetValue(ProfileId profile, std::string_view key, std::string_view value);

    // ---- Profiles (t_profile_data) ----

    // Inserts a profile with record.name and record.app (status and type are written as 0), then its
    // 39 default settings for the current variant, all in one transaction. Returns the new id
    // (1, 2, 3 ... never reused) or 0.
    ProfileId AddProfile(const ProfileRecord& record);
    // True when the statement ran (also when no row has that id).
    bool RenameProfile(ProfileId profile, std::string_view name);
    // Empties `name`; true with the name when the profile exists.
    bool GetProfileName(ProfileId profile, std::string& name);
    // Replaces `list` with every profile in ascending id order; returns the count.
    int ListProfiles(std::vector<ProfileRecord>& list);
    // Clears every status, then marks `profile` active. True when the second statement ran (also for
    // an id with no row, which leaves no profile active).
    bool SetActiveProfile(ProfileId profile);
    // The active profile, or 0 when none is active (or the store is closed).
    ProfileId GetActiveProfile();

    // ---- Button assignments (t_key_macro_data) ----

    // Deletes the button's row for (profile, fn_layer, key_code); then, unless macro_value and
    // macro_value2 are both 0, inserts the record. Returns the new key_id, or 0 when the row was
    // only deleted or the insert failed.
    std::int32_t SaveKeyFunction(const KeyFunction& record);
    // Layer 0. True with `record` filled when the button has a row; `record` untouched otherwise.
    bool GetKeyFunction(ProfileId profile, std::int32_t key_code, KeyFunction& record);
    // Sets macro_desc of the button's layer-0 row; true when the statement ran (also with no row).
    bool SetKeyDescription(ProfileId profile, std::int32_t key_code, std::string_view text);
    // Replaces `list` with the profile's layer-0 rows; returns the count.
    int ListKeyFunctions(ProfileId profile, std::vector<KeyFunction>& list);
    // Deletes every row of the profile (every button back to its default).
    bool DeleteKeyFunctions(ProfileId profile);

    // ---- Lighting (t_light_data) ----

    // Number of lighting rows of the profile; 0 when the store is closed.
    int CountLights(ProfileId profile);
    // Inserts every field but light_id; returns the new light_id or 0.
    std::int32_t AddLight(const LightRecord& record);
    // Updates brightness ... reserved (not name, not status) of the row (record.profile, mode).
    // True when the statement ran, also when there is no such row.
    bool UpdateLight(std::int32_t mode, const LightRecord& record);
    // Clears the profile's statuses, then marks (profile, mode) active; the second statement's result.
    bool SetActiveLightMode(ProfileId profile, std::int32_t mode);
    // The active mode of the profile; 0 when mode 0 is active and also when none is.
    std::int32_t GetActiveLightMode(ProfileId profile);
    // True with `record` filled when (profile, mode) has a row; `record` untouched otherwise.
    bool GetLight(ProfileId profile, std::int32_t mode, LightRecord& record);
    // Replaces `list` with the profile's lighting rows; returns the count.
    int ListLights(ProfileId profile, std::vector<LightRecord>& list);

    // ---- Macros (t_macro_data) ----

    // A new macro with play_type 0, play_times 1, delay_type 1, delay_time 0; new macro_id or 0.
    std::int32_t AddMacro(std::string_view name);
    // A new macro with the record's name and play fields (macro_id ignored); new macro_id or 0.
    std::int32_t InsertMacro(const MacroRecord& record);
    bool RenameMacro(std::int32_t macro_id, std::string_view name);
    // Writes the record's name and play fields into the row `macro_id` (record.macro_id ignored).
    bool UpdateMacro(std::int32_t macro_id, const MacroRecord& record);
    // True with `record` filled when the macro exists; `record` untouched otherwise.
    bool GetMacro(std::int32_t macro_id, MacroRecord& record);
    // Replaces `list` with every macro in ascending id order; returns the count.
    int ListMacros(std::vector<MacroRecord>& list);
    // Deletes the macro, then (only when that ran) its events; the second statement's result.
    // Button assignments that refer to it are left alone. Ids are never reused.
    bool DeleteMacro(std::int32_t macro_id);

    // ---- Macro events (t_macrorecord) ----

    // Inserts one event (record_id ignored); new record_id or 0.
    std::int32_t AddMacroEvent(const MacroEventRecord& record);
    // Inserts every event, in list order, in one transaction; single results are not reported.
    void AddMacroEvents(const std::vector<MacroEventRecord>& events);
    // Replaces `list` with the macro's events ordered by record_index; returns the count.
    int ListMacroEvents(std::int32_t macro_id, std::vector<MacroEventRecord>& list);
    bool DeleteMacroEvents(std::int32_t macro_id);

  private:
    friend class ConfigStoreTransaction;

    // Statements kept compiled between calls, one slot each (defined in the .cpp).
    enum class Sql : int;
    static constexpr int kSqlCount = 33;

    bool OpenExisting();
    bool CreateDatabase();
    bool Connect(int flags);
    enum class Inspection : int { kSound, kDamaged, kFailed };
    Inspection Inspect();
    Inspection QuickCheck();
    int CountSchemaObjects();
    bool EnsureSchema();
    bool MoveCorruptFileAside();
    void WriteDefaults(ProfileId profile);
    void EndTransaction(SQLiteAutoTransaction& transaction);
    void DropStatements();
    SQLiteStatement& Statement(Sql sql);

    mutable std::recursive_mutex lock_;
    SQLiteDB db_;
    std::string path_;
    std::string connected_path_;  // the file the connection was opened on
    std::string key_;             // always empty: the file is a plain SQLite database
    bool open_ = false;
    std::string data_folder_;
    Variant variant_ = Variant::A;
    std::array<SQLiteStatement, kSqlCount> statements_;
    int busy_timeout_ms_ = kDefaultBusyTimeoutMs;
    StoreFault fault_;
};

}  // namespace tarnwick
