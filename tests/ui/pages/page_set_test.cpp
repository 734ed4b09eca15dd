// Pages made when first needed: which pages exist when, and that what the window told a page
// before it was made reaches it (in order, the last value of each kind, in the right language).
#include "ui/pages/page_set.h"

#include <string>
#include <vector>

#include "page_fixture.h"
#include "ui/pages/buttons_page.h"
#include "ui/pages/buttons_page_ids.h"
#include "ui/pages/device_page_ids.h"
#include "ui/pages/device_settings_page.h"
#include "ui/pages/macro_selector.h"

namespace tarnwick::ui::testing {
namespace {

// Positions in the main window's tab control, as passed to OpenOn and ChooseTab.
constexpr int kButtonsTab = 1;
constexpr int kDeviceTab = 5;
// How many pages the window holds once CreateAllPages has made every one.
constexpr int kMainWindowPages = 5;

// A page that writes down what reaches it.
class RecordingPage : public Page {
  public:
    // Holds the log by reference, so the log vectors must outlive the page; they are members of
    // PageSetTest, which also owns the set.
    explicit RecordingPage(std::vector<std::string>& log) : log_(log) {}
    void Create() override { log_.push_back("create"); }
    void Layout(int, int, double) override {}
    void Refresh(DevicePage page) override {
        log_.push_back("refresh " + std::to_string(static_cast<int>(page)));
    }
    void DescriptionLoaded() override { log_.push_back("description"); }
    void Value(int value) { log_.push_back("value " + std::to_string(value)); }

  private:
    std::vector<std::string>& log_;
};
// Three distinct final types over one base, so the set can find each page by its own type while a
// lookup by RecordingPage matches more than one entry.
class FirstPage final : public RecordingPage {
    using RecordingPage::RecordingPage;
};
class SecondPage final : public RecordingPage {
    using RecordingPage::RecordingPage;
};
class UntabbedPage final : public RecordingPage {
    using RecordingPage::RecordingPage;
};

class PageSetTest : public PageTest {
  protected:
    // A set of recording pages on a window that is never shown (only passed to the makers).
    PageSet& MakeSet() {
        // The third entry has container 0, so no tab holds it; MakeUntabbed or MakeAll makes it.
        // The last argument runs on each page as it is made, which is where "create" enters each
        // log.
        Open(true);
        set_ = std::make_unique<PageSet>(*window_,
                                         std::vector<PageSet::Entry>{
                                             Entry<FirstPage>(kIdButtonsPage, first_log_),
                                             Entry<SecondPage>(kIdDpiPage, second_log_),
                                             Entry<UntabbedPage>(0, untabbed_log_),
                                         },
                                         [](Page& page) { page.Create(); });
        return *set_;
    }
    template <class P>
    static PageSet::Entry Entry(int container, std::vector<std::string>& log) {
        // Each entry pairs a container, the page type's index for typed lookups and a maker whose
        // lambda writes into the fixture's member vector.
        return PageSet::Entry{container, std::type_index(typeid(P)),
                              [&log](DeviceMainDlg&) { return std::make_unique<P>(log); }};
    }

