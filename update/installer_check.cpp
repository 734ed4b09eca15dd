/*
 * Checks a downloaded installer against a detached Ed25519 signature with libsodium and starts it
 * only when the check passes. VerifyInstaller decodes the base64 public key, then reads the
 * signature (raw 64 bytes or base64 text) and the whole installer through ReadRegularFile, then
 * verifies. RunSignedInstaller deletes both files on any failed check, or adds the owner's run bit
 * and calls StartDetached. StartDetached forks twice so the installer runs in a session of its own
 * and is never waited for, and it learns from a close-on-exec pipe whether exec worked.
 */
#include "update/installer_check.h"

#include <fcntl.h>
#include <signal.h>
#include <sodium.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "base/diag_log.h"
#include "update/update_constants.h"

namespace tarnwick {
namespace {

constexpr char kBase64Spacing[] = " \t\r\n";
// A base64 text of a 64-byte signature is far shorter than this.
constexpr std::size_t kMaxSignatureFileBytes = 1024;

// Closes its descriptor on every return path. A negative one from a failed open is never closed,
// and copies are deleted so no descriptor is closed twice.
class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// The buffer is exactly `size` bytes, so output that is longer or shorter fails, and so does text
// left unparsed. Example: 64 signature bytes are 88 base64 characters; with a trailing newline,
// which is skipped as spacing, they still decode.
std::optional<std::vector<unsigned char>> DecodeBase64(std::string_view text, std::size_t size) {
    std::vector<unsigned char> bytes(size);
    std::size_t length = 0;
    const char* end = nullptr;
    if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), kBase64Spacing, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        length != size || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return bytes;
}

// The whole content of a regular file (links are not followed); nullopt when unreadable or
// larger than `limit`.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& path, std::uint64_t limit) {
    // O_NOFOLLOW refuses a symbolic link as the last path element, and fstat tests the opened file
    // itself.
    Fd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    if (static_cast<std::uint64_t>(info.st_size) > limit) return std::nullopt;
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return std::nullopt;
        if (count == 0) break;
        content.append(buffer, static_cast<std::size_t>(count));
        // Checked again while reading, since the file may grow after fstat.
        if (content.size() > limit) return std::nullopt;
    }
    return content;
}

std::optional<std::vector<unsigned char>> ReadSignature(const std::filesystem::path& path) {
    const std::optional<std::string> content = ReadRegularFile(path, kMaxSignatureFileBytes);
    if (!content) return std::nullopt;
    // Exactly 64 bytes count as a raw signature; any other length is decoded as base64.
    if (content->size() == crypto_sign_BYTES)
        return std::vector<unsigned char>(content->begin(), content->end());
    return DecodeBase64(*content, crypto_sign_BYTES);
}

void Remove(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

bool AddRunBit(const std::filesystem::path& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
    // Keeps the permission and special bits and adds owner execute: 0644 becomes 0744.
    return ::chmod(path.c_str(), (info.st_mode & 07777) | S_IXUSR) == 0;
}

// Between fork and exec only async-signal-safe calls are made: the worker shares the
// process with other threads.
[[noreturn]] void RunInGrandchild(const char* program, char* const argv[], int error_pipe,
                                  const sigset_t& none) {
    ::setsid();
    const pid_t pid = ::fork();
    // The first child, now a session leader, exits at once: 0 when the second fork worked, 1 when
    // it failed. Only the grandchild goes on.
    if (pid != 0) ::_exit(pid < 0 ? 1 : 0);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    // Handles of this program (HID, sockets) are none of the installer's business.
    ::close_range(STDERR_FILENO + 1, ~0U, CLOSE_RANGE_CLOEXEC);
    ::execv(program, argv);
    // CLOSE_RANGE_CLOEXEC only marks descriptors, so the error pipe stays open until execv.
    // Reaching here means execv failed, and its errno goes back through the pipe.
    const int error = errno;
    [[maybe_unused]] const ssize_t written = ::write(error_pipe, &error, sizeof error);
    ::_exit(127);
}

}  // namespace

