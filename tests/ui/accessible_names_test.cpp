// The main window's controls as screen readers name them, in the chosen language.
#include "ui/accessible_names.h"

#include <QAccessible>
#include <QWidget>

#include "app/text_ids.h"
#include "facette/m_tab_ctrl.h"
#include "ui/ui_ids.h"
#include "ui_fixture.h"

namespace tarnwick::ui::testing {
namespace {

std::string Name(DUI::MControl* control) {
    QAccessibleInterface* acc =
        control != nullptr ? QAccessible::queryAccessibleInterface(control->Widget()) : nullptr;
    return acc != nullptr ? acc->text(QAccessible::Name).toStdString() : std::string("<none>");
}

TEST_F(MainWindowTest, ImageButtonsAndTabsAreNamedInTheChosenLanguageAndFollowAChange) {
    DeviceMainDlg& window = Open();
    struct Case {
        int id;
        int number;
    };
    // The title bar's image buttons carry tooltips; their names come from the name table first.
    const Case cases[] = {{kIdCloseButton, text::kNameClose},
                          {kIdMinimizeButton, text::kNameMinimize},
                          {kIdSettingsButton, text::kNameSettings}};
    // Both languages are set in turn, so the names must follow each change and not only the
    // language active at start.
    for (int lcid : {1033, 2052}) {
        SCOPED_TRACE("language " + std::to_string(lcid));
        window.ChangeLanguage(lcid);
        for (const Case& c : cases) {
            EXPECT_EQ(Name(Control(c.id)), Text(c.number)) << "control " << c.id;
            EXPECT_FALSE(Text(c.number).empty());
        }
        QAccessibleInterface* tabs = QAccessible::queryAccessibleInterface(Control(kIdTabs)->Widget());
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(tabs->text(QAccessible::Name).toStdString(), Text(text::kNamePageTabs));
        ASSERT_GT(tabs->childCount(), 2);
        EXPECT_EQ(tabs->child(2)->text(QAccessible::Name).toStdString(), Text(text::kTabPerformance));
    }
    // After the loop the window is in the second language, so its close name must differ from the
    // first language's table. Without this check the loop could pass with texts that never
    // changed.
    EXPECT_NE(Text(text::kNameClose), LanguageTable(ProgramFolder(), 1033).Text(text::kNameClose));
}

TEST(AccessibleNamesTest, ImagesAndClassesMapToTheirTextsAndUnknownKeysToNothing) {
    // A lookup that echoes the text number makes each expected name show which number the key
    // mapped to.
    const TextLookup texts = [](int number) { return "#" + std::to_string(number); };
    EXPECT_EQ(AccessibleNameFor("sysbtn_close.png", texts), "#" + std::to_string(text::kNameClose));
    EXPECT_EQ(AccessibleNameFor("btn_close.png", texts), "#" + std::to_string(text::kNameClose));
    EXPECT_EQ(AccessibleNameFor("DPIControl.item", texts), "#" + std::to_string(text::kNameDpiStage));
    EXPECT_EQ(AccessibleNameFor("unknown.png", texts), "");
    // A null lookup gives an empty name even for a known key.
    EXPECT_EQ(AccessibleNameFor("sysbtn_close.png", nullptr), "");
}

}  // namespace
}  // namespace tarnwick::ui::testing
