/*
 * Exercises the hidapi-based HID backend, the errno-to-open-error mapping, the hidraw sysfs
 * descriptor path builder and the output report length parser. The backend tests run against
 * whatever the machine exposes, so they only assert outcomes that hold with no matching device
 * attached: enumerated entries have paths, opens of missing nodes fail, and a device manager wired
 * to the real backend lists no channels. The parser tests feed raw report descriptors and compare
 * per-report-ID byte lengths, including malformed inputs that must yield nothing.
 */
#include "device/hidapi_backend.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <vector>

#include "device/hid_device_manager.h"
#include "device/hid_report_descriptor.h"

namespace tarnwick {
namespace {

// No supported hardware is attached here: the backend must load, enumerate and find nothing.
TEST(HidapiBackendTest, InitialisesAndEnumeratesWithoutOpening) {
    HidapiBackend backend;
    ASSERT_TRUE(backend.Init());
    EXPECT_TRUE(backend.Init());  // a second call is harmless
    // Any device found must carry a non-empty path; with nothing attached the loop simply runs
    // zero times.
    for (const HidDeviceInfo& info : backend.Enumerate()) EXPECT_FALSE(info.path.empty());
}

TEST(HidapiBackendTest, MissingPathsDoNotOpen) {
    HidapiBackend backend;
    EXPECT_EQ(backend.OpenPath(""), nullptr);
    EXPECT_EQ(backend.OpenPath("/dev/hidraw-none-such"), nullptr);
}

TEST(HidapiBackendTest, AFailedOpenSaysWhetherTheNodeRefusedOrIsGone) {
    struct Case {
        int error_number;
        HidOpenError error;
    };
    const Case cases[] = {
        {EACCES, HidOpenError::kPermissionDenied},
        {EPERM, HidOpenError::kPermissionDenied},
        {EBUSY, HidOpenError::kBusy},
        {ENOENT, HidOpenError::kGone},
        {ENODEV, HidOpenError::kGone},
        {ENXIO, HidOpenError::kGone},
        {EIO, HidOpenError::kOther},
        {EINVAL, HidOpenError::kOther},
    };
    // Several errno values fold into each category, and anything not listed, such as EIO or
    // EINVAL, falls to kOther.
    for (const Case& c : cases) EXPECT_EQ(OpenErrorOf(c.error_number), c.error) << c.error_number;

    HidapiBackend backend;
    // A node that does not exist must be reported as gone rather than as a generic failure.
    EXPECT_EQ(backend.Open("/dev/hidraw-none-such").error, HidOpenError::kGone);
}

TEST(HidapiBackendTest, LibraryOutlivesTheFirstBackend) {
    auto first = std::make_unique<HidapiBackend>();
    ASSERT_TRUE(first->Init());
    HidapiBackend second;
    // The first backend is destroyed while the second still exists, and the second must then still
    // initialise and enumerate.
    first.reset();
    EXPECT_TRUE(second.Init());
    second.Enumerate();
}

TEST(HidapiBackendTest, ManagerOnRealBackendFindsNoUnknownDevice) {
    HidDeviceManager manager(std::make_unique<HidapiBackend>());
    manager.RegisterIdentity({0x1209, 0xFFFE, "", 7, kModeDirect, "NONE"});
    manager.Enumerate();
    manager.SetOpen(true);
    EXPECT_TRUE(manager.ListChannels().empty());
    // The registered vendor/product pair matches nothing attached, so no channel exists, no update
    // interface opens and a 33-byte command has nowhere to go.
    EXPECT_FALSE(manager.OpenUpdateInterface(0x1209, 0xFFFE));
    std::array<std::uint8_t, 65> frame{};
    manager.SetCurrentType(7);
    EXPECT_FALSE(manager.SendCommand(frame, 33));
}

TEST(HidrawDescriptorPathTest, OnlyHidrawNodes) {
    struct Case {
        const char* device;
        const char* descriptor;
    } cases[] = {
        {"/dev/hidraw3", "/sys/class/hidraw/hidraw3/device/report_descriptor"},
        {"/dev/hidraw12", "/sys/class/hidraw/hidraw12/device/report_descriptor"},
        {"/dev/hidraw", ""},
        {"/dev/hidraw1/../../etc", ""},
        {"/dev/input/event3", ""},
        {"1-2:1.0", ""},
        {"", ""},
    };
    // Only a /dev/hidraw name followed by digits maps to its sysfs report_descriptor; a bare
    // prefix, traversal after the digits, other device nodes and an empty string all give an empty
    // path.
    for (const Case& c : cases) EXPECT_EQ(HidrawDescriptorPath(c.device), c.descriptor) << c.device;
}

TEST(OutputReportLengthsTest, Descriptors) {
    using Lengths = std::map<std::uint8_t, std::size_t>;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> descriptor;
        Lengths lengths;
    } cases[] = {
        {"unnumbered 32-byte output",
         {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08,
          0x95, 0x20, 0x09, 0x01, 0x91, 0x02, 0x95, 0x40, 0x09, 0x02, 0x81, 0x02, 0xC0},
         {{0, 33}}},
        {"two numbered outputs",
         {0x85, 0x05, 0x75, 0x08, 0x95, 0x3F, 0x91, 0x02, 0x85, 0x06, 0x95, 0x02, 0x91, 0x02},
         {{5, 64}, {6, 3}}},
        {"fields of one report add up",
         {0x75, 0x08, 0x95, 0x10, 0x91, 0x02, 0x95, 0x20, 0x91, 0x02},
         {{0, 49}}},
        {"bits round up", {0x75, 0x01, 0x95, 0x05, 0x91, 0x02}, {{0, 2}}},
        {"input only", {0x75, 0x08, 0x95, 0x40, 0x81, 0x02}, {}},
        {"empty", {}, {}},
        {"push and pop", {0x75, 0x08, 0x95, 0x10, 0xA4, 0x95, 0x40, 0xB4, 0x91, 0x02}, {{0, 17}}},
        {"long item skipped", {0xFE, 0x02, 0x10, 0xAA, 0xBB, 0x75, 0x08, 0x95, 0x04, 0x91, 0x02}, {{0, 5}}},
        {"four-byte item data", {0x75, 0x08, 0x97, 0x40, 0x00, 0x00, 0x00, 0x91, 0x02}, {{0, 65}}},
        {"truncated item", {0x75, 0x08, 0x95, 0x10, 0x91, 0x02, 0x26, 0xFF}, {}},
        {"truncated long item", {0x75, 0x08, 0x95, 0x10, 0x91, 0x02, 0xFE}, {}},
        {"long item past the end", {0x75, 0x08, 0x95, 0x10, 0x91, 0x02, 0xFE, 0x08, 0x10, 0x01}, {}},
        {"pop without push", {0xB4, 0x75, 0x08, 0x95, 0x10, 0x91, 0x02}, {}},
        {"report id above 255", {0x86, 0x00, 0x01, 0x75, 0x08, 0x95, 0x10, 0x91, 0x02}, {}},
        {"absurd size", {0x77, 0xFF, 0xFF, 0xFF, 0xFF, 0x97, 0xFF, 0xFF, 0xFF, 0xFF, 0x91, 0x02}, {}},
    };
    // Each length counts one byte for the report ID ahead of the data, so an unnumbered 32-byte
    // output is keyed 0 and needs 33. A malformed descriptor yields an empty map even when a valid
    // output came before the fault, as the truncated cases show.
    for (const Case& c : cases) EXPECT_EQ(OutputReportLengths(c.descriptor), c.lengths) << c.name;
}

}  // namespace
}  // namespace tarnwick
