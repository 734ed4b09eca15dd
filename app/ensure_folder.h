// Folder creation for the per-user data folder and its subfolders.
#pragma once

#include <filesystem>

namespace tarnwick {

// True when `path` is a folder afterwards: existing folders succeed, missing parents are
// created, and a folder made meanwhile by someone else counts as success.
bool EnsureFolder(const std::filesystem::path& path);

}  // namespace tarnwick
