// Notifications reach OnMessage with the control id, the right code and value.
#include <Qt>
#include <string>

#include "facette/c_device_list.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_edit.h"
#include "facette/number_edit.h"
#include "facette/m_palette.h"
#include "facette/m_tab_ctrl.h"
#include "facette_fixture.h"

namespace facette_test {
namespace {

using DUI::Rect;
using DUI::Testing::Click;

// Clicks each class twice and compares both reports. The plain buttons report 0 both times.
// MButton3 and CCheckButton report 1 and then 0, while CRadioButton reports 1 both times.
TEST_F(FacetteTest, ClicksReportCodeTwo) {
    struct Case {
        const char* class_name;
        std::vector<std::intptr_t> values;  // of two clicks in a row
    } cases[] = {
        {"MButton", {0, 0}},     {"MButton2", {0, 0}}, {"CImageButton", {0, 0}}, {"CTextButton", {0, 0}},
        {"CIconButton", {0, 0}}, {"MButton3", {1, 0}}, {"CCheckButton", {1, 0}}, {"CRadioButton", {1, 1}},
    };
    for (const Case& c : cases) {
        // A new dialog for each class keeps one case's notes out of the next.
        RecorderDlg& dlg = MakeDialog();
        DUI::MControl* control =
            dlg.CreateControl(c.class_name, 38, Rect{100, 100, 200, 140}, "img_button.png");
        ASSERT_TRUE(Click(control)) << c.class_name;
        ASSERT_TRUE(Click(control)) << c.class_name;
        const std::vector<Note> expected = {{38, DUI::kNotifyClick, c.values[0]},
                                            {38, DUI::kNotifyClick, c.values[1]}};
        EXPECT_EQ(dlg.notes, expected) << c.class_name;
    }
}

TEST_F(FacetteTest, HiddenOrDisabledControlsTakeNoClicks) {
    RecorderDlg& dlg = MakeDialog();
    // The fifth argument false leaves this button hidden. For the next one the sixth argument
    // false leaves it disabled.
    DUI::MControl* hidden = dlg.CreateControl("MButton", 1, Rect{0, 60, 100, 100}, "", false);
    DUI::MControl* disabled = dlg.CreateControl("MButton", 2, Rect{0, 120, 100, 160}, "", true, false);
    // Click returns false when the control takes no click, and no note is recorded.
    EXPECT_FALSE(Click(hidden));
    EXPECT_FALSE(Click(disabled));
    disabled->SetEnabled(true);
    // Once enabled the button takes the click, so the only note is from id 2.
    EXPECT_TRUE(Click(disabled));
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{2, DUI::kNotifyClick, 0}}));
}

TEST_F(FacetteTest, ComboChoiceReportsPositionAndSelects) {
    RecorderDlg& dlg = MakeDialog();
    auto* combo = dynamic_cast<DUI::MComboBox*>(
        dlg.CreateControl("MComboBox", 120, Rect{50, 50, 250, 82}, "img_combobox.png"));
    // Items 1 to 6 carry data equal to their text, one more than their position. Choosing position
    // 2 therefore means data 3 and text "3".
    for (int n = 1; n <= 6; ++n) combo->AddItem(std::to_string(n), n);
    combo->SetCurSel(5);
    EXPECT_TRUE(dlg.notes.empty());  // selecting by program reports nothing
    // The report carries the position 2, not the data 3.
    ASSERT_TRUE(DUI::Testing::ChooseComboItem(combo, 2));
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{120, DUI::kNotifyClick, 2}}));
    EXPECT_EQ(combo->GetCurSel(), 2);
    EXPECT_EQ(combo->GetCurData(), 3);
    EXPECT_EQ(DUI::Testing::ShownText(combo), "3");
    EXPECT_FALSE(combo->IsDropped());
}

TEST_F(FacetteTest, ComboDataLookups) {
    RecorderDlg& dlg = MakeDialog();
    auto* combo = dynamic_cast<DUI::MComboBox*>(dlg.CreateControl("MComboBox2", 73, Rect{50, 50, 250, 82}));
    // With no items there is no selection, and GetCurData gives -1.
    EXPECT_EQ(combo->GetCurData(), -1);
    combo->AddItem("Left", 0x10);
    combo->AddItem("Right", 0x20);
    // SelectData looks items up by data value: 0x20 selects position 1. An unknown value returns
    // false and leaves the selection as it was.
    EXPECT_TRUE(combo->SelectData(0x20));
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_FALSE(combo->SelectData(0x99));
    EXPECT_EQ(combo->GetCurSel(), 1);
    EXPECT_TRUE(combo->SetItemText(1, "Right button"));
    // The title follows the text of the selected item, so renaming item 1 changes it.
    EXPECT_EQ(combo->GetTitle(), "Right button");
    // An index past the two items returns false.
    EXPECT_FALSE(combo->SetItemText(5, "x"));
    combo->DeleteAllItems();
    EXPECT_EQ(combo->GetCurSel(), -1);
    // An empty list opens nothing.
    EXPECT_FALSE(DUI::Testing::ChooseComboItem(combo, 0));
    EXPECT_TRUE(dlg.notes.empty());
}

