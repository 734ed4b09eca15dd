// The controls as screen readers see them: roles, names, states, values and actions through Qt's
// accessibility interfaces, and the actions taking the same path as the user's clicks and drags.
#include "facette/accessibility/accessibility.h"

#include <QAccessible>
#include <QLineEdit>
#include <functional>
#include <map>
#include <string>

#include "facette/c_device_list.h"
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
#include "facette/menu_wnd.h"
#include "facette/mouse_key_ctrl.h"
#include "facette/popup_list.h"
#include "facette/reporte_ctrl.h"
#include "facette_fixture.h"
#include "support/accessible_walk.h"

namespace facette_test {
namespace {

using DUI::Rect;

// Looks up Qt's accessible interface for the control's widget. A null control gives null rather
// than calling Widget() on it, so a missing control id shows up as a failed ASSERT_NE in the test.
QAccessibleInterface* Acc(DUI::MControl* control) {
    return control != nullptr ? QAccessible::queryAccessibleInterface(control->Widget()) : nullptr;
}

std::string Name(QAccessibleInterface* acc) {
    return acc != nullptr ? acc->text(QAccessible::Name).toStdString() : std::string("<none>");
}

// Same guard as Name, for any text kind such as Value or Description.
std::string Text(QAccessibleInterface* acc, QAccessible::Text t) {
    return acc != nullptr ? acc->text(t).toStdString() : std::string("<none>");
}

using tarnwick::testing::AccessibleApplication;
using tarnwick::testing::FindAccessibleInTree;
using tarnwick::testing::IsAccessiblePopup;

// Walks the whole accessible tree down from the application root and matches on the QObject behind
// each node. Finding the pop-up this way proves a reader can reach it from the top, which a direct
// queryAccessibleInterface on the widget would not show.
QAccessibleInterface* FindPopup(QWidget* popup) {
    return FindAccessibleInTree(AccessibleApplication(),
                                [popup](QAccessibleInterface* acc) { return acc->object() == popup; });
}

void Press(QAccessibleInterface* acc) {
    ASSERT_NE(acc, nullptr);
    ASSERT_NE(acc->actionInterface(), nullptr);
    acc->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    DUI::Testing::ProcessEvents();
}

// The program's names for what shows no text (the real table lives in the program's ui layer).
class AccessibilityTest : public FacetteTest {
  protected:
    // The source looks each key up in names_ at the moment a name is asked for and gives an empty
    // string for unknown keys. Because it captures this, later edits to names_ inside a test take
    // effect without rebuilding controls.
    void SetUp() override {
        FacetteTest::SetUp();
        DUI::Accessibility::SetNameSource([this](const std::string& key) {
            auto it = names_.find(key);
            return it != names_.end() ? it->second : std::string();
        });
    }
    // The source is cleared before the base teardown because its lambda points into this fixture,
    // which is gone once the test ends.
    void TearDown() override {
        DUI::Accessibility::SetNameSource(nullptr);
        FacetteTest::TearDown();
    }
    // Keys are image file names, control class names, and "Class.item" or "Class.colour" for parts
    // of a list; values are what a reader announces.
    std::map<std::string, std::string> names_ = {
        {"sysbtn_close.png", "Close"}, {"MouseKeyCtrl", "Mouse buttons"}, {"ReporteCtrl", "Report rate"},
        {"DPIControl", "DPI stages"},  {"DPIControl.item", "DPI stage"},  {"MTabCtrl", "Pages"},
        {"MPalette", "Colour"},        {"CColorButton", "Colour"},        {"CDeviceList", "Devices"},
        {"DListBox", "Profiles"},
    };
};

TEST_F(AccessibilityTest, EachKindOfControlHasItsRoleAndAName) {
    // MakeDialog runs the builder to place the controls and returns the dialog, whose notes record
    // each notification the controls send to their owner.
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        // Creates the control and sets its title only when the class derives from MControlFont and
        // a title is given. The cast result is returned, so for other classes it is null.
        auto font = [&](const char* cls, int id, Rect r, const char* title) {
            auto* c = dynamic_cast<DUI::MControlFont*>(d.CreateControl(cls, id, r));
            if (c != nullptr && title != nullptr) c->SetTitle(title);
            return c;
        };
        font("MButton", 1, Rect{0, 0, 100, 30}, "Apply");
        // An image button shows no text. Its image key "sysbtn_close.png" is found in names_,
        // which gives the expected name "Close".
        d.CreateControl("CImageButton", 2, Rect{110, 0, 140, 30}, "sysbtn_close.png");
        font("CCheckButton", 3, Rect{0, 40, 200, 60}, "Angle snapping");
        font("CRadioButton", 4, Rect{0, 70, 200, 90}, "Fixed delay");
        font("MEdit", 5, Rect{210, 70, 300, 90}, "10");  // named by the choice beside it
        font("MText", 6, Rect{0, 100, 120, 120}, "Sleep after");
        // The combo box gets no title. Its name is expected to come from the text on its left
        // ("Sleep after", control 6), while its selected item is its value.
        auto* combo =
            dynamic_cast<DUI::MComboBox*>(d.CreateControl("MComboBox", 7, Rect{130, 100, 300, 120}));
        combo->AddItem("1 min");
        combo->SetCurSel(0);
        auto* media =
            dynamic_cast<DUI::MComboBox2*>(d.CreateControl("MComboBox2", 8, Rect{0, 130, 300, 160}));
        // SetLabel gives this combo box a name of its own, so case 8 expects "Multimedia" rather
        // than a neighbour's text.
        media->SetLabel("Multimedia", 100);
        media->AddItem("Play");
        font("MText", 9, Rect{0, 170, 100, 190}, "DPI");
        d.CreateControl("DPISlider", 10, Rect{0, 195, 300, 215});  // named by the text just above
        d.CreateControl("MPalette", 11, Rect{400, 0, 700, 200});
        d.CreateControl("MouseKeyCtrl", 12, Rect{400, 210, 600, 400});
        d.CreateControl("MTabCtrl", 13, Rect{0, 400, 200, 580});
        // The swatch reads as a radio button. Its name joins the source's "Colour" with the colour
        // written as #RRGGBB, which gives "Colour #0000FF" for the value set below.
        auto* swatch =
            dynamic_cast<DUI::CColorButton*>(d.CreateControl("CColorButton", 14, Rect{620, 210, 650, 240}));
        swatch->SetColor(0x00FF0000);  // COLORREF blue
        // A picture has no title and no entry in names_, so the case table expects role Graphic
        // with an empty name.
        d.CreateControl("MPicture", 15, Rect{700, 300, 750, 350});
        // Of two texts just above a slider, the one aligned with its start names it.
        font("MText", 16, Rect{30, 440, 250, 464}, "Speed");
        // This text starts at x=250, but the slider starts at x=30, so only text 16 ("Speed")
        // lines up with the slider's start.
        font("MText", 17, Rect{250, 440, 470, 464}, "Speed: 2");
        d.CreateControl("LightSlider", 18, Rect{30, 468, 470, 496});
        auto* rates =
            dynamic_cast<DUI::ReporteCtrl*>(d.CreateControl("ReporteCtrl", 19, Rect{500, 440, 790, 480}));
        rates->AddItem("125Hz", 8, 0);
        rates->AddItem("1000Hz", 1, 0);
        // The selection does not name the list. Case 19 expects the source's "Report rate" for the
        // ReporteCtrl key.
        rates->SetCurSel(1);
    });
    // Expected role and name per control id. Ids 9, 16 and 17 are only the texts that name other
    // controls and are not checked themselves.
    struct Case {
        int id;
        QAccessible::Role role;
        const char* name;
    };
    const Case cases[] = {
        {1, QAccessible::Button, "Apply"},
        {2, QAccessible::Button, "Close"},
        {3, QAccessible::CheckBox, "Angle snapping"},
        {4, QAccessible::RadioButton, "Fixed delay"},
        {5, QAccessible::EditableText, "Fixed delay"},
        {6, QAccessible::StaticText, "Sleep after"},
        {7, QAccessible::ComboBox, "Sleep after"},
        {8, QAccessible::ComboBox, "Multimedia"},
        {10, QAccessible::Slider, "DPI"},
        {11, QAccessible::ColorChooser, "Colour"},
        {12, QAccessible::List, "Mouse buttons"},
        {13, QAccessible::PageTabList, "Pages"},
        {14, QAccessible::RadioButton, "Colour #0000FF"},
        {15, QAccessible::Graphic, ""},
        {18, QAccessible::Slider, "Speed"},
        {19, QAccessible::List, "Report rate"},
    };
    // SCOPED_TRACE tags each failure with the control id. Because the loop is in the test body, a
    // failed ASSERT_NE ends the whole test at the first control with no interface.
    for (const Case& c : cases) {
        SCOPED_TRACE("control " + std::to_string(c.id));
        QAccessibleInterface* acc = Acc(dlg.GetControl(c.id));
        ASSERT_NE(acc, nullptr);
        EXPECT_TRUE(acc->isValid());
        EXPECT_EQ(acc->role(), c.role);
        EXPECT_EQ(Name(acc), c.name);
    }
    // What a combo box or an edit field holds is its value, not its name.
    EXPECT_EQ(Text(Acc(dlg.GetControl(7)), QAccessible::Value), "1 min");
    EXPECT_EQ(Text(Acc(dlg.GetControl(5)), QAccessible::Value), "10");
}

