// Modal runs, close requests, timers, menus and the ordered channel to the window thread.
#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>
#include <atomic>
#include <thread>

#include "facette/m_button.h"
#include "facette/m_progress.h"
#include "facette/menu_wnd.h"
#include "facette/window_thread.h"
#include "facette_fixture.h"

namespace facette_test {
namespace {

using DUI::Rect;

// A two-button dialog like the message box: 33 ends with OK, 34 with Cancel.
class QuestionDlg : public RecorderDlg {
  public:
    // Records the message through the base first, then ends the modal run: button 33 with OK and
    // 34 with Cancel. Every message is reported as handled.
    bool OnMessage(int id, int code, std::intptr_t value) override {
        RecorderDlg::OnMessage(id, code, value);
        if (id == 33 && code == DUI::kNotifyClick) DoOK();
        if (id == 34 && code == DUI::kNotifyClick) DoCancel();
        return true;
    }
    // The two control ids created here are the ones OnMessage matches.
    void InitUI() override {
        CreateControl("MButton", 33, Rect{95, 180, 195, 216}, "img_button.png");
        CreateControl("MButton", 34, Rect{235, 180, 335, 216}, "img_button.png");
    }
};

// Holds one question dialog at a time. Each MakeQuestion call replaces and destroys the previous
// one, so a loop can reuse the fixture.
class ModalTest : public FacetteTest {
  protected:
    QuestionDlg& MakeQuestion() {
        question_ = std::make_unique<QuestionDlg>();
        // A parentless popup tool window named MessageBox. The close tests look it up again by
        // that name.
        EXPECT_TRUE(question_->Create(nullptr, "MessageBox", DUI::kStylePopup, DUI::kExStyleToolWindow,
                                      Rect{0, 0, 430, 230}));
        return *question_;
    }
    // The dialog is released before the base fixture's teardown runs.
    void TearDown() override {
        question_.reset();
        FacetteTest::TearDown();
    }
    std::unique_ptr<QuestionDlg> question_;
};

TEST_F(ModalTest, ClickingOkOrCancelEndsTheModalRunWithItsResult) {
    const struct {
        int button;
        int result;
    } cases[] = {{33, DUI::kIdOk}, {34, DUI::kIdCancel}};
    for (const auto& c : cases) {
        QuestionDlg& dlg = MakeQuestion();
        // The click is queued on a zero timer so that it runs inside the loop ShowModal starts. A
        // click made before the call would instead end the run in advance, as the early-ending
        // test shows.
        QTimer::singleShot(0, [&dlg, &c]() { DUI::Testing::Click(dlg.GetControl(c.button)); });
        EXPECT_EQ(dlg.ShowModal(), c.result);
        // After the run the dialog is hidden but still exists; the next MakeQuestion replaces it.
        EXPECT_FALSE(dlg.IsVisible());
        EXPECT_FALSE(dlg.IsModalRunning());
    }
}

TEST_F(ModalTest, CloseRequestEndsWithCancelAndClosesTheWindow) {
    QuestionDlg& dlg = MakeQuestion();
    // A close request made inside the loop returns Cancel. It also calls the close handler exactly
    // once, destroys the window and removes it from lookup by name.
    QTimer::singleShot(0, [&dlg]() { DUI::Testing::RequestClose(&dlg); });
    EXPECT_EQ(dlg.ShowModal(), DUI::kIdCancel);
    EXPECT_EQ(dlg.closes, 1);
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_EQ(DUI::MWindow::FindWindow("MessageBox"), nullptr);
}

TEST_F(ModalTest, CloseRequestPostedFromAnotherThreadEndsTheRun) {
    QuestionDlg& dlg = MakeQuestion();
    std::thread poster;
    QTimer::singleShot(0, [&]() {
        // The thread starts only from inside the modal loop, so FindWindow sees the open box.
        // PostClose(2) then arrives as a close message carrying 2 and 0.
        poster = std::thread(
            [&dlg]() { DUI::MWindow::FindWindow("MessageBox") == nullptr ? void() : dlg.PostClose(2); });
    });
    EXPECT_EQ(dlg.ShowModal(), DUI::kIdCancel);
    // The thread holds the dialog by reference, so it is joined before the dialog can be replaced
    // or torn down.
    poster.join();
    ASSERT_FALSE(dlg.messages.empty());
    EXPECT_EQ(dlg.messages.back(), std::make_tuple(DUI::kWmClose, uintptr_t(2), intptr_t(0)));
}

TEST_F(ModalTest, EndingBeforeTheRunReturnsAtOnce) {
    QuestionDlg& dlg = MakeQuestion();
    // DoOK before ShowModal stores the result, so the run returns kIdOk without waiting. A dialog
    // that was never created returns 0.
    dlg.DoOK();
    EXPECT_EQ(dlg.ShowModal(), DUI::kIdOk);
    DUI::MDialog never_created;
    EXPECT_EQ(never_created.ShowModal(), 0);
}

// The first timer runs in the outer loop. It queues the inner click and then blocks in the inner
// run. That click ends only the inner run, with Cancel, and the outer click ends the outer run
// with OK.
TEST_F(ModalTest, NestedModalRunsEndInsideOut) {
    QuestionDlg& outer = MakeQuestion();
    QuestionDlg inner;
    ASSERT_TRUE(inner.Create(&outer, "Inner", DUI::kStylePopup, 0, Rect{0, 0, 430, 230}));
    int inner_result = 0;
    QTimer::singleShot(0, [&]() {
        QTimer::singleShot(0, [&]() { DUI::Testing::Click(inner.GetControl(34)); });
        inner_result = inner.ShowModal();
        DUI::Testing::Click(outer.GetControl(33));
    });
    EXPECT_EQ(outer.ShowModal(), DUI::kIdOk);
    EXPECT_EQ(inner_result, DUI::kIdCancel);
}

TEST_F(FacetteTest, TimersFireByIdUntilKilled) {
    RecorderDlg& dlg = MakeDialog();
    // timers records each id that fires. Timer 200 kills itself on its first tick, so it fires
    // exactly once. Timer 7 keeps firing every 10 ms until it has at least five ticks.
    dlg.on_timer = [](RecorderDlg& d, int id) {
        if (id == 200) d.KillTimer(200);  // a one-shot, as the save tip uses it
    };
    dlg.SetTimer(200, 10);
    dlg.SetTimer(7, 10);
    auto count = [&dlg](int id) { return std::count(dlg.timers.begin(), dlg.timers.end(), id); };
    EXPECT_TRUE(WaitUntil([&]() { return count(7) >= 5; }));
    EXPECT_EQ(count(200), 1);
    EXPECT_FALSE(dlg.HasTimer(200));
    dlg.KillTimer(7);
    // Clearing the record here means the later count of 7 can only see ticks that came after its
    // kill.
    dlg.timers.clear();
    // A timer of a longer interval started after the kill fires after timer 7 would have.
    dlg.SetTimer(8, 30);
    // Waiting for the 30 ms timer gives the killed 10 ms timer about three intervals in which it
    // would have fired. A count of 0 shows the kill held.
    EXPECT_TRUE(WaitUntil([&]() { return count(8) >= 1; }));
    dlg.KillTimer(8);
    EXPECT_EQ(count(7), 0);
    dlg.KillTimer(12345);  // unknown id: nothing happens
}

TEST_F(FacetteTest, SettingATimerAgainRestartsItAndCallbacksReplaceOnTimer) {
    RecorderDlg& dlg = MakeDialog();
    dlg.SetTimer(200, 400);
    // This stops 250 ms into the 400 ms interval. Without a restart, the first tick would come
    // about 150 ms after the second SetTimer, well under 360.
    DUI::Testing::ProcessEvents(250);
    // Restarted: due a whole interval after the second start, not 150 ms after it. A loaded
    // machine can only delay a timer, so the lower bound holds however slow the run is; it
    // leaves room for coarse timers, which may fire up to 5 % early.
    dlg.timers.clear();
    QElapsedTimer since_restart;
    since_restart.start();
    dlg.SetTimer(200, 400);
    EXPECT_TRUE(WaitUntil([&dlg]() { return !dlg.timers.empty(); }));
    // 360 is 400 less 10 %. That leaves twice the 5 % early firing that coarse timers allow, which
    // would be 380.
    EXPECT_GE(since_restart.elapsed(), 360);
    int called_with = 0;
    // A timer given a callback calls it with its id instead of OnTimer, so the timers record never
    // sees id 3.
    dlg.SetTimer(3, 5, [&called_with](int id) { called_with = id; });
    EXPECT_TRUE(WaitUntil([&called_with]() { return called_with == 3; }));
    EXPECT_EQ(std::count(dlg.timers.begin(), dlg.timers.end(), 3), 0);
}

TEST_F(FacetteTest, AnimationTimerRunsTheProgressSweep) {
    RecorderDlg& dlg = MakeDialog();
    auto* bar = dynamic_cast<DUI::MProgress2*>(dlg.CreateControl("MProgress2", 33, Rect{10, 130, 480, 150}));
    bar->SetRange(100);
    // In this test a count of 1 means one sweep. The wait below shows the bar stopping without
    // being told to.
    bar->SetRun(true, 1);
    bar->SetProgress(0);
    dlg.SetMTimer(2);
    EXPECT_TRUE(bar->IsRunning());
    // One sweep of 60 ticks, then the bar stops by itself.
    EXPECT_TRUE(WaitUntil([bar]() { return !bar->IsRunning(); }));
    bar->SetProgress(250);
    // Values above the range clamp to it: 250 reads back as 100, the value given to SetRange.
    EXPECT_EQ(bar->GetProgress(), 100);
}

// An idle window must not wake: the animation timer runs only while the window is shown and a
// control it animates is shown and running.
TEST_F(FacetteTest, AnimationTimerRunsOnlyWhileSomethingItAnimatesIsShown) {
    RecorderDlg& dlg = MakeDialog();
    auto* bar = dynamic_cast<DUI::MProgress2*>(dlg.CreateControl("MProgress2", 33, Rect{10, 130, 480, 150}));
    ASSERT_NE(bar, nullptr);
    // Asking for the timer is not enough: with no running control it stays off.
    dlg.SetMTimer(2);
    EXPECT_FALSE(dlg.IsMTimerRunning());  // nothing runs yet
    bar->SetRun(true, -1);
    EXPECT_TRUE(dlg.IsMTimerRunning());
    // Hiding the only animated control stops the timer, and showing it again restarts it.
    bar->SetVisible(false);
    EXPECT_FALSE(dlg.IsMTimerRunning());
    bar->SetVisible(true);
    EXPECT_TRUE(dlg.IsMTimerRunning());
    dlg.ShowWindow(false);
    EXPECT_FALSE(dlg.IsMTimerRunning());
    dlg.ShowWindow(true);
    // Events are processed before the check, so the restart that follows showing the window has
    // taken effect.
    DUI::Testing::ProcessEvents();
    EXPECT_TRUE(dlg.IsMTimerRunning());
    bar->SetRun(false, 0);
    EXPECT_FALSE(dlg.IsMTimerRunning());
    // A sweep that ends by itself stops the timer too.
    bar->SetRun(true, 1);
    EXPECT_TRUE(WaitUntil([&dlg]() { return !dlg.IsMTimerRunning(); }));
    EXPECT_FALSE(bar->IsRunning());
    // After KillMTimer a new run does not restart the timer. The wish set by SetMTimer is cleared,
    // not merely paused.
    dlg.KillMTimer();
    bar->SetRun(true, -1);
    EXPECT_FALSE(dlg.IsMTimerRunning());  // killed: not wanted any more
}

TEST_F(FacetteTest, MenuPostsTheChosenCommandToItsParent) {
    RecorderDlg& dlg = MakeDialog();
    DUI::MenuWnd menu;
    menu.AddMenu("Import", 101);
    menu.AddMenu("Export", 102, "icon/icon_list.png");
    // The menu gets its parent, position, width 150 and the message id 1709. Choosing item 102
    // posts 1709 with 102 and 0 to the parent and closes the menu.
    ASSERT_TRUE(menu.Create(&dlg, DUI::Point{100, 100}, 150, 1709));
    EXPECT_TRUE(DUI::MenuWnd::IsAnyOpen());
    ASSERT_TRUE(DUI::Testing::ChooseMenuCommand(102));
    EXPECT_TRUE(WaitUntil([&dlg]() { return !dlg.messages.empty(); }));
    EXPECT_FALSE(DUI::MenuWnd::IsAnyOpen());
    EXPECT_EQ(dlg.messages, (std::vector<std::tuple<uint32_t, uintptr_t, intptr_t>>{{1709u, 102u, 0}}));
}

TEST_F(FacetteTest, DismissedMenuPostsNothingAndTrackPopupReturnsTheChoice) {
    RecorderDlg& dlg = MakeDialog();
    DUI::MenuWnd menu;
    menu.AddMenu("Delay", 100);
    menu.AddMenu("Delete", 103);
    ASSERT_TRUE(menu.Create(&dlg, DUI::Point{0, 0}, 120, 1711));
    DUI::MenuWnd::CloseAll();
    // A message posted after the close arrives after anything the menu could have posted.
    dlg.PostMessage(1694, 7, 0);
    EXPECT_TRUE(WaitUntil([&dlg]() { return !dlg.messages.empty(); }));
    EXPECT_EQ(dlg.messages, (std::vector<std::tuple<uint32_t, uintptr_t, intptr_t>>{{1694u, 7u, 0}}));
    dlg.messages.clear();

    // TrackPopup runs its own loop, so the choice is queued on a zero timer. It returns the chosen
    // id, or 0 when the menu closes without a choice.
    QTimer::singleShot(0, []() { DUI::Testing::ChooseMenuCommand(103); });
    EXPECT_EQ(menu.TrackPopup(DUI::Point{0, 0}, 120), 103);
    QTimer::singleShot(0, []() { DUI::MenuWnd::CloseAll(); });
    EXPECT_EQ(menu.TrackPopup(DUI::Point{0, 0}, 120), 0);
    DUI::MenuWnd empty;
    // A menu with no items refuses to be created.
    EXPECT_FALSE(empty.Create(&dlg, DUI::Point{0, 0}, 120));
}

TEST_F(FacetteTest, ChannelRunsEachThreadsClosuresInOrderOnTheWindowThread) {
    // Four threads post 200 closures each. Only the order within each thread is checked; closures
    // from different threads may interleave freely.
    constexpr int kThreads = 4, kPerThread = 200;
    std::vector<std::vector<int>> seen(kThreads);
    std::atomic<int> off_thread{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&, t]() {
            for (int i = 0; i < kPerThread; ++i) {
                DUI::PostToWindowThread([&, t, i]() {
                    if (!DUI::IsWindowThread()) ++off_thread;
                    // seen is written only inside closures, which the check expects on the window
                    // thread. The counter is atomic because a closure run elsewhere would be
                    // concurrent.
                    seen[size_t(t)].push_back(i);
                });
            }
        });
    }
    for (auto& w : workers) w.join();
    // Waiting for the pending count to reach 0 ensures every closure has run before the lists are
    // checked.
    ASSERT_TRUE(WaitUntil([] { return DUI::PendingWindowTasks() == 0; }));
    EXPECT_EQ(off_thread.load(), 0);
    for (const auto& list : seen) {
        ASSERT_EQ(list.size(), size_t(kPerThread));
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    }
}

