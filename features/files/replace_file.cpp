#include "features/files/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <system_error>

namespace tarnwick {
namespace {

// Attempts at a free temporary name before giving up (names are random, so one is normally enough).
constexpr int kNameAttempts = 16;
constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file

std::string Reason(const char* what, int error_number) {
    return std::string(what) + ": " + std::strerror(error_number);
}

// The file the target names: a symbolic link is followed so that the link itself survives.
std::filesystem::path ResolveTarget(const std::filesystem::path& target) {
    std::error_code ignored;
    if (!std::filesystem::is_symlink(target, ignored)) return target;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(target, ignored);
    return ignored ? target : resolved;
}

// A file descriptor that is closed when it goes out of scope.
class FileDescriptor {
  public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    // Closes now; close can report a failed write-back, so its result matters.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

// Creates a new, empty file beside `target` that did not exist before; -1 when none could be made.
int CreateTemporary(const std::filesystem::path& target, std::filesystem::path& made, int& error_number) {
    std::random_device seed;
    std::mt19937_64 random(seed());
    error_number = EEXIST;
    for (int attempt = 0; attempt < kNameAttempts && error_number == EEXIST; ++attempt) {
        made = target;
        made.replace_filename("." + target.filename().string() + "." + std::to_string(random() % 1000000000) +
                              ".tmp");
        const int fd = ::open(made.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        if (fd >= 0) return fd;
        error_number = errno;
    }
    return -1;
}

bool WriteAll(int fd, std::string_view contents, int& error_number) {
    std::size_t written = 0;
    while (written < contents.size()) {
        const ssize_t n = ::write(fd, contents.data() + written, contents.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error_number = n < 0 ? errno : EIO;
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    return true;
}

bool FillTemporary(FileDescriptor& fd, std::string_view contents, const struct stat* existing,
                   std::string& error) {
    int error_number = 0;
    if (!WriteAll(fd.get(), contents, error_number)) {
        error = Reason("the file cannot be written", error_number);
        return false;
    }
    // A replaced file keeps its permissions.
    if (existing != nullptr) ::fchmod(fd.get(), existing->st_mode & 07777);
    if (::fsync(fd.get()) != 0 || !fd.Close()) {
        error = Reason("the file cannot be written", errno);
        return false;
    }
    return true;
}

}  // namespace

bool ReplaceFileContents(const std::filesystem::path& requested, std::string_view contents,
                         std::string& error) {
    const std::filesystem::path target = ResolveTarget(requested);
    struct stat existing {};
    const bool exists = ::stat(target.c_str(), &existing) == 0;
    if (exists && !S_ISREG(existing.st_mode)) {
        error = "the destination exists and is not a regular file";
        return false;
    }
    std::filesystem::path temporary;
    int error_number = 0;
    FileDescriptor fd(CreateTemporary(target, temporary, error_number));
    if (fd.get() < 0) {
        error = Reason("the file cannot be created", error_number);
        return false;
    }
    bool done = FillTemporary(fd, contents, exists ? &existing : nullptr, error);
    if (done && ::rename(temporary.c_str(), target.c_str()) != 0) {
        error = Reason("the file cannot be replaced", errno);
        done = false;
    }
    if (!done) ::unlink(temporary.c_str());  // only the file made above
    if (done) error.clear();
    return done;
}

}  // namespace tarnwick
