// The key page's selector items per function group (text, stored value), in the order the
// page lists them; the key page and the command-line tool share them. The shown text of an
// item becomes the stored macro_desc. Constant tables; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tarnwick {
class LanguageTable;
}

namespace tarnwick::keys {

struct SelectorItem {
    int value;     // macro_value
    int text = 0;  // language text number, or 0 when `literal` is the text
    const char* literal = nullptr;
};

// Items of group 1 (mouse), 3 (media), 5 (DPI), 6 (special) and 8 (shortcuts); empty for others.
const std::vector<SelectorItem>& SelectorItems(int group);
// The item of `group` with `value`; nothing when the page does not offer it.
std::optional<SelectorItem> FindSelectorItem(int group, int value);
// The item's shown text in the current language.
std::string SelectorItemText(const SelectorItem& item, const LanguageTable& texts);

}  // namespace tarnwick::keys
