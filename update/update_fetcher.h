// What the update chain needs from the network: a text request and a file download with
// progress, behind an interface so that the tasks can be driven by a recorder in tests.
// Thread rules: one fetcher is used by one thread at a time (the device worker); a
// CancelFlag may be set from any thread and is seen by the running request.
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <string>

namespace tarnwick {

enum class FetchResult : int {
    kTimedOut = -3,     // the request did not finish within its overall deadline
    kCancelled = -2,    // the cancel flag was set while the request ran
    kFailed = -1,       // the address could not be opened, the server refused, or a read failed
    kNoConnection = 0,  // no request handle could be made at all
    kDone = 1,
};

// Download progress in percent; only values that differ from the previous one arrive.
using ProgressCallback = std::function<void(int percent)>;

class CancelFlag {
  public:
    // Stops the running request (a closed download dialog).
    void Cancel() { cancelled_.store(true); }
    // Stops the running request and every later one (the program ends).
    void Close() {
        closed_.store(true);
        cancelled_.store(true);
    }
    // The owner clears the flag before it starts a request it wants to run; a closed flag stays set.
    void Reset() { cancelled_.store(closed_.load()); }
    bool IsCancelled() const { return cancelled_.load(); }

  private:
    std::atomic<bool> cancelled_{false};
    std::atomic<bool> closed_{false};
};

class UpdateFetcher {
  public:
    virtual ~UpdateFetcher() = default;

    // GET `address`; on kDone `text` holds the body (valid UTF-8, else empty). Blocks.
    virtual FetchResult FetchText(const std::string& address, std::string& text) = 0;
    // GET `address` into `file`, replacing an older file. Anything but kDone leaves no file.
    // `progress` may be empty. Blocks.
    virtual FetchResult FetchFile(const std::string& address, const std::filesystem::path& file,
                                  const ProgressCallback& progress) = 0;
};

}  // namespace tarnwick
