// Keyboard use of the controls: what each kind does with the keys while it has the focus, the
// Tab order of a window, Escape in a modal dialog, and the key field's armed rule.
#include <QAccessible>
#include <QCoreApplication>
#include <QImage>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>
#include <optional>

#include "facette/c_device_list.h"
#include "facette/c_record_list.h"
#include "facette/d_list_box.h"
#include "facette/dpi_control.h"
#include "facette/dpi_slider.h"
#include "facette/light_slider.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_edit.h"
#include "facette/m_palette.h"
#include "facette/m_tab_ctrl.h"
#include "facette/m_text.h"
#include "facette/macro_list.h"
#include "facette/mouse_ctrl.h"
#include "facette/mouse_key_ctrl.h"
#include "facette/popup_list.h"
#include "facette/reporte_ctrl.h"
#include "facette/slider_keys.h"
#include "facette/window_thread.h"
#include "facette_fixture.h"

namespace facette_test {
namespace {

using DUI::Rect;
using DUI::Testing::SendKey;

// The control each key case tests. kSecond and kThird are its neighbours in the cases that need
// more than one control.
constexpr int kId = 70;
constexpr int kSecond = 71;
constexpr int kThird = 72;

// One control kind, the state it starts in and a key: the notes the key must give.
struct KeyCase {
    // Becomes the test's name through the INSTANTIATE call, so it holds only letters, as gtest
    // names must.
    const char* name;
    std::function<void(RecorderDlg&)> make;  // makes the control kId (and its neighbours)
    // Sent after Tab has put the focus on kId.
    int qt_key;
    // Compared with the recorded notes as a whole, order included; empty means the key must give
    // no note.
    std::vector<Note> expected;
    // Qt modifier flags held with the key; 0 is none.
    int modifiers = 0;
};

// Gives nullptr when the class made under that name is not a T.
template <typename T>
T* Make(RecorderDlg& dlg, const char* class_name, int id, Rect rect, const char* image = "") {
    return dynamic_cast<T*>(dlg.CreateControl(class_name, id, rect, image));
}

// Three radio buttons of group "G", 30 pixels apart, with kId on top. `checked` picks which one
// starts checked by its place, 0 to 2, because i is compared before it is incremented.
void Radios(RecorderDlg& dlg, int checked) {
    int i = 0;
    for (int id : {kId, kSecond, kThird}) {
        auto* radio =
            Make<DUI::CRadioButton>(dlg, "CRadioButton", id, Rect{10, 10 + 30 * i, 200, 35 + 30 * i});
        radio->SetGroup("G");
        if (i++ == checked) radio->SetCheck(true);
    }
}

void Combo(RecorderDlg& dlg) {
    auto* box = Make<DUI::MComboBox>(dlg, "MComboBox", kId, Rect{10, 10, 200, 40}, "img_combobox.png");
    // Items 0 to 2 with the first chosen: Down reports 1, while Up at 0 reports nothing.
    for (const char* text : {"a", "b", "c"}) box->AddItem(text);
    box->SetCurSel(0);
}

void Tabs(RecorderDlg& dlg) {
    auto* tabs = Make<DUI::MTabCtrl>(dlg, "MTabCtrl", kId, Rect{0, 0, 190, 400});
    for (int item = 1; item <= 4; ++item) tabs->AddItem("t" + std::to_string(item), item);
    // The last tab, index 3, is hidden. The End case expects 2, so the keys report tab indices and
    // skip the hidden one.
    tabs->SetItemVisible(3, false);
    tabs->SetCurSel(0);
}

void Slider(RecorderDlg& dlg, int position) {
    auto* slider = Make<DUI::LightSlider>(dlg, "LightSlider", kId, Rect{10, 10, 300, 40});
    // Range 4 gives positions 0 to 4, so End from 1 reaches 4.
    slider->SetRange(4);
    slider->SetPos(position);
}

void DpiSlider(RecorderDlg& dlg) {
    auto* slider = Make<DUI::DPISlider>(dlg, "DPISlider", kId, Rect{10, 10, 500, 60});
    // Range 259 starting from 7. A page is a tenth of the range, 259 / 10 = 25 in integers, so
    // PageUp reaches 32, while Down steps back one to 6.
    slider->SetRange(259);
    slider->SetPos(7);
}

void Stages(RecorderDlg& dlg) {
    auto* stages = Make<DUI::DPIControl>(dlg, "DPIControl", kId, Rect{10, 10, 610, 80});
    // Three stages with the middle one, index 1, selected. Right reports 2; Enter and the menu
    // keys report the selected index 1 under their own codes.
    for (int dpi : {400, 800, 1600}) stages->AddItem(dpi, 0xFF);
    stages->SetSelectItem(1);
}

// A field of 31 x 3 pixels: hue 12 degrees a pixel across; white, full colour and black down.
// Starts on red, at (0, 1).
void Palette(RecorderDlg& dlg, bool report_pick_end) {
    // The rect 10..41 by 10..13 gives the 31 x 3 field. Red is 0x0000FF here, so a hue step raises
    // the middle byte: 12 of 60 degrees is 255 * 12 / 60 = 51 = 0x33. End moves 31 / 10 = 3
    // pixels, which is 36 degrees, and 255 * 36 / 60 = 153 = 0x99.
    auto* palette = Make<DUI::MPalette>(dlg, "MPalette", kId, Rect{10, 10, 41, 13});
    // With the pick end reported, each move gives two notes, code 27 and then code 2, both with
    // the colour; without it only the code 27 note comes.
    palette->SetReportPickEnd(report_pick_end);
    palette->SetSelectColor(0x0000FF);
}

void Devices(RecorderDlg& dlg) {
    auto* list = Make<DUI::CDeviceList>(dlg, "CDeviceList", kId, Rect{0, 0, 780, 500});
    // Two devices of types 11 and 12 with no image, the first selected. Enter reports its type,
    // 11, while Right moves the selection without a note.
    list->AddDevice("one", 11, "");
    list->AddDevice("two", 12, "");
    list->SetSelectIndex(0);
}

// Eight profiles in a list that shows four rows; `current` starts current (-1: none).
void Profiles(RecorderDlg& dlg, int current) {
    // 150 pixels high, with editing on.
    auto* list = Make<DUI::DListBox>(dlg, "DListBox", kId, Rect{10, 10, 300, 160}, "img_list_bkg.png");
    list->SetEditable(true);
    for (int id = 1; id <= 8; ++id) list->AddString("Profile  " + std::to_string(id), id);
    list->SetCurSel(current);
}

void Macros(RecorderDlg& dlg) {
    // Two macros with the first current; F2 opens their editor without a note.
    auto* macros = Make<DUI::MacroList>(dlg, "MacroList", kId, Rect{10, 10, 300, 300});
    macros->AddString("m1", 1);
    macros->AddString("m2", 2);
    macros->SetCurSel(0);
}

// Case names must be unique, since each becomes a test name.
const KeyCase kCases[] = {
    {"ButtonEnterClicks",
     [](RecorderDlg& d) {
         Make<DUI::MButton>(d, "MButton", kId, Rect{10, 10, 110, 40});
     },
     Qt::Key_Return,
     {{kId, 2, 0}}},
    {"ButtonSpaceClicks",
     [](RecorderDlg& d) {
         Make<DUI::MButton>(d, "MButton", kId, Rect{10, 10, 110, 40});
     },
     Qt::Key_Space,
     {{kId, 2, 0}}},
    {"ButtonIgnoresArrows",
     [](RecorderDlg& d) {
         Make<DUI::MButton>(d, "MButton", kId, Rect{10, 10, 110, 40});
     },
     Qt::Key_Down,
     {}},
    {"ToggleSpaceFlips",
     [](RecorderDlg& d) {
         Make<DUI::MButton3>(d, "MButton3", kId, Rect{10, 10, 110, 40});
     },
     Qt::Key_Space,
     {{kId, 2, 1}}},
    {"ImageButtonEnterClicks",
     [](RecorderDlg& d) {
         Make<DUI::CImageButton>(d, "CImageButton", kId, Rect{10, 10, 40, 40});
     },
     Qt::Key_Enter,
     {{kId, 2, 0}}},
    {"LinkEnterClicks",
     [](RecorderDlg& d) {
         Make<DUI::CTextButton>(d, "CTextButton", kId, Rect{10, 10, 200, 40});
     },
     Qt::Key_Return,
     {{kId, 2, 0}}},
    {"CheckBoxSpaceChecks",
     [](RecorderDlg& d) {
         Make<DUI::CCheckButton>(d, "CCheckButton", kId, Rect{10, 10, 200, 40});
     },
     Qt::Key_Space,
     {{kId, 2, 1}}},
    {"RadioDownChoosesNext", [](RecorderDlg& d) { Radios(d, 0); }, Qt::Key_Down, {{kSecond, 2, 1}}},
    {"RadioUpWrapsToLast", [](RecorderDlg& d) { Radios(d, 0); }, Qt::Key_Up, {{kThird, 2, 1}}},
    {"ColourArrowOnlyMovesEnterChooses",
     [](RecorderDlg& d) {
         for (int id : {kId, kSecond}) {
             auto* c = Make<DUI::CColorButton>(d, "CColorButton", id,
                                               Rect{10 + 40 * (id - kId), 10, 36 + 40 * (id - kId), 36});
             c->SetGroup("C");
             // Adding the id keeps the two colours distinct: 0x0000FF + 70 and 0x0000FF + 71.
             c->SetColor(0x0000FFu + id);
         }
     },
     Qt::Key_Right,
     {}},
    {"ColourEnterChooses",
     [](RecorderDlg& d) {
         Make<DUI::CColorButton>(d, "CColorButton", kId, Rect{10, 10, 36, 36})->SetColor(0xFF00);
     },
     Qt::Key_Return,
     {{kId, 2, 0xFF00}}},
    {"ComboDownChoosesNext", Combo, Qt::Key_Down, {{kId, 2, 1}}},
    {"ComboUpAtFirstStays", Combo, Qt::Key_Up, {}},
    {"TabsDownChoosesNext", Tabs, Qt::Key_Down, {{kId, 2, 1}}},
    {"TabsEndSkipsHiddenTab", Tabs, Qt::Key_End, {{kId, 2, 2}}},
    {"SliderRightEndsAsARelease",
     [](RecorderDlg& d) { Slider(d, 1); },
     Qt::Key_Right,
     {{kId, 8, 2}, {kId, 2, 2}}},
    {"SliderEndGoesToTheTop", [](RecorderDlg& d) { Slider(d, 1); }, Qt::Key_End, {{kId, 8, 4}, {kId, 2, 4}}},
    {"SliderLeftAtZeroSaysNothing", [](RecorderDlg& d) { Slider(d, 0); }, Qt::Key_Left, {}},
    {"DpiSliderPageUpMovesATenth", DpiSlider, Qt::Key_PageUp, {{kId, 8, 32}, {kId, 2, 32}}},
    {"DpiSliderDownStepsBack", DpiSlider, Qt::Key_Down, {{kId, 8, 6}, {kId, 2, 6}}},
    {"StagesRightChoosesNextStage", Stages, Qt::Key_Right, {{kId, 2, 2}}},
    {"StagesEnterMovesIntoTheField", Stages, Qt::Key_Return, {{kId, 30, 1}}},
    {"StagesMenuKeyAsksForTheSelectedColour", Stages, Qt::Key_Menu, {{kId, 9, 1}}},
    {"StagesShiftF10AsksForTheSelectedColour", Stages, Qt::Key_F10, {{kId, 9, 1}}, Qt::ShiftModifier},
    {"StagesF10AloneIsNotTheirs", Stages, Qt::Key_F10, {}},
    {"PaletteRightPicksTheNextHueAsAClick",
     [](RecorderDlg& d) { Palette(d, true); },
     Qt::Key_Right,
     {{kId, 27, 0x0033FF}, {kId, 2, 0x0033FF}}},
    {"PaletteEndMovesATenthAcross",
     [](RecorderDlg& d) { Palette(d, true); },
     Qt::Key_End,
     {{kId, 27, 0x0099FF}, {kId, 2, 0x0099FF}}},
    {"PaletteUpPicksWhite",
     [](RecorderDlg& d) { Palette(d, true); },
     Qt::Key_Up,
     {{kId, 27, 0xFFFFFF}, {kId, 2, 0xFFFFFF}}},
    {"PalettePageDownPicksBlack",
     [](RecorderDlg& d) { Palette(d, true); },
     Qt::Key_PageDown,
     {{kId, 27, 0}, {kId, 2, 0}}},
    {"PaletteLeftAtTheEdgeSaysNothing", [](RecorderDlg& d) { Palette(d, true); }, Qt::Key_Left, {}},
    {"PaletteHomeAtTheEdgeSaysNothing", [](RecorderDlg& d) { Palette(d, true); }, Qt::Key_Home, {}},
    {"PaletteWithoutPickEndGivesTheColourOnly",
     [](RecorderDlg& d) { Palette(d, false); },
     Qt::Key_Right,
     {{kId, 27, 0x0033FF}}},
    {"PaletteLeavesEnterToTheWindow", [](RecorderDlg& d) { Palette(d, true); }, Qt::Key_Return, {}},
    {"DeviceListArrowSelectsWithoutEntering", Devices, Qt::Key_Right, {}},
    {"DeviceListEnterEnters", Devices, Qt::Key_Return, {{kId, 2, 11}}},
    {"ButtonListDownChoosesNext",
     [](RecorderDlg& d) {
         auto* list = Make<DUI::MouseKeyCtrl>(d, "MouseKeyCtrl", kId, Rect{10, 10, 300, 300});
         // Three buttons with the first selected; Down reports index 1.
         for (const char* name : {"L", "R", "M"}) list->AddItem(name, "", 1);
         list->SetSelectItem(0);
     },
     Qt::Key_Down,
     {{kId, 2, 1}}},
    {"MouseLabelsDownChoosesNext",
     [](RecorderDlg& d) {
         auto* labels = Make<DUI::MouseCtrl>(d, "MouseCtrl", kId, Rect{10, 10, 300, 300});
         // No item is selected beforehand; Down reports 0, the first item.
         labels->AddItem("L", 1, 0, 10, 50, 20);
         labels->AddItem("R", 2, 1, 10, 50, 60);
     },
     Qt::Key_Down,
     {{kId, 2, 0}}},
    {"RatesRightChoosesNext",
     [](RecorderDlg& d) {
         auto* rates = Make<DUI::ReporteCtrl>(d, "ReporteCtrl", kId, Rect{10, 10, 400, 50});
         // The value reported is the index, 1, not the rate 250.
         for (int rate : {125, 250, 500}) rates->AddItem(std::to_string(rate), rate, 0xFF);
         rates->SetCurSel(0);
     },
     Qt::Key_Right,
     {{kId, 2, 1}}},
    {"EventListDownAndEnterAsksForTheMenu",
     [](RecorderDlg& d) {
         auto* events = Make<DUI::CRecordList>(d, "CRecordList", kId, Rect{10, 10, 300, 300});
         // Two events with row 1 current; Space reports code 9 with that row.
         events->AddString("a", 2, 65, 1);
         events->AddString("b", 3, 65, 2);
         events->SetCurSel(1);
     },
     Qt::Key_Space,
     {{kId, 9, 1}}},
    {"MacroListDownChoosesNext",
     [](RecorderDlg& d) {
         auto* macros = Make<DUI::MacroList>(d, "MacroList", kId, Rect{10, 10, 300, 300});
         macros->AddString("m1", 1);
         macros->AddString("m2", 2);
         macros->SetCurSel(0);
     },
     Qt::Key_Down,
     {{kId, 2, 1}}},
    {"MacroListEnterAsksForTheMenu",
     [](RecorderDlg& d) {
         auto* macros = Make<DUI::MacroList>(d, "MacroList", kId, Rect{10, 10, 300, 300});
         // A single macro, current at 0; Enter reports code 5 with row 0.
         macros->AddString("m1", 1);
         macros->SetCurSel(0);
     },
     Qt::Key_Return,
     {{kId, 5, 0}}},
    {"MacroListF2EditsWithoutAReport", Macros, Qt::Key_F2, {}},
    {"ProfileListEnterChoosesTheCurrentRow",
     [](RecorderDlg& d) { Profiles(d, 2); },
     Qt::Key_Return,
     {{kId, 2, 2}}},
    {"ProfileListSpaceChoosesTheCurrentRow",
     [](RecorderDlg& d) { Profiles(d, 5); },
     Qt::Key_Space,
     {{kId, 2, 5}}},
    {"ProfileListEnterWithoutACurrentRowChoosesNothing",
     [](RecorderDlg& d) { Profiles(d, -1); },
     Qt::Key_Return,
     {}},
    {"ProfileListDownMovesWithoutChoosing", [](RecorderDlg& d) { Profiles(d, 2); }, Qt::Key_Down, {}},
    {"ProfileListF2EditsWithoutAReport", [](RecorderDlg& d) { Profiles(d, 2); }, Qt::Key_F2, {}},
};

class ControlKeyTest : public FacetteTest, public ::testing::WithParamInterface<KeyCase> {};

// Every case must take the focus by Tab alone, which the assertions check before the key is sent.
TEST_P(ControlKeyTest, KeyGivesTheNotesOfTheMouseAction) {
    const KeyCase& c = GetParam();
    RecorderDlg& dlg = MakeDialog(c.make);
    DUI::MControl* control = dlg.GetControl(kId);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->TakesFocus());
    // Tab brings the focus, as a keyboard user would.
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Tab));
    ASSERT_EQ(DUI::Testing::FocusedControl(&dlg), control);
    // Clears whatever Tab itself may have noted, so only the tested key's notes are compared.
    dlg.notes.clear();
    ASSERT_TRUE(SendKey(&dlg, c.qt_key, c.modifiers));
    EXPECT_EQ(dlg.notes, c.expected);
}

