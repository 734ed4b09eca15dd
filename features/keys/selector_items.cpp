/*
 * Defines each group's selector items as function-local static vectors and lets callers look up an
 * item by stored value or resolve its shown text. SelectorItems picks a list by group number,
 * FindSelectorItem scans that list, and SelectorItemText prefers an item's literal over the
 * language table.
 */
#include "features/keys/selector_items.h"

#include "app/language_table.h"
#include "app/text_ids.h"
#include "features/keys/key_function_model.h"

namespace tarnwick::keys {

const std::vector<SelectorItem>& SelectorItems(int group) {
    // Each entry is {stored value, text number}. The list order is the page's order and does not
    // follow the values: right click (3) comes before middle click (2).
    static const std::vector<SelectorItem> kMouse = {
        {1, text::kLeftClick}, {3, text::kRightClick}, {2, text::kMiddleClick}, {5, text::kForward},
        {6, text::kBack},      {4, text::kFireKey},    {7, text::kScrollUp},    {8, text::kScrollDown},
    };
    static const std::vector<SelectorItem> kMedia = {
        {6, text::kVolumeUp},  {7, text::kVolumeDown},    {8, text::kMute},      {1, text::kMediaPlayer},
        {2, text::kPlayPause}, {4, text::kPreviousTrack}, {5, text::kNextTrack}, {3, text::kStopMedia},
    };
    // The DPI up and down entries carry text 0 and a literal, so they read the same in every
    // language.
    static const std::vector<SelectorItem> kDpi = {
        {3, text::kDpiCycle},
        {1, 0, "DPI +"},
        {2, 0, "DPI -"},
    };
    static const std::vector<SelectorItem> kSpecial = {
        {1, text::kLightingSwitch},
        {2, text::kReportRateSwitch},
    };
    static const std::vector<SelectorItem> kShortcuts = {
        {1, text::kBrightnessUp}, {2, text::kBrightnessDown}, {3, text::kCalculator},
        {4, text::kMyComputer},   {5, text::kBrowserHome},    {6, text::kEmail},
        {7, text::kShowDesktop},  {8, text::kSwitchWindows},  {9, text::kCopy},
        {11, text::kCut},         {10, text::kPaste},
    };
    // Any group the switch does not name, the macro group among them, gets this empty list, so
    // FindSelectorItem finds nothing for it.
    static const std::vector<SelectorItem> kNone;
    switch (group) {
        case keygroup::kMouse:
            return kMouse;
        case keygroup::kMedia:
            return kMedia;
        case keygroup::kDpi:
            return kDpi;
        case keygroup::kSpecial:
            return kSpecial;
        case keygroup::kShortcut:
            return kShortcuts;
        default:
            return kNone;
    }
}

// On a repeated value the first item in list order would win; none of the lists here repeats a
// value.
std::optional<SelectorItem> FindSelectorItem(int group, int value) {
    for (const SelectorItem& item : SelectorItems(group)) {
        if (item.value == value) return item;
    }
    return std::nullopt;
}

std::string SelectorItemText(const SelectorItem& item, const LanguageTable& texts) {
    return item.literal != nullptr ? std::string(item.literal) : texts.Text(item.text);
}

}  // namespace tarnwick::keys