// The first closure blocks in ShowModal, and the channel still runs the second one from inside
// that loop. That gives the order 1, 3, then Cancel when the box returns. If the channel waited
// for the first closure to finish, the box would never close and the wait would time out.
TEST_F(FacetteTest, ChannelKeepsMovingWhileAClosureRunsAModalLoop) {
    RecorderDlg& dlg = MakeDialog();
    std::vector<int> order;
    DUI::PostToWindowThread([&]() {
        order.push_back(1);
        // A message box opened from a posted closure; the next closure ends it.
        QuestionDlg box;
        box.Create(&dlg, "MessageBox", DUI::kStylePopup, 0, Rect{0, 0, 430, 230});
        order.push_back(box.ShowModal());
    });
    DUI::PostToWindowThread([&]() {
        order.push_back(3);
        if (auto* box = DUI::MWindow::FindWindow("MessageBox")) box->PostClose(2);
    });
    ASSERT_TRUE(WaitUntil([&] { return order.size() >= 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 3, DUI::kIdCancel}));
}

TEST_F(FacetteTest, MessagesToADestroyedWindowAreDropped) {
    auto window = std::make_unique<RecorderDlg>();
    ASSERT_TRUE(window->Create(nullptr, "Gone", DUI::kStylePopup, 0, Rect{0, 0, 100, 100}));
    window->PostMessage(1692, 1, 0);
    window.reset();
    // A message posted after it to a live window arrives once the first has been dropped; the
    // first must not have touched the deleted window.
    RecorderDlg& live = MakeDialog();
    // Delivery keeps posting order, so by the time this message arrives, the one posted to the
    // deleted window has already been dropped.
    live.PostMessage(1693, 2, 0);
    ASSERT_TRUE(WaitUntil([&live]() { return !live.messages.empty(); }));
    EXPECT_EQ(live.messages.size(), 1u);
    EXPECT_EQ(DUI::PendingWindowTasks(), 0);
}

