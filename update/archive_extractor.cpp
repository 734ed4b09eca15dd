/*
 * Unpacks a zip archive into an existing folder through minizip and POSIX *at calls. Each entry
 * name is reduced to a relative path with SafeEntryPath. It is then checked against the wanted
 * list and the refusal rules (symbolic link, encryption, no usable path). Its folders are opened
 * one level at a time without following links, and the file is written afresh with its stored
 * time. Byte counts are checked both per entry and across the whole archive before any chunk is
 * written. A failing entry is logged and skipped, and the archive walk goes on.
 */
#include "update/archive_extractor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <array>
#include <cerrno>
#include <ctime>
#include <memory>
#include <optional>
#include <vector>

#include "base/diag_log.h"

namespace tarnwick {
namespace {

// Sequences with a separator on each side of "..", in any mix of '\\' and '/'.
constexpr std::array<std::string_view, 4> kClimbPatterns = {"\\..\\", "\\../", "/../", "/..\\"};
constexpr unsigned long kEncryptedFlag = 0x1;
// In the upper byte of the "version made by" field, 3 marks a Unix host, whose external attributes
// hold a mode.
constexpr unsigned long kHostUnix = 3;  // "version made by" high byte
constexpr std::size_t kCopyBufferBytes = 64 * 1024;
constexpr mode_t kFolderMode = 0755;
constexpr mode_t kFileMode = 0644;

struct ZipCloser {
    void operator()(void* zip) const { unzClose(zip); }
};
using ZipHandle = std::unique_ptr<void, ZipCloser>;

// A file descriptor that it owns alone, closed on destruction. A move leaves the source at -1, so
// each descriptor is closed once.
class UniqueFd {
  public:
    explicit UniqueFd(int fd = -1) : fd_(fd) {}
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    UniqueFd(UniqueFd&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) ::close(fd_);
            fd_ = other.fd_;
            other.fd_ = -1;
        }
        return *this;
    }
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Closes now and reports whether the close (the last chance for a write error) worked.
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        // An empty handle counts as closed successfully.
        return fd < 0 || ::close(fd) == 0;
    }

  private:
    int fd_;
};

// The entry being read; closed on every path, its CRC check result kept for the caller.
class CurrentEntry {
  public:
    // Whether the open succeeded is stored, so the destructor closes only an entry that was
    // actually opened.
    explicit CurrentEntry(void* zip) : zip_(zip), open_(unzOpenCurrentFile(zip) == UNZ_OK) {}
    ~CurrentEntry() {
        if (open_) unzCloseCurrentFile(zip_);
    }
    CurrentEntry(const CurrentEntry&) = delete;
    CurrentEntry& operator=(const CurrentEntry&) = delete;
    bool is_open() const { return open_; }
    int Read(char* buffer, unsigned size) { return unzReadCurrentFile(zip_, buffer, size); }
    // False when the data did not match its CRC.
    bool Close() {
        // open_ is cleared first, so the destructor does not close the entry a second time.
        open_ = false;
        return unzCloseCurrentFile(zip_) == UNZ_OK;
    }

  private:
    void* zip_;
    bool open_;
};

struct EntryInfo {
    unz_file_info64 info{};
    std::string name;
};

