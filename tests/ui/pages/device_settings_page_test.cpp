// The device settings page against the simulated mouse and a loopback update server: what it
// tells about the mouse, the firmware check's result, and a firmware update end to end.
#include "ui/pages/device_settings_page.h"

#include "page_fixture.h"
#include "support/http_test_server.h"
#include "support/zip_fixtures.h"
#include "ui/about_dlg.h"
#include "ui/message_box.h"
#include "ui/pages/device_page_ids.h"
#include "ui/update_dialogs.h"
#include "update/update_server.h"

namespace tarnwick::ui::testing {
namespace {

using namespace device_ids;

// Tab index passed to OpenOn and ChooseTab to bring up the device settings page.
constexpr int kDeviceTab = 5;

class DeviceSettingsPageTest : public PageTest {
  protected:
    // A control that cannot be found counts as disabled, so a missing button fails the expectation
    // instead of dereferencing null.
    bool Enabled(int id) { return Control(id) && Control(id)->IsEnabled(); }
};

TEST_F(DeviceSettingsPageTest, ShowsWhatTheSimulatedMouseReports) {
    // The battery level is set on the simulated mouse before the window opens, so the 73% checked
    // below comes from what the mouse reports.
    OpenOn(kDeviceTab, [](sim::SimBackend& sim, int mouse) { sim.SetBattery(mouse, 73, 0); });
    ASSERT_TRUE(Shown(kIdDevicePage));
    // The simulated cable reports release 0x0105.
    ASSERT_TRUE(WaitUntil([this] { return Title(kMouseVersion) == Text(text::kMouseFirmware) + ": V1.05"; }))
        << Title(kMouseVersion);
    // With no receiver in use, the receiver line shows only its bare caption with no version
    // appended.
    EXPECT_EQ(Title(kReceiverVersion), Text(text::kReceiverFirmware));
    EXPECT_EQ(Title(kFirmwareLabel), Text(text::kUpToDate));
    EXPECT_TRUE(Enabled(kFirmwareButton));
    EXPECT_FALSE(Enabled(kReceiverButton)) << "no receiver in use";
    EXPECT_EQ(Title(kModelName), "Tarnwick Vireo");
    // Only checks that the picture's image path contains the model's image name, not the whole
    // path.
    EXPECT_NE(Control(kModelPicture)->GetImage().find("tarnwick_m1"), std::string::npos);
    EXPECT_EQ(Title(kConnection), Text(text::kConnectedByCable) + ", " + Text(text::kLinkUp));
    EXPECT_TRUE(WaitUntil([this] { return Title(kBattery) == "73%"; })) << Title(kBattery);
    EXPECT_TRUE(Shown(kRestore));
    EXPECT_TRUE(Shown(kAbout));

    // After the change, Text() returns the new language's strings, so these expectations show that
    // each composed title was rebuilt in the new language while the version numbers stayed.
    window_->ChangeLanguage(kLcidSimplifiedChinese);
    EXPECT_EQ(Title(kMouseVersion), Text(text::kMouseFirmware) + ": V1.05");
    EXPECT_EQ(Title(kFirmwareLabel), Text(text::kUpToDate));
    EXPECT_EQ(Title(kConnection), Text(text::kConnectedByCable) + ", " + Text(text::kLinkUp));
    EXPECT_EQ(Title(kFirmwareButton), Text(text::kUpdateFirmwareButton));
}

TEST_F(DeviceSettingsPageTest, UnpluggingTheMouseShowsTheLinkDown) {
    OpenOn(kDeviceTab);
    // Only the cable's link goes down; the connection line still says cable and only its link part
    // changes.
    ASSERT_TRUE(Sim()->Unplug(window_->engine().sim_cable()));
    ASSERT_TRUE(WaitUntil([this] {
        return Title(kConnection) == Text(text::kConnectedByCable) + ", " + Text(text::kLinkDown);
    })) << Title(kConnection);
}

TEST_F(DeviceSettingsPageTest, ThroughTheReceiverItShowsTheReceiverAndItsLink) {
    OpenOn(kDeviceTab);
    EngineHost& engine = window_->engine();
    // The order matters: the page must first lose the cable device, then the receiver must be
    // listed and entered in its wireless state, before the device tab can show the receiver's
    // data.
    Sim()->Unplug(engine.sim_cable());
    ASSERT_TRUE(WaitNoDevice());
    engine.PlugSimReceiver(true);
    ASSERT_TRUE(WaitListed());
    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWireless));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(ChooseTab(kDeviceTab));
    // The simulated receiver reports release 0x0105 too; the mouse's own version is not known.
    ASSERT_TRUE(WaitUntil([this] {
        return Title(kReceiverVersion) == Text(text::kReceiverFirmware) + ": V1.05";
    })) << Title(kReceiverVersion);
    // Through the receiver the mouse's own release is unknown, so its line keeps the bare caption
    // and its firmware button stays disabled.
    EXPECT_EQ(Title(kMouseVersion), Text(text::kMouseFirmware));
    EXPECT_TRUE(Enabled(kReceiverButton));
    EXPECT_FALSE(Enabled(kFirmwareButton));
    EXPECT_EQ(Title(kReceiverLabel), Text(text::kUpToDate));
    EXPECT_EQ(Title(kConnection), Text(text::kConnectedByReceiver) + ", " + Text(text::kLinkUp));

