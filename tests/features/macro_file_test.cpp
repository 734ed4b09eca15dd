/*
 * Tests XML export and import of macros between two ConfigStore databases. The fixture opens a
 * source and a target store in one temporary folder. Macros built in the source are written with
 * ExportMacro (one macro as macroinfo plus macroitems) or ExportMacros (every macro as macro_item
 * with record_item), then read into the target with ImportMacro or ImportMacros. The checks cover
 * round trips, the written layout as seen by xmllint, how loosely attributes are read, and that a
 * refused file or a store failure leaves the target's database dump exactly as before.
 */
#include "features/macros/macro_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "features/file_test_support.h"
#include "features/macros/macro_display_name.h"
#include "platform/xml_cursor.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::DumpDatabase;
using testing::ReadFileBytes;
using testing::RunXmllint;
using testing::ShellQuoted;
using testing::TempDir;

// Names that must survive a file: Chinese, quotes, markup characters and line breaks.
const std::string kAwkwardName = "宏 \"fire\" <b> & 'go'\r\nline 2\tend";
// A leading arrow with two spaces, markup characters and a trailing line break. XML attribute
// normalisation turns a literal line break into a space, so this text only survives the round trip
// if the writer escapes it.
const std::string kAwkwardDesc = "↓  键 \"<&>\"\n";

// The stamp goes into delay_time, which files carry as the timestamp attribute; macro_id and
// record_id stay default until a store assigns them.
MacroEventRecord Event(std::int32_t index, std::int32_t type, std::int32_t value, std::int32_t stamp,
                       std::string desc) {
    MacroEventRecord event;
    event.record_index = index;
    event.type = type;
    event.value = value;
    event.delay_time = stamp;
    event.desc = std::move(desc);
    return event;
}

// store_ is the export source and target_ the import destination. Both live under folder_, so
// every test starts with two empty databases.
class MacroFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // An ASSERT in SetUp ends the test before its body if either store fails to open.
        ASSERT_TRUE(testing::OpenStore(store_, folder_.path() / "source"));
        ASSERT_TRUE(testing::OpenStore(target_, folder_.path() / "target"));
    }

    // A macro with the given settings and events; returns its id.
    std::int32_t AddMacro(ConfigStore& store, const std::string& name, std::vector<MacroEventRecord> events,
                          std::int32_t play_type = 2, std::int32_t play_times = 7,
                          std::int32_t delay_type = 2, std::int32_t delay_time = 250) {
        // Fields in order: id (0, assigned by InsertMacro), name, play type, play times, delay
        // type and delay time. Files write the play type as macro_type.
        MacroRecord macro{0, name, play_type, play_times, delay_type, delay_time};
        const std::int32_t id = store.InsertMacro(macro);
        for (MacroEventRecord& event : events) {
            event.macro_id = id;
            // A positive return means the event was stored.
            EXPECT_GT(store.AddMacroEvent(event), 0);
        }
        return id;
    }

    // Clearing both ids lets events from two stores, or from two macros, compare on content alone.
    std::vector<MacroEventRecord> Events(ConfigStore& store, std::int32_t macro_id) {
        std::vector<MacroEventRecord> events;
        store.ListMacroEvents(macro_id, events);
        for (MacroEventRecord& event : events) event.record_id = event.macro_id = 0;
        return events;
    }

    // Five events with types 1 to 5, a negative stamp, the largest int32 stamp and the awkward
    // description.
    std::vector<MacroEventRecord> SampleEvents() {
        return {Event(0, 2, 65, 1000, "↓  A"), Event(1, 1, 10, 1001, "10 ms"),
                Event(2, 3, 65, 1000, kAwkwardDesc), Event(3, 4, 1, -5, "↓  LB"),
                Event(4, 5, 1, 2147483647, "↑  LB")};
    }

    std::filesystem::path Write(const std::string& name, const std::string& text) {
        return folder_.Write(name, text);
    }

    // The whole target database as text; a before/after comparison shows whether anything was
    // written.
    std::string TargetDump() { return DumpDatabase(target_.Path()); }

    TempDir folder_;
    ConfigStore store_;
    ConfigStore target_;
};

