/*
 * Drives HidDeviceManager against a FakeHidBackend, whose per-interface FakeScript hands out
 * queued replies, timeouts and failures and records writes, read lengths, read timeouts, opens and
 * closes. The manager gets an injected sleep callback that only records each delay, so waits such
 * as the 500 ms retry are asserted without passing. Covered areas include enumeration and
 * identification via the info request, channel choice, command exchanges with checksum and busy
 * handling, sliced notification reads with wake-up, receiver link-state scanning, and the update
 * interface. Each fixture registers the same two identities, and most tests call Enumerate,
 * SetOpen and SetCurrentType in that order before exchanging anything.
 */
#include "device/hid_device_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <numeric>

#include "device/fake_hid_backend.h"
#include "device/output_report.h"

namespace tarnwick {
namespace {

using ::testing::Each;
using ::testing::ElementsAre;
using testing::FakeHidBackend;
using testing::FakeScript;
using ::testing::Le;

// Both registered identities share this vendor id, so tests that want an unrecognised interface
// change the product id instead (0x9999 below).
constexpr std::uint16_t kVid = 0x1209;
constexpr std::uint16_t kMousePid = 0x5A01;
constexpr std::uint16_t kReceiverPid = 0x5A02;
constexpr int kMouseType = 7;

// Builds an enumeration entry with this file's vendor id. The default release 0x0105 is what the
// release-number tests expect for the cable mouse, while AddReceiver passes 0x0210.
HidDeviceInfo Interface(std::string path, std::uint16_t pid, std::uint16_t page, std::uint16_t usage,
                        std::uint16_t release = 0x0105) {
    HidDeviceInfo info;
    info.path = std::move(path);
    info.vendor_id = kVid;
    info.product_id = pid;
    info.release_number = release;
    info.usage_page = page;
    info.usage = usage;
    return info;
}

// An accepted info reply (no report number) carrying `identity` at bytes 4..7.
std::vector<std::uint8_t> InfoReply(const std::string& identity, std::uint8_t status = 0) {
    std::vector<std::uint8_t> reply(kShortReportLength, 0);
    reply[0] = kDeviceInfoRequest;
    reply[1] = status;
    // Identities longer than four characters are cut at four. Shorter ones leave trailing zero
    // bytes, which the manager treats as the end of the identity.
    for (std::size_t i = 0; i < identity.size() && i < 4; ++i) reply[4 + i] = identity[i];
    // Byte 14 carries no meaning here beyond a non-zero marker. Tests check that it reaches
    // HidChannel::info and QueryDeviceInfo unchanged.
    reply[14] = 1;
    return reply;
}

// A device that answers every info request at once.
void AnswerInfo(FakeScript& script, const std::string& identity) {
    // Byte 0 of a written frame is the report number, so the request code sits at byte 1. Writes
    // with any other code get no queued reply and their reads time out.
    script.on_write = [identity](FakeScript& self, const std::vector<std::uint8_t>& written) {
        if (written.size() > 1 && written[1] == kDeviceInfoRequest) self.QueueRead(InfoReply(identity));
    };
}

class HidDeviceManagerTest : public ::testing::Test {
  protected:
    // The backend is kept as a raw pointer before ownership moves into the manager, so tests can
    // keep adding interfaces and inspecting scripts. It stays valid only while the manager holds
    // it, which SetBackend in FailedInitIsRetriedOnEnumerate changes.
    HidDeviceManagerTest() {
        auto owned = std::make_unique<FakeHidBackend>();
        backend = owned.get();
        manager = std::make_unique<HidDeviceManager>(
            std::move(owned), [this](std::chrono::milliseconds ms) { sleeps.push_back(int(ms.count())); });
        // Cable mouse and receiver share the type and identity and differ only in product id and
        // mode, so channel choice between them rests on mode.
        manager->RegisterIdentity({kVid, kMousePid, "", kMouseType, kModeDirect, "M7AB"});
        manager->RegisterIdentity({kVid, kReceiverPid, "", kMouseType, kModeReceiver, "M7AB"});
    }

    // A cable mouse and/or a receiver, both answering with the registered identity.
    std::shared_ptr<FakeScript> AddMouse(const std::string& path = "/dev/hidraw1") {
        auto script = backend->Add(Interface(path, kMousePid, kCommandUsagePage, kCommandUsage));
        AnswerInfo(*script, "M7AB");
        return script;
    }
    std::shared_ptr<FakeScript> AddReceiver(const std::string& path = "/dev/hidraw5") {
        auto script = backend->Add(Interface(path, kReceiverPid, kCommandUsagePage, kCommandUsage, 0x0210));
        AnswerInfo(*script, "M7AB");
        return script;
    }
    // Order matters: channels must exist before the open flag makes them usable, and
    // SetCurrentType clears the cached channel choice so the next query picks again.
    void Open(int type = kMouseType) {
        manager->Enumerate();
        manager->SetOpen(true);
        manager->SetCurrentType(type);
    }