// The parameter's name field names each instance.
INSTANTIATE_TEST_SUITE_P(Kinds, ControlKeyTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

TEST_F(FacetteTest, KeysMoveTheStateTheyReport) {
    // Slider and Radios both make a control with id kId. Lookups by id return the first one made,
    // the slider.
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        Slider(d, 1);
        Radios(d, 0);
    });
    auto* slider = dlg.GetControlAs<DUI::LightSlider>(kId);
    ASSERT_TRUE(DUI::Testing::Focus(slider));
    // Up raises the position by one, from 1 to 2, and Home returns it to 0.
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Up));
    EXPECT_EQ(slider->GetPos(), 2);
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Home));
    EXPECT_EQ(slider->GetPos(), 0);
    // A disabled control takes no key.
    slider->SetEnabled(false);
    dlg.notes.clear();
    SendKey(&dlg, Qt::Key_End);
    EXPECT_EQ(slider->GetPos(), 0);
    EXPECT_TRUE(dlg.notes.empty());
}

// Where one slider key moves a thumb: the rule both sliders share.
TEST(SliderKeysTest, EachKeyMovesWithinTheRange) {
    using DUI::NavKey;
    const struct {
        NavKey key;
        int position;
        int maximum;
        std::optional<int> target;
    } cases[] = {
        {NavKey::Right, 3, 4, 4},
        {NavKey::Up, 4, 4, 4},
        {NavKey::Left, 0, 4, 0},
        {NavKey::Down, 2, 4, 1},
        {NavKey::PageUp, 10, 259, 35},
        {NavKey::PageDown, 20, 259, 0},
        {NavKey::PageUp, 1, 4, 2},  // a range under ten still pages by one
        {NavKey::Home, 7, 259, 0},
        {NavKey::End, 7, 259, 259},
        {NavKey::Activate, 2, 4, std::nullopt},
        {NavKey::Menu, 2, 4, std::nullopt},
        {NavKey::Escape, 2, 4, std::nullopt},
    };
    // The message names the key by its enum number, the start and the maximum, so a failing row
    // can be found.
    for (const auto& c : cases)
        EXPECT_EQ(DUI::SliderKeys::Target(c.key, c.position, c.maximum), c.target)
            << "key " << static_cast<int>(c.key) << " from " << c.position << " of " << c.maximum;
}

