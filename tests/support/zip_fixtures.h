// Zip packages for the update tests, made by the tools a server operator would use:
// Python's zipfile (any entry name, symbolic-link entries) and the system's zip program.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tarnwick::testing {

struct ZipEntrySpec {
    enum class Kind { kDeflated, kStored, kSymlink };
    std::string name;
    std::string content;  // the link target for kSymlink
    Kind kind = Kind::kDeflated;
};

// Writes `zip` with Python's zipfile; every entry carries the time 2020-05-17 10:20:30.
bool MakeZipWithPython(const std::filesystem::path& zip, const std::vector<ZipEntrySpec>& entries);

// Runs /usr/bin/zip in `folder` over `relative_paths` (recursing into folders).
bool MakeZipWithTool(const std::filesystem::path& zip, const std::filesystem::path& folder,
                     const std::vector<std::string>& relative_paths);

// The entry time above as the local time stamp an unpacked file should carry.
std::time_t PythonEntryTime();

}  // namespace tarnwick::testing