std::optional<std::vector<unsigned char>> DecodeInstallerKey(std::string_view base64) {
    return DecodeBase64(base64, crypto_sign_PUBLICKEYBYTES);
}

InstallerCheck VerifyInstaller(const std::filesystem::path& installer, const std::filesystem::path& signature,
                               std::string_view public_key_base64) {
    // The first failing step names the result: key, then signature, then installer.
    if (sodium_init() < 0) return InstallerCheck::kNoKey;
    const std::optional<std::vector<unsigned char>> key = DecodeInstallerKey(public_key_base64);
    if (!key) return InstallerCheck::kNoKey;
    const std::optional<std::vector<unsigned char>> sig = ReadSignature(signature);
    if (!sig) return InstallerCheck::kNoSignature;
    const std::optional<std::string> content = ReadRegularFile(installer, update::kMaxUnpackedBytes);
    if (!content) return InstallerCheck::kUnreadable;
    const bool valid =
        crypto_sign_verify_detached(sig->data(), reinterpret_cast<const unsigned char*>(content->data()),
                                    content->size(), key->data()) == 0;
    return valid ? InstallerCheck::kValid : InstallerCheck::kBadSignature;
}

bool StartDetached(const std::filesystem::path& program) {
    std::string path = program.string();
    char* const argv[] = {path.data(), nullptr};
    sigset_t none;
    sigemptyset(&none);
    int error_pipe[2];
    // Both ends are close-on-exec: a successful execv closes the grandchild's write end, so the
    // parent reads end of file.
    if (::pipe2(error_pipe, O_CLOEXEC) != 0) return false;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(error_pipe[0]);
        RunInGrandchild(path.c_str(), argv, error_pipe[1], none);
    }
    ::close(error_pipe[1]);
    int status = 0;
    bool detached = false;
    if (child > 0) {
        // Waits only for the short-lived first child, retrying on EINTR.
        while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
        detached = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    // The pipe closes without a word when exec succeeded; otherwise it carries errno.
    int exec_error = 0;
    ssize_t count;
    do {
        // Blocks until exec has closed the last write end (count 0) or the grandchild has written
        // errno (count > 0). The parent's own write end was closed above, so end of file can
        // arrive.
        count = ::read(error_pipe[0], &exec_error, sizeof exec_error);
    } while (count < 0 && errno == EINTR);
    ::close(error_pipe[0]);
    if (detached && count > 0)
        DiagLog(kLogError, "update: cannot run %s: errno %d", path.c_str(), exec_error);
    return detached && count == 0;
}

InstallerOutcome RunSignedInstaller(const std::filesystem::path& installer,
                                    const std::filesystem::path& signature,
                                    std::string_view public_key_base64) {
    const InstallerCheck check = VerifyInstaller(installer, signature, public_key_base64);
    // Deleting both files on any failed check keeps a rejected installer from being run later.
    if (check != InstallerCheck::kValid) {
        DiagLog(kLogError, "update: installer %s deleted, not run: %s", installer.c_str(),
                InstallerCheckName(check));
        Remove(installer);
        Remove(signature);
        return InstallerOutcome::kRejected;
    }
    if (!AddRunBit(installer) || !StartDetached(installer)) {
        DiagLog(kLogError, "update: installer %s could not be started", installer.c_str());
        return InstallerOutcome::kStartFailed;
    }
    return InstallerOutcome::kStarted;
}

const char* InstallerCheckName(InstallerCheck check) {
    switch (check) {
        case InstallerCheck::kValid:
            return "signature valid";
        case InstallerCheck::kNoKey:
            return "no usable public key configured";
        case InstallerCheck::kNoSignature:
            return "no signature";
        case InstallerCheck::kBadSignature:
            return "signature does not match";
        case InstallerCheck::kUnreadable:
            return "installer unreadable";
    }
    // Reached only for a value outside the enumerators.
    return "";
}

}  // namespace tarnwick
