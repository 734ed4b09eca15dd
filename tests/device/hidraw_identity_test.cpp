// What the hidraw backend reads from udev and the kernel: HID_ID and sysfs attributes, the ioctl
// answers (a scripted ioctl with recorded report descriptors), the top-level collections of
// recorded descriptors, and the backend choice.
#include "device/hidraw_identity.h"

#include <gtest/gtest.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>

#include <cstring>
#include <optional>
#include <vector>

#include "device/hid_report_descriptor.h"
#include "device/hidraw_backend.h"
#include "device/system_hid_backend.h"

namespace tarnwick {
namespace {

// A composite gaming mouse: keyboard (1/6), mouse (1/2) and a vendor collection (1/0) that
// carries 32-byte input and output reports, as the mice of this family expose them.
const std::vector<std::uint8_t> kCompositeMouse = {
    0x05, 0x01, 0x09, 0x06, 0xA1, 0x01, 0x05, 0x07, 0x19, 0xE0, 0x29, 0xE7,
    0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, 0xC0,  // keyboard
    0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0x09, 0x01, 0xA1, 0x00, 0x05, 0x09,
    0x19, 0x01, 0x29, 0x05, 0x95, 0x05, 0x75, 0x01, 0x81, 0x02, 0xC0, 0xC0,  // mouse, nested
    0x05, 0x01, 0x09, 0x00, 0xA1, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75,
    0x08, 0x95, 0x20, 0x09, 0x00, 0x81, 0x02, 0x09, 0x00, 0x91, 0x02, 0xC0,  // vendor
};
// A firmware interface: vendor page 0xFFEF with 64-byte reports.
const std::vector<std::uint8_t> kFirmwareInterface = {
    0x06, 0xEF, 0xFF, 0x09, 0x00, 0xA1, 0x01, 0x75, 0x08, 0x95,
    0x40, 0x09, 0x00, 0x81, 0x02, 0x09, 0x00, 0x91, 0x02, 0xC0,
};

TEST(HidReportDescriptorTest, TopLevelCollectionsOfRecordedDescriptors) {
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        std::vector<CollectionUsage> expected;
    };
    const std::vector<Case> cases = {
        {"composite mouse", kCompositeMouse, {{0x0001, 0x0006}, {0x0001, 0x0002}, {0x0001, 0x0000}}},
        {"firmware interface", kFirmwareInterface, {{0xFFEF, 0x0000}}},
        // A 4-byte usage carries its own page.
        {"extended usage", {0x05, 0x01, 0x0B, 0x01, 0x00, 0x0C, 0x00, 0xA1, 0x01, 0xC0}, {{0x000C, 0x0001}}},
        {"no usage before the collection", {0x05, 0x0C, 0xA1, 0x01, 0xC0}, {{0x000C, 0x0000}}},
        {"empty", {}, {}},
        // What came before the cut is kept.
        {"cut in the second collection",
         {0x05, 0x01, 0x09, 0x02, 0xA1, 0x01, 0xC0, 0x05, 0x01, 0x09},
         {{0x0001, 0x0002}}},
    };
    for (const Case& c : cases) EXPECT_EQ(TopLevelCollections(c.bytes), c.expected) << c.name;
    EXPECT_EQ(OutputReportLengths(kCompositeMouse), (std::map<std::uint8_t, std::size_t>{{0, 33}}));
    EXPECT_EQ(OutputReportLengths(kFirmwareInterface), (std::map<std::uint8_t, std::size_t>{{0, 65}}));
}

TEST(HidrawIdentityTest, HidIdAndHexAttributes) {
    struct Case {
        const char* text;
        std::optional<std::uint16_t> vendor;
        std::uint16_t product;
        std::uint32_t bus;
    };
    const std::vector<Case> cases = {
        {"0003:00001209:00005A01", 0x1209, 0x5A01, 3},  {"0005:0000046D:0000B019", 0x046D, 0xB019, 5},
        {"0003:00001209", std::nullopt, 0, 0},          {"0003:00001209:00005A01:7", std::nullopt, 0, 0},
        {"0003:00011209:00005A01", std::nullopt, 0, 0},  // beyond 16 bits
        {"0003:xyz:00005A01", std::nullopt, 0, 0},      {"", std::nullopt, 0, 0},
    };
    for (const Case& c : cases) {
        const auto id = ParseHidId(c.text);
        ASSERT_EQ(id.has_value(), c.vendor.has_value()) << c.text;
        if (!id) continue;
        EXPECT_EQ(id->vendor_id, *c.vendor) << c.text;
        EXPECT_EQ(id->product_id, c.product) << c.text;
        EXPECT_EQ(id->bus, c.bus) << c.text;
    }
    EXPECT_EQ(ParseHexAttribute("0105\n"), 0x0105u);
    EXPECT_EQ(ParseHexAttribute("02"), 2u);
    EXPECT_FALSE(ParseHexAttribute("").has_value());
    EXPECT_FALSE(ParseHexAttribute("01x5").has_value());
}

// Answers the hidraw ioctls as a node with `descriptor` would; `fail` names one request to refuse.
struct ScriptedIoctl {
    std::vector<std::uint8_t> descriptor;
    int reported_size = -1;  // -1: the descriptor's own size
    unsigned long fail = 0;

