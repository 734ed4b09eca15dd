// The key assignment page driven as a user would: each test checks what the page shows, the
// store row and the key table the simulated mouse holds.
#include "app/language_table.h"
#include "store/macro_record.h"
#include "ui/message_box.h"
#include "ui/pages/buttons_page_fixture.h"

namespace tarnwick::ui::testing {
namespace {

// Key codes index the mouse's key table three bytes at a time, so this button's entry is bytes 9
// to 11.
constexpr int kSideButton = 3;  // "Back" on every model of the catalogue
// The entry key code 0 holds after entering, and again after it is reset.
const Entry kFactoryFirst = {0x10, 0x01, 0x00};

TEST_F(ButtonsPageTest, FillsFromTheModelDescriptionWithTheFirstButtonSelected) {
    Enter();
    ASSERT_EQ(List()->GetItemCount(), 6);
    ASSERT_EQ(Picture()->GetItemCount(), 6);
    const int names[] = {text::kButtonNameLeft, text::kButtonNameRight,   text::kButtonNameMiddle,
                         text::kButtonNameBack, text::kButtonNameForward, text::kButtonNameDpi};
    const int defaults[] = {text::kLeftClick, text::kRightClick, text::kMiddleClick,
                            text::kBack,      text::kForward,    text::kDpiCycle};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(List()->GetItemKeyName(i), Text(names[i])) << i;
        EXPECT_EQ(List()->GetItemKeyDesc(i), Text(defaults[i])) << i;
        // A list row and the picture marker at the same index carry the same key code, and the
        // selection sync between them relies on that.
        EXPECT_EQ(List()->GetItemKeyValue(i), Picture()->GetItemKeyValue(i)) << i;
        EXPECT_EQ(Picture()->GetItemName(i), Text(names[i])) << i;
    }
    EXPECT_EQ(List()->GetSelectItem(), 0);
    EXPECT_EQ(Picture()->GetSelectItem(), 0);
    EXPECT_EQ(Title(kIdButtonName), Text(text::kButtonNameLeft));
    EXPECT_TRUE(Shown(kIdFunctionArea));
    EXPECT_FALSE(Shown(kIdKeyPanel));
    EXPECT_FALSE(Shown(kIdRepeatPanel));
    // Resting selectors.
    EXPECT_TRUE(Combo(kIdMouseSelector)->GetCheck());
    EXPECT_EQ(Combo(kIdMouseSelector)->GetCurSel(), 0);
    // These are the resting positions of the selectors before anything is chosen.
    EXPECT_EQ(Combo(kIdMediaSelector)->GetCurSel(), 3);
    EXPECT_EQ(Combo(kIdShortcutSelector)->GetCurSel(), 2);
    EXPECT_EQ(Combo(kIdMouseSelector)->GetLabel(), Text(text::kMouseFunctionsLabel));
    EXPECT_EQ(MouseEntry(0), kFactoryFirst);
}

TEST_F(ButtonsPageTest, PlaceholderButtonsStandUntilADescriptionIsLoaded) {
    MainWindowOptions options = Options();
    options.start_worker = false;  // no device is looked for, so no description arrives
    window_ = std::make_unique<DeviceMainDlg>(std::move(options));
    ASSERT_TRUE(window_->CreateMainWindow(false));
    // Pages are made when first needed: asking for this one makes it.
    ASSERT_NE(window_->FindPage<ButtonsPage>(), nullptr);
    ASSERT_EQ(List()->GetItemCount(), 6);
    // The key codes are not in list order: index 2 holds key code 1. This is why the tests select
    // a button by key code through FindKeyValue rather than by row.
    const int key_codes[] = {0, 2, 1, 3, 4, 7};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(List()->GetItemKeyName(i), Text(text::kButtonPlaceholder) + " " + std::to_string(i + 1));
        EXPECT_EQ(List()->GetItemKeyValue(i), key_codes[i]);
    }
    EXPECT_EQ(List()->GetItemKeyDesc(5), Text(text::kLightingSwitch));
    // The picture gets no markers until a description arrives.
    EXPECT_EQ(Picture()->GetItemCount(), 0);
}

TEST_F(ButtonsPageTest, VariantBSendsTheSameEntriesAndShowsTheSaveTip) {
    // The variant is set before Enter, so the window opens with it.
    variant_ = Variant::B;
    Enter();
    ASSERT_TRUE(SelectKey(kSideButton));
    ASSERT_TRUE(Choose(kIdShortcutSelector, 6));
    EXPECT_EQ(StoredRow(kSideButton)->macro_value, 7);
    // The shortcut at index 6 is stored as value 7 and sent as this entry.
    EXPECT_TRUE(WaitEntry(kSideButton, {0x70, 0x08, 0x07}));
    ASSERT_NE(window_->save_tip(), nullptr);
    EXPECT_TRUE(window_->save_tip()->IsVisible());
}

