// Where the update chain finds things: the addresses on the update server (the formats are
// applied to the configured addresses exactly as configured, no separator added) and the
// local names in the working folder. Pure functions; any thread.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "base/variant.h"

namespace tarnwick {

// Program: "<upgrade address>version", "<upgrade address>//Mouse-Setup-<v>.zip".
std::string ProgramVersionAddress(std::string_view upgrade_address);
std::string ProgramPackageName(std::string_view version);
std::string ProgramPackageAddress(std::string_view upgrade_address, std::string_view package_name);
// The installer inside the program package and its detached signature.
std::string InstallerName(std::string_view version);
std::string InstallerSignatureName(std::string_view version);

// Firmware: "<firmware address>/mouse/version", "<firmware address>//mouse//firmware-<v>.zip".
std::string FirmwareVersionAddress(std::string_view firmware_address);
std::string FirmwarePackageName(std::string_view version);
std::string FirmwarePackageAddress(std::string_view firmware_address, std::string_view package_name);
// The image inside the firmware package; variant A's name has five spaces before the hyphen.
std::string FirmwareImageName(Variant variant, std::string_view version);

// "<per-user data folder>/temp/": packages are downloaded and unpacked here.
std::filesystem::path WorkingFolder(const std::filesystem::path& data_folder);

// printf-style formatting for the fixed formats of the update chain ("%s" and "%d" only).
std::string FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace tarnwick
