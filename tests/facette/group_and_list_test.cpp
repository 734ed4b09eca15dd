// Radio and colour groups, device list state rules.
#include "facette/c_device_list.h"
#include "facette/m_button.h"
#include "facette_fixture.h"

namespace facette_test {
namespace {

using DUI::Rect;

TEST_F(FacetteTest, RadioGroupsKeepOneCheckedPerGroup) {
    RecorderDlg& dlg = MakeDialog();
    // Each radio button's top is its id, so the buttons differ in place. The group is a plain
    // string, and only buttons sharing it uncheck each other.
    auto radio = [&](int id, const char* group) {
        auto* r = dynamic_cast<DUI::CRadioButton*>(
            dlg.CreateControl("CRadioButton", id, Rect{0, id, 100, id + 20}));
        r->SetGroup(group);
        return r;
    };
    DUI::CRadioButton* delay[] = {radio(174, "IDC_MACRO_STC_DELAYSET"), radio(175, "IDC_MACRO_STC_DELAYSET"),
                                  radio(176, "IDC_MACRO_STC_DELAYSET")};
    DUI::CRadioButton* loop[] = {radio(181, "IDC_MACRO_RADIO_LOOP1"), radio(183, "IDC_MACRO_RADIO_LOOP1")};
    delay[1]->SetCheck(true);
    loop[1]->SetCheck(true);

    // The click on the third delay button leaves it the only checked one of its group.
    ASSERT_TRUE(DUI::Testing::Click(delay[2]));
    EXPECT_FALSE(delay[0]->GetCheck());
    EXPECT_FALSE(delay[1]->GetCheck());
    EXPECT_TRUE(delay[2]->GetCheck());
    EXPECT_TRUE(loop[1]->GetCheck());  // the other group is untouched

    // Checking by program follows the same rule.
    loop[0]->SetCheck(true);
    EXPECT_FALSE(loop[1]->GetCheck());
    EXPECT_TRUE(delay[2]->GetCheck());

    // A radio button without a group stands alone.
    auto* single =
        dynamic_cast<DUI::CRadioButton*>(dlg.CreateControl("CRadioButton", 1, Rect{0, 300, 100, 320}));
    // Checking the ungrouped button leaves the checked loop button as it was.
    single->SetCheck(true);
    EXPECT_TRUE(loop[0]->GetCheck());
}

TEST_F(FacetteTest, ColourGroupsCheckOneSlotAndReportItsColour) {
    RecorderDlg& dlg = MakeDialog();
    std::vector<DUI::CColorButton*> swatches;
    for (int i = 0; i < 3; ++i) {
        auto* b = dynamic_cast<DUI::CColorButton*>(
            dlg.CreateControl("CColorButton", 218 + i, Rect{i * 35, 0, i * 35 + 26, 26}));
        b->SetGroup("COLORVALUE");
        // Shifting 0x0000FF by 0, 8 and 16 bits gives 0x0000FF, 0x00FF00 and 0xFF0000, so each
        // swatch holds a distinct colour.
        b->SetColor(0x0000FFu << (8 * i));
        swatches.push_back(b);
    }
    auto* preset =
        dynamic_cast<DUI::CColorButton*>(dlg.CreateControl("CColorButton", 209, Rect{0, 100, 26, 126}));
    preset->SetGroup("DEFAULTCOLOR");
    preset->SetColor(0xFFFFFF);
    // The preset is in another group, so the swatch checks below must leave it checked.
    preset->SetCheck(true);

    swatches[0]->SetCheck(true);
    ASSERT_TRUE(DUI::Testing::Click(swatches[2]));
    // Only the click reports; the SetCheck calls gave no notes. The click on the third swatch, id
    // 218 + 2 = 220, reports its colour 0xFF0000 as the value.
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{220, DUI::kNotifyClick, 0xFF0000}}));
    EXPECT_FALSE(swatches[0]->GetCheck());
    EXPECT_TRUE(swatches[2]->GetCheck());
    EXPECT_TRUE(preset->GetCheck());
    EXPECT_EQ(swatches[1]->GetColor(), 0x00FF00u);
}

TEST_F(FacetteTest, DeviceListSelectionAndOnlineCount) {
    RecorderDlg& dlg = MakeDialog();
    auto* list = dynamic_cast<DUI::CDeviceList*>(dlg.CreateControl("CDeviceList", 57, Rect{0, 0, 800, 500}));
    EXPECT_EQ(list->GetSelectDevice(), 0);
    // Selecting on an empty list has no device to fall back on, so the selection stays 0.
    list->SetSelectDevice(11);  // nothing listed: nothing selected
    EXPECT_EQ(list->GetSelectDevice(), 0);
    list->AddDevice("M1", 11, "device/tarnwick_m1.png");
    list->AddDevice("M2", 12, "device/tarnwick_m2.png");
    list->AddDevice("M3", 13, "device/tarnwick_m3.png");
    EXPECT_EQ(list->GetOnlineDevCount(), 0);
    list->SetDeviceState(13, 1, 1);
    list->SetDeviceState(12, 0, 1);
    // After the calls for types 13 and 12, two devices count as online. Type 99 is not in the list
    // and leaves the count at 2.
    list->SetDeviceState(99, 0, 1);  // unknown type changes nothing
    EXPECT_EQ(list->GetOnlineDevCount(), 2);

    list->SetSelectDevice(11);
    EXPECT_EQ(list->GetSelectDevice(), 11);
    // Type 101 is not listed, so the selection falls back to the first online device in list
    // order: 12, which was added before 13.
    list->SetSelectDevice(101);  // not listed: the first online device
    EXPECT_EQ(list->GetSelectDevice(), 12);
    list->SetAllDeviceState(0);
    EXPECT_EQ(list->GetOnlineDevCount(), 0);
    // With all devices offline, the fallback is the first device listed, 11. An index of -1 then
    // gives no selection, read as 0.
    list->SetSelectDevice(101);  // none online: the first device
    EXPECT_EQ(list->GetSelectDevice(), 11);
    list->SetSelectIndex(-1);
    EXPECT_EQ(list->GetSelectDevice(), 0);
    list->ClearList();
    EXPECT_EQ(list->GetDeviceCount(), 0);
}

}  // namespace
}  // namespace facette_test