TEST_F(ButtonsPageTest, ListAndPictureSelectTheSameButton) {
    Enter();
    // Selecting in the list also moves the picture, the page's selected key code and the title.
    ASSERT_TRUE(SelectInList(2));
    EXPECT_EQ(Picture()->GetSelectItem(), 2);
    EXPECT_EQ(Page().selected_key_code(), List()->GetItemKeyValue(2));
    EXPECT_EQ(Title(kIdButtonName), List()->GetItemKeyName(2));

    ASSERT_TRUE(SelectOnPicture(4));
    EXPECT_EQ(List()->GetSelectItem(), 4);
    EXPECT_EQ(Page().selected_key_code(), Picture()->GetItemKeyValue(4));
    EXPECT_EQ(Title(kIdButtonName), List()->GetItemKeyName(4));
}

TEST_F(ButtonsPageTest, EachSelectorStoresShowsAndSendsItsFunction) {
    // selector is the control, index is the row chosen in it, group and value are the expected
    // stored macro_type and macro_value, and entry is the three-byte key table entry the mouse
    // should hold.
    struct Case {
        int selector;
        int index;
        int group;
        int value;
        std::string description;
        Entry entry;
    };
    Enter();
    const std::vector<Case> cases = {
        {kIdMouseSelector, 2, 1, 2, Text(text::kMiddleClick), {0x10, 0x04, 0x00}},
        {kIdMouseSelector, 5, 1, 4, Text(text::kFireKey), {0x30, 0x32, 0x03}},
        {kIdMediaSelector, 2, 3, 8, Text(text::kMute), {0x80, 0xE2, 0x00}},
        {kIdShortcutSelector, 9, 8, 11, Text(text::kCut), {0x70, 0x01, 0x1B}},
        {kIdDpiSelector, 1, 5, 1, "DPI +", {0x40, 0x02, 0x00}},
        {kIdSpecialSelector, 1, 6, 2, Text(text::kReportRateSwitch), {0x60, 0x01, 0x00}},
    };
    for (const Case& c : cases) {
        // Each case selects the side button again, so it overwrites the previous case's function
        // on that button.
        ASSERT_TRUE(SelectKey(kSideButton));
        ASSERT_TRUE(Choose(c.selector, c.index)) << c.description;
        const std::optional<KeyFunction> row = StoredRow(kSideButton);
        ASSERT_TRUE(row) << c.description;
        EXPECT_EQ(row->macro_type, c.group);
        EXPECT_EQ(row->macro_value, c.value);
        // Every selector function leaves the second value at 0.
        EXPECT_EQ(row->macro_value2, 0);
        EXPECT_EQ(row->macro_desc, c.description);
        EXPECT_EQ(ShownDescription(kSideButton), c.description);
        EXPECT_TRUE(WaitEntry(kSideButton, c.entry)) << c.description;
        ASSERT_NE(window_->save_tip(), nullptr) << "every change shows the save tip";
        EXPECT_TRUE(window_->save_tip()->IsVisible());

        // Selecting the button again marks that selector with the stored function.
        ASSERT_TRUE(SelectKey(1));
        ASSERT_TRUE(SelectKey(kSideButton));
        EXPECT_TRUE(Combo(c.selector)->GetCheck()) << c.description;
        EXPECT_EQ(Combo(c.selector)->GetCurData(), c.value) << c.description;
        // Exactly one selector is checked: the one that holds the stored function.
        for (int other : {kIdMouseSelector, kIdMediaSelector, kIdMacroSelector, kIdShortcutSelector,
                          kIdDpiSelector, kIdSpecialSelector})
            if (other != c.selector) {
                EXPECT_FALSE(Combo(other)->GetCheck()) << c.description << " " << other;
            }
    }
}

