// MacroPage: the macro menu's file commands through Qt's open and save dialogs; see
// macro_page.h. The file format lives in features/macros/macro_file.h.
#include <QFileDialog>
#include <QWidget>

#include "app/text_ids.h"
#include "facette/macro_list.h"
#include "features/macros/macro_file.h"
#include "ui/device_main_dlg.h"
#include "ui/engine_host.h"
#include "ui/pages/macro_page.h"

namespace tarnwick::ui {
namespace {

// Both Qt dialogs use this filter, so they only offer .xml macro files.
constexpr char kMacroFileFilter[] = "Macro (*.xml)";

}  // namespace

// A chooser installed through SetFileChooser replaces both Qt dialogs entirely, which lets tests
// answer with a fixed path or with an empty path for cancel. A cancelled Qt dialog returns an
// empty string, and that becomes the empty path every caller treats as nothing to do.
std::filesystem::path MacroPage::ChooseFile(bool save) {
    if (choose_file_) return choose_file_(save);
    const QString filter = QString::fromUtf8(kMacroFileFilter);
    // The save dialog asks before it replaces an existing file.
    const QString chosen = save
                               ? QFileDialog::getSaveFileName(window_.Widget(), QString(), QString(), filter)
                               : QFileDialog::getOpenFileName(window_.Widget(), QString(), QString(), filter);
    return std::filesystem::path(chosen.toStdString());
}

// The notice is the numbered text alone, or that text followed by the reason on a second line when
// the import or export call returned one.
void MacroPage::TellFileRefused(int text_number, const std::string& reason) {
    std::string message = Text(text_number);
    if (!reason.empty()) message += "\n" + reason;
    Notice(text::kMacroFileCaption, message);
}

void MacroPage::ImportMacro() {
    RunImport(false);
}

void MacroPage::ImportMacros() {
    RunImport(true);
}

// `several` only chooses between the single-macro import and the macro-list import; both results
// go through the same checks. A cancelled dialog or a path that does not exist returns without a
// notice, and the error_code overload keeps the existence check from throwing.
void MacroPage::RunImport(bool several) {
    const std::filesystem::path path = ChooseFile(false);
    std::error_code error;
    if (path.empty() || !std::filesystem::exists(path, error)) return;
    ConfigStore& store = window_.engine().store();
    const MacroImportResult result =
        several ? tarnwick::ImportMacros(store, path) : tarnwick::ImportMacro(store, path);
    if (!result.ok) {
        TellFileRefused(text::kMacroFileRefused, result.error);
        return;
    }
    // A file that was read without error but added no macro gets its own notice instead of
    // silence.
    if (result.added.empty()) {
        TellFileRefused(text::kMacroFileEmpty, std::string());
        return;
    }
    // The names go in as read; the shown form follows when the lists are filled again.
    for (const ImportedMacro& added : result.added) AddToLists(added.name, added.macro_id);
}

// The exported macro is the selected row: its item data gives the macro_id and its shown text is
// passed as the name, not the stored name.
void MacroPage::ExportMacro() {
    DUI::MacroList* list = List();
    if (!list || list->GetCurSel() < 0) return;
    const int index = list->GetCurSel();
    const std::filesystem::path path = ChooseFile(true);
    if (path.empty()) return;
    std::string error;
    if (!tarnwick::ExportMacro(window_.engine().store(), static_cast<std::int32_t>(list->GetItemData(index)),
                               list->GetItemText(index), path, error))
        TellFileRefused(text::kMacroFileNotWritten, error);
}

void MacroPage::ExportMacros() {
    DUI::MacroList* list = List();
    // This needs a selected row, like ExportMacro, but the export call itself receives only the
    // store and the path.
    if (!list || list->GetCurSel() < 0) return;
    const std::filesystem::path path = ChooseFile(true);
    if (path.empty()) return;
    std::string error;
    if (!tarnwick::ExportMacros(window_.engine().store(), path, error))
        TellFileRefused(text::kMacroFileNotWritten, error);
}

// The shared too-long message is worded from a fit that carries only the needed entry count and a
// failed flag.
void MacroPage::MacroTooLong(int /*button_index*/, int entries) {
    macros::MacroFit fit;
    fit.needed = entries;
    fit.fits = false;
    Notice(text::kMacroTooLongCaption,
           macros::MacroTooLongMessage([this](int number) { return Text(number); }, fit));
}

}  // namespace tarnwick::ui
