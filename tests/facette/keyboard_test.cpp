// Keyboard use of the controls: what each kind does with the keys while it has the focus, the
// Tab order of a window, Escape in a modal dialog, and the key field's armed rule.
#include <QAccessible>
#include <QCoreApplication>
#include <QImage>
#include <QWidget>
#include <optional>

#include "facette/c_device_list.h"
#include "facette/c_record_list.h"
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
#include "facette/reporte_ctrl.h"
#include "facette/slider_keys.h"
#include "facette/window_thread.h"
#include "facette_fixture.h"

namespace facette_test {
namespace {

using DUI::Rect;
using DUI::Testing::SendKey;

constexpr int kId = 70;
constexpr int kSecond = 71;
constexpr int kThird = 72;

// One control kind, the state it starts in and a key: the notes the key must give.
struct KeyCase {
    const char* name;
    std::function<void(RecorderDlg&)> make;  // makes the control kId (and its neighbours)
    int qt_key;
    std::vector<Note> expected;
    int modifiers = 0;
};

template <typename T>
T* Make(RecorderDlg& dlg, const char* class_name, int id, Rect rect, const char* image = "") {
    return dynamic_cast<T*>(dlg.CreateControl(class_name, id, rect, image));
}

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
    for (const char* text : {"a", "b", "c"}) box->AddItem(text);
    box->SetCurSel(0);
}

void Tabs(RecorderDlg& dlg) {
    auto* tabs = Make<DUI::MTabCtrl>(dlg, "MTabCtrl", kId, Rect{0, 0, 190, 400});
    for (int item = 1; item <= 4; ++item) tabs->AddItem("t" + std::to_string(item), item);
    tabs->SetItemVisible(3, false);
    tabs->SetCurSel(0);
}

void Slider(RecorderDlg& dlg, int position) {
    auto* slider = Make<DUI::LightSlider>(dlg, "LightSlider", kId, Rect{10, 10, 300, 40});
    slider->SetRange(4);
    slider->SetPos(position);
}

void DpiSlider(RecorderDlg& dlg) {
    auto* slider = Make<DUI::DPISlider>(dlg, "DPISlider", kId, Rect{10, 10, 500, 60});
    slider->SetRange(259);
    slider->SetPos(7);
}

void Stages(RecorderDlg& dlg) {
    auto* stages = Make<DUI::DPIControl>(dlg, "DPIControl", kId, Rect{10, 10, 610, 80});
    for (int dpi : {400, 800, 1600}) stages->AddItem(dpi, 0xFF);
    stages->SetSelectItem(1);
}

// A field of 31 x 3 pixels: hue 12 degrees a pixel across; white, full colour and black down.
// Starts on red, at (0, 1).
void Palette(RecorderDlg& dlg, bool report_pick_end) {
    auto* palette = Make<DUI::MPalette>(dlg, "MPalette", kId, Rect{10, 10, 41, 13});
    palette->SetReportPickEnd(report_pick_end);
    palette->SetSelectColor(0x0000FF);
}

void Devices(RecorderDlg& dlg) {
    auto* list = Make<DUI::CDeviceList>(dlg, "CDeviceList", kId, Rect{0, 0, 780, 500});
    list->AddDevice("one", 11, "");
    list->AddDevice("two", 12, "");
    list->SetSelectIndex(0);
}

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
         for (const char* name : {"L", "R", "M"}) list->AddItem(name, "", 1);
         list->SetSelectItem(0);
     },
     Qt::Key_Down,
     {{kId, 2, 1}}},
    {"MouseLabelsDownChoosesNext",
     [](RecorderDlg& d) {
         auto* labels = Make<DUI::MouseCtrl>(d, "MouseCtrl", kId, Rect{10, 10, 300, 300});
         labels->AddItem("L", 1, 0, 10, 50, 20);
         labels->AddItem("R", 2, 1, 10, 50, 60);
     },
     Qt::Key_Down,
     {{kId, 2, 0}}},
    {"RatesRightChoosesNext",
     [](RecorderDlg& d) {
         auto* rates = Make<DUI::ReporteCtrl>(d, "ReporteCtrl", kId, Rect{10, 10, 400, 50});
         for (int rate : {125, 250, 500}) rates->AddItem(std::to_string(rate), rate, 0xFF);
         rates->SetCurSel(0);
     },
     Qt::Key_Right,
     {{kId, 2, 1}}},
    {"EventListDownAndEnterAsksForTheMenu",
     [](RecorderDlg& d) {
         auto* events = Make<DUI::CRecordList>(d, "CRecordList", kId, Rect{10, 10, 300, 300});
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
         macros->AddString("m1", 1);
         macros->SetCurSel(0);
     },
     Qt::Key_Return,
     {{kId, 5, 0}}},
};

class ControlKeyTest : public FacetteTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ControlKeyTest, KeyGivesTheNotesOfTheMouseAction) {
    const KeyCase& c = GetParam();
    RecorderDlg& dlg = MakeDialog(c.make);
    DUI::MControl* control = dlg.GetControl(kId);
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(control->TakesFocus());
    // Tab brings the focus, as a keyboard user would.
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Tab));
    ASSERT_EQ(DUI::Testing::FocusedControl(&dlg), control);
    dlg.notes.clear();
    ASSERT_TRUE(SendKey(&dlg, c.qt_key, c.modifiers));
    EXPECT_EQ(dlg.notes, c.expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ControlKeyTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<KeyCase>& param) { return param.param.name; });