TEST_F(ButtonsPageTest, TheFirstButtonRefusesEveryAssignmentButStillResets) {
    DeviceMainDlg& window = Enter();
    // Enter leaves the first button selected, so each attempt below targets key code 0.
    ASSERT_EQ(Page().selected_key_code(), 0);
    const size_t writes = KeyTableWrites();
    const std::vector<std::function<bool()>> attempts = {
        [&] { return Choose(kIdMouseSelector, 1); }, [&] { return Choose(kIdMediaSelector, 0); },
        [&] { return Click(kIdKeyPanelButton); },    [&] { return Click(kIdRepeatPanelButton); },
        [&] { return Click(kIdDisableButton); },
    };
    for (size_t i = 0; i < attempts.size(); ++i) {
        // The answer is scheduled before the attempt because the message box is modal: the attempt
        // does not return until the box is answered, and the polling timer fires inside its loop.
        AnswerNextBox(true);
        ASSERT_TRUE(attempts[i]()) << i;
        EXPECT_EQ(box_caption_, Text(text::kButtonAssignmentCaption)) << i;
        EXPECT_EQ(box_text_, Text(text::kFirstButtonLocked)) << i;
        // Each refusal stores nothing and opens no panel.
        EXPECT_FALSE(StoredRow(0)) << i;
        EXPECT_FALSE(Shown(kIdKeyPanel)) << i;
        EXPECT_FALSE(Shown(kIdRepeatPanel)) << i;
    }
    // The refused choice does not stay on the selector.
    EXPECT_EQ(Combo(kIdMouseSelector)->GetCurSel(), 0);
    EXPECT_FALSE(Checked(kIdDisableButton));
    // No task was queued and no key table was written, so nothing reached the mouse.
    EXPECT_EQ(window.engine().worker().QueuedTasks(), 0u);
    EXPECT_EQ(KeyTableWrites(), writes);
    EXPECT_EQ(ShownDescription(0), Text(text::kLeftClick));

    // Resetting it asks and sends the key table.
    AnswerNextBox(true);
    // Reset is the one action the first button accepts.
    ASSERT_TRUE(Click(kIdResetButton));
    EXPECT_EQ(box_text_, Text(text::kResetButtonsQuestion));
    ASSERT_TRUE(WaitUntil([&] { return KeyTableWrites() > writes; }));
    EXPECT_EQ(MouseEntry(0), kFactoryFirst);
}

TEST_F(ButtonsPageTest, KeyPanelStoresACapturedKeyWithTheToggledModifiers) {
    Enter();
    ASSERT_TRUE(SelectKey(kSideButton));
    ASSERT_TRUE(Click(kIdKeyPanelButton));
    ASSERT_TRUE(Shown(kIdKeyPanel));
    EXPECT_EQ(Title(kIdKeyField), Text(text::kPressAKey));
    ASSERT_TRUE(DUI::Testing::Focus(Field(kIdKeyField)));
    ASSERT_TRUE(capture_->IsActive());
    // Focusing the field arms a capture in the key page mode, and the prompt text is cleared.
    EXPECT_EQ(capture_->Mode(), KeyCapture::kModeKeyPageKey);
    EXPECT_EQ(Title(kIdKeyField), "");
    capture_->Type(160, "Shift");  // side modifiers come from the toggles, never as the key
    capture_->Type(0x41, "A");
    capture_->Type(162, "Ctrl");
    // The two modifiers typed around "A" are not taken as the key, so "A" remains.
    EXPECT_EQ(Title(kIdKeyField), "A");
    ASSERT_TRUE(DUI::Testing::Unfocus(Field(kIdKeyField)));
    EXPECT_FALSE(capture_->IsActive());
    // The toggles are clicked after the capture has ended, and they alone give the modifiers.
    ASSERT_TRUE(Click(kIdShiftToggle));
    ASSERT_TRUE(Click(kIdCtrlToggle));
    EXPECT_TRUE(Checked(kIdShiftToggle));
    ASSERT_TRUE(Click(kIdKeyPanelApply));

    const std::optional<KeyFunction> row = StoredRow(kSideButton);
    ASSERT_TRUE(row);
    // The stored row holds type 2, the key 0x04 and the modifiers 0x03.
    EXPECT_EQ(row->macro_type, 2);
    EXPECT_EQ(row->macro_value, 0x04);
    EXPECT_EQ(row->macro_value2, 0x03);
    // The description is checked verbatim, spacing included.
    EXPECT_EQ(row->macro_desc, "Shift+ Ctrl + A");
    EXPECT_EQ(ShownDescription(kSideButton), "Shift+ Ctrl + A");
    EXPECT_TRUE(Shown(kIdKeyPanel)) << "the panel stays open";
    // On the wire the modifiers come before the key, so the stored values appear in swapped order.
    EXPECT_TRUE(WaitEntry(kSideButton, {0x70, 0x03, 0x04}));

    // A keypad key keeps its usage on the wire.
    ASSERT_TRUE(DUI::Testing::Focus(Field(kIdKeyField)));
    capture_->Type(0x63, "Num 3");
    ASSERT_TRUE(DUI::Testing::Unfocus(Field(kIdKeyField)));
    // Clicking both toggles again clears them, so only the keypad key is sent.
    ASSERT_TRUE(Click(kIdShiftToggle));
    ASSERT_TRUE(Click(kIdCtrlToggle));
    ASSERT_TRUE(Click(kIdKeyPanelApply));
    EXPECT_EQ(ShownDescription(kSideButton), "Num 3");
    EXPECT_TRUE(WaitEntry(kSideButton, {0x70, 0x00, 0x5B}));
}