// The name given to ExportMacro is the one written, so the import yields the display form: Custom
// becomes Macro and Copy becomes a space-joined Duplicate. The target already holds macro 1, which
// must survive while the imported macro gets a larger id.
TEST_F(MacroFileTest, SingleMacroRoundTripUsesTheDisplayName) {
    const std::int32_t id = AddMacro(store_, "Custom 3 Copy", SampleEvents());
    const std::string shown = MacroDisplayName("Custom 3 Copy", "Macro", "Duplicate");
    const auto path = folder_.path() / "one.xml";
    std::string error;
    ASSERT_TRUE(ExportMacro(store_, id, shown, path, error)) << error;

    AddMacro(target_, "already there", {});
    const MacroImportResult result = ImportMacro(target_, path);
    ASSERT_TRUE(result.ok) << result.error;
    ASSERT_EQ(result.added.size(), 1u);
    EXPECT_EQ(result.added[0].name, "Macro 3  Duplicate");
    EXPECT_GT(result.added[0].macro_id, 1);

    MacroRecord imported;
    ASSERT_TRUE(target_.GetMacro(result.added[0].macro_id, imported));
    EXPECT_EQ(imported, (MacroRecord{result.added[0].macro_id, "Macro 3  Duplicate", 2, 7, 2, 250}));
    EXPECT_EQ(Events(target_, imported.macro_id), SampleEvents());
    MacroRecord untouched;
    ASSERT_TRUE(target_.GetMacro(1, untouched));
    EXPECT_EQ(untouched.name, "already there");
}

// ExportMacros writes stored names rather than display names, leaves out the deleted macro and
// keeps list order, so the i-th imported macro matches the i-th source macro with the same events.
TEST_F(MacroFileTest, SeveralMacroRoundTripKeepsStoredNamesAndOrder) {
    AddMacro(store_, "Custom 1", SampleEvents(), 0, 1, 1, 0);
    AddMacro(store_, kAwkwardName, {}, 1, 1, 0, 0);
    store_.DeleteMacro(AddMacro(store_, "deleted", {}));
    AddMacro(store_, "Fire Copy", {Event(0, 1, 50, 9, "50 ms")}, 3, 999, 2, 10000);
    const auto path = folder_.path() / "all.xml";
    std::string error;
    ASSERT_TRUE(ExportMacros(store_, path, error)) << error;

    const MacroImportResult result = ImportMacros(target_, path);
    ASSERT_TRUE(result.ok) << result.error;
    std::vector<MacroRecord> source;
    std::vector<MacroRecord> imported;
    store_.ListMacros(source);
    target_.ListMacros(imported);
    ASSERT_EQ(imported.size(), source.size());
    ASSERT_EQ(result.added.size(), source.size());
    for (std::size_t i = 0; i < source.size(); ++i) {
        EXPECT_EQ(result.added[i], (ImportedMacro{imported[i].macro_id, source[i].name}));
        MacroRecord expected = source[i];
        expected.macro_id = imported[i].macro_id;
        EXPECT_EQ(imported[i], expected);
        EXPECT_EQ(Events(target_, imported[i].macro_id), Events(store_, source[i].macro_id));
    }
}

// Exports one macro with events, one without, and all macros. Each file's shape is then checked
// with xmllint XPath queries, and its attribute order by plain text search.
TEST_F(MacroFileTest, WrittenDocumentsHaveTheirLayoutAndPassAnIndependentParser) {
    const std::int32_t with_events = AddMacro(store_, kAwkwardName, SampleEvents());
    const std::int32_t empty = AddMacro(store_, "empty", {});
    const auto one = folder_.path() / "one.xml";
    const auto none = folder_.path() / "none.xml";
    const auto all = folder_.path() / "all.xml";
    std::string error;
    ASSERT_TRUE(ExportMacro(store_, with_events, kAwkwardName, one, error));
    ASSERT_TRUE(ExportMacro(store_, empty, "empty", none, error));
    ASSERT_TRUE(ExportMacros(store_, all, error));

    // Every written file must start with this declaration, ending in CR LF.
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    std::string output;
    struct XpathCase {
        std::filesystem::path file;
        const char* xpath;
        std::string expected;
    };
    // A single-macro file always has macroitems, even when empty. In the all-macros file the
    // second macro has no events and so no children at all. Its play_times is 7 because AddMacro
    // defaulted it.
    const XpathCase cases[] = {
        {one, "count(/macro/*)", "2"},
        {one, "name(/macro/*[1])", "macroinfo"},
        {one, "name(/macro/*[2])", "macroitems"},
        {one, "string(/macro/macroinfo/@macro_name)", kAwkwardName},
        {one, "count(/macro/macroitems/item)", "5"},
        {one, "string(/macro/macroitems/item[3]/@desc)", kAwkwardDesc},
        {one, "string(/macro/macroitems/item[5]/@timestamp)", "2147483647"},
        {none, "count(/macro/macroitems)", "1"},
        {none, "count(/macro/macroitems/*)", "0"},
        {all, "count(/macro/macro_item)", "2"},
        {all, "count(/macro/macro_item[1]/record_item/item)", "5"},
        {all, "count(/macro/macro_item[2]/*)", "0"},
        {all, "string(/macro/macro_item[2]/@play_times)", "7"},
    };
    for (const XpathCase& c : cases) {
        // xmllint runs through a shell, so the query and path are quoted; a nonzero exit fails the
        // check.
        ASSERT_EQ(RunXmllint("--xpath " + ShellQuoted(c.xpath) + " " + ShellQuoted(c.file), output), 0)
            << output;
        // Newer xmllint versions end a result with a line break.
        if (output.ends_with('\n')) output.pop_back();
        EXPECT_EQ(output, c.expected) << c.xpath;
    }
    for (const auto& file : {one, none, all}) {
        // --noout only parses, so exit status 0 means the file is well-formed.
        EXPECT_EQ(RunXmllint("--noout " + ShellQuoted(file), output), 0) << output;
        EXPECT_TRUE(ReadFileBytes(file).starts_with(declaration));
    }
    // Attribute order as the readers of other programs expect it.
    const std::string text = ReadFileBytes(one);
    // The macro's attributes must come as macro_name, macro_type, play_times, delay_type,
    // delay_time, and an event's as desc, index, type, value, timestamp.
    EXPECT_NE(text.find("<macroinfo macro_name="), std::string::npos);
    EXPECT_NE(text.find("\" macro_type=\"2\" play_times=\"7\" delay_type=\"2\" delay_time=\"250\""),
              std::string::npos);
    EXPECT_NE(text.find("<item desc=\"↓  A\" index=\"0\" type=\"2\" value=\"65\" timestamp=\"1000\""),
              std::string::npos);
}

