// Replacing a file's contents so that a failure never costs the file that was there: the text is
// written to a new file beside the target, flushed to disk, and renamed over the target only when
// it is complete. The program removes only the temporary file it made itself. A target that exists
// and is not a regular file (a folder, a device, a pipe) is refused untouched; a symbolic link is
// followed, so the link stays and the file it names is replaced.
//
// No thread rules: works only on its arguments and the file system.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwick {

// Writes `contents` to `target` as described above. False with a reason in `error` when the
// target is refused or the new file cannot be created, written, flushed or renamed; `target` is
// then as it was.
bool ReplaceFileContents(const std::filesystem::path& target, std::string_view contents, std::string& error);

}  // namespace tarnwick
