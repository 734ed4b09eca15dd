// The default setting rows of a new profile. Variant B wakes on movement and has five DPI stages.
#include "store/default_settings.h"

#include "base/number_text.h"

namespace tarnwick {

namespace {

// The text stored under "version", the only row whose value does not come from DecimalText.
constexpr const char* kSettingsVersion = "1.0.1";

// The three settings whose defaults differ between variants; every other row is the same for both.
struct VariantValues {
    int move_wakeup;
    int dpi_flag;
    int dpi_count;
};

constexpr VariantValues kVariantA{0, 6, 6};
// Variant B turns move_wakeup on and uses 5 where A uses 6 for dpi_flag and dpi_count.
constexpr VariantValues kVariantB{1, 5, 5};

// The key view is stored as it is, so it must outlive the row; every key passed here is a string
// literal.
DefaultSetting Number(std::string_view key, long long value) {
    return {key, DecimalText(value)};
}

}  // namespace

// std::array aggregate initialisation pads missing entries with empty rows, so a row added here
// must also raise kDefaultSettingCount. Too many rows fails to compile. The rgb rows run to group
// 8, while the value rows stop at group 7.
std::array<DefaultSetting, kDefaultSettingCount> DefaultSettings(Variant variant) {
    // Any variant other than B gets A's values.
    const VariantValues& v = variant == Variant::B ? kVariantB : kVariantA;
    return {{
        {"version", kSettingsVersion},
        Number("sleep_light", 1),
        Number("move_wakeup", v.move_wakeup),
        Number("move_closelight", 1),
        Number("liftoff_height", 1),
        Number("report_rate", 2),
        Number("report_rate_wireless", 1),
        Number("report_count", 4),
        Number("report_flag", 127),
        Number("button_respondtime", 8),
        Number("sensor_flag", 53),
        Number("scroll_flag", 1),
        Number("e-sports_flag", 0),
        Number("leftbtn_lock", 1),
        Number("dpi_flag", v.dpi_flag),
        Number("dpi_index", 1),
        Number("dpi_count", v.dpi_count),
        Number("dpi_group0_value", 800),
        Number("dpi_group1_value", 1600),
        Number("dpi_group2_value", 2400),
        Number("dpi_group3_value", 3200),
        Number("dpi_group4_value", 6400),
        Number("dpi_group5_value", 26000),
        Number("dpi_group6_value", 26000),
        Number("dpi_group7_value", 0),
        Number("dpi_group0_rgb", 0xFF),
        Number("dpi_group1_rgb", 0xFF0000),
        Number("dpi_group2_rgb", 0xFF00),
        Number("dpi_group3_rgb", 0xFFFF),
        Number("dpi_group4_rgb", 0xFF00FF),
        Number("dpi_group5_rgb", 0xFFFF00),
        Number("dpi_group6_rgb", 0xFF01FF),
        Number("dpi_group7_rgb", 0xFFFFFF),
        Number("dpi_group8_rgb", 0x20A3FF),
        Number("mouse_speed", 10),
        Number("mouse_sensitivity", 1),
        Number("wheel_scrollflag", 0),
        Number("wheel_scrolllines", 3),
        Number("doubleclick_time", 550),
    }};
}

}  // namespace tarnwick
