/*
 * Reads a model's description file, device/<device_attr>.xml under the program folder, found
 * through the catalogue entry for a device type. Load reopens the settings store for that model,
 * records in a DescriptionLoad which sections were present, and keeps the picture, page flags,
 * firmware link, button layout with factory key functions, and light zones. WriteDefaults and
 * DefaultReportRate reread the file named by file_, so Load must run first. They copy the
 * mouse_info defaults into the active profile or return the default report rate. ParseColourText
 * turns colour text into a number with red in the lowest byte.
 */
#include "catalog/device_description.h"

#include "base/number_text.h"
#include "catalog/device_catalog.h"
#include "catalog/device_entry.h"
#include "platform/xml_cursor.h"
#include "store/config_store.h"
#include "store/setting_keys.h"

namespace tarnwick {
namespace {

// Used both for the folder of description files and as the prefix of the stored picture path.
constexpr char kDeviceFolder[] = "device";

// Empty text reads as 0 without calling ParseHex.
int HexDigits(std::string_view text) {
    return text.empty() ? 0 : static_cast<int>(ParseHex(text));
}

// "x1#x2#y": a missing part reads 0.
void SplitRect(std::string_view rect, DescriptionButton& button) {
    const std::size_t first = rect.find('#');
    // When there is no first '#', second is set to npos as well. Searching from first + 1 would
    // wrap to position 0. For example, "10#20#30" gives 10, 20, 30; "10#20" gives 10, 20, 0; "10"
    // gives 10, 0, 0.
    const std::size_t second = first == std::string_view::npos ? first : rect.find('#', first + 1);
    button.x1 = ParseLeadingInt(rect.substr(0, first));
    button.x2 =
        first == std::string_view::npos ? 0 : ParseLeadingInt(rect.substr(first + 1, second - first - 1));
    button.y = second == std::string_view::npos ? 0 : ParseLeadingInt(rect.substr(second + 1));
}

// Only the exact value 1 counts as on.
bool IsOn(const XmlCursor& xml, const char* name) {
    return xml.GetAttribInt(name) == 1;
}

// Opens the description and steps into "mouse"; false when there is no usable file.
bool EnterDescription(const std::filesystem::path& file, pugi::xml_document& document, XmlCursor& xml) {
    std::string error;
    if (!LoadXmlFile(file, document, error)) return false;
    xml = XmlCursor(document);
    return xml.FindElem("mouse") && xml.IntoElem();
}

}  // namespace

// The first character is dropped whatever it is. For "#FF8000": red 255, green 128 (0x80), blue 0,
// so the result is 128*256+255 = 33023. With five digits blue is one digit; with three, green is
// one digit and blue is 0. A lone digit is not doubled, and "#" alone gives 0.
std::uint32_t ParseColourText(std::string_view text) {
    if (text.empty()) return 0;
    const std::string_view digits = text.substr(1);
    const std::size_t n = digits.size();
    const int red = HexDigits(digits.substr(0, 2));
    const int green = n >= 3 ? HexDigits(digits.substr(2, n == 3 ? 1 : 2)) : 0;
    const int blue = n == 5 ? HexDigits(digits.substr(4, 1)) : (n >= 6 ? HexDigits(digits.substr(4, 2)) : 0);
    return static_cast<std::uint32_t>(blue) * 65536u + static_cast<std::uint32_t>(green) * 256u +
           static_cast<std::uint32_t>(red);
}

// With no catalogue entry, the names become empty and file_ becomes device/.xml. A file that
// cannot be entered returns with file_read false, though the store may already have been reopened.
// Members for sections the file lacks are not reset here, so they keep the values from an earlier
// Load.
DescriptionLoad DeviceDescription::Load(const DeviceCatalog& catalog, int device_type,
                                        const std::filesystem::path& program_folder, ConfigStore& store,
                                        Variant variant) {
    DescriptionLoad found;
    const DeviceEntry* model = catalog.FindModel(device_type);
    found.model_found = model != nullptr;
    device_name_ = model != nullptr ? model->name : std::string();
    model_name_ = model != nullptr ? model->device_attr : std::string();
    file_ = program_folder / kDeviceFolder / (model_name_ + ".xml");

    // The store is closed even when it will not be reopened, so a type with no model leaves no
    // store open.
    store.Close();
    // With no device selected there is no model whose settings could be stored: opening would
    // only leave a stray "_data.db" behind.
    if (model != nullptr || device_type == kUnmatchedDeviceType)
        found.store_opened = store.OpenForDevice(model_name_);

    pugi::xml_document document;
    XmlCursor xml(document);
    if (!EnterDescription(file_, document, xml)) return found;
    found.file_read = true;

    if ((found.picture = xml.FindElem("image_file"))) {
        picture_ = std::string(kDeviceFolder) + "/" + xml.GetAttrib("mouse_img");
    }
    if ((found.menu = xml.FindElem("menu"))) lighting_page_ = IsOn(xml, "light");
    // The custom section is read only for Variant::A. For other variants found.custom stays false.
    if (variant == Variant::A && (found.custom = xml.FindElem("custom"))) {
        show_dpi_tips_ = IsOn(xml, "show_dpitips");
        show_save_tips_ = IsOn(xml, "show_savetips");
        show_lod_ = IsOn(xml, "show_lod");
        show_sensor_ = IsOn(xml, "show_sensor");
    }
    if ((found.firmware = xml.FindElem("firmware"))) firmware_url_ = xml.GetAttrib("url");
    if ((found.keys = xml.FindElem("mouse_key"))) ReadButtons(xml);
    // light_n sets zone index n-1. A missing light_n leaves that zone's flag unchanged.
    if (xml.FindElem("mouse_info") && xml.IntoElem() && xml.FindElem("light_info") && xml.IntoElem()) {
        found.lights = true;
        for (int zone = 1; zone <= kLightZoneCount; ++zone) {
            if (xml.FindElem("light_" + std::to_string(zone))) light_zones_[zone - 1] = IsOn(xml, "enable");
        }
    }
    return found;
}

// Each key yields a button and a factory KeyFunction at the same index in both lists. The key
// value is used as both key code and layout value, and the profile is left at its default.
void DeviceDescription::ReadButtons(XmlCursor& xml) {
    buttons_.clear();
    button_defaults_.clear();
    xml.IntoElem();
    while (xml.FindElem("key")) {
        DescriptionButton button;
        button.name = xml.GetAttrib("name");
        button.key_value = xml.GetAttribInt("key_value");
        button.direction = xml.GetAttribInt("direction");
        SplitRect(xml.GetAttrib("rect"), button);
        button.func_desc = xml.GetAttrib("func_desc");
        buttons_.push_back(button);

        KeyFunction factory;
        factory.key_code = button.key_value;
        factory.layout_value = button.key_value;
        factory.layout_desc = button.name;
        factory.macro_type = xml.GetAttribInt("func_type");
        factory.macro_value = xml.GetAttribInt("func_value");
        factory.macro_desc = button.func_desc;
        button_defaults_.push_back(factory);
    }
    xml.OutOfElem();
}

// Writes into the store's active profile. Returns nullopt when the file or mouse_info is missing,
// when dpi_only is set (the DPI values are still written), or when there is no report_rate
// element.
std::optional<int> DeviceDescription::WriteDefaults(bool dpi_only, ConfigStore& store,
                                                    Variant variant) const {
    pugi::xml_document document;
    XmlCursor xml(document);
    if (!EnterDescription(file_, document, xml) || !xml.FindElem("mouse_info") || !xml.IntoElem())
        return std::nullopt;
    const ProfileId profile = store.GetActiveProfile();
    const auto store_attrib = [&](const std::string& key, const char* attribute) {
        store.SetValue(profile, key, DecimalText(xml.GetAttribInt(attribute)));
    };

    if (xml.FindElem("dpi_info")) {
        store_attrib(setting::kDpiIndex, "default_dpi");
        // The flag and the count are both taken from the same dpi_count attribute.
        store_attrib(setting::kDpiFlag, "dpi_count");
        store_attrib(setting::kDpiCount, "dpi_count");
        xml.IntoElem();
        for (int stage = 0; stage < setting::kDpiStageCount; ++stage) {
            // dpi_1 up to dpi_<kDpiStageCount> map to stage indices starting at 0. A missing stage
            // is skipped, and its stored values stay as they were.
            if (!xml.FindElem("dpi_" + std::to_string(stage + 1))) continue;
            store_attrib(setting::DpiGroupValue(stage), "value");
            // The colour is stored as decimal text; for example, "#FF8000" is stored as "33023".
            store.SetValue(profile, setting::DpiGroupRgb(stage),
                           DecimalText(ParseColourText(xml.GetAttrib("color"))));
        }
        xml.OutOfElem();
    }
    if (dpi_only) return std::nullopt;

    std::optional<int> report_rate;
    if (xml.FindElem("report_rate")) {
        report_rate = xml.GetAttribInt("default_value");
        store.SetValue(profile, setting::kReportRate, DecimalText(*report_rate));
    }
    // Each setting key doubles as the element name in the file.
    for (const char* key : {setting::kSleepLight, setting::kMoveWakeup, setting::kMoveCloseLight}) {
        if (xml.FindElem(key)) store_attrib(key, "value");
    }
    if (variant == Variant::A && xml.FindElem("lod")) store_attrib(setting::kLiftoffHeight, "value");
    return report_rate;
}

// Same lookup as WriteDefaults, but it writes nothing to the store.
std::optional<int> DeviceDescription::DefaultReportRate() const {
    pugi::xml_document document;
    XmlCursor xml(document);
    if (!EnterDescription(file_, document, xml) || !xml.FindElem("mouse_info") || !xml.IntoElem() ||
        !xml.FindElem("report_rate")) {
        return std::nullopt;
    }
    return xml.GetAttribInt("default_value");
}

}  // namespace tarnwick
