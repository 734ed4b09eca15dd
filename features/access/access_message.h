// What the window and the command-line tool say when a supported mouse is present but cannot be
// opened: the model and its device node, why, and what to do (the commands that install the
// udev rules shipped beside the program data and reload udev). Plain functions; no thread rules.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "device/hid_device_manager.h"

namespace tarnwick {

class DeviceCatalog;

// The catalogue's model names for an identity ("Tarnwick Vireo / Tarnwick Strix" for a shared
// receiver); the identifiers in hexadecimal when the catalogue does not know them.
std::string ModelsOfIdentity(const DeviceCatalog& catalog, unsigned vendor_id, unsigned product_id);

// The shell commands, one a line, that install the rules found in `program_folder` for udev
// and make udev apply them to the connected devices.
std::vector<std::string> RulesInstallCommands(const std::filesystem::path& program_folder);

// The whole message, lines joined by '\n': per refused interface "<models> (<node>): <reason>",
// then the advice (texts by number from `text`) and, for a permission problem, the commands
// indented by two spaces. Empty when `refused` is.
std::string AccessMessage(const std::vector<RefusedInterface>& refused, const DeviceCatalog& catalog,
                          const std::filesystem::path& program_folder,
                          const std::function<std::string(int)>& text);

}  // namespace tarnwick