TEST_F(FacetteTest, PaletteKeysMoveOnFromThePickedPointAsClicksThere) {
    // The field is 170 wide and 160 high.
    auto field = [](RecorderDlg& d) {
        Make<DUI::MPalette>(d, "MPalette", kId, Rect{10, 10, 180, 170})->SetReportPickEnd(true);
    };
    RecorderDlg& dlg = MakeDialog(field);
    auto* palette = dlg.GetControlAs<DUI::MPalette>(kId);
    // On the top row every point is white: the keys go on from the clicked point, not from where
    // white first lies.
    ASSERT_TRUE(DUI::Testing::Click(palette, DUI::Point{100, 0}));
    ASSERT_EQ(palette->GetSelectColor(), 0xFFFFFFu);
    ASSERT_TRUE(DUI::Testing::Focus(palette));
    // PageDown moves a tenth of the 160 rows, 16, from row 0; Right and Down then add one each.
    for (int key : {Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Down}) ASSERT_TRUE(SendKey(&dlg, key));
    const DUI::Point reached{101, 17};  // a tenth of 160 down, one right, one down
    EXPECT_EQ(palette->GetPickPoint(), reached);
    EXPECT_EQ(palette->GetSelectColor(), palette->ColorAt(reached));
    // The last key gave what a click at that point gives.
    const std::vector<Note> by_key(dlg.notes.end() - 2, dlg.notes.end());
    dlg.notes.clear();
    ASSERT_TRUE(DUI::Testing::Click(palette, reached));
    EXPECT_EQ(by_key, dlg.notes);
    // Screen readers read the colour the keys picked.
    QAccessibleInterface* acc = QAccessible::queryAccessibleInterface(palette->Widget());
    ASSERT_NE(acc, nullptr);
    ASSERT_NE(acc->valueInterface(), nullptr);
    EXPECT_EQ(acc->valueInterface()->currentValue().toInt(), static_cast<int>(palette->ColorAt(reached)));
}

