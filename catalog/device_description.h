// The selected model's description file "<program folder>/device/<model>.xml": picture,
// pages and options, buttons with their factory functions, lighting zones, and the
// defaults written into a profile. Owned by the main window; loaded on the thread that
// selects the device (window or device worker), read by the pages on the window thread
// only after a load has finished.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/variant.h"
#include "store/key_function.h"

namespace tarnwick {

class ConfigStore;
class DeviceCatalog;

inline constexpr int kLightZoneCount = 6;

// "#RRGGBB" (any first character, up to six hex digits) as the colour number B<<16 | G<<8 | R.
std::uint32_t ParseColourText(std::string_view text);

struct DescriptionButton {
    std::string name;  // language text number of the button's name, as text
    int key_value = 0;
    int direction = 0;
    int x1 = 0;
    int x2 = 0;
    int y = 0;
    std::string func_desc;  // language text number of the factory function's description
};

// What a load found; the window lays out exactly the parts that were found.
struct DescriptionLoad {
    bool model_found = false;  // the device type has a catalogue model
    bool store_opened = false;
    bool file_read = false;
    bool picture = false;
    bool menu = false;
    bool custom = false;
    bool firmware = false;
    bool keys = false;
    bool lights = false;
};

class DeviceDescription {
  public:
    // Selects the model of `device_type`, switches the store to its database and reads its
    // description. Values the file does not set keep what they were.
    DescriptionLoad Load(const DeviceCatalog& catalog, int device_type,
                         const std::filesystem::path& program_folder, ConfigStore& store, Variant variant);

    // Writes the file's defaults into the store's active profile; with `dpi_only` only the DPI
    // stages. Returns the report-rate default when one was written (for the highest-rate
    // indicator).
    std::optional<int> WriteDefaults(bool dpi_only, ConfigStore& store, Variant variant) const;
    // The `report_rate` `default_value` read from the file now; nothing when absent.
    std::optional<int> DefaultReportRate() const;

    const std::string& device_name() const { return device_name_; }
    const std::string& model_name() const { return model_name_; }
    const std::string& picture() const { return picture_; }  // "device/<mouse_img>" in the skin folder
    bool lighting_page() const { return lighting_page_; }
    bool show_dpi_tips() const { return show_dpi_tips_; }
    bool show_save_tips() const { return show_save_tips_; }
    bool show_lod() const { return show_lod_; }
    bool show_sensor() const { return show_sensor_; }
    const std::string& firmware_url() const { return firmware_url_; }
    const std::vector<DescriptionButton>& buttons() const { return buttons_; }
    // One factory KeyFunction per button, in file order (the ButtonDefault list).
    const std::vector<KeyFunction>& button_defaults() const { return button_defaults_; }
    bool light_zone(int zone) const { return zone >= 1 && zone <= kLightZoneCount && light_zones_[zone - 1]; }
    std::filesystem::path file() const { return file_; }

  private:
    void ReadButtons(class XmlCursor& xml);

    std::string device_name_;
    std::string model_name_;
    std::filesystem::path file_;
    std::string picture_;
    bool lighting_page_ = true;
    bool show_dpi_tips_ = true;
    bool show_save_tips_ = true;
    bool show_lod_ = true;
    bool show_sensor_ = true;
    std::string firmware_url_;
    std::vector<DescriptionButton> buttons_;
    std::vector<KeyFunction> button_defaults_;
    std::array<bool, kLightZoneCount> light_zones_{};
};

}  // namespace tarnwick