// Keyboard only: Tab reaches the key field unarmed, Enter arms it, Tab is then captured as the
// key (the focus stays), and unarmed Tab moves on to the Apply button.
TEST_F(ButtonsPageTest, TheKeyFieldTakesTabFromTheKeyboardAndLetsTheUserLeave) {
    Enter();
    ASSERT_TRUE(SelectKey(kSideButton));
    ASSERT_TRUE(Click(kIdKeyPanelButton));
    DUI::MEdit* field = Field(kIdKeyField);
    auto tab_to = [this](DUI::MControl* target) {
        // The loop stops after 80 Tab presses, so a field that is never reached fails the test
        // instead of looping forever.
        for (int step = 0; step < 80 && DUI::Testing::FocusedControl(window_.get()) != target; ++step)
            DUI::Testing::SendKey(window_.get(), Qt::Key_Tab);
        return DUI::Testing::FocusedControl(window_.get()) == target;
    };
    ASSERT_TRUE(tab_to(field));
    EXPECT_FALSE(capture_->IsActive());  // Tab brings the focus, it does not start a capture
    // Return arms the capture; Tab alone did not.
    ASSERT_TRUE(DUI::Testing::SendKey(window_.get(), Qt::Key_Return));
    ASSERT_TRUE(capture_->IsActive());
    // The capture sees Tab first (it watches the window); the window's own Tab then stays put.
    capture_->Type(0x09, "Tab");
    // The capture has already taken Tab and ended, so this Tab leaves the focus on the field.
    ASSERT_TRUE(DUI::Testing::SendKey(window_.get(), Qt::Key_Tab));
    EXPECT_EQ(DUI::Testing::FocusedControl(window_.get()), field);
    EXPECT_FALSE(capture_->IsActive());
    EXPECT_EQ(Title(kIdKeyField), "Tab");
    ASSERT_TRUE(tab_to(window_->GetControl(kIdKeyPanelApply)));
    // Space activates the focused Apply button.
    ASSERT_TRUE(DUI::Testing::SendKey(window_.get(), Qt::Key_Space));

    const std::optional<KeyFunction> row = StoredRow(kSideButton);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->macro_desc, "Tab");
    EXPECT_EQ(ShownDescription(kSideButton), "Tab");
    EXPECT_TRUE(WaitEntry(kSideButton, {0x70, 0x00, 0x2B}));
}

TEST_F(ButtonsPageTest, AnEmptyKeyPanelStoresAndSendsNothing) {
    Enter();
    ASSERT_TRUE(SelectKey(kSideButton));
    ASSERT_TRUE(Click(kIdKeyPanelButton));
    ASSERT_TRUE(DUI::Testing::Focus(Field(kIdKeyField)));
    // Focusing and leaving without typing leaves the field empty.
    ASSERT_TRUE(DUI::Testing::Unfocus(Field(kIdKeyField)));
    const size_t writes = KeyTableWrites();
    // Apply with an empty field and no toggle set stores nothing, and the button keeps its default
    // description.
    ASSERT_TRUE(Click(kIdKeyPanelApply));
    EXPECT_FALSE(StoredRow(kSideButton));
    EXPECT_EQ(ShownDescription(kSideButton), Text(text::kBack));
    // The next assignment is the only key table sent after it.
    ASSERT_TRUE(Choose(kIdMouseSelector, 0));
    ASSERT_TRUE(WaitEntry(kSideButton, {0x10, 0x01, 0x00}));
    Settle();
    // An empty Apply would have added a third write.
    EXPECT_EQ(KeyTableWrites(), writes + 2);  // the assignment's and the one Settle queued
}