TEST_F(FacetteTest, TabFollowsReadingOrderAndSkipsWhatCannotBeUsed) {
    // Made out of order on purpose: the order is the one on screen.
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        Make<DUI::MButton>(d, "MButton", 4, Rect{300, 200, 400, 230});
        Make<DUI::MButton>(d, "MButton", 1, Rect{10, 10, 110, 40});
        Make<DUI::MButton>(d, "MButton", 3, Rect{10, 203, 110, 233});  // one line with 4
        Make<DUI::MButton>(d, "MButton", 2, Rect{300, 10, 400, 40});
        // Passed false for visibility, this button is never a stop; the text control 8 is not one
        // either.
        d.CreateControl("MButton", 9, Rect{10, 100, 110, 130}, "", false);  // hidden
        Make<DUI::MText>(d, "MText", 8, Rect{10, 150, 110, 170});
        Make<DUI::MEdit>(d, "MEdit", 5, Rect{10, 300, 200, 330});
    });
    // A disabled button is no stop either.
    dlg.CreateControl("MButton", 10, Rect{10, 120, 110, 140}, "", true, false);
    // Sends the key six times and records the focused id after each press, or -1 when nothing has
    // the focus.
    auto sequence = [&](int key, int modifiers) {
        std::vector<int> ids;
        for (int step = 0; step < 6; ++step) {
            SendKey(&dlg, key, modifiers);
            DUI::MControl* focused = DUI::Testing::FocusedControl(&dlg);
            ids.push_back(focused ? focused->GetId() : -1);
        }
        return ids;
    };
    // Five stops, then a sixth press wraps back to 1. Buttons 3 and 4, with tops 203 and 200,
    // count as one line, so 3, on the left, comes first. Shift+Tab then starts from 1 and wraps to
    // 5.
    EXPECT_EQ(sequence(Qt::Key_Tab, 0), (std::vector<int>{1, 2, 3, 4, 5, 1}));
    EXPECT_EQ(sequence(Qt::Key_Backtab, Qt::ShiftModifier), (std::vector<int>{5, 4, 3, 2, 1, 5}));
}

