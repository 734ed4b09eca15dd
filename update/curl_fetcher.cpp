#include "update/curl_fetcher.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <memory>

#include "base/diag_log.h"
#include "base/utf8_text.h"
#include "update/curl_library.h"

namespace tarnwick {
namespace {

// The library every handle below came from: only used once EnsureCurlStarted said yes.
const CurlLibrary& Lib() {
    return *OpenCurl();
}

struct EasyDeleter {
    void operator()(CURL* handle) const { Lib().easy_cleanup(handle); }
};
using EasyHandle = std::unique_ptr<CURL, EasyDeleter>;

struct ListDeleter {
    void operator()(curl_slist* list) const { Lib().slist_free_all(list); }
};
using HeaderList = std::unique_ptr<curl_slist, ListDeleter>;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

constexpr long kMaxRedirects = 5;
constexpr char kAllowedProtocols[] = "http,https";
// The request must reach the server itself, never a cached copy on the way.
constexpr char kNoCacheHeader[] = "Cache-Control: no-cache";
constexpr char kPragmaHeader[] = "Pragma: no-cache";
constexpr long kStallBytesPerSecond = 1;
constexpr mode_t kPackageMode = 0644;
// How long a transfer may wait for the network before it looks at the cancel flag again.
constexpr int kCancelCheckMs = 50;

struct MultiDeleter {
    void operator()(CURLM* multi) const { Lib().multi_cleanup(multi); }
};
using MultiHandle = std::unique_ptr<CURLM, MultiDeleter>;

// The easy handle attached to a multi handle for the time of one transfer.
class MultiTransfer {
  public:
    MultiTransfer(CURLM* multi, CURL* easy)
        : multi_(multi), easy_(easy), added_(Lib().multi_add_handle(multi, easy) == CURLM_OK) {}
    ~MultiTransfer() {
        if (added_) Lib().multi_remove_handle(multi_, easy_);
    }
    MultiTransfer(const MultiTransfer&) = delete;
    MultiTransfer& operator=(const MultiTransfer&) = delete;
    bool added() const { return added_; }

  private:
    CURLM* multi_;
    CURL* easy_;
    bool added_;
};

using Clock = std::chrono::steady_clock;
// The time by which the running transfer must be done; asked again at every turn, since a
// package's deadline grows with its announced length.
using DeadlineFn = std::function<Clock::time_point()>;

// Runs the transfer like curl_easy_perform, but sees a cancel within kCancelCheckMs even
// while the server sends nothing (the progress callback alone may wait a second), and ends it
// with CURLE_OPERATION_TIMEDOUT once its deadline has passed.
CURLcode Perform(CURL* easy, const CancelFlag* cancel, const DeadlineFn& deadline) {
    MultiHandle multi(Lib().multi_init());
    if (!multi) return CURLE_OUT_OF_MEMORY;
    MultiTransfer transfer(multi.get(), easy);
    if (!transfer.added()) return CURLE_FAILED_INIT;
    int running = 1;
    while (running > 0) {
        if (cancel != nullptr && cancel->IsCancelled()) return CURLE_ABORTED_BY_CALLBACK;
        if (Clock::now() > deadline()) return CURLE_OPERATION_TIMEDOUT;
        if (Lib().multi_perform(multi.get(), &running) != CURLM_OK) return CURLE_RECV_ERROR;
        if (running > 0 && Lib().multi_poll(multi.get(), nullptr, 0, kCancelCheckMs, nullptr) != CURLM_OK) {
            return CURLE_RECV_ERROR;
        }
    }
    int left = 0;
    while (const CURLMsg* message = Lib().multi_info_read(multi.get(), &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == easy) return message->data.result;
    }
    return CURLE_RECV_ERROR;
}

HeaderList RequestHeaders() {
    curl_slist* list = nullptr;
    for (const char* header : {update::kAcceptHeader, kNoCacheHeader, kPragmaHeader}) {
        curl_slist* grown = Lib().slist_append(list, header);
        if (grown == nullptr) {
            Lib().slist_free_all(list);
            return nullptr;
        }
        list = grown;
    }
    return HeaderList(list);
}

int OnTransferInfo(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* cancel = static_cast<const CancelFlag*>(data);
    return cancel != nullptr && cancel->IsCancelled() ? 1 : 0;
}

struct Request {
    EasyHandle handle;
    HeaderList headers;
};

// A handle set up for one GET; empty when libcurl or the handle is unavailable.
Request MakeRequest(const std::string& address, const CancelFlag* cancel, const FetchLimits& limits,
                    curl_off_t max_bytes) {
    Request request;
    if (!EnsureCurlStarted()) return request;
    request.handle.reset(Lib().easy_init());
    request.headers = RequestHeaders();
    if (!request.handle || !request.headers) {
        request.handle.reset();
        return request;
    }
    CURL* h = request.handle.get();
    bool ok = Lib().easy_setopt(h, CURLOPT_URL, address.c_str()) == CURLE_OK;
    ok = ok && Lib().easy_setopt(h, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK;
    ok = ok && Lib().easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) == CURLE_OK;
    if (!ok) {
        request.handle.reset();
        return request;
    }
    Lib().easy_setopt(h, CURLOPT_USERAGENT, update::kUserAgent);
    Lib().easy_setopt(h, CURLOPT_HTTPHEADER, request.headers.get());
    Lib().easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    Lib().easy_setopt(h, CURLOPT_MAXREDIRS, kMaxRedirects);
    // An error page is not the file that was asked for.
    Lib().easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    Lib().easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    Lib().easy_setopt(h, CURLOPT_CONNECTTIMEOUT, static_cast<long>(limits.connect_timeout.count()));
    Lib().easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, kStallBytesPerSecond);
    Lib().easy_setopt(h, CURLOPT_LOW_SPEED_TIME, static_cast<long>(limits.stall_timeout.count()));
    Lib().easy_setopt(h, CURLOPT_BUFFERSIZE, static_cast<long>(update::kReadPieceBytes));
    Lib().easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, max_bytes);
    Lib().easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    Lib().easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnTransferInfo);
    Lib().easy_setopt(h, CURLOPT_XFERINFODATA, cancel);
    return request;
}

