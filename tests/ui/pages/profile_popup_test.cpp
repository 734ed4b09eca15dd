// The profile button and its pop-up list with the simulated mouse: choosing, renaming in place,
// closing by a click outside, the profile files through Qt's own file dialogs, and the message
// when the mouse is not linked. Each case checks what the window shows, the store and the mouse.
#include <sys/stat.h>

#include <QAccessible>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>
#include <deque>

#include "facette/d_list_box.h"
#include "features/profiles/profile_file.h"
#include "page_fixture.h"
#include "store/setting_keys.h"
#include "support/accessible_walk.h"
#include "support/temp_dir.h"
#include "ui/message_box.h"
#include "ui/profile_actions.h"
#include "ui/profile_dlg.h"

namespace tarnwick::ui::testing {
namespace {

constexpr int kButtonsTab = 1;    // the home page has no profile button
constexpr int kMessageText = 32;  // the message box's text and its OK button
constexpr int kMessageOk = 33;
// Report rate codes the profiles get so that each is told apart on the mouse.
constexpr int k125Hz = 0x08;
constexpr int k250Hz = 0x04;
constexpr int k500Hz = 0x02;

class ProfilePopupTest : public PageTest {
  protected:
    void OpenWindow() {
        OpenOn(kButtonsTab);
        // Profile N sends its own rate, so the mouse tells which profile it received.
        const int rates[] = {k125Hz, k250Hz, k500Hz, k125Hz};
        for (ProfileId id = 1; id <= 4; ++id)
            ASSERT_TRUE(Store().SetValue(id, setting::kReportRate, std::to_string(rates[id - 1])));
    }
    ProfileDlg* Popup() { return window_->profiles().profile_list(); }
    DUI::DListBox* List() { return Popup() ? Popup()->List() : nullptr; }
    bool OpenPopup() { return Click(kIdProfileButton) && Popup() != nullptr; }
    bool WaitClosed() {
        return WaitUntil([this] { return Popup() == nullptr && !DUI::MWindow::FindWindow(kProfileDlgName); });
    }
    std::string StoredName(ProfileId id) {
        std::string name;
        Store().GetProfileName(id, name);
        return name;
    }
    std::string Stored(ProfileId id, const std::string& key) {
        std::string value;
        Store().GetValue(id, key, value);
        return value;
    }
    // Profile 1's name, button rows and the settings a profile file carries, as text.
    std::string ProfileOne() {
        std::string all = StoredName(1);
        std::vector<std::string> keys = {setting::kDpiFlag,       setting::kDpiIndex,
                                         setting::kDpiCount,      setting::kButtonRespondTime,
                                         setting::kReportRate,    setting::kSensorFlag,
                                         setting::kLiftoffHeight, setting::kSleepLight,
                                         setting::kMoveWakeup,    setting::kMoveCloseLight};
        for (int stage = 0; stage < setting::kDpiStageCount; ++stage) {
            keys.push_back(setting::DpiGroupValue(stage));
            keys.push_back(setting::DpiGroupRgb(stage));
        }
        for (const std::string& key : keys) all += "|" + Stored(1, key);
        std::vector<KeyFunction> rows;
        Store().ListKeyFunctions(1, rows);
        for (const KeyFunction& row : rows) all += "|" + std::to_string(row.key_code) + ":" + row.macro_desc;
        return all;
    }
    std::vector<std::string> Rows() {
        std::vector<std::string> rows;
        if (DUI::DListBox* list = List())
            for (int i = 0; i < list->GetCount(); ++i) rows.push_back(list->GetItemText(i));
        return rows;
    }
    bool ClickRow(int index) {
        const DUI::Rect row = List()->GetItemRect(index);
        return DUI::Testing::Click(List(), DUI::Point{row.left + 30, (row.top + row.bottom) / 2});
    }
    // A press outside the pop-up, as Qt delivers it to an open popup.
    void ClickOutside() {
        QWidget* popup = Popup()->Widget();
        const QPoint local(-20, popup->height() + 40);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(local), QPointF(popup->mapToGlobal(local)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(popup, &press);
    }
    // Waits until the mouse holds `rate` after a write that changed it.
    bool WaitMouseRate(int rate) {
        return WaitUntil([this, rate] { return Mouse().report_rate == rate; }) && Settle();
    }

    // The next Qt file dialog that shows gets `path` typed into its name field and its accept
    // button pressed; a question whether to replace the file is answered with yes.
    void AnswerFileDialog(const std::filesystem::path& path) { answers_.paths.push_back(path); }
    // Once a message box shows, notes its text and presses OK.
    void AnswerMessage(int tries = 2000) {
        std::weak_ptr<bool> alive = alive_;
        QTimer::singleShot(10, [this, alive, tries] {
            if (alive.expired()) return;
            auto* box = dynamic_cast<DUI::MDialog*>(DUI::MWindow::FindWindow(kMessageBoxName));
            if (box && box->IsModalRunning() && box->GetControl(kMessageOk)) {
                messages_.push_back(DUI::Testing::ShownText(box->GetControl(kMessageText)));
                DUI::Testing::Click(box->GetControl(kMessageOk));
                return;
            }
            if (tries > 0) AnswerMessage(tries - 1);
        });
    }

    tarnwick::testing::TempDir files_;
    // Answers Qt's file dialogs when they show (not on a timer, which could see a dialog
    // again after its answer and before its replace question shows).
    class DialogAnswers : public QObject {
      public:
        std::deque<std::filesystem::path> paths;  // one per file dialog still to come
        std::vector<std::string> filters;         // the filters of the file dialogs answered
        int replace_questions = 0;

      protected:
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() != QEvent::Show) return false;
            if (auto* question = qobject_cast<QMessageBox*>(object);
                question && qobject_cast<QFileDialog*>(question->parentWidget())) {
                ++replace_questions;
                QTimer::singleShot(0, question, [question] { question->button(QMessageBox::Yes)->click(); });
            } else if (auto* dialog = qobject_cast<QFileDialog*>(object); dialog && !paths.empty()) {
                filters.push_back(dialog->nameFilters().join(";").toStdString());
                const QString path = QString::fromStdString(paths.front().string());
                paths.pop_front();
                QTimer::singleShot(0, dialog, [dialog, path] {
                    dialog->findChild<QLineEdit*>("fileNameEdit")->setText(path);
                    const bool save = dialog->acceptMode() == QFileDialog::AcceptSave;
                    dialog->findChild<QDialogButtonBox*>("buttonBox")
                        ->button(save ? QDialogButtonBox::Save : QDialogButtonBox::Open)
                        ->click();
                });
            }
            return false;
        }
    };
    void SetUp() override {
        PageTest::SetUp();
        qApp->installEventFilter(&answers_);
    }
    void TearDown() override {
        qApp->removeEventFilter(&answers_);
        PageTest::TearDown();
    }

