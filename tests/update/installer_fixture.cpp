/*
 * Implements the signed-installer test helpers with libsodium. Each InstallerKeys object makes its
 * own Ed25519 key pair, exports the public half as base64, and writes detached signatures raw or
 * as base64 text. WaitForFile polls, within a limit, for a file written by a detached process.
 */
#include "installer_fixture.h"

#include <sodium.h>

#include <fstream>
#include <thread>

#include "support/temp_dir.h"

namespace tarnwick::testing {

InstallerKeys::InstallerKeys()
    : public_key_(crypto_sign_PUBLICKEYBYTES), secret_key_(crypto_sign_SECRETKEYBYTES) {
    // If libsodium cannot initialise, no key pair is generated.
    if (sodium_init() < 0) return;
    crypto_sign_keypair(public_key_.data(), secret_key_.data());
}

std::string InstallerKeys::public_key_base64() const {
    std::string text(sodium_base64_ENCODED_LEN(crypto_sign_PUBLICKEYBYTES, sodium_base64_VARIANT_ORIGINAL),
                     '\0');
    sodium_bin2base64(text.data(), text.size(), public_key_.data(), public_key_.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    // The encoded length counts the terminating NUL, 45 for 32 bytes; cutting at the first NUL
    // leaves the 44 base64 characters.
    text.resize(text.find('\0'));
    return text;
}

void InstallerKeys::SignFile(const std::filesystem::path& file, const std::filesystem::path& signature,
                             bool base64) const {
    const std::string content = ReadFileBytes(file);
    // crypto_sign_BYTES is 64, so a raw signature file is exactly 64 bytes.
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(content.data()), content.size(),
                         secret_key_.data());
    std::ofstream out(signature, std::ios::binary | std::ios::trunc);
    if (!base64) {
        out.write(reinterpret_cast<const char*>(sig), sizeof sig);
        return;
    }
    std::string text(sodium_base64_ENCODED_LEN(crypto_sign_BYTES, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), sig, sizeof sig, sodium_base64_VARIANT_ORIGINAL);
    // c_str() stops at the terminating NUL, so only the base64 characters and a newline are
    // written.
    out << text.c_str() << '\n';
}

std::string InstallerKeys::WriteSignedInstaller(const std::filesystem::path& installer,
                                                const std::filesystem::path& signature,
                                                const std::filesystem::path& marker, bool base64) const {
    // The marker path is single-quoted for the shell.
    const std::string script = "#!/bin/sh\necho ran > '" + marker.string() + "'\n";
    std::ofstream(installer, std::ios::binary | std::ios::trunc) << script;
    SignFile(installer, signature, base64);
    return script;
}

bool WaitForFile(const std::filesystem::path& path, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Existence alone is not enough: the file may exist before echo's output has been written
        // into it.
        if (std::filesystem::exists(path) && !ReadFileBytes(path).empty()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace tarnwick::testing
