/*
 * Builds, lays out and fills the device settings page: model name and picture, connection,
 * battery, the mouse and receiver firmware lines with their update buttons, and the restore and
 * about buttons. Create makes every control with an empty rectangle, and Layout then places each
 * one from fixed, unscaled coordinates. Texts that mix a translated word with data from the device
 * are kept as a text number plus the remainder. As a result, ApplyTexts can redraw them in a new
 * language through ShowTexts. The Show methods cache what the engine reports before drawing it,
 * and OnMessage handles clicks on the firmware, receiver and about buttons.
 */
#include "ui/pages/device_settings_page.h"

#include <string>

#include "app/text_ids.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "facette/c_area.h"
#include "facette/m_button.h"
#include "facette/m_text.h"
#include "ui/about_dlg.h"
#include "ui/device_main_dlg.h"
#include "ui/engine_host.h"
#include "ui/message_box.h"
#include "ui/pages/device_page_ids.h"
#include "ui/pages/page_table.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui {
namespace {

using namespace device_ids;

// The area's origin in window pixels; Layout adds it after scaling, so it is never scaled itself.
constexpr int kAreaLeft = 230;
constexpr int kAreaTop = 80;
constexpr int kHeadingFont = 16;
// Opaque grey used for the three field labels and the two firmware status lines.
constexpr DUI::Argb kDimText = 0xFF969696;

// Texts that never change; ApplyTitles sets them on every language change. The version, status,
// connection and battery texts are composed in ShowTexts instead.
constexpr FixedText kTitles[] = {
    {kTitle, text::kDevicePageTitle},
    {kModelLabel, text::kModelLabel},
    {kConnectionLabel, text::kConnectionLabel},
    {kBatteryLabel, text::kBatteryLabel},
    {kFirmwareHeading, text::kFirmwareHeading},
    {kFirmwareButton, text::kUpdateFirmwareButton},
    {kReceiverButton, text::kReceiverFirmwareButton},
    {kRestore, text::kFrameRestoreDefaults},
    {kAbout, text::kAboutButton},
};

// Inside the page's area, unscaled: 600 wide, 480 high.
constexpr int kAreaWidth = 600;
constexpr int kAreaHeight = 480;
// Rectangles are left, top, right and bottom inside the unscaled area. The background is not
// listed because Layout places it at the full area size.
constexpr Placement kPlacements[] = {
    {kCaption, {0, 0, 600, 44}},
    {kTitle, {20, 0, 400, 44}},
    {kModelPicture, {20, 58, 220, 188}},
    {kModelLabel, {240, 64, 360, 92}},
    {kModelName, {360, 64, 590, 92}},
    {kConnectionLabel, {240, 104, 360, 132}},
    {kConnection, {360, 104, 590, 132}},
    {kBatteryLabel, {240, 144, 360, 172}},
    {kBattery, {360, 144, 590, 172}},
    {kSeparator1, {20, 204, 580, 205}},
    {kFirmwareHeading, {20, 214, 300, 242}},
    {kMouseVersion, {20, 254, 400, 284}},
    {kFirmwareButton, {420, 252, 580, 288}},
    {kFirmwareLabel, {20, 288, 580, 314}},
    {kReceiverVersion, {20, 330, 400, 360}},
    {kReceiverButton, {420, 328, 580, 364}},
    {kReceiverLabel, {20, 364, 580, 390}},
    {kSeparator2, {20, 406, 580, 407}},
    {kRestore, {20, 422, 240, 458}},
    {kAbout, {260, 422, 480, 458}},
};

}  // namespace

void DeviceSettingsPage::Create() {
    DUI::MControl* page = window_.GetControl(kIdDevicePage);
    if (!page) return;
    // Each control is created with an empty rectangle, because Layout gives the positions. The
    // result is cast with dynamic_cast and checked before the class-specific setters are used.
    auto make = [this, page](const char* class_name, int id, const std::string& image = std::string()) {
        return window_.CreateArea(page, class_name, id, DUI::Rect{}, image);
    };
    make("MPicture", kBackground, "img_area_bkg.png");
    make("MPicture", kCaption, "img_area_caption.png");
    if (auto* title = dynamic_cast<DUI::MText*>(make("MText", kTitle))) title->SetFont(kHeadingFont);
    make("MPicture", kModelPicture);
    for (int id : {kModelLabel, kConnectionLabel, kBatteryLabel})
        if (auto* label = dynamic_cast<DUI::MText*>(make("MText", id))) label->SetTextColor(kDimText);
    for (int id : {kModelName, kConnection, kBattery, kFirmwareHeading, kMouseVersion, kReceiverVersion})
        make("MText", id);
    for (int id : {kFirmwareLabel, kReceiverLabel})
        if (auto* label = dynamic_cast<DUI::MText*>(make("MText", id))) label->SetTextColor(kDimText);
    for (int id : {kSeparator1, kSeparator2})
        if (auto* line = dynamic_cast<DUI::CArea*>(make("CArea", id))) line->SetTransparent(0, 0, 0x453A34);
    // Until a read tells which firmware can be updated, neither button can act.
    for (int id : {kFirmwareButton, kReceiverButton})
        if (DUI::MControl* button = make("MButton", id, "img_button.png")) button->SetEnabled(false);
    make("MButton", kRestore, "img_button.png");
    make("MButton", kAbout, "img_button.png");
}

