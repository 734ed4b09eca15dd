// Button assignments, lighting modes, macros and macro events.
#include <gtest/gtest.h>

#include <algorithm>

#include "store/config_store.h"
#include "store_fixture.h"

namespace tarnwick {
namespace {

using testing::kChineseName;
using testing::RawDb;
using testing::StoreTest;

// Tests ConfigStore's record methods for button assignments, lighting modes, macros and macro
// events against a freshly opened store for one device. Each result is checked twice: once through
// the store's own getters and once through a separate RawDb connection on the same file. SetUp
// runs the base fixture first, which creates the "db" folder and sets the data folder, and only
// then opens the store for kModel. Count opens a new raw connection on every call, so it sees only
// what the store has committed. ChangeCounter, from the fixture, reads the file header to count
// committed transactions.
class RecordTest : public StoreTest {
  protected:
    void SetUp() override {
        StoreTest::SetUp();
        Open();
    }
    // A short-lived raw connection per call means the count reflects the file as committed;
    // RawDb::Number turns a failed query into -1.
    long long Count(const std::string& sql) {
        RawDb raw(DbPath());
        return raw.Number(sql);
    }
};

// Every field distinct, so a column read into the wrong field shows.
KeyFunction SampleKey(ProfileId profile, std::int32_t key_code) {
    // fn_layer is 0 so the key appears in ListKeyFunctions, and macro_value and macro_value2 are
    // both non-zero so a save keeps the row instead of deleting it.
    return {.profile = profile,
            .fn_layer = 0,
            .key_code = key_code,
            .layout_value = 11,
            .layout_desc = "layout",
            .macro_type = 12,
            .macro_value = 13,
            .macro_value2 = 14,
            .macro_value3 = 15,
            .macro_desc = kChineseName};
}

TEST_F(RecordTest, SavedKeyFunctionReadsBackFieldByField) {
    KeyFunction saved = SampleKey(1, 3);
    // The returned row id is written back into saved so that the whole-record comparison below
    // also covers key_id.
    saved.key_id = store_.SaveKeyFunction(saved);
    ASSERT_GT(saved.key_id, 0);
    KeyFunction read;
    ASSERT_TRUE(store_.GetKeyFunction(1, 3, read));
    EXPECT_EQ(read, saved);
    // Lookup needs both profile and key code to match: the same code in profile 2, or another code
    // in profile 1, finds nothing.
    EXPECT_FALSE(store_.GetKeyFunction(2, 3, read));
    EXPECT_FALSE(store_.GetKeyFunction(1, 4, read));
}

TEST_F(RecordTest, SavingAButtonAgainLeavesOneRowWithANewId) {
    const std::int32_t first = store_.SaveKeyFunction(SampleKey(1, 3));
    KeyFunction changed = SampleKey(1, 3);
    changed.macro_value = 99;
    const std::int32_t second = store_.SaveKeyFunction(changed);
    // A second save for the same profile and key code replaces the row, so the id grows while the
    // row count stays at one.
    EXPECT_GT(second, first);
    EXPECT_EQ(Count("SELECT count(*) FROM t_key_macro_data WHERE profile = 1 AND key_code = 3"), 1);
    KeyFunction read;
    ASSERT_TRUE(store_.GetKeyFunction(1, 3, read));
    EXPECT_EQ(read.key_id, second);
    EXPECT_EQ(read.macro_value, 99);
}

TEST_F(RecordTest, SavingNothingAssignedDeletesTheRow) {
    ASSERT_GT(store_.SaveKeyFunction(SampleKey(1, 3)), 0);
    ASSERT_GT(store_.SaveKeyFunction(SampleKey(1, 4)), 0);
    KeyFunction cleared = SampleKey(1, 3);
    cleared.macro_value = 0;
    cleared.macro_value2 = 0;
    // With macro_value and macro_value2 both 0 the save deletes the key's row and returns 0; key 4
    // surviving shows the delete is limited to that key code.
    EXPECT_EQ(store_.SaveKeyFunction(cleared), 0);
    KeyFunction read;
    EXPECT_FALSE(store_.GetKeyFunction(1, 3, read));
    EXPECT_TRUE(store_.GetKeyFunction(1, 4, read));

    // Only both values 0 mean "nothing": either one alone is a stored function.
    for (auto [value, value2] : {std::pair{0, 5}, std::pair{5, 0}}) {
        KeyFunction record = SampleKey(1, 3);
        record.macro_value = value;
        record.macro_value2 = value2;
        EXPECT_GT(store_.SaveKeyFunction(record), 0);
        EXPECT_TRUE(store_.GetKeyFunction(1, 3, read));
    }
}

TEST_F(RecordTest, KeyListsDescriptionsAndDeletionStayWithinTheProfile) {
    for (int code : {1, 2, 3}) store_.SaveKeyFunction(SampleKey(1, code));
    store_.SaveKeyFunction(SampleKey(2, 1));
    KeyFunction other_layer = SampleKey(1, 9);
    other_layer.fn_layer = 1;
    store_.SaveKeyFunction(other_layer);

    std::vector<KeyFunction> list(4);
    // The vector is pre-sized to 4 but the return value gives the count: the 3 layer-0 keys of
    // profile 1 in key-code order, leaving out profile 2's key and layer 1's key 9.
    ASSERT_EQ(store_.ListKeyFunctions(1, list), 3);  // layer 0 only
    for (int i = 0; i < 3; ++i) EXPECT_EQ(list[i].key_code, i + 1);

    // A quote and a semicolon in the description show it is stored as a bound value and read back
    // verbatim.
    EXPECT_TRUE(store_.SetKeyDescription(1, 2, "Macro 'x'; 2"));
    // Setting a description for a key that has no row still reports success.
    EXPECT_TRUE(store_.SetKeyDescription(1, 8, "no row"));
    KeyFunction read;
    ASSERT_TRUE(store_.GetKeyFunction(1, 2, read));
    EXPECT_EQ(read.macro_desc, "Macro 'x'; 2");
    ASSERT_TRUE(store_.GetKeyFunction(2, 1, read));
    // Profile 2's key 1 keeps its original description, so SetKeyDescription changed only profile
    // 1.
    EXPECT_EQ(read.macro_desc, kChineseName);

    // DeleteKeyFunctions removes all of profile 1's rows, both layers, while profile 2's single
    // row remains.
    EXPECT_TRUE(store_.DeleteKeyFunctions(1));
    EXPECT_EQ(store_.ListKeyFunctions(1, list), 0);
    EXPECT_EQ(store_.ListKeyFunctions(2, list), 1);
}

LightRecord SampleLight(ProfileId profile, std::int32_t mode) {
    LightRecord r{.profile = profile, .name = "Breathing", .mode = mode, .brightness = 21, .speed = 22};
    r.direction = 23;
    r.colorful = 24;
    r.colorindex = 25;
    // Seven colour entries, each different, so the raw query below can check the first and the
    // last column.
    r.color_values = {0x0000FF, 0x00FF00, 0xFF0000, 31, 32, 33, 34};
    r.config_func = 35;
    r.reserved = 36;
    r.status = 0;
    return r;
}

TEST_F(RecordTest, AddedLightReadsBackFieldByField) {
    LightRecord saved = SampleLight(1, 2);
    saved.light_id = store_.AddLight(saved);
    ASSERT_GT(saved.light_id, 0);
    LightRecord read;
    ASSERT_TRUE(store_.GetLight(1, 2, read));
    EXPECT_EQ(read, saved);
    // The raw query checks the stored columns: color_value1 holds 0x0000FF, read back as 255;
    // color_value7 holds the seventh entry, 34; reserved holds 36. So the array maps onto
    // color_value1..7 in order.
    RawDb raw(DbPath());
    EXPECT_EQ(raw.Column("SELECT color_value1 || ',' || color_value7 || ',' || reserved FROM t_light_data"),
              std::vector<std::string>{"255,34,36"});
}

TEST_F(RecordTest, UpdateLightChangesSettingsButNotNameOrStatus) {
    store_.AddLight(SampleLight(1, 2));
    store_.AddLight(SampleLight(2, 2));
    store_.SetActiveLightMode(1, 2);

    LightRecord change = SampleLight(1, 7);  // mode comes from the argument, not the record
    change.name = "renamed";
    change.status = 0;
    change.brightness = 90;
    change.color_values[6] = 77;
    change.reserved = 5;
    // The mode comes from the first argument, 2, so the profile-1 mode-2 row is updated and the
    // record's mode 7 is ignored.
    EXPECT_TRUE(store_.UpdateLight(2, change));

    LightRecord read;
    ASSERT_TRUE(store_.GetLight(1, 2, read));
    EXPECT_EQ(read.brightness, 90);
    EXPECT_EQ(read.color_values[6], 77);
    EXPECT_EQ(read.reserved, 5);
    // UpdateLight does not write the name or the status: the row keeps "Breathing" and stays
    // active from the earlier SetActiveLightMode call.
    EXPECT_EQ(read.name, "Breathing");
    EXPECT_EQ(read.status, kLightActive);
    EXPECT_EQ(read.mode, 2);
    ASSERT_TRUE(store_.GetLight(2, 2, read));
    EXPECT_EQ(read.brightness, 21);  // other profile untouched
}

TEST_F(RecordTest, UpdateLightForAModeWithoutRowChangesNothing) {
    store_.AddLight(SampleLight(1, 2));
    LightRecord change = SampleLight(1, 2);
    change.brightness = 90;
    // Mode 5 has no row in profile 1; the call still returns true but inserts nothing and leaves
    // the mode-2 row as it was.
    EXPECT_TRUE(store_.UpdateLight(5, change));
    EXPECT_EQ(store_.CountLights(1), 1);
    LightRecord read;
    ASSERT_TRUE(store_.GetLight(1, 2, read));
    EXPECT_EQ(read.brightness, 21);
    EXPECT_FALSE(store_.GetLight(1, 5, read));
}

TEST_F(RecordTest, ActiveLightModeIsZeroWhenModeZeroIsActiveAndWhenNoneIs) {
    for (int mode = 0; mode < 3; ++mode) store_.AddLight(SampleLight(1, mode));
    store_.AddLight(SampleLight(2, 0));
    EXPECT_EQ(store_.CountLights(1), 3);
    EXPECT_EQ(store_.GetActiveLightMode(1), 0);  // none active

    // GetActiveLightMode returns 0 both when mode 0 is active and when no mode is, so the raw
    // count of status = 1 rows is what tells the two apart.
    EXPECT_TRUE(store_.SetActiveLightMode(1, 2));
    EXPECT_EQ(store_.GetActiveLightMode(1), 2);
    EXPECT_TRUE(store_.SetActiveLightMode(1, 0));
    EXPECT_EQ(store_.GetActiveLightMode(1), 0);  // mode 0 active
    EXPECT_EQ(Count("SELECT count(*) FROM t_light_data WHERE profile = 1 AND status = 1"), 1);

    EXPECT_TRUE(store_.SetActiveLightMode(1, 9));  // no such mode: none active
    EXPECT_EQ(Count("SELECT count(*) FROM t_light_data WHERE profile = 1 AND status = 1"), 0);
    EXPECT_EQ(store_.GetActiveLightMode(1), 0);

    std::vector<LightRecord> list(9);
    // The all_of check covers every element of the vector after the call, and profile 2's mode-0
    // row must not be among them.
    ASSERT_EQ(store_.ListLights(1, list), 3);
    EXPECT_TRUE(std::all_of(list.begin(), list.end(), [](const LightRecord& r) { return r.profile == 1; }));
}

TEST_F(RecordTest, NewMacroPlaysOnceAndImportedMacroKeepsItsFields) {
    const std::int32_t id = store_.AddMacro(kChineseName);
    // The first macro in a fresh table gets id 1; AddMacro fills in play_type 0, play_times 1,
    // delay_type 1 and delay_time 0.
    ASSERT_EQ(id, 1);
    MacroRecord read;
    ASSERT_TRUE(store_.GetMacro(id, read));
    EXPECT_EQ(read, (MacroRecord{.macro_id = 1,
                                 .name = kChineseName,
                                 .play_type = 0,
                                 .play_times = 1,
                                 .delay_type = 1,
                                 .delay_time = 0}));

    const MacroRecord imported{
        .macro_id = 40, .name = "imp", .play_type = 2, .play_times = 3, .delay_type = 4, .delay_time = 5};
    // InsertMacro ignores the record's macro_id of 40 and takes the next id, 2, while keeping
    // every other field.
    ASSERT_EQ(store_.InsertMacro(imported), 2);
    ASSERT_TRUE(store_.GetMacro(2, read));
    EXPECT_EQ(read, (MacroRecord{.macro_id = 2,
                                 .name = "imp",
                                 .play_type = 2,
                                 .play_times = 3,
                                 .delay_type = 4,
                                 .delay_time = 5}));
}

TEST_F(RecordTest, OlderTableWithFewerColumnsReadsTheMissingOnesAsZero) {
    {
        RawDb raw(DbPath());
        // The macro table is replaced through a raw connection with one that has only macro_id,
        // name and play_type. The store is then closed and reopened so it reads this reduced
        // layout.
        ASSERT_TRUE(raw.Exec("DROP TABLE t_macro_data"));
        ASSERT_TRUE(
            raw.Exec("CREATE TABLE t_macro_data(macro_id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT, "
                     "play_type INTEGER)"));
        ASSERT_TRUE(raw.Exec("INSERT INTO t_macro_data(name, play_type) VALUES ('old', 2)"));
    }
    ASSERT_TRUE(store_.Close());
    Open();
    MacroRecord read;
    ASSERT_TRUE(store_.GetMacro(1, read));
    // The columns missing from the older table read as 0, not as the defaults that AddMacro
    // writes.
    EXPECT_EQ(read, (MacroRecord{.macro_id = 1,
                                 .name = "old",
                                 .play_type = 2,
                                 .play_times = 0,
                                 .delay_type = 0,
                                 .delay_time = 0}));
}

TEST_F(RecordTest, UpdateMacroWritesTheRowNamedByTheArgument) {
    store_.AddMacro("one");
    store_.AddMacro("two");
    const MacroRecord change{
        .macro_id = 1, .name = "new", .play_type = 6, .play_times = 7, .delay_type = 8, .delay_time = 9};
    // The row written is the one named by the argument, 2; change.macro_id of 1 is ignored, so
    // macro 1 keeps the name "one".
    EXPECT_TRUE(store_.UpdateMacro(2, change));
    MacroRecord read;
    ASSERT_TRUE(store_.GetMacro(1, read));
    EXPECT_EQ(read.name, "one");
    ASSERT_TRUE(store_.GetMacro(2, read));
    EXPECT_EQ(read, (MacroRecord{.macro_id = 2,
                                 .name = "new",
                                 .play_type = 6,
                                 .play_times = 7,
                                 .delay_type = 8,
                                 .delay_time = 9}));
    // A name containing a quote, a semicolon and a comment marker is stored and read back
    // unchanged.
    EXPECT_TRUE(store_.RenameMacro(1, "O'Neil; --"));
    ASSERT_TRUE(store_.GetMacro(1, read));
    EXPECT_EQ(read.name, "O'Neil; --");
}

TEST_F(RecordTest, DeletedMacroTakesItsEventsAndItsIdIsNeverReused) {
    for (const char* name : {"a", "b", "c"}) store_.AddMacro(name);
    // Macros 2 and 3 get one event each, and profile 1's key 1 refers to macro 3 through
    // macro_value 3.
    store_.AddMacroEvents({{.macro_id = 2, .record_index = 0}, {.macro_id = 3, .record_index = 0}});
    store_.SaveKeyFunction(
        {.profile = 1, .key_code = 1, .macro_type = 9, .macro_value = 3, .macro_desc = "c"});

    EXPECT_TRUE(store_.DeleteMacro(3));
    // After id 3 is deleted the next AddMacro returns 4, so a deleted id is not handed out again.
    EXPECT_EQ(store_.AddMacro("d"), 4);
    std::vector<MacroRecord> macros;
    ASSERT_EQ(store_.ListMacros(macros), 3);
    EXPECT_EQ(macros[0].macro_id, 1);
    EXPECT_EQ(macros[1].macro_id, 2);
    EXPECT_EQ(macros[2].macro_id, 4);
    std::vector<MacroEventRecord> events;
    // Deleting macro 3 also removes its event, while macro 2's event stays.
    EXPECT_EQ(store_.ListMacroEvents(3, events), 0);
    EXPECT_EQ(store_.ListMacroEvents(2, events), 1);
    KeyFunction key;
    EXPECT_TRUE(store_.GetKeyFunction(1, 1, key));  // assignments are left for the macro page to settle
    MacroRecord read{.name = "kept"};
    // A failed GetMacro leaves the output record untouched, as the preset name shows.
    EXPECT_FALSE(store_.GetMacro(3, read));
    EXPECT_EQ(read.name, "kept");
}

TEST_F(RecordTest, EventsComeBackOrderedByRecordIndex) {
    const std::int32_t macro = store_.AddMacro("m");
    std::vector<MacroEventRecord> events;
    // Events go in out of order (3, 0, 2, 1), and every field is offset from the index so that a
    // misplaced column shows up.
    for (int index : {3, 0, 2, 1}) {
        events.push_back({.macro_id = macro,
                          .type = index + 10,
                          .record_index = index,
                          .value = index + 20,
                          .delay_time = index + 30,
                          .desc = "Key " + std::to_string(index)});
    }
    // This event belongs to another macro and has index -1, so it would sort first if the macro
    // filter were missing.
    events.push_back({.macro_id = macro + 1, .record_index = -1, .desc = "other macro"});
    store_.AddMacroEvents(events);

    std::vector<MacroEventRecord> read(7);
    // The vector is pre-sized to 7, but only the returned count of 4 is meaningful; rows come back
    // sorted by record_index.
    ASSERT_EQ(store_.ListMacroEvents(macro, read), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i].record_index, i);
        EXPECT_EQ(read[i].type, i + 10);
        EXPECT_EQ(read[i].value, i + 20);
        EXPECT_EQ(read[i].delay_time, i + 30);
        EXPECT_EQ(read[i].desc, "Key " + std::to_string(i));
        EXPECT_EQ(read[i].macro_id, macro);
    }
    // Stored in list order: the record ids follow the list, not the index.
    EXPECT_LT(read[3].record_id, read[0].record_id);
}

