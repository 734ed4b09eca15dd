// The udev rules written at build time: every USB identity of the shipped catalogue has its
// hidraw rule with the seat tag, and the rules grant nothing beyond those identities.
#include "catalog/udev_rules.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <utility>

#include "catalog/device_catalog.h"
#include "platform/user_folders.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using Identity = std::pair<unsigned, unsigned>;

// The identities the rule lines of `text` grant; every non-comment line must be such a rule.
std::set<Identity> GrantedIdentities(const std::string& text, std::vector<std::string>& strays) {
    // The pattern must match the whole line: ids are exactly four lowercase hex digits and the
    // rule ends with the uaccess tag. Any other non-comment line counts as a stray.
    static const std::regex kRule(
        R"re(^SUBSYSTEM=="hidraw", ATTRS\{idVendor\}=="([0-9a-f]{4})", ATTRS\{idProduct\}=="([0-9a-f]{4})", TAG\+="uaccess"$)re");
    std::set<Identity> granted;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::smatch match;
        if (!std::regex_match(line, match, kRule)) {
            strays.push_back(line);
            continue;
        }
        // Both ids are parsed as hex so the result compares numerically with the catalogue's vid
        // and pid.
        granted.insert({std::stoul(match[1].str(), nullptr, 16), std::stoul(match[2].str(), nullptr, 16)});
    }
    return granted;
}

// Kept as a set, so modes that share a vid and pid collapse into one identity.
std::set<Identity> CatalogueIdentities(const DeviceCatalog& catalog) {
    std::set<Identity> identities;
    for (const DeviceEntry& mode : catalog.modes()) identities.insert({mode.vid, mode.pid});
    return identities;
}

TEST(UdevRules, TheBuiltRulesCoverEveryShippedIdentityAndNothingElse) {
    const auto data = testing::SourceDir() / "data";
    DeviceCatalog catalog;
    catalog.Load(data, data / "skins", nullptr);
    ASSERT_FALSE(catalog.modes().empty());

    // The tests run beside the programs, where the build wrote the rules.
    std::ifstream file(ExecutableFolder() / kUdevRulesFolder / kUdevRulesFileName);
    ASSERT_TRUE(file) << "no built rules beside " << ExecutableFolder();
    std::stringstream built;
    built << file.rdbuf();
    std::vector<std::string> strays;
    // Set equality checks both ways: every shipped identity has a rule, and no rule grants an
    // extra one.
    EXPECT_EQ(GrantedIdentities(built.str(), strays), CatalogueIdentities(catalog));
    // The streamed message is evaluated only when the check fails, so front() never runs on an
    // empty vector.
    EXPECT_TRUE(strays.empty()) << strays.front();
    // The exact file text must match what UdevRulesText makes from the current catalogue.
    EXPECT_EQ(built.str(), UdevRulesText(catalog)) << "the built rules are older than config.xml";
}

TEST(UdevRules, OneRulePerIdentityEvenWhenModelsShareAReceiver) {
    testing::TempDir dir;
    // The receiver appears as 0x1a2b/0x0100 and 1a2b/100, and the cable as 1A2B/0x0042. All are
    // read as hex, giving only two identities.
    dir.Write("config.xml", R"(<config><device>
        <mouse name="One" device_type="1"><mode value="0" desc="Cable" vid="1A2B" pid="0x0042"/>
            <mode value="1" desc="Receiver" vid="0x1a2b" pid="0x0100"/></mouse>
        <mouse name="Two" device_type="2"><mode value="1" desc="Receiver" vid="1a2b" pid="100"/></mouse>
        </device></config>)");
    DeviceCatalog catalog;
    catalog.Load(dir.path(), dir.path() / "skins", nullptr);
    const std::string text = UdevRulesText(catalog);
    std::vector<std::string> strays;
    EXPECT_EQ(GrantedIdentities(text, strays), (std::set<Identity>{{0x1A2B, 0x0042}, {0x1A2B, 0x0100}}));
    EXPECT_TRUE(strays.empty());
    // Counting SUBSYSTEM occurrences catches a duplicated rule that the set comparison would hide.
    std::size_t rules = 0;
    for (std::size_t at = text.find("SUBSYSTEM"); at != std::string::npos;
         at = text.find("SUBSYSTEM", at + 1))
        ++rules;
    EXPECT_EQ(rules, 2u);
    // A shared identity gets one comment line listing each model with its mode description.
    EXPECT_NE(text.find("# One (Receiver), Two (Receiver)\n"), std::string::npos) << text;

    // A catalogue loaded from a folder that does not exist yields text with no rule lines.
    DeviceCatalog empty;
    empty.Load(dir.path() / "none", dir.path() / "skins", nullptr);
    strays.clear();
    EXPECT_TRUE(GrantedIdentities(UdevRulesText(empty), strays).empty());
}

}  // namespace
}  // namespace tarnwick