TEST_F(AccessibilityTest, NamesComeFromTheOwnNameTheSourceOrTheTooltipInThatOrder) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        // Control 1's key is in names_. Controls 2 and 3 use a key that is not, so the source
        // gives them an empty string.
        d.CreateControl("CImageButton", 1, Rect{0, 0, 30, 30}, "sysbtn_close.png");
        d.CreateControl("CImageButton", 2, Rect{40, 0, 70, 30}, "unknown.png");
        d.CreateControl("CImageButton", 3, Rect{80, 0, 110, 30}, "unknown.png");
        d.CreateControl("MText", 4, Rect{0, 40, 300, 200});
    });
    // With a name from the source, the tooltip becomes only the description. Control 2's source
    // lookup is empty, so its tooltip takes the name's place. Control 3 has neither, so its name
    // stays empty.
    dlg.GetControl(1)->SetTooltip("Close the window");
    dlg.GetControl(2)->SetTooltip("Restore the defaults");
    EXPECT_EQ(Name(Acc(dlg.GetControl(1))), "Close");
    EXPECT_EQ(Text(Acc(dlg.GetControl(1)), QAccessible::Description), "Close the window");
    EXPECT_EQ(Name(Acc(dlg.GetControl(2))), "Restore the defaults");
    EXPECT_EQ(Name(Acc(dlg.GetControl(3))), "");  // nothing names it: the real-window test catches this

    // A text given a name of its own carries what it shows as its description.
    auto* state = dlg.GetControlAs<DUI::MText>(4);
    // The name set here overrides the shown title. The title is then expected as the description,
    // so the reader still hears what the text shows.
    state->SetAccessibleName("Simulated mouse state");
    state->SetTitle("DPI stage 1: 800");
    EXPECT_EQ(Name(Acc(state)), "Simulated mouse state");
    EXPECT_EQ(Text(Acc(state), QAccessible::Description), "DPI stage 1: 800");

    // Names follow the source (a language change) without rebuilding the controls.
    names_["sysbtn_close.png"] = "关闭";
    // Works without recreating control 1 because the name source reads names_ on every request.
    EXPECT_EQ(Name(Acc(dlg.GetControl(1))), "关闭");
}