TEST_F(RecordTest, SingleEventInsertReturnsItsIdAndDeleteEventsEmptiesTheMacro) {
    const std::int32_t first = store_.AddMacroEvent({.macro_id = 1, .record_index = 0, .desc = kChineseName});
    const std::int32_t second = store_.AddMacroEvent({.macro_id = 1, .record_index = 1});
    EXPECT_GT(first, 0);
    // Single inserts return consecutive row ids.
    EXPECT_EQ(second, first + 1);
    std::vector<MacroEventRecord> read;
    ASSERT_EQ(store_.ListMacroEvents(1, read), 2);
    EXPECT_EQ(read[0].desc, kChineseName);
    EXPECT_TRUE(store_.DeleteMacroEvents(1));
    EXPECT_EQ(store_.ListMacroEvents(1, read), 0);
    // With no rows left, ListMacroEvents clears the output vector instead of leaving the two
    // earlier entries in it.
    EXPECT_TRUE(read.empty());
}

TEST_F(RecordTest, AddMacroEventsWritesOneTransaction) {
    // The header counter moves once per committed write transaction, so differences in it count
    // transactions.
    const std::uint32_t start = ChangeCounter();
    for (int i = 0; i < 3; ++i) store_.AddMacroEvent({.macro_id = 1, .record_index = i});
    EXPECT_EQ(ChangeCounter() - start, 3u);  // single inserts: one transaction each

    const std::uint32_t before = ChangeCounter();
    store_.AddMacroEvents(std::vector<MacroEventRecord>(50, MacroEventRecord{.macro_id = 2}));
    // Fifty events in one call move the counter by exactly 1, so they were committed as a single
    // transaction.
    EXPECT_EQ(ChangeCounter() - before, 1u);
    std::vector<MacroEventRecord> read;
    EXPECT_EQ(store_.ListMacroEvents(2, read), 50);
}

}  // namespace
}  // namespace tarnwick
