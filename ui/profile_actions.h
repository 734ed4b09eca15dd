// ProfileActions: the main window's side of the profiles. The profile button opens the pop-up
// list (ProfileDlg) above it; message 1705 from the pop-up switches to a profile, imports a profile
// file into the active profile or exports a profile, through Qt's open and save dialogs. The file
// format and its value checks live in features/profiles/.
//
// Window thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "store/profile_record.h"

namespace tarnwick::ui {

class DeviceMainDlg;
class ProfileDlg;

class ProfileActions {
  public:
    explicit ProfileActions(DeviceMainDlg& window);
    ~ProfileActions();

    // The profile button: tells the user when the mouse is not linked, else opens the list.
    void OpenProfileList();
    // Message 1705: `action` 0 switches to `profile`, 1 imports into the active profile, 2 exports
    // `profile`.
    void OnProfileMessage(uintptr_t action, ProfileId profile);
    // Texts of an open pop-up in the current language.
    void ApplyTexts();

    // What the import checks against: the sensor of the mouse and its report rate indicator.
    void SetSensor(std::uint16_t sensor_code) { sensor_code_ = sensor_code; }
    void SetHighestRateIndex(int index) { highest_rate_index_ = index; }

    // The open pop-up, or null.
    ProfileDlg* profile_list() const;

  private:
    void ImportProfile();
    void ExportProfile(ProfileId profile);
    // The open (`save` false) or save dialog's chosen path; empty on cancel.
    std::filesystem::path ChooseFile(bool save);
    void Notice(int caption, const std::string& text);
    ProfileId ActiveProfile() const;

    DeviceMainDlg& window_;
    std::unique_ptr<ProfileDlg> list_;
    std::uint16_t sensor_code_ = 0;
    int highest_rate_index_ = 0;
};

}  // namespace tarnwick::ui