// Each case writes a hand-made document into a fresh store and lists what was added. The expected
// records take their macro_id from the store before comparing.
TEST_F(MacroFileTest, ImportReadsWhatTheDocumentSays) {
    struct ImportCase {
        const char* what;
        bool several;
        std::string xml;
        std::vector<MacroRecord> macros;                    // expected, macro_id left 0
        std::vector<std::vector<MacroEventRecord>> events;  // per macro
    };
    const std::string decl = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
    const std::string bom = "\xEF\xBB\xBF";
    // The reader is lenient: a leading byte-order mark or a missing declaration is accepted.
    // Missing or non-numeric numbers read 0, while +12 reads 12 and ' 7z' reads 7, and events come
    // back in index order. Only items directly under macroitems, or under the first record_item,
    // count. A macroitems before macroinfo is ignored. A file of the other layout adds one
    // nameless empty macro or nothing, without failing.
    const ImportCase cases[] = {
        {"index out of order is read back in index order",
         false,
         decl +
             "<macro><macroinfo macro_name='m' macro_type='3' play_times='2' delay_type='1' delay_time='0'/>"
             "<macroitems><item desc='b' index='1' type='1' value='5' timestamp='2'/>"
             "<item desc='a' index='0' type='9' value='-3' timestamp='1'/></macroitems></macro>",
         {{0, "m", 3, 2, 1, 0}},
         {{Event(0, 9, -3, 1, "a"), Event(1, 1, 5, 2, "b")}}},
        {"missing and non-numeric attributes read as 0",
         false,
         bom +
             "<macro>\n  <macroinfo macro_name=\"x\" macro_type=\"abc\" delay_type=\" 7z\"/>\n"
             "  <macroitems>\n    <item type=\"2\" value=\"+12\" index=\"-1\"/>\n  </macroitems>\n</macro>\n",
         {{0, "x", 0, 0, 7, 0}},
         {{Event(-1, 2, 12, 0, "")}}},
        {"macroitems before macroinfo is not seen",
         false,
         "<macro><macroitems><item desc='a' type='1'/></macroitems><macroinfo macro_name='late'/></macro>",
         {{0, "late", 0, 0, 0, 0}},
         {{}}},
        {"other elements are passed over",
         false,
         "<macro><x/><macroinfo macro_name='m'/><!-- c --><y><item/></y><macroitems><z/>"
         "<item desc='a' type='1'/></macroitems></macro>",
         {{0, "m", 0, 0, 0, 0}},
         {{Event(0, 1, 0, 0, "a")}}},
        {"a several-macro file read as one macro",
         false,
         "<macro><macro_item macro_name='a' macro_type='1'><record_item><item desc='e' "
         "type='1'/></record_item>"
         "</macro_item></macro>",
         {{0, "", 0, 0, 0, 0}},
         {{}}},
        {"a single-macro file read as several adds nothing",
         true,
         "<macro><macroinfo macro_name='m'/><macroitems><item desc='a'/></macroitems></macro>",
         {},
         {}},
        {"several macros, one without events, record_item after other children",
         true,
         "<macro><macro_item macro_name='a' play_times='4'><x/><record_item><item desc='e' index='0' "
         "type='1' "
         "value='10'/></record_item><record_item><item desc='ignored'/></record_item></macro_item>"
         "<junk/><macro_item macro_name='b'/></macro>",
         {{0, "a", 0, 4, 0, 0}, {0, "b", 0, 0, 0, 0}},
         {{Event(0, 1, 10, 0, "e")}, {}}},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigStore store;
        TempDir dir;
        ASSERT_TRUE(testing::OpenStore(store, dir.path()));
        const auto path = dir.Write("in.xml", c.xml);
        // several selects the several-macro reader; as the cases expect, a layout mismatch still
        // reports ok.
        const MacroImportResult result = c.several ? ImportMacros(store, path) : ImportMacro(store, path);
        ASSERT_TRUE(result.ok) << result.error;
        std::vector<MacroRecord> macros;
        store.ListMacros(macros);
        ASSERT_EQ(macros.size(), c.macros.size());
        ASSERT_EQ(result.added.size(), c.macros.size());
        for (std::size_t i = 0; i < macros.size(); ++i) {
            MacroRecord expected = c.macros[i];
            expected.macro_id = macros[i].macro_id;
            EXPECT_EQ(macros[i], expected);
            EXPECT_EQ(result.added[i], (ImportedMacro{macros[i].macro_id, expected.name}));
            EXPECT_EQ(Events(store, macros[i].macro_id), c.events[i]);
        }
    }
}

