// The row lists (profiles, macros, a macro's events) as their shared base gives them: the wheel
// scrolls by whole rows within the rows there are, a click finds the row under it after scrolling,
// and an open name editor is written before the rows move.
#include "facette/row_list.h"

#include <QLineEdit>
#include <QWheelEvent>
#include <functional>

#include "facette/c_record_list.h"
#include "facette/d_list_box.h"
#include "facette/macro_list.h"
#include "facette_fixture.h"

namespace facette_test {
namespace {

using DUI::Rect;

constexpr int kId = 40;
constexpr int kNotch = 120;  // one notch of a mouse wheel

struct WheelCase {
    const char* name;
    std::function<DUI::RowList*(RecorderDlg&)> make;
    int notches;  // positive: towards the end of the list
    int first_visible;
    friend void PrintTo(const WheelCase& c, std::ostream* out) { *out << c.name; }
};

// Eight rows, four shown.
DUI::RowList* Profiles(RecorderDlg& dlg) {
    auto* list = dynamic_cast<DUI::DListBox*>(
        dlg.CreateControl("DListBox", kId, Rect{10, 10, 300, 160}, "img_list_bkg.png"));
    list->SetEditable(true);
    for (int id = 1; id <= 8; ++id) list->AddString("Profile  " + std::to_string(id), id);
    return list;
}

// Twelve rows, seven shown.
DUI::RowList* Macros(RecorderDlg& dlg) {
    auto* list = dynamic_cast<DUI::MacroList*>(dlg.CreateControl("MacroList", kId, Rect{10, 10, 300, 310}));
    for (int id = 1; id <= 12; ++id) list->AddString("m" + std::to_string(id), id);
    return list;
}

// Twenty rows, nine shown; one notch moves three.
DUI::RowList* Events(RecorderDlg& dlg) {
    auto* list =
        dynamic_cast<DUI::CRecordList*>(dlg.CreateControl("CRecordList", kId, Rect{10, 10, 400, 310}));
    for (int i = 0; i < 20; ++i) list->AddString("e" + std::to_string(i), 2 + i % 2, 65, i / 2);
    list->SetCurSel(0);  // back to the top: adding scrolls to each new row
    return list;
}

const WheelCase kWheelCases[] = {
    {"ProfilesOneNotchOneRow", Profiles, 1, 1},     {"ProfilesStopAtTheLastFullView", Profiles, 10, 4},
    {"ProfilesUpAtTheTopStays", Profiles, -2, 0},   {"MacrosOneNotchOneRow", Macros, 1, 1},
    {"MacrosStopAtTheLastFullView", Macros, 9, 5},  {"EventsOneNotchThreeRows", Events, 1, 3},
    {"EventsStopAtTheLastFullView", Events, 5, 11}, {"EventsDownThenUp", Events, 0, 0},
};

class RowListWheelTest : public FacetteTest, public ::testing::WithParamInterface<WheelCase> {
  protected:
    static void Wheel(DUI::RowList* list, int notches) {
        const QPointF at(20, 20);
        for (int i = 0; i < std::abs(notches); ++i) {
            QWheelEvent wheel(at, list->Widget()->mapToGlobal(at), QPoint(),
                              QPoint(0, notches > 0 ? -kNotch : kNotch), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(list->Widget(), &wheel);
        }
        DUI::Testing::ProcessEvents();
    }
};

TEST_P(RowListWheelTest, TheWheelScrollsByRowsAndAClickFindsTheShownRow) {
    const WheelCase& c = GetParam();
    RecorderDlg& dlg = MakeDialog();
    DUI::RowList* list = c.make(dlg);
    ASSERT_NE(list, nullptr);
    if (c.notches == 0) Wheel(list, 1);  // down and back up again
    Wheel(list, c.notches == 0 ? -1 : c.notches);
    EXPECT_EQ(list->GetFirstVisible(), c.first_visible);
    // The first row shown sits at the top; the one above it is out of view.
    EXPECT_EQ(list->GetItemRect(c.first_visible).top, 0);
    if (c.first_visible > 0) {
        EXPECT_EQ(list->GetItemRect(c.first_visible - 1).Height(), 0);
    }
    dlg.notes.clear();
    ASSERT_TRUE(DUI::Testing::Click(list, DUI::Point{20, 10}));
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{kId, DUI::kNotifyClick, c.first_visible}}));
}

INSTANTIATE_TEST_SUITE_P(Lists, RowListWheelTest, ::testing::ValuesIn(kWheelCases),
                         [](const ::testing::TestParamInfo<WheelCase>& param) { return param.param.name; });

TEST_F(FacetteTest, AnOpenNameEditIsWrittenBeforeTheRowsScroll) {
    RecorderDlg& dlg = MakeDialog();
    auto* list = static_cast<DUI::DListBox*>(Profiles(dlg));
    ASSERT_TRUE(list->BeginEdit(1));
    list->Editor()->setText("Work");
    QWheelEvent wheel(QPointF(20, 20), list->Widget()->mapToGlobal(QPointF(20, 20)), QPoint(),
                      QPoint(0, -kNotch), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(list->Widget(), &wheel);
    DUI::Testing::ProcessEvents();
    EXPECT_FALSE(list->IsEditing());
    EXPECT_EQ(list->GetItemText(1), "Work");
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{kId, DUI::kNotifyEditDone, 1}}));
    EXPECT_EQ(list->GetFirstVisible(), 1);
}

}  // namespace
}  // namespace facette_test