    DialogAnswers answers_;
    std::vector<std::string> messages_;  // the texts of the message boxes answered

    // ---- Keys only ----
    bool Key(int qt_key, int modifiers = 0) {
        return DUI::Testing::SendKey(window_.get(), qt_key, modifiers);
    }
    // The control with the keyboard focus: in the pop-up while it is open, else in the window.
    DUI::MControl* Focused() {
        return DUI::Testing::FocusedControl(Popup() ? static_cast<DUI::MWindow*>(Popup()) : window_.get());
    }
    // Tab until the profile button has the focus (a generous cap: every stop of the page).
    bool TabToProfileButton() {
        for (int step = 0; step < 100; ++step) {
            if (Focused() == Control(kIdProfileButton)) return true;
            if (!Key(Qt::Key_Tab)) return false;
        }
        return false;
    }
    // Types text as the keyboard does: to whatever holds the focus (an open pop-up takes it).
    void Type(const std::string& text) {
        QWindow* target = window_->Widget()->windowHandle();
        for (const QChar c : QString::fromStdString(text)) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &release);
        }
        DUI::Testing::ProcessEvents();
    }
};

TEST_F(ProfilePopupTest, OpensAboveTheButtonWithTheShownNamesAndTheActiveProfileCurrent) {
    OpenWindow();
    EXPECT_EQ(Title(kIdProfileButton), Text(text::kProfile) + "  1");
    ASSERT_TRUE(OpenPopup());
    const DUI::Rect button = Control(kIdProfileButton)->GetRect();
    const QPoint top_left = window_->Widget()->mapToGlobal(QPoint(button.left, button.top));
    const DUI::Rect popup = Popup()->GetWindowRect();
    EXPECT_EQ(popup.left, top_left.x());
    EXPECT_EQ(popup.right, top_left.x() + button.Width());
    EXPECT_EQ(popup.bottom, top_left.y() - 5);
    EXPECT_EQ(popup.top, top_left.y() - 210);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Profile  1", "Profile  2", "Profile  3", "Profile  4"}));
    EXPECT_EQ(List()->GetCurData(), 1);
    EXPECT_EQ(DUI::Testing::ShownText(Popup()->GetControl(kIdProfileImport)), Text(text::kImport));
    EXPECT_EQ(DUI::Testing::ShownText(Popup()->GetControl(kIdProfileExport)), Text(text::kExport));

    // A language change re-applies the pop-up's texts and the button's name.
    window_->ChangeLanguage(kLcidSimplifiedChinese);
    EXPECT_EQ(Rows()[1], "配置  2");
    EXPECT_EQ(DUI::Testing::ShownText(Popup()->GetControl(kIdProfileExport)), Text(text::kExport));
    EXPECT_EQ(Title(kIdProfileButton), "配置  1");
}