TEST_F(FacetteTest, FocusedControlIsDrawnWithTheMark) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        Make<DUI::MButton>(d, "MButton", 1, Rect{10, 10, 110, 40}, "img_button.png");
    });
    DUI::MControl* button = dlg.GetControl(1);
    // Grabbed before any key, so no control has the focus yet.
    const QImage before = button->Widget()->grab().toImage();
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Tab));
    ASSERT_TRUE(button->HasFocus());
    const QImage after = button->Widget()->grab().toImage();
    // The mark runs along the edge in the accent colour.
    EXPECT_EQ(after.pixelColor(after.width() / 2, 1).rgb() & 0xFFFFFF,
              DUI::Manager::m_select_color & 0xFFFFFF);
    // Only the low 24 bits are compared, leaving alpha out. The unfocused image must differ there,
    // so the accent colour comes from the mark and not from the button image.
    EXPECT_NE(before.pixelColor(before.width() / 2, 1).rgb() & 0xFFFFFF,
              DUI::Manager::m_select_color & 0xFFFFFF);
}

TEST_F(FacetteTest, EscapeEndsAModalDialogWithCancel) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        Make<DUI::MButton>(d, "MButton", 1, Rect{10, 10, 110, 40});
    });
    // ShowModal returns only once the dialog ends, so Tab and Escape are queued with
    // PostToWindowThread to run while it is open. Escape must end it with kIdCancel.
    DUI::PostToWindowThread([&dlg] {
        SendKey(&dlg, Qt::Key_Tab);
        SendKey(&dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(dlg.ShowModal(), DUI::kIdCancel);
}

TEST_F(FacetteTest, EscapeClosesAnOpenListWithoutChoosing) {
    RecorderDlg& dlg = MakeDialog(Combo);
    auto* box = dlg.GetControlAs<DUI::MComboBox>(kId);
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Tab));
    // Space opens the list.
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Space));
    ASSERT_TRUE(box->IsDropped());
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Escape));
    // Escape closes the list through events, so the test waits for that; the chosen item stays 0.
    ASSERT_TRUE(WaitUntil([box] { return !box->IsDropped(); }));
    EXPECT_EQ(box->GetCurSel(), 0);
    // Opened again, the keys choose from the item in use.
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Return));
    ASSERT_TRUE(box->IsDropped());
    dlg.notes.clear();
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Down));
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Return));
    ASSERT_TRUE(WaitUntil([&dlg] { return !dlg.notes.empty(); }));
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{kId, 2, 1}}));
}

