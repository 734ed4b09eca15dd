// MEdit; see m_edit.h.
#include "facette/m_edit.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "facette/manager.h"
#include "facette/skin_paint.h"

namespace DUI {

// Turns the line edit's focus changes into notifications.
class EditFocusFilter : public QObject {
  public:
    // The filter is parented to the line edit, so it is deleted with it.
    EditFocusFilter(MEdit* edit, QObject* parent) : QObject(parent), edit_(edit) {}

  protected:
    // For a key field, every event goes to FilterKeyFieldEvent, and a true result stops the line
    // edit from seeing the event. Otherwise focus changes repaint the control (its pressed frame)
    // and notify, and the event still passes on.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (edit_->key_field_)
            return edit_->FilterKeyFieldEvent(event) || QObject::eventFilter(watched, event);
        if (event->type() == QEvent::FocusIn) {
            edit_->UpdateControl();
            edit_->Notify(kNotifyFocusGained, 0);
        } else if (event->type() == QEvent::FocusOut) {
            edit_->UpdateControl();
            edit_->Notify(kNotifyEditDone, 0);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    MEdit* edit_;
};

// The line edit sits inside the control's widget. Tab stops at the control widget, whose focus
// proxy hands the focus on to the line edit.
void MEdit::Init() {
    edit_ = new QLineEdit(Widget());
    edit_->setFocusPolicy(Qt::ClickFocus);  // Tab reaches it through the control
    edit_->setFrame(false);
    edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    edit_->setStyleSheet(
        "QLineEdit { background: transparent; border: none; selection-background-color: #0E7E96; }");
    edit_->installEventFilter(new EditFocusFilter(this, edit_));
    QObject::connect(edit_, &QLineEdit::textEdited,
                     [this](const QString&) { Notify(kNotifyTextChanged, 0); });
    // Enter reports kNotifyEditDone while the field keeps the focus.
    QObject::connect(edit_, &QLineEdit::returnPressed, [this]() { Notify(kNotifyEditDone, 0); });
    Widget()->setFocusProxy(edit_);
    SetTextColor(kWhite);
    OnResize();
    SyncStyle();
}

// QLineEdit::setText does not emit textEdited, so text set by the program reports no
// kNotifyTextChanged.
void MEdit::SetTitle(const std::string& text) {
    MControlFont::SetTitle(text);
    if (edit_ != nullptr) edit_->setText(paint::Q(text));
}

// Once the line edit exists, its text, including the user's typing, is the title.
std::string MEdit::GetTitle() const {
    return edit_ != nullptr ? edit_->text().toStdString() : MControlFont::GetTitle();
}

// Negative counts become 0, and 0 maps to 32767, QLineEdit's default maximum. For example,
// SetLimitText(-5) gives 32767.
void MEdit::SetLimitText(int count) {
    limit_ = std::max(0, count);
    if (edit_ != nullptr) edit_->setMaxLength(limit_ > 0 ? limit_ : 32767);
}

void MEdit::SetNumberOnly(bool digits_only) {
    digits_only_ = digits_only;
    ApplyValidator();
}

// The validator needs the whole text to be ASCII digits 0-9, and an empty text is allowed. It is
// parented to the line edit.
void MEdit::ApplyValidator() {
    if (edit_ == nullptr) return;
    if (!digits_only_) {
        edit_->setValidator(nullptr);
        return;
    }
    static const QRegularExpression kDigits("[0-9]*");
    edit_->setValidator(new QRegularExpressionValidator(kDigits, edit_));
}

void MEdit::SetReadOnly(bool read_only) {
    if (edit_ != nullptr) edit_->setReadOnly(read_only);
}

void MEdit::SelectAll() {
    if (edit_ != nullptr) edit_->selectAll();
}

// A program request is kept in arm_on_focus_ for the next FocusIn, or arms at once if the field
// already has the focus. OtherFocusReason is also one of the reasons ArmsByFocus accepts.
void MEdit::OnFocus(bool focused) {
    if (edit_ == nullptr) return;
    if (key_field_) {
        // Focus given by the program arms a key field, now or when its window becomes active.
        arm_on_focus_ = focused;
        if (focused && edit_->hasFocus()) Arm();
    }
    if (focused) {
        edit_->setFocus(Qt::OtherFocusReason);
    } else {
        edit_->clearFocus();
    }
}

namespace {

// These keys do not end a NonModifier capture.
bool IsModifierKey(int qt_key) {
    return qt_key == Qt::Key_Shift || qt_key == Qt::Key_Control || qt_key == Qt::Key_Alt ||
           qt_key == Qt::Key_Meta || qt_key == Qt::Key_Super_L || qt_key == Qt::Key_Super_R ||
           qt_key == Qt::Key_AltGr;
}

// Only a click or the program's focus arms. Tab, Backtab and window activation do not, so tabbing
// through never starts a capture.
bool ArmsByFocus(Qt::FocusReason reason) {
    return reason == Qt::MouseFocusReason || reason == Qt::OtherFocusReason;
}

}  // namespace

// Disarming happens before key_field_ changes, so a capture in progress still reports
// kNotifyEditDone. Read-only stops typed keys from changing the text.
void MEdit::SetKeyField(bool key_field, KeyFieldEnd end) {
    if (!key_field) Disarm();
    key_field_ = key_field;
    key_field_end_ = end;
    SetReadOnly(key_field);
}

// Does nothing when already armed. Clearing key_down_while_armed_ means only keys pressed after
// arming can end the capture.
void MEdit::Arm() {
    if (armed_) return;
    armed_ = true;
    key_down_while_armed_ = false;
    UpdateControl();
    Notify(kNotifyFocusGained, 0);
}

void MEdit::Disarm() {
    if (!armed_) return;
    armed_ = false;
    key_down_while_armed_ = false;
    UpdateControl();
    Notify(kNotifyEditDone, 0);
}

bool MEdit::FilterKeyFieldEvent(QEvent* event) {
    switch (event->type()) {
        case QEvent::FocusIn:
            UpdateControl();
            // The program's focus may arrive later, when the window becomes active.
            if (ArmsByFocus(static_cast<QFocusEvent*>(event)->reason()) || arm_on_focus_) Arm();
            // The program's request is used up by the first FocusIn, whether or not it armed.
            arm_on_focus_ = false;
            return false;
        case QEvent::FocusOut:
            UpdateControl();
            Disarm();
            return false;
        // A click that brings the focus arms through FocusIn. This case covers a click on a field
        // that already has the focus. The click still reaches the line edit.
        case QEvent::MouseButtonPress:
            if (edit_->hasFocus()) Arm();
            return false;
        // Accepting ShortcutOverride makes Qt deliver the key as a KeyPress instead of firing
        // window shortcuts, so Escape closes nothing.
        case QEvent::ShortcutOverride:
            if (!armed_) return false;
            event->accept();
            return true;
        // While armed, every press is swallowed and noted. While unarmed, Enter, Return and Space
        // are swallowed and remembered unless auto-repeated. Other keys, such as Tab and Escape,
        // go through.
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (armed_) {
                key_down_while_armed_ = true;
                return true;
            }
            const bool arms =
                key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space;
            if (arms && !key->isAutoRepeat()) arming_key_ = key->key();
            return arms;
        }
        // Unarmed, only the release of the remembered key arms. For example: press Space, release
        // Space, and the field arms; press A, release A, and it disarms.
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!armed_) {
                // Armed when Enter or Space is let go: the capture then starts after that key,
                // so its release is never taken as the key.
                if (key->isAutoRepeat() || key->key() != arming_key_) return false;
                arming_key_ = 0;
                Arm();
                return true;
            }
            // Releasing a key that was pressed before arming does not end the capture. With
            // NonModifier, pressing Ctrl then K and releasing K ends it, while releasing Ctrl
            // alone does not. Every release is swallowed while armed.
            const bool ends = key_down_while_armed_ && !key->isAutoRepeat() &&
                              (key_field_end_ == KeyFieldEnd::AnyKey || !IsModifierKey(key->key()));
            if (ends) Disarm();
            return true;
        }
        default:
            return false;
    }
}