TEST_F(FacetteTest, KeysMoveTheStateTheyReport) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        Slider(d, 1);
        Radios(d, 0);
    });
    auto* slider = dlg.GetControlAs<DUI::LightSlider>(kId);
    ASSERT_TRUE(DUI::Testing::Focus(slider));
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
    for (const auto& c : cases)
        EXPECT_EQ(DUI::SliderKeys::Target(c.key, c.position, c.maximum), c.target)
            << "key " << static_cast<int>(c.key) << " from " << c.position << " of " << c.maximum;
}

TEST_F(FacetteTest, PaletteKeysMoveOnFromThePickedPointAsClicksThere) {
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
        d.CreateControl("MButton", 9, Rect{10, 100, 110, 130}, "", false);  // hidden
        Make<DUI::MText>(d, "MText", 8, Rect{10, 150, 110, 170});
        Make<DUI::MEdit>(d, "MEdit", 5, Rect{10, 300, 200, 330});
    });
    // A disabled button is no stop either.
    dlg.CreateControl("MButton", 10, Rect{10, 120, 110, 140}, "", true, false);
    auto sequence = [&](int key, int modifiers) {
        std::vector<int> ids;
        for (int step = 0; step < 6; ++step) {
            SendKey(&dlg, key, modifiers);
            DUI::MControl* focused = DUI::Testing::FocusedControl(&dlg);
            ids.push_back(focused ? focused->GetId() : -1);
        }
        return ids;
    };
    EXPECT_EQ(sequence(Qt::Key_Tab, 0), (std::vector<int>{1, 2, 3, 4, 5, 1}));
    EXPECT_EQ(sequence(Qt::Key_Backtab, Qt::ShiftModifier), (std::vector<int>{5, 4, 3, 2, 1, 5}));
}

TEST_F(FacetteTest, FocusedControlIsDrawnWithTheMark) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        Make<DUI::MButton>(d, "MButton", 1, Rect{10, 10, 110, 40}, "img_button.png");
    });
    DUI::MControl* button = dlg.GetControl(1);
    const QImage before = button->Widget()->grab().toImage();
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Tab));
    ASSERT_TRUE(button->HasFocus());
    const QImage after = button->Widget()->grab().toImage();
    // The mark runs along the edge in the accent colour.
    EXPECT_EQ(after.pixelColor(after.width() / 2, 1).rgb() & 0xFFFFFF,
              DUI::Manager::m_select_color & 0xFFFFFF);
    EXPECT_NE(before.pixelColor(before.width() / 2, 1).rgb() & 0xFFFFFF,
              DUI::Manager::m_select_color & 0xFFFFFF);
}

TEST_F(FacetteTest, EscapeEndsAModalDialogWithCancel) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        Make<DUI::MButton>(d, "MButton", 1, Rect{10, 10, 110, 40});
    });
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
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Space));
    ASSERT_TRUE(box->IsDropped());
    ASSERT_TRUE(SendKey(&dlg, Qt::Key_Escape));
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

// ---- Key fields ----

class KeyFieldTest : public FacetteTest {
  protected:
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
        ASSERT_TRUE(SendKey(dlg_, Qt::Key_Tab));
        ASSERT_EQ(DUI::Testing::FocusedControl(dlg_), field_);
        dlg.notes.clear();
    }
    int Focused() {
        DUI::MControl* c = DUI::Testing::FocusedControl(dlg_);
        return c ? c->GetId() : -1;
    }
    RecorderDlg* dlg_ = nullptr;
    DUI::MEdit* field_ = nullptr;
};

TEST_F(KeyFieldTest, TabIntoTheFieldDoesNotArmItAndTabLeavesIt) {
    MakeField(DUI::MEdit::KeyFieldEnd::AnyKey);
    EXPECT_FALSE(field_->IsArmed());
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_Tab));
    EXPECT_EQ(Focused(), 2);
    EXPECT_TRUE(dlg_->notes.empty());
}

TEST_F(KeyFieldTest, ArmedFieldKeepsTabAndEscapeAndEndsAfterTheKey) {
    MakeField(DUI::MEdit::KeyFieldEnd::AnyKey);
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_Return));
    EXPECT_TRUE(field_->IsArmed());
    EXPECT_EQ(dlg_->notes, (std::vector<Note>{{kId, 30, 0}}));
    // Tab is the key to assign: the focus stays, the capture ends after it.
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_Tab));
    EXPECT_EQ(Focused(), kId);
    EXPECT_FALSE(field_->IsArmed());
    EXPECT_EQ(dlg_->notes, (std::vector<Note>{{kId, 30, 0}, {kId, 29, 0}}));
    // Escape while armed closes nothing either.
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_Space));
    ASSERT_TRUE(field_->IsArmed());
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
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_Space));
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_Shift));
    EXPECT_TRUE(field_->IsArmed());
    ASSERT_TRUE(SendKey(dlg_, Qt::Key_Escape));
    EXPECT_FALSE(field_->IsArmed());
    EXPECT_EQ(Focused(), kId);
}

TEST_F(KeyFieldTest, AClickOrTheProgramsFocusArms) {
    MakeField(DUI::MEdit::KeyFieldEnd::AnyKey);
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