// 300 events with five types and distinct texts. Importing one file twice makes two separate
// macros, each holding all 300 events.
TEST_F(MacroFileTest, ImportingTwiceAddsTwoMacrosAndManyEventsAreAllStored) {
    std::vector<MacroEventRecord> events;
    for (int i = 0; i < 300; ++i)
        events.push_back(Event(i, 1 + i % 5, i, 5000 + i, std::to_string(i) + " ms"));
    const std::int32_t id = AddMacro(store_, "long", events);
    const auto path = folder_.path() / "long.xml";
    std::string error;
    ASSERT_TRUE(ExportMacro(store_, id, "long", path, error));
    const MacroImportResult first = ImportMacro(target_, path);
    const MacroImportResult second = ImportMacro(target_, path);
    ASSERT_TRUE(first.ok && second.ok);
    EXPECT_NE(first.added[0].macro_id, second.added[0].macro_id);
    EXPECT_EQ(Events(target_, first.added[0].macro_id), events);
    EXPECT_EQ(Events(target_, second.added[0].macro_id), events);
}

// Every bad input goes to both importers. Each must fail with a message, report no additions and
// leave the target dump unchanged.
TEST_F(MacroFileTest, RefusedFilesChangeNothing) {
    AddMacro(target_, "kept", SampleEvents());
    const auto good = folder_.path() / "good.xml";
    std::string error;
    ASSERT_TRUE(ExportMacros(target_, good, error));
    const std::string text = ReadFileBytes(good);
    const std::string before = TargetDump();

    struct RefusedCase {
        const char* what;
        std::filesystem::path path;
    };
    std::vector<RefusedCase> cases = {
        {"missing file", folder_.path() / "missing.xml"},
        {"a folder", folder_.path()},
        {"empty file", Write("empty.xml", "")},
        {"only whitespace", Write("blank.xml", " \r\n")},
        {"another root", Write("other.xml", "<profile><macro_item macro_name='x'/></profile>")},
        {"two roots", Write("two.xml", "<macro/><macro/>")},
        // Each file holds both layouts, so both imports meet the bad text.
        {"invalid UTF-8 in a name",
         Write("utf8.xml",
               "<macro><macroinfo macro_name='\xC3\x28'/><macro_item macro_name='\xC3\x28'/></macro>")},
        {"invalid UTF-8 in an event",
         Write("utf8e.xml",
               "<macro><macroinfo/><macroitems><item desc='\xFF'/></macroitems><macro_item>"
               "<record_item><item desc='\xFF'/></record_item></macro_item></macro>")},
    };
    // Every cut of a good file in the middle of its markup.
    const std::size_t body_end = text.rfind('>') + 1;
    // Cutting before the end of the last tag keeps every prefix incomplete markup; cut 0 is an
    // empty file.
    for (std::size_t cut = 0; cut < body_end; ++cut) {
        cases.push_back({"cut file", Write("cut" + std::to_string(cut) + ".xml", text.substr(0, cut))});
    }
    const auto large = Write("large.xml", "<macro/>");
    // resize_file pads the small document with zero bytes to one past kMaxXmlFileBytes, so only
    // its size can be the reason it is refused.
    std::filesystem::resize_file(large, kMaxXmlFileBytes + 1);
    cases.push_back({"larger than the limit", large});
    // A root user can read a file with no permission bits, so the unreadable case runs only for
    // other users.
    if (geteuid() != 0) {
        const auto locked = Write("locked.xml", text);
        std::filesystem::permissions(locked, std::filesystem::perms::none);
        cases.push_back({"unreadable", locked});
    }
    for (const RefusedCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + " " + c.path.filename().string());
        for (const MacroImportResult& result :
             {ImportMacro(target_, c.path), ImportMacros(target_, c.path)}) {
            EXPECT_FALSE(result.ok);
            EXPECT_FALSE(result.error.empty());
            EXPECT_TRUE(result.added.empty());
        }
        // Stops at the first case that changes the database, since every later comparison with the
        // same baseline would fail too.
        ASSERT_EQ(TargetDump(), before);
    }
}