TEST_F(AccessibilityTest, PressAndToggleGoThroughTheClickPathAndRespectDisabled) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        dynamic_cast<DUI::MControlFont*>(d.CreateControl("MButton", 1, Rect{0, 0, 100, 30}))
            ->SetTitle("Apply");
        dynamic_cast<DUI::MControlFont*>(d.CreateControl("CCheckButton", 2, Rect{0, 40, 200, 60}))
            ->SetTitle("Sync");
        dynamic_cast<DUI::MControlFont*>(d.CreateControl("MButton3", 3, Rect{0, 70, 100, 100}))
            ->SetTitle("Ctrl");
    });
    // A press of a plain button yields the same note as a click, with 0 as its third field.
    Press(Acc(dlg.GetControl(1)));
    ASSERT_EQ(dlg.notes.size(), 1u);
    EXPECT_EQ(dlg.notes.back(), (Note{1, DUI::kNotifyClick, 0}));

    // The check box is expected to be checkable and unchecked before the toggle action.
    QAccessibleInterface* check = Acc(dlg.GetControl(2));
    EXPECT_TRUE(check->state().checkable);
    EXPECT_FALSE(check->state().checked);
    // There is no ProcessEvents after the toggle, so the note and the checked state must already
    // be there when doAction returns. The note's third field is 1 here, against 0 for the plain
    // button.
    check->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    EXPECT_EQ(dlg.notes.back(), (Note{2, DUI::kNotifyClick, 1}));
    EXPECT_TRUE(check->state().checked);

    // MButton3 is expected to act as a toggle button: after one press its state reads checked.
    QAccessibleInterface* toggle = Acc(dlg.GetControl(3));
    Press(toggle);
    EXPECT_TRUE(toggle->state().checked);

    // A disabled control takes no action, as it takes no click.
    dlg.GetControl(1)->SetEnabled(false);
    // The count is taken first so the check covers any note at all, not only a click on control 1.
    const std::size_t before = dlg.notes.size();
    EXPECT_TRUE(Acc(dlg.GetControl(1))->state().disabled);
    Press(Acc(dlg.GetControl(1)));
    EXPECT_EQ(dlg.notes.size(), before);
}