    FakeHidBackend* backend = nullptr;
    std::unique_ptr<HidDeviceManager> manager;
    std::vector<int> sleeps;
};

// Four interfaces share the mouse product id, and only the one on the command usage page and usage
// becomes a channel. The opens sum shows the others are filtered from their descriptors and never
// opened. "Fake Mouse" is the product name the fake backend reports.
TEST_F(HidDeviceManagerTest, CompositeDeviceGivesOnlyItsCommandCollection) {
    auto mouse = backend->Add(Interface("/dev/hidraw0", kMousePid, 0x0001, 0x0002));
    auto keyboard = backend->Add(Interface("/dev/hidraw1", kMousePid, 0x0001, 0x0006));
    auto command = AddMouse("/dev/hidraw2");
    auto update = backend->Add(Interface("/dev/hidraw3", kMousePid, kUpdateUsagePage, kUpdateUsage));
    manager->Enumerate();

    const auto channels = manager->ListChannels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].path, "/dev/hidraw2");
    EXPECT_EQ(channels[0].index, 0);
    EXPECT_EQ(channels[0].product, "Fake Mouse");
    EXPECT_EQ(channels[0].release_number, 0x0105);
    EXPECT_EQ(channels[0].identity, "M7AB");
    EXPECT_EQ(channels[0].device_type, kMouseType);
    EXPECT_EQ(channels[0].mode, kModeDirect);
    EXPECT_EQ(channels[0].online_state, kOnlineStateOnline);
    EXPECT_EQ(channels[0].info[14], 1);
    EXPECT_EQ(mouse->opens + keyboard->opens + update->opens, 0);
}

// One info exchange is one 33-byte write with 0x10 at byte 1 and every other byte zero. Each read
// asks for 33 bytes with a 30 ms timeout.
TEST_F(HidDeviceManagerTest, InfoRequestIsAnEmptyThirtyThreeByteRead) {
    auto mouse = AddMouse();
    manager->Enumerate();
    ASSERT_EQ(mouse->writes.size(), 1u);
    std::vector<std::uint8_t> expected(33, 0);
    expected[1] = 0x10;
    EXPECT_EQ(mouse->writes[0], expected);  // bytes 3, 4 and the checksum 32 are all zero
    EXPECT_THAT(mouse->read_lengths, Each(33u));
    EXPECT_THAT(mouse->read_timeouts, Each(30));
}

// The foreign product id is rejected before opening, and the unopenable interface is dropped. The
// receiver therefore ends up as index 0, not 2.
TEST_F(HidDeviceManagerTest, SkipsForeignAndUnopenableInterfaces) {
    HidDeviceInfo foreign = Interface("/dev/hidraw0", 0x9999, kCommandUsagePage, kCommandUsage);
    auto foreign_script = backend->Add(foreign);
    backend->Add(Interface("/dev/hidraw1", kMousePid, kCommandUsagePage, kCommandUsage), /*openable=*/false);
    AddReceiver("/dev/hidraw2");
    manager->Enumerate();
    const auto channels = manager->ListChannels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].path, "/dev/hidraw2");
    EXPECT_EQ(channels[0].index, 0);
    EXPECT_EQ(channels[0].mode, kModeReceiver);
    EXPECT_EQ(foreign_script->opens, 0);
}

// Fifty busy replies (status 0x01) use up the first exchange's fifty reads. The manager sleeps 500
// ms, writes the request a second time, and the first read of that exchange is accepted: 2 writes
// and 50 + 1 = 51 reads.
TEST_F(HidDeviceManagerTest, InfoIsAskedOnceMoreAfterHalfASecond) {
    auto mouse = backend->Add(Interface("/dev/hidraw1", kMousePid, kCommandUsagePage, kCommandUsage));
    // First exchange: 50 busy replies; second: accepted.
    for (int i = 0; i < 50; ++i) mouse->QueueRead(InfoReply("M7AB", 0x01));
    mouse->QueueRead(InfoReply("M7AB"));
    manager->Enumerate();
    EXPECT_THAT(sleeps, ElementsAre(500));
    EXPECT_EQ(mouse->writes.size(), 2u);
    EXPECT_EQ(mouse->read_timeouts.size(), 51u);
    EXPECT_EQ(manager->ListChannels().at(0).device_type, kMouseType);
}

// With no queued replies, both info exchanges time out (one 500 ms sleep between them). The
// channel is still listed, but with type 0 and an empty identity.
TEST_F(HidDeviceManagerTest, SilentDeviceStaysUnidentified) {
    backend->Add(Interface("/dev/hidraw1", kMousePid, kCommandUsagePage, kCommandUsage));
    Open();
    const auto channels = manager->ListOnlineChannels();
    EXPECT_TRUE(channels.empty());
    manager->SetCurrentType(0);
    ASSERT_EQ(manager->ListChannels().size(), 1u);
    // ListChannels is read after SetCurrentType(0) because with the current type set to kMouseType
    // the unidentified channel is not listed (see NoChannelOfTheTypeMeansNoConnection).
    EXPECT_EQ(manager->ListChannels()[0].device_type, 0);
    EXPECT_EQ(manager->ListChannels()[0].identity, "");
    EXPECT_THAT(sleeps, ElementsAre(500));
    EXPECT_FALSE(manager->IsTypeOnline(0));
    EXPECT_FALSE(manager->CurrentChannel().has_value());  // type 0 is never a chosen device
}

