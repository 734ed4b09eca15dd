/*
 * Describes each control for screen readers by its class name and dynamic type: a role from a
 * fixed table, a name, a description, a value text, a checked state and a number. NameOf tries a
 * chain of sources in a fixed order: the explicit accessible name, the control's own label or
 * title, a source name for lists, a text laid out beside it (found by LabelBeside, which scans the
 * owner dialog's controls), the tooltip, and last names taken from the image and class.
 * DescriptionOf calls NameOf so that a tooltip is offered only when it did not already serve as
 * the name. SetNumber and AskItemMenu act through DragTo and ClickAt on the control's own
 * coordinates, not by writing its state.
 */
#include "facette/accessibility/control_traits.h"

#include <QLineEdit>
#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "facette/accessibility/accessibility.h"
#include "facette/accessibility/control_items.h"
#include "facette/accessibility/synthetic_input.h"
#include "facette/c_device_state.h"
#include "facette/dpi_control.h"
#include "facette/dpi_slider.h"
#include "facette/light_slider.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_dialog.h"
#include "facette/m_edit.h"
#include "facette/m_palette.h"
#include "facette/m_progress.h"
#include "facette/m_text.h"

namespace DUI::Accessibility {
namespace {

// One row of the table RoleOf scans: a class name as GetClassName returns it, and the role that
// class gets.
struct ClassRole {
    std::string_view class_name;
    QAccessible::Role role;
};

// Matched by exact string, so a class missing from this table gets QAccessible::Client even if it
// derives from a listed one.
constexpr ClassRole kClassRoles[] = {
    {"MText", QAccessible::StaticText},         {"CDeviceState", QAccessible::StaticText},
    {"MPicture", QAccessible::Graphic},         {"MButton", QAccessible::Button},
    {"MButton2", QAccessible::Button},          {"MButton3", QAccessible::Button},
    {"CImageButton", QAccessible::Button},      {"CHelpButton", QAccessible::Button},
    {"CTextButton", QAccessible::Link},         {"CIconButton", QAccessible::Button},
    {"CCheckButton", QAccessible::CheckBox},    {"CRadioButton", QAccessible::RadioButton},
    {"CColorButton", QAccessible::RadioButton}, {"MEdit", QAccessible::EditableText},
    {"NumberEdit", QAccessible::EditableText},  {"MComboBox", QAccessible::ComboBox},
    {"MComboBox2", QAccessible::ComboBox},      {"MTabCtrl", QAccessible::PageTabList},
    {"MTabLayout", QAccessible::Pane},          {"MProgress", QAccessible::ProgressBar},
    {"MProgress2", QAccessible::ProgressBar},   {"BatteryCtrl", QAccessible::ProgressBar},
    {"MPalette", QAccessible::ColorChooser},    {"CArea", QAccessible::Pane},
    {"CRoundArea", QAccessible::Pane},          {"DListBox", QAccessible::List},
    {"MouseKeyCtrl", QAccessible::List},        {"MouseCtrl", QAccessible::List},
    {"MacroList", QAccessible::List},           {"CRecordList", QAccessible::List},
    {"CDeviceList", QAccessible::List},         {"ReporteCtrl", QAccessible::List},
    {"DPIControl", QAccessible::List},          {"LightSlider", QAccessible::Slider},
    {"DPISlider", QAccessible::Slider},
};

// How far a label may lie from its control, in pixels.
constexpr int kLabelReachLeft = 320;
// Applies to CCheckButton candidates. Text candidates use kLabelReachLeft instead.
constexpr int kChoiceReachLeft = 40;  // a choice labels only the field right after it
// The largest vertical gap, in pixels, between the bottom of a text and the top of the control it
// labels.
constexpr int kLabelReachAbove = 40;
// Lets a label overlap the control's left or top edge by up to this many pixels and still count as
// beside it.
constexpr int kLabelSlack = 4;
// Weight of one pixel of vertical gap when ranking texts above. The horizontal offset is capped
// below it, so a smaller gap always wins whatever the offset.
constexpr int kAboveRank = 10000;

bool IsImageButton(const MControl& control) {
    return control.GetClassName() == "CImageButton" || control.GetClassName() == "CHelpButton";
}

// Controls whose own title is not their name: the title is what they hold (value or entry).
bool TitleIsValue(const MControl& control) {
    // Edits and controls with items hold entered or chosen content, so NameOf skips their title
    // until its last step.
    return dynamic_cast<const MEdit*>(&control) != nullptr || ItemKindOf(control) != nullptr;
}

// Controls named by what lies beside them rather than by a name of their class.
bool TakesLabelBeside(QAccessible::Role role) {
    switch (role) {
        case QAccessible::EditableText:
        case QAccessible::ComboBox:
        case QAccessible::Slider:
        case QAccessible::ProgressBar:
        case QAccessible::CheckBox:
            return true;
        default:
            return false;
    }
}

std::string TitleOf(const MControl& control) {
    // Only MControlFont subclasses carry a title; any other control gives an empty string, which
    // callers read as "no title".
    const auto* font = dynamic_cast<const MControlFont*>(&control);
    return font != nullptr ? font->GetTitle() : std::string();
}

std::string OwnLabel(const MControl& control) {
    const auto* button = dynamic_cast<const MButton*>(&control);
    return button != nullptr ? button->GetLabel() : std::string();
}

// "#RRGGBB" of a COLORREF (0x00BBGGRR).
std::string ColourText(ColorRef colour) {
    // Sized for "#", six hex digits and the terminator; each channel is masked to 0..255, so it
    // prints as exactly two digits.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour & 0xFF, (colour >> 8) & 0xFF,
                  (colour >> 16) & 0xFF);
    return text;
}

std::string SelectedItemName(const MControl& control) {
    const ItemKind* items = ItemKindOf(control);
    if (items == nullptr) return {};
    // Selected may fall outside 0..Count-1 (for example, when nothing is chosen); the bounds check
    // then yields an empty name.
    const int selected = items->Selected(control);
    return selected >= 0 && selected < items->Count(control) ? items->Name(control, selected) : std::string();
}

}  // namespace