// Qt leaves pop-up windows out of the application's accessible children; a reader finds the open
// profile list under the profile button, with named rows and buttons, and works it by name.
TEST_F(ProfilePopupTest, AReaderFindsTheOpenListUnderTheButtonAndChoosesAProfileInIt) {
    using tarnwick::testing::AccessibleApplication;
    using tarnwick::testing::FindAccessibleInTree;
    using tarnwick::testing::IsAccessiblePopup;
    OpenWindow();
    ASSERT_TRUE(OpenPopup());
    QAccessibleInterface* button = QAccessible::queryAccessibleInterface(Control(kIdProfileButton)->Widget());
    QAccessibleInterface* popup = FindAccessibleInTree(
        AccessibleApplication(),
        [this](QAccessibleInterface* acc) { return acc->object() == Popup()->Widget(); });
    ASSERT_NE(popup, nullptr) << "not reachable from the application";
    EXPECT_EQ(popup->parent(), button);
    EXPECT_EQ(button->child(button->indexOfChild(popup)), popup);
    EXPECT_TRUE(button->state().expanded);
    EXPECT_EQ(popup->role(), QAccessible::Dialog);
    EXPECT_EQ(popup->text(QAccessible::Name).toStdString(), Text(text::kNameProfileList));

    auto named = [](QAccessible::Role role, const std::string& name) {
        return [role, name](QAccessibleInterface* acc) {
            return acc->role() == role && acc->text(QAccessible::Name).toStdString() == name;
        };
    };
    QAccessibleInterface* list =
        FindAccessibleInTree(popup, named(QAccessible::List, Text(text::kNameProfileList)));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->childCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(list->child(i)->role(), QAccessible::ListItem);
        EXPECT_EQ(list->child(i)->text(QAccessible::Name).toStdString(), "Profile  " + std::to_string(i + 1));
        EXPECT_EQ(list->child(i)->state().selected, i == 0) << "the active profile is current";
    }
    EXPECT_NE(FindAccessibleInTree(popup, named(QAccessible::Button, Text(text::kImport))), nullptr);
    EXPECT_NE(FindAccessibleInTree(popup, named(QAccessible::Button, Text(text::kExport))), nullptr);

    // Pressing a row chooses it as a click does: shown, stored, sent; the pop-up leaves the tree.
    const int button_children = button->childCount();
    QAccessibleInterface* third = list->child(2);
    ASSERT_NE(third->actionInterface(), nullptr);
    third->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    ASSERT_TRUE(WaitClosed());
    ASSERT_TRUE(WaitMouseRate(k500Hz));
    EXPECT_EQ(Title(kIdProfileButton), "Profile  3");
    EXPECT_EQ(Store().GetActiveProfile(), 3);
    EXPECT_EQ(button->childCount(), button_children - 1);
    EXPECT_FALSE(button->state().expanded);
    EXPECT_EQ(FindAccessibleInTree(AccessibleApplication(), IsAccessiblePopup), nullptr);
}

TEST_F(ProfilePopupTest, ChoosingAProfileSwitchesToItAndSendsItsSettings) {
    OpenWindow();
    const int writes_before = Mouse().report_rate;
    ASSERT_EQ(writes_before, 0x01);  // what the read found
    ASSERT_TRUE(OpenPopup());
    ASSERT_TRUE(ClickRow(1));
    ASSERT_TRUE(WaitClosed());
    ASSERT_TRUE(WaitMouseRate(k250Hz));
    EXPECT_EQ(Profile(), 2);
    EXPECT_EQ(Store().GetActiveProfile(), 2);
    EXPECT_EQ(Title(kIdProfileButton), "Profile  2");
}

