// ProfileDlg: the pop-up list of the profiles, opened by the main window's profile button. A
// chosen row switches to its profile; a row's name can be edited in place (the profile is renamed
// at once); the two buttons import into the active profile and export the list's current profile.
// Each choice is posted to the main window as message 1705 (action, profile id) and closes the
// pop-up; so does a click outside it, which after a rename switches to the renamed profile.
//
// On Linux the pop-up is a Qt popup window: it takes the mouse and keyboard while it is open and
// closes when the user clicks outside it. Window thread only.
#pragma once

#include <cstdint>
#include <string>

#include "device/worker/worker_context.h"
#include "facette/m_dialog.h"
#include "store/profile_record.h"

class QObject;

namespace DUI {
class DListBox;
class MControl;
}  // namespace DUI

namespace tarnwick {
class ConfigStore;
}

namespace tarnwick::ui {

inline constexpr char kProfileDlgName[] = "ProfileDlg";

// The pop-up's controls.
inline constexpr int kIdProfileArea = 30;
inline constexpr int kIdProfileList = 31;
inline constexpr int kIdProfileImport = 32;
inline constexpr int kIdProfileExport = 33;

// First parameter of message 1705.
inline constexpr uintptr_t kProfileSwitch = 0;
inline constexpr uintptr_t kProfileImport = 1;
inline constexpr uintptr_t kProfileExport = 2;

class ProfileDlg final : public DUI::MDialog {
  public:
    // `profile` is the one the list starts on (the active one); `font_name` the interface face.
    ProfileDlg(ConfigStore& store, TextSource texts, ProfileId profile, std::string font_name);
    ~ProfileDlg() override;

    // Makes the pop-up over `owner` at `screen_rect` and shows it. `focus_list` gives the list
    // the keyboard focus (the pop-up was opened from the keyboard), so the arrows work at once.
    // Screen readers find the pop-up under `opener` (the profile button), else under `owner`.
    bool Open(DUI::MWindow* owner, const DUI::Rect& screen_rect, bool focus_list = false,
              DUI::MControl* opener = nullptr);

    intptr_t OnWindowMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) override;
    void OnInitDialog() override;
    void InitUI() override;
    void UISize() override;
    bool OnMessage(int id, int code, std::intptr_t value) override;
    int OnNcActivate(bool active) override;
    void OnClose() override;
    // Escape that no edit took closes the pop-up as a click outside does.
    void OnEscape() override;

    // Sets the buttons' texts and the shown names in the current language.
    void ApplyTexts();
    DUI::DListBox* List() const;
    // The profile the pop-up was given, or the one renamed last.
    ProfileId profile() const { return profile_; }
    bool name_changed() const { return name_changed_; }
    // True once the pop-up decided to close (its window goes with the next message round).
    bool closing() const { return closing_; }

  private:
    void FillList();
    void OnRenamed();
    // Posts 1705 (`action`, id) to the owner, after a switch to id when a name was changed.
    void Finish(uintptr_t action, ProfileId profile);
    void CloseNow();
    // The pop-up lost activation or the user clicked outside it.
    void Dismiss();
    void Post(uintptr_t action, ProfileId profile);

    ConfigStore& store_;
    TextSource texts_;
    ProfileId profile_;
    std::string font_name_;
    bool name_changed_ = false;
    bool closing_ = false;
    QObject* outside_click_filter_ = nullptr;
    // The two texts the pop-up carries; not used further.
    std::string text_first_;
    std::string text_second_;
};

}  // namespace tarnwick::ui
