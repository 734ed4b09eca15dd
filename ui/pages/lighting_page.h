// LightingPage: the lighting page of the main window (container 54). It shows the active
// profile's lighting modes in the mode box and, for the chosen mode, the groups its feature bits
// ask for: brightness, speed, the seven colour slots and the colour picker (presets, palette,
// preview, R/G/B fields). Every change is stored under the active profile, then task 8 sends it;
// the reset button asks first and queues task 17.
//
// Thread rules: window thread only (the engine's refreshes reach it through the main window).
#pragma once

#include <cstdint>
#include <optional>

#include "features/lighting/lighting_rules.h"
#include "store/light_record.h"
#include "ui/pages/page.h"

namespace tarnwick::ui {

class DeviceMainDlg;

class LightingPage final : public Page {
  public:
    explicit LightingPage(DeviceMainDlg& window) : window_(window) {}

    void Create() override;
    void Layout(int w, int h, double vertical_scale) override;
    bool OnMessage(int id, int code, std::intptr_t value) override;
    void ApplyTexts() override;
    void Refresh(DevicePage page) override;
    void CloseTransient() override;

    // Fills the mode box from the active profile's rows and shows the active mode.
    void FillLightPage();
    // Shows the mode chosen in the mode box and makes it the profile's active mode; false (the
    // page unchanged) when the profile has no row for it.
    bool ApplyLightMode();
    // A colour chosen on the page: preview, the current mode's row, task 8.
    void ApplyLightColour(std::uint32_t colour);

    int current_mode() const { return current_mode_; }
    std::int32_t current_features() const { return features_; }

  private:
    ProfileId Profile() const;
    bool CurrentRow(LightRecord& row) const;
    void StoreAndSend(const LightRecord& row);
    void ShowGroups(const LightRecord& row);
    void PlaceBackground();
    void OnSlider(int id, int code, int value);
    void OnField(int id);
    void OnPalette(int code);
    void OnReset();
    void ShowColourParts(std::uint32_t colour);
    void ShowPreview(std::uint32_t colour);
    lighting::SlotColours SlotColours() const;
    std::optional<int> CheckedSlot() const;
    void UncheckPresets();

    DeviceMainDlg& window_;
    int current_mode_ = -1;
    std::int32_t features_ = 0;
    double scale_ = 1.0;
    bool filled_ = false;
};

}  // namespace tarnwick::ui
