// PerformancePage: controls, layout, texts and routing; the handlers are in
// performance_page_dpi.cpp and performance_page_options.cpp.
#include "ui/pages/performance_page.h"

#include <QStandardPaths>
#include <QString>
#include <cstdlib>

#include "app/text_ids.h"
#include "base/number_text.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "facette/dpi_control.h"
#include "facette/dpi_slider.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_text.h"
#include "facette/number_edit.h"
#include "facette/reporte_ctrl.h"
#include "features/dpi/dpi_stages.h"
#include "features/performance/mouse_settings_command.h"
#include "features/performance/performance_rules.h"
#include "store/config_store.h"
#include "store/setting_keys.h"
#include "ui/device_main_dlg.h"
#include "ui/engine_host.h"
#include "ui/pages/page_table.h"
#include "ui/pages/performance_ids.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui {
namespace {

// Horizontal margins, in pixels, are never scaled; Layout scales only vertical offsets, through
// its y helper.
constexpr int kContentLeft = 40;    // from the tab column
constexpr int kContentRight = 430;  // room left for the mouse picture
constexpr int kPad = 20;            // inside an area
// This gap is added only after a row that is shown, so a hidden lift-off or sensor row leaves no
// hole.
constexpr int kSectionGap = 12;
constexpr int kHeadingFont = 16;
// These titles are set once in Create and are not in kTitles, so they read the same in every
// language.
constexpr char kLiftOffLowText[] = "1.0mm";
constexpr char kLiftOffHighText[] = "2.0mm";
// The eight help lines are joined in ApplyTexts with kSeparators, one separator per line. Its loop
// runs over exactly eight entries.
constexpr int kSensorHelpTexts[] = {text::kSensorHelpLine1, text::kSensorHelpLine2, text::kSensorHelpLine3,
                                    text::kSensorHelpLine4, text::kSensorHelpLine5, text::kSensorHelpLine6,
                                    text::kSensorHelpLine7, text::kSensorHelpLine8};
// This list is indexed in step with sensor_switches_; Layout and ApplyTexts both walk indices 0 to
// 2.
constexpr int kSensorSwitchTexts[] = {text::kAngleSnapping, text::kRippleControl, text::kMotionSync};

// Reapplied on every ApplyTexts; an id whose control was never made is skipped by ApplyTitles.
constexpr FixedText kTitles[] = {
    {kIdDpiHeading, text::kDpiStagesHeading},
    {kIdStageCountLabel, text::kStageCountLabel},
    {kIdDpiApply, text::kDpiApply},
    {kIdRateHeading, text::kReportRateHeading},
    {kIdLiftOffLabel, text::kLiftOffLabel},
    {kIdSensorLabel, text::kSensorLabel},
    {kIdResponseLabel, text::kResponseTimeLabel},
    {kIdSleepLabel, text::kSleepTimeLabel},
    {kIdWakeOnMove, text::kWakeOnMove},
    {kIdLightsOffMoving, text::kLightsOffMoving},
    {kIdMouseSettings, text::kSystemMouseSettings},
};
constexpr FixedText kTooltips[] = {
    {kIdDpiReset, text::kResetDpiTooltip},
    {kIdRateDefault, text::kReportRateDefaultTooltip},
    {kIdDpiStages, text::kStageColourTooltip},
};

// The program that shows the desktop's mouse settings, found once when the page is made.
std::vector<std::string> FindMouseSettings() {
    // An unset variable is passed on as an empty string.
    const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
    const auto found = performance::MouseSettingsCommand(desktop ? desktop : "", [](const std::string& name) {
        // The predicate reports whether a name resolves to an executable on the current PATH.
        return !QStandardPaths::findExecutable(QString::fromStdString(name)).isEmpty();
    });
    // With no command found, an empty vector comes back, and Create hides the button on that.
    if (!found) return {};
    // Started later by the full path found now, whatever the PATH is then.
    std::vector<std::string> command = *found;
    // Only the first element is resolved to a full path; the remaining elements are kept as they
    // are.
    command.front() = QStandardPaths::findExecutable(QString::fromStdString(command.front())).toStdString();
    return command;
}

}  // namespace

