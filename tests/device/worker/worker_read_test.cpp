// The worker against the simulator: first reads, profiles, notifications, discovery, faults.
#include <gtest/gtest.h>

#include <functional>

#include "device/dpi_codec.h"
#include "device/worker/catalog_match.h"
#include "device/worker/device_task.h"
#include "device/worker/update_task_handler.h"
#include "store/setting_keys.h"
#include "worker_fixture.h"

namespace tarnwick::testing {
namespace {

using std::chrono::milliseconds;

// The worker thread may be slow on a busy machine.
constexpr auto kIdleCap = std::chrono::seconds(20);

// Sensor id used to encode each stage's DPI into the raw x and y values the simulated mouse holds.
constexpr std::uint16_t kSensor = 0x11;
// Six stage values that differ from the description's 400 and 12800 at the ends, so a test can
// tell whether a profile was filled from the mouse or the description.
const std::array<int, 6> kMouseDpi = {450, 900, 1850, 3300, 6500, 13000};

// Factory state for the simulated mouse. Stage colours are 0x102030 plus the stage index, so each
// stored colour shows both its source and its stage.
sim::SimMouseState MouseValues() {
    sim::SimMouseState state;
    state.report_rate = 0x02;
    state.dpi_selected = 1;
    state.dpi_count = 4;
    for (int s = 0; s < 6; ++s) {
        state.dpi_raw_x[s] = state.dpi_raw_y[s] = EncodeDpi(kSensor, kMouseDpi[s]);
        state.dpi_colours[s] = 0x102030u + static_cast<std::uint32_t>(s);
    }
    state.light_effect = 2;
    state.light_brightness = 3;
    state.light_speed = 1;
    state.liftoff = 2;
    // The first-read test expects this sensor pair, second on and first off, to be stored as
    // sensor flag 8.
    state.second_sensor = true;
    state.first_sensor = false;
    state.sleep_time = 5;
    state.wake_on_move = 0;
    state.lights_off_moving = 1;
    state.button_response = 2;
    return state;
}

class WorkerReadTest : public ::testing::Test, public WorkerFixture {
  protected:
    // Creates a mouse of the fixture's model starting from MouseValues(), without plugging it.
    sim::SimMouseId NewMouse() {
        sim::SimMouseConfig config = MouseConfig();
        config.factory = MouseValues();
        return sim_.CreateMouse(config);
    }
};

TEST_F(WorkerReadTest, FirstReadCreatesFourProfilesAndStoresTheMouseValues) {
    sim_.PlugCable(NewMouse());
    worker_->RunTask(task::kStartRead);

    std::vector<ProfileRecord> profiles;
    ASSERT_EQ(store_.ListProfiles(profiles), 4);
    for (int n = 0; n < 4; ++n) EXPECT_EQ(profiles[n].name, "Profile " + std::to_string(n + 1));
    EXPECT_EQ(store_.GetActiveProfile(), 1);
    EXPECT_TRUE(view_.Saw("SetProfileTitle Profile 1"));

    // Profile 1 holds what the mouse holds.
    EXPECT_EQ(Setting(1, setting::kReportRate), "2");
    // Both report-rate keys take the mouse's single rate byte 0x02, stored as "2".
    EXPECT_EQ(Setting(1, setting::kReportRateWireless), "2");
    EXPECT_EQ(Setting(1, setting::kDpiCount), "4");
    // The flag key holds the same value as the count, 4.
    EXPECT_EQ(Setting(1, setting::kDpiFlag), "4");
    EXPECT_EQ(Setting(1, setting::kDpiIndex), "1");
    for (int s = 0; s < 6; ++s) {
        EXPECT_EQ(Setting(1, setting::DpiGroupValue(s)), std::to_string(kMouseDpi[s])) << s;
        EXPECT_EQ(Setting(1, setting::DpiGroupRgb(s)), std::to_string(0x102030 + s)) << s;
    }
    EXPECT_EQ(Setting(1, setting::kLiftoffHeight), "2");
    EXPECT_EQ(Setting(1, setting::kSensorFlag), "8");
    EXPECT_EQ(Setting(1, setting::kSleepLight), "5");
    EXPECT_EQ(Setting(1, setting::kMoveWakeup), "0");
    EXPECT_EQ(Setting(1, setting::kMoveCloseLight), "1");
    EXPECT_EQ(Setting(1, setting::kButtonRespondTime), "2");
    // Light effect 2 becomes the active light mode, and that mode's row holds the mouse's
    // brightness and speed.
    EXPECT_EQ(store_.GetActiveLightMode(1), 2);
    LightRecord light;
    ASSERT_TRUE(store_.GetLight(1, 2, light));
    EXPECT_EQ(light.brightness, 3);
    EXPECT_EQ(light.speed, 1);

    // The other profiles carry the description's defaults (variant A).
    EXPECT_EQ(Setting(2, setting::DpiGroupValue(0)), "400");
    // Profiles 2 to 4 hold the description's values, not the mouse's 450 and 13000.
    EXPECT_EQ(Setting(4, setting::DpiGroupValue(5)), "12800");
    EXPECT_EQ(Setting(3, setting::DpiGroupRgb(1)), std::to_string(0x00FF00));
    std::vector<LightRecord> lights;
    EXPECT_EQ(store_.ListLights(1, lights), 2);  // the description enables light_1 and light_2

    EXPECT_TRUE(view_.Saw("SetStatusLabel T51"));
    EXPECT_TRUE(view_.Saw("ShowDeviceList"));
    // The fields are mouse line, receiver line, mouse action and receiver action. On a cable, the
    // version V1.05 follows the mouse line, text 580 fills the mouse action, and the receiver
    // action stays empty.
    EXPECT_TRUE(view_.Saw("ShowVersions T551: V1.05 | T552 | T580 | "));
    EXPECT_TRUE(worker_->context().state.poll_enabled);
}

TEST_F(WorkerReadTest, VariantBLeavesNewProfilesWithBuiltInDefaults) {
    // A second fixture with its own simulator, store and engine, so variant B runs beside this
    // test's variant A fixture.
    WorkerFixture b(Variant::B);
    sim::SimMouseConfig config = b.MouseConfig();
    config.factory = MouseValues();
    b.sim_.PlugCable(b.sim_.CreateMouse(config));
    b.worker_->RunTask(task::kStartRead);
    std::vector<ProfileRecord> profiles;
    ASSERT_EQ(b.store_.ListProfiles(profiles), 4);
    // Variant B loads no description defaults, so profile 2's first stage is not the description's
    // 400; profile 1 still takes the mouse's 450.
    EXPECT_NE(b.Setting(2, setting::DpiGroupValue(0)), "400");
    EXPECT_EQ(b.Setting(1, setting::DpiGroupValue(0)), "450");
    // Variant B has no firmware read.
    for (std::uint8_t code : b.Commands()) EXPECT_NE(code, 0x20);
}

// The worker remembers which devices it has read. kPickedRead makes no exchange for a device it
// has already read, until ForgetReadDevices clears that memory.
TEST_F(WorkerReadTest, SecondReadOfTheSameDeviceMakesNoExchange) {
    sim_.PlugCable(NewMouse());
    worker_->RunTask(task::kStartRead);
    sim_.ClearWrites();
    worker_->RunTask(task::kPickedRead);
    EXPECT_TRUE(Commands().empty());
    worker_->ForgetReadDevices();
    worker_->RunTask(task::kPickedRead);
    EXPECT_FALSE(Commands().empty());
}

TEST_F(WorkerReadTest, TasksRunStrictlyInQueueOrderAndUnknownCodesAreConsumed) {
    sim_.PlugCable(NewMouse());
    worker_->RunTask(task::kStartRead);
    sim_.ClearWrites();
    // Only the two 9s and the 10 send commands here, 0x03, 0x03 and then 0x04. The other codes
    // send nothing, yet the queue still ends empty, so each code is taken off whether or not it
    // does anything.
    for (int task : {9, 14, 9, 7, 10, 19, 25}) worker_->Queue(task);
    worker_->RunUntilIdle();
    EXPECT_EQ(Commands(), (std::vector<std::uint8_t>{0x03, 0x03, 0x04}));
    EXPECT_EQ(worker_->QueuedTasks(), 0u);
}

TEST_F(WorkerReadTest, StageNotificationSelectsTheStageOnce) {
    const sim::SimMouseId mouse = NewMouse();
    const sim::SimDeviceId cable = sim_.PlugCable(mouse);
    worker_->RunTask(task::kStartRead);
    view_.Clear();

    // After report C2 25 the stored count is 5 and the index 2. Index 2 shows 1850, the third
    // entry of kMouseDpi, so the stage index counts from 0.
    ASSERT_TRUE(sim_.SendInputReport(cable, sim::kSimCommandInterface, {0xC2, 0x25}));
    worker_->PollOnce();
    EXPECT_EQ(Setting(1, setting::kDpiCount), "5");
    EXPECT_EQ(Setting(1, setting::kDpiIndex), "2");
    EXPECT_EQ(view_.Calls(),
              (std::vector<std::string>{"SelectStageCount 5", "SelectStage 2 1850", "ShowDpiTip 1850"}));

    view_.Clear();
    // The same report again changes nothing, so the view gets no call at all.
    ASSERT_TRUE(sim_.SendInputReport(cable, sim::kSimCommandInterface, {0xC2, 0x25}));
    worker_->PollOnce();
    EXPECT_TRUE(view_.Calls().empty());

    // The DPI button of the mouse itself: stage 1 of 4 becomes stage 2 of 4.
    view_.Clear();
    // A press of the mouse's own button gives the view only the new stage count, with no
    // SelectStage or tip.
    ASSERT_TRUE(sim_.PressDpiButton(mouse));
    worker_->PollOnce();
    EXPECT_EQ(Setting(1, setting::kDpiCount), "4");
    EXPECT_EQ(Setting(1, setting::kDpiIndex), "2");
    EXPECT_EQ(view_.Calls(), (std::vector<std::string>{"SelectStageCount 4"}));
}

TEST_F(WorkerReadTest, ReceiverLinkNotificationsSwitchTheViewAndReadAfterReconnect) {
    const sim::SimMouseId mouse = NewMouse();
    // The second argument brings the link up at plug time;
    // ReceiverWithoutItsMouseIsNotReadUntilTheLinkComesUp passes false.
    const sim::SimDeviceId dongle = sim_.PlugReceiver(mouse, true);
    ASSERT_TRUE(sim_.SetBattery(mouse, 80, 3));
    worker_->RunTask(task::kStartRead);
    EXPECT_TRUE(view_.Saw("SetStatusLabel T52"));
    EXPECT_EQ(worker_->context().state.mouse_firmware, "123");  // 0x20 through the receiver

    view_.Clear();
    ASSERT_TRUE(sim_.SetLink(dongle, false));
    worker_->PollOnce();
    EXPECT_FALSE(worker_->context().state.link_up);
    EXPECT_TRUE(view_.Saw("SetStatusLabel T50"));
    EXPECT_TRUE(view_.Saw("ShowNoDevice"));
    // SetDeviceState records type, mode and online: model 11 in mode 1 goes offline.
    EXPECT_TRUE(view_.Saw("SetDeviceState 11 1 0"));
    EXPECT_TRUE(view_.Saw("StopMacroRecording"));
    EXPECT_FALSE(view_.Saw("ShowDeviceList"));     // no other device online
    EXPECT_EQ(view_.Count("ShowBattery 0 0"), 0);  // byte 2 = 0: battery unchanged

    // The mouse comes back with other settings; a device not read yet is read now.
    sim::SimMouseState changed = MouseValues();
    changed.report_rate = 0x08;
    ASSERT_TRUE(sim_.SetMouseState(mouse, changed));
    // Without this, the worker would treat the mouse as already read and skip the exchange that
    // picks up the new rate.
    worker_->ForgetReadDevices();
    view_.Clear();
    ASSERT_TRUE(sim_.SetLink(dongle, true));
    worker_->PollOnce();
    EXPECT_TRUE(worker_->context().state.link_up);
    EXPECT_TRUE(view_.Saw("ShowDeviceViews"));
    EXPECT_TRUE(view_.Saw("SetStatusLabel T52"));
    EXPECT_TRUE(view_.Saw("SetDeviceState 11 1 1"));
    EXPECT_TRUE(view_.Saw("ShowBattery 80 3"));
    // The changed rate byte 0x08 is stored as 8.
    EXPECT_EQ(Setting(1, setting::kReportRate), "8");
}

TEST_F(WorkerReadTest, AMouseReadByCableCountsAsLinked) {
    // The profile list opens only for a linked mouse; one on a cable has no link notification.
    sim_.PlugCable(NewMouse());
    EXPECT_FALSE(worker_->context().state.link_up);
    worker_->RunTask(task::kStartRead);
    EXPECT_TRUE(worker_->context().state.link_up);
}

TEST_F(WorkerReadTest, ReceiverWithoutItsMouseIsNotReadUntilTheLinkComesUp) {
    const sim::SimMouseId mouse = NewMouse();
    const sim::SimDeviceId dongle = sim_.PlugReceiver(mouse, false);
    worker_->RunTask(task::kStartRead);
    // While the link is down, only command 0x10 goes out and no settings are read.
    for (std::uint8_t code : Commands()) EXPECT_TRUE(code == 0x10) << int(code);

    ASSERT_TRUE(sim_.SetLink(dongle, true));
    worker_->PollOnce();
    std::vector<ProfileRecord> profiles;
    EXPECT_EQ(store_.ListProfiles(profiles), 4);
    EXPECT_EQ(Setting(1, setting::kReportRate), "2");
}

TEST_F(WorkerReadTest, ReadWithoutAnsweredColoursStoresEverythingElse) {
    sim_.PlugCable(NewMouse());
    // Requests whose command byte is 0x14 never reach the mouse, so that exchange gets no answer.
    drop_command_ = 0x14;
    LogCapture log;
    worker_->RunTask(task::kStartRead);
    // The failed exchange is logged with its command byte.
    EXPECT_TRUE(log.Contains("0x14"));
    EXPECT_EQ(Setting(1, setting::DpiGroupValue(2)), "1850");
    EXPECT_EQ(Setting(1, setting::kButtonRespondTime), "2");
    // Stage 0's colour is not the mouse's 0x102030, so nothing was stored from the unanswered
    // exchange.
    EXPECT_NE(Setting(1, setting::DpiGroupRgb(0)), std::to_string(0x102030));
    EXPECT_TRUE(view_.Saw("ShowVersions T551: V1.05 | T552 | T580 | "));
}

TEST_F(WorkerReadTest, FailedWriteThroughTheReceiverMarksTheMouseLinked) {
    const sim::SimDeviceId dongle = sim_.PlugReceiver(NewMouse(), true);
    worker_->RunTask(task::kStartRead);
    // Through a receiver, the version V1.05 follows the receiver line and text 580 moves to the
    // receiver action field.
    EXPECT_TRUE(view_.Saw("ShowVersions T551 | T552: V1.05 |  | T580"));
    // The link is forced down by hand, so the failed write can be seen to bring it back up.
    worker_->context().state.link_up = false;
    view_.Clear();
    // The receiver ignores one command, so the report-rate write fails.
    sim_.InjectIgnoredCommands(dongle, 1);
    worker_->RunTask(task::kWriteReportRate);
    EXPECT_EQ(view_.Calls(), (std::vector<std::string>{"CloseTransientWindows", "SetDeviceState 11 1 1",
                                                       "SetStatusLabel T52", "SetDeviceState 101 1 1"}));
    EXPECT_TRUE(worker_->context().state.link_up);
}

TEST_F(WorkerReadTest, BusyRepliesAreWaitedOutAndSilenceFailsWithoutChangingTheStore) {
    const sim::SimMouseId mouse = NewMouse();
    const sim::SimDeviceId cable = sim_.PlugCable(mouse);
    worker_->RunTask(task::kStartRead);
    LogCapture log;

    // Three busy replies are waited out: the write still lands, and the mouse takes rate byte
    // 0x04.
    SetSetting(setting::kReportRate, "4");
    sim_.InjectBusyReplies(cable, 3);
    worker_->RunTask(task::kWriteReportRate);
    EXPECT_EQ(sim_.MouseState(mouse)->report_rate, 0x04);

    SetSetting(setting::kReportRate, "8");
    // One ignored command makes the write fail. The store keeps the new value 8 while the mouse
    // keeps 0x04.
    sim_.InjectIgnoredCommands(cable, 1);
    worker_->RunTask(task::kWriteReportRate);
    // The failure line in the log names command 0x02.
    EXPECT_TRUE(log.Contains("0x02: 设置回报率失败"));
    EXPECT_EQ(Setting(1, setting::kReportRate), "8");
    EXPECT_EQ(sim_.MouseState(mouse)->report_rate, 0x04);
}

TEST_F(WorkerReadTest, RemovalInTheMiddleOfWriteAllEndsQuietly) {
    const sim::SimDeviceId cable = sim_.PlugCable(NewMouse());
    worker_->RunTask(task::kStartRead);
    // The cable is unplugged on the third write to the command interface, partway through the
    // write-all task.
    sim_.RemoveOnWrite(cable, sim::kSimCommandInterface, 3);
    worker_->RunTask(task::kWriteAll);
    EXPECT_FALSE(sim_.IsPlugged(cable));

    worker_->RunTask(task::kRemovalRead);
    // The removal read ends with a 500 ms worker pause, seen only through the recorded pauses
    // since worker pauses never sleep.
    EXPECT_EQ(Pauses().back(), milliseconds(500));
    EXPECT_FALSE(worker_->context().state.poll_enabled);
    EXPECT_TRUE(view_.Saw("ShowNoDevice"));
    // With polling off a later removal queues nothing.
    HotplugEvent removal{HotplugKind::Removal, sim_.InterfacePath(cable, 2), sim_.BackendPath(cable, 2)};
    worker_->OnDeviceChange(removal, {});
    EXPECT_EQ(worker_->QueuedTasks(), 0u);
}

TEST_F(WorkerReadTest, HotplugQueuesOneArrivalPerDeviceAndRemovalOfInterfaceTwoOnly) {
    struct Listener : HotplugListener {
        WorkerFixture* fixture = nullptr;
        void OnHotplug(const HotplugEvent& event) override {
            fixture->worker_->OnDeviceChange(event, [this](const HotplugEvent& e) {
                return ProbeCommandInterface(fixture->sim_, e.backend_path);
            });
        }
    } listener;
    listener.fixture = this;
    sim_.AddListener(&listener);
    const sim::SimDeviceId cable = sim_.PlugCable(NewMouse());
    EXPECT_EQ(worker_->QueuedTasks(), 1u);  // four interfaces, one passes the probe
    worker_->RunUntilIdle();
    EXPECT_TRUE(worker_->context().state.poll_enabled);
    // The arrival read starts with a 1 ms worker pause.
    EXPECT_EQ(Pauses().front(), milliseconds(1));
    sim_.Unplug(cable);
    // Of the unplugged interfaces, only one removal queues a task.
    EXPECT_EQ(worker_->QueuedTasks(), 1u);
    sim_.RemoveListener(&listener);
}

// MatchHotplug returns the task to queue for an event, or 0 for none. An arrival of a known
// identity needs a passing probe. A removal needs interface 2 of a known identity with polling on,
// and does not consult the probe. Identity matching ignores letter case.
TEST_F(WorkerReadTest, HotplugMatchingRules) {
    const auto yes = [](const HotplugEvent&) { return true; };
    const auto no = [](const HotplugEvent&) { return false; };
    // Paths for interfaces 2 and 1 of the cable identity 1209:5A01, and for product 7777, all with
    // the same instance suffix; the 7777 path never matches.
    const std::string cable2 = FormatInterfacePath(0x1209, 0x5A01, 2, "7&1&0");
    const std::string cable1 = FormatInterfacePath(0x1209, 0x5A01, 1, "7&1&0");
    const std::string other = FormatInterfacePath(0x1209, 0x7777, 2, "7&1&0");
    std::string lower = cable2;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    struct Case {
        HotplugKind kind;
        std::string path;
        bool polling;
        InterfaceProbe probe;
        int task;
    };
    const std::vector<Case> cases = {
        {HotplugKind::Arrival, cable2, false, yes, 2}, {HotplugKind::Arrival, cable2, false, no, 0},
        {HotplugKind::Arrival, other, true, yes, 0},   {HotplugKind::Arrival, lower, false, yes, 2},
        {HotplugKind::Removal, cable2, true, no, 3},   {HotplugKind::Removal, cable1, true, yes, 0},
        {HotplugKind::Removal, cable2, false, yes, 0}, {HotplugKind::Removal, lower, true, no, 3},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(MatchHotplug(catalog_, {c.kind, c.path, ""}, c.polling, c.probe), c.task) << i;
    }
    // Vendor and product are written as four uppercase hex digits each, so 0x0A01 becomes 0A01.
    EXPECT_EQ(IdentityPattern(0x1209, 0x0A01), "VID_1209&PID_0A01");
}

TEST_F(WorkerReadTest, SelectionAmongTwoModelsFollowsDeviceType) {
    sim::SimMouseConfig strix = MouseConfig();
    strix.model_code = "TW02";
    sim_.PlugCable(NewMouse());
    sim::SimUsbIdentity strix_usb;
    strix_usb.product_id = 0x5A03;
    sim_.PlugCable(sim_.CreateMouse(strix), strix_usb);
    worker_->RunTask(task::kStartRead);  // DeviceType 101: the first listed model
    EXPECT_EQ(worker_->context().state.selected_type, kVireoType);
    EXPECT_EQ(registry_.ReadDeviceType(), kVireoType);

    // With device type 12 stored, the next start read selects the second model, and the manager
    // follows it.
    registry_.WriteInt(kRegDeviceType, 12);
    worker_->RunTask(task::kStartRead);
    EXPECT_EQ(worker_->context().state.selected_type, 12);
    EXPECT_EQ(manager_->CurrentType(), 12);

    // Type 205 matches no online device, so nothing is entered.
    EXPECT_EQ(worker_->PickDevice(205), PickResult::NotOnline);
    const std::string strix_name = description_.device_name();
    EXPECT_EQ(worker_->PickDevice(kVireoType), PickResult::Entered);
    EXPECT_EQ(worker_->QueuedTasks(), 2u) << "the model load and the read both run on the worker";
    EXPECT_EQ(registry_.ReadDeviceType(), kVireoType);
    EXPECT_EQ(description_.device_name(), strix_name) << "nothing is loaded on the window thread";
    worker_->RunUntilIdle();
    EXPECT_NE(description_.device_name(), strix_name);
    // The store has switched to the Vireo's database file.
    EXPECT_NE(store_.Path().find("tarnwick_m1_data.db"), std::string::npos);
}

TEST_F(WorkerReadTest, NoDeviceLeavesPollingOffAndTheWorkerIdle) {
    worker_->RunTask(task::kStartRead);
    EXPECT_FALSE(worker_->context().state.poll_enabled);
    EXPECT_TRUE(view_.Saw("SetStatusLabel T50"));
    // With no device, polling off and nothing queued, a step finds nothing to run.
    EXPECT_FALSE(worker_->RunStep());
    worker_->Start();
    // A write queued with no device still leaves the queue empty once the thread is idle.
    worker_->Queue(task::kWriteDpiStages);
    EXPECT_TRUE(worker_->WaitIdle(kIdleCap));
    EXPECT_EQ(worker_->QueuedTasks(), 0u);
    EXPECT_TRUE(worker_->Stop());
}

TEST_F(WorkerReadTest, ThreadedWorkerRunsQueuedWritesAndStops) {
    sim_.PlugCable(NewMouse());
    worker_->Queue(task::kStartRead);
    worker_->Start();
    worker_->Start();  // already running: nothing happens
    // The first read ends with the power options (0x17) of a cable mouse.
    ASSERT_TRUE(WaitFor([&] { return !CommandWrites(0x17).empty(); }));
    sim_.ClearWrites();
    // Tasks 9, 10 and 11 send 0x03, 0x04 and 0x02, in queue order, as checked at the end.
    for (int task : {9, 10, 11}) worker_->Queue(task);
    ASSERT_TRUE(WaitFor([&] { return Commands().size() >= 3; }));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(worker_->Stop());
    // Stop returns in under a second, even while the thread is running.
    EXPECT_LT(std::chrono::steady_clock::now() - start, milliseconds(1000));
    const std::vector<std::uint8_t> codes = Commands();
    ASSERT_GE(codes.size(), 3u);
    EXPECT_EQ(std::vector<std::uint8_t>(codes.begin(), codes.begin() + 3),
              (std::vector<std::uint8_t>{3, 4, 2}));
}

// One description file for a broken-description case.
struct BrokenDescription {
    const char* name;
    const char* content;  // null: no file
};

// Each case builds its own program folder and fixture, so each missing, empty or misordered
// description is loaded from scratch. Write-all and DPI restore then run on the same fixture, with
// no check beyond finishing.
TEST_F(WorkerReadTest, BrokenDescriptionFilesStillGiveFourProfilesAndTheMouseValues) {
    const std::vector<BrokenDescription> cases = {
        {"missing", nullptr},
        {"empty", ""},
        {"out of order",
         "<mouse><mouse_info><dpi_info dpi_count=\"2\"><dpi_2 value=\"900\"/><dpi_1 "
         "value=\"300\"/></dpi_info>"
         "</mouse_info><menu light=\"1\"/><image_file mouse_img=\"x.png\"/></mouse>"},
    };
    for (const BrokenDescription& c : cases) {
        TempDir program;
        program.Write("config.xml", ReadFileBytes(SourceDir() / "data" / "config.xml"));
        if (c.content) program.Write("device/tarnwick_m1.xml", c.content);
        WorkerFixture f(Variant::A, program.path());
        sim::SimMouseConfig config = f.MouseConfig();
        config.factory = MouseValues();
        f.sim_.PlugCable(f.sim_.CreateMouse(config));
        f.worker_->RunTask(task::kStartRead);
        std::vector<ProfileRecord> profiles;
        EXPECT_EQ(f.store_.ListProfiles(profiles), 4) << c.name;
        EXPECT_EQ(f.Setting(1, setting::kReportRate), "2") << c.name;
        f.worker_->RunTask(task::kWriteAll);
        f.worker_->RunTask(task::kRestoreDpi);
    }
}

TEST_F(WorkerReadTest, DatabaseThatCannotBeOpenedLeavesEveryTaskQuiet) {
    // A plain file named blocker sits where the data folder would be, so no database can be
    // created under it.
    temp_.Write("blocker", "not a folder");
    store_.SetDataFolder((temp_.path() / "blocker").string() + "/");
    const sim::SimMouseId mouse = NewMouse();
    sim_.PlugCable(mouse);
    worker_->RunTask(task::kStartRead);
    EXPECT_FALSE(store_.IsOpen());
    // With no database open, the profile title is set to an empty name.
    EXPECT_TRUE(view_.Saw("SetProfileTitle "));
    // Each listed task runs with the store closed; the check below shows the mouse's rate is
    // untouched.
    for (int task : {5, 6, 8, 9, 10, 11, 12, 13, 17, 18, 20}) worker_->RunTask(task);
    EXPECT_EQ(sim_.MouseState(mouse)->report_rate, MouseValues().report_rate);  // rate 0 is refused
}

// Codes 23, 24, 26 and 27 reach the handler, and 25 does not. The first read already runs the
// firmware check, which is why the recorded list starts with 24.
TEST_F(WorkerReadTest, UpdateTasksGoToTheHandler) {
    struct Recorder : UpdateTaskHandler {
        std::vector<int> calls;
        void CheckProgramVersion() override { calls.push_back(23); }
        void CheckFirmwareVersion() override { calls.push_back(24); }
        void DownloadProgram() override { calls.push_back(26); }
        void DownloadFirmware() override { calls.push_back(27); }
    } updates;
    // The handler is set before the first read, so its firmware check is recorded too.
    worker_->context().parts.updates = &updates;
    sim_.PlugCable(NewMouse());
    worker_->RunTask(task::kStartRead);  // a successful first read checks the firmware
    for (int task : {23, 24, 26, 27, 25}) worker_->RunTask(task);
    EXPECT_EQ(updates.calls, (std::vector<int>{24, 23, 24, 26, 27}));
}

}  // namespace
}  // namespace tarnwick::testing

