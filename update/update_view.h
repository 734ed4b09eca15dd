// What the update chain needs from the windows, as two interfaces the main window
// implements (tests replace them with recorders):
// - UpdateView: called by the update tasks on the device worker. The window hands every
//   call to its own thread, in call order, as it does for all control changes of the worker.
// - UpdateOfferHost: called on the window thread while it answers an update offer.
#pragma once

#include <string>

#include "update/check_result.h"
#include "update/update_constants.h"

namespace tarnwick {

class UpdateView {
  public:
    virtual ~UpdateView() = default;

    // Program settings panel: the update status label (control 275) and the
    // check-for-update button (control 276).
    virtual void SetProgramUpdateLabel(const std::string& text) = 0;
    virtual void EnableProgramUpdateButton(bool enabled) = 0;
    // Settings page: the mouse firmware action label (control 246) and the firmware
    // update button (control 248).
    virtual void SetFirmwareUpdateLabel(const std::string& text) = 0;
    virtual void EnableFirmwareUpdateButton(bool enabled) = 0;
    // The result of the last program or firmware check, for the window to show as it is.
    virtual void ShowCheckResult(update::OfferKind /*kind*/, update::CheckResult /*result*/) {}

    // Posts the offer message (1692) for the window to answer on its thread.
    virtual void PostUpdateOffer(update::OfferKind kind) = 0;
    // Posts the download progress message (1694), for the program package and the firmware
    // package alike; the window passes it to the program download dialog
    // (UpdateProcessDlg::ShowProgress) when that is open, else drops it.
    virtual void PostDownloadProgress(int percent) = 0;
    // A download failed before anything went to the mouse (`text` says how): the open download
    // dialog (program or firmware) shows it and stays until the user closes it.
    virtual void ShowDownloadFailed(const std::string& /*text*/) {}
    // The firmware dialog's step (UpdateTipDlg::ShowStep): it shows "%s: %d%%" of the text
    // and the percent and sets its bar; nothing happens while no such dialog is open.
    virtual void ShowFirmwareStep(const std::string& text, int percent) = 0;
    // Ends the firmware dialog with its OK result when it is open.
    virtual void EndFirmwareDialog() = 0;
    // The installer has started: the program ends at once with exit code 0.
    virtual void EndProgramForInstaller() = 0;
};

class UpdateOfferHost {
  public:
    virtual ~UpdateOfferHost() = default;

    // The two-button message box (ShowMessageBox); true when the user answered OK.
    virtual bool AskToUpdate(const std::string& caption, const std::string& text) = 0;
    // Queue the device worker's download task: 26 (program) or 27 (firmware).
    virtual void QueueProgramDownload() = 0;
    virtual void QueueFirmwareDownload() = 0;
    // Creates the program download dialog (UpdateProcessDlg) and shows it modally.
    virtual void ShowProgramDownloadDialog() = 0;
    // Destroys a firmware dialog left from before, creates a new one (UpdateTipDlg) and
    // shows it modally.
    virtual void ShowFirmwareUpdateDialog() = 0;
};

}  // namespace tarnwick