PerformancePage::PerformancePage(DeviceMainDlg& window) : window_(window) {}

DUI::MControl* PerformancePage::Make(const std::string& class_name, int id, const std::string& image) {
    // Every control starts with an empty rectangle; Layout gives it its place later.
    return window_.CreateArea(container_, class_name, id, DUI::Rect{}, image);
}

void PerformancePage::Create() {
    container_ = window_.GetControl(kIdDpiPage);
    // With no container, Layout, ApplyTexts and Refresh all return early, so the page stays empty.
    if (!container_) return;
    // The limits are read once here; the slider's range and its end labels come from them.
    limits_ = LookupSensorLimits(0, window_.variant());
    for (int id : {kIdDpiArea, kIdRateArea, kIdLiftOffArea, kIdSensorArea, kIdPowerArea})
        Make("CRoundArea", id);
    for (int id : {kIdDpiHeading, kIdRateHeading})
        if (auto* heading = dynamic_cast<DUI::MText*>(Make("MText", id))) heading->SetFont(kHeadingFont);
    for (int id : {kIdStageCountLabel, kIdLiftOffLabel, kIdSensorLabel, kIdResponseLabel, kIdSleepLabel})
        Make("MText", id);

    Make("CImageButton", kIdDpiReset, "btn_reset.png");
    stages_ = dynamic_cast<DUI::DPIControl*>(Make("DPIControl", kIdDpiStages));
    if (stages_) {
        stages_->SetFont(kHeadingFont);
        // The stage control starts with dpi::kInitialStages until a fill replaces them.
        for (const dpi::StageItem& item : dpi::kInitialStages) stages_->AddItem(item.dpi, item.colour);
    }
    slider_ = dynamic_cast<DUI::DPISlider*>(Make("DPISlider", kIdDpiSlider, "img_dpi_bar.png"));
    if (slider_) {
        slider_->SetBackImage("img_area2.png");
        slider_->SetRange(limits_.last_position);
        slider_->SetLabels(std::string(limits_.min_label), std::string(limits_.max_label));
    }
    Make("MButton", kIdDpiApply, "img_button.png");
    if (auto* count = dynamic_cast<DUI::MComboBox*>(Make("MComboBox", kIdStageCount, "img_combobox.png"))) {
        // The items run from kMinStageCount to kStageCount, each carrying its own number as item
        // data. The largest count is selected first.
        for (int n = dpi::kMinStageCount; n <= dpi::kStageCount; ++n) count->AddItem(std::to_string(n), n);
        count->SelectData(dpi::kStageCount);
    }

    Make("CImageButton", kIdRateDefault, "btn_reset.png");
    Make("ReporteCtrl", kIdReportRate);
    FillRates();

    for (int id : {kIdLiftOffLow, kIdLiftOffHigh})
        if (auto* radio = dynamic_cast<DUI::CRadioButton*>(Make("CRadioButton", id, "btn_radiobox.png"))) {
            // Both radios share kLiftOffGroup.
            radio->SetGroup(kLiftOffGroup);
            radio->SetTitle(id == kIdLiftOffLow ? kLiftOffLowText : kLiftOffHighText);
        }
    Make("CHelpButton", kIdSensorHelp, "img_help.png");
    for (auto& sensor : sensor_switches_)
        sensor = dynamic_cast<DUI::CCheckButton*>(Make("CCheckButton", kIdSensorSwitch, "btn_checkbox.png"));

    Make("NumberEdit", kIdResponseTime, "img_edit.png");
    Make("MComboBox", kIdSleepTime, "img_combobox.png");
    for (int id : {kIdWakeOnMove, kIdLightsOffMoving}) Make("CCheckButton", id, "btn_checkbox.png");
    mouse_settings_ = FindMouseSettings();
    if (DUI::MControl* settings = Make("CTextButton", kIdMouseSettings))
        settings->SetVisible(!mouse_settings_.empty());
}

// ---- Layout ----