TEST_F(AccessibilityTest, ListItemsAreChildrenThatShowSelectionAndChooseLikeAClick) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        auto* tabs = dynamic_cast<DUI::MTabCtrl*>(d.CreateControl("MTabCtrl", 1, Rect{0, 0, 200, 400}));
        tabs->AddItem("Home", 101);
        tabs->AddItem("Buttons", 102);
        tabs->AddItem("Hidden", 103);
        // The hidden tab at index 2 stays a child (count 3) but reports invisible rather than
        // vanishing from the list.
        tabs->SetItemVisible(2, false);
        tabs->SetCurSel(0);
        auto* list =
            dynamic_cast<DUI::MouseKeyCtrl*>(d.CreateControl("MouseKeyCtrl", 2, Rect{300, 0, 500, 300}));
        // Each entry passes a shown name, a description and a number. The note after a press
        // carries the row index (1), not this number (2).
        list->AddItem("Left button", "Left click", 0);
        list->AddItem("Right button", "Right click", 2);
        auto* combo =
            dynamic_cast<DUI::MComboBox2*>(d.CreateControl("MComboBox2", 3, Rect{300, 350, 600, 380}));
        combo->SetLabel("Multimedia", 100);
        combo->AddItem("Play");
        combo->AddItem("Stop");
    });
    QAccessibleInterface* tabs = Acc(dlg.GetControl(1));
    ASSERT_EQ(tabs->childCount(), 3);
    EXPECT_EQ(tabs->child(1)->role(), QAccessible::PageTab);
    EXPECT_EQ(Name(tabs->child(1)), "Buttons");
    // The parent() and indexOfChild() checks make sure that navigation up and across the tree
    // agrees with child(), which a reader relies on to move between items.
    EXPECT_EQ(tabs->child(1)->parent(), tabs);
    EXPECT_EQ(tabs->indexOfChild(tabs->child(1)), 1);
    EXPECT_TRUE(tabs->child(0)->state().selected);
    EXPECT_TRUE(tabs->child(2)->state().invisible);
    // Pressing a tab sends the click a user's click would, with the tab index 1, and moves the
    // selected state from tab 0 to tab 1.
    Press(tabs->child(1));
    EXPECT_EQ(dlg.notes.back(), (Note{1, DUI::kNotifyClick, 1}));
    EXPECT_TRUE(tabs->child(1)->state().selected);
    EXPECT_FALSE(tabs->child(0)->state().selected);

    QAccessibleInterface* list = Acc(dlg.GetControl(2));
    ASSERT_EQ(list->childCount(), 2);
    EXPECT_EQ(Name(list->child(1)), "Right button");
    EXPECT_EQ(Text(list->child(1), QAccessible::Description), "Right click");
    // A non-empty rect gives a reader a place to point at or highlight the row.
    EXPECT_FALSE(list->child(1)->rect().isEmpty());
    Press(list->child(1));
    EXPECT_EQ(dlg.notes.back(), (Note{2, DUI::kNotifyClick, 1}));
    // After the choice, the list's value is the chosen row's name.
    EXPECT_EQ(Text(list, QAccessible::Value), "Right button");

    // A combo box entry opens the list and chooses in it, as a user does.
    QAccessibleInterface* combo = Acc(dlg.GetControl(3));
    ASSERT_EQ(combo->childCount(), 2);
    // The press must open the drop-down, choose "Stop" in it and close it again. The note, the
    // current selection and IsDropped() are all checked afterwards.
    Press(combo->child(1));
    EXPECT_EQ(dlg.notes.back(), (Note{3, DUI::kNotifyClick, 1}));
    EXPECT_EQ(dlg.GetControlAs<DUI::MComboBox2>(3)->GetCurSel(), 1);
    EXPECT_FALSE(dlg.GetControlAs<DUI::MComboBox2>(3)->IsDropped());

    // Items gone from the list are no longer valid.
    QAccessibleInterface* second = list->child(1);
    dlg.GetControlAs<DUI::MouseKeyCtrl>(2)->DeleteAllItems();
    EXPECT_EQ(list->childCount(), 0);
    EXPECT_FALSE(second->isValid());
}

TEST_F(AccessibilityTest, DeviceCardsOnLaterPagesAreReachedByPaging) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        auto* devices =
            dynamic_cast<DUI::CDeviceList*>(d.CreateControl("CDeviceList", 1, Rect{0, 0, 300, 200}));
        // Twelve devices with ids 100 to 111 and an empty third argument, enough to spread them
        // over several pages.
        for (int i = 0; i < 12; ++i) devices->AddDevice("Mouse " + std::to_string(i), 100 + i, "");
    });
    auto* devices = dlg.GetControlAs<DUI::CDeviceList>(1);
    // Guards the premise: if all cards fit on one page, the offscreen and paging checks below
    // would prove nothing.
    ASSERT_GT(devices->GetPageCount(), 1) << "the fixture must need more than one page";
    QAccessibleInterface* list = Acc(devices);
    ASSERT_EQ(list->childCount(), 12);
    EXPECT_EQ(Name(list), "Devices");
    EXPECT_EQ(Name(list->child(11)), "Mouse 11");
    // Card 11 is on a page not currently shown, so it reports offscreen while still being a child.
    EXPECT_TRUE(list->child(11)->state().offscreen);
    // Pressing the offscreen card must reach it as a click does. The note carries the device id
    // 111, not the row index 11, and the device list selects that id.
    Press(list->child(11));
    EXPECT_EQ(dlg.notes.back(), (Note{1, DUI::kNotifyClick, 111}));
    EXPECT_EQ(devices->GetSelectDevice(), 111);
}

