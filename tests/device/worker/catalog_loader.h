// The shipped catalogue for the worker tests, behind a pointer: the catalogue's record header
// and the transport constants cannot be included in one file.
#pragma once

#include <filesystem>
#include <memory>

namespace tarnwick {
class DeviceCatalog;
}

namespace tarnwick::testing {

std::shared_ptr<DeviceCatalog> LoadTestCatalog(const std::filesystem::path& program_folder);

}  // namespace tarnwick::testing
