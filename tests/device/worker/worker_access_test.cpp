// A supported mouse that is present but refuses to open: discovery shows the access state (never
// "no device"), and the arrival probe lets its plug-in through so that the refresh says so.
#include <gtest/gtest.h>

#include <cstdio>

#include "device/worker/device_discovery.h"
#include "device/worker/device_task.h"
#include "worker_fixture.h"

namespace tarnwick::testing {
namespace {

class WorkerAccessTest : public ::testing::Test, public WorkerFixture {
  protected:
    // Plugs a cable mouse of the fixture's model and makes every open of it fail with the given
    // error. It returns the cable id so the test can unplug it later or lift the refusal with
    // kNone.
    sim::SimDeviceId PlugRefusingCable(HidOpenError error) {
        const sim::SimDeviceId cable = sim_.PlugCable(sim_.CreateMouse(MouseConfig()));
        sim_.RefuseOpen(cable, error);
        return cable;
    }
};

TEST_F(WorkerAccessTest, ARefusedMouseShowsWhyInsteadOfNoDevice) {
    struct Case {
        HidOpenError error;
        std::string shown;
    };
    // Each case clears the view first and unplugs its cable at the end, so the two errors are
    // judged apart. The refused path is followed by busy or denied, as RecordingView::ShowNoAccess
    // formats it.
    for (const Case& c :
         {Case{HidOpenError::kPermissionDenied, "denied"}, Case{HidOpenError::kBusy, "busy"}}) {
        view_.Clear();
        const sim::SimDeviceId cable = PlugRefusingCable(c.error);
        worker_->RunTask(task::kStartRead);
        EXPECT_TRUE(view_.Saw("SetStatusLabel T1320"));
        EXPECT_TRUE(
            view_.Saw("ShowNoAccess " + sim_.BackendPath(cable, sim::kSimCommandInterface) + " " + c.shown));
        EXPECT_FALSE(view_.Saw("ShowNoDevice"));
        EXPECT_FALSE(view_.Saw("SetStatusLabel T50"));
        // A refused mouse does not count as present, even though it is plugged.
        EXPECT_FALSE(worker_->context().state.device_present);
        sim_.Unplug(cable);
    }
}

TEST_F(WorkerAccessTest, OnceTheMouseOpensTheDeviceListReturns) {
    const sim::SimDeviceId cable = PlugRefusingCable(HidOpenError::kPermissionDenied);
    worker_->RunTask(task::kStartRead);
    ASSERT_FALSE(worker_->context().state.device_present);
    // kNone lifts the refusal, so the arrival read can now open the mouse and the refused list
    // must empty.
    sim_.RefuseOpen(cable, HidOpenError::kNone);
    view_.Clear();
    worker_->RunTask(task::kArrivalRead);
    EXPECT_TRUE(worker_->context().state.device_present);
    EXPECT_TRUE(view_.Saw("ShowDeviceList"));
    EXPECT_FALSE(view_.Saw("SetStatusLabel T1320"));
    EXPECT_TRUE(manager_->RefusedInterfaces().empty());
}

TEST_F(WorkerAccessTest, NothingPluggedIsStillNoDevice) {
    worker_->RunTask(task::kStartRead);
    EXPECT_TRUE(view_.Saw("ShowNoDevice"));
    EXPECT_TRUE(view_.Saw("SetStatusLabel T50"));
    EXPECT_TRUE(manager_->RefusedInterfaces().empty());
}

// The probe lets the command interface through whether it opens or is refused as busy or denied.
// It turns other interfaces away, even one that opens.
TEST_F(WorkerAccessTest, TheArrivalProbePassesARefusedCommandInterfaceOnly) {
    const sim::SimDeviceId cable = sim_.PlugCable(sim_.CreateMouse(MouseConfig()));
    struct Case {
        HidOpenError error;
        int interface_number;
        bool probe;
    };
    const Case cases[] = {
        {HidOpenError::kNone, sim::kSimCommandInterface, true},
        {HidOpenError::kPermissionDenied, sim::kSimCommandInterface, true},
        {HidOpenError::kBusy, sim::kSimCommandInterface, true},
        {HidOpenError::kPermissionDenied, sim::kSimKeyboardInterface, false},
        {HidOpenError::kNone, sim::kSimFirmwareInterface, false},
    };
    for (const Case& c : cases) {
        sim_.RefuseOpen(cable, c.error);
        EXPECT_EQ(ProbeCommandInterface(sim_, sim_.BackendPath(cable, c.interface_number)), c.probe)
            << static_cast<int>(c.error) << " on interface " << c.interface_number;
    }
    // The path is taken before unplugging, so the probe can then be asked about a node that no
    // longer exists.
    const std::string path = sim_.BackendPath(cable, sim::kSimCommandInterface);
    sim_.Unplug(cable);
    EXPECT_FALSE(ProbeCommandInterface(sim_, path));  // gone is not refused
}

TEST_F(WorkerAccessTest, APluggedInRefusedMouseReachesTheAccessState) {
    // The listener makes the device refuse to open before the probe sees it, as a hidraw node
    // that belongs to root would from its first moment.
    struct Listener : HotplugListener {
        WorkerFixture* fixture = nullptr;
        void OnHotplug(const HotplugEvent& event) override {
            int device = 0;
            int interface_number = 0;
            // Simulator backend paths read sim:<device>:<interface>. Only when both numbers parse
            // is the device set to refuse, and this happens before the worker's probe sees the
            // same event.
            if (std::sscanf(event.backend_path.c_str(), "sim:%d:%d", &device, &interface_number) == 2)
                fixture->sim_.RefuseOpen(device, HidOpenError::kPermissionDenied);
            // The probe handed to the worker checks the same simulator, so it sees the refusal set
            // just above.
            fixture->worker_->OnDeviceChange(event, [this](const HotplugEvent& e) {
                return ProbeCommandInterface(fixture->sim_, e.backend_path);
            });
        }
    } listener;
    listener.fixture = this;
    worker_->RunTask(task::kStartRead);
    ASSERT_TRUE(view_.Saw("ShowNoDevice"));
    view_.Clear();
    sim_.AddListener(&listener);
    const sim::SimDeviceId cable = sim_.PlugCable(sim_.CreateMouse(MouseConfig()));
    // With the listener gone, no later hotplug event reaches the worker, and the queue holds only
    // what the plug produced.
    sim_.RemoveListener(&listener);
    EXPECT_EQ(worker_->QueuedTasks(), 1u);  // one arrival for the refused command interface
    worker_->RunUntilIdle();
    EXPECT_TRUE(view_.Saw("ShowNoAccess " + sim_.BackendPath(cable, sim::kSimCommandInterface) + " denied"));
    EXPECT_FALSE(view_.Saw("ShowNoDevice"));
}

}  // namespace
}  // namespace tarnwick::testing
