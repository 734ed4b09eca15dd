// MacroSelector: what the macro page needs of the key page's macro selector, which follows the
// macro list (same items in the same order, same shown names, item data the macro_id). The key
// page implements it; the macro page finds it with DeviceMainDlg::FindPage<MacroSelector>().
// Window thread only.
#pragma once

#include <cstdint>
#include <string>

namespace tarnwick::ui {

class MacroSelector {
  public:
    virtual ~MacroSelector() = default;
    virtual void ClearMacros() = 0;
    virtual void AddMacro(const std::string& shown_name, std::int32_t macro_id) = 0;
    virtual void DeleteMacroAt(int index) = 0;
    virtual void SetMacroText(int index, const std::string& shown_name) = 0;
    virtual void SelectMacroAt(int index) = 0;
};

}  // namespace tarnwick::ui
