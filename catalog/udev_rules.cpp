#include "catalog/udev_rules.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "catalog/device_catalog.h"

namespace tarnwick {
namespace {

constexpr char kHeader[] =
    "# Lets the user at the seat open the supported mice and receivers (hidraw only).\n"
    "# Written at build time from config.xml; do not edit.\n";

// sysfs spells the identifiers as four lower-case hexadecimal digits.
std::string Hex4(unsigned value) {
    char text[8];
    std::snprintf(text, sizeof text, "%04x", value & 0xFFFF);
    return text;
}

}  // namespace

std::string UdevRuleLine(unsigned vendor_id, unsigned product_id) {
    return "SUBSYSTEM==\"hidraw\", ATTRS{idVendor}==\"" + Hex4(vendor_id) + "\", ATTRS{idProduct}==\"" +
           Hex4(product_id) + "\", TAG+=\"uaccess\"";
}

std::vector<std::string> UsbModaliases(const DeviceCatalog& catalog) {
    std::vector<std::string> aliases;
    for (const DeviceEntry& mode : catalog.modes()) {
        char alias[32];
        std::snprintf(alias, sizeof alias, "usb:v%04Xp%04Xd*", mode.vid & 0xFFFF, mode.pid & 0xFFFF);
        if (std::find(aliases.begin(), aliases.end(), alias) == aliases.end()) aliases.push_back(alias);
    }
    return aliases;
}

std::string UdevRulesText(const DeviceCatalog& catalog) {
    // A receiver shared by several models is one identity and gets one rule.
    std::map<std::pair<unsigned, unsigned>, std::string> users;
    std::vector<std::pair<unsigned, unsigned>> order;
    for (const DeviceEntry& mode : catalog.modes()) {
        const auto key = std::make_pair(mode.vid & 0xFFFF, mode.pid & 0xFFFF);
        auto [it, added] = users.emplace(key, std::string());
        if (added) order.push_back(key);
        it->second += (it->second.empty() ? "" : ", ") + mode.name + " (" + mode.desc + ")";
    }
    std::string text = kHeader;
    for (const auto& key : order) {
        text += "\n# " + users[key] + "\n";
        text += UdevRuleLine(key.first, key.second) + "\n";
    }
    return text;
}

}  // namespace tarnwick