// Both coordinates are multiplied by the vertical scale and truncated. For example, the model
// picture's top of 58 at a scale of 1.25 becomes 72, and with the origin added it lands at 152.
void DeviceSettingsPage::Layout(int /*w*/, int /*h*/, double vertical_scale) {
    auto scaled = [vertical_scale](const DUI::Rect& r) {
        auto at = [vertical_scale](int v) { return static_cast<int>(v * vertical_scale); };
        return DUI::Rect{kAreaLeft + at(r.left), kAreaTop + at(r.top), kAreaLeft + at(r.right),
                         kAreaTop + at(r.bottom)};
    };
    auto place = [this](int id, const DUI::Rect& rect) {
        if (DUI::MControl* control = window_.GetControl(id)) control->SetRect(rect);
    };
    place(kBackground, scaled(DUI::Rect{0, 0, kAreaWidth, kAreaHeight}));
    for (const Placement& p : kPlacements) place(p.id, scaled(p.rect));
}

// ---- Texts ----

DeviceSettingsPage::ShownLabel DeviceSettingsPage::Recognise(const std::string& text,
                                                             std::initializer_list<int> numbers) const {
    // Returns the first number whose translated text is a non-empty prefix of text, together with
    // what follows that prefix. When none matches, it returns 0 and the whole text. For example,
    // if the mouse firmware word is the start of the version line, the rest keeps only the version
    // part. The order of numbers decides ties.
    for (int number : numbers) {
        const std::string word = window_.Text(number);
        if (!word.empty() && text.rfind(word, 0) == 0) return ShownLabel{number, text.substr(word.size())};
    }
    return ShownLabel{0, text};
}

std::string DeviceSettingsPage::Compose(const ShownLabel& label) const {
    // The reverse of Recognise: the word in the current language followed by the untranslated
    // rest.
    return label.number ? window_.Text(label.number) + label.rest : label.rest;
}

void DeviceSettingsPage::SetTitle(int id, const std::string& text) {
    if (auto* control = window_.GetControlAs<DUI::MControlFont>(id)) control->SetTitle(text);
}

void DeviceSettingsPage::ApplyTexts() {
    ApplyTitles(window_, kTitles);
    // Before any version arrives, both lines show just their translated heading; the status labels
    // stay empty.
    if (!mouse_line_.number && mouse_line_.rest.empty()) mouse_line_.number = text::kMouseFirmware;
    if (!receiver_line_.number && receiver_line_.rest.empty())
        receiver_line_.number = text::kReceiverFirmware;
    ShowTexts();
}

// Redraws everything from the cached fields, so connection and battery also follow a language
// change.
void DeviceSettingsPage::ShowTexts() {
    SetTitle(kMouseVersion, Compose(mouse_line_));
    SetTitle(kReceiverVersion, Compose(receiver_line_));
    SetTitle(kFirmwareLabel, Compose(firmware_label_));
    SetTitle(kReceiverLabel, Compose(receiver_label_));
    ShowConnection(state_text_);
    ShowBattery(battery_);
}

// ---- What the engine shows ----

void DeviceSettingsPage::DescriptionLoaded() {
    const DeviceDescription& description = window_.description();
    SetTitle(kModelName, description.device_name());
    std::string image;
    // The picture comes from the last listed model with the same name. With no match, an empty
    // image name is set.
    for (const ListedModel& model : window_.engine().Models())
        if (model.name == description.device_name()) image = model.image;
    if (DUI::MControl* picture = window_.GetControl(kModelPicture)) picture->SetImage(image);
}

