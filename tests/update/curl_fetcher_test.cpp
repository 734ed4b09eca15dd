/*
 * Tests CurlFetcher against a local HttpTestServer, using FetchText for small version files and
 * FetchFile for packages written to file_, with the progress callback recording each percent in
 * progress_. Routes set bodies, declared lengths, redirects, stalls and trickled sending, so the
 * tests can drive success, HTTP and transport failures, size limits, CancelFlag cancellation and
 * FetchLimits deadlines. Download clears progress_ before every call, so each expectation sees
 * exactly one transfer. Failed, cancelled and timed-out downloads are expected to leave no file
 * behind.
 */
#include "update/curl_fetcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>
#include <vector>

#include "support/http_test_server.h"
#include "support/temp_dir.h"

namespace tarnwick {
namespace {

using testing::HttpRoute;
using testing::HttpTestServer;
using testing::ReadFileBytes;
using testing::TempDir;

// Bytes follow i * 7 + 3, wrapped by the char cast, so the content is not uniform and a reordered
// or shifted body fails the comparison.
std::string Bytes(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) bytes[i] = static_cast<char>(i * 7 + 3);
    return bytes;
}

class CurlFetcherTest : public ::testing::Test {
  protected:
    // Every test needs the server; without it each test would only report connection failures.
    void SetUp() override { ASSERT_TRUE(server_.running()); }

    FetchResult Download(CurlFetcher& fetcher, const std::string& path) {
        progress_.clear();
        return fetcher.FetchFile(server_.Url(path), file_,
                                 [this](int percent) { progress_.push_back(percent); });
    }

