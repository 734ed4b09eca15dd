// The device manager and the firmware transfer against the simulated mice and receivers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>

#include "device/firmware_transfer.h"
#include "device/hid_device_manager.h"
#include "sim/sim_backend.h"

namespace tarnwick {
namespace {

using sim::SimBackend;

// One device type is registered for both product ids, so the cable and the receiver map to the
// same type.
constexpr int kType = 21;
// ReadRate places this command byte at frame[1].
constexpr std::uint8_t kReadRate = 0x12;

class ManagerOnSimTest : public ::testing::Test {
  protected:
    // The manager shares the simulated backend with the test and records its pauses in sleeps. A
    // mouse exists, but nothing is plugged until a test does so.
    ManagerOnSimTest()
        : sim(std::make_shared<SimBackend>()),
          manager(sim, [this](std::chrono::milliseconds ms) { sleeps.push_back(int(ms.count())); }) {
        manager.RegisterIdentity(
            {sim::kSimVendorId, sim::kSimCableProductId, "", kType, kModeDirect, "M001"});
        manager.RegisterIdentity(
            {sim::kSimVendorId, sim::kSimReceiverProductId, "", kType, kModeReceiver, "M001"});
        mouse = sim->CreateMouse({});
    }
    // Open is called after plugging. CloseAll drops the handles of an earlier Open, Enumerate
    // finds the plugged devices, and SetCurrentType selects the channel for kType.
    void Open() {
        manager.CloseAll();
        manager.Enumerate();
        manager.SetOpen(true);
        manager.SetCurrentType(kType);
    }
    // Reads the report rate: a read request with bytes 3, 4 and the checksum zero.
    bool ReadRate(std::uint8_t& rate) {
        std::array<std::uint8_t, 65> frame{};
        frame[1] = kReadRate;
        // The reply replaces the frame's contents, and the rate is read from byte 4.
        const bool ok = manager.SendCommand(frame, 33).ok();
        rate = frame[4];
        return ok;
    }

    std::shared_ptr<SimBackend> sim;
    HidDeviceManager manager;
    std::vector<int> sleeps;
    sim::SimMouseId mouse = 0;
};

TEST_F(ManagerOnSimTest, CompositeCableMouseGivesOneIdentifiedChannel) {
    // Only the cable's command interface becomes a channel, and it is opened once.
    const auto cable = sim->PlugCable(mouse);
    Open();
    const auto channels = manager.ListChannels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].path, sim->BackendPath(cable, sim::kSimCommandInterface));
    EXPECT_EQ(channels[0].identity, "M001");
    EXPECT_EQ(channels[0].device_type, kType);
    EXPECT_EQ(channels[0].release_number, 0x0105);
    EXPECT_FALSE(channels[0].product.empty());
    EXPECT_EQ(sim->OpenHandleCount(cable), 1);
    std::uint8_t rate = 0;
    ASSERT_TRUE(ReadRate(rate));
    // The value matches the simulated mouse's rate, and no frame was rejected.
    EXPECT_EQ(rate, sim->MouseState(mouse)->report_rate);
    EXPECT_EQ(sim->RejectedFrames(mouse), 0);
}

TEST_F(ManagerOnSimTest, CommandsGoToTheCableWhenBothArePresent) {
    const auto receiver = sim->PlugReceiver(mouse, true);
    const auto cable = sim->PlugCable(mouse);
    Open();
    EXPECT_EQ(manager.ListChannels().size(), 2u);
    // With both devices plugged the cable is the connection in use, and it receives the only
    // write.
    EXPECT_EQ(manager.ConnectionKind(), kConnectionCable);
    sim->ClearWrites();
    std::uint8_t rate = 0;
    ASSERT_TRUE(ReadRate(rate));
    const auto writes = sim->Writes();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0].device, cable);
    EXPECT_NE(writes[0].device, receiver);
}

