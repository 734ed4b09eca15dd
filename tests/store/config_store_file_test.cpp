// Opening, creating, closing and recovering the database file; the schema; quiet failures.
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <random>

#include "base/diag_log.h"
#include "store/config_store.h"
#include "store_fixture.h"

namespace tarnwick {
namespace {

using testing::kModel;
using testing::RawDb;
using testing::StoreTest;
namespace fs = std::filesystem;

// Describes one expected table layout. The column string uses the same format ColumnsOf produces,
// so the two compare directly as strings.
struct TableColumns {
    const char* table;
    const char* columns;  // "name type" pairs in order, '|' between columns
};

// The tables are listed in the order the store creates them. The loop below also checks that the
// first column of each is its primary key.
const TableColumns kSchema[] = {
    {"t_configdata", "config_id INTEGER|profile INTEGER|key TEXT|value TEXT"},
    {"t_profile_data", "profile INTEGER|name TEXT|status INTEGER|app TEXT|type INTEGER"},
    {"t_key_macro_data",
     "key_id INTEGER|profile INTEGER|fn_layer INTEGER|key_code INTEGER|layout_value INTEGER|layout_desc TEXT|"
     "macro_type INTEGER|macro_value INTEGER|macro_value2 INTEGER|macro_value3 INTEGER|macro_desc TEXT"},
    {"t_key_otherdata", "macro_value INTEGER|macro_desc TEXT|param TEXT|type INTEGER"},
    {"t_macro_data",
     "macro_id INTEGER|name TEXT|play_type INTEGER|play_times INTEGER|delay_type INTEGER|delay_time INTEGER"},
    {"t_macrorecord",
     "record_id INTEGER|macro_id INTEGER|type INTEGER|record_index INTEGER|desc TEXT|value INTEGER|"
     "delay_time INTEGER"},
    {"t_light_data",
     "light_id INTEGER|profile INTEGER|name TEXT|mode INTEGER|brightness INTEGER|speed INTEGER|"
     "direction INTEGER|colorful INTEGER|colorindex INTEGER|color_value1 INTEGER|color_value2 INTEGER|"
     "color_value3 INTEGER|color_value4 INTEGER|color_value5 INTEGER|color_value6 INTEGER|"
     "color_value7 INTEGER|config_func INTEGER|reserved INTEGER|status INTEGER"},
    {"t_key_light_data",
     "keylight_id INTEGER|profile INTEGER|light_id INTEGER|key_code INTEGER|key_rgb INTEGER"},
};

// Joins each column's name and declared type with a space, and the columns with '|', in cid order.
// A table that does not exist gives an empty string. The table name is pasted straight into the
// SQL text, so it must be a plain identifier.
std::string ColumnsOf(RawDb& raw, const std::string& table) {
    std::string out;
    for (const std::string& row :
         raw.Column("SELECT name || ' ' || type FROM pragma_table_info('" + table + "') ORDER BY cid")) {
        out += (out.empty() ? "" : "|") + row;
    }
    return out;
}

TEST_F(StoreTest, NewFileHasEightTablesSevenIndexesAndNoRows) {
    Open();
    EXPECT_TRUE(store_.IsOpen());
    EXPECT_EQ(store_.Path(), DbPath());
    RawDb raw(DbPath());
    // sqlite_master rowids follow creation order, so this checks the order in which the tables are
    // created as well as their names.
    EXPECT_EQ(
        raw.Column("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' "
                   "ORDER BY rowid"),
        (std::vector<std::string>{"t_configdata", "t_profile_data", "t_key_macro_data", "t_key_otherdata",
                                  "t_macro_data", "t_macrorecord", "t_light_data", "t_key_light_data"}));
    // Every table except t_configdata has exactly one named index. Indexes SQLite creates for
    // itself start with sqlite_ and are filtered out.
    EXPECT_EQ(raw.Column("SELECT name || ' ' || tbl_name FROM sqlite_master WHERE type = 'index' AND "
                         "name NOT LIKE 'sqlite_%' ORDER BY rowid"),
              (std::vector<std::string>{"profileindex t_profile_data", "keyindex t_key_macro_data",
                                        "otheridindex t_key_otherdata", "macroidindex t_macro_data",
                                        "macrorecordindex t_macrorecord", "lightindex t_light_data",
                                        "keylightindex t_key_light_data"}));
    for (const TableColumns& t : kSchema) {
        EXPECT_EQ(ColumnsOf(raw, t.table), t.columns) << t.table;
        EXPECT_EQ(raw.Number(std::string("SELECT count(*) FROM ") + t.table), 0) << t.table;
        // First column is the autoincrement key: ids are never reused.
        EXPECT_EQ(
            raw.Number(std::string("SELECT pk FROM pragma_table_info('") + t.table + "') WHERE cid = 0"), 1);
    }
    // sqlite_sequence exists only when some table is declared AUTOINCREMENT, which backs up the pk
    // check above.
    EXPECT_EQ(raw.Number("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'"), 1);
    // A plain, unencrypted SQLite 3 file.
    EXPECT_EQ(testing::ReadFileBytes(DbPath()).substr(0, 16), std::string("SQLite format 3\0", 16));
}

TEST_F(StoreTest, FolderWithoutTrailingSlashStillMeansItsDbSubfolder) {
    // The folder is passed without a trailing '/', yet the store must open and create the same
    // file that DbPath() names.
    ASSERT_TRUE(store_.OpenForDevice(dir_.path().string(), kModel));
    EXPECT_EQ(store_.Path(), DbPath());
    EXPECT_TRUE(fs::exists(DbPath()));
}

TEST_F(StoreTest, ModelNameThatLeavesTheDbFolderIsRefused) {
    // The one-argument overload takes only a model name. The check confirms that no escape_data.db
    // appears in the folder above db.
    EXPECT_FALSE(store_.OpenForDevice("../escape"));
    EXPECT_FALSE(store_.IsOpen());
    EXPECT_FALSE(fs::exists(dir_.path() / "escape_data.db"));
}

// An older or interrupted file that lacks tables and indexes gets them; no rows are added.
TEST_F(StoreTest, ReopeningAFileThatLacksTablesAddsThemButNoRows) {
    Open();
    ASSERT_EQ(store_.AddProfile({}), 1);
    ASSERT_TRUE(store_.Close());
    {
        RawDb raw(DbPath());
        // These are dropped while the store is closed, so the reopen has to find them missing.
        ASSERT_TRUE(raw.Exec("DROP TABLE t_light_data"));
        ASSERT_TRUE(raw.Exec("DROP INDEX keyindex"));
    }
    ASSERT_TRUE(store_.OpenForDevice(kModel));
    RawDb raw(DbPath());
    EXPECT_EQ(raw.Number("SELECT count(*) FROM sqlite_master WHERE name IN ('t_light_data', 'lightindex', "
                         "'keyindex')"),
              3);
    // A new file has no rows in any table, so the 39 t_configdata rows come from AddProfile above.
    // The unchanged count shows that the repair adds no rows.
    EXPECT_EQ(raw.Number("SELECT count(*) FROM t_configdata"), 39);
    EXPECT_EQ(raw.Number("SELECT count(*) FROM t_light_data"), 0);

    LightRecord light;
    light.profile = 1;
    // The recreated table accepts writes through the store, and health stays kOk after the repair.
    EXPECT_EQ(store_.AddLight(light), 1);
    EXPECT_EQ(store_.CountLights(1), 1);
    EXPECT_EQ(store_.Health(), StoreHealth::kOk);
}

TEST_F(StoreTest, EachModelHasItsOwnFileAndProfiles) {
    ASSERT_TRUE(store_.OpenForDevice("A1"));
    ASSERT_EQ(store_.AddProfile({.name = "first"}), 1);
    ASSERT_TRUE(store_.Close());
    ASSERT_TRUE(store_.OpenForDevice("B2"));
    std::vector<ProfileRecord> profiles;
    // B2 gets its own empty file, and its first profile is numbered 1 even though A1 already used
    // 1.
    EXPECT_EQ(store_.ListProfiles(profiles), 0);
    ASSERT_EQ(store_.AddProfile({.name = "other"}), 1);
    ASSERT_TRUE(store_.Close());
    ASSERT_TRUE(store_.OpenForDevice("A1"));
    std::string name;
    EXPECT_TRUE(store_.GetProfileName(1, name));
    EXPECT_EQ(name, "first");
    EXPECT_TRUE(fs::exists(DbPath("A1")));
    EXPECT_TRUE(fs::exists(DbPath("B2")));
}

TEST_F(StoreTest, OpeningAnotherModelWithoutCloseSwitchesFiles) {
    ASSERT_TRUE(store_.OpenForDevice("A1"));
    ASSERT_TRUE(store_.OpenForDevice("B2"));
    EXPECT_EQ(store_.AddProfile({.name = "b"}), 1);
    RawDb a(DbPath("A1"));
    RawDb b(DbPath("B2"));
    // Switching models moves writes to B2's file, and A1's file gets no profile row.
    EXPECT_EQ(a.Number("SELECT count(*) FROM t_profile_data"), 0);
    EXPECT_EQ(b.Number("SELECT count(*) FROM t_profile_data"), 1);
    // The same model again keeps its connection.
    EXPECT_TRUE(store_.OpenForDevice("B2"));
    EXPECT_EQ(store_.AddProfile({}), 2);
}

TEST_F(StoreTest, RecreateDatabaseStartsTheModelAfresh) {
    EXPECT_FALSE(store_.RecreateDatabase());  // nothing opened yet
    Open();
    ASSERT_EQ(store_.AddProfile({}), 1);
    ASSERT_NE(store_.AddMacro("m"), 0);
    // Recreating replaces the file. Profiles and macros are gone, and the store stays open on the
    // new file.
    EXPECT_TRUE(store_.RecreateDatabase());
    EXPECT_TRUE(store_.IsOpen());
    std::vector<ProfileRecord> profiles;
    EXPECT_EQ(store_.ListProfiles(profiles), 0);
    std::vector<MacroRecord> macros;
    EXPECT_EQ(store_.ListMacros(macros), 0);
    EXPECT_EQ(store_.AddProfile({}), 1);  // a new file numbers from 1 again
}

TEST_F(StoreTest, CloseClearsTheOpenFlagAndIsHarmlessTwice) {
    Open();
    EXPECT_TRUE(store_.Close());
    EXPECT_FALSE(store_.IsOpen());
    // A second Close on a closed store still returns true, and a write after it returns id 0.
    EXPECT_TRUE(store_.Close());
    EXPECT_EQ(store_.AddProfile({}), 0);
}

TEST_F(StoreTest, ZeroLengthFileIsGivenTheSchema) {
    // Creates an empty file. The store must treat it as a new database rather than a corrupt one
    // and add the eight tables.
    std::ofstream(DbPath()).close();
    ASSERT_TRUE(store_.OpenForDevice(kModel));
    EXPECT_EQ(store_.AddProfile({}), 1);
    RawDb raw(DbPath());
    // In LIKE, '_' matches any single character, so this counts names that start with 't' and have
    // at least two characters. In this file only the eight store tables qualify.
    EXPECT_EQ(raw.Number("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name LIKE 't_%'"), 8);
}

// Every operation of a closed store fails quietly: reads report "not found", writes 0 or false.
void ExpectQuietFailures(ConfigStore& store) {
    // Output strings start as "stale" to show that a failed read clears them to empty.
    std::string text = "stale";
    EXPECT_FALSE(store.GetValue(1, "dpi_index", text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(store.SetValue(1, "dpi_index", "2"));
    EXPECT_EQ(store.AddProfile({.name = "p"}), 0);
    EXPECT_FALSE(store.RenameProfile(1, "x"));
    text = "stale";
    EXPECT_FALSE(store.GetProfileName(1, text));
    EXPECT_EQ(text, "");
    // Vectors start non-empty so the check shows that a failed list clears them.
    std::vector<ProfileRecord> profiles(3);
    EXPECT_EQ(store.ListProfiles(profiles), 0);
    EXPECT_TRUE(profiles.empty());
    EXPECT_FALSE(store.SetActiveProfile(1));
    EXPECT_EQ(store.GetActiveProfile(), 0);

    // Record outputs, unlike strings and vectors, must keep their old contents when a read fails,
    // as the checks on macro_desc and name below show.
    KeyFunction key{.profile = 1, .key_code = 2, .macro_value = 5, .macro_desc = "kept"};
    EXPECT_EQ(store.SaveKeyFunction(key), 0);
    EXPECT_FALSE(store.GetKeyFunction(1, 2, key));
    EXPECT_EQ(key.macro_desc, "kept");
    EXPECT_FALSE(store.SetKeyDescription(1, 2, "d"));
    std::vector<KeyFunction> keys(2);
    EXPECT_EQ(store.ListKeyFunctions(1, keys), 0);
    EXPECT_TRUE(keys.empty());
    EXPECT_FALSE(store.DeleteKeyFunctions(1));

    LightRecord light{.profile = 1, .name = "kept"};
    EXPECT_EQ(store.CountLights(1), 0);
    EXPECT_EQ(store.AddLight(light), 0);
    EXPECT_FALSE(store.UpdateLight(0, light));
    EXPECT_FALSE(store.SetActiveLightMode(1, 0));
    EXPECT_EQ(store.GetActiveLightMode(1), 0);
    EXPECT_FALSE(store.GetLight(1, 0, light));
    EXPECT_EQ(light.name, "kept");
    std::vector<LightRecord> lights(2);
    EXPECT_EQ(store.ListLights(1, lights), 0);
    EXPECT_TRUE(lights.empty());

    MacroRecord macro{.name = "kept"};
    EXPECT_EQ(store.AddMacro("m"), 0);
    EXPECT_EQ(store.InsertMacro(macro), 0);
    EXPECT_FALSE(store.RenameMacro(1, "n"));
    EXPECT_FALSE(store.UpdateMacro(1, macro));
    EXPECT_FALSE(store.GetMacro(1, macro));
    EXPECT_EQ(macro.name, "kept");
    std::vector<MacroRecord> macros(2);
    EXPECT_EQ(store.ListMacros(macros), 0);
    EXPECT_TRUE(macros.empty());
    EXPECT_FALSE(store.DeleteMacro(1));

    EXPECT_EQ(store.AddMacroEvent({.macro_id = 1}), 0);
    // AddMacroEvents is only called here; nothing it returns is checked.
    store.AddMacroEvents({{.macro_id = 1}, {.macro_id = 1}});
    std::vector<MacroEventRecord> events(2);
    EXPECT_EQ(store.ListMacroEvents(1, events), 0);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(store.DeleteMacroEvents(1));
}

TEST_F(StoreTest, NeverOpenedStoreFailsQuietly) {
    ExpectQuietFailures(store_);
}

TEST_F(StoreTest, ClosedStoreFailsQuietly) {
    Open();
    ASSERT_NE(store_.AddProfile({}), 0);
    ASSERT_TRUE(store_.Close());
    ExpectQuietFailures(store_);
}

// Ways the database cannot be created; each leaves the store closed.
TEST_F(StoreTest, UnusableFolderLeavesTheStoreClosed) {
    // Each case builds a fresh data folder with its db subfolder and breaks it in one way before a
    // new store tries to open it.
    struct Case {
        const char* name;
        std::function<void(const fs::path& data)> prepare;
    };
    const Case cases[] = {
        {"db folder missing", [](const fs::path& data) { fs::remove(data / "db"); }},
        {"data folder missing", [](const fs::path& data) { fs::remove_all(data); }},
        {"db is a regular file",
         [](const fs::path& data) {
             fs::remove(data / "db");
             std::ofstream(data / "db") << "x";
         }},
        {"db folder read-only",
         [](const fs::path& data) {
             // Root ignores permission bits; a parent that is a regular file fails for everyone.
             if (geteuid() == 0) {
                 fs::remove(data / "db");
                 std::ofstream(data / "db") << "x";
             } else {
                 // The owner may read and enter the folder but not create entries in it, so the
                 // database file cannot be made there.
                 fs::permissions(data / "db", fs::perms::owner_read | fs::perms::owner_exec);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempDir dir;
        const fs::path data = dir.path() / "Tarnwick Files";
        fs::create_directories(data / "db");
        c.prepare(data);
        ConfigStore store;
        // The folder is given with a trailing '/'. Each case must fail, report kUnavailable with a
        // reason, fail every later call quietly, and still let Close return true.
        EXPECT_FALSE(store.OpenForDevice(data.string() + "/", kModel));
        EXPECT_FALSE(store.IsOpen());
        EXPECT_EQ(store.Health(), StoreHealth::kUnavailable);
        EXPECT_FALSE(store.HealthReason().empty());
        ExpectQuietFailures(store);
        EXPECT_TRUE(store.Close());
    }
}

// Store tests that capture diagnostic log lines and look for the copies that a recovery leaves
// next to the database.
class CorruptFileTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        // Each diagnostic line is stored in log_ as a (level, message) pair. TearDown replaces
        // this sink with an empty one.
        SetDiagLogSink([this](int level, const std::string& message) { log_.emplace_back(level, message); });
    }
    void TearDown() override { SetDiagLogSink({}); }

    // Lists the files in the db folder whose names start with the model file name plus
    // ".corrupt-". Their order follows directory_iterator and is unspecified.
    std::vector<fs::path> CorruptCopies() const {
        std::vector<fs::path> out;
        for (const auto& entry : fs::directory_iterator(dir_.path() / "db")) {
            if (entry.path().filename().string().starts_with(std::string(kModelFile) + ".corrupt-")) {
                out.push_back(entry.path());
            }
        }
        return out;
    }

    // This must match the file name used by the fixture's model, or CorruptCopies finds nothing.
    static constexpr const char* kModelFile = "M100_data.db";
    std::vector<std::pair<int, std::string>> log_;
};

std::string RandomBytes(std::size_t size) {
    // The seed is fixed, so each call returns the same bytes for a given size and every case
    // repeats exactly. Each char keeps the low 8 bits of a 32-bit draw.
    std::mt19937 random(1234);
    std::string bytes(size, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

TEST_F(CorruptFileTest, UnreadableFileIsMovedAsideAndANewOneCreated) {
    const std::string header("SQLite format 3\0", 16);
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"random bytes", RandomBytes(8192)},
        {"text file", "profile=1\nname=x\n"},
        {"database header, garbage after", header + RandomBytes(4096 - header.size())},
        // SQLite itself takes a file shorter than its header for an empty database.
        {"one byte", "x"},
        {"database header only", header},
        {"zeros", std::string(4096, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes copies and log lines left by the previous case, so each case must produce
        // exactly one copy and one log line.
        for (const fs::path& old : CorruptCopies()) fs::remove(old);
        log_.clear();
        testing::TempDir unused;
        { std::ofstream(DbPath(), std::ios::binary) << c.content; }

        ConfigStore store;
        // Opening must succeed despite the unreadable file: the file is moved to a .corrupt- copy
        // and a fresh database takes its place.
        ASSERT_TRUE(store.OpenForDevice(Folder(), kModel));
        EXPECT_EQ(store.AddProfile({}), 1);  // the fresh file takes changes

        const auto copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(testing::ReadFileBytes(copies[0]), c.content);  // kept byte for byte
        // Skips the model file name and the 9 characters of ".corrupt-". For example,
        // "M100_data.db" is 12 characters long, so the stamp starts at index 21.
        const std::string stamp = copies[0].filename().string().substr(std::string(kModelFile).size() + 9);
        EXPECT_EQ(stamp.size(), 16u) << stamp;  // YYYYMMDDTHHMMSSZ
        EXPECT_EQ(stamp.back(), 'Z');
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_EQ(log_[0].first, kLogError);
        // The single error-level log line must name the full path of the copy.
        EXPECT_NE(log_[0].second.find(copies[0].string()), std::string::npos);
        ASSERT_TRUE(store.Close());
    }
}

TEST_F(CorruptFileTest, SecondRecoveryInTheSameSecondKeepsBothCopies) {
    // Each pass writes different content because of i. Two recoveries run back to back can fall
    // within one second, yet both copies must survive.
    for (int i = 0; i < 2; ++i) {
        { std::ofstream(DbPath(), std::ios::binary) << "not a database " << i << RandomBytes(2048); }
        ConfigStore store;
        ASSERT_TRUE(store.OpenForDevice(Folder(), kModel));
        ASSERT_TRUE(store.Close());
    }
    EXPECT_EQ(CorruptCopies().size(), 2u);
}

// An open, close and open of a valid file must not trigger recovery, so there is no copy and no
// log line.
TEST_F(CorruptFileTest, HealthyFileIsNeitherMovedNorLogged) {
    Open();
    ASSERT_TRUE(store_.Close());
    Open();
    EXPECT_TRUE(CorruptCopies().empty());
    EXPECT_TRUE(log_.empty());
}

TEST(ConfigStoreInstance, IsOneObjectPerProcess) {
    // Instance returns the same object on every call.
    EXPECT_EQ(&ConfigStore::Instance(), &ConfigStore::Instance());
}

}  // namespace
}  // namespace tarnwick