// The trigger refuses the second macro's only event (value 666), so the first macro may already be
// in when the failure comes. The import must then undo everything, report nothing added, and leave
// the store usable.
TEST_F(MacroFileTest, StoreRefusalPartWayLeavesTheMacroListAsItWas) {
    AddMacro(target_, "kept", SampleEvents());
    AddMacro(store_, "first", SampleEvents());
    AddMacro(store_, "second", {Event(0, 1, 666, 0, "refused by the store")});
    const auto path = folder_.path() / "all.xml";
    std::string error;
    ASSERT_TRUE(ExportMacros(store_, path, error));
    const std::string database = target_.Path();
    // The store is closed while the trigger is added in SQL, then reopened on the same folder.
    ASSERT_TRUE(target_.Close());
    ASSERT_TRUE(testing::RunSql(database,
                                "CREATE TRIGGER refuse BEFORE INSERT ON t_macrorecord WHEN NEW.value = 666 "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END;"));
    ASSERT_TRUE(testing::OpenStore(target_, folder_.path() / "target"));
    const std::string before = TargetDump();

    const MacroImportResult result = ImportMacros(target_, path);
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(result.added.empty());
    EXPECT_EQ(TargetDump(), before);
    // The store works normally afterwards.
    EXPECT_GT(target_.AddMacro("later"), 0);
}

// Export fails with a message for an unknown id, for a folder as the target, and for a missing
// parent folder. A ConfigStore that was never opened refuses both export and import.
TEST_F(MacroFileTest, ExportRefusalsAndClosedStore) {
    std::string error;
    EXPECT_FALSE(ExportMacro(store_, 42, "none", folder_.path() / "x.xml", error));
    EXPECT_FALSE(error.empty());
    const std::int32_t id = AddMacro(store_, "m", {});
    EXPECT_FALSE(ExportMacro(store_, id, "m", folder_.path(), error));  // a folder cannot be written
    EXPECT_FALSE(ExportMacros(store_, folder_.path() / "no-such-folder" / "x.xml", error));
    EXPECT_FALSE(error.empty());

    ConfigStore closed;
    EXPECT_FALSE(ExportMacros(closed, folder_.path() / "closed.xml", error));
    ASSERT_TRUE(ExportMacros(store_, folder_.path() / "all.xml", error));
    const MacroImportResult result = ImportMacros(closed, folder_.path() / "all.xml");
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
}

// 200000 nested <n> elements wrap one item. The import must succeed and keep only the two items
// that are direct children of macroitems, in order.
TEST_F(MacroFileTest, DeeplyNestedDocumentIsReadWithoutTrouble) {
    constexpr int kDepth = 200000;
    std::string xml = "<macro><macroinfo macro_name='deep'/><macroitems><item desc='a' type='1'/>";
    for (int i = 0; i < kDepth; ++i) xml += "<n>";
    xml += "<item desc='nested'/>";
    for (int i = 0; i < kDepth; ++i) xml += "</n>";
    xml += "<item desc='b' type='1'/></macroitems></macro>";
    const MacroImportResult result = ImportMacro(target_, Write("deep.xml", xml));
    ASSERT_TRUE(result.ok) << result.error;
    const auto events = Events(target_, result.added[0].macro_id);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].desc, "a");
    EXPECT_EQ(events[1].desc, "b");
}

}  // namespace
}  // namespace tarnwick
