/*
 * Gives controls accessible names. A key, either an image file name or a control class name, is
 * looked up in a fixed table, and the table's text number is turned into words by the caller's
 * lookup. InstallAccessibleNames registers that lookup as the accessibility layer's name source,
 * or clears the source when the lookup is empty.
 */
#include "ui/accessible_names.h"

#include <string_view>

#include "app/text_ids.h"
#include "facette/accessibility/accessibility.h"

namespace tarnwick::ui {
namespace {

struct KeyName {
    std::string_view key;
    int number;
};

// Keys are compared exactly, so a control with another image name gets no name; several keys can
// share one text number.
constexpr KeyName kKeyNames[] = {
    {"sysbtn_close.png", text::kNameClose},
    {"btn_close.png", text::kNameClose},
    {"sysbtn_min.png", text::kNameMinimize},
    {"sysbtn_maximize.png", text::kNameMaximize},
    {"sysbtn_restore.png", text::kNameRestoreWindow},
    {"sysbtn_setting.png", text::kNameSettings},
    {"img_btn_pre.png", text::kNamePreviousPage},
    {"img_btn_next.png", text::kNameNextPage},
    {"img_return.png", text::kNameBack},
    {"btn_reset.png", text::kNameResetDefault},
    {"img_recorditem_up.png", text::kNameMoveUp},
    {"img_recorditem_down.png", text::kNameMoveDown},
    {"img_help.png", text::kNameHelp},
    {"MPalette", text::kNameColourField},
    {"CColorButton", text::kNameColourSwatch},
    {"CDeviceList", text::kNameDeviceList},
    {"MouseKeyCtrl", text::kNameButtonList},
    {"MouseCtrl", text::kNameButtonMarkers},
    {"MacroList", text::kNameMacroList},
    {"CRecordList", text::kNameEventList},
    {"DPIControl", text::kNameDpiStages},
    {"DPIControl.item", text::kNameDpiStage},
    {"DPIControl.colour", text::kNameStageColourAction},
    {"ReporteCtrl", text::kNameRateList},
    {"MTabCtrl", text::kNamePageTabs},
    {"DListBox", text::kNameProfileList},
    {"DPISlider", text::kNameDpiSlider},
    {"LightSlider", text::kNameSlider},
    {"BatteryCtrl", text::kNameBattery},
};

}  // namespace

std::string AccessibleNameFor(const std::string& key, const TextLookup& text) {
    if (!text) return {};
    // Linear search, so the first matching entry decides; an unknown key gives an empty name.
    for (const KeyName& entry : kKeyNames)
        if (entry.key == key) return text(entry.number);
    return {};
}

void InstallAccessibleNames(TextLookup text) {
    // An empty lookup removes the name source instead of installing one that would always answer
    // empty.
    if (!text) {
        DUI::Accessibility::SetNameSource(nullptr);
        return;
    }
    DUI::Accessibility::SetNameSource(
        [text = std::move(text)](const std::string& key) { return AccessibleNameFor(key, text); });
}

}  // namespace tarnwick::ui
