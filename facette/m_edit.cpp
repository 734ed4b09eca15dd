// MEdit; see m_edit.h.
#include "facette/m_edit.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include "facette/manager.h"
#include "facette/skin_paint.h"

namespace DUI {

// Turns the line edit's focus changes into notifications.
class EditFocusFilter : public QObject {
  public:
    EditFocusFilter(MEdit* edit, QObject* parent) : QObject(parent), edit_(edit) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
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

void MEdit::Init() {
    edit_ = new QLineEdit(Widget());
    edit_->setFrame(false);
    edit_->setAttribute(Qt::WA_MacShowFocusRect, false);
    edit_->setStyleSheet(
        "QLineEdit { background: transparent; border: none; selection-background-color: #0E7E96; }");
    edit_->installEventFilter(new EditFocusFilter(this, edit_));
    QObject::connect(edit_, &QLineEdit::textEdited,
                     [this](const QString&) { Notify(kNotifyTextChanged, 0); });
    QObject::connect(edit_, &QLineEdit::returnPressed, [this]() { Notify(kNotifyEditDone, 0); });
    SetTextColor(kWhite);
    OnResize();
    SyncStyle();
}

void MEdit::SetTitle(const std::string& text) {
    MControlFont::SetTitle(text);
    if (edit_ != nullptr) edit_->setText(paint::Q(text));
}

std::string MEdit::GetTitle() const {
    return edit_ != nullptr ? edit_->text().toStdString() : MControlFont::GetTitle();
}

void MEdit::SetLimitText(int count) {
    limit_ = std::max(0, count);
    if (edit_ != nullptr) edit_->setMaxLength(limit_ > 0 ? limit_ : 32767);
}

void MEdit::SetNumberOnly(bool digits_only) {
    digits_only_ = digits_only;
    ApplyValidator();
}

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

void MEdit::OnFocus(bool focused) {
    if (edit_ == nullptr) return;
    if (focused) {
        edit_->setFocus(Qt::OtherFocusReason);
    } else {
        edit_->clearFocus();
    }
}

void MEdit::OnResize() {
    if (edit_ == nullptr) return;
    constexpr int kPadding = 6;
    edit_->setGeometry(kPadding, 1, std::max(0, GetRect().Width() - 2 * kPadding),
                       std::max(0, GetRect().Height() - 2));
}

void MEdit::OnEnabledChanged() {
    SyncStyle();
}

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

void MEdit::OnPaint(QPainter& painter) {
    SyncStyle();
    int frame = StateFrame();
    if (edit_ != nullptr && edit_->hasFocus()) frame = skin::kStatePressed;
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