TEST_F(ButtonsPageTest, WinAloneAndTheWindowsKeyAlone) {
    Enter();
    ASSERT_TRUE(SelectKey(kSideButton));
    ASSERT_TRUE(Click(kIdKeyPanelButton));
    // The field was never focused: its prompt is not taken as a key name.
    ASSERT_TRUE(Click(kIdWinToggle));
    // The Win toggle alone stores key 0 with modifier 0x08.
    ASSERT_TRUE(Click(kIdKeyPanelApply));
    std::optional<KeyFunction> row = StoredRow(kSideButton);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->macro_value, 0);
    EXPECT_EQ(row->macro_value2, 0x08);
    EXPECT_EQ(row->macro_desc, "Win");
    EXPECT_EQ(ShownDescription(kSideButton), "Win");
    EXPECT_TRUE(WaitEntry(kSideButton, {0x70, 0x08, 0x00}));

    // Focused and left empty: still "Win".
    ASSERT_TRUE(DUI::Testing::Focus(Field(kIdKeyField)));
    ASSERT_TRUE(DUI::Testing::Unfocus(Field(kIdKeyField)));
    ASSERT_TRUE(Click(kIdKeyPanelApply));
    EXPECT_EQ(StoredRow(kSideButton)->macro_desc, "Win");

    // The Windows key captured as the key, no toggle: usage 0xE3 becomes the modifier bit.
    ASSERT_TRUE(Click(kIdWinToggle));
    ASSERT_TRUE(DUI::Testing::Focus(Field(kIdKeyField)));
    capture_->Type(91, "Windows");
    ASSERT_TRUE(DUI::Testing::Unfocus(Field(kIdKeyField)));
    ASSERT_TRUE(Click(kIdKeyPanelApply));
    row = StoredRow(kSideButton);
    ASSERT_TRUE(row);
    // The Windows key captured as the key is stored as 0xE3 with no modifier, yet the mouse
    // receives the same entry as with the toggle alone.
    EXPECT_EQ(row->macro_value, 0xE3);
    EXPECT_EQ(row->macro_value2, 0);
    EXPECT_EQ(row->macro_desc, "Windows");
    EXPECT_TRUE(WaitEntry(kSideButton, {0x70, 0x08, 0x00}));
}

TEST_F(ButtonsPageTest, RepeatPanelBoundsItsFieldsAndStoresThem) {
    Enter();
    ASSERT_TRUE(SelectKey(kSideButton));
    ASSERT_TRUE(Click(kIdRepeatPanelButton));
    ASSERT_TRUE(Shown(kIdRepeatPanel));
    // The fields start at 5 and 1.
    EXPECT_EQ(Title(kIdRepeatFirstField), "5");
    EXPECT_EQ(Title(kIdRepeatSecondField), "1");

    ASSERT_TRUE(DUI::Testing::Focus(Field(kIdRepeatFirstField)));
    Field(kIdRepeatFirstField)->SelectAll();
    ASSERT_TRUE(DUI::Testing::TypeText(Field(kIdRepeatFirstField), "3"));
    ASSERT_TRUE(DUI::Testing::Unfocus(Field(kIdRepeatFirstField)));
    // The value 3 becomes 5 when the field is left, so 5 is the lowest value the first field
    // keeps; 300 in the second field becomes 255.
    EXPECT_EQ(Title(kIdRepeatFirstField), "5");
    ASSERT_TRUE(DUI::Testing::Focus(Field(kIdRepeatSecondField)));
    Field(kIdRepeatSecondField)->SelectAll();
    ASSERT_TRUE(DUI::Testing::TypeText(Field(kIdRepeatSecondField), "300"));
    ASSERT_TRUE(DUI::Testing::Unfocus(Field(kIdRepeatSecondField)));
    EXPECT_EQ(Title(kIdRepeatSecondField), "255");
    ASSERT_TRUE(Click(kIdRepeatPanelApply));

    std::optional<KeyFunction> row = StoredRow(kSideButton);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->macro_type, 7);
    EXPECT_EQ(row->macro_value, 5);
    EXPECT_EQ(row->macro_value2, 255);
    EXPECT_EQ(ShownDescription(kSideButton), Text(text::kRapidFire));
    // The entry is 0x30 followed by the two field values.
    EXPECT_TRUE(WaitEntry(kSideButton, {0x30, 0x05, 0xFF}));

    // Apply while the field still holds 300: bounded all the same, never cut to its low byte.
    ASSERT_TRUE(DUI::Testing::Focus(Field(kIdRepeatFirstField)));
    Field(kIdRepeatFirstField)->SelectAll();
    ASSERT_TRUE(DUI::Testing::TypeText(Field(kIdRepeatFirstField), "300"));
    // Apply is pressed without leaving the field, so the field still holds 300, yet 255 is stored
    // and sent.
    ASSERT_TRUE(Click(kIdRepeatPanelApply));
    EXPECT_EQ(StoredRow(kSideButton)->macro_value, 255);
    EXPECT_TRUE(WaitEntry(kSideButton, {0x30, 0xFF, 0xFF}));

    // Opening the key panel closes the repeat panel.
    ASSERT_TRUE(Click(kIdKeyPanelButton));
    // The two panels never show together.
    EXPECT_FALSE(Shown(kIdRepeatPanel));
    EXPECT_TRUE(Shown(kIdKeyPanel));
}

