// ButtonsPage: the key assignment page. It lists the model's buttons beside the mouse picture,
// shows the selected button's function in six selectors, and offers the key panel, the repeat
// panel, disabling and the two resets. Every change is stored for the active profile, shown on
// the button and sent by queuing the key-function task.
//
// Thread rules: window thread only (the main window hands the worker's refreshes over).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "features/keys/key_page_rules.h"
#include "features/keys/raw_key_event.h"
#include "store/key_function.h"
#include "ui/pages/macro_selector.h"
#include "ui/pages/page.h"

namespace DUI {
class MControl;
}

namespace tarnwick::ui {

class DeviceMainDlg;

class ButtonsPage final : public Page, public MacroSelector {
  public:
    explicit ButtonsPage(DeviceMainDlg& window);
    ~ButtonsPage() override;

    void Create() override;
    void Layout(int w, int h, double vertical_scale) override;
    bool OnMessage(int id, int code, std::intptr_t value) override;
    void ApplyTexts() override;
    void Refresh(DevicePage page) override;
    void DescriptionLoaded() override;
    void CloseTransient() override;

    // MacroSelector: the macro selector follows the macro page's list.
    void ClearMacros() override;
    void AddMacro(const std::string& shown_name, std::int32_t macro_id) override;
    void DeleteMacroAt(int index) override;
    void SetMacroText(int index, const std::string& shown_name) override;
    void SelectMacroAt(int index) override;

    // Fills the page from the store: first button selected, descriptions, selectors.
    void RefreshKeyPage();
    // Shows the selected button's stored function in the selectors; closes both panels.
    void ShowKeyFunction();
    // Fills the macro selector with the macros of the store (display names, macro ids).
    void FillMacroSelector();

    int selected_key_code() const { return selected_key_; }
    // The key the key field captured last: virtual-key code (0: none) and name.
    int captured_code() const { return captured_code_; }
    const std::string& captured_name() const { return captured_name_; }

  private:
    // Construction and layout.
    void CreateFunctionArea(DUI::MControl* inner);
    void CreateKeyPanel(DUI::MControl* inner);
    void CreateRepeatPanel(DUI::MControl* inner);
    void LayoutFunctionArea(int left, int top, int right, double scale);
    void LayoutPanels(int left, int top);
    // Room for the labels left of the selectors, from the longest label in the current language.
    int SelectorLabelWidth() const;
    void FillSelectors();
    void FillButtons();

    // Showing.
    void SelectButton(int index);
    void ShowSelectors(const KeyFunction* row);
    void SetDescription(int key_code, const std::string& text);
    std::string DefaultDescription(int key_code) const;
    void SetShown(std::initializer_list<int> ids, bool shown);
    void HidePanels();

    // Assignments.
    bool RefuseProtected();
    void AssignFromSelector(int id);
    void OpenKeyPanel();
    void ApplyKeyPanel();
    void OnKeyFieldFocus(bool gained);
    void OnKeyEvent(const keys::RawKeyEvent& event);
    void OpenRepeatPanel();
    void BoundRepeatField(int id);
    void ApplyRepeatPanel();
    void Disable();
    void ResetSelected();
    void ResetAll();
    bool Ask(int caption, int text);
    void Notice(int caption, const std::string& text);
    KeyFunction NewRow(int group, int value, int value2, const std::string& description) const;
    // Saves the row and shows its description when the store took it; false when it did not.
    bool Save(const KeyFunction& row);
    // Queues the key-function task and shows the save tip.
    void ApplyChange();
    // Whether the mouse can hold the macro as one upload (the worker refuses it otherwise).
    ProfileId ActiveProfile();
    void EndKeyCapture();

    DeviceMainDlg& window_;
    int selected_key_ = 0;
    int captured_code_ = 0;
    std::string captured_name_;
    bool filled_ = false;     // refreshed from the store at least once
    bool capturing_ = false;  // the key field holds a key capture
};

}  // namespace tarnwick::ui
