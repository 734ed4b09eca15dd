// Recording a macro in the real window under an X server (run under xvfb-run): keys typed through
// XTest into another program's window land in the macro page's event list and in the store.
#include <gtest/gtest.h>
#include <linux/input-event-codes.h>

#include <cstdlib>

#include "facette/c_record_list.h"
#include "facette/m_tab_ctrl.h"
#include "ui/input/key_capture.h"
#include "ui/input/x_injector.h"
#include "ui/pages/macro_page.h"
#include "ui/pages/macro_page_ids.h"
#include "ui/ui_fixture.h"

namespace tarnwick::ui::testing {
namespace {

class MacroRecordX11 : public MainWindowTest {
  protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        MainWindowTest::SetUp();
        ASSERT_TRUE(injector_.ok()) << "the display offers no XTest";
        injector_.SetNumLock(false);
    }
    tarnwick::testing::XInjector injector_;
};

TEST_F(MacroRecordX11, KeysTypedIntoAnotherWindowAreRecorded) {
    DeviceMainDlg& window = Open();
    ASSERT_TRUE(WaitListed());
    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWired));
    auto* tabs = window.GetControlAs<DUI::MTabCtrl>(kIdTabs);
    const DUI::Rect macro_tab = tabs->GetItemRect(3);
    ASSERT_TRUE(DUI::Testing::Click(tabs, DUI::Point{macro_tab.left + 20, macro_tab.top + 20}));
    // Later device reads would refill the lists under the test.
    window.engine().Stop();
    DUI::Testing::ProcessEvents();
    ASSERT_NE(window.key_capture(), nullptr);
    ASSERT_TRUE(window.key_capture()->IsGlobal());
    MacroPage* page = window.FindPage<MacroPage>();
    ASSERT_NE(page, nullptr);

    ASSERT_TRUE(Click(macro_ids::kNewMacro));
    const std::int32_t macro = page->SelectedMacro();
    ASSERT_GT(macro, 0);
    ASSERT_TRUE(Click(macro_ids::kRecord));
    ASSERT_TRUE(page->IsRecording());
    injector_.FocusOwnWindow();  // the keys go to another program
    injector_.Tap(KEY_A);
    injector_.Tap(KEY_B);
    auto* events = window.GetControlAs<DUI::CRecordList>(macro_ids::kEventList);
    ASSERT_TRUE(WaitUntil([events] { return events->GetEventCount() == 4; }));
    ASSERT_TRUE(Click(macro_ids::kRecord));
    EXPECT_FALSE(page->IsRecording());

    std::vector<MacroEventRecord> stored;
    window.engine().store().ListMacroEvents(macro, stored);
    std::vector<std::pair<std::string, int>> keys;
    for (const MacroEventRecord& event : stored)
        if (event.type != 1) keys.emplace_back(event.desc, event.value);
    const std::vector<std::pair<std::string, int>> expected = {
        {"↓  A", 'A'}, {"↑  A", 'A'}, {"↓  B", 'B'}, {"↑  B", 'B'}};
    EXPECT_EQ(keys, expected);
}

}  // namespace
}  // namespace tarnwick::ui::testing