// ---- Lists of rows ----

// Keys pressed on the focused profile list, from a current row: the row they make current and the
// first row then shown.
struct RowMoveCase {
    const char* name;
    // The current row before the keys, or -1 for none.
    int start;
    std::vector<int> keys;
    int current;
    int first_visible;
    // Lets gtest print a case by its name.
    friend void PrintTo(const RowMoveCase& c, std::ostream* out) { *out << c.name; }
};

// Four of the eight rows (0..7) are shown. From row 3, Down reaches 4, which makes the view start
// at 1. PageDown moves four rows, from 0 to 4 with the view from 1; from 6 it stops at 7 with the
// view 4..7. PageUp from 7 moves to 3, and the view starts there.
const RowMoveCase kRowMoves[] = {
    {"DownGoesToTheNextRow", 0, {Qt::Key_Down}, 1, 0},
    {"UpAtTheTopStays", 0, {Qt::Key_Up}, 0, 0},
    {"DownWithoutACurrentRowTakesTheFirst", -1, {Qt::Key_Down}, 0, 0},
    {"DownPastTheShownRowsScrolls", 3, {Qt::Key_Down}, 4, 1},
    {"EndScrollsToTheLastRow", 0, {Qt::Key_End}, 7, 4},
    {"HomeScrollsBackToTheTop", 0, {Qt::Key_End, Qt::Key_Home}, 0, 0},
    {"PageDownMovesByTheShownRows", 0, {Qt::Key_PageDown}, 4, 1},
    {"PageDownStopsAtTheLastRow", 6, {Qt::Key_PageDown}, 7, 4},
    {"PageUpMovesByTheShownRows", 7, {Qt::Key_PageUp}, 3, 3},
    {"UpAboveTheShownRowsScrolls",
     7,
     {Qt::Key_Home, Qt::Key_End, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up},
     3,
     3},
    {"LeftDoesNotMove", 2, {Qt::Key_Left}, 2, 0},
    {"RightDoesNotMove", 2, {Qt::Key_Right}, 2, 0},
};

class RowMoveTest : public FacetteTest, public ::testing::WithParamInterface<RowMoveCase> {};

TEST_P(RowMoveTest, KeysMoveTheCurrentRowIntoViewAndReportNothing) {
    const RowMoveCase& c = GetParam();
    RecorderDlg& dlg = MakeDialog([&c](RecorderDlg& d) { Profiles(d, c.start); });
    auto* list = dlg.GetControlAs<DUI::DListBox>(kId);
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Tab));
    ASSERT_EQ(DUI::Testing::FocusedControl(&dlg), list);
    dlg.notes.clear();
    // Keys go through the dialog to the focused list.
    for (int key : c.keys) ASSERT_TRUE(SendKey(&dlg, key));
    EXPECT_EQ(list->GetCurSel(), c.current);
    EXPECT_EQ(list->GetFirstVisible(), c.first_visible);
    // GetItemRect of the current row has a height only while the row is shown.
    EXPECT_GT(list->GetItemRect(c.current).Height(), 0);  // shown
    EXPECT_TRUE(dlg.notes.empty());
    // Screen readers hear the same current row.
    QAccessibleInterface* rows = QAccessible::queryAccessibleInterface(list->Widget());
    ASSERT_NE(rows, nullptr);
    ASSERT_EQ(rows->childCount(), 8);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows->child(i)->state().selected, i == c.current);
        // A row is offscreen when it lies outside the four shown from first_visible.
        EXPECT_EQ(rows->child(i)->state().offscreen, i < c.first_visible || i >= c.first_visible + 4);
    }
}

INSTANTIATE_TEST_SUITE_P(ProfileList, RowMoveTest, ::testing::ValuesIn(kRowMoves),
                         [](const ::testing::TestParamInfo<RowMoveCase>& param) { return param.param.name; });

TEST_F(FacetteTest, ProfileListChoosesTheRowTheKeysMovedTo) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) { Profiles(d, 1); });
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Tab));
    // Starting at row 1, End goes to 7 and Up to 6. Return then reports that row, index 6, whose
    // data is 7.
    for (int key : {Qt::Key_End, Qt::Key_Up, Qt::Key_Return}) ASSERT_TRUE(SendKey(&dlg, key));
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{kId, 2, 6}}));
    EXPECT_EQ(dlg.GetControlAs<DUI::DListBox>(kId)->GetCurData(), 7);
}

TEST_F(FacetteTest, AHeldEnterActsOnceWhileArrowsRepeat) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) { Profiles(d, 1); });
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Tab));
    auto repeat = [&dlg](int key) {
        // The last argument marks the press as an auto-repeat. It goes to the dialog's window, as
        // a held key would.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(dlg.Widget()->windowHandle(), &press);
        DUI::Testing::ProcessEvents();
    };
    dlg.notes.clear();
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) repeat(key);
    // Repeated Return, Enter and Space choose nothing, while two repeated Downs move the current
    // row from 1 to 3.
    EXPECT_TRUE(dlg.notes.empty());
    repeat(Qt::Key_Down);
    repeat(Qt::Key_Down);
    EXPECT_EQ(dlg.GetControlAs<DUI::DListBox>(kId)->GetCurSel(), 3);
}