TEST_F(ButtonsPageTest, DisableChecksItsButtonAndSendsTheDisabledEntry) {
    Enter();
    ASSERT_TRUE(SelectKey(kSideButton));
    ASSERT_TRUE(Click(kIdDisableButton));
    const std::optional<KeyFunction> row = StoredRow(kSideButton);
    ASSERT_TRUE(row);
    // Disable stores type 9 with value 1.
    EXPECT_EQ(row->macro_type, 9);
    EXPECT_EQ(row->macro_value, 1);
    EXPECT_EQ(ShownDescription(kSideButton), Text(text::kDisable));
    EXPECT_TRUE(WaitEntry(kSideButton, {0x60, 0x00, 0x00}));
    ASSERT_TRUE(SelectKey(1));
    // The Disable check follows the selected button's stored row.
    EXPECT_FALSE(Checked(kIdDisableButton));
    ASSERT_TRUE(SelectKey(kSideButton));
    EXPECT_TRUE(Checked(kIdDisableButton));
    // A disabled button leaves the mouse selector unchecked.
    EXPECT_FALSE(Combo(kIdMouseSelector)->GetCheck());
}

TEST_F(ButtonsPageTest, ResetOneButtonAsksAndDeletesOnlyItsRow) {
    Enter();
    ASSERT_TRUE(SelectKey(1));
    ASSERT_TRUE(Choose(kIdMediaSelector, 0));
    ASSERT_TRUE(SelectKey(2));
    ASSERT_TRUE(Click(kIdDisableButton));
    ASSERT_TRUE(WaitEntry(2, {0x60, 0x00, 0x00}));

    ASSERT_TRUE(SelectKey(1));
    // Cancel is tried first; the row must survive it.
    AnswerNextBox(false);
    ASSERT_TRUE(Click(kIdResetButton));
    EXPECT_EQ(box_caption_, Text(text::kResetButtonsCaption));
    EXPECT_TRUE(StoredRow(1)) << "Cancel keeps the row";

    AnswerNextBox(true);
    ASSERT_TRUE(Click(kIdResetButton));
    EXPECT_FALSE(StoredRow(1));
    // Only the selected button's row is deleted; button 2 stays disabled both in the store and on
    // the mouse.
    EXPECT_TRUE(StoredRow(2));
    EXPECT_EQ(ShownDescription(1), Text(text::kRightClick));
    EXPECT_EQ(ShownDescription(2), Text(text::kDisable));
    EXPECT_TRUE(Combo(kIdMouseSelector)->GetCheck());
    // Button 1 gets its default entry back.
    EXPECT_TRUE(WaitEntry(1, {0x10, 0x02, 0x00}));
    EXPECT_EQ(MouseEntry(2), (Entry{0x60, 0x00, 0x00}));
}

TEST_F(ButtonsPageTest, ResetAllButtonsAsksAndRestoresEveryButton) {
    Enter();
    ASSERT_TRUE(SelectKey(1));
    ASSERT_TRUE(Choose(kIdMediaSelector, 0));
    ASSERT_TRUE(SelectKey(4));
    ASSERT_TRUE(Choose(kIdDpiSelector, 2));
    ASSERT_TRUE(WaitEntry(4, {0x40, 0x03, 0x00}));

    AnswerNextBox(false);
    ASSERT_TRUE(Click(kIdResetAllButtons));
    // Cancel keeps every row.
    EXPECT_TRUE(StoredRow(4));
    AnswerNextBox(true);
    ASSERT_TRUE(Click(kIdResetAllButtons));
    EXPECT_EQ(box_text_, Text(text::kResetButtonsQuestion));
    EXPECT_FALSE(StoredRow(1));
    EXPECT_FALSE(StoredRow(4));
    // Reset all also moves the selection back to the first button.
    EXPECT_EQ(List()->GetSelectItem(), 0);
    EXPECT_EQ(Picture()->GetSelectItem(), 0);
    EXPECT_EQ(Page().selected_key_code(), 0);
    EXPECT_EQ(ShownDescription(1), Text(text::kRightClick));
    EXPECT_EQ(ShownDescription(4), Text(text::kForward));
    // Button 4 is back at its default entry.
    EXPECT_TRUE(WaitEntry(4, {0x10, 0x10, 0x00}));
    EXPECT_EQ(MouseEntry(1), (Entry{0x10, 0x02, 0x00}));
}