TEST_F(AccessibilityTest, SlidersSetThroughTheValueInterfaceEndAsAReleaseDoes) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        auto* dpi = dynamic_cast<DUI::DPISlider*>(d.CreateControl("DPISlider", 1, Rect{0, 0, 400, 40}));
        dpi->SetRange(100);
        dpi->SetPos(10);
        auto* light =
            dynamic_cast<DUI::LightSlider*>(d.CreateControl("LightSlider", 2, Rect{0, 60, 300, 90}));
        light->SetRange(4);
        light->SetPos(1);
    });
    struct Case {
        int id;
        int maximum;
        int from;
        int to;
    };
    // DPI slider: range 100, moves from 10 to 63. Light slider: range 4, moves from 1 to 3. The
    // increase step then gives 64 and 4, and 4 is exactly the light slider's maximum.
    for (const Case& c : {Case{1, 100, 10, 63}, Case{2, 4, 1, 3}}) {
        SCOPED_TRACE("slider " + std::to_string(c.id));
        QAccessibleInterface* acc = Acc(dlg.GetControl(c.id));
        QAccessibleValueInterface* value = acc->valueInterface();
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->minimumValue().toInt(), 0);
        EXPECT_EQ(value->maximumValue().toInt(), c.maximum);
        EXPECT_EQ(value->currentValue().toInt(), c.from);
        // Clearing the notes means the last note can only come from this set.
        dlg.notes.clear();
        value->setCurrentValue(c.to);
        // Processing events lets any queued release-style notification arrive before the checks.
        DUI::Testing::ProcessEvents();
        EXPECT_EQ(value->currentValue().toInt(), c.to);
        ASSERT_FALSE(dlg.notes.empty());
        EXPECT_EQ(dlg.notes.back(),
                  (Note{c.id, DUI::kNotifyClick, c.to}));  // stored and sent as after a drag
        // The increase action is one step, ending the same way.
        acc->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        EXPECT_EQ(dlg.notes.back(), (Note{c.id, DUI::kNotifyClick, c.to + 1}));
    }
}

TEST_F(AccessibilityTest, DpiStagesTakeValuesThroughTheirEditFieldAndEnter) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        auto* stages = dynamic_cast<DUI::DPIControl*>(d.CreateControl("DPIControl", 1, Rect{0, 0, 700, 120}));
        for (int dpi : {800, 1600, 3200}) stages->AddItem(dpi, 0x0000FF);
        // Stage 0 is selected, so setting stage 1's value has to choose that stage first, as a
        // user's click would.
        stages->SetSelectItem(0);
    });
    auto* stages = dlg.GetControlAs<DUI::DPIControl>(1);
    QAccessibleInterface* list = Acc(stages);
    EXPECT_EQ(Name(list), "DPI stages");
    QAccessibleInterface* second = list->child(1);
    ASSERT_NE(second, nullptr);
    // The item name is the source's "DPIControl.item" text plus the stage's 1-based number: index
    // 1 gives "DPI stage 2".
    EXPECT_EQ(Name(second), "DPI stage 2");
    ASSERT_NE(second->valueInterface(), nullptr);
    EXPECT_EQ(second->valueInterface()->currentValue().toInt(), 1600);

    // The owner gets what a user's click on the card and Enter in its field give it.
    second->valueInterface()->setCurrentValue(1200);
    DUI::Testing::ProcessEvents();
    bool chosen = false;
    bool committed = false;
    // An edit-done counts only once the click has been seen, so the loop checks the order as well
    // as the presence of both notes.
    for (const Note& note : dlg.notes) {
        chosen = chosen || note == Note{1, DUI::kNotifyClick, 1};
        committed = committed || (chosen && note == Note{1, DUI::kNotifyEditDone, 1});
    }
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(committed);
    EXPECT_EQ(stages->GetEditText(), "1200");
    // The edit line inside is named after the stage it edits once a reader asks for it.
    ASSERT_NE(QAccessible::queryAccessibleInterface(stages->LineEdit()), nullptr);
    EXPECT_TRUE(WaitUntil([&] { return stages->LineEdit()->accessibleName() == "DPI stage 2"; }, 5000))
        << stages->LineEdit()->accessibleName().toStdString();
}

