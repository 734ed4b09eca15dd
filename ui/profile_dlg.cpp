/*
 * Builds and runs the profile pop-up. Open creates the dialog hidden, turns its widget into a
 * frameless Qt popup, installs a filter that closes it on a press outside, then shows it. InitUI
 * creates the picture, the list and the two buttons and fills the list from the store; UISize lays
 * them out from the client size. Every choice reaches the owner as a posted kMsgProfileAction
 * message through Post, and each closing path sets closing_, after which notifications are
 * ignored. A rename is stored at once and noted in profile_ and name_changed_, so a later Finish
 * or Dismiss first posts a switch.
 */
#include "ui/profile_dlg.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <vector>

#include "app/text_ids.h"
#include "facette/accessibility/popup_opener.h"
#include "facette/d_list_box.h"
#include "facette/m_button.h"
#include "features/profiles/profile_name.h"
#include "store/config_store.h"
#include "ui/ui_ids.h"

namespace tarnwick::ui {
namespace {

constexpr int kMargin = 10;
constexpr int kButtonBand = 45;
constexpr int kButtonTop = 35;
constexpr int kButtonBottom = 7;
constexpr int kButtonGap = 5;
constexpr int kListFont = 14;

// A press outside the pop-up: Qt hands every press to the open popup, so one outside its
// rectangle is a click elsewhere on the screen.
class OutsideClickFilter : public QObject {
  public:
    OutsideClickFilter(ProfileDlg* dialog, QObject* parent) : QObject(parent), dialog_(dialog) {}