TEST_F(FacetteTest, DismissedComboReportsNothing) {
    RecorderDlg& dlg = MakeDialog();
    auto* combo = dynamic_cast<DUI::MComboBox*>(dlg.CreateControl("MComboBox", 145, Rect{50, 50, 250, 82}));
    combo->AddItem("a", 1);
    // A click only opens the popup; opening it is not reported.
    ASSERT_TRUE(Click(combo));
    EXPECT_TRUE(combo->IsDropped());
    DUI::Testing::DismissPopups();
    EXPECT_FALSE(combo->IsDropped());
    EXPECT_TRUE(dlg.notes.empty());
}

TEST_F(FacetteTest, TabChoiceShowsItsContainerAndReportsPosition) {
    RecorderDlg& dlg = MakeDialog();
    auto* tabs = dynamic_cast<DUI::MTabCtrl*>(
        dlg.CreateControl("MTabCtrl", 48, Rect{0, 50, 190, 500}, "img_tabitem_bkg.png"));
    // The three layouts share one rectangle. AddItem's last argument links each tab to one of
    // these layout ids, and its second argument is the id GetItemId returns.
    DUI::MControl* home = dlg.CreateControl("MTabLayout", 49, Rect{200, 50, 800, 550});
    DUI::MControl* keys = dlg.CreateControl("MTabLayout", 50, Rect{200, 50, 800, 550});
    DUI::MControl* light = dlg.CreateControl("MTabLayout", 54, Rect{200, 50, 800, 550});
    tabs->AddItem("Home", 1, "icon/tab_home.png", 49);
    tabs->AddItem("Keys", 2, "icon/tab_key.png", 50);
    tabs->AddItem("Light", 5, "icon/tab_light.png", 54);
    // Selecting tab 0 shows the Home layout (49) and hides the others.
    tabs->SetCurSel(0);
    EXPECT_TRUE(home->IsShown());
    EXPECT_FALSE(keys->IsShown());

    // A hidden tab takes no room: the third item moves up into the second row.
    tabs->SetItemVisible(1, false);
    // With item 1 hidden, item 2 has its top at 60, which the click below aims at.
    const DUI::Rect light_rect = tabs->GetItemRect(2);
    EXPECT_EQ(light_rect.top, 60);
    // A point 30 pixels below item 2's top lies on it. The report value 2 is its position counting
    // the hidden item, and its id is 5.
    ASSERT_TRUE(Click(tabs, DUI::Point{50, light_rect.top + 30}));
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{48, DUI::kNotifyClick, 2}}));
    EXPECT_EQ(tabs->GetItemId(tabs->GetCurSel()), 5);
    // The chosen tab shows its linked layout 54 and hides the other two.
    EXPECT_TRUE(light->IsShown());
    EXPECT_FALSE(home->IsShown());
    EXPECT_FALSE(keys->IsShown());
}

TEST_F(FacetteTest, EditReportsTypingFocusAndCommit) {
    RecorderDlg& dlg = MakeDialog();
    auto* edit =
        dynamic_cast<DUI::MEdit*>(dlg.CreateControl("MEdit", 37, Rect{240, 120, 300, 145}, "img_edit.png"));
    edit->SetTitle("255");
    EXPECT_TRUE(dlg.notes.empty());  // text set by the program is not reported

    // Gaining focus is reported with value 0.
    ASSERT_TRUE(DUI::Testing::Focus(edit));
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{37, DUI::kNotifyFocusGained, 0}}));
    // Selecting all makes the typing replace "255". The notes are cleared so that only the
    // typing's reports remain.
    edit->SelectAll();
    dlg.notes.clear();
    // One text-changed report per typed character: two for "30".
    ASSERT_TRUE(DUI::Testing::TypeText(edit, "30"));
    EXPECT_EQ(dlg.notes,
              (std::vector<Note>{{37, DUI::kNotifyTextChanged, 0}, {37, DUI::kNotifyTextChanged, 0}}));
    EXPECT_EQ(edit->GetTitle(), "30");

    dlg.notes.clear();
    // Return commits with an edit-done report. Losing focus afterward commits again with a second
    // one.
    DUI::Testing::PressKey(edit, Qt::Key_Return);
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{37, DUI::kNotifyEditDone, 0}}));
    dlg.notes.clear();
    DUI::Testing::Unfocus(edit);
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{37, DUI::kNotifyEditDone, 0}}));
}