bool PerformancePage::ShowsLiftOff() const {
    // Variant B always shows the row; other variants follow the loaded description's flag.
    return window_.variant() == Variant::B || window_.description().show_lod();
}

bool PerformancePage::ShowsSensor() const {
    return window_.variant() == Variant::B || window_.description().show_sensor();
}

void PerformancePage::Layout(int w, int /*h*/, double vertical_scale) {
    if (!container_) return;
    // For example, w = 1000 gives right = max(left + 400, 570).
    const int left = 1 + kTabColumnWidth + kContentLeft;
    // The area is kept at least 400 pixels wide on a narrow window, even when it then reaches into
    // the room kept for the picture.
    const int right = std::max(left + 400, w - kContentRight);
    // Offsets are scaled and then shifted below the band. With a scale of 0.5, y(290) =
    // kBandHeight + 145; the cast truncates toward zero.
    auto y = [vertical_scale](int offset) { return kBandHeight + static_cast<int>(offset * vertical_scale); };
    auto place = [this](int id, DUI::Rect rect) {
        if (DUI::MControl* control = window_.GetControl(id)) control->SetRect(rect);
    };
    const int inner = left + kPad;
    const int inner_right = right - kPad;

    // DPI stages: heading with re-send and reset, stage cards, slider, stage count.
    const int dpi_top = y(18);
    place(kIdDpiArea, DUI::Rect{left, dpi_top, right, y(290)});
    // Positions inside the area are fixed pixel offsets from dpi_top. The cards, slider and count
    // row use y() and so do scale.
    place(kIdDpiHeading, DUI::Rect{inner, dpi_top + 10, inner + 300, dpi_top + 40});
    place(kIdDpiApply, DUI::Rect{inner_right - 160, dpi_top + 8, inner_right - 40, dpi_top + 42});
    place(kIdDpiReset, DUI::Rect{inner_right - 28, dpi_top + 11, inner_right, dpi_top + 39});
    place(kIdDpiStages, DUI::Rect{inner, y(72), inner_right, y(142)});
    place(kIdDpiSlider, DUI::Rect{inner, y(158), inner_right, y(210)});
    place(kIdStageCountLabel, DUI::Rect{inner, y(228), inner + 180, y(228) + 34});
    place(kIdStageCount, DUI::Rect{inner + 190, y(228), inner + 290, y(228) + 34});

    // Report rate with its default button.
    const int rate_top = y(302);
    // The rate area is 88 pixels tall at any scale. From here down only rate_top scales, and the
    // later rows stack on it in fixed pixels.
    place(kIdRateArea, DUI::Rect{left, rate_top, right, rate_top + 88});
    place(kIdRateHeading, DUI::Rect{inner, rate_top + 8, inner + 300, rate_top + 36});
    place(kIdReportRate, DUI::Rect{inner, rate_top + 44, inner_right - 44, rate_top + 78});
    place(kIdRateDefault, DUI::Rect{inner_right - 28, rate_top + 47, inner_right, rate_top + 75});

    // Lift-off and sensor rows only while the model offers them; what follows moves up.
    int top = rate_top + 88 + kSectionGap;
    constexpr int kRow = 52;
    // Visibility is set on every Layout, so a new description that drops the row hides it again.
    // top advances only for a shown row, by kRow + kSectionGap = 64. Example: the power area
    // starts at rate_top + 100 with both rows hidden and at rate_top + 228 with both shown.
    const bool lift_off = ShowsLiftOff();
    for (int id : {kIdLiftOffArea, kIdLiftOffLabel, kIdLiftOffLow, kIdLiftOffHigh})
        if (DUI::MControl* control = window_.GetControl(id)) control->SetVisible(lift_off);
    if (lift_off) {
        place(kIdLiftOffArea, DUI::Rect{left, top, right, top + kRow});
        place(kIdLiftOffLabel, DUI::Rect{inner, top + 11, inner + 200, top + 41});
        place(kIdLiftOffLow, DUI::Rect{inner + 210, top + 14, inner + 330, top + 38});
        place(kIdLiftOffHigh, DUI::Rect{inner + 340, top + 14, inner + 460, top + 38});
        top += kRow + kSectionGap;
    }
    const bool sensor = ShowsSensor();
    for (int id : {kIdSensorArea, kIdSensorLabel, kIdSensorHelp})
        if (DUI::MControl* control = window_.GetControl(id)) control->SetVisible(sensor);
    // The switches are reached through their stored pointers rather than by id, because all three
    // share one id.
    for (DUI::CCheckButton* check : sensor_switches_)
        if (check) check->SetVisible(sensor);
    if (sensor) {
        place(kIdSensorArea, DUI::Rect{left, top, right, top + kRow});
        place(kIdSensorLabel, DUI::Rect{inner, top + 11, inner + 110, top + 41});
        place(kIdSensorHelp, DUI::Rect{inner + 112, top + 15, inner + 134, top + 37});
        // The width left of label and help (150 pixels) is split in three, and each box is 8
        // pixels narrower to leave a gap. Example: inner_right - inner = 450 gives width 100,
        // boxes at inner + 150, 250 and 350, each 92 wide.
        const int switch_width = (inner_right - inner - 150) / 3;
        for (int i = 0; i < 3; ++i)
            if (sensor_switches_[i]) {
                const int x = inner + 150 + i * switch_width;
                sensor_switches_[i]->SetRect(DUI::Rect{x, top + 14, x + switch_width - 8, top + 38});
            }
        top += kRow + kSectionGap;
    }

    // Response time, sleep time, the two power switches and the desktop's mouse settings.
    place(kIdPowerArea, DUI::Rect{left, top, right, top + 2 * kRow + 10});
    // middle splits the inner width into two columns: response and wake on the left, sleep and
    // lights-off on the right.
    const int middle = (inner + inner_right) / 2;
    place(kIdResponseLabel, DUI::Rect{inner, top + 11, inner + 190, top + 41});
    place(kIdResponseTime, DUI::Rect{inner + 195, top + 10, inner + 265, top + 42});
    place(kIdSleepLabel, DUI::Rect{middle, top + 11, middle + 120, top + 41});
    place(kIdSleepTime, DUI::Rect{middle + 125, top + 9, inner_right, top + 43});
    const int second = top + kRow;
    place(kIdWakeOnMove, DUI::Rect{inner, second + 14, middle - 10, second + 38});
    place(kIdLightsOffMoving, DUI::Rect{middle, second + 14, inner_right, second + 38});
    // The button sits 8 pixels below the power area's bottom (top + 2 * kRow + 10), outside the
    // area.
    place(kIdMouseSettings, DUI::Rect{left, top + 2 * kRow + 18, left + 300, top + 2 * kRow + 44});
}

