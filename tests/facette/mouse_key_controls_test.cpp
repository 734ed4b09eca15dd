// The key page's two controls: the button list and the mouse picture report clicks on their
// rows and markers by position, find rows by key code, and clicks beside them report nothing.
#include "facette/mouse_ctrl.h"
#include "facette/mouse_key_ctrl.h"
#include "facette_fixture.h"

namespace facette_test {
namespace {

using DUI::Point;
using DUI::Rect;

Point Centre(const Rect& r) {
    return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(FacetteTest, ButtonListSelectsRowsAndFindsThemByKeyCode) {
    RecorderDlg& dlg = MakeDialog();
    auto* list = dynamic_cast<DUI::MouseKeyCtrl*>(
        dlg.CreateControl("MouseKeyCtrl", 68, Rect{10, 10, 250, 400}, "img_list_bkg.png"));
    ASSERT_NE(list, nullptr);
    list->AddItem("Left", "Left click", 0);
    list->AddItem("Middle", "Middle click", 2);
    list->AddItem("Right", "Right click", 1);
    EXPECT_EQ(list->GetSelectItem(), -1);

    ASSERT_TRUE(DUI::Testing::Click(list, Centre(list->GetItemRect(2))));
    EXPECT_EQ(list->GetSelectItem(), 2);
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{68, DUI::kNotifyClick, 2}}));
    EXPECT_EQ(list->GetItemKeyValue(2), 1);
    EXPECT_EQ(list->GetItemKeyName(2), "Right");

    // Descriptions are set by key code, not by position.
    EXPECT_TRUE(list->SetItemKeyDesc(2, "Mute"));
    EXPECT_EQ(list->GetItemKeyDesc(1), "Mute");
    EXPECT_FALSE(list->SetItemKeyDesc(9, "nobody"));

    // Below the last row nothing is hit.
    ASSERT_TRUE(DUI::Testing::Click(list, Point{100, 380}));
    EXPECT_EQ(dlg.notes.size(), 1u);
    EXPECT_EQ(list->GetSelectItem(), 2);
    EXPECT_EQ(list->GetItemKeyValue(7), -1);

    list->DeleteAllItems();
    EXPECT_EQ(list->GetItemCount(), 0);
    EXPECT_EQ(list->GetSelectItem(), -1);
}

TEST_F(FacetteTest, MousePictureMarkersReportTheirPosition) {
    RecorderDlg& dlg = MakeDialog();
    auto* picture = dynamic_cast<DUI::MouseCtrl*>(
        dlg.CreateControl("MouseCtrl", 108, Rect{300, 10, 780, 430}, "img_key_bkg.png"));
    ASSERT_NE(picture, nullptr);
    picture->AddItem("Left", 0, 0, 40, 180, 150);
    picture->AddItem("Right", 1, 1, 300, 440, 150);
    picture->AddItem("DPI", 5, 1, 300, 440, 200);

    ASSERT_TRUE(DUI::Testing::Click(picture, Centre(picture->GetItemRect(1))));
    ASSERT_TRUE(DUI::Testing::Click(picture, Point{60, 150}));  // on the left marker's line
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{108, DUI::kNotifyClick, 1}, {108, DUI::kNotifyClick, 0}}));
    EXPECT_EQ(picture->GetSelectItem(), 0);
    EXPECT_EQ(picture->GetItemKeyValue(2), 5);
    EXPECT_EQ(picture->GetItemName(2), "DPI");

    // Between the markers (the mouse itself) nothing is hit.
    ASSERT_TRUE(DUI::Testing::Click(picture, Point{240, 350}));
    EXPECT_EQ(dlg.notes.size(), 2u);
}

}  // namespace
}  // namespace facette_test