QAccessible::Role RoleOf(const MControl& control) {
    // Linear scan in table order; the first equal name decides.
    for (const ClassRole& entry : kClassRoles)
        if (entry.class_name == control.GetClassName()) return entry.role;
    return QAccessible::Client;
}

bool IsOperableRole(QAccessible::Role role) {
    switch (role) {
        case QAccessible::Button:
        case QAccessible::Link:
        case QAccessible::CheckBox:
        case QAccessible::RadioButton:
        case QAccessible::EditableText:
        case QAccessible::ComboBox:
        case QAccessible::PageTab:
        case QAccessible::ListItem:
        case QAccessible::List:
        case QAccessible::Slider:
        case QAccessible::ColorChooser:
            return true;
        default:
            return false;
    }
}

// Candidates are visible MText or CCheckButton siblings in the same area with a non-empty title.
// The nearest one on the left wins; the best one above is used only when none lies on the left.
std::string LabelBeside(const MControl& control) {
    const MDialog* owner = control.GetOwner();
    // Without an owner dialog there are no siblings to search.
    if (owner == nullptr) return {};
    const Rect& at = control.GetRect();
    const MControl* left_best = nullptr;
    const MControl* above_best = nullptr;
    int left_distance = INT_MAX;
    int above_distance = INT_MAX;
    for (const auto& candidate : owner->GetControls()) {
        const MControl& text = *candidate;
        // Skips the control itself, controls in another area and hidden controls.
        if (&text == &control || text.GetArea() != control.GetArea() || !text.IsVisible()) continue;
        // Texts label what follows them; so do the choices a field belongs to ("Fixed delay" [10]).
        if (dynamic_cast<const MText*>(&text) == nullptr &&
            dynamic_cast<const CCheckButton*>(&text) == nullptr)
            continue;
        if (TitleOf(text).empty()) continue;
        const Rect& r = text.GetRect();
        // Spans must overlap strictly; a text whose bottom equals the control's top is not on the
        // same row.
        const bool same_row = r.top < at.bottom && r.bottom > at.top;
        const bool same_column = r.left < at.right && r.right > at.left;
        const bool is_text = dynamic_cast<const MText*>(&text) != nullptr;
        // Example: for a control with left 200, a text ending at 190 is 10 away and qualifies; a
        // check button ending at 150 is 50 away, above 40, and is rejected. r.left < at.left
        // excludes texts that start at or right of the control.
        if (same_row && r.right <= at.left + kLabelSlack && r.left < at.left) {
            // Can be as low as -4 when the label overlaps within kLabelSlack; that still counts as
            // nearest.
            const int distance = at.left - r.right;
            if (distance <= (is_text ? kLabelReachLeft : kChoiceReachLeft) && distance < left_distance) {
                left_distance = distance;
                left_best = &text;
            }
        } else if (is_text && same_column && r.bottom <= at.top + kLabelSlack) {
            // Nearest first; of texts at the same height, the one that starts where the control does.
            const int distance =
                (at.top - r.bottom) * kAboveRank + std::min(std::abs(r.left - at.left), kAboveRank - 1);
            // The reach test uses the raw gap, not the ranked score.
            if (at.top - r.bottom <= kLabelReachAbove && distance < above_distance) {
                above_distance = distance;
                above_best = &text;
            }
        }
    }
    // A left label wins even when a text above is closer.
    const MControl* label = left_best != nullptr ? left_best : above_best;
    return label != nullptr ? TitleOf(*label) : std::string();
}