// ---- Texts ----

void PerformancePage::ApplyTexts() {
    if (!container_) return;
    ApplyTitles(window_, kTitles);
    ApplyTooltips(window_, kTooltips);
    for (int i = 0; i < 3; ++i)
        if (sensor_switches_[i]) sensor_switches_[i]->SetTitle(window_.Text(kSensorSwitchTexts[i]));
    std::string help;
    // A blank line follows the fourth and sixth help lines, and nothing follows the last.
    const char* const kSeparators[] = {"\n", "\n", "\n", "\n\n", "\n", "\n\n", "\n", ""};
    for (int i = 0; i < 8; ++i) help += window_.Text(kSensorHelpTexts[i]) + kSeparators[i];
    if (DUI::MControl* button = window_.GetControl(kIdSensorHelp)) button->SetTooltip(help);
    if (auto* sleep = window_.GetControlAs<DUI::MComboBox>(kIdSleepTime)) {
        // Item texts carry unit words in the current language, so the list is rebuilt. The chosen
        // item's data is read before clearing and selected again after, so the choice survives a
        // language change. Example: amount 5 in minutes shows as "5 " followed by the minutes
        // word.
        const std::intptr_t chosen = sleep->GetCurData();
        sleep->DeleteAllItems();
        for (const performance::SleepChoice& choice : performance::SleepChoices(window_.variant()))
            sleep->AddItem(std::to_string(choice.amount) + " " +
                               window_.Text(choice.minutes ? text::kMinutesUnit : text::kSecondsUnit),
                           choice.units);
        sleep->SelectData(chosen);
    }
}