    // Drops the receiver's radio link while it stays plugged, so the connection line switches to
    // link down but still names the receiver.
    ASSERT_TRUE(Sim()->SetLink(engine.sim_receiver(), false));
    ASSERT_TRUE(WaitUntil([this] {
        return Title(kConnection) == Text(text::kConnectedByReceiver) + ", " + Text(text::kLinkDown);
    })) << Title(kConnection);
}

TEST_F(DeviceSettingsPageTest, CheckResultsAreShownAsTheyAre) {
    OpenOn(kDeviceTab);
    // The button is enabled only once the page has read the mouse, so results shown before that
    // could be overwritten.
    ASSERT_TRUE(WaitUntil([this] { return Enabled(kFirmwareButton); }));
    const struct {
        update::CheckResult result;
        int shown;
        bool button;
    } cases[] = {
        {update::CheckResult::kCouldNotCheck, text::kCheckFailed, true},
        {update::CheckResult::kTimedOut, text::kCheckTimedOut, true},
        {update::CheckResult::kCancelled, text::kCheckCancelled, true},
        {update::CheckResult::kSame, text::kUpToDate, false},
    };
    for (const auto& c : cases) {
        // Only the kSame case disables the button by hand. It is listed last, so no failure case
        // starts with the button already off, and each failure must leave it enabled.
        if (!c.button) window_->EnableFirmwareUpdateButton(false);  // as the check does for "same"
        window_->ShowCheckResult(update::OfferKind::kFirmware, c.result);
        ASSERT_TRUE(WaitUntil([&] { return Title(kFirmwareLabel) == Text(c.shown); })) << c.shown;
        EXPECT_EQ(Enabled(kFirmwareButton), c.button) << c.shown;
    }
    // The program's check is not the page's business.
    window_->ShowCheckResult(update::OfferKind::kProgram, update::CheckResult::kCouldNotCheck);
    // The label still holds kUpToDate from the kSame case, so an unchanged label proves the
    // program's failure was ignored by the firmware label.
    ASSERT_TRUE(Settle());  // the result has been applied
    EXPECT_EQ(Title(kFirmwareLabel), Text(text::kUpToDate));
}

TEST_F(DeviceSettingsPageTest, ButtonsWithoutAnUpdateSourceOnlyInform) {
    // Empties the url attribute of the firmware element in the description before the window
    // opens, so the page has no address to check.
    EditDescription([](std::string& text) { SetAttribute(text, "<firmware", "url", ""); });
    OpenOn(kDeviceTab);
    ASSERT_TRUE(WaitUntil([this] { return Enabled(kFirmwareButton); }));
    ClickWhenShown(kMessageBoxName, 33);
    ASSERT_TRUE(Click(kFirmwareButton));
    // Exactly one window, the message box, was seen, and it was answered with control 33.
    ASSERT_EQ(seen_.size(), 1u) << "an empty firmware address is told, not checked";
    // The receiver button is enabled only for a receiver; its answer is the same kind of notice.
    bool notice = false;
    // OnMessage blocks in the box's modal loop, so this timer fires inside that loop. It records a
    // notice only when the box has no control 34, then closes the box with DoOK so the call can
    // return.
    QTimer::singleShot(10, [&notice] {
        auto* box = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow(kMessageBoxName));
        if (!box) return;
        notice = box->GetControl(34) == nullptr;
        box->DoOK();
    });
    // Sent directly because the receiver button is disabled without a receiver, so clicking it
    // would do nothing.
    window_->OnMessage(kReceiverButton, DUI::kNotifyClick, 0);
    EXPECT_TRUE(notice);
    // No task was queued on the worker, so neither button started a check.
    EXPECT_EQ(window_->engine().worker().QueuedTasks(), 0u);
}