void LogFailure(const char* what, const std::string& address, CURLcode code) {
    DiagLog(kLogError, "update: %s %s failed: %s", what, address.c_str(), Lib().easy_strerror(code));
}

// A stalled transfer and one past its deadline are both a server that did not finish in time.
FetchResult FailureOf(CURLcode code) {
    return code == CURLE_OPERATION_TIMEDOUT ? FetchResult::kTimedOut : FetchResult::kFailed;
}

struct TextSink {
    std::string body;
    std::uint64_t limit = 0;
    const CancelFlag* cancel = nullptr;
};

std::size_t OnText(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<TextSink*>(user);
    const std::size_t bytes = size * count;
    if (sink->cancel != nullptr && sink->cancel->IsCancelled()) return 0;
    if (sink->body.size() + bytes > sink->limit) return 0;  // over the bound: a failed read
    sink->body.append(data, bytes);
    return bytes;
}

}  // namespace

bool EnsureCurlStarted() {
    return OpenCurl() != nullptr;
}

CurlFetcher::CurlFetcher(const CancelFlag* cancel, FetchLimits limits) : cancel_(cancel), limits_(limits) {}

FetchResult CurlFetcher::FetchText(const std::string& address, std::string& text) {
    text.clear();
    Request request = MakeRequest(address, cancel_, limits_, static_cast<curl_off_t>(limits_.max_text_bytes));
    if (!request.handle) return FetchResult::kNoConnection;
    TextSink sink;
    sink.limit = limits_.max_text_bytes;
    sink.cancel = cancel_;
    Lib().easy_setopt(request.handle.get(), CURLOPT_WRITEFUNCTION, OnText);
    Lib().easy_setopt(request.handle.get(), CURLOPT_WRITEDATA, &sink);
    const Clock::time_point deadline = Clock::now() + limits_.text_deadline;
    const CURLcode code = Perform(request.handle.get(), cancel_, [deadline] { return deadline; });
    if (IsCancelled()) return FetchResult::kCancelled;
    if (code != CURLE_OK) {
        LogFailure("request", address, code);
        return FailureOf(code);
    }
    if (IsValidUtf8(sink.body)) text = std::move(sink.body);
    return FetchResult::kDone;
}

// One file download: opens the file when the first byte arrives (the address is open by
// then) and reports progress per piece of 10240 bytes read.
struct CurlFetcher::Download {
    CurlFetcher& owner;
    CURL* handle;
    const std::filesystem::path& path;
    const ProgressCallback& progress;
    FileHandle file;
    bool opened = false;
    bool failed = false;
    std::uint64_t bytes = 0;
    std::uint64_t pieces_expected = 0;

