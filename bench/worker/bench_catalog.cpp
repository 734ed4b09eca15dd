// The shipped catalogue for the worker benchmarks, in a file of its own: the catalogue's record
// header and the transport constants cannot be included together.
#include <filesystem>
#include <memory>

#include "catalog/device_catalog.h"

namespace tarnwick::bench {

std::shared_ptr<DeviceCatalog> LoadBenchCatalog(const std::filesystem::path& program_folder) {
    auto catalog = std::make_shared<DeviceCatalog>();
    catalog->Load(program_folder, program_folder / "skins", nullptr);
    return catalog;
}

}  // namespace tarnwick::bench