    std::vector<std::string> first_log_;
    std::vector<std::string> second_log_;
    std::vector<std::string> untabbed_log_;
    std::unique_ptr<PageSet> set_;
};

TEST_F(PageSetTest, KeptCallsReachAPageInCallOrderWithTheLastValueOfEachKind) {
    PageSet& set = MakeSet();
    set.MakeUntabbed();
    EXPECT_EQ(set.made_count(), 1);
    EXPECT_EQ(untabbed_log_, (std::vector<std::string>{"create"}));

    // The made untabbed page takes each call at once; for the pages not yet made, calls are kept
    // by kind and second argument, so refresh 0 and refresh 2 are kept apart.
    set.CallAll(PageCall::kDescriptionLoaded, 0, [](Page& page) { page.DescriptionLoaded(); });
    for (int value : {1, 2, 3})
        set.Call<FirstPage>(PageCall::kBattery, 0, [value](FirstPage& page) { page.Value(value); });
    set.CallAll(PageCall::kRefresh, 0, [](Page& page) { page.Refresh(DevicePage::Buttons); });
    set.CallAll(PageCall::kRefresh, 2, [](Page& page) { page.Refresh(DevicePage::Dpi); });
    // A repeat replaces the kept call of its kind and moves it last: this refresh 0 now comes
    // after refresh 2.
    set.CallAll(PageCall::kRefresh, 0, [](Page& page) { page.Refresh(DevicePage::Buttons); });
    EXPECT_TRUE(first_log_.empty()) << "nothing is made before it is needed";
    EXPECT_EQ(set.made_count(), 1);
    // Per page: one description, one battery value, two refresh kinds; nothing grows with repeats.
    EXPECT_EQ(set.kept_count(), 4 + 3);

    // Worked: ForContainer makes the first page and replays its four kept calls in order:
    // description, only the last battery value (3), then refresh 2 and refresh 0.
    ASSERT_NE(set.ForContainer(kIdButtonsPage), nullptr);
    EXPECT_EQ(first_log_,
              (std::vector<std::string>{"create", "description", "value 3", "refresh 2", "refresh 0"}));
    EXPECT_EQ(untabbed_log_,
              (std::vector<std::string>{"create", "description", "refresh 0", "refresh 2", "refresh 0"}))
        << "a made page takes every call at once";
    // Once made, calls go straight to the page.
    set.Call<FirstPage>(PageCall::kBattery, 0, [](FirstPage& page) { page.Value(4); });
    EXPECT_EQ(first_log_.back(), "value 4");
    EXPECT_TRUE(second_log_.empty());
    // Left are the second page's three kept calls: the description and the two refreshes.
    EXPECT_EQ(set.kept_count(), 3);
}

TEST_F(PageSetTest, FindMakesAPageByItsTypeButAnInterfaceFindsOnlyAMadeOne) {
    PageSet& set = MakeSet();
    // Made never makes a page, and Find makes one only when the type names exactly one entry.
    EXPECT_EQ(set.Made<SecondPage>(), nullptr);
    EXPECT_EQ(set.Find<RecordingPage>(), nullptr) << "the base of several pages makes none";
    EXPECT_EQ(set.made_count(), 0);
    SecondPage* second = set.Find<SecondPage>();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(set.Find<SecondPage>(), second) << "made once";
    // With one page made, the base type now finds it.
    EXPECT_EQ(set.Find<RecordingPage>(), second);
    EXPECT_EQ(set.ForContainer(kIdDevicePage), nullptr) << "a container without a page";
    EXPECT_EQ(set.ForContainer(0), nullptr) << "0 names no container";
    // MakeHolding makes only pages holding a kept call of the given kinds, and none holds one yet.
    set.MakeHolding({PageCall::kVersions});
    EXPECT_EQ(set.made_count(), 1) << "nothing kept of that kind";
    set.Call<FirstPage>(PageCall::kVersions, 0, [](FirstPage& page) { page.Value(7); });
    // Now the first page holds a kept versions call, so it is made and the value 7 is replayed
    // after "create".
    set.MakeHolding({PageCall::kVersions});
    EXPECT_EQ(first_log_, (std::vector<std::string>{"create", "value 7"}));
    set.MakeAll();
    // The first and second pages were made above, so MakeAll adds only the untabbed one.
    EXPECT_EQ(set.made_count(), 3);
}

TEST_F(PageSetTest, TheWindowMakesOnlyThePagesItShows) {
    DeviceMainDlg& window = Open();
    EXPECT_EQ(window.created_page_count(), 0) << "the window paints before any page exists";
    ASSERT_TRUE(WaitListed());
    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWired));
    EXPECT_EQ(window.created_page_count(), 1) << "entering shows the key page only";
    EXPECT_NE(Control(kIdButtonList), nullptr);
    EXPECT_EQ(Control(device_ids::kMouseVersion), nullptr);
    // The macro page keeps the key page's macro selector in step: it finds the made key page.
    EXPECT_NE(dynamic_cast<ButtonsPage*>(window.FindPage<MacroSelector>()), nullptr);
    // Makes the remaining pages, including the device page whose controls were missing above.
    window.CreateAllPages();
    EXPECT_EQ(window.created_page_count(), kMainWindowPages);
    EXPECT_NE(Control(device_ids::kMouseVersion), nullptr);
}

TEST_F(PageSetTest, APageFirstShownAfterALanguageChangeShowsWhatItWasToldInTheNewLanguage) {
    // OpenOn enters the mouse and waits for the read, so the versions arrive while the device page
    // is not yet made and are kept.
    OpenOn(kButtonsTab);
    ASSERT_EQ(Control(device_ids::kMouseVersion), nullptr) << "the device page is not made yet";
    window_->ChangeLanguage(kLcidSimplifiedChinese);
    // Choosing the tab makes the page, which only now takes the kept calls, after the language
    // change.
    ASSERT_TRUE(ChooseTab(kDeviceTab));
    // The versions came in English, before the change; the page shows them in Chinese.
    EXPECT_EQ(Title(device_ids::kMouseVersion), Text(text::kMouseFirmware) + ": V1.05");
    EXPECT_EQ(Title(device_ids::kConnection), Text(text::kConnectedByCable) + ", " + Text(text::kLinkUp));
    EXPECT_EQ(Title(device_ids::kModelName), "Tarnwick Vireo");
}

}  // namespace
}  // namespace tarnwick::ui::testing