TEST_F(ManagerOnSimTest, BusyRepliesAreSkippedWithinFiftyReads) {
    const auto cable = sim->PlugCable(mouse);
    Open();
    std::uint8_t rate = 0;
    // 49 busy replies still fit within the 50 reads. 50 busy replies use them all up, and the
    // command fails.
    sim->InjectBusyReplies(cable, 49);
    EXPECT_TRUE(ReadRate(rate));
    sim->InjectBusyReplies(cable, 50);
    EXPECT_FALSE(ReadRate(rate));
}

TEST_F(ManagerOnSimTest, DeviceRemovedAfterTheWrite) {
    const auto cable = sim->PlugCable(mouse);
    Open();
    // The command interface disappears at its next write. The first command's reply never comes,
    // the second command's write fails, and notifications fail too.
    sim->RemoveOnWrite(cable, sim::kSimCommandInterface, 1);
    std::uint8_t rate = 0;
    EXPECT_FALSE(ReadRate(rate));
    EXPECT_FALSE(ReadRate(rate));  // the write now fails
    std::array<std::uint8_t, 65> buffer{};
    int type = 0;
    EXPECT_FALSE(manager.ReadNotification(buffer, type));
}

TEST_F(ManagerOnSimTest, ReceiverLinkFollowsItsNotifications) {
    const auto receiver = sim->PlugReceiver(mouse, true);
    Open();
    ASSERT_TRUE(manager.CurrentChannel().has_value());
    std::array<std::uint8_t, 65> buffer{};
    int type = 0;

    // Link down arrives on the current channel; the caller marks the receiver offline.
    sim->SetLink(receiver, false);
    // The link-down report C0 00 comes from the current channel, so the call returns true. Acting
    // on it is up to the caller.
    ASSERT_TRUE(manager.ReadNotification(buffer, type));
    EXPECT_EQ(buffer[0], 0xC0);
    EXPECT_EQ(buffer[1], 0x00);
    // Marking the receiver offline and selecting the type again leaves no current channel, so
    // commands fail.
    manager.SetOnlineState(kType, kModeReceiver, kOnlineStateOffline);
    manager.SetCurrentType(kType);
    EXPECT_FALSE(manager.CurrentChannel().has_value());
    std::uint8_t rate = 0;
    EXPECT_FALSE(ReadRate(rate));

    // Without a current channel the receivers are scanned; link up brings the channel back.
    sim->SetLink(receiver, true);
    // Link-up C0 01 arrives while no channel is current. The call returns false but still fills
    // buffer and type and brings the receiver back online as the current channel.
    EXPECT_FALSE(manager.ReadNotification(buffer, type));
    EXPECT_EQ(buffer[0], 0xC0);
    EXPECT_EQ(buffer[1], 0x01);
    EXPECT_EQ(type, kType);
    EXPECT_TRUE(manager.IsTypeOnline(kType));
    ASSERT_TRUE(manager.CurrentChannel().has_value());
    // Byte 14 is the link byte of the info block, which was read again and is now 1.
    EXPECT_EQ(manager.CurrentChannel()->info[14], 1);  // re-read with the mouse reachable
    EXPECT_TRUE(ReadRate(rate));
}

TEST_F(ManagerOnSimTest, ReceiverWithoutItsMouseIsStillIdentified) {
    // The mouse is not reachable, but the receiver is still listed with the type of its registered
    // identity.
    sim->PlugReceiver(mouse, false);
    Open();
    const auto channels = manager.ListChannels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].device_type, kType);
    EXPECT_EQ(channels[0].info[14], 0);  // link state: the mouse is not reachable
    manager.RefreshReceiverState();      // nothing to read: state unchanged
    EXPECT_EQ(manager.ListChannels()[0].online_state, kOnlineStateOnline);
}

// ---- The event-driven notification wait ----------------------------------------------------

