// The supported models from config.xml: the model list, the mode list (one entry per USB
// identity) and the software's version and web addresses. Built once per main window;
// read afterwards by the window thread and the device worker without changes.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "catalog/device_entry.h"

namespace tarnwick {

class IdentityRegistry;

inline constexpr char kConfigFileName[] = "config.xml";

struct SoftwareInfo {
    std::string version;
    std::string website;
    std::string feedback;
    std::string qa;
    std::string upgrade;
    std::string upgrade_pubkey;  // base64 Ed25519 key that signs installers
};

class DeviceCatalog {
  public:
    // Reads "<program folder>/config.xml". The lists are emptied first and stay empty when
    // the file cannot be read; identities go to `registry` (emptied first) when given.
    // Returns why the file could not be read ("config.xml, line 12: ..."); empty when it was.
    std::string Load(const std::filesystem::path& program_folder, const std::filesystem::path& skin_folder,
                     IdentityRegistry* registry);

    const std::vector<DeviceEntry>& models() const { return models_; }
    const std::vector<DeviceEntry>& modes() const { return modes_; }
    const SoftwareInfo& software() const { return software_; }

    // First model with this device type; null when none.
    const DeviceEntry* FindModel(int device_type) const;
    // Hands every mode's identity to the registry again (before each full enumeration).
    void RegisterIdentities(IdentityRegistry& registry) const;

  private:
    std::vector<DeviceEntry> models_;
    std::vector<DeviceEntry> modes_;
    SoftwareInfo software_;
};

// A catalogue read by value, with the reason when it cannot serve: the file could not be read,
// or it lists no model.
struct CatalogLoad {
    DeviceCatalog catalog;
    std::string error;  // empty when the catalogue is usable
    bool ok() const { return error.empty(); }
};

CatalogLoad LoadDeviceCatalog(const std::filesystem::path& program_folder,
                              const std::filesystem::path& skin_folder);

// What start-up reads before anything else: the offered languages and the application name.
struct StartupConfig {
    std::set<int> languages;
    int default_lan = 0;
    std::string caption;
    bool has_caption = false;
};

StartupConfig ReadStartupConfig(const std::filesystem::path& program_folder);

}  // namespace tarnwick
