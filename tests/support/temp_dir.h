// A scratch folder for one test, removed with everything in it when the test ends.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tarnwick::testing {

class TempDir {
  public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes `content` to `relative` below the folder, creating parents; returns the full path.
    std::filesystem::path Write(std::string_view relative, std::string_view content) const;

  private:
    std::filesystem::path path_;
};

// Reads a whole file as bytes; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& path);

// The source tree's root, from TARNWICK_SOURCE_DIR (set by CTest) or the compile-time path.
std::filesystem::path SourceDir();

}  // namespace tarnwick::testing
