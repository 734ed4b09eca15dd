/*
 * Builds the user message for HID interfaces that could not be opened. Each refused interface gets
 * a line naming its models from the catalog, its path and whether it was busy or denied. Advice
 * follows; when any interface was denied rather than busy, the shell commands that install this
 * program's udev rules are appended.
 */
#include "features/access/access_message.h"

#include <algorithm>
#include <cstdio>

#include "app/text_ids.h"
#include "catalog/device_catalog.h"
#include "catalog/udev_rules.h"

namespace tarnwick {
namespace {

constexpr char kSystemRulesFolder[] = "/etc/udev/rules.d/";

// A path as one shell word: single quotes, with any quote inside closed and reopened.
std::string ShellQuoted(const std::string& text) {
    // Example: a'b becomes 'a'\''b', one word to the shell.
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

}  // namespace

std::string ModelsOfIdentity(const DeviceCatalog& catalog, unsigned vendor_id, unsigned product_id) {
    std::vector<std::string> names;
    // Several catalog modes can share one identity; names keep first-seen order with duplicates
    // dropped, joined by " / ".
    for (const DeviceEntry& mode : catalog.modes()) {
        if (mode.vid != vendor_id || mode.pid != product_id) continue;
        if (std::find(names.begin(), names.end(), mode.name) == names.end()) names.push_back(mode.name);
    }
    if (names.empty()) {
        // Unknown identities fall back to hex; masking to 16 bits keeps "1234:00AB" at nine
        // characters, inside the buffer.
        char text[16];
        std::snprintf(text, sizeof text, "%04X:%04X", vendor_id & 0xFFFF, product_id & 0xFFFF);
        return text;
    }
    std::string joined;
    for (const std::string& name : names) joined += (joined.empty() ? "" : " / ") + name;
    return joined;
}

std::vector<std::string> RulesInstallCommands(const std::filesystem::path& program_folder) {
    const std::filesystem::path rules = program_folder / kUdevRulesFolder / kUdevRulesFileName;
    return {
        "sudo install -m 644 " + ShellQuoted(rules.lexically_normal().string()) + " " + kSystemRulesFolder,
        "sudo udevadm control --reload-rules",
        // An "add" event applies the rules to devices already connected (and tells this program).
        "sudo udevadm trigger --subsystem-match=hidraw --action=add",
    };
}

std::string AccessMessage(const std::vector<RefusedInterface>& refused, const DeviceCatalog& catalog,
                          const std::filesystem::path& program_folder,
                          const std::function<std::string(int)>& text) {
    // No refused interfaces gives an empty message.
    if (refused.empty()) return {};
    std::string message;
    bool denied = false;
    for (const RefusedInterface& node : refused) {
        const bool busy = node.error == HidOpenError::kBusy;
        // One denied interface is enough to switch the advice to the rules and add the commands.
        denied = denied || !busy;
        message += ModelsOfIdentity(catalog, node.vendor_id, node.product_id) + " (" + node.path +
                   "): " + text(busy ? text::kAccessBusy : text::kAccessDenied) + "\n";
    }
    message += text(denied ? text::kAccessRulesAdvice : text::kAccessBusyAdvice);
    if (denied)
        for (const std::string& command : RulesInstallCommands(program_folder)) message += "\n  " + command;
    return message;
}

}  // namespace tarnwick