// Example: an MEdit with no accessible name has no label and its title is skipped. Its role takes
// a label beside it; if there is none, the tooltip is used, then the image and class source names,
// and only then its own title, the typed text.
std::string NameOf(const MControl& control) {
    if (!control.GetAccessibleName().empty()) return control.GetAccessibleName();
    // Image buttons stop here with the image's source name or the tooltip, even if both are empty;
    // they never reach the later steps.
    if (IsImageButton(control)) {
        const std::string name = SourceName(control.GetImage());
        if (!name.empty()) return name;
        return control.GetTooltip();
    }
    const std::string label = OwnLabel(control);
    if (!label.empty()) return label;
    if (!TitleIsValue(control)) {
        const std::string title = TitleOf(control);
        if (!title.empty()) return title;
    }
    // A list's text above it is often the page's caption; the program names its lists itself.
    if (RoleOf(control) == QAccessible::List) {
        const std::string name = SourceName(control.GetClassName());
        if (!name.empty()) return name;
    }
    // A label on the window names a field better than its tooltip, which then explains it.
    if (TakesLabelBeside(RoleOf(control))) {
        const std::string beside = LabelBeside(control);
        if (!beside.empty()) return beside;
    }
    // Reached only when no label beside the control was found, or its role takes none.
    if (!control.GetTooltip().empty()) return control.GetTooltip();
    std::string name = SourceName(control.GetImage());
    if (name.empty()) name = SourceName(control.GetClassName());
    // Colour buttons always name their colour. For example, source name N and colour 0x0000FF give
    // "N #FF0000"; with no source name the result is just "#FF0000".
    if (const auto* swatch = dynamic_cast<const CColorButton*>(&control))
        name = name.empty() ? ColourText(swatch->GetColor()) : name + " " + ColourText(swatch->GetColor());
    if (name.empty() && TitleIsValue(control)) name = TitleOf(control);
    return name;
}

std::string DescriptionOf(const MControl& control) {
    // A text named on its own carries what it shows; otherwise an unused tooltip explains.
    if (!control.GetAccessibleName().empty() && dynamic_cast<const MText*>(&control) != nullptr)
        return TitleOf(control);
    // NameOf is computed again to see whether the tooltip already became the name; in that case
    // the description stays empty, so the tooltip is not read twice.
    if (!control.GetTooltip().empty() && NameOf(control) != control.GetTooltip()) return control.GetTooltip();
    return {};
}

// Checked in order, and the first match returns. A DPIControl reports the DPI number of its
// selected stage and gives empty when none is selected (index below 0).
std::string ValueTextOf(const MControl& control) {
    if (const auto* edit = dynamic_cast<const MEdit*>(&control)) return edit->GetTitle();
    if (const auto* stages = dynamic_cast<const DPIControl*>(&control)) {
        const int selected = stages->GetSelectItem();
        return selected >= 0 ? std::to_string(stages->GetDPIValue(selected)) : std::string();
    }
    if (ItemKindOf(control) != nullptr) return SelectedItemName(control);
    if (auto number = NumberOf(control)) return std::to_string(number->current);
    // A named static text reports its shown title as its value, as DescriptionOf does.
    if (!control.GetAccessibleName().empty()) return TitleOf(control);
    return {};
}

