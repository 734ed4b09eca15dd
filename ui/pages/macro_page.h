// MacroPage: the macro page of the main window (container 53): the macro list with new, delete
// and in-place rename, the event list with its editor, event menu and insert menu, recording
// from the keyboard, the delay and play settings, and the macro menu's file commands. The rules
// it applies live in features/macros/; this class turns them into controls and store calls.
//
// Thread rules: window thread only. The worker reaches the page through the main window's
// DeviceView calls, which the window posts to this thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/keys/raw_key_event.h"
#include "features/macros/macro_capacity.h"
#include "features/macros/macro_event_item.h"
#include "features/macros/macro_recorder.h"
#include "ui/pages/page.h"

namespace DUI {
class CRecordList;
class MacroList;
class MControl;
}  // namespace DUI

namespace tarnwick::ui {

class DeviceMainDlg;
class MacroSelector;

class MacroPage final : public Page {
  public:
    // Asks the user for a file: `save` chooses the save dialog; the path, or empty on cancel.
    using FileChooser = std::function<std::filesystem::path(bool save)>;

    explicit MacroPage(DeviceMainDlg& window);
    ~MacroPage() override;

    // Page.
    void Create() override;
    void Layout(int w, int h, double vertical_scale) override;
    bool OnMessage(int id, int code, std::intptr_t value) override;
    bool OnWindowMessage(uint32_t message, uintptr_t wparam, intptr_t lparam, intptr_t& result) override;
    void ApplyTexts() override;
    void Refresh(DevicePage page) override;
    void CloseTransient() override;

    // The macro list.
    void FillMacroList();
    void ShowMacro(std::int32_t macro_id);
    void NewMacro();
    void DeleteSelectedMacro();
    void CommitMacroName();
    // The event list.
    void SaveMacroEvents();
    void SaveMacroSettings();
    void ShowInsertMenu();
    void InsertMacroAction(int command);
    void MoveEvent(int command);
    // Recording.
    void ToggleRecording();
    void OnRecordedKey(const keys::RawKeyEvent& event);
    // Stops a running recording (the receiver lost its mouse, transient windows closed). A stop
    // made by a key gives its captured code: that key's press at the end is no part of the macro.
    void StopRecording(int stopping_key = 0);
    bool IsRecording() const { return recorder_.IsRecording(); }
    void SetMacroPageEnabled(bool on);
    // Macro files (the macro menu's commands).
    void ImportMacro();
    void ExportMacro();
    void ImportMacros();
    void ExportMacros();
    // The worker found a macro too long to send.
    void MacroTooLong(int button_index, int entries);

    // How often the lists were filled from the store (after device reads).
    int fill_count() const { return fill_count_; }
    // The macro_id of the selected macro, 0 when none.
    std::int32_t SelectedMacro() const;
    // The entry count shown for the macro being edited.
    const macros::MacroFit& shown_fit() const { return fit_; }

    // Test seams: the file dialogs and the recorder's clock.
    void SetFileChooser(FileChooser chooser) { choose_file_ = std::move(chooser); }
    void SetClock(macros::MacroRecorder::Clock clock);

  private:
    // Creation and texts.
    void CreateListColumn(DUI::MControl* page);
    void CreateEventColumn(DUI::MControl* page);
    void CreateSettingsColumn(DUI::MControl* page);
    void CreateEditor(DUI::MControl* page);
    void ApplyRecordButtonTexts();
    void DropStoppingKey(int code);
    // Lists.
    DUI::MacroList* List() const;
    DUI::CRecordList* Events() const;
    MacroSelector* Selector() const;
    void ShowEvents(std::int32_t macro_id);
    void ClearEvents();
    void ShowEntryCount();
    void RenameButtonsOf(std::int32_t macro_id, const std::string& shown_name);
    void AddToLists(const std::string& name, std::int32_t macro_id);
    // Menus.
    void ShowMacroMenu();
    void ShowEventMenu();
    void DeleteSelectedEvent();
    void ClearAllEvents();
    void OnEventCommand(int command);
    void ApplyInsertPlan(const std::vector<macros::EventItem>& items, int position);
    // Settings.
    void OnDelayRadio(int id);
    void OnPlayRadio(int id);
    void CommitField(int id);
    void CheckSettingsRadios(const MacroRecord& macro);
    int DeviceType() const;
    // Event editor.
    void OpenEditor(int index);
    void HideEditor();
    void SetEditorKind(int kind);
    void OnKindChosen();
    void OnButtonChosen(int position);
    void CommitPause();
    void OnKeyFieldFocus(bool gained);
    bool OnEditorMessage(int id, int code, std::intptr_t value);
    // Recording.
    void StartRecording();
    int ReadDelayRule(int& fixed_pause);
    void AppendRecorded(const std::vector<macros::EventItem>& items);
    // Files.
    void RunImport(bool several);
    void TellFileRefused(int text_number, const std::string& reason);
    std::filesystem::path ChooseFile(bool save);
    // Texts.
    std::string Text(int number) const;
    void Notice(int caption, const std::string& text);

    DeviceMainDlg& window_;
    macros::MacroRecorder::Clock clock_;
    macros::MacroRecorder recorder_;
    FileChooser choose_file_;
    std::int32_t shown_macro_ = 0;  // the macro whose events the event list holds
    int editor_kind_ = 0;           // kind of the event the editor shows (0: hidden)
    int captured_code_ = 0;
    std::string captured_name_;
    macros::MacroFit fit_;
    int fill_count_ = 0;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tarnwick::ui