TEST_F(ProfilePopupTest, ChoosingTheActiveProfileStillRewritesTheMouse) {
    OpenWindow();
    // The mouse drifted from the store (another program changed it).
    sim::SimMouseState drifted = Mouse();
    drifted.report_rate = k500Hz;
    ASSERT_TRUE(Sim()->SetMouseState(window_->engine().sim_mouse(), drifted));
    ASSERT_TRUE(OpenPopup());
    ASSERT_TRUE(ClickRow(0));
    ASSERT_TRUE(WaitClosed());
    ASSERT_TRUE(WaitMouseRate(k125Hz));
    EXPECT_EQ(Profile(), 1);
    EXPECT_EQ(Store().GetActiveProfile(), 1);
}

TEST_F(ProfilePopupTest, RenamingInPlaceThenClickingOutsideRenamesAndSwitches) {
    OpenWindow();
    ASSERT_TRUE(OpenPopup());
    ASSERT_TRUE(DUI::Testing::Click(List(), [this] {
        const DUI::Rect mark = List()->GetEditMarkRect(2);
        return DUI::Point{(mark.left + mark.right) / 2, (mark.top + mark.bottom) / 2};
    }()));
    ASSERT_TRUE(List()->IsEditing());
    List()->Editor()->setText("Work");
    ClickOutside();
    ASSERT_TRUE(WaitClosed());
    EXPECT_EQ(StoredName(3), "Work");
    ASSERT_TRUE(WaitMouseRate(k500Hz));
    EXPECT_EQ(Profile(), 3);
    EXPECT_EQ(Title(kIdProfileButton), "Work");
    EXPECT_EQ(StoredName(1), "Profile 1");
}

TEST_F(ProfilePopupTest, ClickingOutsideWithoutARenameOnlyCloses) {
    OpenWindow();
    ASSERT_TRUE(OpenPopup());
    // An empty edit is not stored and is no rename.
    ASSERT_TRUE(List()->BeginEdit(1));
    List()->Editor()->setText("");
    ClickOutside();
    ASSERT_TRUE(WaitClosed());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(StoredName(2), "Profile 2");
    EXPECT_EQ(Profile(), 1);
    EXPECT_EQ(Mouse().report_rate, 0x01);  // nothing was sent
}

TEST_F(ProfilePopupTest, ExportThenImportThroughTheFileDialogs) {
    OpenWindow();
    ASSERT_TRUE(Store().SetValue(1, setting::DpiGroupValue(0), "1200"));
    const auto file = files_.path() / "Saved.xml";
    ASSERT_TRUE(OpenPopup());
    AnswerFileDialog(file);
    ASSERT_TRUE(DUI::Testing::Click(Popup()->GetControl(kIdProfileExport)));
    ASSERT_TRUE(WaitUntil([&file] { return std::filesystem::exists(file); }));
    EXPECT_EQ(answers_.filters, std::vector<std::string>{"Profile (*.xml)"});
    const std::string saved = ReadText(file);
    EXPECT_NE(saved.find("<profileinfo name=\"Profile 1\""), std::string::npos);
    EXPECT_NE(saved.find("<DPI1 value=\"1200\""), std::string::npos);

    // Saving over the file asks first.
    ASSERT_TRUE(OpenPopup());
    AnswerFileDialog(file);
    ASSERT_TRUE(DUI::Testing::Click(Popup()->GetControl(kIdProfileExport)));
    ASSERT_TRUE(WaitUntil([this] { return answers_.replace_questions == 1; }));
    ASSERT_TRUE(WaitClosed());

    ASSERT_TRUE(Store().SetValue(1, setting::DpiGroupValue(0), "3000"));
    ASSERT_TRUE(Store().SetValue(1, setting::kReportRate, std::to_string(k500Hz)));
    ASSERT_TRUE(OpenPopup());
    AnswerFileDialog(file);
    ASSERT_TRUE(DUI::Testing::Click(Popup()->GetControl(kIdProfileImport)));
    ASSERT_TRUE(WaitUntil([this] { return StoredName(1) == "Saved"; }));
    EXPECT_EQ(answers_.filters.back(), "MouseKey (*.xml)");
    ASSERT_TRUE(WaitMouseRate(k125Hz));
    EXPECT_EQ(Stored(1, setting::DpiGroupValue(0)), "1200");
    EXPECT_EQ(Mouse().dpi_raw_x[0], 24);  // 1200 DPI on sensor 0x11
    EXPECT_EQ(Title(kIdProfileButton), "Saved");
}

