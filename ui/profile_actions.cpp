/*
 * Carries the main window's profile commands. OpenProfileList checks the worker's state for a
 * present, linked mouse, then builds a ProfileDlg above the profile button, placed in screen
 * coordinates, and keeps it in list_. The pop-up's posted actions come back through
 * OnProfileMessage, which either switches through the worker or runs an import or export. Both
 * file actions pick their path with ChooseFile's Qt dialog. Import builds its rules from the
 * window and from the sensor and rate index given earlier through SetSensor and
 * SetHighestRateIndex. Failures and a replaced report rate are shown with Notice.
 */
#include "ui/profile_actions.h"

#include <QFileDialog>
#include <QPoint>
#include <QWidget>

#include "app/text_ids.h"
#include "device/worker/device_worker.h"
#include "features/performance/performance_rules.h"
#include "features/profiles/profile_file.h"
#include "ui/device_main_dlg.h"
#include "ui/engine_host.h"
#include "ui/message_box.h"
#include "ui/profile_dlg.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui {
namespace {

// The pop-up's place above the profile button.
constexpr int kListGap = 5;
// The list spans from kListTop above the button's top edge down to kListGap above it, so it is 205
// units tall in the main window's coordinates.
constexpr int kListTop = 210;

constexpr char kExportFilter[] = "Profile (*.xml)";
constexpr char kImportFilter[] = "MouseKey (*.xml)";
constexpr char kFilePattern[] = "*.xml";
constexpr char kFileDialogName[] = "ProfileFileDialog";

// A code that performance::RateOfCode knows is shown as its rate text; any other code is shown as
// the bare number, so an unknown code from a file still appears in the notice.
std::string RateText(int code) {
    const auto rate = performance::RateOfCode(code);
    return rate ? performance::RateText(*rate) : std::to_string(code);
}

}  // namespace

ProfileActions::ProfileActions(DeviceMainDlg& window) : window_(window) {}

ProfileActions::~ProfileActions() = default;

// Null once the pop-up's window is gone or it has begun to close, so callers such as ApplyTexts
// never touch a pop-up on its way out; the object itself stays in list_ until the next
// OpenProfileList replaces it.
ProfileDlg* ProfileActions::profile_list() const {
    return list_ && list_->IsWindow() && !list_->closing() ? list_.get() : nullptr;
}

// Read from the worker's shared state, so this is the profile the worker holds now, not a value
// cached by the window.
ProfileId ProfileActions::ActiveProfile() const {
    return window_.engine().worker().context().state.active_profile.load();
}

void ProfileActions::Notice(int caption, const std::string& text) {
    ShowMessageBox(&window_, window_.Text(caption), text, kButtonsNotice,
                   [this](int number) { return window_.Text(number); });
}

void ProfileActions::OpenProfileList() {
    const WorkerState& state = window_.engine().worker().context().state;
    // Without a present and linked mouse, only the notice appears and no list is made.
    if (!state.device_present || !state.link_up) {
        Notice(text::kNoticeCaption, window_.Text(text::kMouseNotConnected));
        return;
    }
    DUI::MControl* button = window_.GetControl(kIdProfileButton);
    QWidget* main = window_.Widget();
    // With no button or main widget there is nothing to place the list against, and nothing opens.
    if (!button || !main) return;
    const DUI::Rect place = button->GetRect();
    // The button holds the focus only when the keyboard brought it there (a click leaves the
    // focus where it was): then the list takes the keys at once.
    const bool from_keyboard = button->HasFocus();
    // The corners are mapped from the main window to the screen because the pop-up is its own
    // top-level window, placed in screen coordinates.
    const QPoint top_left = main->mapToGlobal(QPoint(place.left, place.top - kListTop));
    const QPoint bottom_right = main->mapToGlobal(QPoint(place.right, place.top - kListGap));
    // Assigning list_ destroys any earlier pop-up object, and ProfileDlg's destructor destroys its
    // window.
    list_ = std::make_unique<ProfileDlg>(
        window_.engine().store(), [this](int number) { return window_.Text(number); }, ActiveProfile(),
        window_.font_name());
    // If the window can't be made, the object is dropped at once, so profile_list stays null.
    if (!list_->Open(&window_, DUI::Rect{top_left.x(), top_left.y(), bottom_right.x(), bottom_right.y()},
                     from_keyboard, button))
        list_.reset();
}