    bool Open() {
        opened = true;
        owner.Report(update::kProgressAddressOpen, progress);
        std::error_code ec;
        std::filesystem::remove(path, ec);
        // A fresh file: nothing that appeared at that name meanwhile is written through.
        const int fd =
            ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kPackageMode);
        if (fd >= 0) {
            file.reset(::fdopen(fd, "wb"));
            if (!file) ::close(fd);
        }
        if (!file) {
            DiagLog(kLogError, "update: cannot create %s", path.c_str());
            return false;
        }
        curl_off_t length = -1;
        Lib().easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        pieces_expected = length > 0 ? static_cast<std::uint64_t>(length) / update::kReadPieceBytes : 0;
        owner.Report(update::kProgressFileReady, progress);
        return true;
    }

    void ReportPiece(std::uint64_t piece) {
        if (pieces_expected == 0) return;
        const std::uint64_t percent =
            update::kProgressFileReady + update::kProgressPiecesSpan * piece / pieces_expected;
        owner.Report(static_cast<int>(std::min<std::uint64_t>(percent, update::kProgressDone)), progress);
    }

    bool Append(const char* data, std::size_t count) {
        if (!opened && !Open()) return false;
        if (bytes + count > owner.limits_.max_file_bytes) {
            DiagLog(kLogError, "update: %s exceeds the package bound", path.c_str());
            return false;
        }
        if (std::fwrite(data, 1, count, file.get()) != count) return false;
        const std::uint64_t pieces_before = bytes / update::kReadPieceBytes;
        bytes += count;
        for (std::uint64_t piece = pieces_before + 1; piece <= bytes / update::kReadPieceBytes; ++piece) {
            ReportPiece(piece);
        }
        return true;
    }

    // The transfer ended well: close the file. A short last piece would report 10 + 90 (N + 1) / N,
    // capped at 100, which the end reports anyway.
    bool Finish() {
        if (!opened && !Open()) return false;
        const bool flushed = std::fflush(file.get()) == 0;
        return std::fclose(file.release()) == 0 && flushed;
    }

    void Discard() {
        file.reset();
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }

    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* user) {
        auto* download = static_cast<Download*>(user);
        const std::size_t bytes = size * count;
        if (download->failed || download->owner.IsCancelled()) return 0;
        if (!download->Append(data, bytes)) {
            download->failed = true;
            return 0;
        }
        return bytes;
    }
};

FetchResult CurlFetcher::FetchFile(const std::string& address, const std::filesystem::path& file,
                                   const ProgressCallback& progress) {
    Report(update::kProgressNone, progress);
    Request request = MakeRequest(address, cancel_, limits_, static_cast<curl_off_t>(limits_.max_file_bytes));
    if (!request.handle) return FetchResult::kNoConnection;
    Report(update::kProgressHandleOpen, progress);
    Download download{*this, request.handle.get(), file, progress, nullptr};
    Lib().easy_setopt(request.handle.get(), CURLOPT_WRITEFUNCTION, &Download::OnData);
    Lib().easy_setopt(request.handle.get(), CURLOPT_WRITEDATA, &download);
    const Clock::time_point start = Clock::now();
    const auto deadline = [&] {
        curl_off_t announced = -1;
        Lib().easy_getinfo(download.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        const std::uint64_t size = std::max<std::uint64_t>(
            announced > 0 ? static_cast<std::uint64_t>(announced) : 0, download.bytes);
        const auto rate = std::max<std::uint64_t>(limits_.slowest_bytes_per_second, 1);
        return start + limits_.file_deadline_floor + std::chrono::milliseconds(size * 1000 / rate);
    };
    const CURLcode code = Perform(request.handle.get(), cancel_, deadline);
    if (code == CURLE_OK && !IsCancelled() && download.Finish()) {
        Report(update::kProgressDone, progress);
        return FetchResult::kDone;
    }
    // Whatever arrived is not the package; nothing of it may be unpacked later.
    download.Discard();
    if (IsCancelled()) return FetchResult::kCancelled;
    LogFailure("download", address, code);
    return FailureOf(code);
}

void CurlFetcher::Report(int percent, const ProgressCallback& progress) {
    if (percent == last_progress_) return;
    last_progress_ = percent;
    if (progress) progress(percent);
}

}  // namespace tarnwick
