/*
 * Implements the window-facing callbacks for the command-line tool. Most calls only write a trace
 * line to standard error when verbose is set. A few also record what a command may read afterwards
 * in shown_: the profile title, status label, versions, overlong macro, update labels, offers and
 * firmware progress. Every access to shown_ takes mutex_, and Shown returns a copy, so the caller
 * gets a consistent snapshot. Download and firmware progress lines go to standard error whether or
 * not verbose is set, which keeps standard output for the command's result.
 */
#include "cli/cli_view.h"

#include <cstdio>

#include "catalog/device_description.h"
#include "device/hid_device_manager.h"
#include "device/sensor_limits.h"

namespace tarnwick::cli {
namespace {

// Each value gets a leading space so the text can follow the call name directly; for example, {3,
// 1} gives " 3 1".
std::string Numbers(std::initializer_list<int> values) {
    std::string text;
    for (int value : values) text += " " + std::to_string(value);
    return text;
}

}  // namespace

ShownState CliView::Shown() const {
    std::lock_guard guard(mutex_);
    return shown_;
}

// Resets only the update fields, so an update run starts without offers or firmware state left
// over from an earlier run. The value -1 means no firmware step has been shown.
void CliView::ClearUpdateState() {
    std::lock_guard guard(mutex_);
    shown_.offers.clear();
    shown_.firmware_dialog_ended = false;
    shown_.installer_started = false;
    shown_.last_firmware_percent = -1;
}

// Takes no lock. The recording callbacks trace before locking, so mutex_ is never held while
// writing to standard error.
void CliView::Trace(const std::string& line) const {
    if (verbose_) std::fprintf(stderr, "view: %s\n", line.c_str());
}

void CliView::RefreshPage(DevicePage page) {
    Trace("RefreshPage" + Numbers({static_cast<int>(page)}));
}
void CliView::DescriptionLoaded(const DescriptionLoad& found) {
    Trace("DescriptionLoaded file_read=" + std::to_string(found.file_read));
}
void CliView::SetProfileTitle(const std::string& name) {
    Trace("SetProfileTitle " + name);
    std::lock_guard guard(mutex_);
    shown_.profile_title = name;
}
void CliView::ShowBattery(int first, int second) {
    Trace("ShowBattery" + Numbers({first, second}));
}
void CliView::ShowDeviceListBattery(int device_type, int first, int second) {
    Trace("ShowDeviceListBattery" + Numbers({device_type, first, second}));
}
void CliView::SetStatusLabel(const std::string& text) {
    Trace("SetStatusLabel " + text);
    std::lock_guard guard(mutex_);
    shown_.status_label = text;
}
void CliView::SetAllDeviceState(int state) {
    Trace("SetAllDeviceState" + Numbers({state}));
}
void CliView::SetDeviceState(int device_type, int mode, int online_state) {
    Trace("SetDeviceState" + Numbers({device_type, mode, online_state}));
}
void CliView::SetDeviceVersion(int device_type, int release_number) {
    Trace("SetDeviceVersion" + Numbers({device_type, release_number}));
}
void CliView::SetSelectDevice(int device_type) {
    Trace("SetSelectDevice" + Numbers({device_type}));
}
void CliView::ShowNoDevice() {
    Trace("ShowNoDevice");
}
void CliView::ShowNoAccess(const std::vector<RefusedInterface>& refused) {
    // Only the number of refused interfaces is traced, not their details.
    Trace("ShowNoAccess" + Numbers({static_cast<int>(refused.size())}));
}
void CliView::ShowDeviceList() {
    Trace("ShowDeviceList");
}
void CliView::ShowDeviceViews() {
    Trace("ShowDeviceViews");
}
void CliView::CloseTransientWindows() {
    Trace("CloseTransientWindows");
}
void CliView::StopMacroRecording() {
    Trace("StopMacroRecording");
}
void CliView::SetDpiLimits(const SensorLimits& limits) {
    Trace("SetDpiLimits" + Numbers({limits.step, limits.max_dpi}));
}
void CliView::SetHighestRateIndex(int index) {
    Trace("SetHighestRateIndex" + Numbers({index}));
}
void CliView::SelectStageCount(int count) {
    Trace("SelectStageCount" + Numbers({count}));
}
void CliView::SelectStage(int stage, int dpi) {
    Trace("SelectStage" + Numbers({stage, dpi}));
}
void CliView::ShowDpiStages(const DpiStageDisplay& stages) {
    Trace("ShowDpiStages" + Numbers({stages.count, stages.selected, stages.slider_dpi}));
}
void CliView::ShowDpiTip(int dpi) {
    Trace("ShowDpiTip" + Numbers({dpi}));
}
void CliView::SelectReportRate(int rate_code) {
    Trace("SelectReportRate" + Numbers({rate_code}));
}
void CliView::ShowVersions(const VersionDisplay& versions) {
    Trace("ShowVersions " + versions.mouse_line + " | " + versions.receiver_line);
    std::lock_guard guard(mutex_);
    shown_.versions = versions;
    shown_.versions_shown = true;
}
void CliView::MacroTooLong(int button_index, int entries) {
    Trace("MacroTooLong" + Numbers({button_index, entries}));
    std::lock_guard guard(mutex_);
    // Only the most recent overlong macro is kept; a later call replaces it.
    shown_.macro_too_long = std::make_pair(button_index, entries);
}

void CliView::SetProgramUpdateLabel(const std::string& text) {
    Trace("SetProgramUpdateLabel " + text);
    std::lock_guard guard(mutex_);
    shown_.program_label = text;
}
void CliView::EnableProgramUpdateButton(bool enabled) {
    Trace("EnableProgramUpdateButton" + Numbers({enabled ? 1 : 0}));
}
void CliView::SetFirmwareUpdateLabel(const std::string& text) {
    Trace("SetFirmwareUpdateLabel " + text);
    std::lock_guard guard(mutex_);
    shown_.firmware_label = text;
}
void CliView::EnableFirmwareUpdateButton(bool enabled) {
    Trace("EnableFirmwareUpdateButton" + Numbers({enabled ? 1 : 0}));
}
void CliView::PostUpdateOffer(update::OfferKind kind) {
    Trace("PostUpdateOffer" + Numbers({static_cast<int>(kind)}));
    std::lock_guard guard(mutex_);
    // Offers pile up in call order until ClearUpdateState empties them, and each kind is stored as
    // its integer value.
    shown_.offers.push_back(static_cast<int>(kind));
}
void CliView::PostDownloadProgress(int percent) {
    // Printed whether or not verbose is set, unlike the traces, so download progress is shown
    // without --verbose.
    std::fprintf(stderr, "download: %d%%\n", percent);
}
void CliView::ShowFirmwareStep(const std::string& text, int percent) {
    std::fprintf(stderr, "%s: %d%%\n", text.c_str(), percent);
    std::lock_guard guard(mutex_);
    // Only the latest percent is kept, and it overwrites the -1 that ClearUpdateState sets.
    shown_.last_firmware_percent = percent;
}
void CliView::EndFirmwareDialog() {
    Trace("EndFirmwareDialog");
    std::lock_guard guard(mutex_);
    shown_.firmware_dialog_ended = true;
}
void CliView::EndProgramForInstaller() {
    Trace("EndProgramForInstaller");
    std::lock_guard guard(mutex_);
    // Only records that the installer hand-off was asked for; nothing here ends the process.
    shown_.installer_started = true;
}

}  // namespace tarnwick::cli