// Runs WaitNotification on another thread; Result() waits for it with a generous cap.
class PendingWait {
  public:
    // buffer and type are declared before result_, so they exist before the task starts writing
    // into them.
    explicit PendingWait(HidDeviceManager& manager)
        : result_(std::async(std::launch::async,
                             [&manager, this] { return manager.WaitNotification(buffer, type); })) {}
    // Waits for the task, which writes buffer and type, before those members go away.
    ~PendingWait() {
        if (result_.valid()) result_.wait();
    }
    // The ten seconds only bound a wait that should end. A wait that does not end fails the test
    // instead of hanging it.
    bool Ended() { return result_.wait_for(std::chrono::seconds(10)) == std::future_status::ready; }
    // Whether it is still asleep a little later (a wait that should not end has no event to await).
    bool StillWaiting() {
        return result_.wait_for(std::chrono::milliseconds(50)) == std::future_status::timeout;
    }
    // get() can be called only once per PendingWait.
    bool Result() { return result_.get(); }

    std::array<std::uint8_t, 65> buffer{};
    int type = 0;

  private:
    std::future<bool> result_;
};

TEST_F(ManagerOnSimTest, WaitEndsWhenTheCurrentChannelSpeaks) {
    const auto cable = sim->PlugCable(mouse);
    Open();
    PendingWait wait(manager);
    // An input report on the current channel's command interface wakes the waiting thread. The
    // wait returns true with the report and kType.
    ASSERT_TRUE(sim->SendInputReport(cable, sim::kSimCommandInterface, {0xC2, 0x25}));
    ASSERT_TRUE(wait.Ended());
    EXPECT_TRUE(wait.Result());
    EXPECT_EQ(wait.buffer[0], 0xC2);
    EXPECT_EQ(wait.buffer[1], 0x25);
    EXPECT_EQ(wait.type, kType);
}

TEST_F(ManagerOnSimTest, WakeEndsTheWaitAndAnEarlyWakeIsKept) {
    sim->PlugCable(mouse);
    Open();
    {
        PendingWait wait(manager);
        // A wake with no report ends the wait with false.
        manager.WakeNotificationRead();
        ASSERT_TRUE(wait.Ended());
        EXPECT_FALSE(wait.Result());
    }
    // A wake given before the wait starts ends it at once; it is then used up.
    manager.WakeNotificationRead();
    std::array<std::uint8_t, 65> buffer{};
    int type = 0;
    EXPECT_FALSE(manager.WaitNotification(buffer, type));
    PendingWait next(manager);
    // Still sleeping after 50 ms shows that the earlier wake was used up.
    EXPECT_TRUE(next.StillWaiting());
    manager.WakeNotificationRead();
    ASSERT_TRUE(next.Ended());
}

TEST_F(ManagerOnSimTest, WithoutACurrentChannelEveryReceiverIsWaitedOn) {
    // Two receivers, each paired to a different mouse, so the wait has to watch both.
    const auto other = sim->CreateMouse({});
    sim->PlugReceiver(other, false);
    const auto receiver = sim->PlugReceiver(mouse, false);
    Open();
    // As after a link-down: the receivers are offline and there is no current channel.
    manager.SetOnlineState(kType, kModeReceiver, kOnlineStateOffline);
    manager.SetCurrentType(kType);
    ASSERT_FALSE(manager.CurrentChannel().has_value());
    PendingWait wait(manager);
    // Link-up on one of the receivers ends the wait.
    ASSERT_TRUE(sim->SetLink(receiver, true));
    ASSERT_TRUE(wait.Ended());
    EXPECT_FALSE(wait.Result());  // not a report of a current channel
    EXPECT_EQ(wait.buffer[0], 0xC0);
    EXPECT_EQ(wait.buffer[1], 0x01);
    EXPECT_EQ(wait.type, kType);
    // The receiver that reported is the current channel again.
    EXPECT_TRUE(manager.CurrentChannel().has_value());
}

TEST_F(ManagerOnSimTest, UnpluggedDeviceDoesNotKeepTheWaitSpinning) {
    const auto cable = sim->PlugCable(mouse);
    Open();
    // The device is unplugged before any wait, so the first wait's read on the gone interface
    // fails and ends that wait.
    ASSERT_TRUE(sim->Unplug(cable));
    std::array<std::uint8_t, 65> buffer{};
    int type = 0;
    // The hung-up interface ends one wait with a failed read; later waits leave it out.
    EXPECT_FALSE(manager.WaitNotification(buffer, type));
    PendingWait wait(manager);
    // The gone interface is left out now, so the wait sleeps until woken instead of returning at
    // once.
    EXPECT_TRUE(wait.StillWaiting());
    manager.WakeNotificationRead();
    ASSERT_TRUE(wait.Ended());
}

