// The pages worked through their accessible interfaces only, by name, as a screen reader does:
// each action shows on the page, reaches the store and reaches the simulated mouse exactly as the
// same action with the mouse does.
#include <QAccessible>
#include <QWidget>
#include <functional>
#include <string>

#include "app/text_ids.h"
#include "device/dpi_codec.h"
#include "device/worker/device_worker.h"
#include "facette/dpi_control.h"
#include "facette/dpi_slider.h"
#include "features/dpi/dpi_scale.h"
#include "page_fixture.h"
#include "sim/sim_backend.h"
#include "store/setting_keys.h"
#include "ui/pages/performance_ids.h"

namespace tarnwick::ui::testing {
namespace {

// Depth-first search of the shown tree for a role and a name.
QAccessibleInterface* FindAccessible(QAccessibleInterface* root, QAccessible::Role role,
                                     const std::string& name) {
    // An invisible node ends its branch with its whole subtree, so only what is shown can be
    // found; a null interface ends the branch the same way.
    if (root == nullptr || root->state().invisible) return nullptr;
    // A match needs both the role and the exact Name text. The search is depth-first and visits a
    // node before its children, so with two equal matches the first one in tree order is returned.
    if (root->role() == role && root->text(QAccessible::Name).toStdString() == name) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (QAccessibleInterface* found = FindAccessible(root->child(i), role, name)) return found;
    return nullptr;
}

class AccessiblePagesTest : public MainWindowTest {
  protected:
    // Every search starts again from the main window's widget, so a page shown since the last
    // search is still found.
    QAccessibleInterface* Root() { return QAccessible::queryAccessibleInterface(window_->Widget()); }
    QAccessibleInterface* Find(QAccessible::Role role, const std::string& name) {
        return FindAccessible(Root(), role, name);
    }
    // Returns null when WaitUntil gives up, which is why each caller checks the result before
    // using it.
    QAccessibleInterface* WaitFind(QAccessible::Role role, const std::string& name) {
        QAccessibleInterface* found = nullptr;
        // The assignment inside the condition keeps the last search result, so the value returned
        // is the interface that made the wait succeed.
        WaitUntil([&] { return (found = Find(role, name)) != nullptr; });
        return found;
    }
    // A null interface fails the test and leaves Press before any action is done.
    static void Press(QAccessibleInterface* acc) {
        ASSERT_NE(acc, nullptr);
        acc->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Events are processed after the press so that the page has applied its result before the
        // caller reads state.
        DUI::Testing::ProcessEvents();
    }

    // Enters the simulated mouse from its card and opens a page by its tab, all by name.
    void EnterAndOpen(int tab_text) {
        Open();
        ASSERT_TRUE(WaitListed());
        // The card is found by the name of the first model the engine offers.
        Press(WaitFind(QAccessible::ListItem, window_->engine().Models().front().name));
        ASSERT_TRUE(WaitEntered(text::kStateWired));
        QAccessibleInterface* tab = WaitFind(QAccessible::PageTab, Text(tab_text));
        Press(tab);
        ASSERT_TRUE(tab->state().selected);
        // The read after entering the device ends with a page refresh that selects the first
        // button; act only after it.
        ASSERT_TRUE(Settle());
    }

    sim::SimMouseState Mouse() {
        return *window_->engine().simulator()->MouseState(window_->engine().sim_mouse());
    }
    std::uint16_t Sensor() { return window_->engine().worker().context().state.sensor_code; }
    // Stage indexes start at zero, so stage 2 is the item named "... 3". The raw X value is
    // decoded with this sensor and variant so that it compares in DPI, not in raw units.
    int MouseDpi(int stage) { return DecodeDpi(Sensor(), Mouse().dpi_raw_x[stage], variant_); }
    std::string Stored(const std::string& key) {
        std::string value;
        // The value starts empty and the result of GetValue is not checked, so a missing key reads
        // as an empty string.
        window_->engine().store().GetValue(window_->engine().worker().context().state.active_profile, key,
                                           value);
        return value;
    }
};

TEST_F(AccessiblePagesTest, ADpiStageSetByValueIsShownStoredAndSent) {
    EnterAndOpen(text::kTabPerformance);
    QAccessibleInterface* stage = WaitFind(QAccessible::ListItem, Text(text::kNameDpiStage) + " 3");
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->valueInterface(), nullptr);
    // The test waits until the page agrees with the mouse before it writes. Otherwise a stale
    // value could satisfy the checks that follow.
    ASSERT_TRUE(WaitUntil([&] { return stage->valueInterface()->currentValue().toInt() == MouseDpi(2); }));