// Identities are looked up by vendor, product and the exact, case-sensitive identity string. The
// expected types are taken as the table states them: 0 for an unregistered product id and for the
// case mismatch, and 101 for the two listed unmatched lookups.
TEST_F(HidDeviceManagerTest, IdentifyTypeRules) {
    manager->ClearIdentities();
    manager->RegisterIdentity({kVid, 0x0001, "", 11, 0, "ABCD"});
    manager->RegisterIdentity({kVid, 0x0001, "", 12, 0, "abce"});
    manager->RegisterIdentity({kVid, 0x0002, "", 13, 0, "XYZ"});
    manager->RegisterIdentity({kVid, 0x0003, "", 14, 0, "ABCD"});
    // An entry with an empty identity does not match everything: QQQQ on 0x0003 still gives 101,
    // not 15.
    manager->RegisterIdentity({kVid, 0x0003, "", 15, 0, ""});
    struct Case {
        std::uint16_t pid;
        std::string identity;
        int type;
    } cases[] = {
        {0x0001, "ABCD", 11},  {0x0001, "abce", 12}, {0x0001, "abcd", 0},  // case-sensitive
        {0x0002, "ABCD", 101},                                             // short dev_id: unmatched type
        {0x0003, "QQQQ", 101},  // goes on past a mismatch to the next identity
        {0x0004, "ABCD", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager->IdentifyType(kVid, c.pid, c.identity), c.type) << c.pid << " " << c.identity;
    }
}

TEST_F(HidDeviceManagerTest, ZeroByteEndsTheIdentityEarly) {
    manager->ClearIdentities();
    manager->RegisterIdentity({kVid, kMousePid, "", 3, 0, "M7XB"});
    auto mouse = backend->Add(Interface("/dev/hidraw1", kMousePid, kCommandUsagePage, kCommandUsage));
    // The zero at index 2 ends the identity, so "M7\0B" yields "M7" and does not match the
    // registered "M7XB". The channel is still listed.
    mouse->QueueRead(InfoReply(std::string("M7\0B", 4)));
    manager->Enumerate();
    EXPECT_EQ(manager->ListChannels().at(0).identity, "M7");
}

// With a cable mouse and a receiver of the same type both online, the cable channel is chosen and
// CurrentVidPid reports the mouse's product id, whatever order they were added in.
TEST_F(HidDeviceManagerTest, CableWinsOverReceiver) {
    AddReceiver("/dev/hidraw5");
    AddMouse("/dev/hidraw1");
    Open();
    EXPECT_EQ(manager->ListChannels().size(), 2u);
    EXPECT_EQ(manager->ConnectionKind(), kConnectionCable);
    const auto current = manager->CurrentChannel();
    ASSERT_TRUE(current.has_value());
    EXPECT_EQ(current->path, "/dev/hidraw1");
    const auto ids = manager->CurrentVidPid();
    ASSERT_TRUE(ids.has_value());
    EXPECT_EQ(ids->product_id, kMousePid);
}

// A receiver alone is a usable channel while its online state is online. Once it is marked offline
// and the choice is recomputed, no channel is current, although ConnectionKind still reports a
// receiver.
TEST_F(HidDeviceManagerTest, ReceiverWithoutItsMouseGivesNoChannel) {
    auto receiver = AddReceiver();
    Open();
    EXPECT_EQ(manager->ConnectionKind(), kConnectionReceiver);
    ASSERT_TRUE(manager->CurrentChannel().has_value());

    manager->SetOnlineState(kMouseType, kModeReceiver, kOnlineStateOffline);
    manager->SetCurrentType(kMouseType);  // clears the cached choice
    EXPECT_FALSE(manager->CurrentChannel().has_value());
    EXPECT_EQ(manager->ConnectionKind(), kConnectionReceiver);  // online state not considered
    EXPECT_FALSE(manager->IsTypeOnline(kMouseType));
    EXPECT_TRUE(manager->ListOnlineChannels().empty());
    EXPECT_EQ(manager->ListChannels().size(), 1u);

    std::array<std::uint8_t, 65> frame{};
    frame[1] = 0x12;
    const std::size_t writes_before = receiver->writes.size();
    // Without a current channel, SendCommand returns before writing; the unchanged write count
    // shows nothing reached the receiver.
    EXPECT_FALSE(manager->SendCommand(frame, 33));
    EXPECT_EQ(receiver->writes.size(), writes_before);
    std::array<std::uint8_t, 65> info{};
    EXPECT_FALSE(manager->QueryDeviceInfo(info));
}

// Changing the online state alone does not drop the cached choice. Only SetCurrentType, even with
// the same type, forces the choice to be made again.
TEST_F(HidDeviceManagerTest, ChoiceIsCachedUntilTheTypeChanges) {
    AddReceiver();
    Open();
    ASSERT_TRUE(manager->CurrentChannel().has_value());
    manager->SetOnlineState(kMouseType, kModeReceiver, kOnlineStateOffline);
    EXPECT_TRUE(manager->CurrentChannel().has_value());
    manager->SetCurrentType(kMouseType);
    EXPECT_FALSE(manager->CurrentChannel().has_value());
}

// ListChannels and ConnectionKind follow the current type, while IsTypeOnline answers for
// whichever type it is asked about.
TEST_F(HidDeviceManagerTest, NoChannelOfTheTypeMeansNoConnection) {
    AddMouse();
    Open(99);
    EXPECT_EQ(manager->ConnectionKind(), kConnectionNone);
    EXPECT_TRUE(manager->ListChannels().empty());
    EXPECT_FALSE(manager->IsTypeOnline(99));
    EXPECT_TRUE(manager->IsTypeOnline(kMouseType));
}

// Release numbers come from enumeration but are handed out only while the open flag is set. A mode
// with no channel (5) yields no value.
TEST_F(HidDeviceManagerTest, ReleaseNumberNeedsTheOpenFlag) {
    AddReceiver();
    AddMouse();
    manager->Enumerate();
    EXPECT_FALSE(manager->ReleaseNumberOfMode(kModeDirect).has_value());
    manager->SetOpen(true);
    EXPECT_EQ(manager->ReleaseNumberOfMode(kModeDirect), 0x0105);
    EXPECT_EQ(manager->ReleaseNumberOfMode(kModeReceiver), 0x0210);
    EXPECT_FALSE(manager->ReleaseNumberOfMode(5).has_value());
}