    IoctlFunction Function() {
        return [this](int, unsigned long request, void* argument) {
            if (request == fail) return -1;
            if (request == HIDIOCGRAWINFO) {
                auto* info = static_cast<hidraw_devinfo*>(argument);
                info->bustype = 3;
                info->vendor = static_cast<__s16>(0x1209);
                info->product = static_cast<__s16>(0xFA02);  // negative as a signed field
                return 0;
            }
            if (request == HIDIOCGRDESCSIZE) {
                *static_cast<int*>(argument) =
                    reported_size < 0 ? static_cast<int>(descriptor.size()) : reported_size;
                return 0;
            }
            if (request == HIDIOCGRDESC) {
                auto* out = static_cast<hidraw_report_descriptor*>(argument);
                if (out->size > descriptor.size()) return -1;
                std::memcpy(out->value, descriptor.data(), out->size);
                return 0;
            }
            return -1;
        };
    }
};

TEST(HidrawIdentityTest, IoctlAnswersAreHandled) {
    ScriptedIoctl node{kCompositeMouse};
    const auto info = ReadRawInfo(3, node.Function());
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->vendor_id, 0x1209);
    EXPECT_EQ(info->product_id, 0xFA02);
    EXPECT_EQ(ReadDescriptor(3, node.Function()), kCompositeMouse);

    struct Case {
        const char* name;
        unsigned long fail;
        int reported_size;
    };
    const std::vector<Case> refusals = {
        {"size refused", HIDIOCGRDESCSIZE, -1},
        {"descriptor refused", HIDIOCGRDESC, -1},
        {"size beyond the kernel's limit", 0, HID_MAX_DESCRIPTOR_SIZE + 1},
    };
    for (const Case& c : refusals) {
        ScriptedIoctl broken{kCompositeMouse, c.reported_size, c.fail};
        EXPECT_FALSE(ReadDescriptor(3, broken.Function()).has_value()) << c.name;
    }
    ScriptedIoctl not_hidraw{kCompositeMouse, -1, HIDIOCGRAWINFO};
    EXPECT_FALSE(ReadRawInfo(3, not_hidraw.Function()).has_value());
}

TEST(HidrawBackendTest, OnlyHidrawNodesOpen) {
    HidrawBackend backend;
    EXPECT_TRUE(backend.Init());
    backend.Enumerate();  // whatever this machine has; it must not fail
    EXPECT_EQ(backend.OpenPath(""), nullptr);
    EXPECT_EQ(backend.OpenPath("/dev/hidraw-none"), nullptr);
    EXPECT_EQ(backend.OpenPath("/dev/null"), nullptr);  // opens, but answers no hidraw ioctl
}

TEST(SystemHidBackendTest, HidapiOnlyWhenAskedFor) {
    EXPECT_EQ(ChooseSystemHid(nullptr), SystemHidKind::Hidraw);
    EXPECT_EQ(ChooseSystemHid(""), SystemHidKind::Hidraw);
    EXPECT_EQ(ChooseSystemHid("hidraw"), SystemHidKind::Hidraw);
    EXPECT_EQ(ChooseSystemHid("hidapi"), SystemHidKind::Hidapi);
    EXPECT_EQ(ChooseSystemHid("HIDAPI"), SystemHidKind::Hidraw);
}

}  // namespace
}  // namespace tarnwick