namespace tarnwick::testing {
namespace {

// The worker thread sleeps while nothing happens and wakes for a report, a task or Stop. Each
// test waits for the event it needs, with a generous cap.
class WorkerWaitTest : public ::testing::Test, public WorkerFixture {
  protected:
    // Starts the thread on a mouse and waits until its first read is over.
    void StartOn(bool receiver) {
        sim::SimMouseConfig config = MouseConfig();
        mouse_ = sim_.CreateMouse(config);
        // The flag chooses whether the mouse sits behind a receiver with its link up or on a
        // cable.
        device_ = receiver ? sim_.PlugReceiver(mouse_, true) : sim_.PlugCable(mouse_);
        worker_->Queue(task::kStartRead);
        worker_->Start();
        // The first read ends with the power options (0x17).
        ASSERT_TRUE(WaitFor([this] { return !CommandWrites(0x17).empty(); }));
        // Seeing the 0x17 write does not mean the task has returned; WaitIdle waits until the
        // queue has drained.
        ASSERT_TRUE(worker_->WaitIdle(kIdleCap));
    }
    sim::SimMouseId mouse_ = 0;
    sim::SimDeviceId device_ = 0;
};

TEST_F(WorkerWaitTest, NotificationArrivingWhileTheWorkerWaitsReachesTheView) {
    StartOn(false);
    // Nothing is queued, so only the report itself can wake the sleeping worker.
    ASSERT_TRUE(sim_.SendInputReport(device_, sim::kSimCommandInterface, {0xC2, 0x25}));
    EXPECT_TRUE(WaitFor([this] { return view_.Saw("SelectStageCount 5"); }));
    EXPECT_TRUE(WaitFor([this] { return Setting(1, setting::kDpiIndex) == "2"; }));
    EXPECT_TRUE(worker_->Stop());
}

TEST_F(WorkerWaitTest, IdleMeansEveryQueuedTaskHasFinished) {
    StartOn(false);
    sim_.ClearWrites();
    for (int task : {task::kWriteDpiStages, task::kWriteDpiColours, task::kWriteReportRate})
        worker_->Queue(task);
    ASSERT_TRUE(worker_->WaitIdle(kIdleCap));
    // Nothing more to wait for: the last task's exchange is over.
    const std::vector<std::uint8_t> codes = Commands();
    // Queue order again: stages, colours and rate give 0x03, 0x04 and 0x02.
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{3, 4, 2}));
    EXPECT_TRUE(worker_->Stop());
    // A stopped worker takes nothing: what is queued stays and the wait gives up at its cap.
    worker_->Queue(task::kWriteReportRate);
    EXPECT_FALSE(worker_->WaitIdle(milliseconds(10)));
}