// CloseAll does nothing unless the open flag is set. When it is set, CloseAll closes each handle
// once, empties the channel list and clears the flag.
TEST_F(HidDeviceManagerTest, CloseAllOnlyWhenOpen) {
    auto mouse = AddMouse();
    manager->Enumerate();
    manager->CloseAll();  // open flag clear: nothing happens
    EXPECT_EQ(manager->ListChannels().size(), 1u);
    EXPECT_EQ(mouse->closes, 0);
    manager->SetOpen(true);
    manager->CloseAll();
    EXPECT_FALSE(manager->IsOpen());
    EXPECT_TRUE(manager->ListChannels().empty());
    EXPECT_EQ(mouse->closes, 1);
}

// A second Enumerate closes the handles from the first before reopening, so the list holds one
// channel, not two, and opens is one ahead of closes.
TEST_F(HidDeviceManagerTest, EnumerateAgainReplacesTheList) {
    auto mouse = AddMouse();
    manager->Enumerate();
    manager->Enumerate();
    EXPECT_EQ(manager->ListChannels().size(), 1u);
    EXPECT_EQ(mouse->opens, 2);
    EXPECT_EQ(mouse->closes, 1);
}

// Clearing the backend first ensures the replacement is the only one initialised. Initialisation
// fails on the first Enumerate and leaves no channels; a later Enumerate tries again. Three init
// calls have been made by the time it succeeds, and none after.
TEST_F(HidDeviceManagerTest, FailedInitIsRetriedOnEnumerate) {
    manager->SetBackend(nullptr);
    auto owned = std::make_unique<FakeHidBackend>();
    owned->init_succeeds = false;
    FakeHidBackend* second = owned.get();
    auto script = second->Add(Interface("/dev/hidraw1", kMousePid, kCommandUsagePage, kCommandUsage));
    AnswerInfo(*script, "M7AB");
    manager->SetBackend(std::move(owned));
    manager->Enumerate();
    EXPECT_TRUE(manager->ListChannels().empty());
    second->init_succeeds = true;
    manager->Enumerate();
    EXPECT_EQ(manager->ListChannels().size(), 1u);
    EXPECT_EQ(second->init_calls, 3);
    // Ready now: no further initialisation.
    manager->Enumerate();
    EXPECT_EQ(second->init_calls, 3);
}

// QueryDeviceInfo serves the info reply kept from enumeration: 'M' and 'B' are the first and last
// identity bytes at 4 and 7, and byte 14 is InfoReply's marker.
TEST_F(HidDeviceManagerTest, QueryDeviceInfoCopiesTheCachedReply) {
    AddMouse();
    Open();
    std::array<std::uint8_t, 65> info{};
    ASSERT_TRUE(manager->QueryDeviceInfo(info));
    EXPECT_EQ(info[4], 'M');
    EXPECT_EQ(info[7], 'B');
    EXPECT_EQ(info[14], 1);
}

// ---- Command exchange -------------------------------------------------------------------------

class SendCommandTest : public HidDeviceManagerTest {
  protected:
    // Enumeration's info traffic is cleared, and on_write is removed so later reads come only from
    // each test's queue. The frame has its code at byte 1 and payload at bytes 5..31, where each
    // byte i holds 0x20 + i.
    SendCommandTest() {
        mouse = AddMouse();
        Open();
        mouse->writes.clear();
        mouse->read_timeouts.clear();
        mouse->read_lengths.clear();
        mouse->on_write = nullptr;
        frame[1] = 0x03;
        frame[3] = 0x01;
        frame[4] = 0x0D;
        for (std::size_t i = 5; i < 32; ++i) frame[i] = static_cast<std::uint8_t>(0x20 + i);
    }
    // Low byte of the sum of bytes 5..31. For this frame the sum is 27 × 0x20 + (5 + … + 31) = 864
    // + 486 = 1350, giving 1350 & 0xFF = 0x46.
    std::uint8_t ExpectedChecksum() const {
        return static_cast<std::uint8_t>(std::accumulate(frame.begin() + 5, frame.begin() + 32, 0u) & 0xFF);
    }
    // The marker at byte 4 shows which queued reply ended up in the caller's frame.
    std::vector<std::uint8_t> Reply(std::uint8_t status, std::uint8_t marker) {
        std::vector<std::uint8_t> reply(33, 0);
        reply[0] = 0x03;
        reply[1] = status;
        reply[4] = marker;
        return reply;
    }

    std::shared_ptr<FakeScript> mouse;
    std::array<std::uint8_t, 65> frame{};
};

// Reads go: busy, timeout, accepted 0xA3. The exchange stops there, so 0xA4 stays queued and only
// three reads are made. The reply replaces the frame, so status 0x00 and marker 0xA3 come back to
// the caller.
TEST_F(SendCommandTest, WritesChecksumAndTakesFirstAcceptedReply) {
    mouse->QueueRead(Reply(0x01, 0xA1));
    mouse->QueueTimeout();
    mouse->QueueRead(Reply(0x00, 0xA3));
    mouse->QueueRead(Reply(0x00, 0xA4));
    const std::uint8_t checksum = ExpectedChecksum();
    ASSERT_TRUE(manager->SendCommand(frame, 33));
    ASSERT_EQ(mouse->writes.size(), 1u);
    EXPECT_EQ(mouse->writes[0].size(), 33u);
    EXPECT_EQ(mouse->writes[0][32], checksum);
    EXPECT_EQ(mouse->writes[0][0], 0x00);
    EXPECT_EQ(mouse->read_timeouts.size(), 3u);
    EXPECT_THAT(mouse->read_lengths, Each(33u));
    EXPECT_EQ(frame[1], 0x00);
    EXPECT_EQ(frame[4], 0xA3);
}