  protected:
    // Press positions are in the watched widget's own coordinates, so testing against its rect()
    // tells inside from outside; a press outside is swallowed, and all other events pass on
    // unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* widget = static_cast<QWidget*>(watched);
            const QPoint at = static_cast<QMouseEvent*>(event)->position().toPoint();
            if (!widget->rect().contains(at)) {
                dialog_->PostClose();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    ProfileDlg* dialog_;
};

}  // namespace

ProfileDlg::ProfileDlg(ConfigStore& store, TextSource texts, ProfileId profile, std::string font_name)
    : store_(store), texts_(std::move(texts)), profile_(profile), font_name_(std::move(font_name)) {}

// Because the window goes with the object, resetting the owner's pointer also takes the pop-up off
// the screen.
ProfileDlg::~ProfileDlg() {
    DestroyWindow();
}

bool ProfileDlg::Open(DUI::MWindow* owner, const DUI::Rect& screen_rect, bool focus_list,
                      DUI::MControl* opener) {
    // Made hidden, turned into a popup, then shown: a popup must be one before it first shows.
    if (!Create(owner, kProfileDlgName, DUI::kStyleDialogPopup & ~DUI::kStyleVisible, 0, screen_rect))
        return false;
    QWidget* widget = Widget();
    widget->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    // The geometry is set again, in screen coordinates, now that the widget is a top-level popup.
    widget->setGeometry(screen_rect.left, screen_rect.top, screen_rect.Width(), screen_rect.Height());
    // The filter is a child of the widget, so Qt deletes it together with the widget;
    // outside_click_filter_ does not own it.
    outside_click_filter_ = new OutsideClickFilter(this, widget);
    widget->installEventFilter(outside_click_filter_);
    if (opener != nullptr) DUI::Accessibility::SetOpener(widget, opener->Widget());
    ShowWindow(true);
    // The list takes the focus only after the window is shown, and only when the pop-up was opened
    // from the keyboard.
    if (DUI::DListBox* list = List(); list && focus_list) list->OnFocus(true);
    // The result tells whether the window still exists after being shown.
    return IsWindow();
}

intptr_t ProfileDlg::OnWindowMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    return MDialog::OnWindowMessage(message, wparam, lparam);
}

void ProfileDlg::OnInitDialog() {
    MDialog::OnInitDialog();
}

void ProfileDlg::InitUI() {
    // Controls are created with empty rectangles; the UISize call at the end of InitUI gives them
    // their places.
    CreateControl("MPicture", kIdProfileArea, DUI::Rect{}, "img_area_content.png");
    if (auto* list = dynamic_cast<DUI::DListBox*>(
            CreateControl("DListBox", kIdProfileList, DUI::Rect{}, "img_list_bkg.png"))) {
        list->SetFont(kListFont);
        list->SetAlignment(DUI::kAlignCenter);
        // Editable rows let a profile be renamed in place; a finished edit comes back as
        // kNotifyEditDone.
        list->SetEditable(true);
    }
    FillList();
    CreateControl("MButton", kIdProfileImport, DUI::Rect{}, "img_button.png");
    CreateControl("MButton", kIdProfileExport, DUI::Rect{}, "img_button.png");
    ApplyTexts();
    UISize();
}

// Example: a 200 by 250 client gives the list {10, 10, 190, 205}, import {10, 215, 95, 243} and
// export {105, 215, 190, 243}. The picture lies under the list with the same rectangle.
void ProfileDlg::UISize() {
    const DUI::Rect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    const DUI::Rect list{kMargin, kMargin, w - kMargin, h - kButtonBand};
    if (DUI::MControl* area = GetControl(kIdProfileArea)) area->SetRect(list);
    if (DUI::MControl* rows = GetControl(kIdProfileList)) rows->SetRect(list);
    if (DUI::MControl* import = GetControl(kIdProfileImport))
        import->SetRect(DUI::Rect{kMargin, h - kButtonTop, w / 2 - kButtonGap, h - kButtonBottom});
    if (DUI::MControl* export_button = GetControl(kIdProfileExport))
        export_button->SetRect(DUI::Rect{w / 2 + kButtonGap, h - kButtonTop, w - kMargin, h - kButtonBottom});
}

// Rebuilds every row from the store. Each row's data is its profile id and its text is the name
// from ShownProfileName with the localized word for profile. The row whose data is profile_ ends
// up selected.
void ProfileDlg::FillList() {
    DUI::DListBox* list = List();
    if (!list) return;
    list->ResetContent();
    std::vector<ProfileRecord> profiles;
    store_.ListProfiles(profiles);
    const std::string word = texts_(text::kProfile);
    for (const ProfileRecord& profile : profiles)
        list->AddString(ShownProfileName(profile.name, word), profile.profile);
    list->SetCurData(profile_);
}

void ProfileDlg::ApplyTexts() {
    // Every font control gets the interface face first, then the buttons get their titles.
    for (const auto& control : GetControls())
        if (auto* font = dynamic_cast<DUI::MControlFont*>(control.get())) font->SetFontName(font_name_);
    if (auto* import = GetControlAs<DUI::MControlFont>(kIdProfileImport))
        import->SetTitle(texts_(text::kImport));
    if (auto* export_button = GetControlAs<DUI::MControlFont>(kIdProfileExport))
        export_button->SetTitle(texts_(text::kExport));
    // Screen readers announce the pop-up by what it lists, not by its window title.
    if (QWidget* widget = Widget())
        widget->setAccessibleName(QString::fromUtf8(texts_(text::kNameProfileList)));
    DUI::DListBox* list = List();
    // A refill during an edit would throw away the text being typed, so the names stay as they are
    // until the edit ends.
    if (!list || list->IsEditing()) return;
    // The selection is restored by row index after the refill, not by profile id.
    const int current = list->GetCurSel();
    FillList();
    list->SetCurSel(current);
}

DUI::DListBox* ProfileDlg::List() const {
    return GetControlAs<DUI::DListBox>(kIdProfileList);
}

bool ProfileDlg::OnMessage(int id, int code, std::intptr_t value) {
    // Once closing is decided, every notification is swallowed, so a late click can't post a
    // second action.
    if (closing_) return true;
    DUI::DListBox* list = List();
    if (id == kIdProfileList && code == DUI::kNotifyClick && list) {
        // A row click carries the row index in value; that row's data is the profile id, which is
        // posted as a switch before the pop-up closes.
        Post(kProfileSwitch, static_cast<ProfileId>(list->GetItemData(static_cast<int>(value))));
        CloseNow();
        return true;
    }
    if (id == kIdProfileList && code == DUI::kNotifyEditDone) {
        OnRenamed();
        return true;
    }
    // Past here only button clicks are handled, and both carry the profile of the list's current
    // row.
    if (code != DUI::kNotifyClick || !list) return false;
    const auto current = static_cast<ProfileId>(list->GetCurData());
    if (id == kIdProfileImport) {
        Finish(kProfileImport, current);
        return true;
    }
    if (id == kIdProfileExport) {
        Finish(kProfileExport, current);
        return true;
    }
    return false;
}

void ProfileDlg::OnRenamed() {
    DUI::DListBox* list = List();
    // With no list, or no selected row (-1), there is nothing to rename.
    const int index = list ? list->GetCurSel() : -1;
    if (index < 0) return;
    const std::string name = list->GetItemText(index);
    const auto profile = static_cast<ProfileId>(list->GetItemData(index));
    if (name.empty()) {
        // An empty name is not stored; the row shows the profile's name again.
        std::string stored;
        store_.GetProfileName(profile, stored);
        list->SetItemText(index, ShownProfileName(stored, texts_(text::kProfile)));
        return;
    }
    // A refused rename is not reported; the switch that follows still shows the stored name.
    store_.RenameProfile(profile, name);
    // profile_ follows the renamed profile so that Dismiss switches to it; name_changed_ records
    // that a switch must be posted.
    profile_ = profile;
    name_changed_ = true;
}

void ProfileDlg::Finish(uintptr_t action, ProfileId profile) {
    // The switch is posted first, so it is queued ahead of the import or export.
    if (name_changed_) Post(kProfileSwitch, profile);
    Post(action, profile);
    CloseNow();
}

void ProfileDlg::CloseNow() {
    closing_ = true;
    // Gone from the screen at once, so what the main window does next (a file dialog) is not
    // held up by the popup's grab; the window itself goes with the next message round.
    ShowWindow(false);
    PostClose();
}

int ProfileDlg::OnNcActivate(bool active) {
    // Losing activation while visible closes the pop-up as a click elsewhere does; a pop-up
    // already hidden by CloseNow is left to its pending close.
    if (!active && IsVisible()) PostClose();
    return 1;
}

void ProfileDlg::OnClose() {
    // Dismiss runs before the base close, so a pending edit is ended and its switch posted while
    // the list still exists.
    Dismiss();
    MDialog::OnClose();
}

void ProfileDlg::OnEscape() {
    // When closing is already under way, Escape does nothing more.
    if (!closing_) PostClose();
}

void ProfileDlg::Dismiss() {
    // Only the first call acts; CloseNow sets closing_ too, so a pop-up closed by a choice posts
    // no extra switch here.
    if (closing_) return;
    // Taking the focus from the list ends an edit, which renames the profile.
    if (DUI::DListBox* list = List()) list->EndEdit(true);
    // Set only after the edit has ended, because OnMessage ignores every notification once
    // closing_ is true and the rename would be lost.
    closing_ = true;
    if (name_changed_) Post(kProfileSwitch, profile_);
}

void ProfileDlg::Post(uintptr_t action, ProfileId profile) {
    // Without a parent nothing is posted; the last parameter carries the profile id.
    if (DUI::MWindow* owner = GetParent()) owner->PostMessage(kMsgProfileAction, action, profile);
}

}  // namespace tarnwick::ui
