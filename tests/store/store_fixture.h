// Test fixture: an independent ConfigStore on a fresh data folder with its "db" subfolder.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "raw_db.h"
#include "store/config_store.h"
#include "support/temp_dir.h"

namespace tarnwick::testing {

inline constexpr const char* kModel = "M100";
// "鼠标配置" (mouse configuration).
inline constexpr const char* kChineseName = "\xE9\xBC\xA0\xE6\xA0\x87\xE9\x85\x8D\xE7\xBD\xAE";

class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_.path() / "db");
        store_.SetDataFolder(Folder());
    }

    // The data folder with its trailing '/', as the program hands it over.
    std::string Folder() const { return dir_.path().string() + "/"; }
    std::string DbPath(const std::string& model = kModel) const {
        return (dir_.path() / "db" / (model + "_data.db")).string();
    }
    void Open() { ASSERT_TRUE(store_.OpenForDevice(kModel)); }
    // Bytes 24..27 of the file header: the change counter, moved once per committed transaction.
    std::uint32_t ChangeCounter() const {
        const std::string bytes = ReadFileBytes(DbPath());
        std::uint32_t counter = 0;
        for (int i = 24; i < 28; ++i) counter = (counter << 8) | static_cast<unsigned char>(bytes.at(i));
        return counter;
    }

    TempDir dir_;
    ConfigStore store_;
};

}  // namespace tarnwick::testing
