/*
 * Tests DeviceCatalog::Load on config.xml. Each mouse element yields a model entry plus one entry
 * per mode element, and each mode is registered as an identity after the registry is cleared once.
 * The software section and its children are found by forward-only lookups, so element order
 * matters. Broken or missing files give an empty catalogue, and LoadDeviceCatalog also reports
 * why. FindModel looks models up by type, and ReadStartupConfig reads the languages and caption.
 */
#include "catalog/device_catalog.h"

#include <gtest/gtest.h>

#include "catalog/supported_identity.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::TempDir;

// Records what Load registers, and counts clears to show that Load clears the registry once before
// registering.
class RecordingRegistry : public IdentityRegistry {
  public:
    void ClearIdentities() override {
        identities.clear();
        ++clears;
    }
    void RegisterIdentity(const SupportedIdentity& identity) override { identities.push_back(identity); }
    std::vector<SupportedIdentity> identities;
    int clears = 0;
};

// Writes xml as config.xml in dir and loads it with skins/dark as the skin folder; registry may be
// null.
DeviceCatalog LoadText(const TempDir& dir, const std::string& xml, RecordingRegistry* registry = nullptr) {
    dir.Write("config.xml", xml);
    DeviceCatalog catalog;
    catalog.Load(dir.path(), dir.path() / "skins" / "dark", registry);
    return catalog;
}

TEST(DeviceCatalog, ShippedFileListsModelsModesAndSoftware) {
    DeviceCatalog catalog;
    RecordingRegistry registry;
    catalog.Load(testing::SourceDir() / "data", "/skin", &registry);
    ASSERT_GE(catalog.models().size(), 3u);
    // The shipped file lists twice as many modes as models, and one identity is registered per
    // mode.
    EXPECT_EQ(catalog.modes().size(), 2 * catalog.models().size());
    EXPECT_EQ(registry.identities.size(), catalog.modes().size());
    EXPECT_FALSE(catalog.software().version.empty());
    EXPECT_FALSE(catalog.software().upgrade.empty());
    bool has_high_type = false;
    for (const DeviceEntry& model : catalog.models()) has_high_type |= model.device_type > 200;
    EXPECT_TRUE(has_high_type);
    // Image paths are built under the skin folder's device/ subfolder.
    EXPECT_EQ(catalog.models().front().image, "/skin/device/tarnwick_m1.png");
}

TEST(DeviceCatalog, ModesCarryTheirModelAndOwnFields) {
    TempDir dir;
    RecordingRegistry registry;
    const DeviceCatalog catalog = LoadText(dir, R"(<config><device>
        <mouse name="M" device_type="7" device_attr="m" image="m.png">
          <mode value="0" vid="0x1A2B" pid="1a2c" dev_id="AB12" desc="cable" hid_interface="2"/>
          <mode value="1" vid="1A2B" pid="0X1A2D"/>
        </mouse></device></config>)",
                                           &registry);
    ASSERT_EQ(catalog.modes().size(), 2u);
    const DeviceEntry& cable = catalog.modes()[0];
    const DeviceEntry& receiver = catalog.modes()[1];
    EXPECT_EQ(cable.name, "M");
    EXPECT_EQ(cable.device_type, 7);
    // vid and pid are read as hex, with or without 0x, in either case.
    EXPECT_EQ(cable.vid, 0x1A2Bu);
    EXPECT_EQ(cable.pid, 0x1A2Cu);
    EXPECT_EQ(receiver.vid, 0x1A2Bu);
    EXPECT_EQ(receiver.pid, 0x1A2Du);
    EXPECT_EQ(receiver.mode, 1);
    EXPECT_EQ(receiver.dev_id, "") << "dev_id is not inherited from the previous mode";
    EXPECT_EQ(receiver.desc, "");
    // The model entry keeps mode 0 and no dev_id; mode fields are set only on the mode entries.
    EXPECT_EQ(catalog.models()[0].mode, 0);
    EXPECT_EQ(catalog.models()[0].dev_id, "");
    ASSERT_EQ(registry.identities.size(), 2u);
    EXPECT_EQ(registry.identities[1].mode, 1);
    EXPECT_EQ(registry.identities[0].dev_id, "AB12");
    EXPECT_EQ(registry.clears, 1);
}

TEST(DeviceCatalog, LookupsOnlyMoveForward) {
    TempDir dir;
    const DeviceCatalog before = LoadText(dir, R"(<config>
        <software caption="X" version="9"><website url="w"/></software>
        <device><mouse name="M" device_type="1"/></device></config>)");
    EXPECT_EQ(before.models().size(), 1u);
    // software comes before device here, and its lookup starts after device, so it is missed.
    EXPECT_EQ(before.software().version, "") << "software before device is not found";

    // website is read first, so placed last it is found, and everything before it is lost.
    const DeviceCatalog late_website = LoadText(dir, R"(<config><device/>
        <software version="2"><feedback url="f"/><upgrade url="u"/><website url="w"/><qa url="q"/></software></config>)");
    EXPECT_EQ(late_website.software().version, "2");
    EXPECT_EQ(late_website.software().website, "w");
    EXPECT_EQ(late_website.software().feedback, "");
    EXPECT_EQ(late_website.software().qa, "q");
    EXPECT_EQ(late_website.software().upgrade, "");

    // In document order every child is found, including the pubkey on upgrade.
    const DeviceCatalog in_order = LoadText(dir, R"(<config><device/>
        <software version="3"><website url="w"/><feedback url="f"/><qa url="q"/><upgrade url="u" pubkey="k"/></software></config>)");
    EXPECT_EQ(in_order.software().feedback, "f");
    EXPECT_EQ(in_order.software().upgrade, "u");
    EXPECT_EQ(in_order.software().upgrade_pubkey, "k");
}

