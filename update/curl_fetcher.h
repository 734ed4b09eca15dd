// UpdateFetcher on libcurl: the program's user agent, "Accept: */*", no caching, HTTP and
// HTTPS only, and bounds on what a server may send. Progress follows the reading in pieces
// of 10240 bytes: 2 (handle), 8 (address open), 10 (file ready), 10 + 90 k / N after the
// k-th piece (N = content length / 10240, at most 100), 100 at the end.
// Thread rules: one CurlFetcher per thread; the CancelFlag may be set from any thread and a
// running request sees it within about 50 ms, even while the server sends nothing. Every
// request ends by its deadline (kTimedOut) at the latest.
#pragma once

#include <chrono>
#include <cstdint>

#include "update/update_constants.h"
#include "update/update_fetcher.h"

namespace tarnwick {

struct FetchLimits {
    std::uint64_t max_text_bytes = update::kMaxVersionFileBytes;
    std::uint64_t max_file_bytes = update::kMaxPackageBytes;
    std::chrono::seconds connect_timeout{30};
    // A transfer that moves no byte for this long counts as a failed read.
    std::chrono::seconds stall_timeout{60};
    // Overall deadlines, connection included: a version file must be there within a few
    // seconds; a package gets a floor plus the time its size takes at a slow but honest rate
    // (the announced length, else what has arrived so far), so a trickling server cannot hold
    // the worker for ever.
    std::chrono::milliseconds text_deadline{update::kVersionFileDeadline};
    std::chrono::milliseconds file_deadline_floor{update::kPackageDeadlineFloor};
    std::uint64_t slowest_bytes_per_second = update::kSlowestPackageBytesPerSecond;
};

class CurlFetcher final : public UpdateFetcher {
  public:
    // `cancel` (optional) must outlive the fetcher.
    explicit CurlFetcher(const CancelFlag* cancel = nullptr, FetchLimits limits = {});

    FetchResult FetchText(const std::string& address, std::string& text) override;
    FetchResult FetchFile(const std::string& address, const std::filesystem::path& file,
                          const ProgressCallback& progress) override;

    // The progress value this downloader reported last (0 before the first download).
    int last_progress() const { return last_progress_; }

  private:
    struct Download;
    void Report(int percent, const ProgressCallback& progress);
    bool IsCancelled() const { return cancel_ != nullptr && cancel_->IsCancelled(); }

    const CancelFlag* cancel_;
    FetchLimits limits_;
    int last_progress_ = update::kProgressNone;
};

// Starts libcurl for the process; true when it is usable. Called by every request.
bool EnsureCurlStarted();

}  // namespace tarnwick