void ProfileActions::OnProfileMessage(uintptr_t action, ProfileId profile) {
    switch (action) {
        case kProfileSwitch:
            // The store, the window's active profile and the button title at once; task 5 then
            // sends every setting of the profile, also when it was the active one already.
            window_.engine().worker().SwitchProfile(profile);
            break;
        case kProfileImport:
            ImportProfile();  // always into the active profile
            break;
        case kProfileExport:
            ExportProfile(profile);
            break;
        default:
            break;
    }
}

void ProfileActions::ApplyTexts() {
    if (ProfileDlg* list = profile_list()) list->ApplyTexts();
}

// Both modes share the *.xml pattern under different filter labels; the pattern is put into the
// name field, so the dialog opens filtered.
std::filesystem::path ProfileActions::ChooseFile(bool save) {
    QFileDialog dialog(window_.Widget(), QString(), QString(),
                       QString::fromUtf8(save ? kExportFilter : kImportFilter));
    dialog.setObjectName(kFileDialogName);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The save dialog asks before it replaces an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.selectFile(QString::fromUtf8(kFilePattern));
    // A cancelled dialog, or one accepted with no file, gives an empty path, which both callers
    // treat as a cancel.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return std::filesystem::path(dialog.selectedFiles().front().toStdString());
}

void ProfileActions::ImportProfile() {
    const std::filesystem::path path = ChooseFile(false);
    std::error_code missing;
    // The error_code form of exists does not throw, so a file-system error counts as a missing
    // file and ends the import quietly.
    if (path.empty() || !std::filesystem::exists(path, missing)) return;
    // The rules tell the import which values this model accepts: its variant, whether it has a
    // lighting page, its sensor and its highest rate index.
    ProfileImportRules rules;
    rules.variant = window_.variant();
    rules.model_has_lighting = window_.description().lighting_page();
    rules.sensor_code = sensor_code_;
    rules.highest_rate_index = highest_rate_index_;
    EngineHost& engine = window_.engine();
    // The file always lands in the active profile, whatever row the pop-up had selected; the
    // worker is passed along with the store.
    const ProfileImportResult result =
        tarnwick::ImportProfile(engine.store(), ActiveProfile(), rules, path, engine.worker());
    if (!result.ok) {
        Notice(text::kProfileFileCaption, window_.Text(text::kProfileFileRefused) + "\n" + result.error);
        return;
    }
    // On success the button title takes the name that came with the file, and the save tip is
    // shown.
    window_.SetProfileTitle(result.new_name);
    window_.ShowSaveTip();
    // When the file's rate was one the mouse cannot take, the notice shows the swap as "file ->
    // used", each side as rate text or bare code.
    if (result.rate_replaced)
        Notice(text::kProfileFileCaption, window_.Text(text::kProfileRateReplaced) + "\n" +
                                              RateText(result.rate_replaced->file_code) + " -> " +
                                              RateText(result.rate_replaced->used_code));
}

void ProfileActions::ExportProfile(ProfileId profile) {
    const std::filesystem::path path = ChooseFile(true);
    if (path.empty()) return;
    std::string error;
    // Export gets both the chosen and the active profile, plus whether the lighting page exists; a
    // failed write shows the text left in error.
    if (!tarnwick::ExportProfile(window_.engine().store(), profile, ActiveProfile(),
                                 window_.description().lighting_page(), path, error))
        Notice(text::kProfileFileCaption, window_.Text(text::kProfileFileNotWritten) + "\n" + error);
}

}  // namespace tarnwick::ui