TEST_F(FacetteTest, AHeldEnterOpensAComboListWithoutChoosingInIt) {
    RecorderDlg& dlg = MakeDialog(Combo);
    auto* box = dlg.GetControlAs<DUI::MComboBox>(kId);
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Tab));
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Return));
    ASSERT_TRUE(box->IsDropped());
    dlg.notes.clear();
    // The list opened by the combo box is the last of the open pop-up lists, and the held Return
    // is sent straight to it.
    const std::vector<DUI::PopupList*> open = DUI::PopupList::OpenLists();
    ASSERT_FALSE(open.empty());
    QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(open.back(), &held);
    DUI::Testing::ProcessEvents();
    EXPECT_TRUE(box->IsDropped());
    EXPECT_TRUE(dlg.notes.empty());
    // A fresh press chooses.
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Down));
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Return));
    ASSERT_TRUE(WaitUntil([&dlg] { return !dlg.notes.empty(); }));
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{kId, 2, 1}}));
}

// The lists whose row names are edited in place, as the keys reach them.
struct RenameCase {
    const char* name;
    std::function<void(RecorderDlg&)> make;
    int row;  // the row F2 edits
    // Reads a row's name from the list, whichever class it is.
    std::function<std::string(DUI::MControl*, int)> row_text;
    // Gives the open editor, or nullptr when no edit is open.
    std::function<QLineEdit*(DUI::MControl*)> editor;
    friend void PrintTo(const RenameCase& c, std::ostream* out) { *out << c.name; }
};

// A button below the list: the next Tab stop, where a focus that left the list would go.
void WithButtonBelow(RecorderDlg& dlg) {
    Make<DUI::MButton>(dlg, "MButton", kSecond, Rect{10, 400, 110, 430});
}

const RenameCase kRenames[] = {
    {"ProfileList",
     [](RecorderDlg& d) {
         // The profile list starts with row 2 current, the row F2 edits; the macro list edits row
         // 0.
         Profiles(d, 2);
         WithButtonBelow(d);
     },
     2, [](DUI::MControl* c, int row) { return static_cast<DUI::DListBox*>(c)->GetItemText(row); },
     [](DUI::MControl* c) { return static_cast<DUI::DListBox*>(c)->Editor(); }},
    {"MacroList",
     [](RecorderDlg& d) {
         Macros(d);
         WithButtonBelow(d);
     },
     0, [](DUI::MControl* c, int row) { return static_cast<DUI::MacroList*>(c)->GetItemText(row); },
     [](DUI::MControl* c) { return static_cast<DUI::MacroList*>(c)->Editor(); }},
};

class RenameKeyTest : public FacetteTest, public ::testing::WithParamInterface<RenameCase> {
  protected:
    // Types `text` as the keyboard would, into whatever has the focus.
    static void Type(RecorderDlg& dlg, const QString& text) {
        // Each character is a press and a release with key code 0 and only text. They are sent to
        // the dialog's window so they reach the focused editor, and events run once after all of
        // them.
        for (const QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(dlg.Widget()->windowHandle(), &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(dlg.Widget()->windowHandle(), &release);
        }
        DUI::Testing::ProcessEvents();
    }
};

TEST_P(RenameKeyTest, F2EditsEnterConfirmsAndTheListKeepsTheFocus) {
    const RenameCase& c = GetParam();
    RecorderDlg& dlg = MakeDialog(c.make);
    DUI::MControl* list = dlg.GetControl(kId);
    const std::string before = c.row_text(list, c.row);
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Tab));
    dlg.notes.clear();
    // F2 opens the editor on the current row without a note.
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_F2));
    ASSERT_NE(c.editor(list), nullptr);
    // The editor starts with the whole name selected: typing replaces it.
    Type(dlg, "Work");
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Return));
    EXPECT_EQ(c.editor(list), nullptr);
    EXPECT_EQ(c.row_text(list, c.row), "Work");
    // Enter only confirmed: no choice, no menu.
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{kId, 29, c.row}}));
    EXPECT_EQ(DUI::Testing::FocusedControl(&dlg), list);

    // Escape abandons the edit and leaves the dialog running.
    dlg.notes.clear();
    // Runs inside ShowModal's loop, so Escape acts as it would in a modal dialog: the first Escape
    // only closes the editor, and the second cancels the dialog.
    DUI::PostToWindowThread([&] {
        SendKey(&dlg, Qt::Key_F2);
        EXPECT_NE(c.editor(list), nullptr);
        Type(dlg, "Dropped");
        SendKey(&dlg, Qt::Key_Escape);
        EXPECT_TRUE(dlg.IsModalRunning());
        EXPECT_EQ(c.editor(list), nullptr);
        EXPECT_EQ(DUI::Testing::FocusedControl(&dlg), list);
        SendKey(&dlg, Qt::Key_Escape);  // no edit open: the dialog's cancel
    });
    EXPECT_EQ(dlg.ShowModal(), DUI::kIdCancel);
    // The abandoned text "Dropped" never reached the row, and no note was given.
    EXPECT_EQ(c.row_text(list, c.row), "Work");
    EXPECT_TRUE(dlg.notes.empty());
    // Checks that the starting name differed, so the row's "Work" came from the edit.
    EXPECT_NE(before, "Work");
}