TEST_F(ProfilePopupTest, ARefusedImportSaysWhyAndChangesNothing) {
    OpenWindow();
    const auto good = files_.path() / "good.xml";
    std::string error;
    ASSERT_TRUE(ExportProfile(Store(), 1, 1, true, good, error)) << error;
    std::string text = ReadText(good);
    SetAttribute(text, "<sleep_light", "value", "0");
    const auto bad = files_.Write("bad.xml", text);
    const std::string before = ProfileOne();
    const sim::SimMouseState mouse = Mouse();

    ASSERT_TRUE(OpenPopup());
    AnswerFileDialog(bad);
    AnswerMessage();
    ASSERT_TRUE(DUI::Testing::Click(Popup()->GetControl(kIdProfileImport)));
    ASSERT_TRUE(WaitUntil([this] { return !messages_.empty(); }));
    EXPECT_NE(messages_[0].find(Text(text::kProfileFileRefused)), std::string::npos) << messages_[0];
    EXPECT_NE(messages_[0].find("sleep_light \"0\""), std::string::npos) << messages_[0];
    ASSERT_TRUE(Settle());
    EXPECT_EQ(ProfileOne(), before);
    EXPECT_EQ(StoredName(1), "Profile 1");
    EXPECT_EQ(Mouse().sleep_time, mouse.sleep_time);
    EXPECT_EQ(Mouse().report_rate, mouse.report_rate);
}

TEST_F(ProfilePopupTest, AReportRateTheMouseDoesNotOfferIsReplacedAndTheUserTold) {
    OpenWindow();
    const auto file = files_.path() / "fast.xml";
    std::string error;
    ASSERT_TRUE(ExportProfile(Store(), 1, 1, true, file, error)) << error;
    std::string text = ReadText(file);
    SetAttribute(text, "<report_rate", "value", "64");  // 8000 Hz; this mouse offers up to 1000 Hz
    WriteText(file, text);
    ASSERT_TRUE(Store().SetValue(1, setting::kReportRate, std::to_string(k250Hz)));

    ASSERT_TRUE(OpenPopup());
    AnswerFileDialog(file);
    AnswerMessage();
    ASSERT_TRUE(DUI::Testing::Click(Popup()->GetControl(kIdProfileImport)));
    ASSERT_TRUE(WaitUntil([this] { return !messages_.empty(); }));
    EXPECT_EQ(messages_[0], Text(text::kProfileRateReplaced) + "\n8000Hz -> 1000Hz");
    ASSERT_TRUE(WaitMouseRate(0x01));
    EXPECT_EQ(Stored(1, setting::kReportRate), "1");
}

TEST_F(ProfilePopupTest, AnExportThatCannotBeWrittenSaysSoAndKeepsWhatWasThere) {
    OpenWindow();
    const auto pipe = files_.path() / "pipe.xml";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    ASSERT_TRUE(OpenPopup());
    AnswerFileDialog(pipe);
    AnswerMessage();
    ASSERT_TRUE(DUI::Testing::Click(Popup()->GetControl(kIdProfileExport)));
    ASSERT_TRUE(WaitUntil([this] { return !messages_.empty(); }));
    EXPECT_EQ(messages_[0].rfind(Text(text::kProfileFileNotWritten), 0), 0u) << messages_[0];
    EXPECT_TRUE(std::filesystem::is_fifo(pipe));
}

TEST_F(ProfilePopupTest, WithTheMouseNotLinkedTheListDoesNotOpen) {
    OpenWindow();
    EngineHost& engine = window_->engine();
    Sim()->Unplug(engine.sim_cable());
    ASSERT_TRUE(WaitNoDevice());
    engine.PlugSimReceiver(true);
    ASSERT_TRUE(WaitListed());
    ASSERT_TRUE(ClickDevice());
    ASSERT_TRUE(WaitEntered(text::kStateWireless));
    ASSERT_TRUE(Settle());
    ASSERT_TRUE(Sim()->SetLink(engine.sim_receiver(), false));
    ASSERT_TRUE(WaitUntil([&engine] { return !engine.worker().context().state.link_up; }));
    ASSERT_TRUE(Settle());
    // The link-down hides the button soon after; a click that came first reaches the window so.
    AnswerMessage();
    window_->OnMessage(kIdProfileButton, DUI::kNotifyClick, 0);
    ASSERT_TRUE(WaitUntil([this] { return !messages_.empty(); }));
    EXPECT_EQ(messages_[0], Text(text::kMouseNotConnected));
    EXPECT_EQ(Popup(), nullptr);
}

