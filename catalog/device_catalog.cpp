/*
 * Reads config.xml from the program folder into the catalogue. Load walks config, then device,
 * then each mouse and its modes, keeping one model entry per mouse and one mode entry per mode,
 * and then reads the software section. Each mode entry is a copy of its model with the mode
 * attributes written over it. LoadDeviceCatalog wraps Load and also treats an empty model list as
 * an error. ReadStartupConfig reads the same file a second time for the languages and caption
 * only, and an optional IdentityRegistry receives each mode's identity, either during Load or
 * later from RegisterIdentities.
 */
#include "catalog/device_catalog.h"

#include "base/number_text.h"
#include "catalog/supported_identity.h"
#include "platform/xml_cursor.h"

namespace tarnwick {
namespace {

// Every mode field is read again for each mode, so a missing attribute gives empty text or
// 0 rather than the previous mode's value.
void ReadMode(const XmlCursor& xml, DeviceEntry& entry) {
    entry.mode = xml.GetAttribInt("value");
    entry.desc = xml.GetAttrib("desc");
    entry.vid = ParseHex(xml.GetAttrib("vid"));
    entry.pid = ParseHex(xml.GetAttrib("pid"));
    entry.dev_id = xml.GetAttrib("dev_id");
    entry.hid_interface = xml.GetAttrib("hid_interface");
}

// The third field is always an empty string here; the remaining fields come straight from the mode
// entry.
SupportedIdentity IdentityOf(const DeviceEntry& mode) {
    return {mode.vid, mode.pid, std::string(), mode.device_type, mode.mode, mode.dev_id};
}

// Gives empty text when the element is absent, so a missing link is not an error.
std::string ReadUrl(XmlCursor& xml, const char* element) {
    return xml.FindElem(element) ? xml.GetAttrib("url") : std::string();
}

}  // namespace

// All three members, and the registry when given, are cleared before the file is opened, so any
// early return leaves an empty catalogue behind.
std::string DeviceCatalog::Load(const std::filesystem::path& program_folder,
                                const std::filesystem::path& skin_folder, IdentityRegistry* registry) {
    models_.clear();
    modes_.clear();
    software_ = {};
    if (registry != nullptr) registry->ClearIdentities();
    const std::filesystem::path picture_folder = skin_folder / "device";

    pugi::xml_document document;
    std::string error;
    if (!LoadXmlFile(program_folder / kConfigFileName, document, error))
        return std::string(kConfigFileName) + (error.rfind("line ", 0) == 0 ? ", " : ": ") + error;
    XmlCursor xml(document);
    if (!xml.FindElem("config")) return std::string(kConfigFileName) + ": the top element is not <config>";
    // A <config> element that cannot be entered counts as success with empty lists.
    // LoadDeviceCatalog then reports that no model is listed.
    if (!xml.IntoElem()) return {};

    if (xml.FindElem("device")) {
        xml.IntoElem();
        while (xml.FindElem("mouse")) {
            DeviceEntry model;
            model.name = xml.GetAttrib("name");
            model.device_type = xml.GetAttribInt("device_type");
            model.device_attr = xml.GetAttrib("device_attr");
            model.image = (picture_folder / xml.GetAttrib("image")).string();
            // The model is stored before its modes are read, so entries in models_ keep the
            // default mode fields. ReadMode then overwrites the same local, and each copy pushed
            // to modes_ carries the model's name, type, attribute and image.
            models_.push_back(model);
            xml.IntoElem();
            while (xml.FindElem("mode")) {
                ReadMode(xml, model);
                modes_.push_back(model);
                if (registry != nullptr) registry->RegisterIdentity(IdentityOf(model));
            }
            xml.OutOfElem();
        }
        xml.OutOfElem();
    }

    // A missing software section is not an error; software_ keeps the defaults set at the start of
    // Load.
    if (!xml.FindElem("software")) return {};
    software_.version = xml.GetAttrib("version");
    xml.IntoElem();
    software_.website = ReadUrl(xml, "website");
    software_.feedback = ReadUrl(xml, "feedback");
    software_.qa = ReadUrl(xml, "qa");
    // The upgrade element is read directly rather than through ReadUrl because it also carries the
    // public key.
    if (xml.FindElem("upgrade")) {
        software_.upgrade = xml.GetAttrib("url");
        software_.upgrade_pubkey = xml.GetAttrib("pubkey");
    }
    return {};
}

CatalogLoad LoadDeviceCatalog(const std::filesystem::path& program_folder,
                              const std::filesystem::path& skin_folder) {
    CatalogLoad load;
    load.error = load.catalog.Load(program_folder, skin_folder, nullptr);
    // The empty-list check only runs when Load succeeded, so an unreadable file keeps Load's own
    // message.
    if (load.ok() && load.catalog.models().empty())
        load.error =
            std::string(kConfigFileName) + " in " + program_folder.string() + " lists no supported model";
    return load;
}

// Linear scan. When two models share a device type, the earlier one in the file wins.
const DeviceEntry* DeviceCatalog::FindModel(int device_type) const {
    for (const DeviceEntry& model : models_) {
        if (model.device_type == device_type) return &model;
    }
    return nullptr;
}

// The registry is cleared first, so repeated calls replace the identities rather than adding to
// them.
void DeviceCatalog::RegisterIdentities(IdentityRegistry& registry) const {
    registry.ClearIdentities();
    for (const DeviceEntry& mode : modes_) registry.RegisterIdentity(IdentityOf(mode));
}

// Every failure returns the defaults without saying why. has_caption tells an empty caption apart
// from a missing software element, and languages is a set, so repeated values collapse into one.
StartupConfig ReadStartupConfig(const std::filesystem::path& program_folder) {
    StartupConfig config;
    pugi::xml_document document;
    std::string error;
    if (!LoadXmlFile(program_folder / kConfigFileName, document, error)) return config;
    XmlCursor xml(document);
    if (!xml.FindElem("config") || !xml.IntoElem()) return config;
    if (xml.FindElem("language.info")) {
        config.default_lan = xml.GetAttribInt("default_lan");
        xml.IntoElem();
        while (xml.FindElem("lan")) config.languages.insert(xml.GetAttribInt("value"));
        xml.OutOfElem();
    }
    if (xml.FindElem("software")) {
        config.caption = xml.GetAttrib("caption");
        config.has_caption = true;
    }
    return config;
}

}  // namespace tarnwick