    HttpTestServer server_;
    TempDir dir_;
    std::filesystem::path file_ = dir_.path() / "package.zip";
    std::vector<int> progress_;
};

TEST_F(CurlFetcherTest, FetchTextReturnsTheBodyAndSendsTheProgramsHeaders) {
    server_.RouteBody("/tarnwick/version", "1.0.6");
    CurlFetcher fetcher;
    std::string text;
    EXPECT_EQ(fetcher.FetchText(server_.Url("/tarnwick/version"), text), FetchResult::kDone);
    EXPECT_EQ(text, "1.0.6");
    const std::vector<testing::HttpRequest> requests = server_.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // Headers are looked up by lower-case name in what the server recorded, and must match
    // exactly.
    EXPECT_EQ(requests[0].headers.at("user-agent"), "IIC2.0/PC 5.5.0000");
    EXPECT_EQ(requests[0].headers.at("accept"), "*/*");
    EXPECT_EQ(requests[0].headers.at("pragma"), "no-cache");
    EXPECT_EQ(requests[0].headers.at("cache-control"), "no-cache");
}

TEST_F(CurlFetcherTest, FetchTextFailures) {
    // One byte over kMaxVersionFileBytes must fail while exactly the limit succeeds, so the bound
    // is inclusive.
    server_.RouteBody("/long", std::string(update::kMaxVersionFileBytes + 1, '1'));
    server_.RouteBody("/limit", std::string(update::kMaxVersionFileBytes, '1'));
    // A lone 0xE9 byte at the end is not valid UTF-8.
    server_.RouteBody("/latin1", "1.0\xe9");
    HttpRoute short_body;
    short_body.body = "1.0";
    // The header promises 100 bytes but only 3 are sent.
    short_body.declared_length = 100;
    server_.Route("/short", short_body);
    struct Case {
        std::string address;
        FetchResult expected;
        std::string text;
    };
    const Case cases[] = {
        {server_.Url("/missing"), FetchResult::kFailed, ""},  // 404: the error page is no version
        {server_.Url("/long"), FetchResult::kFailed, ""},     // over 4 KiB: cut off
        {server_.Url("/limit"), FetchResult::kDone, std::string(update::kMaxVersionFileBytes, '1')},
        {server_.Url("/short"), FetchResult::kFailed, ""},  // connection ended early: a failed read
        {server_.Url("/latin1"), FetchResult::kDone, ""},   // not UTF-8: no text
        {"http://127.0.0.1:" + std::to_string(testing::UnusedLocalPort()) + "/version", FetchResult::kFailed,
         ""},
        {"ftp://127.0.0.1/version", FetchResult::kFailed, ""},  // only HTTP and HTTPS
    };
    CurlFetcher fetcher;
    for (const Case& c : cases) {
        // Starting from "stale" shows every outcome overwrites the text: each failure, and the
        // non-UTF-8 success, leave it empty.
        std::string text = "stale";
        EXPECT_EQ(fetcher.FetchText(c.address, text), c.expected) << c.address;
        EXPECT_EQ(text, c.text) << c.address;
    }
}

TEST_F(CurlFetcherTest, FetchTextFollowsARedirect) {
    HttpRoute moved;
    moved.status = 302;
    moved.location = "/new/version";
    server_.Route("/old/version", moved);
    server_.RouteBody("/new/version", "2.0");
    CurlFetcher fetcher;
    std::string text;
    EXPECT_EQ(fetcher.FetchText(server_.Url("/old/version"), text), FetchResult::kDone);
    EXPECT_EQ(text, "2.0");
}

TEST_F(CurlFetcherTest, CancelledRequestsReportMinusTwo) {
    server_.RouteBody("/version", "1.0.6");
    CancelFlag cancel;
    // Cancelling before the call makes it return kCancelled with empty text; after Reset the same
    // fetcher succeeds again.
    cancel.Cancel();
    CurlFetcher fetcher(&cancel);
    std::string text;
    EXPECT_EQ(fetcher.FetchText(server_.Url("/version"), text), FetchResult::kCancelled);
    EXPECT_EQ(text, "");
    cancel.Reset();
    EXPECT_EQ(fetcher.FetchText(server_.Url("/version"), text), FetchResult::kDone);
}

TEST_F(CurlFetcherTest, ProgressOfA25000ByteDownload) {
    const std::string body = Bytes(25000);
    server_.RouteBody("/pkg.zip", body);
    CurlFetcher fetcher;
    EXPECT_EQ(Download(fetcher, "/pkg.zip"), FetchResult::kDone);
    // With N whole 10240-byte pieces in the announced length, the values after 10 step by 90 / N
    // up to 100. Here 25000 bytes hold N = 2 pieces, giving 10 + 45 = 55 and then 100, after the
    // 2, 8 and 10 that every successful case shows.
    EXPECT_EQ(progress_, (std::vector<int>{2, 8, 10, 55, 100}));
    EXPECT_EQ(ReadFileBytes(file_), body);
    // The same downloader starts its next download from 0, as it ended above 0.
    EXPECT_EQ(Download(fetcher, "/pkg.zip"), FetchResult::kDone);
    EXPECT_EQ(progress_, (std::vector<int>{0, 2, 8, 10, 55, 100}));
}

TEST_F(CurlFetcherTest, ProgressFollowsWholePiecesOfTheAnnouncedLength) {
    struct Case {
        std::size_t bytes;
        bool send_length;
        std::vector<int> expected;
    };
    // 30720 bytes give N = 3, so 10 + 30 = 40 and 70 precede 100; a single piece gives N = 1,
    // which leaves only the final 100.
    const Case cases[] = {
        {30720, true, {2, 8, 10, 40, 70, 100}},  // exactly three pieces
        {10240, true, {2, 8, 10, 100}},          // one piece
        {5000, true, {2, 8, 10, 100}},           // N = 0: no piece values
        {0, true, {2, 8, 10, 100}},              // empty file is still a file
        {25000, false, {2, 8, 10, 100}},         // no length given: N = 0
    };
    for (const Case& c : cases) {
        HttpRoute route;
        route.body = Bytes(c.bytes);
        route.send_length = c.send_length;
        server_.Route("/pkg.zip", route);
        CurlFetcher fetcher;
        EXPECT_EQ(Download(fetcher, "/pkg.zip"), FetchResult::kDone) << c.bytes;
        EXPECT_EQ(progress_, c.expected) << c.bytes;
        EXPECT_EQ(ReadFileBytes(file_), route.body) << c.bytes;
    }
}

TEST_F(CurlFetcherTest, FailedDownloadsLeaveNoFile) {
    HttpRoute truncated;
    truncated.body = Bytes(12000);
    truncated.declared_length = 25000;
    server_.Route("/truncated.zip", truncated);
    server_.RouteBody("/big.zip", Bytes(30000));
    HttpRoute big_unannounced;
    big_unannounced.body = Bytes(30000);
    big_unannounced.send_length = false;
    server_.Route("/big-unannounced.zip", big_unannounced);
    // Each path fails differently: a 404, a body cut off before its declared 25000 bytes, an
    // announced 30000 bytes over the 20000 limit, and 30000 unannounced bytes that overrun the
    // limit only while arriving.
    FetchLimits limits;
    limits.max_file_bytes = 20000;
    CurlFetcher fetcher(nullptr, limits);
    // Each path runs only after "old" has been written to package.zip again.
    for (const std::string path : {"/missing.zip", "/truncated.zip", "/big.zip", "/big-unannounced.zip"}) {
        // An older file of that name goes too: nothing stale may be unpacked later.
        dir_.Write("package.zip", "old");
        EXPECT_EQ(Download(fetcher, path), FetchResult::kFailed) << path;
        EXPECT_FALSE(std::filesystem::exists(file_)) << path;
    }
}

TEST_F(CurlFetcherTest, UnreachableServerIsAFailedOpen) {
    CurlFetcher fetcher;
    const std::string address = "http://127.0.0.1:" + std::to_string(testing::UnusedLocalPort()) + "/p.zip";
    EXPECT_EQ(fetcher.FetchFile(address, file_, [this](int percent) { progress_.push_back(percent); }),
              FetchResult::kFailed);
    // Only the first value, 2, is reported before the connection fails.
    EXPECT_EQ(progress_, (std::vector<int>{2}));
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(CurlFetcherTest, CancelDuringADownloadRemovesThePartialFile) {
    server_.RouteBody("/pkg.zip", Bytes(25000));
    CancelFlag cancel;
    CurlFetcher fetcher(&cancel);
    const FetchResult result = fetcher.FetchFile(server_.Url("/pkg.zip"), file_, [&](int percent) {
        progress_.push_back(percent);
        // Cancelling from inside the callback at 55 stops the transfer before 100 is reported, and
        // the partial file is removed.
        if (percent == 55) cancel.Cancel();
    });
    EXPECT_EQ(result, FetchResult::kCancelled);
    EXPECT_EQ(progress_, (std::vector<int>{2, 8, 10, 55}));
    EXPECT_FALSE(std::filesystem::exists(file_));
}

TEST_F(CurlFetcherTest, CancelFromAnotherThreadEndsAStalledDownload) {
    HttpRoute stalled;
    stalled.body = Bytes(25000);
    // The server sends 12000 of the 25000 bytes and then stops sending.
    stalled.stall_after = 12000;
    server_.Route("/pkg.zip", stalled);
    CancelFlag cancel;
    CurlFetcher fetcher(&cancel);
    // Cancelled once the first bytes have arrived (the server then stalls), not after a fixed
    // time that a slow machine could outlast.
    std::atomic<bool> receiving{false};
    // receiving is atomic because the canceller thread reads what the progress callback writes on
    // the fetching thread.
    std::thread canceller([&cancel, &receiving] {
        // The 20-second deadline bounds the wait if no progress ever arrives; the flag is set
        // either way, and EXPECT_TRUE(receiving) later tells the two cases apart.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!receiving && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        cancel.Cancel();
    });
    // Without the cancel the server would end the connection early: a failed read, not -2.
    EXPECT_EQ(fetcher.FetchFile(server_.Url("/pkg.zip"), file_,
                                [&receiving](int percent) {
                                    if (percent > 0) receiving = true;
                                }),
              FetchResult::kCancelled);
    EXPECT_TRUE(receiving);
    // Joined before the test returns, since the thread holds references to the local cancel and
    // receiving.
    canceller.join();
    EXPECT_FALSE(std::filesystem::exists(file_));
}

// A server that sends one byte now and then never finishes a version file within its deadline.
TEST_F(CurlFetcherTest, TricklingVersionFileTimesOut) {
    HttpRoute trickle;
    trickle.body = std::string(200, '1');
    trickle.trickle_ms = 50;  // 10 s for the whole body
    server_.Route("/version", trickle);
    FetchLimits limits;
    // A 300 ms deadline against about 10 s of sending must give kTimedOut, with text cleared
    // rather than left as "old".
    limits.text_deadline = std::chrono::milliseconds(300);
    CurlFetcher fetcher(nullptr, limits);
    std::string text = "old";
    EXPECT_EQ(fetcher.FetchText(server_.Url("/version"), text), FetchResult::kTimedOut);
    EXPECT_EQ(text, "");
}

TEST_F(CurlFetcherTest, TricklingPackageTimesOutAndLeavesNoFile) {
    // Run with and without a declared length, since only an announced size can add to the
    // deadline.
    for (const bool announced : {true, false}) {
        SCOPED_TRACE(announced);
        HttpRoute trickle;
        trickle.body = Bytes(2000);
        trickle.trickle_ms = 50;
        trickle.send_length = announced;
        server_.Route("/pkg.zip", trickle);
        FetchLimits limits;
        // The deadline is 300 ms plus 2000 / 100000 s, so 320 ms, while 2000 bytes sent one per 50
        // ms need about 100 s.
        limits.file_deadline_floor = std::chrono::milliseconds(300);
        limits.slowest_bytes_per_second = 100000;  // 2000 bytes add 20 ms
        CurlFetcher fetcher(nullptr, limits);
        EXPECT_EQ(Download(fetcher, "/pkg.zip"), FetchResult::kTimedOut);
        EXPECT_FALSE(std::filesystem::exists(file_));
    }
}

// The deadline grows with the announced size: a package far beyond the floor still arrives.
TEST_F(CurlFetcherTest, PackageDeadlineGrowsWithItsSize) {
    HttpRoute slow;
    slow.body = Bytes(20000);
    slow.trickle_ms = 50;
    slow.trickle_bytes = 1000;  // about 1 s in all, far beyond the floor
    server_.Route("/pkg.zip", slow);
    FetchLimits limits;
    // The deadline is 300 ms + 20000 / 4000 s = 5.3 s, and twenty 1000-byte chunks 50 ms apart
    // finish well inside it.
    limits.file_deadline_floor = std::chrono::milliseconds(300);
    limits.slowest_bytes_per_second = 4000;  // 5 s more for 20000 bytes
    CurlFetcher fetcher(nullptr, limits);
    EXPECT_EQ(Download(fetcher, "/pkg.zip"), FetchResult::kDone);
    EXPECT_EQ(ReadFileBytes(file_).size(), 20000u);
}

TEST(CancelFlagTest, ClosedFlagStaysSetAfterReset) {
    CancelFlag flag;
    flag.Cancel();
    flag.Reset();
    // Reset clears an ordinary cancel; after Close, Reset no longer clears it.
    EXPECT_FALSE(flag.IsCancelled());
    flag.Close();
    flag.Reset();
    EXPECT_TRUE(flag.IsCancelled());
}

}  // namespace
}  // namespace tarnwick