TEST_F(FacetteTest, EditLimitsAndDigits) {
    RecorderDlg& dlg = MakeDialog();
    auto* delay = dynamic_cast<DUI::MEdit*>(dlg.CreateControl("MEdit", 178, Rect{0, 100, 100, 125}));
    // With a 5-character limit and digits only, "12a345678" drops the 'a' and keeps the first five
    // digits, "12345".
    delay->SetLimitText(5);
    delay->SetNumberOnly(true);
    DUI::Testing::TypeText(delay, "12a345678");
    EXPECT_EQ(delay->GetTitle(), "12345");
    auto* number =
        dynamic_cast<DUI::NumberEdit*>(dlg.CreateControl("NumberEdit", 139, Rect{0, 140, 100, 165}));
    // The non-digit 'x' is dropped, and GetNumber gives 42.
    DUI::Testing::TypeText(number, "x42");
    EXPECT_EQ(number->GetNumber(), 42);
    // SetNumber also updates the text shown.
    number->SetNumber(7);
    EXPECT_EQ(DUI::Testing::ShownText(number), "7");
}

TEST_F(FacetteTest, PaletteReportsPickedColourAndReachesBlackAndWhite) {
    RecorderDlg& dlg = MakeDialog();
    auto* palette = dynamic_cast<DUI::MPalette*>(dlg.CreateControl("MPalette", 32, Rect{30, 60, 200, 220}));
    // y 159 is the last row of the 160-pixel-high palette; black is reported as value 0.
    ASSERT_TRUE(Click(palette, DUI::Point{0, 159}));
    ASSERT_EQ(dlg.notes.size(), 1u);
    EXPECT_EQ(dlg.notes[0], (Note{32, DUI::kNotifyPaletteChanged, 0}));  // bottom row is black
    EXPECT_EQ(palette->GetSelectColor(), 0u);
    EXPECT_EQ(palette->ColorAt(DUI::Point{80, 0}), 0xFFFFFFu);      // top row is white
    // Row 79 is halfway down. At x 0 its low byte is full, which the comment calls pure red.
    EXPECT_EQ(palette->ColorAt(DUI::Point{0, 79}) & 0xFFu, 0xFFu);  // pure red in the middle
    dlg.notes.clear();
    // A drag gives two reports, one for the press and one for the move to the end point.
    ASSERT_TRUE(DUI::Testing::Drag(palette, DUI::Point{10, 10}, DUI::Point{100, 79}));
    ASSERT_EQ(dlg.notes.size(), 2u);
    EXPECT_EQ(dlg.notes[1].code, DUI::kNotifyPaletteChanged);
    // The second report's value converts back to the selected colour, which is the colour at the
    // drag's end.
    EXPECT_EQ(DUI::ColorRef(dlg.notes[1].value), palette->GetSelectColor());
    EXPECT_EQ(palette->GetSelectColor(), palette->ColorAt(DUI::Point{100, 79}));
}

TEST_F(FacetteTest, DeviceListClickReportsTheDeviceType) {
    RecorderDlg& dlg = MakeDialog();
    auto* list = dynamic_cast<DUI::CDeviceList*>(
        dlg.CreateControl("CDeviceList", 57, Rect{0, 60, 800, 560}, "area_device.png"));
    list->AddDevice("M1", 11, "device/tarnwick_m1.png");
    list->AddDevice("M2", 12, "device/tarnwick_m2.png");
    list->SetDeviceState(12, 1, 1);
    // The second device's card; a positive width checks that it was laid out before clicking
    // inside it.
    const DUI::Rect card = list->GetCardRect(1);
    ASSERT_GT(card.Width(), 0);
    // The click lands 20 pixels inside the card. The report carries the device's number 12, not
    // its position 1.
    ASSERT_TRUE(Click(list, DUI::Point{card.left + 20, card.top + 20}));
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{57, DUI::kNotifyClick, 12}}));
    EXPECT_EQ(list->GetSelectDevice(), 12);
    // Between the cards nothing is hit.
    ASSERT_TRUE(Click(list, DUI::Point{2, 2}));
    EXPECT_EQ(dlg.notes.size(), 1u);
}

}  // namespace
}  // namespace facette_test