TEST_F(FacetteTest, MessagesArriveInPostingOrder) {
    RecorderDlg& dlg = MakeDialog();
    std::thread worker([&dlg]() {
        for (uintptr_t i = 0; i < 50; ++i) dlg.PostMessage(1694, i, 0);
    });
    worker.join();
    // The wait allows for delay, and the exact size check after it catches any extra messages.
    EXPECT_TRUE(WaitUntil([&dlg]() { return dlg.messages.size() >= 50u; }));
    ASSERT_EQ(dlg.messages.size(), 50u);
    for (uintptr_t i = 0; i < 50; ++i) EXPECT_EQ(std::get<1>(dlg.messages[i]), i);
}

TEST_F(FacetteTest, ClosingFromAButtonClickDestroysSafely) {
    // The save tip and update dialogs destroy themselves from a handler.
    class SelfClosing : public RecorderDlg {
      public:
        // Destroys the dialog from inside its own click handler. Once Click returns, the window
        // and its controls are gone.
        bool OnMessage(int, int, std::intptr_t) override {
            DestroyWindow();
            return true;
        }
    };
    SelfClosing dlg;
    ASSERT_TRUE(
        dlg.Create(nullptr, "SaveWaitDlg", DUI::kStylePopup | DUI::kStyleVisible, 0, Rect{0, 0, 500, 200}));
    DUI::MControl* button = dlg.CreateControl("MButton", 1, Rect{0, 0, 100, 30});
    ASSERT_TRUE(DUI::Testing::Click(button));
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_EQ(dlg.GetControl(1), nullptr);
    // Runs the widget's deferred deletion and anything the handler left posted.
    DUI::Testing::ProcessEvents();
    EXPECT_TRUE(WaitUntil([]() { return DUI::PendingWindowTasks() == 0; }));
}

}  // namespace
}  // namespace facette_test

