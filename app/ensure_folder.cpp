/*
 * Creates a folder with its parents and judges success by checking again afterwards, not by the
 * create call's error.
 */
#include "app/ensure_folder.h"

namespace tarnwick {

bool EnsureFolder(const std::filesystem::path& path) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return true;
    std::filesystem::create_directories(path, ec);
    return std::filesystem::is_directory(path, ec);
}

}  // namespace tarnwick