TEST_F(AccessibilityTest, ADpiStageOffersItsColourAsAnActionThatClicksItsBar) {
    // Adds the label key the colour action is expected to read from the name source.
    names_["DPIControl.colour"] = "Choose colour";
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        auto* stages = dynamic_cast<DUI::DPIControl*>(d.CreateControl("DPIControl", 1, Rect{0, 0, 700, 120}));
        for (int dpi : {800, 1600, 3200}) stages->AddItem(dpi, 0x0000FF);
        stages->SetSelectItem(0);
    });
    auto* stages = dlg.GetControlAs<DUI::DPIControl>(1);
    QAccessibleInterface* third = Acc(stages)->child(2);
    ASSERT_NE(third, nullptr);
    QAccessibleActionInterface* actions = third->actionInterface();
    ASSERT_NE(actions, nullptr);
    // The colour choice is offered under Qt's standard show-menu action, with a localized label
    // from the source and "Menu" as its key binding.
    const QString colour = QAccessibleActionInterface::showMenuAction();
    ASSERT_TRUE(actions->actionNames().contains(colour));
    EXPECT_EQ(actions->localizedActionName(colour).toStdString(), "Choose colour");
    EXPECT_TRUE(actions->keyBindingsForAction(colour).contains("Menu"));
    // The action should act as a click on stage 2's colour bar: exactly one item-menu note for
    // index 2, no click note, and the selection left at 0.
    actions->doAction(colour);
    DUI::Testing::ProcessEvents();
    // As a click on the third stage's colour bar: its colour is asked for, the selection stays.
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{1, DUI::kNotifyItemMenu, 2}}));
    EXPECT_EQ(stages->GetSelectItem(), 0);
    // Lists whose items have no menu of this kind do not offer it.
    RecorderDlg& other = MakeDialog([](RecorderDlg& d) {
        auto* rates = dynamic_cast<DUI::ReporteCtrl*>(d.CreateControl("ReporteCtrl", 1, Rect{0, 0, 400, 50}));
        rates->AddItem("125", 125, 0xFF);
    });
    QAccessibleInterface* rate = Acc(other.GetControl(1))->child(0);
    ASSERT_NE(rate, nullptr);
    EXPECT_FALSE(rate->actionInterface()->actionNames().contains(colour));
}

TEST_F(AccessibilityTest, PalettePicksTheColourItIsGiven) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        d.CreateControl("MPalette", 1, Rect{0, 0, 360, 200});
    });
    auto* palette = dlg.GetControlAs<DUI::MPalette>(1);
    QAccessibleValueInterface* value = Acc(palette)->valueInterface();
    ASSERT_NE(value, nullptr);
    const DUI::ColorRef red = 0x0000FF;
    // The colour goes through the value interface as a plain int.
    value->setCurrentValue(static_cast<int>(red));
    DUI::Testing::ProcessEvents();
    // The palette may not hold the exact colour given, so the expected colour is the one at the
    // point the palette finds for it. The note must report what was picked, not what was asked
    // for.
    const DUI::ColorRef picked = palette->ColorAt(palette->GetColorPoint(red));
    ASSERT_FALSE(dlg.notes.empty());
    EXPECT_EQ(dlg.notes.front(), (Note{1, DUI::kNotifyPaletteChanged, static_cast<std::intptr_t>(picked)}));
    // Reading the value back gives the palette's current selection as an int.
    EXPECT_EQ(value->currentValue().toInt(), static_cast<int>(palette->GetSelectColor()));
}

TEST_F(AccessibilityTest, TheTreeFollowsAreasAndLeavesHiddenControlsOut) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        // CreateArea puts button 2 inside the page, so it must appear as the page's child and not
        // as the window's.
        DUI::MControl* page = d.CreateControl("MTabLayout", 1, Rect{0, 0, 400, 400});
        dynamic_cast<DUI::MControlFont*>(d.CreateArea(page, "MButton", 2, Rect{10, 10, 100, 40}))
            ->SetTitle("Inside");
        dynamic_cast<DUI::MControlFont*>(d.CreateControl("MButton", 3, Rect{500, 10, 600, 40}))
            ->SetTitle("Outside");
        // The trailing false keeps this button out of the window's children; the count of 2 below
        // depends on it.
        dynamic_cast<DUI::MControlFont*>(d.CreateControl("MButton", 4, Rect{500, 50, 600, 80}, "", false))
            ->SetTitle("Hidden");
    });
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(dlg.Widget());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->childCount(), 2);  // the page and the outside button
    QAccessibleInterface* page = Acc(dlg.GetControl(1));
    EXPECT_EQ(window->indexOfChild(page), 0);
    ASSERT_EQ(page->childCount(), 1);
    EXPECT_EQ(Name(page->child(0)), "Inside");
    EXPECT_EQ(page->child(0)->parent(), page);
    EXPECT_EQ(Acc(dlg.GetControl(3))->parent(), window);

    // Hiding the page removes it from the window's children. The button inside it then reports
    // invisible.
    dlg.GetControl(1)->SetVisible(false);
    EXPECT_EQ(window->childCount(), 1);
    EXPECT_TRUE(Acc(dlg.GetControl(2))->state().invisible);
}