namespace facette_test {
namespace {

// Moves carry no triggering button, while presses and releases report the left one. The buttons
// argument gives the buttons held during the event.
void SendMouse(QWidget* widget, QEvent::Type type, QPoint local, QPoint global, Qt::MouseButtons buttons) {
    QMouseEvent event(type, QPointF(local), QPointF(global),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

TEST_F(FacetteTest, TitleBandDragsTheWindowAndTheRestDoesNot) {
    RecorderDlg& dlg = MakeDialog();
    dlg.MoveWindow(Rect{100, 100, 900, 700});
    QWidget* w = dlg.Widget();
    // Pressing at y 20 is inside the title band. Dragging by 40, 30 moves the window from 100, 100
    // to 140, 130.
    const QPoint start = w->mapToGlobal(QPoint(300, 20));
    SendMouse(w, QEvent::MouseButtonPress, QPoint(300, 20), start, Qt::LeftButton);
    SendMouse(w, QEvent::MouseMove, QPoint(340, 50), start + QPoint(40, 30), Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, QPoint(340, 50), start + QPoint(40, 30), Qt::NoButton);
    EXPECT_EQ(dlg.GetWindowRect().left, 140);
    EXPECT_EQ(dlg.GetWindowRect().top, 130);

    // Pressing at y 200 is below the band, so the same kind of drag leaves the left edge at 140.
    const QPoint below = w->mapToGlobal(QPoint(300, 200));
    SendMouse(w, QEvent::MouseButtonPress, QPoint(300, 200), below, Qt::LeftButton);
    SendMouse(w, QEvent::MouseMove, QPoint(350, 250), below + QPoint(50, 50), Qt::LeftButton);
    SendMouse(w, QEvent::MouseButtonRelease, QPoint(350, 250), below + QPoint(50, 50), Qt::NoButton);
    EXPECT_EQ(dlg.GetWindowRect().left, 140);
}

TEST_F(FacetteTest, ChildWindowOutlivedByItsObjectStaysSafe) {
    auto parent = std::make_unique<RecorderDlg>();
    ASSERT_TRUE(parent->Create(nullptr, "Parent", DUI::kStyleDialogPopup, 0, Rect{0, 0, 400, 300}));
    RecorderDlg child;
    ASSERT_TRUE(child.Create(parent.get(), "SaveWaitDlg", DUI::kStyleDialogPopup, DUI::kExStyleToolWindow,
                             Rect{0, 0, 500, 200}));
    DUI::MControl* text = child.CreateControl("MText", 32, Rect{10, 100, 490, 130});
    ASSERT_NE(text, nullptr);
    // Only the child's Qt window goes with its parent. The child object and its control stay alive
    // on the stack.
    parent.reset();
    // Qt deletes the child window with its parent.
    EXPECT_TRUE(WaitUntil([&child]() { return !child.IsWindow(); }));
    text->SetVisible(true);  // the control outlived its widget: calls do nothing
    text->UpdateControl();
    EXPECT_EQ(text->Widget(), nullptr);
}

}  // namespace
}  // namespace facette_test
