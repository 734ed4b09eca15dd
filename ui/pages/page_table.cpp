/*
 * Applies a page's FixedText tables: each text number is looked up in the window's current
 * language and set as a title or tooltip. Ids with no control are skipped.
 */
#include "ui/pages/page_table.h"

#include "facette/m_control.h"
#include "ui/device_main_dlg.h"

namespace tarnwick::ui {

void ApplyTitles(DeviceMainDlg& window, std::span<const FixedText> titles) {
    // A title is set only on a control that is an MControlFont.
    for (const FixedText& fixed : titles)
        if (auto* control = window.GetControlAs<DUI::MControlFont>(fixed.id))
            control->SetTitle(window.Text(fixed.number));
}

void ApplyTooltips(DeviceMainDlg& window, std::span<const FixedText> tooltips) {
    for (const FixedText& fixed : tooltips)
        if (DUI::MControl* control = window.GetControl(fixed.id))
            control->SetTooltip(window.Text(fixed.number));
}

}  // namespace tarnwick::ui