// Insets are 6 px on the left and right and 1 px at the top and bottom, clamped to 0. For example,
// a 100 x 24 control gives (6, 1, 88, 22).
void MEdit::OnResize() {
    if (edit_ == nullptr) return;
    constexpr int kPadding = 6;
    edit_->setGeometry(kPadding, 1, std::max(0, GetRect().Width() - 2 * kPadding),
                       std::max(0, GetRect().Height() - 2));
}

void MEdit::OnEnabledChanged() {
    SyncStyle();
}

// Runs from every OnPaint, so each setter is called only when the value differs. Any alignment
// other than centre or right maps to left.
void MEdit::SyncStyle() {
    if (edit_ == nullptr) return;
    const QFont font = MakeFont();
    if (edit_->font() != font) edit_->setFont(font);
    Qt::Alignment align = Alignment() == kAlignCenter  ? Qt::AlignHCenter
                          : Alignment() == kAlignRight ? Qt::AlignRight
                                                       : Qt::AlignLeft;
    align |= Qt::AlignVCenter;
    if (edit_->alignment() != align) edit_->setAlignment(align);
    QPalette palette = edit_->palette();
    const QColor text = paint::FromArgb(CurrentTextColor());
    if (palette.color(QPalette::Text) != text) {
        palette.setColor(QPalette::Text, text);
        edit_->setPalette(palette);
    }
}

// A focused field is drawn pressed, and a key field only while it is armed. Without an image, a
// rounded box is drawn, inset half a pixel so the one-pixel pen lands on whole pixels. With an
// image, it is drawn nine-slice with 6 px margins from a four-frame image.
void MEdit::OnPaint(QPainter& painter) {
    SyncStyle();
    int frame = StateFrame();
    // A key field looks pressed only while it is armed, so the user sees when it takes keys.
    if (edit_ != nullptr && edit_->hasFocus() && (!key_field_ || armed_)) frame = skin::kStatePressed;
    const int b = 6;
    const QPixmap& image = paint::SkinImage(GetImage());
    if (image.isNull()) {
        // Fields without an image still show where to type.
        painter.setPen(
            paint::FromArgb(frame == skin::kStatePressed ? Manager::m_select_color : skin::kBorder));
        painter.setBrush(paint::FromArgb(0xFF0D0F12));
        painter.drawRoundedRect(QRectF(paint::ToQRect(ClientRect())).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        return;
    }
    paint::DrawNine(painter, paint::ToQRect(ClientRect()), image, frame, NumberOfFrames(),
                    QMargins(b, b, b, b));
}

}  // namespace DUI