    // The control, the accessible value and the store are checked at once; only the mouse is
    // waited for.
    stage->valueInterface()->setCurrentValue(4200);
    auto* stages = window_->GetControlAs<DUI::DPIControl>(kIdDpiStages);
    EXPECT_EQ(stages->GetDPIValue(2), 4200);
    EXPECT_EQ(stage->valueInterface()->currentValue().toInt(), 4200);
    EXPECT_EQ(Stored(setting::DpiGroupValue(2)), "4200");
    EXPECT_TRUE(WaitUntil([&] { return MouseDpi(2) == 4200; }));
    EXPECT_TRUE(stage->state().selected);
}

TEST_F(AccessiblePagesTest, TheDpiSliderSetByValueEndsAsAReleaseAndReachesTheMouse) {
    EnterAndOpen(text::kTabPerformance);
    QAccessibleInterface* slider = WaitFind(QAccessible::Slider, Text(text::kNameDpiSlider));
    ASSERT_NE(slider, nullptr);
    ASSERT_NE(slider->valueInterface(), nullptr);
    const int selected = window_->GetControlAs<DUI::DPIControl>(kIdDpiStages)->GetSelectItem();
    // The expected DPI is whatever the target position maps back to, so the test does not depend
    // on 6000 being exactly representable at a slider position.
    const int target = dpi::PositionOfDpi(Sensor(), variant_, 6000);
    slider->valueInterface()->setCurrentValue(target);
    const int dpi = dpi::DpiOfPosition(Sensor(), variant_, target);
    EXPECT_EQ(window_->GetControlAs<DUI::DPISlider>(kIdDpiSlider)->GetPos(), target);
    EXPECT_EQ(window_->GetControlAs<DUI::DPIControl>(kIdDpiStages)->GetDPIValue(selected), dpi);
    EXPECT_EQ(Stored(setting::DpiGroupValue(selected)), std::to_string(dpi));
    EXPECT_TRUE(WaitUntil([&] { return MouseDpi(selected) == dpi; }));
}

TEST_F(AccessiblePagesTest, AMediaFunctionChosenByNameIsShownAndReachesTheMouse) {
    EnterAndOpen(text::kTabButtons);
    QAccessibleInterface* buttons = WaitFind(QAccessible::List, Text(text::kNameButtonList));
    ASSERT_NE(buttons, nullptr);
    ASSERT_GT(buttons->childCount(), 1);
    // The second row is used because the first button refuses every assignment (see the buttons
    // page tests).
    QAccessibleInterface* row = buttons->child(1);
    Press(row);
    ASSERT_TRUE(row->state().selected);
    QAccessibleInterface* media = WaitFind(QAccessible::ComboBox, Text(text::kMediaLabel));
    ASSERT_NE(media, nullptr);
    ASSERT_GT(media->childCount(), 1);

    const auto table_before = Mouse().key_table;
    // The last entry is chosen now and the one before it later, so the two choices always differ.
    QAccessibleInterface* entry = media->child(media->childCount() - 1);
    const std::string entry_name = entry->text(QAccessible::Name).toStdString();
    Press(entry);
    // The row describes the new function, the selector shows it, and the mouse's table changed.
    EXPECT_EQ(row->text(QAccessible::Description).toStdString(), entry_name);
    EXPECT_EQ(media->text(QAccessible::Value).toStdString(), entry_name);
    EXPECT_TRUE(WaitUntil([&] { return Mouse().key_table != table_before; }));

    // A second choice changes only this button's three bytes.
    const auto table_first = Mouse().key_table;
    Press(media->child(media->childCount() - 2));
    ASSERT_TRUE(WaitUntil([&] { return Mouse().key_table != table_first; }));
    int changed_entries = 0;
    // Entries are three bytes each, and the bound e + 2 < size leaves out a trailing partial
    // entry. Each entry of the old table is compared with the live table.
    for (std::size_t e = 0; e + 2 < table_first.size(); e += 3)
        if (!std::equal(table_first.begin() + e, table_first.begin() + e + 3, Mouse().key_table.begin() + e))
            ++changed_entries;
    EXPECT_EQ(changed_entries, 1);
}

}  // namespace
}  // namespace tarnwick::ui::testing