std::optional<bool> CheckedOf(const MControl& control) {
    // The first matching type decides; any other control has no checked state and gives nullopt.
    if (const auto* b = dynamic_cast<const MButton2*>(&control)) return b->GetCheck();
    if (const auto* b = dynamic_cast<const MButton3*>(&control)) return b->GetCheck();
    if (const auto* b = dynamic_cast<const MComboBox2*>(&control)) return b->GetCheck();
    if (const auto* b = dynamic_cast<const CCheckButton*>(&control)) return b->GetCheck();
    if (const auto* b = dynamic_cast<const CColorButton*>(&control)) return b->GetCheck();
    return std::nullopt;
}

// The minimum is 0 in every case. Sliders and the palette are settable, matching the types
// SetNumber handles; progress and battery are read-only. The palette's number is its selected
// colour as an integer, capped at 0xFFFFFF.
std::optional<NumberValue> NumberOf(const MControl& control) {
    if (const auto* s = dynamic_cast<const DPISlider*>(&control))
        return NumberValue{0, s->GetRange(), s->GetPos(), true};
    if (const auto* s = dynamic_cast<const LightSlider*>(&control))
        return NumberValue{0, s->GetRange(), s->GetPos(), true};
    if (const auto* p = dynamic_cast<const MPalette*>(&control))
        return NumberValue{0, 0xFFFFFF, static_cast<int>(p->GetSelectColor()), true};
    if (const auto* p = dynamic_cast<const MProgress*>(&control))
        return NumberValue{0, p->GetRange(), p->GetProgress(), false};
    if (const auto* b = dynamic_cast<const BatteryCtrl*>(&control))
        return NumberValue{0, 100, b->GetBattery(), false};
    return std::nullopt;
}

bool SetNumber(MControl& control, int value) {
    // Points are in the control's own coordinates, with y at its vertical middle, where the thumb
    // is grabbed.
    const Rect local{0, 0, control.GetRect().Width(), control.GetRect().Height()};
    const int middle = local.Height() / 2;
    if (auto* s = dynamic_cast<DPISlider*>(&control)) {
        // Clamped to 0..range, so a value of 150 on a range of 100 drags to 100. The drag starts
        // at the current thumb position so the slider's own mouse handling moves it.
        const int target = std::clamp(value, 0, s->GetRange());
        return DragTo(control, Point{s->XOfPos(s->GetPos()), middle}, Point{s->XOfPos(target), middle});
    }
    if (auto* s = dynamic_cast<LightSlider*>(&control)) {
        const int target = std::clamp(value, 0, s->GetRange());
        return DragTo(control, Point{s->ThumbCentre(s->GetPos()), middle},
                      Point{s->ThumbCentre(target), middle});
    }
    // The clamped value is read as a colour, and the click lands where the palette draws that
    // colour.
    if (auto* p = dynamic_cast<MPalette*>(&control)) {
        const ColorRef colour = static_cast<ColorRef>(std::clamp(value, 0, 0xFFFFFF));
        return ClickAt(control, p->GetColorPoint(colour));
    }
    // Any other control takes no number, so this matches NumberOf's settable flag.
    return false;
}

bool HasItemMenu(const MControl& control) {
    return dynamic_cast<const DPIControl*>(&control) != nullptr;
}

std::string ItemMenuName(const MControl& control) {
    // Empty for controls without an item menu.
    return HasItemMenu(control) ? SourceName("DPIControl.colour") : std::string();
}

// Clicks the centre of the stage's colour bar. For a bar with left 10, right 30, top 5 and bottom
// 15, the click lands at (20, 10). Out-of-range indices return false without clicking.
bool AskItemMenu(MControl& control, int index) {
    auto* stages = dynamic_cast<DPIControl*>(&control);
    if (stages == nullptr || index < 0 || index >= stages->GetItemCount()) return false;
    const Rect bar = stages->GetColorRect(index);
    return ClickAt(control, Point{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2});
}

}  // namespace DUI::Accessibility