// Adds a macro of `keys` key strokes (press and release each) to the store.
std::int32_t AddMacro(ConfigStore& store, const std::string& name, int keys) {
    const std::int32_t id = store.AddMacro(name);
    std::vector<MacroEventRecord> events;
    // Each stroke adds two events, types 2 and 3. Each event's index is the count of events before
    // it, so 2 strokes give events 0 to 3, and 60 strokes give 120 events.
    for (int i = 0; i < keys; ++i)
        for (int type : {2, 3})
            events.push_back(MacroEventRecord{0, id, type, static_cast<int>(events.size()), 0x41, 0, "A"});
    store.AddMacroEvents(events);
    return id;
}

TEST_F(ButtonsPageTest, AMacroIsUploadedIntoTheButtonsSlotBeforeTheKeyTable) {
    DeviceMainDlg& window = Enter();
    const std::int32_t id = AddMacro(window.engine().store(), "Burst", 2);
    ASSERT_GT(id, 0);
    // The macro selector is only filled on this refresh, and Flush waits for it to apply.
    window.RefreshPage(DevicePage::Macros);  // as the macro page does when its list changes
    Flush();
    ASSERT_EQ(Combo(kIdMacroSelector)->GetCount(), 1);
    EXPECT_EQ(Combo(kIdMacroSelector)->GetItemText(0), "Burst");

    // The writes are cleared so that the order check below only sees writes caused by this choice.
    window.engine().simulator()->ClearWrites();
    ASSERT_TRUE(SelectKey(kSideButton));
    ASSERT_TRUE(Choose(kIdMacroSelector, 0));
    const std::optional<KeyFunction> row = StoredRow(kSideButton);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->macro_type, 4);
    EXPECT_EQ(row->macro_value, id);
    EXPECT_EQ(ShownDescription(kSideButton), "Burst");
    // New macros play once: slot 3 with the count flag, count 1.
    ASSERT_TRUE(WaitEntry(kSideButton, {0x90, 0x23, 0x01}));
    EngineHost& engine = window.engine();
    ASSERT_TRUE(
        WaitUntil([&] { return engine.simulator()->MouseState(engine.sim_mouse())->macros.count(3) == 1; }));
    const std::vector<sim::SimWrite> writes = engine.simulator()->Writes();
    // Both indexes start past the end, and the loop keeps the earliest write of each command.
    size_t first_macro = writes.size();
    size_t first_table = writes.size();
    for (size_t i = 0; i < writes.size(); ++i) {
        if (writes[i].bytes[frame::kCommand] == cmd::kSetMacro) first_macro = std::min(first_macro, i);
        if (writes[i].bytes[frame::kCommand] == cmd::kSetKeyTable) first_table = std::min(first_table, i);
    }
    EXPECT_LT(first_macro, first_table);

    // Any other function sends no macro.
    const size_t macro_writes = CommandWrites(cmd::kSetMacro);
    ASSERT_TRUE(SelectKey(4));
    ASSERT_TRUE(Choose(kIdMediaSelector, 1));
    ASSERT_TRUE(WaitEntry(4, {0x80, 0xEA, 0x00}));
    EXPECT_EQ(CommandWrites(cmd::kSetMacro), macro_writes);
}

TEST_F(ButtonsPageTest, AMacroTooLongForTheMouseIsRefused) {
    DeviceMainDlg& window = Enter();
    // Sixty strokes make 120 entries, more than the 101 the mouse takes.
    AddMacro(window.engine().store(), "Long", 60);  // 120 entries; the mouse takes 101
    window.RefreshPage(DevicePage::Macros);
    Flush();
    ASSERT_TRUE(SelectKey(kSideButton));
    const size_t writes = KeyTableWrites();
    AnswerNextBox(true);
    ASSERT_TRUE(Choose(kIdMacroSelector, 0));
    // Both counts reach the user: what the mouse holds and what the macro needs.
    EXPECT_EQ(box_text_, Text(text::kMacroTooLong) + "\n" + Text(text::kMouseHoldsEntries) + ": 101\n" +
                             Text(text::kMacroNeedsEntries) + ": 120");
    EXPECT_FALSE(StoredRow(kSideButton));
    EXPECT_EQ(ShownDescription(kSideButton), Text(text::kBack));
    EXPECT_FALSE(Combo(kIdMacroSelector)->GetCheck());
    // A refused macro sends no key table.
    EXPECT_EQ(KeyTableWrites(), writes);
}