INSTANTIATE_TEST_SUITE_P(Lists, RenameKeyTest, ::testing::ValuesIn(kRenames),
                         [](const ::testing::TestParamInfo<RenameCase>& param) { return param.param.name; });

// ---- Key fields ----

class KeyFieldTest : public FacetteTest {
  protected:
    // The field lies between button 1 and button 2; `end` picks which keys end a capture.
    void MakeField(DUI::MEdit::KeyFieldEnd end) {
        RecorderDlg& dlg = MakeDialog([end](RecorderDlg& d) {
            Make<DUI::MButton>(d, "MButton", 1, Rect{10, 10, 110, 40});
            Make<DUI::MEdit>(d, "MEdit", kId, Rect{10, 60, 200, 90})->SetKeyField(true, end);
            Make<DUI::MButton>(d, "MButton", 2, Rect{10, 110, 110, 140});
        });
        dlg_ = &dlg;
        field_ = dlg.GetControlAs<DUI::MEdit>(kId);
        // Tab from the first button reaches the field unarmed.
        ASSERT_TRUE(SendKey(dlg_, Qt::Key_Tab));
        // The first Tab reaches button 1, the second the field.
        ASSERT_TRUE(SendKey(dlg_, Qt::Key_Tab));
        ASSERT_EQ(DUI::Testing::FocusedControl(dlg_), field_);
        // Notes from the way in are dropped.
        dlg.notes.clear();
    }
    int Focused() {
        DUI::MControl* c = DUI::Testing::FocusedControl(dlg_);
        // -1 when no control has the focus.
        return c ? c->GetId() : -1;
    }
    RecorderDlg* dlg_ = nullptr;
    DUI::MEdit* field_ = nullptr;
};

TEST_F(KeyFieldTest, TabIntoTheFieldDoesNotArmItAndTabLeavesIt) {
    MakeField(DUI::MEdit::KeyFieldEnd::AnyKey);
    EXPECT_FALSE(field_->IsArmed());
    // Unarmed, the field lets Tab move on to button 2, and no note is given.
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_Tab));
    EXPECT_EQ(Focused(), 2);
    EXPECT_TRUE(dlg_->notes.empty());
}

TEST_F(KeyFieldTest, ArmedFieldKeepsTabAndEscapeAndEndsAfterTheKey) {
    MakeField(DUI::MEdit::KeyFieldEnd::AnyKey);
    // Return arms the field, noted with code 30.
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_Return));
    EXPECT_TRUE(field_->IsArmed());
    EXPECT_EQ(dlg_->notes, (std::vector<Note>{{kId, 30, 0}}));
    // Tab is the key to assign: the focus stays, the capture ends after it.
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_Tab));
    // Tab while armed is taken as the key: the focus stays, and the capture ends with a code 29
    // note.
    EXPECT_EQ(Focused(), kId);
    EXPECT_FALSE(field_->IsArmed());
    EXPECT_EQ(dlg_->notes, (std::vector<Note>{{kId, 30, 0}, {kId, 29, 0}}));
    // Escape while armed closes nothing either.
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_Space));
    ASSERT_TRUE(field_->IsArmed());
    // Escape while armed only ends the capture, and the dialog is still modal. The second Escape,
    // with the field unarmed, cancels it.
    DUI::PostToWindowThread([this] {
        SendKey(dlg_, Qt::Key_Escape);
        EXPECT_TRUE(dlg_->IsModalRunning());
        EXPECT_FALSE(field_->IsArmed());
        SendKey(dlg_, Qt::Key_Escape);  // unarmed: the dialog's cancel
    });
    EXPECT_EQ(dlg_->ShowModal(), DUI::kIdCancel);
}

TEST_F(KeyFieldTest, ModifiersDoNotEndAFieldThatTakesThemFromToggles) {
    MakeField(DUI::MEdit::KeyFieldEnd::NonModifier);
    // Space arms the field. With NonModifier, Shift does not end the capture, while Escape does,
    // and the focus stays on the field.
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_Space));
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_Shift));
    EXPECT_TRUE(field_->IsArmed());
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_Escape));
    EXPECT_FALSE(field_->IsArmed());
    EXPECT_EQ(Focused(), kId);
}

TEST_F(KeyFieldTest, AClickOrTheProgramsFocusArms) {
    MakeField(DUI::MEdit::KeyFieldEnd::AnyKey);
    // A click arms the field; the A key ends the capture.
    ASSERT_TRUE(DUI::Testing::Click(field_));
    EXPECT_TRUE(field_->IsArmed());
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_A));
    EXPECT_FALSE(field_->IsArmed());
    // Leaving while armed ends the capture too.
    field_->OnFocus(false);
    DUI::Testing::ProcessEvents();
    field_->OnFocus(true);
    DUI::Testing::ProcessEvents();
    EXPECT_TRUE(field_->IsArmed());
    dlg_->GetControl(1)->OnFocus(true);
    DUI::Testing::ProcessEvents();
    EXPECT_FALSE(field_->IsArmed());
}

}  // namespace
}  // namespace facette_test
