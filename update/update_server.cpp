/*
 * Builds the update server addresses and the local file names by applying the fixed formats of
 * update_constants.h to the configured addresses and versions, all through FormatText. Nothing is
 * checked or escaped, so a version is inserted exactly as given.
 */
#include "update/update_server.h"

#include <cstdarg>
#include <cstdio>

#include "update/update_constants.h"

namespace tarnwick {
namespace {

// The std::string copy supplies the terminating null that %s needs and that a string_view does not
// guarantee.
std::string FormatOne(const char* format, std::string_view value) {
    return FormatText(format, std::string(value).c_str());
}

std::string FormatTwo(const char* format, std::string_view first, std::string_view second) {
    return FormatText(format, std::string(first).c_str(), std::string(second).c_str());
}

}  // namespace

// Measures first with a copied va_list, since a va_list can be used only once. It then writes into
// length + 1 bytes to leave room for the terminator and trims that byte off. A failed or empty
// format gives an empty string.
std::string FormatText(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    if (length > 0) {
        text.resize(static_cast<std::size_t>(length) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(static_cast<std::size_t>(length));
    }
    va_end(args);
    return text;
}

std::string ProgramVersionAddress(std::string_view upgrade_address) {
    return std::string(upgrade_address) + update::kProgramVersionFile;
}

std::string ProgramPackageName(std::string_view version) {
    return FormatOne(update::kProgramPackageName, version);
}

// Example: address "srv/up" and name "Mouse-Setup-1.2.zip" give "srv/up//Mouse-Setup-1.2.zip".
std::string ProgramPackageAddress(std::string_view upgrade_address, std::string_view package_name) {
    return FormatTwo(update::kProgramPackageAddress, upgrade_address, package_name);
}

std::string InstallerName(std::string_view version) {
    return FormatOne(update::kInstallerName, version);
}

std::string InstallerSignatureName(std::string_view version) {
    return FormatOne(update::kInstallerSignatureName, version);
}

std::string FirmwareVersionAddress(std::string_view firmware_address) {
    return std::string(firmware_address) + update::kFirmwareVersionFile;
}

std::string FirmwarePackageName(std::string_view version) {
    return FormatOne(update::kFirmwarePackageName, version);
}

std::string FirmwarePackageAddress(std::string_view firmware_address, std::string_view package_name) {
    return FormatTwo(update::kFirmwarePackageAddress, firmware_address, package_name);
}

std::string FirmwareImageName(Variant variant, std::string_view version) {
    return FormatOne(variant == Variant::A ? update::kFirmwareImageNameA : update::kFirmwareImageNameB,
                     version);
}

std::filesystem::path WorkingFolder(const std::filesystem::path& data_folder) {
    return data_folder / update::kWorkingFolderName;
}

}  // namespace tarnwick
