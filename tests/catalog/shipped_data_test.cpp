// Checks every data file the program ships: each catalogue model has a readable description
// whose texts exist in every shipped language.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/language_table.h"
#include "app/text_ids.h"
#include "base/number_text.h"
#include "catalog/device_catalog.h"
#include "catalog/device_description.h"
#include "store/config_store.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

// Loads the real data folder from the source tree and then each catalogue model's description in
// turn.
TEST(ShippedData, EveryModelHasACompleteDescription) {
    const auto data = testing::SourceDir() / "data";
    DeviceCatalog catalog;
    catalog.Load(data, data / "skins", nullptr);
    ASSERT_FALSE(catalog.models().empty());

    // The store writes into a fresh temporary folder with its db subfolder, so switching stores
    // per model leaves the source tree untouched.
    testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "db");
    ConfigStore store;
    store.SetDataFolder(dir.path().string());
    for (const DeviceEntry& model : catalog.models()) {
        SCOPED_TRACE(model.name);
        DeviceDescription description;
        const DescriptionLoad found = description.Load(catalog, model.device_type, data, store, Variant::A);
        EXPECT_TRUE(found.file_read && found.picture && found.menu && found.custom && found.firmware &&
                    found.keys && found.lights);
        EXPECT_FALSE(description.buttons().empty());
        EXPECT_TRUE(description.DefaultReportRate().has_value());
        for (const DescriptionButton& button : description.buttons()) {
            // A button's name and func_desc each hold a number. Its leading integer must be a
            // known text id with non-empty text in each listed language table.
            for (const std::string& number : {button.name, button.func_desc}) {
                const int id = ParseLeadingInt(number);
                EXPECT_NE(std::find(std::begin(text::kAllTextIds), std::end(text::kAllTextIds), id),
                          std::end(text::kAllTextIds))
                    << number;
                for (int lcid : {1033, 2052})
                    EXPECT_FALSE(LanguageTable(data, lcid).Text(id).empty()) << number;
            }
        }
    }
    for (const DeviceEntry& mode : catalog.modes()) {
        EXPECT_EQ(mode.vid, 0x1209u) << "made-up identities stay in the test vendor range";
        EXPECT_EQ(mode.dev_id.size(), 4u);
    }
}

}  // namespace
}  // namespace tarnwick