TEST_F(ButtonsPageTest, WriteAllRefreshesThePageFromTheNewProfile) {
    DeviceMainDlg& window = Enter();
    KeyFunction row;
    // The row is saved straight into profile 2 as type 3 with value 8 (Mute in the selector
    // table), with a description the page never shows.
    row.profile = 2;
    row.key_code = 1;
    row.macro_type = 3;
    row.macro_value = 8;
    row.macro_desc = "stored text";
    ASSERT_GT(window.engine().store().SaveKeyFunction(row), 0);
    ASSERT_TRUE(SelectKey(kSideButton));
    // The profile action is sent for profile 2, whose row for key 1 then reaches the mouse.
    window.SendMessage(kMsgProfileAction, 0, 2);
    ASSERT_TRUE(WaitEntry(1, {0x80, 0xE2, 0x00}));
    Flush();
    // The shown text comes from the function, Mute, not from the stored "stored text".
    EXPECT_EQ(ShownDescription(1), Text(text::kMute));
    // The refresh moves the selection back to the first button.
    EXPECT_EQ(List()->GetSelectItem(), 0);
    EXPECT_EQ(Page().selected_key_code(), 0);
}

TEST_F(ButtonsPageTest, FactoryResetRefreshesThePageToTheDefaults) {
    Enter();
    ASSERT_TRUE(SelectKey(1));
    ASSERT_TRUE(Choose(kIdMediaSelector, 2));
    ASSERT_TRUE(WaitEntry(1, {0x80, 0xE2, 0x00}));
    ASSERT_TRUE(SelectKey(kSideButton));
    AnswerNextBox(true);
    // The restore button asks first, and the scheduled answer confirms it.
    ASSERT_TRUE(Click(kIdRestoreButton));
    // The test waits for both the store and the page, since they are updated apart.
    ASSERT_TRUE(WaitUntil([&] { return !StoredRow(1) && ShownDescription(1) == Text(text::kRightClick); }));
    // Settle makes sure the worker's writes reach the mouse before its entry is read.
    Settle();
    EXPECT_EQ(List()->GetSelectItem(), 0);
    EXPECT_EQ(Page().selected_key_code(), 0);
    EXPECT_EQ(MouseEntry(1), (Entry{0x10, 0x02, 0x00}));
}

TEST_F(ButtonsPageTest, LanguageChangeRenamesButtonsSelectorsAndDescriptions) {
    DeviceMainDlg& window = Enter();
    ASSERT_TRUE(SelectKey(1));
    ASSERT_TRUE(Choose(kIdMediaSelector, 2));
    window.ChangeLanguage(kLcidSimplifiedChinese);
    // The Chinese table is loaded on its own, to give the expected texts.
    const LanguageTable chinese(ProgramFolder(), kLcidSimplifiedChinese);
    EXPECT_EQ(List()->GetItemKeyName(0), chinese.Text(text::kButtonNameLeft));
    EXPECT_EQ(Picture()->GetItemName(0), chinese.Text(text::kButtonNameLeft));
    EXPECT_EQ(ShownDescription(1), chinese.Text(text::kMute));
    // Key 2 was never assigned, yet its default description is translated too.
    EXPECT_EQ(ShownDescription(2), chinese.Text(text::kMiddleClick));
    EXPECT_EQ(Combo(kIdMediaSelector)->GetItemText(2), chinese.Text(text::kMute));
    EXPECT_EQ(Combo(kIdMediaSelector)->GetLabel(), chinese.Text(text::kMediaLabel));
    EXPECT_EQ(Title(kIdFunctionCaption), chinese.Text(text::kKeyFunctionCaption));
    // The two languages must differ for Mute, or the checks above would prove nothing.
    EXPECT_NE(chinese.Text(text::kMute), LanguageTable(ProgramFolder(), kLcidEnglish).Text(text::kMute));
}

TEST_F(ButtonsPageTest, ClosingTheTransientWindowsEndsTheKeyCapture) {
    DeviceMainDlg& window = Enter();
    ASSERT_TRUE(SelectKey(kSideButton));
    ASSERT_TRUE(Click(kIdKeyPanelButton));
    ASSERT_TRUE(DUI::Testing::Focus(Field(kIdKeyField)));
    ASSERT_TRUE(capture_->IsActive());
    window.CloseTransientWindows();
    // Flush waits until the closing has been applied on the window thread.
    Flush();
    EXPECT_FALSE(capture_->IsActive());
}

}  // namespace
}  // namespace tarnwick::ui::testing
