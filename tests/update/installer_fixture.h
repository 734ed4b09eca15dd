// Signed test installers: a fresh Ed25519 key pair per fixture, a shell-script installer
// that leaves a marker file when it runs, and its detached signature.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace tarnwick::testing {

class InstallerKeys {
  public:
    InstallerKeys();

    std::string public_key_base64() const;
    // Writes the detached signature of `file` to `signature`, raw or as base64 text.
    void SignFile(const std::filesystem::path& file, const std::filesystem::path& signature,
                  bool base64) const;
    // Writes a script that creates `marker` when run, and signs it; returns the script.
    std::string WriteSignedInstaller(const std::filesystem::path& installer,
                                     const std::filesystem::path& signature,
                                     const std::filesystem::path& marker, bool base64) const;

  private:
    std::vector<unsigned char> public_key_;
    std::vector<unsigned char> secret_key_;
};

// Waits (bounded) for a detached process to create `path`.
bool WaitForFile(const std::filesystem::path& path,
                 std::chrono::milliseconds limit = std::chrono::milliseconds(10000));

}  // namespace tarnwick::testing