// The first call learns the name length; the second fills a buffer one byte longer, whose
// zero-initialised last byte ends the name.
std::optional<EntryInfo> ReadEntryInfo(void* zip) {
    EntryInfo entry;
    if (unzGetCurrentFileInfo64(zip, &entry.info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
        return std::nullopt;
    std::vector<char> name(entry.info.size_filename + 1, '\0');
    if (unzGetCurrentFileInfo64(zip, &entry.info, name.data(), static_cast<uLong>(name.size()), nullptr, 0,
                                nullptr, 0) != UNZ_OK) {
        return std::nullopt;
    }
    entry.name.assign(name.data());
    return entry;
}

bool IsSymbolicLink(const unz_file_info64& info) {
    // A symbolic link is detected only for Unix-made entries, where the high 16 bits of the
    // external attributes are the file mode.
    return (info.version >> 8) == kHostUnix && S_ISLNK(static_cast<mode_t>(info.external_fa >> 16));
}

// Entry times are local wall-clock times, as zip keeps them.
timespec EntryTime(const tm_unz& date) {
    std::tm local{};
    local.tm_sec = static_cast<int>(date.tm_sec);
    local.tm_min = static_cast<int>(date.tm_min);
    local.tm_hour = static_cast<int>(date.tm_hour);
    local.tm_mday = static_cast<int>(date.tm_mday);
    local.tm_mon = static_cast<int>(date.tm_mon);
    // tm_unz keeps the full year, while std::tm counts years from 1900.
    local.tm_year = static_cast<int>(date.tm_year) - 1900;
    // -1 lets mktime work out whether daylight saving applies on that day.
    local.tm_isdst = -1;
    return timespec{std::mktime(&local), 0};
}

// Empty pieces are dropped, so "a//b/" gives "a" and "b". Only '/' separates; callers convert '\\'
// beforehand.
std::vector<std::string> SplitPath(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) parts.emplace_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Opens (creating when missing) each folder below `base` without following a link.
UniqueFd OpenFolders(int base, const std::vector<std::string>& folders) {
    // A duplicate of base is used, so the caller's descriptor survives and the result can always
    // be closed. With no folders the duplicate itself is returned.
    UniqueFd current(::dup(base));
    for (const std::string& folder : folders) {
        // A folder that already exists is used as it is. O_NOFOLLOW on the open below rejects a
        // link standing in its place.
        if (::mkdirat(current.get(), folder.c_str(), kFolderMode) != 0 && errno != EEXIST) return UniqueFd();
        UniqueFd next(
            ::openat(current.get(), folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!next.valid()) return UniqueFd();
        current = std::move(next);
    }
    return current;
}

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        // An interrupted write is retried, and a short write continues from where it stopped.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

class Extractor {
  public:
    Extractor(void* zip, int base, const ExtractLimits& limits) : zip_(zip), base_(base), limits_(limits) {}

    void ExtractCurrent() {
        const std::optional<EntryInfo> entry = ReadEntryInfo(zip_);
        if (!entry) return;
        // An unsafe name becomes empty here. Bound and Refused both handle the empty path before
        // path.back() is reached.
        const std::string path = SafeEntryPath(entry->name);
        entry_bound_ = Bound(path);
        if (!entry_bound_) {
            DiagLog(kLogNotice, "update: zip entry %s skipped: the update does not use it",
                    entry->name.c_str());
            return;
        }
        if (Refused(*entry)) return;
        std::vector<std::string> parts = SplitPath(path);
        // A trailing '/' marks a folder entry, which only creates folders and writes no file.
        const bool is_folder = path.back() == '/';
        const std::string leaf = is_folder ? std::string() : parts.back();
        if (!is_folder) parts.pop_back();
        UniqueFd folder = OpenFolders(base_, parts);
        if (!folder.valid()) {
            DiagLog(kLogError, "update: zip entry %s: its folder cannot be used", entry->name.c_str());
            return;
        }
        if (!is_folder) WriteFile(folder.get(), leaf, *entry);
    }

  private:
    // The most the entry may hold; nothing when it is not wanted.
    std::optional<std::uint64_t> Bound(const std::string& path) const {
        // With no wanted list, every entry is allowed and each may hold as much as the
        // whole-archive bound.
        if (limits_.wanted.empty()) return limits_.max_unpacked_bytes;
        // Only exact matches count, so "a/b" must appear as "a/b" in the list.
        for (const WantedEntry& wanted : limits_.wanted) {
            if (!path.empty() && wanted.path == path) return wanted.max_bytes;
        }
        return std::nullopt;
    }

    bool Refused(const EntryInfo& entry) const {
        const char* reason = nullptr;
        if (SafeEntryPath(entry.name).empty())
            reason = "its name is not a path inside the folder";
        else if (IsSymbolicLink(entry.info))
            reason = "it is a symbolic link";
        else if ((entry.info.flag & kEncryptedFlag) != 0)
            reason = "it is encrypted";
        if (reason != nullptr)
            DiagLog(kLogError, "update: zip entry %s skipped: %s", entry.name.c_str(), reason);
        return reason != nullptr;
    }

    void WriteFile(int folder, const std::string& leaf, const EntryInfo& entry) {
        // Replace whatever has the name (a link, a file linked elsewhere) instead of writing through it.
        if (::unlinkat(folder, leaf.c_str(), 0) != 0 && errno != ENOENT) {
            DiagLog(kLogError, "update: zip entry %s: the old file cannot be replaced", entry.name.c_str());
            return;
        }
        UniqueFd file(
            ::openat(folder, leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode));
        if (!file.valid()) {
            DiagLog(kLogError, "update: zip entry %s cannot be created", entry.name.c_str());
            return;
        }
        const timespec when = EntryTime(entry.info.tmu_date);
        const timespec times[2] = {when, when};
        // The steps run in order and stop at the first failure. The time is set after the data is
        // written, and the final close reports any delayed write error.
        const bool ok = CopyData(file.get(), entry) && ::futimens(file.get(), times) == 0 && file.Close();
        if (!ok) {
            DiagLog(kLogError, "update: zip entry %s could not be unpacked", entry.name.c_str());
            ::unlinkat(folder, leaf.c_str(), 0);
        }
    }

    bool CopyData(int fd, const EntryInfo& entry) {
        // The entry is closed on every return, including the error paths.
        CurrentEntry data(zip_);
        if (!data.is_open()) return false;
        std::vector<char> buffer(kCopyBufferBytes);
        std::uint64_t entry_bytes = 0;
        for (;;) {
            const int count = data.Read(buffer.data(), static_cast<unsigned>(buffer.size()));
            if (count < 0) return false;
            if (count == 0) break;
            // unpacked_ runs across all entries of the archive, while entry_bytes counts only this
            // one.
            unpacked_ += static_cast<std::uint64_t>(count);
            entry_bytes += static_cast<std::uint64_t>(count);
            // Both bounds are checked before the chunk is written, so an oversize chunk never
            // reaches the disk.
            if (entry_bytes > entry_bound_.value_or(0)) {
                DiagLog(kLogError, "update: zip entry %s is larger than it may be", entry.name.c_str());
                return false;
            }
            if (unpacked_ > limits_.max_unpacked_bytes) {
                DiagLog(kLogError, "update: zip entry %s exceeds the unpacking bound", entry.name.c_str());
                return false;
            }
            if (!WriteAll(fd, buffer.data(), static_cast<std::size_t>(count))) return false;
        }
        // The close reports a CRC mismatch, which turns a complete but corrupt copy into a
        // failure.
        return data.Close();
    }

    void* zip_;
    int base_;
    const ExtractLimits& limits_;
    std::uint64_t unpacked_ = 0;
    std::optional<std::uint64_t> entry_bound_;
};

// The byte length of a UTF-8 character, taken from its lead byte. Any byte below 0xC0 counts as
// one.
std::size_t FirstCharBytes(std::string_view text) {
    const auto lead = static_cast<unsigned char>(text.front());
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

}  // namespace

std::string CleanEntryName(std::string_view name) {
    if (!name.empty()) {
        const std::size_t first = FirstCharBytes(name);
        // A single leading character followed by ':', such as "C:", is removed. For "C:\\dir\\f"
        // that leaves "\\dir\\f".
        if (name.size() > first && name[first] == ':') name.remove_prefix(first + 1);
    }
    while (!name.empty() && (name.front() == '\\' || name.front() == '/')) name.remove_prefix(1);
    // Each pass cuts the name after the earliest climb sequence, until none is left. For
    // "a/../b/..\\c" the first pass leaves "b/..\\c" and the second leaves "c".
    for (;;) {
        std::size_t cut = std::string_view::npos;
        for (std::string_view pattern : kClimbPatterns) {
            const std::size_t at = name.find(pattern);
            if (at != std::string_view::npos && (cut == std::string_view::npos || at < cut)) {
                cut = at + pattern.size();
            }
        }
        if (cut == std::string_view::npos) break;
        name.remove_prefix(cut);
    }
    return std::string(name);
}

std::string SafeEntryPath(std::string_view name) {
    // Backslashes become '/' before splitting, so both separators split the path.
    std::string path = CleanEntryName(name);
    for (char& c : path) {
        if (c == '\\') c = '/';
    }
    const std::vector<std::string> parts = SplitPath(path);
    std::string safe;
    for (const std::string& part : parts) {
        // A ".." that is left over, as in "../x" which has no leading separator, rejects the whole
        // name.
        if (part == "..") return std::string();
        if (part == ".") continue;
        if (!safe.empty()) safe += '/';
        safe += part;
    }
    // A name that reduces to nothing, such as "./", is refused with an empty result.
    if (safe.empty()) return std::string();
    if (path.back() == '/') safe += '/';
    return safe;
}

bool ExtractArchive(const std::filesystem::path& archive, const std::filesystem::path& folder,
                    const ExtractLimits& limits) {
    ZipHandle zip(unzOpen64(archive.c_str()));
    if (!zip) {
        DiagLog(kLogError, "update: %s is not a readable zip archive", archive.c_str());
        return false;
    }
    UniqueFd base(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!base.valid()) {
        DiagLog(kLogError, "update: cannot open %s to unpack into", folder.c_str());
        return true;
    }
    Extractor extractor(zip.get(), base.get(), limits);
    // Only an archive that cannot be opened yields false. Entry failures are logged inside
    // ExtractCurrent, and the walk moves on to the next entry.
    for (int step = unzGoToFirstFile(zip.get()); step == UNZ_OK; step = unzGoToNextFile(zip.get())) {
        extractor.ExtractCurrent();
    }
    return true;
}

}  // namespace tarnwick
