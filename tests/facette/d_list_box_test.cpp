// DListBox: current row by data, clicks, the edit mark and in-place editing.
#include "facette/d_list_box.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include "facette_fixture.h"

namespace facette_test {
namespace {

using DUI::Point;
using DUI::Rect;

// The id under which the list's notes reach the recorder dialog.
constexpr int kListId = 31;

class DListBoxTest : public FacetteTest {
  protected:
    // Four rows, "Profile  1" to "Profile  4" with two spaces, carry data 1 to 4. So row i holds
    // data i + 1, a shift the tests below rely on.
    DUI::DListBox* MakeList(bool editable) {
        RecorderDlg& dlg = MakeDialog();
        auto* list = dynamic_cast<DUI::DListBox*>(
            dlg.CreateControl("DListBox", kListId, Rect{10, 10, 290, 160}, "img_list_bkg.png"));
        EXPECT_NE(list, nullptr);
        list->SetEditable(editable);
        for (int id = 1; id <= 4; ++id) list->AddString("Profile  " + std::to_string(id), id);
        return list;
    }
    static Point Centre(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
    // A point 20 pixels in from the row's left edge, at the row's middle height.
    static Point RowText(DUI::DListBox* list, int index) {
        const Rect row = list->GetItemRect(index);
        return Point{row.left + 20, (row.top + row.bottom) / 2};
    }
    // The key goes straight to the editor widget, not through the dialog. Events are run after it
    // so that the commit or cancel has happened before the next check.
    static void Press(QLineEdit* editor, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QCoreApplication::sendEvent(editor, &press);
        DUI::Testing::ProcessEvents();
    }
};

TEST_F(DListBoxTest, CurrentRowByDataAndAClickReportsItsPosition) {
    DUI::DListBox* list = MakeList(false);
    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_EQ(list->GetItemText(1), "Profile  2");
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_EQ(list->GetCurData(), -1);
    // Data 3 is on row 2. Data 9 is on no row, so SetCurData fails and the list is left with no
    // current row.
    EXPECT_TRUE(list->SetCurData(3));
    EXPECT_EQ(list->GetCurSel(), 2);
    EXPECT_FALSE(list->SetCurData(9));
    EXPECT_EQ(list->GetCurSel(), -1);
    EXPECT_TRUE(dialog_->notes.empty());  // the program's selections report nothing

    ASSERT_TRUE(DUI::Testing::Click(list, RowText(list, 3)));
    // The note carries the row index, 3, while the current data becomes that row's data, 4.
    EXPECT_EQ(dialog_->notes, (std::vector<Note>{{kListId, DUI::kNotifyClick, 3}}));
    EXPECT_EQ(list->GetCurData(), 4);
    // Without editing the mark's place is an ordinary part of the row.
    ASSERT_TRUE(DUI::Testing::Click(list, Centre(list->GetEditMarkRect(3))));
    EXPECT_EQ(dialog_->notes.back(), (Note{kListId, DUI::kNotifyClick, 3}));
    EXPECT_FALSE(list->IsEditing());
}

TEST_F(DListBoxTest, TheEditMarkOpensAnEditorThatCommitsOrCancels) {
    DUI::DListBox* list = MakeList(true);
    list->SetCurData(2);
    // With editing on, a click on row 1's mark opens the editor and gives no note. Return then
    // writes the text into the row and reports the row index with kNotifyEditDone.
    ASSERT_TRUE(DUI::Testing::Click(list, Centre(list->GetEditMarkRect(1))));
    ASSERT_TRUE(list->IsEditing());
    EXPECT_TRUE(dialog_->notes.empty());
    list->Editor()->setText("Work");
    Press(list->Editor(), Qt::Key_Return);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(list->GetItemText(1), "Work");
    EXPECT_EQ(dialog_->notes, (std::vector<Note>{{kListId, DUI::kNotifyEditDone, 1}}));

    // Any row's mark edits that row, which becomes current without a report.
    ASSERT_TRUE(DUI::Testing::Click(list, Centre(list->GetEditMarkRect(3))));
    ASSERT_TRUE(list->IsEditing());
    EXPECT_EQ(list->GetCurSel(), 3);
    list->Editor()->setText("Dropped");
    // Escape drops the typed text: the row keeps its old name and the note count stays at the one
    // from the first edit.
    Press(list->Editor(), Qt::Key_Escape);
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(list->GetItemText(3), "Profile  4");
    EXPECT_EQ(dialog_->notes.size(), 1u);

    // Ending the edit from outside (the pop-up losing activation) commits it.
    ASSERT_TRUE(list->BeginEdit(0));
    list->Editor()->setText("Travel");
    // EndEdit(true) commits as Return does. Once SetEditable(false) is called, BeginEdit refuses
    // and returns false.
    list->EndEdit(true);
    EXPECT_EQ(list->GetItemText(0), "Travel");
    EXPECT_EQ(dialog_->notes.back(), (Note{kListId, DUI::kNotifyEditDone, 0}));
    list->SetEditable(false);
    EXPECT_FALSE(list->BeginEdit(0));
}

}  // namespace
}  // namespace facette_test