TEST(DeviceCatalog, BrokenFilesGiveAnEmptyCatalogue) {
    const char* files[] = {"", "not xml at all", "<config><device><mouse name=\"M\"", "<other/>",
                           "\xFF\xFE\x00\x01garbage"};
    for (const char* content : files) {
        TempDir dir;
        RecordingRegistry registry;
        // The leftover entry shows that Load clears the registry even when the file is unusable.
        registry.identities.push_back({});
        const DeviceCatalog catalog = LoadText(dir, content, &registry);
        EXPECT_TRUE(catalog.models().empty()) << content;
        EXPECT_TRUE(catalog.software().version.empty()) << content;
        EXPECT_TRUE(registry.identities.empty()) << content;
    }
    DeviceCatalog missing;
    missing.Load("/nonexistent/folder", "/skin", nullptr);
    EXPECT_TRUE(missing.modes().empty());
}

// The reason a front end shows when config.xml cannot serve; a fault in the file names its line.
TEST(DeviceCatalog, LoadSaysWhyTheFileCannotServe) {
    struct Case {
        const char* content;  // null: no file
        const char* error;    // expected start of the reason; empty: usable
    };
    const Case cases[] = {
        {nullptr, "config.xml: file not found"},
        {"", "config.xml: file is empty"},
        {"<config>\n<device>\n<mouse name=\"M\" device_type=\"1\">\n</device>\n</config>",
         "config.xml, line 4: not well-formed XML"},
        {"<other/>", "config.xml: the top element is not <config>"},
        {"<config><device/></config>", "config.xml in "},
        {"<config><device><mouse name=\"M\" device_type=\"1\"/></device></config>", ""},
    };
    for (const Case& row : cases) {
        TempDir dir;
        if (row.content) dir.Write("config.xml", row.content);
        const CatalogLoad load = LoadDeviceCatalog(dir.path(), dir.path() / "skins");
        const std::string expected = row.error;
        EXPECT_EQ(load.ok(), expected.empty()) << load.error;
        EXPECT_EQ(load.error.substr(0, expected.size()), expected) << load.error;
        if (expected == "config.xml in ") {
            EXPECT_NE(load.error.find("lists no supported model"), std::string::npos);
        }
        // Any failure leaves the catalogue empty; the usable row keeps its one model.
        EXPECT_EQ(load.catalog.models().size(), expected.empty() ? 1u : 0u) << load.error;
    }
}

// Two models share type 5, so FindModel returns the first in file order, and null for a type no
// model has.
TEST(DeviceCatalog, FindModelTakesTheFirstMatch) {
    TempDir dir;
    const DeviceCatalog catalog = LoadText(dir, R"(<config><device>
        <mouse name="A" device_type="5"/><mouse name="B" device_type="5"/></device></config>)");
    ASSERT_NE(catalog.FindModel(5), nullptr);
    EXPECT_EQ(catalog.FindModel(5)->name, "A");
    EXPECT_EQ(catalog.FindModel(6), nullptr);
}

TEST(StartupConfig, ReadsLanguagesAndCaption) {
    TempDir dir;
    dir.Write("config.xml",
              R"(<config><language.info default_lan="1033"><lan value="2052"/><lan value="1033"/>
        </language.info><device/><software caption="Tarnwick"/></config>)");
    const StartupConfig config = ReadStartupConfig(dir.path());
    EXPECT_EQ(config.languages, (std::set<int>{1033, 2052}));
    EXPECT_EQ(config.default_lan, 1033);
    EXPECT_EQ(config.caption, "Tarnwick");

    // Here software precedes language.info, so its caption is missed, yet with no language.info at
    // all the software caption is found.
    dir.Write(
        "config.xml",
        R"(<config><software caption="Early"/><language.info><lan value="1033"/></language.info></config>)");
    const StartupConfig early = ReadStartupConfig(dir.path());
    EXPECT_EQ(early.languages, (std::set<int>{1033}));
    EXPECT_FALSE(early.has_caption) << "software before language.info is not found";

    dir.Write("config.xml", R"(<config><software caption="OnlyCaption"/></config>)");
    EXPECT_EQ(ReadStartupConfig(dir.path()).caption, "OnlyCaption");
    // A folder with no config.xml gives no caption.
    EXPECT_FALSE(ReadStartupConfig(dir.path() / "missing").has_caption);
}

}  // namespace
}  // namespace tarnwick
