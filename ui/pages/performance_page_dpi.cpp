// PerformancePage: the DPI stages (stage control, slider, stage count, colours, reset).
#include <algorithm>

#include "app/text_ids.h"
#include "base/number_text.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "facette/dpi_control.h"
#include "facette/dpi_slider.h"
#include "facette/m_combo_box.h"
#include "features/dpi/dpi_scale.h"
#include "features/dpi/dpi_stages.h"
#include "store/setting_keys.h"
#include "ui/device_main_dlg.h"
#include "ui/dpi_msg_dlg.h"
#include "ui/engine_host.h"
#include "ui/message_box.h"
#include "ui/mouse_palette_dlg.h"
#include "ui/pages/performance_ids.h"
#include "ui/pages/performance_page.h"

namespace tarnwick::ui {

// Copies every one of the dpi::kShownStageCount stored stage values and colours into the stage
// control, including stages past the shown count. It then selects the stored count and rebuilds
// the visible list. The stored stage index is bounded by dpi::ShownStage against that count, and
// the slider follows that stage's DPI. The count combo must be set before RebuildStageList,
// because the rebuild reads ShownCount.
void PerformancePage::FillDpi() {
    if (!stages_) return;
    for (int s = 0; s < dpi::kShownStageCount; ++s) {
        stages_->SetDPIValue(s, StoredInt(setting::DpiGroupValue(s)));
        stages_->SetDPIColorValue(s, static_cast<DUI::ColorRef>(StoredInt(setting::DpiGroupRgb(s))));
    }
    if (auto* count = window_.GetControlAs<DUI::MComboBox>(kIdStageCount))
        count->SelectData(dpi::BoundStageCount(StoredInt(setting::kDpiCount)));
    RebuildStageList();
    const int selected = dpi::ShownStage(StoredInt(setting::kDpiIndex), ShownCount());
    stages_->SetSelectItem(selected);
    PlaceSlider(stages_->GetDPIValue(selected));
}

int PerformancePage::ShownCount() const {
    auto* count = window_.GetControlAs<DUI::MComboBox>(kIdStageCount);
    // Without the count combo the full dpi::kStageCount is used, so callers always get a count
    // that has passed through BoundStageCount or is the constant.
    return count ? dpi::BoundStageCount(static_cast<int>(count->GetCurData())) : dpi::kStageCount;
}

// Refills the visible items from the store, not from the control's current values, so the store
// must already hold any edit that should survive.
void PerformancePage::RebuildStageList() {
    if (!stages_) return;
    // The selection is read before DeleteAllItems and clamped afterwards: stage 5 selected with
    // the count dropping to 3 becomes stage 2. A selection of -1 stays unselected, which is why
    // callers clear it when they choose the stage themselves.
    const int selected = stages_->GetSelectItem();
    stages_->DeleteAllItems();
    const int count = ShownCount();
    for (int s = 0; s < count; ++s)
        stages_->AddItem(StoredInt(setting::DpiGroupValue(s)),
                         static_cast<DUI::ColorRef>(StoredInt(setting::DpiGroupRgb(s))));
    if (selected >= 0) stages_->SetSelectItem(std::min(selected, count - 1));
}

void PerformancePage::PlaceSlider(int dpi) {
    // The position depends on limits_.sensor_code, so it only matches the sensor once SetDpiLimits
    // has run.
    if (slider_) slider_->SetPos(dpi::PositionOfDpi(limits_.sensor_code, window_.variant(), dpi));
}

void PerformancePage::RememberShown(int count, int selected) {
    // Hands the shown count and selected stage straight to the worker; each caller does this
    // before queueing kWriteDpiStages.
    window_.engine().worker().SetShownStages(count, selected);
}

void PerformancePage::ShowDpiTip(int dpi) {
    if (window_.description().show_dpi_tips() && window_.dpi_tip()) window_.dpi_tip()->ShowDpi(dpi);
}

void PerformancePage::ChooseStage() {
    const int stage = stages_ ? stages_->GetSelectItem() : -1;
    if (stage < 0) return;
    // The index is stored and the slider moved on every click. Only a stage different from the
    // worker's selected_stage updates the worker, queues a write and shows the tips.
    Store(setting::kDpiIndex, stage);
    const int dpi = stages_->GetDPIValue(stage);
    PlaceSlider(dpi);
    if (stage == window_.engine().worker().context().state.selected_stage) return;
    RememberShown(ShownCount(), stage);
    Queue(task::kWriteDpiStages);
    ShowDpiTip(dpi);
    window_.ShowSaveTip();
}

void PerformancePage::OnSliderMoved(int position) {
    const int stage = stages_ ? stages_->GetSelectItem() : -1;
    if (stage < 0) return;
    // Dragging updates the control and the store but queues nothing. The device write happens
    // once, in OnSliderReleased.
    const int dpi = dpi::DpiOfPosition(limits_.sensor_code, window_.variant(), position);
    stages_->SetDPIValue(stage, dpi);
    Store(setting::DpiGroupValue(stage), dpi);
}

void PerformancePage::OnSliderReleased(int position) {
    OnSliderMoved(position);
    Queue(task::kWriteDpiStages);
    window_.ShowSaveTip();
}

void PerformancePage::OnTypedDpi() {
    const int stage = stages_ ? stages_->GetSelectItem() : -1;
    if (stage < 0) return;
    // The typed text is parsed from its leading digits and snapped for the sensor. The snapped
    // value is written back into the edit, so the field shows what is stored.
    const int dpi =
        dpi::SnapTypedDpi(limits_.sensor_code, window_.variant(), ParseLeadingInt(stages_->GetEditText()));
    stages_->SetEditText(DecimalText(dpi));
    stages_->SetDPIValue(stage, dpi);
    PlaceSlider(dpi);
    Store(setting::DpiGroupValue(stage), dpi);
    Queue(task::kWriteDpiStages);
    if (stage != window_.engine().worker().context().state.selected_stage) {
        RememberShown(ShownCount(), stage);
        Queue(task::kWriteDpiStages);
        ShowDpiTip(dpi);
    }
    window_.ShowSaveTip();
}

void PerformancePage::PickColour(int stage) {
    // Stages outside the visible item count are ignored. The palette opens modally, preset to the
    // stage's current colour.
    if (!stages_ || stage < 0 || stage >= stages_->GetItemCount()) return;
    MousePaletteDlg palette;
    palette.SetCurrentColor(stages_->GetDPIColorValue(stage));
    if (!palette.Create(&window_, kPaletteName, DUI::kStyleDialogPopup, 0,
                        DUI::Rect{0, 0, kPaletteWidth, kPaletteHeight}))
        return;
    palette.CenterWindow();
    palette.ShowModal();
    const DUI::ColorRef colour = palette.GetCurrentColor();
    if (colour == 0) return;  // closed without a colour (pure black cannot be told apart)
    stages_->SetDPIColorValue(stage, colour);
    Store(setting::DpiGroupRgb(stage), static_cast<int>(colour));
    // With nothing selected, stage 0's DPI positions the slider.
    PlaceSlider(stages_->GetDPIValue(std::max(0, stages_->GetSelectItem())));
    Queue(task::kWriteDpiColours);
}

void PerformancePage::OnCountChanged() {
    const int count = ShownCount();
    // The same count goes under both kDpiCount and kDpiFlag.
    Store(setting::kDpiCount, count);
    Store(setting::kDpiFlag, count);
    // Clearing the selection first makes RebuildStageList keep none, so the stage chosen below is
    // the only one applied.
    if (stages_) stages_->SetSelectItem(-1);
    RebuildStageList();
    int selected = dpi::StageAfterCountChange(StoredInt(setting::kDpiIndex), count);
    // A negative result from StageAfterCountChange falls back to stage 0; the index is rewritten
    // only when it changed.
    if (selected < 0) selected = 0;
    if (selected != StoredInt(setting::kDpiIndex)) Store(setting::kDpiIndex, selected);
    if (stages_) {
        stages_->SetSelectItem(selected);
        PlaceSlider(stages_->GetDPIValue(selected));
    }
    RememberShown(count, selected);
    Queue(task::kWriteDpiStages);
    window_.ShowSaveTip();
}

void PerformancePage::AskDpiReset() {
    const int answer =
        ShowMessageBox(&window_, window_.Text(text::kResetDpiCaption), window_.Text(text::kResetDpiQuestion),
                       kButtonsQuestion, [this](int number) { return window_.Text(number); });
    // Any answer except cancel queues the restore; the page's values are not changed here.
    if (answer == DUI::kIdCancel) return;
    Queue(task::kRestoreDpi);
    window_.ShowSaveTip();
}

// ---- The engine's calls ----

void PerformancePage::SetDpiLimits(const SensorLimits& limits) {
    // The limits are kept even without a slider, so later PlaceSlider calls use the new sensor
    // code.
    limits_ = limits;
    if (!slider_) return;
    slider_->SetRange(limits.last_position);
    slider_->SetLabels(std::string(limits.min_label), std::string(limits.max_label));
    if (stages_ && stages_->GetSelectItem() >= 0) PlaceSlider(stages_->GetDPIValue(stages_->GetSelectItem()));
}

void PerformancePage::SelectStageCount(int count) {
    // Changes only the shown list; the store is not written.
    if (auto* list = window_.GetControlAs<DUI::MComboBox>(kIdStageCount))
        list->SelectData(dpi::BoundStageCount(count));
    RebuildStageList();
}

void PerformancePage::SelectStage(int stage, int dpi) {
    if (!stages_) return;
    stages_->SetSelectItem(stage);
    PlaceSlider(dpi);
}

void PerformancePage::ShowDpiStages(const DpiStageDisplay& shown) {
    if (!stages_) return;
    for (int s = 0; s < kShownDpiStages; ++s) {
        stages_->SetDPIValue(s, shown.values[s]);
        stages_->SetDPIColorValue(s, static_cast<DUI::ColorRef>(shown.colours[s]));
    }
    if (auto* list = window_.GetControlAs<DUI::MComboBox>(kIdStageCount))
        list->SelectData(dpi::BoundStageCount(shown.count));
    // The selection is cleared before the rebuild and set from the snapshot afterwards. The slider
    // goes to shown.slider_dpi, not to the selected stage's value.
    stages_->SetSelectItem(-1);
    RebuildStageList();
    stages_->SetSelectItem(shown.selected);
    PlaceSlider(shown.slider_dpi);
}

}  // namespace tarnwick::ui
