// Unpacking downloaded zip packages (minizip's reader; stored and deflated entries) into the
// working folder. Nothing is ever written outside that folder: entry names are cleaned,
// names that still climb out are refused, no symbolic link is followed or created, and a
// file that was already there is replaced rather than written through.
// Thread rules: plain functions; the folder must not be changed by others meanwhile.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "update/update_constants.h"

namespace tarnwick {

// The entry name with a leading drive prefix ("C:") and leading "\" or "/" characters
// dropped, then everything up to and including each "\..\", "\../", "/../" or "/..\"
// dropped until none is left. "..\..\a.exe" gives "a.exe"; "C:\x\a.exe" gives "x\a.exe".
std::string CleanEntryName(std::string_view name);

// The cleaned name as a path relative to the folder ("\" counts as a separator), or empty
// when it must be refused: nothing left, or a ".." part still in it ("a/../../b" cleans to
// "../b"). A trailing separator marks a folder entry and is kept as "name/".
std::string SafeEntryPath(std::string_view name);

// An entry the caller needs, by its safe path (SafeEntryPath), and the most it may hold.
struct WantedEntry {
    std::string path;
    std::uint64_t max_bytes = 0;
};

struct ExtractLimits {
    // The sum of the unpacked sizes; entries beyond it are not written.
    std::uint64_t max_unpacked_bytes = update::kMaxUnpackedBytes;
    // When not empty, only these entries are unpacked, each within its own bound; every other
    // entry is skipped and noted in the log (level 1), since the package's use does not need it.
    std::vector<WantedEntry> wanted;
};

// Unpacks the entries of `archive` into `folder` in archive order, creating folders as
// needed and giving each file its entry's modification time. Refused or broken entries are
// skipped (a partly written file is removed) and logged. True once the archive was opened.
bool ExtractArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                    const ExtractLimits& limits = {});

}  // namespace tarnwick