TEST_F(AccessibilityTest, PopUpMenusListTheirEntriesAndChooseOneWhenPressed) {
    RecorderDlg& dlg = MakeDialog();
    DUI::MenuWnd menu;
    menu.AddMenu("Insert a pause", 501);
    menu.AddMenu("Insert a key", 502);
    // Create opens the menu as a pop-up list; the test reaches it only through
    // PopupList::OpenLists(), taking the last one opened.
    ASSERT_TRUE(menu.Create(&dlg, DUI::Point{100, 100}, 200));
    ASSERT_FALSE(DUI::PopupList::OpenLists().empty());
    QAccessibleInterface* popup = QAccessible::queryAccessibleInterface(DUI::PopupList::OpenLists().back());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->role(), QAccessible::PopupMenu);
    ASSERT_EQ(popup->childCount(), 2);
    EXPECT_EQ(popup->child(1)->role(), QAccessible::MenuItem);
    EXPECT_EQ(Name(popup->child(1)), "Insert a key");
    EXPECT_EQ(popup->indexOfChild(popup->child(1)), 1);
    // The chosen entry's id arrives as a command message on the dialog, possibly after the press
    // returns, so the check polls dlg.messages with WaitUntil.
    Press(popup->child(1));
    EXPECT_TRUE(WaitUntil([&] {
        for (const auto& [message, wparam, lparam] : dlg.messages)
            if (message == DUI::kWmCommand && wparam == 502u) return true;
        return false;
    }));
    // Choosing an entry must also close the menu.
    EXPECT_FALSE(DUI::MenuWnd::IsAnyOpen());
}

// Qt leaves pop-up windows out of the application's children; readers find an open one under
// what opened it, with its entries named, and lose it when it closes.
TEST_F(AccessibilityTest, OpenPopUpsAreFoundUnderWhatOpenedThemUntilTheyClose) {
    struct Case {
        const char* what;
        std::function<void(RecorderDlg&)> open;
        std::function<QWidget*(RecorderDlg&)> opener;
        const char* name;
        QAccessible::Role role;
        QAccessible::Role entry_role;
        bool opener_expands;  // a control reads as expanded while its pop-up is open; a window not
    };
    // The combo box list opens under the combo box, is named by its label and marks the current
    // entry. The menu opens under the dialog window, has no name and no selection.
    const Case cases[] = {
        {"combo box list", [](RecorderDlg& d) { d.GetControlAs<DUI::MComboBox2>(2)->ShowDropDown(); },
         [](RecorderDlg& d) { return d.GetControl(2)->Widget(); }, "Multimedia", QAccessible::List,
         QAccessible::ListItem, true},
        {"menu",
         [](RecorderDlg& d) {
             DUI::MenuWnd menu;
             menu.AddMenu("Play", 501);
             menu.AddMenu("Stop", 502);
             menu.Create(&d, DUI::Point{100, 100}, 200);
         },
         [](RecorderDlg& d) { return d.Widget(); }, "", QAccessible::PopupMenu, QAccessible::MenuItem, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds a fresh dialog, so child counts and the pop-up registry start clean.
        RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
            d.CreateControl("MButton", 1, Rect{0, 0, 100, 30});
            auto* combo =
                dynamic_cast<DUI::MComboBox2*>(d.CreateControl("MComboBox2", 2, Rect{0, 40, 300, 70}));
            combo->SetLabel("Multimedia", 100);
            combo->AddItem("Play");
            combo->AddItem("Stop");
            // Selecting "Stop" makes entry 1 the selection the list case expects.
            combo->SetCurSel(1);
        });
        c.open(dlg);
        // Exactly one pop-up must be open, so the one found below can only be the one this case
        // opened.
        ASSERT_EQ(DUI::PopupList::OpenLists().size(), 1u);
        DUI::PopupList* open = DUI::PopupList::OpenLists().back();
        ASSERT_TRUE(WaitUntil([&] { return open->isVisible(); }));

        QAccessibleInterface* popup = FindPopup(open);
        ASSERT_NE(popup, nullptr) << "not reachable from the application";
        QAccessibleInterface* opener = QAccessible::queryAccessibleInterface(c.opener(dlg));
        EXPECT_EQ(popup->parent(), opener);
        // The pop-up must be the opener's last child, after any children the opener already has.
        EXPECT_EQ(opener->child(opener->childCount() - 1), popup) << "the pop-up comes last";
        EXPECT_EQ(opener->state().expanded, c.opener_expands);
        EXPECT_EQ(popup->role(), c.role);
        EXPECT_EQ(Name(popup), c.name);
        ASSERT_EQ(popup->childCount(), 2);
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(popup->child(i)->role(), c.entry_role);
            EXPECT_EQ(popup->child(i)->parent(), popup);
            EXPECT_FALSE(popup->child(i)->state().offscreen);
        }
        EXPECT_EQ(Name(popup->child(0)), "Play");
        EXPECT_EQ(Name(popup->child(1)), "Stop");
        // The entry in use is the list's selection; a menu has none.
        EXPECT_EQ(popup->child(1)->state().selected, c.role == QAccessible::List);
        EXPECT_FALSE(popup->child(0)->state().selected);

        // Searching by kind rather than by widget also shows that this is the only open pop-up a
        // reader can find.
        EXPECT_EQ(FindAccessibleInTree(AccessibleApplication(), IsAccessiblePopup), popup);
        // The count is kept so that closing is shown to remove exactly one child.
        const int with_popup = opener->childCount();
        open->close();
        // Closing may complete later, so the test waits for the registry to empty before checking
        // the tree.
        ASSERT_TRUE(WaitUntil([] { return DUI::PopupList::OpenLists().empty(); }));
        EXPECT_EQ(opener->childCount(), with_popup - 1);
        EXPECT_FALSE(opener->state().expanded);
        EXPECT_EQ(FindAccessibleInTree(AccessibleApplication(), IsAccessiblePopup), nullptr);
    }
}

