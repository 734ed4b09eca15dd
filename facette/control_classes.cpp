// The control classes known by name. A new class is a file of its own plus one line here.
#include <map>

#include "facette/c_area.h"
#include "facette/c_device_list.h"
#include "facette/c_device_state.h"
#include "facette/c_record_list.h"
#include "facette/control_factory.h"
#include "facette/d_list_box.h"
#include "facette/dpi_control.h"
#include "facette/dpi_slider.h"
#include "facette/light_slider.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_edit.h"
#include "facette/m_palette.h"
#include "facette/m_progress.h"
#include "facette/m_tab_ctrl.h"
#include "facette/m_text.h"
#include "facette/macro_list.h"
#include "facette/mouse_ctrl.h"
#include "facette/mouse_key_ctrl.h"
#include "facette/number_edit.h"
#include "facette/reporte_ctrl.h"

namespace DUI {
namespace {

// Starts the table from a brace list of name and creator pairs; "CHelpButton" gets the same
// creator as "CImageButton", so both names build the same control type.
std::map<std::string, ControlCreator> BuiltinClasses() {
    return {
        {"MText", CreatorOf<MText>()},
        {"MPicture", CreatorOf<MPicture>()},
        {"MButton", CreatorOf<MButton>()},
        {"MButton2", CreatorOf<MButton2>()},
        {"MButton3", CreatorOf<MButton3>()},
        {"CImageButton", CreatorOf<CImageButton>()},
        {"CHelpButton", CreatorOf<CImageButton>()},  // an image button whose tooltip is the help
        {"CTextButton", CreatorOf<CTextButton>()},
        {"CIconButton", CreatorOf<CIconButton>()},
        {"CCheckButton", CreatorOf<CCheckButton>()},
        {"CRadioButton", CreatorOf<CRadioButton>()},
        {"CColorButton", CreatorOf<CColorButton>()},
        {"MEdit", CreatorOf<MEdit>()},
        {"NumberEdit", CreatorOf<NumberEdit>()},
        {"MComboBox", CreatorOf<MComboBox>()},
        {"MComboBox2", CreatorOf<MComboBox2>()},
        {"MTabCtrl", CreatorOf<MTabCtrl>()},
        {"MTabLayout", CreatorOf<MTabLayout>()},
        {"MProgress", CreatorOf<MProgress>()},
        {"MProgress2", CreatorOf<MProgress2>()},
        {"MPalette", CreatorOf<MPalette>()},
        {"CArea", CreatorOf<CArea>()},
        {"CRoundArea", CreatorOf<CRoundArea>()},
        {"CDeviceList", CreatorOf<CDeviceList>()},
        {"CDeviceState", CreatorOf<CDeviceState>()},
        {"BatteryCtrl", CreatorOf<BatteryCtrl>()},
        {"MouseCtrl", CreatorOf<MouseCtrl>()},
        {"MouseKeyCtrl", CreatorOf<MouseKeyCtrl>()},
        {"DPIControl", CreatorOf<DPIControl>()},
        {"DPISlider", CreatorOf<DPISlider>()},
        {"ReporteCtrl", CreatorOf<ReporteCtrl>()},
        {"LightSlider", CreatorOf<LightSlider>()},
        {"MacroList", CreatorOf<MacroList>()},
        {"CRecordList", CreatorOf<CRecordList>()},
        {"DListBox", CreatorOf<DListBox>()},
    };
}

// A function-local static, so the table is built from BuiltinClasses on the first call of any of
// the three functions below, and every later registration, lookup and listing works on that same
// map.
std::map<std::string, ControlCreator>& Classes() {
    static std::map<std::string, ControlCreator> classes = BuiltinClasses();
    return classes;
}

}  // namespace

void RegisterControlClass(const std::string& class_name, ControlCreator creator) {
    // operator[] inserts a missing name or overwrites an existing one, so a page can replace a
    // built-in class's creator as well as add new names.
    Classes()[class_name] = std::move(creator);
}

std::unique_ptr<MControl> CreateControlByClass(const std::string& class_name) {
    auto found = Classes().find(class_name);
    // A name registered with an empty std::function counts as unknown and gives nullptr, rather
    // than calling an empty function, which would throw std::bad_function_call.
    if (found == Classes().end() || !found->second) return nullptr;
    return found->second();
}

std::vector<std::string> RegisteredControlClasses() {
    std::vector<std::string> names;
    // Names come out in std::map order, sorted by string comparison (for example "BatteryCtrl"
    // before "CArea" before "MText"), not in the order BuiltinClasses lists them.
    for (const auto& entry : Classes()) names.push_back(entry.first);
    return names;
}

}  // namespace DUI
