/*
 * Loads the catalogue from the given program folder and its skins subfolder into a shared pointer
 * for the worker tests.
 */
#include "catalog_loader.h"

#include "catalog/device_catalog.h"

namespace tarnwick::testing {

std::shared_ptr<DeviceCatalog> LoadTestCatalog(const std::filesystem::path& program_folder) {
    auto catalog = std::make_shared<DeviceCatalog>();
    catalog->Load(program_folder, program_folder / "skins", nullptr);
    return catalog;
}

}  // namespace tarnwick::testing
