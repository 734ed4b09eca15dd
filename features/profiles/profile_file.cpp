/*
 * Exports a profile from the configuration store to an XML file and imports such a file back into
 * the active profile. Export builds profile, then profileinfo holding keyitems, Lightitems
 * (lighting models only), Mouse_DPI and Mouse, under the store's lock, and then saves the
 * document. Import reads the same sections into a ProfileFileData and checks every value with the
 * pages' rules before touching the store. In one store transaction it then renames the profile,
 * replaces its buttons, updates its lighting and writes its settings. Only after a commit does it
 * queue kTaskWriteAllSettings. Writer and reader share the names and setting orders below.
 */
#include "features/profiles/profile_file.h"

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "base/number_text.h"
#include "base/utf8_text.h"
#include "features/xml_file.h"
#include "platform/xml_cursor.h"
#include "store/setting_keys.h"

namespace tarnwick {
namespace {

// Element names.
constexpr char kRoot[] = "profile";
// profileinfo wraps every section; the name attribute on it is written on export but not read on
// import.
constexpr char kProfileInfo[] = "profileinfo";
constexpr char kKeyItems[] = "keyitems";
// Writer and reader both use this constant, so the capital letter must stay the same in both
// directions.
constexpr char kLightItems[] = "Lightitems";
constexpr char kMouseDpi[] = "Mouse_DPI";
// DpiStageElement appends the stage number counted from 1.
constexpr char kDpiStagePrefix[] = "DPI";  // "DPI1" ... "DPI6"
constexpr char kMouse[] = "Mouse";
constexpr char kItem[] = "item";

// Attribute names.
constexpr char kName[] = "name";
constexpr char kKeyCode[] = "key_code";
constexpr char kMacroType[] = "macro_type";
constexpr char kMacroValue[] = "macro_value";
constexpr char kMacroValue2[] = "macro_value2";
constexpr char kMacroValue3[] = "macro_value3";
constexpr char kMacroDesc[] = "macro_desc";
constexpr char kActiveLightMode[] = "lightmode";
constexpr char kLightMode[] = "light_mode";
constexpr char kBrightness[] = "brightness";
constexpr char kSpeed[] = "speed";
constexpr char kDirection[] = "direction";
constexpr char kColorful[] = "colorful";
constexpr char kColorIndex[] = "colorindex";
// ColorValueAttribute appends the colour index counted from 1.
constexpr char kColorValuePrefix[] = "color_value";  // "color_value1" ... "color_value7"
constexpr char kValue[] = "value";
constexpr char kColor[] = "color";

// The three DPI settings carried as attributes of Mouse_DPI, in the order they are written.
constexpr std::array<const char*, 3> kDpiSettings = {setting::kDpiFlag, setting::kDpiIndex,
                                                     setting::kDpiCount};

// The settings under Mouse, in the order they are written; each element is named after its key.
constexpr std::array<const char*, 9> kMouseSettings = {
    setting::kButtonRespondTime, setting::kReportRate, setting::kSensorFlag,
    setting::kLiftoffHeight,     setting::kScrollFlag, setting::kESportsFlag,
    setting::kSleepLight,        setting::kMoveWakeup, setting::kMoveCloseLight,
};

// The file name keeps its extension of this many characters, which the profile name drops.
constexpr std::size_t kExtensionChars = 4;

// Reasons an operation gives up.
constexpr char kStoreClosed[] = "the configuration store is not open";
// These reasons become the failure's error text as they stand.
constexpr char kProfileMissing[] = "the profile does not exist";
constexpr char kNotWellFormed[] = "not well-formed XML: more than one top-level element";
constexpr char kNotProfileFile[] = "not a profile file (no profile element)";
constexpr char kBadText[] = "the file holds text that is not valid UTF-8";
constexpr char kStoreBusy[] = "the configuration store cannot start a change";
constexpr char kStoreRefused[] = "the configuration store did not accept the profile; nothing was changed";

// Stage 0 gives "DPI1": stages count from 0 in the code and from 1 in the file.
std::string DpiStageElement(int stage) {
    return kDpiStagePrefix + DecimalText(stage + 1);
}
// Index 0 gives "color_value1".
std::string ColorValueAttribute(std::size_t index) {
    return kColorValuePrefix + DecimalText(index + 1);
}

// Everything an import changes, read from the file before the store is touched.
struct ProfileFileData {
    // Button rows as read; SaveKeys sets their profile and fn layer.
    std::vector<KeyFunction> keys;
    // Set only when the model has lighting and the file has a Lightitems section; it gates both
    // the lighting checks and UpdateLights.
    bool has_lights = false;
    std::string active_light_mode;
    // Raw texts as in the file, each with a label such as "Lightitems item 2" for messages;
    // CheckValues turns them into lights.
    std::vector<ImportedLight> light_items;
    std::vector<ImportedSetting> settings;  // in file order
    // Filled by the checks: the lighting rows' values and the active mode as numbers.
    std::vector<LightRecord> lights;
    std::int32_t light_mode = 0;
};

// ---- Reading ----

bool ReadText(const XmlCursor& cursor, const char* name, std::string& text) {
    // The text is stored even when the check fails; the caller then gives up.
    text = cursor.GetAttrib(name);
    return IsValidUtf8(text);
}

bool ReadKeys(XmlCursor& cursor, std::vector<KeyFunction>& keys) {
    while (cursor.FindElem(kItem)) {
        KeyFunction key;
        // Number attributes go through GetAttribInt; only the description text is checked as
        // UTF-8.
        key.key_code = cursor.GetAttribInt(kKeyCode);
        key.macro_type = cursor.GetAttribInt(kMacroType);
        key.macro_value = cursor.GetAttribInt(kMacroValue);
        key.macro_value2 = cursor.GetAttribInt(kMacroValue2);
        key.macro_value3 = cursor.GetAttribInt(kMacroValue3);
        // The first bad description stops the read, and the caller reports the file as holding bad
        // text.
        if (!ReadText(cursor, kMacroDesc, key.macro_desc)) return false;
        keys.push_back(std::move(key));
    }
    return true;
}

void ReadLights(XmlCursor& cursor, std::vector<ImportedLight>& lights) {
    while (cursor.FindElem(kItem)) {
        ImportedLight light;
        // The label counts from 1 and is built before the push, so the first item is item 1.
        light.where = std::string(kLightItems) + " " + kItem + " " + DecimalText(lights.size() + 1);
        // Mode, brightness, speed and colours stay as text here; CheckImportedLight checks and
        // converts them later.
        light.mode = cursor.GetAttrib(kLightMode);
        light.brightness = cursor.GetAttrib(kBrightness);
        light.speed = cursor.GetAttrib(kSpeed);
        light.direction = cursor.GetAttribInt(kDirection);
        light.colorful = cursor.GetAttribInt(kColorful);
        light.colorindex = cursor.GetAttribInt(kColorIndex);
        for (std::size_t i = 0; i < kLightColorCount; ++i) {
            light.colours[i] = cursor.GetAttrib(ColorValueAttribute(i));
        }
        lights.push_back(std::move(light));
    }
}

// A setting's text as stored; a missing attribute gives empty text.
// `where` names the element and attribute in messages.
bool ReadSetting(const XmlCursor& cursor, const char* attribute, std::string key, std::string where,
                 ProfileFileData& data) {
    std::string text;
    if (!ReadText(cursor, attribute, text)) return false;
    // settings keeps file order, and ApplyProfile writes the settings in that order.
    data.settings.push_back(ImportedSetting{std::move(key), std::move(text), std::move(where)});
    return true;
}

// Mouse_DPI's attributes, then each of DPI1 ... DPI6 that a forward search finds.
bool ReadDpiSettings(XmlCursor& cursor, ProfileFileData& data) {
    // The three attributes sit on Mouse_DPI itself, so they are read before the cursor moves into
    // it.
    for (const char* key : kDpiSettings) {
        if (!ReadSetting(cursor, key, key, std::string(kMouseDpi) + " " + key, data)) return false;
    }
    cursor.IntoElem();
    bool read = true;
    // A failed read ends the loop at once; a stage element that is not found is passed over.
    for (int stage = 0; read && stage < setting::kDpiStageCount; ++stage) {
        if (!cursor.FindElem(DpiStageElement(stage))) continue;
        const std::string element = DpiStageElement(stage);
        // Each found stage adds two settings, its value and its colour, under that stage's group
        // keys.
        read = ReadSetting(cursor, kValue, setting::DpiGroupValue(stage), element + " " + kValue, data) &&
               ReadSetting(cursor, kColor, setting::DpiGroupRgb(stage), element + " " + kColor, data);
    }
    // Runs even after a failure, so the cursor returns to Mouse_DPI's level.
    cursor.OutOfElem();
    return read;
}

bool ReadMouseSettings(XmlCursor& cursor, ProfileFileData& data) {
    cursor.IntoElem();
    bool read = true;
    for (const char* key : kMouseSettings) {
        // An element that is not found adds no setting, so the store keeps its current value for
        // that key.
        if (cursor.FindElem(key) && !ReadSetting(cursor, kValue, key, key, data)) {
            read = false;
            break;
        }
    }
    // Restores the cursor level on both the normal path and the break path.
    cursor.OutOfElem();
    return read;
}

// Reads the sections in the order they must come: each lookup searches forward from the element
// found before it, so a section placed ahead of an earlier one is not seen.
bool ReadProfileSections(XmlCursor& cursor, bool model_has_lighting, ProfileFileData& data) {
    // The profile's own name in the file is not used: the file name names the profile.
    cursor.FindElem(kProfileInfo);
    // Without profileinfo the lookups below run at the root's level.
    cursor.IntoElem();
    // Without keyitems nothing is saved, but ApplyProfile still clears all buttons.
    if (cursor.FindElem(kKeyItems)) {
        cursor.IntoElem();
        const bool read = ReadKeys(cursor, data.keys);
        cursor.OutOfElem();
        if (!read) return false;
    }
    // On a model without lighting the section is not searched for, so the cursor does not move
    // past it.
    if (model_has_lighting && cursor.FindElem(kLightItems)) {
        data.has_lights = true;
        // The active mode text is kept raw for CheckActiveLightMode.
        data.active_light_mode = cursor.GetAttrib(kActiveLightMode);
        cursor.IntoElem();
        ReadLights(cursor, data.light_items);
        cursor.OutOfElem();
    }
    // A false here is a UTF-8 failure, which the caller reports as bad text.
    if (cursor.FindElem(kMouseDpi) && !ReadDpiSettings(cursor, data)) return false;
    if (cursor.FindElem(kMouse) && !ReadMouseSettings(cursor, data)) return false;
    return true;
}

// ---- Storing (inside the import's transaction) ----

ProfileImportResult Failure(std::string reason) {
    // Only error is set; the other fields keep their defaults.
    ProfileImportResult result;
    result.error = std::move(reason);
    return result;
}

// Every value the mouse will receive passes the pages' rules, or the file is refused; runs
// before anything is stored.
std::string CheckValues(const ProfileImportRules& rules, ProfileFileData& data,
                        std::optional<RateReplacement>& replaced) {
    // Settings are checked first and may fill `replaced`, which the caller returns as
    // rate_replaced.
    if (std::string refused = CheckImportedSettings(data.settings, rules, replaced); !refused.empty())
        return refused;
    // Without a lighting section the light checks are skipped and lights stays empty.
    if (!data.has_lights) return std::string();
    // Converts the active mode text into data.light_mode, which UpdateLights stores.
    if (std::string refused = CheckActiveLightMode(data.active_light_mode, data.light_mode); !refused.empty())
        return refused;
    for (const ImportedLight& item : data.light_items) {
        LightRecord light;
        // The first refused item ends the checks, and the whole import is then refused.
        if (std::string refused = CheckImportedLight(item, light); !refused.empty()) return refused;
        data.lights.push_back(light);
    }
    return std::string();
}

bool SaveKeys(ConfigStore& store, ProfileId profile, std::vector<KeyFunction>& keys) {
    for (KeyFunction& key : keys) {
        // Every imported row goes to the target profile and the default fn layer, whatever the
        // file said.
        key.profile = profile;
        key.fn_layer = kDefaultFnLayer;
        // A row without a function value is only deleted, and then 0 is the expected result.
        const bool stored_expected = key.macro_value != 0 || key.macro_value2 != 0;
        // A result of 0 or less counts as a failure only for rows that should produce a stored
        // row.
        if (store.SaveKeyFunction(key) <= 0 && stored_expected) return false;
    }
    return true;
}

// Updates the lighting rows the profile has; items for modes without a row are passed over.
bool UpdateLights(ConfigStore& store, ProfileId profile, const ProfileFileData& data) {
    // The active mode is set first; a failure here stops before any lighting row changes.
    if (!store.SetActiveLightMode(profile, data.light_mode)) return false;
    for (const LightRecord& item : data.lights) {
        LightRecord row;
        // Modes without an existing row are skipped, not created.
        if (!store.GetLight(profile, item.mode, row)) continue;
        // Only these fields come from the file; the row's other fields stay as stored.
        row.brightness = item.brightness;
        row.speed = item.speed;
        row.direction = item.direction;
        row.colorful = item.colorful;
        row.colorindex = item.colorindex;
        row.color_values = item.color_values;
        if (!store.UpdateLight(item.mode, row)) return false;
    }
    return true;
}

bool ApplyProfile(ConfigStore& store, ProfileId profile, std::string_view new_name, ProfileFileData& data) {
    // The steps run in this order inside the caller's transaction. The first failure returns
    // false, and the caller then does not commit.
    if (!store.RenameProfile(profile, new_name)) return false;
    // Every button returns to its default, whether or not the file has button rows.
    if (!store.DeleteKeyFunctions(profile)) return false;
    if (!SaveKeys(store, profile, data.keys)) return false;
    if (data.has_lights && !UpdateLights(store, profile, data)) return false;
    for (const ImportedSetting& imported : data.settings) {
        // A setting missing from the file is not written, so its stored value is kept.
        if (!store.SetValue(profile, imported.key, imported.text)) return false;
    }
    return true;
}

// ---- Writing ----

struct ProfileSnapshot {
    std::string name;
    std::vector<KeyFunction> keys;
    std::int32_t active_light_mode = 0;
    std::vector<LightRecord> lights;
};

std::string StoredSetting(ConfigStore& store, ProfileId profile, const std::string& key) {
    std::string value;
    store.GetValue(profile, key, value);  // a missing row is written as empty text
    return value;
}

void WriteKeys(pugi::xml_node container, const std::vector<KeyFunction>& keys) {
    for (const KeyFunction& key : keys) {
        pugi::xml_node item = container.append_child(kItem);
        // Numbers are written as decimal text, which the reader takes back with GetAttribInt.
        item.append_attribute(kKeyCode) = DecimalText(key.key_code).c_str();
        item.append_attribute(kMacroType) = DecimalText(key.macro_type).c_str();
        item.append_attribute(kMacroValue) = DecimalText(key.macro_value).c_str();
        item.append_attribute(kMacroValue2) = DecimalText(key.macro_value2).c_str();
        item.append_attribute(kMacroValue3) = DecimalText(key.macro_value3).c_str();
        item.append_attribute(kMacroDesc) = key.macro_desc.c_str();
    }
}

void WriteLights(pugi::xml_node container, std::int32_t active_mode, const std::vector<LightRecord>& lights) {
    // The active mode goes on Lightitems itself, where the reader looks for it.
    container.append_attribute(kActiveLightMode) = DecimalText(active_mode).c_str();
    for (const LightRecord& light : lights) {
        pugi::xml_node item = container.append_child(kItem);
        item.append_attribute(kLightMode) = DecimalText(light.mode).c_str();
        item.append_attribute(kBrightness) = DecimalText(light.brightness).c_str();
        item.append_attribute(kSpeed) = DecimalText(light.speed).c_str();
        item.append_attribute(kDirection) = DecimalText(light.direction).c_str();
        item.append_attribute(kColorful) = DecimalText(light.colorful).c_str();
        item.append_attribute(kColorIndex) = DecimalText(light.colorindex).c_str();
        // Writes every colour attribute up to kLightColorCount, the same set ReadLights reads.
        for (std::size_t i = 0; i < kLightColorCount; ++i) {
            item.append_attribute(ColorValueAttribute(i).c_str()) =
                DecimalText(light.color_values[i]).c_str();
        }
    }
}

void WriteDpiSettings(pugi::xml_node element, ConfigStore& store, ProfileId profile) {
    for (const char* key : kDpiSettings) {
        element.append_attribute(key) = StoredSetting(store, profile, key).c_str();
    }
    // Every stage element is written, even when its stored values are empty, so a re-import finds
    // each stage.
    for (int stage = 0; stage < setting::kDpiStageCount; ++stage) {
        pugi::xml_node stage_element = element.append_child(DpiStageElement(stage).c_str());
        stage_element.append_attribute(kValue) =
            StoredSetting(store, profile, setting::DpiGroupValue(stage)).c_str();
        stage_element.append_attribute(kColor) =
            StoredSetting(store, profile, setting::DpiGroupRgb(stage)).c_str();
    }
}

void WriteMouseSettings(pugi::xml_node element, ConfigStore& store, ProfileId profile) {
    for (const char* key : kMouseSettings) {
        // Each key becomes its own element holding a value attribute, as ReadMouseSettings
        // expects.
        element.append_child(key).append_attribute(kValue) = StoredSetting(store, profile, key).c_str();
    }
}

}  // namespace

std::string ProfileNameFromPath(const std::filesystem::path& path) {
    // Example: "Work.xml" has 8 characters and gives "Work"; a file name of 4 characters or fewer
    // gives empty text.
    const std::string file_name = path.filename().string();
    const std::size_t chars = CountChars(file_name);
    // Counts and cuts through CountChars and CutChars rather than by bytes.
    return chars > kExtensionChars ? CutChars(file_name, chars - kExtensionChars) : std::string();
}

bool ExportProfile(ConfigStore& store, ProfileId key_profile, ProfileId active_profile,
                   bool model_has_lighting, const std::filesystem::path& path, std::string& error) {
    pugi::xml_document document;
    {
        // One consistent picture even while the worker uses the store.
        auto hold = store.HoldLock();
        // The lock is held until the end of this block, so the store is checked and read under it.
        if (!store.IsOpen()) {
            error = kStoreClosed;
            return false;
        }
        std::string name;
        // The name comes from the active profile and is written to profileinfo, though import
        // ignores it.
        if (!store.GetProfileName(active_profile, name)) {
            error = kProfileMissing;
            return false;
        }
        pugi::xml_node info = document.append_child(kRoot).append_child(kProfileInfo);
        info.append_attribute(kName) = name.c_str();
        std::vector<KeyFunction> keys;
        // Buttons come from key_profile, while lighting and settings come from active_profile.
        store.ListKeyFunctions(key_profile, keys);
        // Written even without rows: importing it then clears the buttons.
        WriteKeys(info.append_child(kKeyItems), keys);
        if (model_has_lighting) {
            std::vector<LightRecord> lights;
            store.ListLights(active_profile, lights);
            // Lighting is written only for lighting models, matching the import, which reads it
            // only for them.
            WriteLights(info.append_child(kLightItems), store.GetActiveLightMode(active_profile), lights);
        }
        WriteDpiSettings(info.append_child(kMouseDpi), store, active_profile);
        WriteMouseSettings(info.append_child(kMouse), store, active_profile);
    }
    // The document is saved to the file after the lock has been released.
    return SaveXmlFile(document, path, error);
}

ProfileImportResult ImportProfile(ConfigStore& store, ProfileId active_profile,
                                  const ProfileImportRules& rules, const std::filesystem::path& path,
                                  TaskQueue& tasks) {
    pugi::xml_document document;
    std::string error;
    // Loading errors are passed through as the failure reason.
    if (!LoadXmlFile(path, document, error)) return Failure(error);
    // The new profile name comes from the file name, not from the file's contents.
    return ImportProfileDocument(store, active_profile, rules, document, ProfileNameFromPath(path), tasks);
}

ProfileImportResult ImportProfileDocument(ConfigStore& store, ProfileId active_profile,
                                          const ProfileImportRules& rules, const pugi::xml_document& document,
                                          std::string_view new_name, TaskQueue& tasks) {
    // Checked before any reading: a document with more than one top-level element is refused.
    if (!HasSingleRoot(document)) return Failure(kNotWellFormed);
    XmlCursor cursor(document);
    if (!cursor.FindElem(kRoot)) return Failure(kNotProfileFile);
    cursor.IntoElem();
    ProfileFileData data;
    // Every false from reading means invalid UTF-8 text.
    if (!ReadProfileSections(cursor, rules.model_has_lighting, data)) return Failure(kBadText);
    std::optional<RateReplacement> replaced;
    // All values are checked before the transaction begins, so a refused file leaves the store
    // unchanged.
    if (std::string refused = CheckValues(rules, data, replaced); !refused.empty())
        return Failure(std::move(refused));
    {
        ConfigStoreTransaction unit = store.BeginTransaction();
        // A transaction that did not start is reported as busy while the store is open, and as
        // closed otherwise.
        if (!unit.IsActive()) return Failure(store.IsOpen() ? kStoreBusy : kStoreClosed);
        std::string old_name;
        // The old name is read only to confirm that the active profile exists.
        if (!store.GetProfileName(active_profile, old_name)) return Failure(kProfileMissing);
        // A failed step and a failed commit both give the same refusal.
        if (!ApplyProfile(store, active_profile, new_name, data) || !unit.Commit())
            return Failure(kStoreRefused);
    }
    // Queued only after a successful commit, once the transaction block has ended.
    tasks.Queue(kTaskWriteAllSettings);
    ProfileImportResult result;
    result.ok = true;
    result.new_name = new_name;
    // Passes on any replacement that the checks made.
    result.rate_replaced = replaced;
    return result;
}

}  // namespace tarnwick