TEST_F(AccessibilityTest, WindowsAreNamedByTitleOrOwnNameAndDialogsOverAWindowAreDialogs) {
    RecorderDlg& main = MakeDialog();
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(main.Widget());
    EXPECT_EQ(window->role(), QAccessible::Window);
    // The main dialog's title, as set by the fixture, is its accessible name.
    EXPECT_EQ(Name(window), "FacetteTest");

    RecorderDlg box;
    // Created over the main dialog with the dialog pop-up style, the box must read as a Dialog
    // rather than a Window.
    ASSERT_TRUE(box.Create(&main, "MessageBox", DUI::kStyleDialogPopup, 0, DUI::Rect{0, 0, 300, 200}));
    // The name is set on the widget itself, and the window's name then follows it.
    box.Widget()->setAccessibleName("Save failed");
    QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(box.Widget());
    EXPECT_EQ(dialog->role(), QAccessible::Dialog);
    EXPECT_EQ(Name(dialog), "Save failed");
}

TEST_F(AccessibilityTest, ProfileRowsScrolledOutOfViewAreChosenLikeAClick) {
    RecorderDlg& dlg = MakeDialog([](RecorderDlg& d) {
        auto* list = dynamic_cast<DUI::DListBox*>(d.CreateControl("DListBox", 1, Rect{0, 0, 300, 90}));
        // Editable rows carry an edit mark, so the press must act as a click on the row itself and
        // not open the editor.
        list->SetEditable(true);
        for (int i = 0; i < 12; ++i) list->AddString("Profile " + std::to_string(i + 1), 100 + i);
        list->SetCurSel(0);
    });
    auto* profiles = dlg.GetControlAs<DUI::DListBox>(1);
    // A row scrolled out of the list's 90-pixel height has a zero-width rect; the guard makes sure
    // row 11 is out of view.
    ASSERT_EQ(profiles->GetItemRect(11).Width(), 0) << "the fixture must scroll";
    QAccessibleInterface* list = Acc(profiles);
    EXPECT_EQ(list->role(), QAccessible::List);
    EXPECT_EQ(Name(list), "Profiles");
    ASSERT_EQ(list->childCount(), 12);
    EXPECT_EQ(Name(list->child(11)), "Profile 12");
    // Pressing a row out of view must still choose it: the note carries index 11, and the current
    // selection moves to 11.
    Press(list->child(11));
    // A click on the row (not on its edit mark) reports it and opens no editor.
    EXPECT_EQ(dlg.notes.back(), (Note{1, DUI::kNotifyClick, 11}));
    EXPECT_EQ(profiles->GetCurSel(), 11);
    EXPECT_FALSE(profiles->IsEditing());
}

}  // namespace
}  // namespace facette_test