class FirmwareOnSimTest : public ManagerOnSimTest {
  protected:
    FirmwareTransferResult Send(const std::vector<std::uint8_t>& image) {
        return TransferFirmware(
            manager, image, [this](int percent) { progress.push_back(percent); },
            [this](std::chrono::milliseconds ms) { sleeps.push_back(int(ms.count())); });
    }
    static std::vector<std::uint8_t> Image(std::size_t length) {
        std::vector<std::uint8_t> image(length);
        // A fixed-seed linear congruential sequence gives varied bytes that are the same on every
        // run. Bits 16..23 of each state are used.
        std::uint32_t x = 12345;
        for (auto& byte : image) {
            x = x * 1103515245 + 12345;
            byte = static_cast<std::uint8_t>(x >> 16);
        }
        return image;
    }
    std::vector<int> progress;
};

TEST_F(FirmwareOnSimTest, EndpointRebuildsTheImage) {
    const auto cable = sim->PlugCable(mouse);
    // Only the update interface is opened. The command channel is never enumerated.
    ASSERT_TRUE(manager.OpenUpdateInterface(sim::kSimVendorId, sim::kSimCableProductId));
    for (std::size_t length : {std::size_t{100}, std::size_t{64 * 1024}}) {
        const auto image = Image(length);
        const auto result = Send(image);
        EXPECT_TRUE(result.started && result.data_complete && result.ended);
        const auto state = sim->Firmware(cable);
        EXPECT_TRUE(state.Clean()) << length;
        auto expected = image;
        // The endpoint keeps whole 16-byte blocks, with the last one padded with 0xFF. 100 bytes
        // become 112, and 65536 stays as it is.
        expected.resize((length + 15) / 16 * 16, 0xFF);
        EXPECT_EQ(state.image, expected) << length;
        EXPECT_EQ(progress.back(), 100);
        // progress is cleared between lengths, so back() checks each run on its own.
        progress.clear();
    }
}

TEST_F(FirmwareOnSimTest, FailedWriteIsRetriedAndAcknowledged) {
    const auto cable = sim->PlugCable(mouse);
    ASSERT_TRUE(manager.OpenUpdateInterface(sim::kSimVendorId, sim::kSimCableProductId));
    // Drops any pauses recorded before the transfer, so only this run's pauses are compared.
    sleeps.clear();
    // One failed write on the firmware interface gives the same 3 and 5 ms pauses as the fake
    // backend's retry test.
    sim->InjectWriteFailures(cable, sim::kSimFirmwareInterface, 1);
    const auto result = Send(Image(96));
    EXPECT_TRUE(result.started && result.data_complete && result.ended);
    EXPECT_THAT(sleeps, ::testing::ElementsAre(3, 5, 10, 10));
    EXPECT_TRUE(sim->Firmware(cable).Clean());
}

TEST_F(FirmwareOnSimTest, RemovalMidTransferEndsItWithoutACrash) {
    const auto cable = sim->PlugCable(mouse);
    ASSERT_TRUE(manager.OpenUpdateInterface(sim::kSimVendorId, sim::kSimCableProductId));
    sim->RemoveOnWrite(cable, sim::kSimFirmwareInterface, 10);
    // 4096 bytes make 85 full reports, so the removal falls inside the data phase and the end
    // report is not delivered.
    const auto result = Send(Image(4096));
    EXPECT_TRUE(result.started);
    EXPECT_FALSE(result.data_complete);
    EXPECT_FALSE(result.ended);
    EXPECT_EQ(result.data_reports_sent, 9);  // start and nine data reports were taken
    EXPECT_FALSE(sim->Firmware(cable).ended);
}

}  // namespace
}  // namespace tarnwick
