// PerformancePage: report rate, lift-off, sensor switches, response time, power options and the
// desktop's mouse settings.
#include <QProcess>
#include <QString>
#include <QStringList>

#include "base/number_text.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/number_edit.h"
#include "facette/reporte_ctrl.h"
#include "features/performance/performance_rules.h"
#include "store/setting_keys.h"
#include "ui/device_main_dlg.h"
#include "ui/engine_host.h"
#include "ui/pages/performance_ids.h"
#include "ui/pages/performance_page.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui {

// The response field shows the stored text as it is. Each sensor switch is checked when its bit
// from kSensorBits is set in the stored flag. Only the radio for the stored lift-off height is
// checked here. A sleep value matching no item clears the combo's selection to -1. The wake and
// lights switches are checked only when their stored value is exactly 1.
void PerformancePage::FillOptions() {
    if (auto* response = window_.GetControlAs<DUI::NumberEdit>(kIdResponseTime))
        response->SetTitle(Stored(setting::kButtonRespondTime));
    FillRates();
    const int flag = StoredInt(setting::kSensorFlag);
    for (int i = 0; i < 3; ++i)
        if (sensor_switches_[i]) sensor_switches_[i]->SetCheck((flag & performance::kSensorBits[i]) != 0);
    const bool high = performance::IsHighLiftOff(Stored(setting::kLiftoffHeight));
    if (auto* radio = window_.GetControlAs<DUI::CRadioButton>(high ? kIdLiftOffHigh : kIdLiftOffLow))
        radio->SetCheck(true);
    if (auto* sleep = window_.GetControlAs<DUI::MComboBox>(kIdSleepTime))
        if (!sleep->SelectData(StoredInt(setting::kSleepLight))) sleep->SetCurSel(-1);
    if (auto* wake = window_.GetControlAs<DUI::CCheckButton>(kIdWakeOnMove))
        wake->SetCheck(StoredInt(setting::kMoveWakeup) == 1);
    if (auto* lights = window_.GetControlAs<DUI::CCheckButton>(kIdLightsOffMoving))
        lights->SetCheck(StoredInt(setting::kMoveCloseLight) == 1);
}

void PerformancePage::FillRates() {
    auto* rates = window_.GetControlAs<DUI::ReporteCtrl>(kIdReportRate);
    if (!rates) return;
    rates->DeleteAllItems();
    // The offered rates depend on highest_rate_index_, which is why SetHighestRateIndex refills
    // the list before the stored rate is selected again.
    for (const performance::ReportRate& rate : performance::OfferedRates(highest_rate_index_))
        rates->AddItem(performance::RateText(rate), rate.code, rate.colour);
    rates->SelectData(StoredInt(setting::kReportRate));
}

void PerformancePage::SetHighestRateIndex(int index) {
    highest_rate_index_ = index;
    FillRates();
}

void PerformancePage::SelectReportRate(int rate_code) {
    if (auto* rates = window_.GetControlAs<DUI::ReporteCtrl>(kIdReportRate)) rates->SelectData(rate_code);
}

void PerformancePage::OnRateChosen() {
    auto* rates = window_.GetControlAs<DUI::ReporteCtrl>(kIdReportRate);
    // Negative item data means no rate is selected; nothing is stored or queued then.
    if (!rates || rates->GetCurData() < 0) return;
    const int code = static_cast<int>(rates->GetCurData());
    // One chosen code is stored for both the wired and the wireless rate.
    Store(setting::kReportRate, code);
    Store(setting::kReportRateWireless, code);
    Queue(task::kWriteReportRate);
    window_.ShowSaveTip();
}

void PerformancePage::OnRateDefault() {
    // Variant B leaves the restore to the worker task and writes nothing to the store here.
    if (window_.variant() == Variant::B) {
        Queue(task::kRestoreReportRate);
        window_.ShowSaveTip();
        return;
    }
    // The highest-rate indicator is the mouse's capability from its device information; the
    // default rate code is no capability and leaves it alone.
    const std::optional<int> rate = window_.description().DefaultReportRate();
    // Without a default rate in the description, nothing changes.
    if (!rate) return;
    Store(setting::kReportRate, *rate);
    Store(setting::kReportRateWireless, *rate);
    SelectReportRate(*rate);
    Queue(task::kWriteReportRate);
    window_.ShowSaveTip();
}

void PerformancePage::OnLiftOff() {
    auto* high = window_.GetControlAs<DUI::CRadioButton>(kIdLiftOffHigh);
    // Low is stored whenever the high radio is missing or unchecked.
    Store(setting::kLiftoffHeight,
          high && high->GetCheck() ? performance::kLiftOffHigh : performance::kLiftOffLow);
    Queue(task::kWriteLiftOff);
    window_.ShowSaveTip();
}

void PerformancePage::OnSensorSwitch() {
    // A missing switch counts as off. The combined flag is written by the same task as the
    // lift-off height.
    auto checked = [this](int i) { return sensor_switches_[i] && sensor_switches_[i]->GetCheck(); };
    Store(setting::kSensorFlag, performance::SensorFlag(checked(0), checked(1), checked(2)));
    Queue(task::kWriteLiftOff);
    window_.ShowSaveTip();
}

// Stores the bounded number but queues nothing; OnResponseConfirmed adds the device write. A typed
// value outside the range is replaced in the field by the bounded one.
void PerformancePage::OnResponseTyped() {
    auto* field = window_.GetControlAs<DUI::NumberEdit>(kIdResponseTime);
    if (!field) return;
    const int typed = field->GetNumber();
    const int bounded = performance::ClampResponseTime(typed);
    if (bounded != typed) field->SetNumber(bounded);
    // The bounded number is stored, never a half-typed sign.
    Store(setting::kButtonRespondTime, bounded);
}

void PerformancePage::OnResponseConfirmed() {
    OnResponseTyped();
    Queue(task::kWritePower);
    window_.ShowSaveTip();
}

void PerformancePage::OnSleepChosen() {
    auto* sleep = window_.GetControlAs<DUI::MComboBox>(kIdSleepTime);
    if (!sleep || sleep->GetCurData() < 0) return;
    Store(setting::kSleepLight, static_cast<int>(sleep->GetCurData()));
    Queue(task::kWritePower);
    window_.ShowSaveTip();
}

void PerformancePage::OnPowerSwitch(int /*id*/, const std::string& key, std::intptr_t checked) {
    // Any non-zero checked value is stored as 1.
    Store(key, checked != 0 ? 1 : 0);
    Queue(task::kWritePower);
    window_.ShowSaveTip();
}

void PerformancePage::OpenMouseSettings() {
    if (mouse_settings_.empty()) return;
    // Started directly, never through a shell: the arguments are passed as they are.
    QStringList arguments;
    // Element 0 is the program; the remaining elements become its arguments in order.
    for (std::size_t i = 1; i < mouse_settings_.size(); ++i)
        arguments << QString::fromStdString(mouse_settings_[i]);
    QProcess::startDetached(QString::fromStdString(mouse_settings_.front()), arguments);
}

}  // namespace tarnwick::ui