TEST_F(WorkerWaitTest, QueuedTaskEndsTheWait) {
    StartOn(false);
    sim_.ClearWrites();
    worker_->Queue(task::kWriteReportRate);
    EXPECT_TRUE(WaitFor([this] { return !CommandWrites(0x02).empty(); }));
    EXPECT_TRUE(worker_->Stop());
}

TEST_F(WorkerWaitTest, LinkDownAndUpBackToBackBothReachTheView) {
    StartOn(true);
    view_.Clear();
    ASSERT_TRUE(sim_.SetLink(device_, false));
    // Down and up are sent back to back. Both changes must reach the view in that order, not just
    // the final state.
    ASSERT_TRUE(sim_.SetLink(device_, true));
    ASSERT_TRUE(WaitFor([this] {
        const auto calls = view_.Calls();
        const auto down = std::find(calls.begin(), calls.end(), "ShowNoDevice");
        return down != calls.end() && std::find(down, calls.end(), "ShowDeviceViews") != calls.end();
    }));
    EXPECT_TRUE(WaitFor([this] { return worker_->context().state.link_up.load(); }));
    EXPECT_TRUE(view_.Saw("SetDeviceState 11 1 0"));
    EXPECT_TRUE(WaitFor([this] { return view_.Saw("SetDeviceState 11 1 1"); }));
    EXPECT_TRUE(worker_->Stop());
}

TEST_F(WorkerWaitTest, StoppingTheWorkerWhileItWaitsReturns) {
    StartOn(true);
    EXPECT_TRUE(worker_->context().state.poll_enabled);
    EXPECT_TRUE(worker_->Stop());  // within its 1000 ms
    EXPECT_FALSE(worker_->IsRunning());
    // Started again, it sleeps again and still answers a task.
    worker_->Start();
    sim_.ClearWrites();
    worker_->Queue(task::kWriteDpiStages);
    EXPECT_TRUE(WaitFor([this] { return !CommandWrites(0x03).empty(); }));
    EXPECT_TRUE(worker_->Stop());
}

}  // namespace
}  // namespace tarnwick::testing