// A 65-byte length is written and read at full size, and the reply's last byte reaches frame[64].
TEST_F(SendCommandTest, LongFramesAreWrittenAndReadWhole) {
    std::vector<std::uint8_t> reply(65, 0x5A);
    reply[1] = 0;
    mouse->QueueRead(reply);
    ASSERT_TRUE(manager->SendCommand(frame, 65));
    EXPECT_EQ(mouse->writes.at(0).size(), 65u);
    EXPECT_THAT(mouse->read_lengths, ElementsAre(65u));
    EXPECT_EQ(frame[64], 0x5A);
}

// Busy replies never end the exchange early. After 50 reads of 30 ms each it fails, handing back
// the fiftieth reply (marker 49). Unlike the info request, no 500 ms retry follows.
TEST_F(SendCommandTest, BusyRepliesUntilFiftyReadsAreSpent) {
    for (int i = 0; i < 60; ++i) mouse->QueueRead(Reply(0x01, static_cast<std::uint8_t>(i)));
    EXPECT_FALSE(manager->SendCommand(frame, 33));
    EXPECT_EQ(mouse->read_timeouts.size(), 50u);
    EXPECT_THAT(mouse->read_timeouts, Each(30));
    EXPECT_EQ(frame[4], 49);  // the last data read is handed back
    EXPECT_TRUE(sleeps.empty());
}

// The checksum goes into the caller's frame before the write, so after a refused write the frame
// equals the request plus byte 32, and no read is tried.
TEST_F(SendCommandTest, FailedWriteKeepsTheRequest) {
    mouse->write_results.push_back(-1);
    const std::uint8_t checksum = ExpectedChecksum();
    auto request = frame;
    EXPECT_FALSE(manager->SendCommand(frame, 33));
    EXPECT_TRUE(mouse->read_timeouts.empty());
    request[32] = checksum;
    EXPECT_EQ(frame, request);
}

// A read failure ends the exchange after one read instead of using up all fifty, and the frame
// keeps the request with its checksum.
TEST_F(SendCommandTest, DeviceVanishingAfterTheWriteFailsCleanly) {
    mouse->QueueFailure();
    auto request = frame;
    EXPECT_FALSE(manager->SendCommand(frame, 33));
    EXPECT_EQ(mouse->read_timeouts.size(), 1u);
    request[32] = ExpectedChecksum();
    EXPECT_EQ(frame, request);
}

// Neither read counts as a reply, so all fifty reads are used. The one-byte {0x03} was the last
// data read and lands in byte 0; byte 1 still holds the request's 0x03.
TEST_F(SendCommandTest, ShortAndEmptyRepliesAreNotAccepted) {
    mouse->QueueRead({});
    mouse->QueueRead({0x03});  // no status byte
    EXPECT_FALSE(manager->SendCommand(frame, 33));
    EXPECT_EQ(mouse->read_timeouts.size(), 50u);
    EXPECT_EQ(frame[0], 0x03);
    EXPECT_EQ(frame[1], 0x03);  // the request's own byte, not a status
}

// Lengths 33 and 65 work elsewhere, while 0, 32 and 66 are refused. A length larger than the
// buffer (65 into 40 bytes) is refused too. None of these cases writes anything.
TEST_F(SendCommandTest, RefusedWhenClosedOrLengthUnfit) {
    struct Case {
        bool open;
        std::size_t length;
    } cases[] = {{false, 33}, {true, 0}, {true, 32}, {true, 66}};
    for (const Case& c : cases) {
        manager->SetOpen(c.open);
        EXPECT_FALSE(manager->SendCommand(frame, c.length)) << c.length;
    }
    std::array<std::uint8_t, 40> small{};
    manager->SetOpen(true);
    EXPECT_FALSE(manager->SendCommand(small, 65));
    EXPECT_TRUE(mouse->writes.empty());
}

// What each way an exchange can end is reported as, with the system's or the mouse's word.
TEST_F(SendCommandTest, ResultSaysWhatHappened) {
    struct Case {
        const char* name;
        std::function<void(FakeScript&, HidDeviceManager&)> arrange;
        ExchangeStatus status;
        std::uint8_t device_status;
        std::string description;
    };
    // Each case sets up one ending. The expected Describe text shows that the script's last_error
    // is appended for write and read failures.
    const std::vector<Case> cases = {
        {"accepted", [this](FakeScript& m, HidDeviceManager&) { m.QueueRead(Reply(0x00, 1)); },
         ExchangeStatus::Answered, 0, "answered"},
        {"closed", [](FakeScript&, HidDeviceManager& h) { h.SetOpen(false); }, ExchangeStatus::NoChannel, 0,
         "no channel"},
        {"write refused by the system",
         [](FakeScript& m, HidDeviceManager&) {
             m.write_results.push_back(-1);
             m.last_error = "Broken pipe";
         },
         ExchangeStatus::WriteFailed, 0, "write failed: Broken pipe"},
        {"silence", [](FakeScript&, HidDeviceManager&) {}, ExchangeStatus::NoAnswer, 0, "no answer"},
        {"read failure",
         [](FakeScript& m, HidDeviceManager&) {
             m.QueueFailure();
             m.last_error = "No such device";
         },
         ExchangeStatus::NoAnswer, 0, "no answer: No such device"},
        {"busy then silence",
         [this](FakeScript& m, HidDeviceManager&) {
             m.QueueRead(Reply(0x01, 1));
             m.QueueRead(Reply(0x04, 2));
         },
         ExchangeStatus::Refused, 0x04, "refused with status 0x04"},
    };
    for (const Case& c : cases) {
        // The queue, write results and error text are reset for each case, and the open flag is
        // set again because the "closed" case clears it.
        mouse->reads.clear();
        mouse->write_results.clear();
        mouse->last_error.clear();
        manager->SetOpen(true);
        c.arrange(*mouse, *manager);
        const ExchangeResult result = manager->SendCommand(frame, 33);
        EXPECT_EQ(result.status, c.status) << c.name;
        EXPECT_EQ(result.ok(), c.status == ExchangeStatus::Answered) << c.name;
        EXPECT_EQ(result.device_status, c.device_status) << c.name;
        EXPECT_EQ(result.Describe(), c.description) << c.name;
    }
}