// ---- Routing ----

bool PerformancePage::OnMessage(int id, int code, std::intptr_t value) {
    switch (id) {
        // In this first switch the ids take several codes and return true for any code, even one
        // they ignore.
        case kIdDpiStages:
            if (code == DUI::kNotifyClick || code == DUI::kNotifyFocusGained) ChooseStage();
            if (code == DUI::kNotifyItemMenu) PickColour(static_cast<int>(value));
            if (code == DUI::kNotifyEditDone) OnTypedDpi();
            return true;
        case kIdDpiSlider:
            // A click means the slider was released; every other code is a move. value carries the
            // slider position in both cases.
            if (code == DUI::kNotifyClick) {
                OnSliderReleased(static_cast<int>(value));
            } else {
                OnSliderMoved(static_cast<int>(value));
            }
            return true;
        case kIdResponseTime:
            if (code == DUI::kNotifyTextChanged) OnResponseTyped();
            if (code == DUI::kNotifyEditDone || code == DUI::kNotifyClick) OnResponseConfirmed();
            return true;
        default:
            break;
    }
    // Past this point the remaining ids react only to clicks; any other code from them returns
    // false.
    if (code != DUI::kNotifyClick) return false;
    switch (id) {
        case kIdDpiApply:
            Queue(task::kWriteDpiStages);
            window_.ShowSaveTip();
            return true;
        case kIdStageCount:
            OnCountChanged();
            return true;
        case kIdDpiReset:
            AskDpiReset();
            return true;
        case kIdReportRate:
            OnRateChosen();
            return true;
        case kIdRateDefault:
            OnRateDefault();
            return true;
        case kIdLiftOffLow:
        case kIdLiftOffHigh:
            OnLiftOff();
            return true;
        case kIdSensorSwitch:
            OnSensorSwitch();
            return true;
        case kIdSleepTime:
            OnSleepChosen();
            return true;
        case kIdWakeOnMove:
            // The notification's value is passed on with the setting key; the id tells which box
            // sent it.
            OnPowerSwitch(id, setting::kMoveWakeup, value);
            return true;
        case kIdLightsOffMoving:
            OnPowerSwitch(id, setting::kMoveCloseLight, value);
            return true;
        case kIdMouseSettings:
            OpenMouseSettings();
            return true;
        default:
            return false;
    }
}

// ---- Filling and the engine's calls ----

void PerformancePage::Refresh(DevicePage page) {
    // Only the Dpi page's refresh is taken, and only once Create found the container.
    if (page != DevicePage::Dpi || !container_) return;
    FillDpi();
    FillOptions();
}

// Layout reads ShowsLiftOff and ShowsSensor each time, so a new description changes the rows
// through the next layout.
void PerformancePage::DescriptionLoaded() {
    window_.UISize();  // the lift-off and sensor rows follow the model's flags
}

void PerformancePage::CloseTransient() {
    // The stage control is told it lost focus.
    if (stages_) stages_->OnFocus(false);
}

// ---- Store access ----

std::string PerformancePage::Stored(const std::string& key) const {
    std::string value;
    // The value is read from the worker's active profile. It starts empty and is returned as the
    // store leaves it.
    window_.engine().store().GetValue(window_.engine().worker().context().state.active_profile, key, value);
    return value;
}

int PerformancePage::StoredInt(const std::string& key) const {
    // The stored text goes through ParseLeadingInt.
    return ParseLeadingInt(Stored(key));
}

void PerformancePage::Store(const std::string& key, int value) {
    // The value is written as decimal text under the worker's active profile.
    window_.engine().store().SetValue(window_.engine().worker().context().state.active_profile, key,
                                      DecimalText(value));
}

void PerformancePage::Queue(int task) {
    // The task number is handed to the engine's worker queue.
    window_.engine().worker().Queue(task);
}

}  // namespace tarnwick::ui
