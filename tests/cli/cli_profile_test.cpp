// tarnwick-cli profile and macro commands: switching, export then import, creation output.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "cli_runner.h"

namespace tarnwick::testing {
namespace {

using CliProfileTest = CliFixture;

// Profile 1 gets a 250 Hz rate and a disabled button 1 first, so switching can be seen to replace
// both on the mouse with profile 2's own values rather than leave profile 1's in place.
TEST_F(CliProfileTest, SwitchingWritesTheOtherProfileToTheMouse) {
    ASSERT_EQ(Run({"set", "report-rate", "250"}).status, 0);
    ASSERT_EQ(Run({"button", "1", "disable"}).status, 0);
    const CliRun run = Run({"profile", "switch", "2"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.Has("\"id\":2,\"name\":\"Profile 2\"")) << run.out;
    EXPECT_TRUE(run.Has("\"active\":true")) << run.out;
    EXPECT_EQ(Mouse().report_rate, 0x01);  // profile 2 keeps the description's 1000 Hz
    // Button 1's key entry must show profile 2's bytes, not the disabled entry written into
    // profile 1 two commands earlier.
    EXPECT_EQ(KeyEntry(1), (std::vector<int>{0x10, 0x02, 0x00}));

    const CliRun list = Run({"profile", "list"});
    // The whole list entry is matched, so member order and a shown_name that differs from name by
    // a doubled space are both part of the expectation.
    EXPECT_TRUE(list.Has("{\"id\":2,\"name\":\"Profile 2\",\"shown_name\":\"Profile  2\",\"active\":true}"))
        << list.out;
    // Switching back must resend profile 1's stored values: 0x04 is the code that set report-rate
    // 250 produces, and button 1 returns to its disabled entry.
    ASSERT_EQ(Run({"profile", "switch", "1"}).status, 0);
    EXPECT_EQ(Mouse().report_rate, 0x04);
    EXPECT_EQ(KeyEntry(1), (std::vector<int>{0x60, 0x00, 0x00}));
}

// Both a DPI stage and a button are changed before export and overwritten afterwards, so only the
// import can bring the saved values back.
TEST_F(CliProfileTest, ExportThenImportRestoresTheProfileAndSendsIt) {
    ASSERT_EQ(Run({"set", "dpi-stage", "1", "2000"}).status, 0);
    ASSERT_EQ(Run({"button", "2", "media", "6"}).status, 0);
    // The import reports the profile as "Saved", the stem of this file name.
    const auto file = temp_.path() / "Saved.xml";
    const CliRun exported = Run({"profile", "export", "1", file.string()});
    ASSERT_EQ(exported.status, 0) << exported.err;
    ASSERT_TRUE(std::filesystem::exists(file));

    // Stage 1 moves to 4000 and the buttons are reset, so the checks after import fail unless the
    // file's 2000 DPI and media binding are really restored.
    ASSERT_EQ(Run({"set", "dpi-stage", "1", "4000"}).status, 0);
    ASSERT_EQ(Run({"button", "reset-all"}).status, 0);
    const CliRun imported = Run({"profile", "import", file.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(imported.Has("\"name\":\"Saved\"")) << imported.out;
    EXPECT_TRUE(imported.Has("{\"stage\":1,\"dpi\":2000")) << imported.out;
    // 2000 / 50 = 40, in line with 400 DPI giving raw 8 and 10000 giving raw 200 on the same
    // sensor.
    EXPECT_EQ(Mouse().dpi_raw_x[1], 40);  // 2000 DPI on sensor 0x11
    EXPECT_EQ(KeyEntry(2), (std::vector<int>{0x80, 0xE9, 0x00}));
}

// Profile 1 exported, with `from` replaced by `to` in the file's text.
class CliProfileFileTest : public CliFixture {
  protected:
    // The check uses EXPECT rather than ASSERT, so a missing `from` records a failure but still
    // returns a file, left unedited.
    std::filesystem::path EditedExport(const std::string& from, const std::string& to) {
        const auto file = temp_.path() / "Edited.xml";
        EXPECT_EQ(Run({"profile", "export", "1", file.string()}).status, 0);
        std::ifstream in(file, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        std::string edited = text.str();
        const std::size_t at = edited.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        // Only the first match is replaced; the result overwrites Edited.xml in the scratch
        // folder.
        if (at != std::string::npos) edited.replace(at, from.size(), to);
        return temp_.Write("Edited.xml", edited);
    }
};

// "set sleep 60" is written as sleep_light 6 (seconds in tens, as 300 gives 30 units); the edited
// 0 is refused, and the mouse and the profile list must look as they did before the import.
TEST_F(CliProfileFileTest, AFileWithAValueThePagesRefuseChangesNeitherTheStoreNorTheMouse) {
    ASSERT_EQ(Run({"set", "sleep", "60"}).status, 0);
    const auto file = EditedExport("<sleep_light value=\"6\"", "<sleep_light value=\"0\"");
    // A snapshot taken before the import, so the comparisons below catch any partial write to the
    // mouse.
    const sim::SimMouseState mouse = Mouse();
    const CliRun imported = Run({"profile", "import", file.string()});
    EXPECT_NE(imported.status, 0);
    EXPECT_NE(imported.err.find("sleep_light \"0\""), std::string::npos) << imported.err;
    EXPECT_EQ(Mouse().sleep_time, mouse.sleep_time);
    EXPECT_EQ(Mouse().key_table, mouse.key_table);
    EXPECT_EQ(Mouse().dpi_raw_x, mouse.dpi_raw_x);
    const CliRun list = Run({"profile", "list"});
    // The refused file must not have added or renamed a profile; profile 1 keeps its name.
    EXPECT_TRUE(list.Has("\"name\":\"Profile 1\"")) << list.out;
}

// The exported rate code 4 (250 Hz) is edited to 64, which the tool reports as 8000 Hz; the import
// still succeeds, says so, and the mouse ends on code 0x01.
TEST_F(CliProfileFileTest, AReportRateTheMouseDoesNotOfferIsReplacedAndSaid) {
    ASSERT_EQ(Run({"set", "report-rate", "250"}).status, 0);
    const auto file = EditedExport("<report_rate value=\"4\"", "<report_rate value=\"64\"");
    const CliRun imported = Run({"profile", "import", file.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(imported.Has("8000 Hz is not offered")) << imported.out;
    EXPECT_EQ(Mouse().report_rate, 0x01);
}

TEST_F(CliProfileFileTest, ExportToAPipeIsRefusedAndThePipeStays) {
    // A read fills the store and "macro new" creates macro 1, so both exports have something to
    // write and fail only because of the target.
    ASSERT_EQ(Run({"read"}).status, 0);
    ASSERT_EQ(Run({"macro", "new"}).status, 0);
    const auto fifo = temp_.path() / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // With no writer attached, a read returns 0 here instead of blocking.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);  // a wrong write cannot block
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"macro", "export", "1", fifo.string()},
          std::vector<std::string>{"profile", "export", "1", fifo.string()}}) {
        // Failures are tagged "macro" or "profile", from the first argument.
        SCOPED_TRACE(args[0]);
        EXPECT_NE(Run(args).status, 0);
        // The export must not have replaced the pipe with a regular file.
        EXPECT_TRUE(std::filesystem::is_fifo(fifo));
        char byte = 0;
        // A return above 0 would mean the command wrote into the pipe; 0 (no writer) or -1
        // (nothing to read) both pass.
        EXPECT_LE(read(reader, &byte, 1), 0);
    }
    close(reader);
}

// Ids count up across commands: new gives 1, importing its export gives 2, import-all of both
// gives 3 and 4, and the last new gives 5.
TEST_F(CliProfileTest, MacroNewExportImportPrintTheirIds) {
    ASSERT_EQ(Run({"read"}).status, 0);
    const CliRun created = Run({"macro", "new"});
    ASSERT_EQ(created.status, 0) << created.err;
    EXPECT_EQ(created.out, "{\"macro_id\":1,\"name\":\"Custom 1\"}\n");

    const auto file = temp_.path() / "one.xml";
    ASSERT_EQ(Run({"macro", "export", "1", file.string()}).status, 0);
    const CliRun imported = Run({"macro", "import", file.string()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    EXPECT_TRUE(imported.Has("\"macro_id\":2")) << imported.out;

    const auto all = temp_.path() / "all.xml";
    ASSERT_EQ(Run({"macro", "export-all", all.string()}).status, 0);
    const CliRun both = Run({"macro", "import-all", all.string()});
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_TRUE(both.Has("{\"macro_id\":3,")) << both.out;
    EXPECT_TRUE(both.Has("{\"macro_id\":4,")) << both.out;

    // A store-only command needs no device; without --json it prints text for people.
    const CliRun text = Run({"macro", "new"}, false);
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_EQ(text.out, "macro_id: 5\nname: Custom 5\n");
}

TEST_F(CliProfileTest, RenamingAMacroRenamesTheButtonsThatPlayIt) {
    ASSERT_EQ(Run({"read"}).status, 0);
    ASSERT_EQ(Run({"macro", "new"}).status, 0);
    ASSERT_EQ(Run({"button", "3", "macro", "1"}).status, 0);
    const CliRun renamed = Run({"macro", "rename", "1", "Burst"});
    ASSERT_EQ(renamed.status, 0) << renamed.err;
    EXPECT_TRUE(renamed.Has("\"buttons_renamed\":[3]")) << renamed.out;
    EXPECT_TRUE(Run({"show"}).Has("\"function\":\"Burst\",\"group\":4"));
    // An empty name is refused with exit status 4.
    EXPECT_EQ(Run({"macro", "rename", "1", ""}).status, 4);
}

}  // namespace
}  // namespace tarnwick::testing

namespace tarnwick::testing {
namespace {

// Deleting macro 1 empties the macro list but leaves button 3 bound, still labelled "Custom 1"
// with value 1.
TEST_F(CliProfileTest, DeletingAMacroLeavesTheButtonAndShowReadsAnyProfile) {
    ASSERT_EQ(Run({"read"}).status, 0);
    ASSERT_EQ(Run({"macro", "new"}).status, 0);
    ASSERT_EQ(Run({"button", "3", "macro", "1"}).status, 0);
    const CliRun deleted = Run({"macro", "delete", "1"});
    ASSERT_EQ(deleted.status, 0) << deleted.err;
    EXPECT_EQ(deleted.out, "{\"deleted\":1}\n");
    const CliRun shown = Run({"show"});
    EXPECT_TRUE(shown.Has("\"macros\":[]")) << shown.out;
    EXPECT_TRUE(shown.Has("\"function\":\"Custom 1\",\"group\":4,\"value\":1")) << shown.out;

    // Profile 2 has none of profile 1's assignments.
    const CliRun other = Run({"show", "--profile", "2"});
    ASSERT_EQ(other.status, 0) << other.err;
    EXPECT_TRUE(other.Has("\"profile\":{\"id\":2,")) << other.out;
    EXPECT_FALSE(other.Has("\"group\":4")) << other.out;
    // A profile id the store does not have ends with exit status 2.
    EXPECT_EQ(Run({"show", "--profile", "7"}).status, 2);
}

}  // namespace
}  // namespace tarnwick::testing