// Notifications that come in while an exchange waits for its reply are not replies (a link-down
// report's zero byte 1 must not pass for acceptance) and are not lost: they are read next.
TEST_F(SendCommandTest, NotificationsDuringAnExchangeAreKeptForTheNextRead) {
    // Report codes 0xC0 and 0xC2 are not the command's reply, even though 0xC0 has a zero at byte
    // 1.
    mouse->QueueRead({0xC0, 0x00, 0x00, 0x00});
    mouse->QueueRead({0xC2, 0x25});
    mouse->QueueRead(Reply(0x00, 0xA1));
    ASSERT_TRUE(manager->SendCommand(frame, 33));
    EXPECT_EQ(frame[4], 0xA1);
    std::array<std::uint8_t, 65> buffer{};
    int type = 0;
    mouse->read_timeouts.clear();
    ASSERT_TRUE(manager->ReadNotification(buffer, type));
    EXPECT_EQ(buffer[0], 0xC0);
    ASSERT_TRUE(manager->ReadNotification(buffer, type));
    EXPECT_EQ(buffer[0], 0xC2);
    EXPECT_EQ(buffer[1], 0x25);
    EXPECT_TRUE(mouse->read_timeouts.empty());  // both came from what the exchange kept
}

// ---- Notifications and receiver state ----------------------------------------------------------

TEST_F(HidDeviceManagerTest, NotificationRefusedWhileClosed) {
    AddMouse();
    manager->Enumerate();
    std::array<std::uint8_t, 65> buffer{};
    buffer[0] = 0x77;
    int type = -5;
    EXPECT_FALSE(manager->ReadNotification(buffer, type));
    EXPECT_EQ(type, -5);
    EXPECT_EQ(buffer[0], 0x77);
}

// A notification from the current channel reports that channel's type. The buffer is zeroed past
// the report, so the 0xEE fill is gone from byte 2, and reads ask for 65 bytes.
TEST_F(HidDeviceManagerTest, NotificationFromTheCurrentChannel) {
    auto mouse = AddMouse();
    Open();
    mouse->read_lengths.clear();
    mouse->QueueRead({0xC2, 0x25});
    std::array<std::uint8_t, 65> buffer{};
    buffer.fill(0xEE);
    int type = 0;
    EXPECT_TRUE(manager->ReadNotification(buffer, type));
    EXPECT_EQ(type, kMouseType);
    EXPECT_EQ(buffer[0], 0xC2);
    EXPECT_EQ(buffer[1], 0x25);
    EXPECT_EQ(buffer[2], 0x00);  // nothing stale behind a short report
    EXPECT_THAT(mouse->read_lengths, Each(65u));
}

// With nothing queued, the wait is split into reads of at most kNotificationSliceMs each, and
// their timeouts add up to exactly 100 ms.
TEST_F(HidDeviceManagerTest, NotificationWaitIsOneHundredMillisecondsInSlices) {
    auto mouse = AddMouse();
    Open();
    mouse->read_timeouts.clear();
    std::array<std::uint8_t, 65> buffer{};
    int type = 0;
    EXPECT_FALSE(manager->ReadNotification(buffer, type));
    EXPECT_EQ(std::accumulate(mouse->read_timeouts.begin(), mouse->read_timeouts.end(), 0), 100);
    EXPECT_THAT(mouse->read_timeouts, Each(Le(kNotificationSliceMs)));
}

// The wake is raised from inside the third read, so the wait ends after that slice instead of
// running on to 100 ms.
TEST_F(HidDeviceManagerTest, WakeEndsTheNotificationWait) {
    auto mouse = AddMouse();
    Open();
    mouse->read_timeouts.clear();
    int reads = 0;
    mouse->on_read = [&] {
        if (++reads == 3) manager->WakeNotificationRead();
    };
    std::array<std::uint8_t, 65> buffer{};
    int type = 0;
    EXPECT_FALSE(manager->ReadNotification(buffer, type));
    EXPECT_EQ(mouse->read_timeouts.size(), 3u);
    // The wake is used up: the next wait runs its full length.
    mouse->on_read = nullptr;
    mouse->read_timeouts.clear();
    EXPECT_FALSE(manager->ReadNotification(buffer, type));
    EXPECT_EQ(std::accumulate(mouse->read_timeouts.begin(), mouse->read_timeouts.end(), 0), 100);
}

