// The downloaded program installer: it is started only when its detached Ed25519 signature
// ("<installer>.sig", 64 bytes raw or as base64 text) is valid for the public key of
// config.xml (`pubkey` of `upgrade`, base64). With no key, no signature or a bad one the
// installer and its signature are deleted and never run; the diagnostic log says why.
// A started installer gets the owner's run bit and runs detached, without a shell.
// Thread rules: plain functions; call from one thread (the device worker).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace tarnwick {

enum class InstallerCheck {
    kValid,
    kNoKey,         // no key configured, or it is not a base64 Ed25519 public key
    kNoSignature,   // the signature file is missing or not a signature
    kBadSignature,  // the signature does not belong to this file and key
    kUnreadable,    // the installer is not a readable regular file
};

enum class InstallerOutcome {
    kStarted,
    kRejected,     // the check failed; the files are deleted
    kStartFailed,  // valid, but the program could not be executed
};

// The 32 key bytes of a base64 (standard alphabet, padded) Ed25519 public key.
std::optional<std::vector<unsigned char>> DecodeInstallerKey(std::string_view base64);

InstallerCheck VerifyInstaller(const std::filesystem::path& installer, const std::filesystem::path& signature,
                               std::string_view public_key_base64);

// Runs `program` with no arguments in a session of its own and does not wait for it.
// True once the program was executed.
bool StartDetached(const std::filesystem::path& program);

// Verifies, then either starts the installer or deletes it and its signature.
InstallerOutcome RunSignedInstaller(const std::filesystem::path& installer,
                                    const std::filesystem::path& signature,
                                    std::string_view public_key_base64);

const char* InstallerCheckName(InstallerCheck check);

}  // namespace tarnwick
