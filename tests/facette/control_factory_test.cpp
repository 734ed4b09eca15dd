// Controls made by class name, found again by id, and what happens with bad input.
#include "facette/control_factory.h"

#include <QImage>
#include <QWidget>
#include <string>

#include "facette/m_button.h"
#include "facette/m_text.h"
#include "facette_fixture.h"

namespace facette_test {
namespace {

using DUI::MControl;
using DUI::Rect;

// Every class name the factory table must know. The first test makes each one by name, and the
// missing-image test makes each one again, so a class added to the table belongs here too.
const char* const kFrameClasses[] = {
    "MText",        "MPicture",    "MButton",     "MButton2",     "MButton3",
    "CImageButton", "CHelpButton", "CTextButton", "CIconButton", "CCheckButton", "CRadioButton",
    "CColorButton", "MEdit",       "NumberEdit",  "MComboBox",    "MComboBox2",
    "MTabCtrl",     "MTabLayout",  "MProgress",   "MProgress2",   "MPalette",
    "CArea",        "CRoundArea",  "CDeviceList", "CDeviceState", "BatteryCtrl",
    "DPIControl",   "DPISlider",   "ReporteCtrl", "LightSlider"};

// Each class gets its own id, counting up from 100, so GetControl can be checked against the
// pointer just made.
TEST_F(FacetteTest, EveryClassIsMadeByNameAndFoundById) {
    RecorderDlg& dlg = MakeDialog();
    int id = 100;
    for (const char* name : kFrameClasses) {
        // Rect holds left, top, right and bottom. So {10, 20, 110, 60} must give a widget at (10,
        // 20) that is 100 wide and 40 high, as the geometry check expects, while GetRect returns
        // the four values unchanged.
        const Rect rect{10, 20, 110, 60};
        MControl* made = dlg.CreateControl(name, id, rect, "img_button.png");
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->GetClassName(), name);
        EXPECT_EQ(dlg.GetControl(id), made) << name;
        EXPECT_EQ(made->GetRect(), rect) << name;
        EXPECT_EQ(made->Widget()->geometry(), QRect(10, 20, 100, 40)) << name;
        ++id;
    }
    // No control was made with 99, the id just below the first, so the lookup gives nullptr.
    EXPECT_EQ(dlg.GetControl(99), nullptr);
}

// An unknown name and an empty one both give nullptr, and the failed attempts leave nothing in the
// dialog: id 40 is not found and the control list stays empty.
TEST_F(FacetteTest, UnknownClassGivesNoControl) {
    RecorderDlg& dlg = MakeDialog();
    EXPECT_EQ(dlg.CreateControl("NoSuchControl", 40, Rect{0, 0, 10, 10}), nullptr);
    EXPECT_EQ(dlg.CreateControl("", 41, Rect{0, 0, 10, 10}), nullptr);
    EXPECT_EQ(dlg.GetControl(40), nullptr);
    EXPECT_TRUE(dlg.GetControls().empty());
}

TEST_F(FacetteTest, RegisteredClassJoinsTheTable) {
    struct PageOnlyControl : DUI::MText {};
    // A class registered at run time under its name is made by CreateControl like the built-in
    // ones. The dynamic_cast below shows the object is the registered subclass, not a plain MText.
    DUI::RegisterControlClass("PageOnlyControl", DUI::CreatorOf<PageOnlyControl>());
    RecorderDlg& dlg = MakeDialog();
    MControl* made = dlg.CreateControl("PageOnlyControl", 7, Rect{0, 0, 50, 20});
    ASSERT_NE(made, nullptr);
    EXPECT_NE(dynamic_cast<PageOnlyControl*>(made), nullptr);
}

TEST_F(FacetteTest, FirstControlWithAnIdIsFound) {
    // Some pages give several controls one id (three check boxes reporting as one).
    RecorderDlg& dlg = MakeDialog();
    MControl* first = dlg.CreateControl("CCheckButton", 134, Rect{0, 0, 100, 20});
    // Both check boxes are kept; the lookup by 134 returns only the one made first.
    dlg.CreateControl("CCheckButton", 134, Rect{0, 30, 100, 50});
    EXPECT_EQ(dlg.GetControl(134), first);
}

TEST_F(FacetteTest, MissingImageGivesAnEmptyControlOfTheRightSize) {
    RecorderDlg& dlg = MakeDialog();
    for (const char* name : kFrameClasses) {
        // Every class is made with id 5 and a file that does not exist. The image size must be 0
        // by 0, yet the grabbed widget keeps the rect's 120 x 40.
        MControl* made = dlg.CreateControl(name, 5, Rect{0, 0, 120, 40}, "no_such_image.png");
        ASSERT_NE(made, nullptr) << name;
        EXPECT_EQ(made->GetImageSize(), (DUI::Size{0, 0})) << name;
        // Drawing it must not fail.
        const QImage shot = made->Widget()->grab().toImage();
        EXPECT_EQ(shot.size(), QSize(120, 40)) << name;
    }
    // The dialog's background may be missing too; grabbing the whole dialog to a file in the
    // test's temporary folder must still succeed.
    dlg.LoadBKImage("no_such_background.png");
    EXPECT_TRUE(DUI::Testing::Grab(&dlg, ::testing::TempDir() + "/missing.png"));
}

TEST_F(FacetteTest, SkinImagesOfTheThemeAreFound) {
    RecorderDlg& dlg = MakeDialog();
    MControl* button = dlg.CreateControl("MButton", 1, Rect{0, 0, 120, 36}, "img_button.png");
    EXPECT_EQ(button->GetImageSize(), (DUI::Size{120, 36}));  // one of four frames
    // The reported size is the file's, 260 x 40, not the 10 x 10 rect the control was given.
    MControl* logo = dlg.CreateControl("MPicture", 2, Rect{0, 0, 10, 10}, "logo.png");
    EXPECT_EQ(logo->GetImageSize(), (DUI::Size{260, 40}));
    // Backslash paths of the data files work too.
    MControl* tab = dlg.CreateControl("MPicture", 3, Rect{0, 0, 10, 10}, "icon\\tab_home.png");
    EXPECT_GT(tab->GetImageSize().cx, 0);
    // Icons load by file name. An absent file gives an icon whose IsNull is true.
    EXPECT_FALSE(DUI::MRender::LoadIconFromFile("DeviceDriver.ico").IsNull());
    EXPECT_TRUE(DUI::MRender::LoadIconFromFile("missing.ico").IsNull());
}

TEST_F(FacetteTest, UnknownFontFallsBackToAnInstalledFace) {
    // ResolveFontName swaps a face that is not installed for another non-empty name. The text
    // control is then given the unknown face directly and must still draw.
    const std::string face = DUI::Manager::ResolveFontName("No Such Face 12345");
    EXPECT_FALSE(face.empty());
    EXPECT_NE(face, "No Such Face 12345");
    RecorderDlg& dlg = MakeDialog();
    auto* text = dynamic_cast<DUI::MControlFont*>(dlg.CreateControl("MText", 1, Rect{0, 0, 200, 30}));
    text->SetFontName("No Such Face 12345");
    text->SetTitle("Fallback");
    EXPECT_FALSE(text->Widget()->grab().toImage().isNull());
}

TEST_F(FacetteTest, HidingAnAreaHidesItsMembersAndShowingRestoresTheirOwnState) {
    RecorderDlg& dlg = MakeDialog();
    MControl* page = dlg.CreateControl("MTabLayout", 49, Rect{0, 0, 400, 400});
    // CreateArea makes the buttons members of the page. In the second call, the empty image and
    // false make it start hidden.
    MControl* shown = dlg.CreateArea(page, "MButton", 64, Rect{10, 10, 100, 40});
    MControl* hidden = dlg.CreateArea(page, "MButton", 65, Rect{10, 50, 100, 80}, "", false);
    EXPECT_TRUE(shown->Widget()->isVisible());
    EXPECT_FALSE(hidden->Widget()->isVisible());
    // Hiding the page hides its members: the shown button reports not shown, is not visible and
    // takes no click.
    page->SetVisible(false);
    EXPECT_FALSE(shown->IsShown());
    EXPECT_FALSE(shown->Widget()->isVisible());
    EXPECT_FALSE(DUI::Testing::Click(shown));
    // Showing the page again brings back only the member that was shown before; the one made
    // hidden stays hidden.
    page->SetVisible(true);
    EXPECT_TRUE(shown->Widget()->isVisible());
    EXPECT_FALSE(hidden->Widget()->isVisible());
}

}  // namespace
}  // namespace facette_test