// A wake raised before the wait starts is kept, and the next ReadNotification returns before any
// read.
TEST_F(HidDeviceManagerTest, WakeBeforeTheReadIsNotLost) {
    auto mouse = AddMouse();
    Open();
    mouse->read_timeouts.clear();
    manager->WakeNotificationRead();
    std::array<std::uint8_t, 65> buffer{};
    int type = 0;
    EXPECT_FALSE(manager->ReadNotification(buffer, type));
    EXPECT_TRUE(mouse->read_timeouts.empty());
}

class ReceiverScanTest : public HidDeviceManagerTest {
  protected:
    // The two receivers are added in path order hidraw4 then hidraw5. Marking receiver mode
    // offline and resetting the type leaves no current channel, which puts ReadNotification on the
    // receiver-scan path.
    ReceiverScanTest() {
        second = AddReceiver("/dev/hidraw4");
        receiver = AddReceiver("/dev/hidraw5");
        Open();
        manager->SetOnlineState(kMouseType, kModeReceiver, kOnlineStateOffline);
        manager->SetCurrentType(kMouseType);
        for (auto* script : {second.get(), receiver.get()}) {
            script->writes.clear();
            script->read_timeouts.clear();
            script->read_lengths.clear();
        }
    }
    std::shared_ptr<FakeScript> second;
    std::shared_ptr<FakeScript> receiver;
    std::array<std::uint8_t, 65> buffer{};
    int type = 0;
};

// The report comes in through the scan, not a current channel, so ReadNotification still returns
// false while filling buffer and type. Link-up 0xC0 0x01 marks every channel online, makes the
// receiver be identified again with an info request, and restores a current channel.
TEST_F(ReceiverScanTest, MouseConnectedBringsTheReceiverOnline) {
    receiver->QueueRead({0xC0, 0x01, 0x40, 0x02});
    EXPECT_FALSE(manager->ReadNotification(buffer, type));
    EXPECT_EQ(type, kMouseType);
    EXPECT_EQ(buffer[0], 0xC0);
    EXPECT_EQ(buffer[3], 0x02);
    // The first receiver was read for 10 ms in all, both with 33 bytes.
    EXPECT_EQ(std::accumulate(second->read_timeouts.begin(), second->read_timeouts.end(), 0), 10);
    EXPECT_THAT(second->read_lengths, Each(33u));
    ASSERT_EQ(receiver->writes.size(), 1u);  // identified again
    EXPECT_EQ(receiver->writes[0][1], 0x10);
    for (const HidChannel& channel : manager->ListChannels()) EXPECT_EQ(channel.online_state, 1);
    EXPECT_TRUE(manager->CurrentChannel().has_value());
}

// Link-down 0xC0 0x00 from the first receiver sets each channel to 0, even from the "other" state,
// and the second receiver is never read.
TEST_F(ReceiverScanTest, MouseGoneTakesTheReceiverOffline) {
    manager->SetOnlineState(kMouseType, kModeReceiver, kOnlineStateOther);
    manager->SetCurrentType(kMouseType);
    second->QueueRead({0xC0, 0x00});
    EXPECT_FALSE(manager->ReadNotification(buffer, type));
    EXPECT_EQ(buffer[0], 0xC0);
    EXPECT_TRUE(receiver->read_timeouts.empty());  // scan stops at the first answer
    for (const HidChannel& channel : manager->ListChannels()) EXPECT_EQ(channel.online_state, 0);
}

// The first receiver's read failure moves the scan on. The second receiver's 0xC2 report is handed
// back as-is and leaves the state at 0.
TEST_F(ReceiverScanTest, OtherReportsAreHandedOnUnchanged) {
    second->QueueFailure();
    receiver->QueueRead({0xC2, 0x13});
    EXPECT_FALSE(manager->ReadNotification(buffer, type));
    EXPECT_EQ(buffer[0], 0xC2);
    for (const HidChannel& channel : manager->ListChannels()) EXPECT_EQ(channel.online_state, 0);
}

// A backend without input descriptors (hidapi) cannot sleep on the device: the wait falls back to
// one sliced notification read, which a wake still cuts short.
TEST_F(HidDeviceManagerTest, WaitWithoutDescriptorsFallsBackToTheSlicedRead) {
    auto mouse = AddMouse();
    Open();
    mouse->read_timeouts.clear();
    std::array<std::uint8_t, 65> buffer{};
    int type = 0;
    EXPECT_FALSE(manager->WaitNotification(buffer, type));
    EXPECT_EQ(std::accumulate(mouse->read_timeouts.begin(), mouse->read_timeouts.end(), 0), 100);
    mouse->QueueRead({0xC2, 0x13});
    EXPECT_TRUE(manager->WaitNotification(buffer, type));
    EXPECT_EQ(buffer[1], 0x13);
}

// The link-up that follows a link-down at once is read by the status check the link-down leads
// to; it must still reach the notification read.
TEST_F(ReceiverScanTest, StatusCheckKeepsTheReportForTheNotificationRead) {
    second->QueueRead({0xC0, 0x01, 0x40, 0x02});
    manager->RefreshReceiverState();
    for (const HidChannel& channel : manager->ListChannels()) EXPECT_EQ(channel.online_state, 1);
    ASSERT_TRUE(manager->CurrentChannel().has_value());
    EXPECT_TRUE(manager->ReadNotification(buffer, type));
    EXPECT_EQ(buffer[0], 0xC0);
    EXPECT_EQ(buffer[1], 0x01);
    EXPECT_EQ(buffer[3], 0x02);
}