TEST_F(DeviceSettingsPageTest, AboutOpensTheAboutDialog) {
    OpenOn(kDeviceTab);
    ClickWhenShown(kAboutName, 30);  // its close button
    ASSERT_TRUE(Click(kAbout));
    EXPECT_EQ(seen_, std::vector<std::string>{kAboutName});
}

// The update server holds version 106 and its package; the simulated mouse runs 105.
class FirmwareUpdateTest : public DeviceSettingsPageTest {
  protected:
    void SetUp() override {
        DeviceSettingsPageTest::SetUp();
        ASSERT_TRUE(server_.running());
        // Points the firmware address at the loopback server and the program's upgrade address at
        // its /program/ route. Because of this, both update checks reach the server, which is why
        // two requests are awaited later.
        EditDescription([this](std::string& text) { SetAttribute(text, "<firmware", "url", Base()); });
        std::string config = ReadText(program_ / "config.xml");
        SetAttribute(config, "<upgrade", "url", server_.Url("/program/"));
        WriteText(program_ / "config.xml", config);
        check_updates_ = true;
    }
    std::string Base() const { return server_.Url("/fw"); }
    // Strips the server's root address from a full address, leaving the route path to register. It
    // assumes the address starts with Url("").
    std::string PathOf(const std::string& address) const { return address.substr(server_.Url("").size()); }
    // Until this is called, the version address has no route, so a check finds nothing to offer.
    void ServeVersion() { server_.RouteBody(PathOf(FirmwareVersionAddress(Base())), "106"); }
    // Zips one image named for variant A and release 106, then serves the zip at the package
    // address derived from Base().
    void ServePackage(const std::string& image) {
        const auto zip = temp_.path() / "package.zip";
        ASSERT_TRUE(
            tarnwick::testing::MakeZipWithPython(zip, {{FirmwareImageName(Variant::A, "106"), image}}));
        server_.RouteBody(PathOf(FirmwarePackageAddress(Base(), FirmwarePackageName("106"))),
                          tarnwick::testing::ReadFileBytes(zip));
    }

    tarnwick::testing::HttpTestServer server_;
};

TEST_F(FirmwareUpdateTest, TheFirmwareButtonChecksOffersAndUpdatesTheMouse) {
    std::string image(3000, '\0');
    // The bytes follow i*13+5 so that a dropped or shifted byte breaks the comparison below. For
    // example, i=20 gives 265, which compares as 9 after the uint8_t cast at the check.
    for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>(i * 13 + 5);
    ServePackage(image);
    // The check after the read finds no version file yet: nothing is offered.
    OpenOn(kDeviceTab);
    ASSERT_TRUE(WaitUntil([this] { return Enabled(kFirmwareButton); }));
    // Two requests show that both the program check and the firmware check ran; since the version
    // route is not served yet, no offer window was seen.
    ASSERT_TRUE(WaitUntil([this] { return server_.Requests().size() >= 2; }))
        << "the program and firmware checks asked the server";
    EXPECT_TRUE(seen_.empty());

    // Serving 106 only now makes the button's own check find a newer release than the mouse's 105.
    // The offer box is accepted with control 33 within 2000 ms.
    ServeVersion();
    ClickWhenShown(kMessageBoxName, 33, 2000);  // accept the offer
    ASSERT_TRUE(Click(kFirmwareButton));
    const int cable = window_->engine().sim_cable();
    // Waits up to 20000 ms for the simulated mouse to report the transfer ended.
    ASSERT_TRUE(WaitUntil([&] { return Sim()->Firmware(cable).ended; }, 20000));
    const sim::SimFirmwareState firmware = Sim()->Firmware(cable);
    EXPECT_EQ(seen_, std::vector<std::string>{kMessageBoxName});
    EXPECT_EQ(firmware.crc_errors + firmware.sequence_errors + firmware.format_errors, 0);
    // The received image may be longer than the sent one, so only its leading bytes are compared.
    ASSERT_GE(firmware.image.size(), image.size());
    EXPECT_TRUE(std::equal(image.begin(), image.end(), firmware.image.begin(),
                           [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
    // After the update, the label names the new release taken from the served version file.
    EXPECT_EQ(Title(kFirmwareLabel), Text(text::kNewVersion) + ": V1.06");
    // The firmware dialog was shown and the worker ended it.
    ASSERT_TRUE(WaitUntil([] {
        // Passes once the tip window is either gone or no longer running its modal loop.
        auto* tip = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow(kUpdateTipName));
        return tip == nullptr || !tip->IsModalRunning();
    }));
}

}  // namespace
}  // namespace tarnwick::ui::testing
