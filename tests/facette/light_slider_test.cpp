// The lighting page's slider and the palette's end-of-pick report.
#include "facette/light_slider.h"

#include "facette/m_palette.h"
#include "facette_fixture.h"

namespace facette_test {
namespace {

using DUI::Point;
using DUI::Rect;

// Adds a LightSlider with id 204 to the dialog. SetRange(4) gives positions 0 to 4: the other test
// clamps SetPos(9) down to 4. The if keeps SetRange off a failed cast, and callers check for null.
DUI::LightSlider* MakeSlider(RecorderDlg& dlg) {
    auto* slider = dynamic_cast<DUI::LightSlider*>(
        dlg.CreateControl("LightSlider", 204, Rect{100, 100, 300, 130}, "img_slider_bar.png"));
    if (slider) slider->SetRange(4);
    return slider;
}

TEST_F(FacetteTest, SliderReportsEachStepWhileDraggedAndThePositionOnRelease) {
    RecorderDlg& dlg = MakeDialog();
    DUI::LightSlider* slider = MakeSlider(dlg);
    ASSERT_NE(slider, nullptr);
    // Starts on the last step so that the drag toward step 1 has several steps to cross.
    slider->SetPos(4);
    EXPECT_TRUE(dlg.notes.empty()) << "a position set by the program reports nothing";

    // 15 is half the 30-pixel height of the control, so every press, move and release point sits
    // on the bar's line.
    const int y = 15;
    ASSERT_TRUE(DUI::Testing::Press(slider, Point{slider->ThumbCentre(4), y}));
    EXPECT_TRUE(dlg.notes.empty()) << "pressing on the thumb moves nothing";
    // Both moves snap to step 1, one at 2 pixels right of its centre and one at 2 pixels left, so
    // the second move must add no report.
    ASSERT_TRUE(DUI::Testing::MoveHeld(slider, Point{slider->ThumbCentre(1) + 2, y}));
    ASSERT_TRUE(DUI::Testing::MoveHeld(slider, Point{slider->ThumbCentre(1) - 2, y}));
    // Going from 4 to 1 gives a single report with value 1, not one each for 3 and 2.
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{204, DUI::kNotifyDragging, 1}})) << "one report per step";
    EXPECT_EQ(slider->GetPos(), 1);
    // Released far outside the control: the drag still ends, clamped to the first step.
    ASSERT_TRUE(DUI::Testing::Release(slider, Point{-150, 60}));
    // The release at x -150 clamps to step 0. That is a new step, so a dragging report for 0 comes
    // first, then the click report with the final position.
    EXPECT_EQ(dlg.notes, (std::vector<Note>{{204, DUI::kNotifyDragging, 1},
                                            {204, DUI::kNotifyDragging, 0},
                                            {204, DUI::kNotifyClick, 0}}));
    EXPECT_EQ(slider->GetPos(), 0);
}

TEST_F(FacetteTest, SliderSnapsToTheNearestStepAndClampsItsRange) {
    RecorderDlg& dlg = MakeDialog();
    DUI::LightSlider* slider = MakeSlider(dlg);
    ASSERT_NE(slider, nullptr);
    // The midpoint between the centres of steps 2 and 3; clicks 3 pixels to either side must snap
    // to the nearer step.
    const int middle = (slider->ThumbCentre(2) + slider->ThumbCentre(3)) / 2;
    ASSERT_TRUE(DUI::Testing::Click(slider, Point{middle - 3, 15}));
    EXPECT_EQ(slider->GetPos(), 2);
    ASSERT_TRUE(DUI::Testing::Click(slider, Point{middle + 3, 15}));
    EXPECT_EQ(slider->GetPos(), 3);
    // Out-of-range positions are clamped to 0 through the range: 9 becomes 4 and -1 becomes 0.
    slider->SetPos(9);
    EXPECT_EQ(slider->GetPos(), 4);
    slider->SetPos(-1);
    EXPECT_EQ(slider->GetPos(), 0);
    slider->SetPos(4);
    // Shrinking the range pulls a position past the new end down to it, so 4 becomes 2.
    slider->SetRange(2);
    EXPECT_EQ(slider->GetPos(), 2);
}

TEST_F(FacetteTest, PaletteReportsThePickEndOnlyWhenAsked) {
    // Runs the same drag twice, each in a new dialog; only the SetReportPickEnd flag differs.
    for (const bool asked : {false, true}) {
        RecorderDlg& dlg = MakeDialog();
        auto* palette =
            dynamic_cast<DUI::MPalette*>(dlg.CreateControl("MPalette", 226, Rect{30, 60, 200, 220}));
        ASSERT_NE(palette, nullptr);
        palette->SetReportPickEnd(asked);
        ASSERT_TRUE(DUI::Testing::Drag(palette, Point{10, 10}, Point{100, 79}));
        // The first report comes from the press at (10, 10). Its colour is not checked here, so
        // its value is copied from the recorded note. The second report must carry the colour
        // finally selected.
        std::vector<Note> expected = {
            {226, DUI::kNotifyPaletteChanged, dlg.notes.at(0).value},
            {226, DUI::kNotifyPaletteChanged, std::intptr_t(palette->GetSelectColor())}};
        // Only when asked does the release add a click report, carrying the same colour as the
        // last change.
        if (asked) expected.push_back({226, DUI::kNotifyClick, std::intptr_t(palette->GetSelectColor())});
        EXPECT_EQ(dlg.notes, expected) << (asked ? "asked" : "not asked");
    }
}

}  // namespace
}  // namespace facette_test
