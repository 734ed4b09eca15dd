// The macro page: the macro list (new, rename, delete), inserting actions, moves, the event
// editor, the delay and play settings, the 199-item limit and macro files. Each test checks the
// page, the store and that editing sends nothing to the simulated mouse.
#include <QWindow>
#include <fstream>

#include "features/macros/macro_file.h"
#include "macro_page_fixture.h"

namespace tarnwick::ui::testing {
namespace {

using namespace macro_ids;

// The page's own buttons and in-place editor drive every step, and after each step the list and
// the store are checked against each other.
TEST_F(MacroPageTest, NewRenameAndDeleteKeepListAndStoreTogether) {
    OpenMacroPage();
    const std::int32_t first = NewMacro();
    const std::int32_t second = NewMacro();
    ASSERT_GT(first, 0);
    ASSERT_GT(second, first);
    ASSERT_EQ(Macros()->GetCount(), 2);
    EXPECT_EQ(Macros()->GetItemText(1), Text(text::kCustomWord) + " 2");
    EXPECT_EQ(Macros()->GetCurSel(), 1);
    EXPECT_EQ(StoredMacros().size(), 2u);

    // Buttons of the active profile that play the macro take the new name; others keep theirs.
    const ProfileId active = window_->engine().worker().context().state.active_profile;
    // Picks whichever of profiles 1 and 2 is not active, so the two rows saved below always belong
    // to different profiles.
    const ProfileId other = active == 1 ? 2 : 1;
    for (ProfileId profile : {active, other}) {
        KeyFunction row;
        row.profile = profile;
        row.key_code = 4;
        row.macro_type = keygroup::kMacro;
        row.macro_value = second;
        row.macro_desc = "old";
        ASSERT_GT(Store().SaveKeyFunction(row), 0);
    }
    // The lambda runs at once and yields the centre of row 1's edit mark; clicking there, rather
    // than on the row text, is what opens the in-place editor.
    ASSERT_TRUE(DUI::Testing::Click(Macros(), [&] {
        const DUI::Rect mark = Macros()->GetEditMarkRect(1);
        return DUI::Point{(mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2};
    }()));
    ASSERT_TRUE(Macros()->IsEditing());
    Macros()->Editor()->setText("Burst");
    // Return goes straight to the editor widget, so the commit comes from the editor's own key
    // handling and not from the window's.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(Macros()->Editor(), &enter);
    DUI::Testing::ProcessEvents();
    EXPECT_FALSE(Macros()->IsEditing());
    EXPECT_EQ(Macros()->GetItemText(1), "Burst");
    MacroRecord stored;
    ASSERT_TRUE(Store().GetMacro(second, stored));
    EXPECT_EQ(stored.name, "Burst");
    KeyFunction button;
    ASSERT_TRUE(Store().GetKeyFunction(active, 4, button));
    EXPECT_EQ(button.macro_desc, "Burst");
    ASSERT_TRUE(Store().GetKeyFunction(other, 4, button));
    EXPECT_EQ(button.macro_desc, "old");

    // An empty name puts the stored one back and stores nothing.
    ASSERT_TRUE(Macros()->BeginEdit(1));
    Macros()->Editor()->setText("");
    Macros()->EndEdit(true);
    EXPECT_EQ(Macros()->GetItemText(1), "Burst");
    ASSERT_TRUE(Store().GetMacro(second, stored));
    EXPECT_EQ(stored.name, "Burst");

    // Deleting selects the neighbour and shows its events; the button keeps its assignment.
    ASSERT_TRUE(Insert(103));
    ASSERT_TRUE(ClickMacroRow(0));
    ASSERT_TRUE(Insert(105));
    ASSERT_TRUE(ClickMacroRow(1));
    ASSERT_TRUE(ClickId(kDeleteMacro));
    EXPECT_EQ(Macros()->GetCount(), 1);
    EXPECT_EQ(Macros()->GetCurSel(), 0);
    EXPECT_EQ(page_->SelectedMacro(), first);
    EXPECT_EQ(Events()->GetItemCount(), 4) << "the neighbour's events are shown";
    EXPECT_EQ(StoredMacros().size(), 1u);
    EXPECT_TRUE(StoredEvents(second).empty());
    ASSERT_TRUE(Store().GetKeyFunction(active, 4, button));
    EXPECT_EQ(button.macro_value, second);
    // A new macro after a deletion is numbered by the list's count.
    NewMacro();
    EXPECT_EQ(Macros()->GetItemText(1), Text(text::kCustomWord) + " 2");
    EXPECT_TRUE(MouseGotNoMacro());
}

// One run of the insert test: the variant the window is built for, the pause in milliseconds its
// inserted clicks carry, and how many items one click insert adds (4 with a trailing pause, 3
// without).
struct InsertCase {
    Variant variant;
    int pause;
    std::size_t group;
};

class MacroInsertTest : public MacroPageTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(MacroInsertTest, ActionsGoAfterTheSelectionOrAtTheEndAndPausesAheadOfIt) {
    const InsertCase c = GetParam();
    // Set ahead of OpenMacroPage, because the window is created there.
    variant_ = c.variant;
    OpenMacroPage();
    const std::int32_t macro = NewMacro();
    ASSERT_GT(macro, 0);

    // Nothing selected: appended in order.
    now_ = 7000;
    ASSERT_TRUE(Insert(105));
    ASSERT_EQ(static_cast<std::size_t>(Events()->GetItemCount()), c.group);
    EXPECT_EQ(Events()->GetRecordItems()[0], (DUI::RecordItem{"↓  LB", 4, 1, 7000}));
    EXPECT_EQ(Events()->GetRecordItems()[1],
              (DUI::RecordItem{std::to_string(c.pause) + " ms", 1, c.pause, 7001}));
    EXPECT_EQ(Events()->GetRecordItems()[2], (DUI::RecordItem{"↑  LB", 5, 1, 7000}));

    // The first event selected: the middle click follows it, ahead of the rest.
    ASSERT_TRUE(ClickEventRow(0));
    now_ = 8000;
    ASSERT_TRUE(Insert(106));
    ASSERT_EQ(static_cast<std::size_t>(Events()->GetItemCount()), 2 * c.group);
    EXPECT_EQ(Events()->GetRecordItems()[1], (DUI::RecordItem{"↓  MB", 4, 4, 8000}));
    EXPECT_EQ(Events()->GetRecordItems()[3], (DUI::RecordItem{"↑  MB", 5, 4, 8000}));
    EXPECT_EQ(Events()->GetRecordItems()[1 + c.group].stamp, 7001) << "the rest moved down";

    // A pause goes ahead of the selected event.
    ASSERT_TRUE(ClickEventRow(1));
    now_ = 9000;
    ASSERT_TRUE(Insert(103));
    EXPECT_EQ(Events()->GetRecordItems()[1],
              (DUI::RecordItem{std::to_string(c.pause) + " ms", 1, c.pause, 9000}));
    EXPECT_EQ(Events()->GetRecordItems()[2].desc, "↓  MB");

    // The right click and the key at the end (no selection after the list is shown again).
    ASSERT_TRUE(ClickMacroRow(0));
    ASSERT_TRUE(Insert(107));
    // The last item is a pause (type 1) when the variant adds one after the release, and otherwise
    // the release itself (type 5).
    EXPECT_EQ(Events()->GetRecordItems().back().type, c.group == 4 ? 1 : 5);
    DUI::Testing::ProcessEvents();
    // Registered before the insert that opens the dialog, so its polling is already under way when
    // the dialog shows.
    WhenShown("RecordEditDlg", [this](DUI::MDialog& shown) {
        DUI::MDialog* dialog = &shown;
        DUI::Testing::Focus(dialog->GetControl(34));
        ASSERT_TRUE(capture_->Deliver(65, "A", true));
        ASSERT_TRUE(capture_->Deliver(66, "B", false));  // the last key given wins
        EXPECT_EQ(DUI::Testing::ShownText(dialog->GetControl(34)), "B");
        ASSERT_TRUE(DUI::Testing::Click(dialog->GetControl(35)));
    });
    ASSERT_TRUE(Insert(101));
    ASSERT_TRUE(WaitUntil([this] { return DUI::MWindow::FindWindow("RecordEditDlg") == nullptr; }));
    const std::vector<DUI::RecordItem>& items = Events()->GetRecordItems();
    ASSERT_EQ(items.size(), 4 * c.group + 1);
    EXPECT_EQ(items[items.size() - c.group].desc, "↓  B");
    EXPECT_EQ(items[items.size() - c.group].value, 66);
    EXPECT_EQ(items[items.size() - c.group + 2].type, 3);

    // Closing the dialog inserts nothing.
    WhenShown("RecordEditDlg",
              [](DUI::MDialog& dialog) { ASSERT_TRUE(DUI::Testing::Click(dialog.GetControl(32))); });
    ASSERT_TRUE(Insert(101));
    ASSERT_TRUE(WaitUntil([this] { return DUI::MWindow::FindWindow("RecordEditDlg") == nullptr; }));
    EXPECT_EQ(Events()->GetRecordItems().size(), 4 * c.group + 1);

    // The store holds the same items in the same order, record_index runs 0, 1, 2 … without gaps,
    // and each stored delay_time equals the row's stamp.
    EXPECT_EQ(Shape(StoredEvents(macro)), Shape(Events()->GetRecordItems()));
    const std::vector<MacroEventRecord> stored = StoredEvents(macro);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        EXPECT_EQ(stored[i].record_index, static_cast<int>(i));
        EXPECT_EQ(stored[i].delay_time, Events()->GetRecordItems()[i].stamp);
    }
    EXPECT_TRUE(MouseGotNoMacro());
}

INSTANTIATE_TEST_SUITE_P(Variants, MacroInsertTest,
                         ::testing::Values(InsertCase{Variant::A, 10, 4}, InsertCase{Variant::B, 50, 3}));

// The 200 events go straight into the store, bypassing the page; clicking the macro row reloads
// the list from the store.
TEST_F(MacroPageTest, TheInsertMenuRefusesAListOverOneHundredAndNinetyNineItems) {
    OpenMacroPage();
    const std::int32_t macro = NewMacro();
    std::vector<MacroEventRecord> many;
    for (int i = 0; i < 200; ++i) {
        MacroEventRecord event;
        event.macro_id = macro;
        event.type = 1;
        event.value = 10;
        event.desc = "10 ms";
        event.record_index = i;
        many.push_back(event);
    }
    Store().AddMacroEvents(many);
    ASSERT_TRUE(ClickMacroRow(0));
    ASSERT_EQ(Events()->GetItemCount(), 200);
    std::string seen, caption;
    // Armed before the click, since the message box appears in place of the menu and must be
    // answered for the click to finish.
    AnswerNextBox(&seen, &caption);
    ASSERT_TRUE(ClickId(kInsertMenu));
    ASSERT_TRUE(WaitUntil([&] { return !seen.empty(); }));
    EXPECT_EQ(seen, Text(text::kEventLimitReached));
    EXPECT_EQ(caption, Text(text::kEventLimitCaption));
    EXPECT_FALSE(DUI::MenuWnd::IsAnyOpen());
    EXPECT_EQ(StoredEvents(macro).size(), 200u);

    // With 199 the menu opens.
    Events()->SetCurSel(199);  // scrolls the last row into view
    ASSERT_TRUE(ClickEventRow(199));
    ASSERT_TRUE(ClickId(kDeleteEvent));
    EXPECT_EQ(StoredEvents(macro).size(), 199u);
    ASSERT_TRUE(ClickId(kInsertMenu));
    EXPECT_TRUE(WaitUntil([] { return DUI::MenuWnd::IsAnyOpen(); }));
    // Closes the opened menu so none is left open once the test ends.
    DUI::Testing::DismissPopups();
}

TEST_F(MacroPageTest, MovesFromTheMenuAndTheButtonsAreStored) {
    OpenMacroPage();
    const std::int32_t macro = NewMacro();
    ASSERT_TRUE(Insert(105));  // LB down, 10, LB up, 10
    // Despite its name, the lambda collects each item's type: 4 press, 1 pause, 5 release.
    auto values = [this] {
        std::vector<int> types;
        for (const DUI::RecordItem& item : Events()->GetRecordItems()) types.push_back(item.type);
        return types;
    };
    ASSERT_EQ(values(), (std::vector<int>{4, 1, 5, 1}));
    ASSERT_TRUE(ClickEventRow(2));
    // Right-clicking the selected row opens its item menu; the wait below shows command 100 moving
    // the release from index 2 to the top ([4,1,5,1] becomes [5,4,1,1]) with the selection
    // following it.
    ASSERT_TRUE(ClickEventRow(2, 2));  // the item menu
    ASSERT_TRUE(DUI::Testing::ChooseMenuCommand(100));
    ASSERT_TRUE(WaitUntil([&] { return values() == std::vector<int>{5, 4, 1, 1}; }));
    EXPECT_EQ(Events()->GetCurSel(), 0);
    ASSERT_TRUE(ClickId(kMoveDown));
    EXPECT_EQ(values(), (std::vector<int>{4, 5, 1, 1}));
    EXPECT_EQ(Events()->GetCurSel(), 1);
    ASSERT_TRUE(ClickId(kMoveUp));
    ASSERT_TRUE(ClickId(kMoveUp));  // already first: nothing
    EXPECT_EQ(values(), (std::vector<int>{5, 4, 1, 1}));
    ASSERT_TRUE(ClickEventRow(0, 2));
    // As traced by the wait below, command 103 moves the top item to the bottom.
    ASSERT_TRUE(DUI::Testing::ChooseMenuCommand(103));
    ASSERT_TRUE(WaitUntil([&] { return values() == std::vector<int>{4, 1, 1, 5}; }));
    ASSERT_TRUE(ClickEventRow(3, 2));
    ASSERT_TRUE(DUI::Testing::ChooseMenuCommand(102));  // already last: nothing
    // Nothing is expected to change, so the window's queued work is flushed instead of waiting for
    // a new order.
    ASSERT_TRUE(FlushWindowTasks());
    EXPECT_EQ(values(), (std::vector<int>{4, 1, 1, 5}));
    EXPECT_EQ(Shape(StoredEvents(macro)), Shape(Events()->GetRecordItems()));
    ASSERT_TRUE(ClickId(kClearEvents));
    EXPECT_TRUE(StoredEvents(macro).empty());
}

TEST_F(MacroPageTest, TheEditorChangesAPauseAKeyPairAndAButtonPair) {
    OpenMacroPage();
    const std::int32_t macro = NewMacro();
    // Four items of the click, followed below by the four of the key group: press of A at 4,
    // pause, release at 6, pause, for 8 in all.
    ASSERT_TRUE(Insert(105));
    // A key pair from the dialog.
    WhenShown("RecordEditDlg", [this](DUI::MDialog& shown) {
        DUI::MDialog* dialog = &shown;
        DUI::Testing::Focus(dialog->GetControl(34));
        ASSERT_TRUE(capture_->Deliver(65, "A", true));
        ASSERT_TRUE(DUI::Testing::Click(dialog->GetControl(35)));
    });
    ASSERT_TRUE(Insert(101));
    ASSERT_TRUE(WaitUntil([] { return DUI::MWindow::FindWindow("RecordEditDlg") == nullptr; }));
    ASSERT_EQ(Events()->GetItemCount(), 8);

    // A pause: clamped, written back and stored.
    ASSERT_TRUE(ClickEventRow(1));
    EXPECT_TRUE(Shown(kValueField));
    EXPECT_FALSE(Shown(kButtonBox));
    EXPECT_EQ(Title(kKindBox), Text(text::kKindDelay));
    EXPECT_EQ(Title(kValueField), "10");
    auto* field = window_->GetControlAs<DUI::MEdit>(kValueField);
    field->SetTitle("20000");
    // Sends the edit-done notice the field would send when editing ends; the page then clamps
    // 20000 to 10000 and rewrites the field, the row text and the store.
    window_->OnMessage(kValueField, DUI::kNotifyEditDone, 0);
    EXPECT_EQ(Title(kValueField), "10000");
    EXPECT_EQ(Events()->GetRecordItems()[1].desc, "10000 ms");
    EXPECT_EQ(StoredEvents(macro)[1].value, 10000);
    EXPECT_EQ(StoredEvents(macro)[1].desc, "10000 ms");

    // The key: both the press and the release take the captured key.
    ASSERT_TRUE(ClickEventRow(6));  // the release of A
    EXPECT_EQ(Title(kKindBox), Text(text::kKindKey));
    EXPECT_EQ(Title(kValueField), "A");
    EXPECT_EQ(Control(kValueField)->GetTooltip(), Text(text::kKeyFieldTip));
    // Focusing the field starts the capture in the event key mode and empties the field; leaving
    // it ends the capture, and only then does the store hold the new key on both the press (4) and
    // the release (6).
    ASSERT_TRUE(DUI::Testing::Focus(field));
    ASSERT_EQ(capture_->Mode(), KeyCapture::kModeEventKeyEdit);
    EXPECT_EQ(Title(kValueField), "");
    ASSERT_TRUE(capture_->Deliver(162, "Ctrl", true));
    EXPECT_EQ(Title(kValueField), "Ctrl");
    ASSERT_TRUE(DUI::Testing::Unfocus(field));
    EXPECT_FALSE(capture_->IsActive());
    const std::vector<MacroEventRecord> keys = StoredEvents(macro);
    EXPECT_EQ(keys[4].desc, "↓  Ctrl");
    EXPECT_EQ(keys[4].value, 162);
    EXPECT_EQ(keys[6].desc, "↑  Ctrl");
    EXPECT_EQ(keys[6].value, 162);

    // A mouse button: the box replaces both items of the click.
    ASSERT_TRUE(ClickEventRow(0));
    EXPECT_TRUE(Shown(kButtonBox));
    EXPECT_FALSE(Shown(kValueField));
    EXPECT_EQ(Title(kKindBox), Text(text::kKindMouseButton));
    auto* buttons = window_->GetControlAs<DUI::MComboBox>(kButtonBox);
    ASSERT_EQ(buttons->GetCount(), 5);
    ASSERT_TRUE(DUI::Testing::ChooseComboItem(buttons, 4));  // Back
    const std::vector<MacroEventRecord> clicks = StoredEvents(macro);
    EXPECT_EQ(clicks[0].desc, "↓  Backward");
    EXPECT_EQ(clicks[0].value, 8);
    EXPECT_EQ(clicks[2].desc, "↑  Backward");
    EXPECT_EQ(clicks[2].value, 8);
    EXPECT_TRUE(MouseGotNoMacro());
}

TEST_F(MacroPageTest, DelayAndPlaySettingsAreClampedShownAndStored) {
    OpenMacroPage();
    const std::int32_t macro = NewMacro();
    // A new macro starts with the delay time field disabled until a fixed delay is chosen.
    EXPECT_FALSE(Control(kDelayTime)->IsEnabled());
    EXPECT_TRUE(Control(kPlayTimes)->IsEnabled());

    ASSERT_TRUE(ClickId(kDelayFixed));
    EXPECT_TRUE(Control(kDelayTime)->IsEnabled());
    EXPECT_EQ(Title(kDelayTime), "10");
    MacroRecord stored;
    ASSERT_TRUE(Store().GetMacro(macro, stored));
    EXPECT_EQ(stored.delay_type, 2);
    EXPECT_EQ(stored.delay_time, 10);

    // Each case types text into a field, sends edit-done, then checks the text shown and the
    // stored number: delay time is kept within 1 to 10000, and play times of 0 or empty become 1.
    struct Case {
        int id;
        const char* typed;
        const char* shown;
        int stored;
    };
    const Case cases[] = {
        {kDelayTime, "20000", "10000", 10000}, {kDelayTime, "", "1", 1},  {kDelayTime, "250", "250", 250},
        {kPlayTimes, "999", "999", 999},       {kPlayTimes, "0", "1", 1}, {kPlayTimes, "", "1", 1},
        {kPlayTimes, "42", "42", 42},
    };
    for (const Case& c : cases) {
        auto* field = window_->GetControlAs<DUI::MEdit>(c.id);
        field->SetTitle(c.typed);
        window_->OnMessage(c.id, DUI::kNotifyEditDone, 0);
        EXPECT_EQ(Title(c.id), c.shown) << c.typed;
        ASSERT_TRUE(Store().GetMacro(macro, stored));
        EXPECT_EQ(c.id == kDelayTime ? stored.delay_time : stored.play_times, c.stored) << c.typed;
    }
    EXPECT_EQ(Control(kDelayTime)->GetTooltip(), "1");

    // Switching to play mode 2 disables the count and stores play_times as 1 (it was 42 after the
    // last case); choosing no delay stores delay_time 0 (it was 250).
    ASSERT_TRUE(ClickId(kPlayMode2));
    EXPECT_FALSE(Control(kPlayTimes)->IsEnabled());
    ASSERT_TRUE(ClickId(kDelayNone));
    ASSERT_TRUE(Store().GetMacro(macro, stored));
    EXPECT_EQ(stored.play_type, 2);
    EXPECT_EQ(stored.play_times, 1);
    EXPECT_EQ(stored.delay_type, 0);
    EXPECT_EQ(stored.delay_time, 0);

    // Showing the macro again checks the stored radios.
    NewMacro();
    ASSERT_TRUE(ClickMacroRow(0));
    EXPECT_TRUE(window_->GetControlAs<DUI::CRadioButton>(kPlayMode2)->GetCheck());
    EXPECT_TRUE(window_->GetControlAs<DUI::CRadioButton>(kDelayNone)->GetCheck());
    EXPECT_FALSE(Control(kPlayTimes)->IsEnabled());
}

TEST_F(MacroPageTest, MacroFilesGoThroughTheDialogsAndARefusedFileSaysWhy) {
    OpenMacroPage();
    const std::int32_t macro = NewMacro();
    ASSERT_TRUE(Insert(107));
    // The chooser stub hands back chosen_path_, and chooser_saves_ records whether each call was
    // for saving.
    chosen_path_ = temp_.path() / "one.xml";
    ASSERT_TRUE(ClickMacroRow(0, 2));
    ASSERT_TRUE(DUI::Testing::ChooseMenuCommand(kExportMacro));
    ASSERT_TRUE(WaitUntil([this] { return std::filesystem::exists(chosen_path_); }));
    EXPECT_EQ(chooser_saves_, (std::vector<bool>{true}));

    ASSERT_TRUE(ClickMacroRow(0, 2));
    ASSERT_TRUE(DUI::Testing::ChooseMenuCommand(kImportMacro));
    ASSERT_TRUE(WaitUntil([this] { return Macros()->GetCount() == 2; }));
    // The imported copy has the source's name, a new id and the same events, while row 0 stays
    // selected.
    EXPECT_EQ(Macros()->GetItemText(1), Macros()->GetItemText(0));
    const std::int32_t copy = static_cast<std::int32_t>(Macros()->GetItemData(1));
    EXPECT_NE(copy, macro);
    EXPECT_EQ(Shape(StoredEvents(copy)), Shape(StoredEvents(macro)));
    EXPECT_EQ(Macros()->GetCurSel(), 0) << "the selection stays";

    // A file that is no macro file: nothing added, and the user is told.
    chosen_path_ = temp_.path() / "other.xml";
    {
        std::ofstream other(chosen_path_);
        // A well-formed XML file whose root is a profile rather than macros.
        other << "<?xml version=\"1.0\"?>\r\n<profile/>";
    }
    std::string seen;
    AnswerNextBox(&seen);
    ASSERT_TRUE(ClickMacroRow(0, 2));
    ASSERT_TRUE(DUI::Testing::ChooseMenuCommand(kImportMacros));
    ASSERT_TRUE(WaitUntil([&] { return !seen.empty(); }));
    // rfind with position 0 is a prefix test: the message begins with the refusal text, and more
    // detail may follow it.
    EXPECT_EQ(seen.rfind(Text(text::kMacroFileRefused), 0), 0u) << seen;
    EXPECT_EQ(Macros()->GetCount(), 2);
    EXPECT_EQ(StoredMacros().size(), 2u);

    // Cancel in the dialog does nothing.
    chosen_path_.clear();
    ASSERT_TRUE(ClickMacroRow(0, 2));
    ASSERT_TRUE(DUI::Testing::ChooseMenuCommand(kExportMacros));
    ASSERT_TRUE(FlushWindowTasks());
    EXPECT_EQ(StoredMacros().size(), 2u);
}

TEST_F(MacroPageTest, TheEntryCountFollowsTheEditsAndALanguageChangeRewordsThePage) {
    OpenMacroPage();
    NewMacro();
    ASSERT_TRUE(Insert(105));
    // One click insert needs 2 mouse entries, and the label shows that count against the total.
    EXPECT_EQ(page_->shown_fit().needed, 2);
    EXPECT_EQ(Title(kEntryCount), "Mouse entries: 2 / 101");
    EXPECT_EQ(Title(kTitle), Text(text::kMacroPageTitle));
    window_->ChangeLanguage(kLcidSimplifiedChinese);
    // The expected texts come from a separate language table for the same code, so the check does
    // not depend on the default language's words.
    const LanguageTable chinese(ProgramFolder(), kLcidSimplifiedChinese);
    EXPECT_EQ(Title(kTitle), chinese.Text(text::kMacroPageTitle));
    EXPECT_EQ(Title(kRecord), chinese.Text(text::kStartRecording));
    EXPECT_EQ(Title(kDelayFixed), chinese.Text(text::kFixedDelay));
    EXPECT_EQ(Title(kEntryCount), "鼠标条目: 2 / 101");
}

TEST_F(MacroPageTest, F2RenamesTheSelectedMacroAndTheListKeepsTheKeys) {
    OpenMacroPage();
    const std::int32_t first = NewMacro();
    ASSERT_GT(NewMacro(), first);
    ASSERT_TRUE(DUI::Testing::Focus(Macros()));
    // The second macro is selected after NewMacro, so Up moves the selection to the first.
    ASSERT_TRUE(DUI::Testing::SendKey(window_.get(), Qt::Key_Up));  // the first macro
    ASSERT_EQ(Macros()->GetCurSel(), 0);
    ASSERT_TRUE(DUI::Testing::SendKey(window_.get(), Qt::Key_F2));
    ASSERT_TRUE(Macros()->IsEditing());
    // Each character goes to the window handle as a text key press; the list passes it on to its
    // open editor.
    for (const QChar c : QString("Burst")) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(window_->Widget()->windowHandle(), &press);
    }
    ASSERT_TRUE(DUI::Testing::SendKey(window_.get(), Qt::Key_Return));
    EXPECT_FALSE(Macros()->IsEditing());
    EXPECT_EQ(Macros()->GetItemText(0), "Burst");
    MacroRecord stored;
    ASSERT_TRUE(Store().GetMacro(first, stored));
    EXPECT_EQ(stored.name, "Burst");
    // The focus stays on the list: the next arrow moves on.
    EXPECT_EQ(DUI::Testing::FocusedControl(window_.get()), Macros());
    ASSERT_TRUE(DUI::Testing::SendKey(window_.get(), Qt::Key_Down));
    EXPECT_EQ(Macros()->GetCurSel(), 1);
}

}  // namespace
}  // namespace tarnwick::ui::testing