void DeviceSettingsPage::ShowVersions(const VersionDisplay& versions) {
    mouse_line_ = Recognise(versions.mouse_line, {text::kMouseFirmware});
    receiver_line_ = Recognise(versions.receiver_line, {text::kReceiverFirmware});
    firmware_label_ = Recognise(versions.mouse_action, {text::kUpToDate});
    receiver_label_ = Recognise(versions.receiver_action, {text::kUpToDate});
    // Kept so that ShowCheckResult can enable the firmware button again after a failed check.
    mouse_version_known_ = versions.mouse_firmware_enabled;
    if (DUI::MControl* button = window_.GetControl(kFirmwareButton))
        button->SetEnabled(versions.mouse_firmware_enabled);
    if (DUI::MControl* button = window_.GetControl(kReceiverButton))
        button->SetEnabled(versions.receiver_firmware_enabled);
    ShowTexts();
}

void DeviceSettingsPage::SetFirmwareLabel(const std::string& label) {
    // A later label may name either a new version or up to date, so both prefixes are tried.
    firmware_label_ = Recognise(label, {text::kNewVersion, text::kUpToDate});
    SetTitle(kFirmwareLabel, Compose(firmware_label_));
}

void DeviceSettingsPage::EnableFirmwareButton(bool enabled) {
    if (DUI::MControl* button = window_.GetControl(kFirmwareButton)) button->SetEnabled(enabled);
}

void DeviceSettingsPage::ShowCheckResult(update::CheckResult result) {
    int number = 0;
    switch (result) {
        case update::CheckResult::kNewer:
            // Leaves both the label and the firmware button as they are.
            return;  // the label already names the new version
        case update::CheckResult::kSame:
            number = text::kUpToDate;
            break;
        case update::CheckResult::kCouldNotCheck:
            number = text::kCheckFailed;
            break;
        case update::CheckResult::kTimedOut:
            number = text::kCheckTimedOut;
            break;
        case update::CheckResult::kCancelled:
            number = text::kCheckCancelled;
            break;
    }
    // The label becomes only the translated result, with no remainder.
    firmware_label_ = ShownLabel{number, std::string()};
    SetTitle(kFirmwareLabel, Compose(firmware_label_));
    // A check that did not get an answer can be tried again while the mouse's version is known.
    if (result != update::CheckResult::kSame) EnableFirmwareButton(mouse_version_known_);
}

void DeviceSettingsPage::ShowBattery(int level) {
    battery_ = level;
    // A negative level shows an empty field but is still cached for ShowTexts.
    SetTitle(kBattery, level < 0 ? std::string() : std::to_string(level) + "%");
}

void DeviceSettingsPage::ShowConnection(int state_text) {
    state_text_ = state_text;
    // Remembers how the mouse was last connected. For example, after the wired state any other
    // state shows connected by cable with the link down, and only before any connection does it
    // show no device.
    if (state_text == text::kStateWired) last_kind_text_ = text::kConnectedByCable;
    if (state_text == text::kStateWireless) last_kind_text_ = text::kConnectedByReceiver;
    std::string shown;
    if (state_text == text::kStateWired || state_text == text::kStateWireless)
        shown = window_.Text(last_kind_text_) + ", " + window_.Text(text::kLinkUp);
    else if (last_kind_text_ != 0)
        shown = window_.Text(last_kind_text_) + ", " + window_.Text(text::kLinkDown);
    else
        shown = window_.Text(text::kStateNoDevice);
    SetTitle(kConnection, shown);
}

// ---- Notifications ----

bool DeviceSettingsPage::OnMessage(int id, int code, std::intptr_t /*value*/) {
    // Only clicks are handled; other notifications go back to the main window.
    if (code != DUI::kNotifyClick) return false;
    switch (id) {
        case kFirmwareButton:
            OnFirmwareButton();
            return true;
        case kReceiverButton:
            ShowNotice(text::kReceiverFirmware);
            return true;
        case kAbout:
            ShowAboutDialog(
                &window_, [this](int number) { return window_.Text(number); },
                window_.engine().CableReleaseNumber());
            return true;
        default:
            return false;  // restore defaults (250) belongs to the main window
    }
}

void DeviceSettingsPage::OnFirmwareButton() {
    // Without a firmware address, the notice is shown instead of queueing the update check.
    if (window_.description().firmware_url().empty()) {
        ShowNotice(text::kMouseFirmware);
        return;
    }
    window_.engine().worker().Queue(task::kCheckFirmwareUpdate);
}

void DeviceSettingsPage::ShowNotice(int caption) {
    // The message is always the up-to-date text; only the caption varies with the button.
    ShowMessageBox(&window_, window_.Text(caption), window_.Text(text::kUpToDate), kButtonsNotice,
                   [this](int number) { return window_.Text(number); });
}

}  // namespace tarnwick::ui