TEST_F(ProfilePopupTest, KeysOpenTheListMoveToAProfileAndChooseIt) {
    OpenWindow();
    ASSERT_TRUE(TabToProfileButton());
    ASSERT_TRUE(Key(Qt::Key_Return));
    ASSERT_NE(Popup(), nullptr);
    // The list has the focus with the active profile current, so the arrows work at once.
    EXPECT_EQ(Focused(), List());
    EXPECT_EQ(List()->GetCurData(), 1);
    ASSERT_TRUE(Key(Qt::Key_Down));
    EXPECT_EQ(List()->GetCurData(), 2);
    EXPECT_NE(Popup(), nullptr);  // moving chooses nothing
    EXPECT_EQ(Profile(), 1);
    ASSERT_TRUE(Key(Qt::Key_Return));
    ASSERT_TRUE(WaitClosed());
    ASSERT_TRUE(WaitMouseRate(k250Hz));
    EXPECT_EQ(Profile(), 2);
    EXPECT_EQ(Store().GetActiveProfile(), 2);
    EXPECT_EQ(Title(kIdProfileButton), "Profile  2");
    // The focus is back on the button it came from.
    EXPECT_EQ(Focused(), Control(kIdProfileButton));
}

TEST_F(ProfilePopupTest, KeysRenameAProfileInPlaceAndEscapeThenCloses) {
    OpenWindow();
    ASSERT_TRUE(TabToProfileButton());
    ASSERT_TRUE(Key(Qt::Key_Space));
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(Key(Qt::Key_Down));
    ASSERT_TRUE(Key(Qt::Key_Down));
    ASSERT_TRUE(Key(Qt::Key_F2));
    ASSERT_TRUE(List()->IsEditing());
    Type("Work");
    ASSERT_TRUE(Key(Qt::Key_Return));
    // Enter confirmed the name only: stored and shown, the pop-up stays with the list focused.
    EXPECT_FALSE(List()->IsEditing());
    EXPECT_EQ(StoredName(3), "Work");
    EXPECT_EQ(List()->GetItemText(2), "Work");
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(Focused(), List());
    EXPECT_EQ(Profile(), 1);

    // Escape in a second edit drops it and leaves the pop-up open.
    ASSERT_TRUE(Key(Qt::Key_F2));
    Type("Dropped");
    ASSERT_TRUE(Key(Qt::Key_Escape));
    EXPECT_FALSE(List()->IsEditing());
    ASSERT_NE(Popup(), nullptr);
    EXPECT_EQ(List()->GetItemText(2), "Work");

    // Escape with no edit open closes as a click outside does: to the renamed profile.
    ASSERT_TRUE(Key(Qt::Key_Escape));
    ASSERT_TRUE(WaitClosed());
    ASSERT_TRUE(WaitMouseRate(k500Hz));
    EXPECT_EQ(Profile(), 3);
    EXPECT_EQ(Title(kIdProfileButton), "Work");
    EXPECT_EQ(StoredName(3), "Work");
}

TEST_F(ProfilePopupTest, TabReachesThePopupsButtonsAndEscapeClosesWithoutASwitch) {
    OpenWindow();
    ASSERT_TRUE(TabToProfileButton());
    ASSERT_TRUE(Key(Qt::Key_Return));
    ASSERT_NE(Popup(), nullptr);
    ASSERT_TRUE(Key(Qt::Key_Down));  // moved, not chosen
    std::vector<int> stops;
    for (int step = 0; step < 3; ++step) {
        ASSERT_TRUE(Key(Qt::Key_Tab));
        stops.push_back(Focused() ? Focused()->GetId() : -1);
    }
    EXPECT_EQ(stops, (std::vector<int>{kIdProfileImport, kIdProfileExport, kIdProfileList}));
    ASSERT_TRUE(Key(Qt::Key_Escape));
    ASSERT_TRUE(WaitClosed());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Profile(), 1);
    EXPECT_EQ(Store().GetActiveProfile(), 1);
    EXPECT_EQ(Mouse().report_rate, 0x01);  // nothing was sent
}

}  // namespace
}  // namespace tarnwick::ui::testing