// Byte 1 of a 0xC0 report picks the state: 0x01 gives 1, while 0x03 and a report with no byte 1
// both give 2. A 0xC2 report or silence leaves the offline value 0 set before each case.
TEST_F(ReceiverScanTest, RefreshReceiverState) {
    struct Case {
        std::vector<std::uint8_t> report;
        int state;
    } cases[] = {
        {{0xC0, 0x01}, 1}, {{0xC0, 0x03}, 2}, {{0xC0}, 2}, {{0xC2, 0x01}, 0}, {{}, 0},
    };
    for (const Case& c : cases) {
        manager->SetOnlineState(kMouseType, kModeReceiver, kOnlineStateOffline);
        if (!c.report.empty()) second->QueueRead(c.report);
        manager->RefreshReceiverState();
        for (const HidChannel& channel : manager->ListChannels()) EXPECT_EQ(channel.online_state, c.state);
    }
    // The second receiver is read only when the first stays silent, and each of its reads lasts 10
    // ms.
    EXPECT_THAT(receiver->read_timeouts, Each(10));
}

// ---- Update interface ------------------------------------------------------------------------

class UpdateBlockTest : public HidDeviceManagerTest {
  protected:
    // Only the update usage page and usage counts. Page 0xFFEF is skipped, and the receiver's
    // update interface has the wrong product id. Every block byte is 0x05.
    UpdateBlockTest() {
        backend->Add(Interface("/dev/hidraw7", kMousePid, 0xFFEF, 0x0001));
        other = backend->Add(Interface("/dev/hidraw8", kReceiverPid, kUpdateUsagePage, kUpdateUsage));
        update = backend->Add(Interface("/dev/hidraw9", kMousePid, kUpdateUsagePage, kUpdateUsage));
        block.fill(0x05);
    }
    std::shared_ptr<FakeScript> other;
    std::shared_ptr<FakeScript> update;
    std::array<std::uint8_t, 64> block{};
};

// Writing fails before any update interface is open, and an unknown product id opens nothing.
// After the mouse's interface is opened, an accepted write is one 64-byte write with no read and
// no sleep.
TEST_F(UpdateBlockTest, OpensTheVendorInterfaceOfThatDevice) {
    EXPECT_FALSE(manager->WriteUpdateBlock(block));
    EXPECT_FALSE(manager->OpenUpdateInterface(kVid, 0x7777));
    ASSERT_TRUE(manager->OpenUpdateInterface(kVid, kMousePid));
    EXPECT_EQ(update->opens, 1);
    EXPECT_EQ(other->opens, 0);
    EXPECT_TRUE(manager->WriteUpdateBlock(block));
    ASSERT_EQ(update->writes.size(), 1u);
    EXPECT_EQ(update->writes[0].size(), 64u);
    EXPECT_TRUE(update->read_timeouts.empty());
    EXPECT_TRUE(sleeps.empty());
}

// Both writes are refused: the two attempts record sleeps of 3 and 5 ms. A single 64-byte read
// with a 1000 ms timeout then decides the result: true if the device answers, false on silence.
TEST_F(UpdateBlockTest, FailedWriteIsRetriedAndAnswerRead) {
    ASSERT_TRUE(manager->OpenUpdateInterface(kVid, kMousePid));
    struct Case {
        bool answer;
        bool delivered;
    } cases[] = {{true, true}, {false, false}};
    for (const Case& c : cases) {
        update->writes.clear();
        update->read_timeouts.clear();
        sleeps.clear();
        update->write_results = {-1, -1};
        if (c.answer) update->QueueRead({0x05});
        EXPECT_EQ(manager->WriteUpdateBlock(block), c.delivered);
        EXPECT_EQ(update->writes.size(), 2u);
        EXPECT_THAT(sleeps, ElementsAre(3, 5));
        EXPECT_THAT(update->read_timeouts, ElementsAre(1000));
        EXPECT_THAT(update->read_lengths, Each(64u));
    }
}

// A failed read after the refused writes returns false. Reopening an interface that can no longer
// be opened leaves HasUpdateInterface false, and the earlier handle has been closed once.
TEST_F(UpdateBlockTest, VanishedUpdateDeviceFailsCleanly) {
    ASSERT_TRUE(manager->OpenUpdateInterface(kVid, kMousePid));
    update->write_results = {-1, -1};
    update->QueueFailure();
    EXPECT_FALSE(manager->WriteUpdateBlock(block));
    // A failed reopen leaves no stale update channel behind.
    backend->interfaces.back().openable = false;
    EXPECT_FALSE(manager->OpenUpdateInterface(kVid, kMousePid));
    EXPECT_FALSE(manager->HasUpdateInterface());
    EXPECT_EQ(update->closes, 1);
}

// All 0xFF over the 27 summed bytes gives 27 × 255 = 6885, and 6885 & 0xFF = 229.
TEST(FrameChecksumTest, SumsBytesFiveToThirtyOne) {
    std::array<std::uint8_t, 65> frame{};
    frame.fill(0xFF);
    EXPECT_EQ(FrameChecksum(frame), (27 * 0xFF) & 0xFF);
    frame.fill(0);
    // Bytes 4, 32 and 33 fall outside the summed range, so only 1 + 2 = 3 counts.
    frame[4] = 9;
    frame[5] = 1;
    frame[31] = 2;
    frame[32] = 40;
    frame[33] = 50;
    EXPECT_EQ(FrameChecksum(frame), 3);
}

}  // namespace
}  // namespace tarnwick
