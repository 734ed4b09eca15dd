// DPIControl; see dpi_control.h.
#include "facette/dpi_control.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "facette/manager.h"
#include "facette/skin_paint.h"

namespace DUI {
namespace {

// Card width is the control width minus five gaps, divided by six: 600 px gives (600 - 40) / 6 =
// 93 px cards starting every 101 px.
constexpr int kSlots = 6;       // card width: the control's width shared by six stages
constexpr int kGap = 8;         // between cards
constexpr int kColourBar = 14;  // colour bar at the top of a card
constexpr int kEditMargin = 8;  // edit field inside the selected card
constexpr int kMaxDigits = 6;

}  // namespace

// Turns the edit field's focus changes into notifications.
class DpiEditFilter : public QObject {
  public:
    // The filter keeps a plain pointer to the control; Init parents it to the edit field, which is
    // itself a child of the control's widget.
    DpiEditFilter(DPIControl* control, QObject* parent) : QObject(parent), control_(control) {}

  protected:
    // Both focus changes repaint first and then report the selected stage. Returning the base
    // QObject::eventFilter result, which is false, lets the field still handle the focus event
    // itself.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            control_->UpdateControl();
            control_->Notify(kNotifyFocusGained, control_->selected_);
        } else if (event->type() == QEvent::FocusOut) {
            control_->UpdateControl();
            control_->Notify(kNotifyEditDone, control_->selected_);
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    DPIControl* control_;
};

// Builds the field as a child of Widget(), so it must run once the widget exists. With ClickFocus,
// Tab never lands in the field directly, and the validator and the six-character limit allow only
// digit strings up to 999999.
void DPIControl::Init() {
    edit_ = new QLineEdit(Widget());
    edit_->setFocusPolicy(Qt::ClickFocus);  // Tab reaches it through the control
    edit_->setFrame(false);
    edit_->setAlignment(Qt::AlignCenter);
    edit_->setMaxLength(kMaxDigits);
    static const QRegularExpression kDigits("[0-9]*");
    edit_->setValidator(new QRegularExpressionValidator(kDigits, edit_));
    edit_->setStyleSheet(
        "QLineEdit { background: transparent; border: none; color: white; selection-background-color: "
        "#0E7E96; }");
    edit_->setAccessibleName("DPI");
    edit_->installEventFilter(new DpiEditFilter(this, edit_));
    // Enter confirms; the focus leaving confirms as well (through the filter).
    QObject::connect(edit_, &QLineEdit::returnPressed, [this] { Notify(kNotifyEditDone, selected_); });
    // The field stays hidden until a stage is selected and PlaceEdit shows it.
    edit_->hide();
    // Every one of the seven slots starts with DPI 0 and colour 0.
    for (int s = 0; s < kMaxItems; ++s) stages_[s] = Stage{};
}

// The new stage's slot equals its position among the shown stages. The colour keeps only its low
// 24 bits (0xFF112233 becomes 0x112233). An eighth call returns -1 and changes nothing.
int DPIControl::AddItem(int dpi, ColorRef colour) {
    const int index = GetItemCount();
    if (index >= kMaxItems) return -1;
    stages_[index] = Stage{dpi, colour & 0xFFFFFFu};
    items_.push_back(index);
    PlaceEdit();
    UpdateControl();
    return index;
}

// Only the list of shown stages and the selection are cleared; stages_ keeps the old values until
// AddItem overwrites them. With no selection, PlaceEdit hides the field.
void DPIControl::DeleteAllItems() {
    items_.clear();
    selected_ = -1;
    PlaceEdit();
    UpdateControl();
}

// Any of the seven slots can be set, shown or not; the field text is refreshed only when this
// stage is the selected one.
void DPIControl::SetDPIValue(int index, int dpi) {
    if (index < 0 || index >= kMaxItems) return;
    stages_[index].dpi = dpi;
    if (index == selected_) ShowSelectedValue();
    UpdateControl();
}

int DPIControl::GetDPIValue(int index) const {
    return index >= 0 && index < kMaxItems ? stages_[index].dpi : 0;
}

void DPIControl::SetDPIColorValue(int index, ColorRef colour) {
    if (index < 0 || index >= kMaxItems) return;
    stages_[index].colour = colour & 0xFFFFFFu;
    UpdateControl();
}

ColorRef DPIControl::GetDPIColorValue(int index) const {
    return index >= 0 && index < kMaxItems ? stages_[index].colour : 0;
}

// An index that is not a shown stage becomes -1. The value is copied into the field before
// PlaceEdit moves and shows it, so the field never appears over the new card with the old card's
// number.
void DPIControl::SetSelectItem(int index) {
    selected_ = index >= 0 && index < GetItemCount() ? index : -1;
    ShowSelectedValue();
    PlaceEdit();
    UpdateControl();
}

std::string DPIControl::GetEditText() const {
    return edit_ != nullptr ? edit_->text().toStdString() : std::string();
}

void DPIControl::SetEditText(const std::string& text) {
    if (edit_ != nullptr) edit_->setText(paint::Q(text));
}

void DPIControl::ShowSelectedValue() {
    if (edit_ == nullptr || selected_ < 0) return;
    const QString value = QString::number(stages_[selected_].dpi);
    // Skipping setText when the text already matches leaves the caret and any selection alone
    // while the user is typing.
    if (edit_->text() != value) edit_->setText(value);
}

void DPIControl::OnFocus(bool focused) {
    if (edit_ == nullptr) return;
    // The field takes the focus only when a stage is selected; in every other case it loses it.
    if (focused && selected_ >= 0) {
        edit_->setFocus(Qt::OtherFocusReason);
    } else {
        edit_->clearFocus();
    }
}

bool DPIControl::EditHasFocus() const {
    return edit_ != nullptr && edit_->hasFocus();
}

Rect DPIControl::GetItemRect(int index) const {
    const int width = GetRect().Width();
    // The card width never drops below 1 px, and every card spans the control's full height.
    const int card = std::max(1, (width - (kSlots - 1) * kGap) / kSlots);
    const int left = index * (card + kGap);
    return Rect{left, 0, left + card, GetRect().Height()};
}

Rect DPIControl::GetColorRect(int index) const {
    const Rect card = GetItemRect(index);
    return Rect{card.left, card.top, card.right, card.top + kColourBar};
}

void DPIControl::OnResize() {
    PlaceEdit();
}

// With no selection the field is hidden. Otherwise it fills the card below the colour bar with 8
// px margins: a 93 by 60 card at x 0 gives a field at x 8, y 22, 77 px wide and 60 - 8 - 22 = 30
// px high, with sizes floored at 0.
void DPIControl::PlaceEdit() {
    if (edit_ == nullptr) return;
    if (selected_ < 0) {
        edit_->hide();
        return;
    }
    const Rect card = GetItemRect(selected_);
    const int top = card.top + kColourBar + kEditMargin;
    edit_->setGeometry(card.left + kEditMargin, top, std::max(0, card.Width() - 2 * kEditMargin),
                       std::max(0, card.bottom - kEditMargin - top));
    edit_->setFont(MakeFont());
    edit_->show();
}

void DPIControl::OnMouseUp(Point pos, int button) {
    if (button != kMouseLeft) return;
    for (int index = 0; index < GetItemCount(); ++index) {
        if (!GetItemRect(index).Contains(pos)) continue;
        // The colour bar is tested before the card, so a click on it asks for the menu without
        // selecting the stage. Clicks in the gaps between cards match no card and do nothing.
        if (GetColorRect(index).Contains(pos)) {
            Notify(kNotifyItemMenu, index);
            return;
        }
        SetSelectItem(index);
        Notify(kNotifyClick, index);
        return;
    }
}

// Asking for a colour leaves the selection unchanged.
bool DPIControl::AskColour(int index) {
    if (index < 0 || index >= GetItemCount()) return false;
    Notify(kNotifyItemMenu, index);
    return true;
}

bool DPIControl::OnNavKey(NavKey key) {
    // While the field has the focus only Enter, Space and Escape are consumed. Escape moves the
    // focus back to the control's widget, which makes the filter send kNotifyEditDone.
    if (EditHasFocus()) {
        // Enter in the field has confirmed already (returnPressed); Escape steps back out.
        if (key == NavKey::Escape) Widget()->setFocus(Qt::OtherFocusReason);
        return key == NavKey::Activate || key == NavKey::Escape;
    }
    // With no selection, stage 0 is selected and reported as a click would be; if there is still
    // no selection there are no stages, and the key is refused.
    if (key == NavKey::Activate || key == NavKey::Menu) {
        if (selected_ < 0 && GetItemCount() > 0) {
            SetSelectItem(0);
            Notify(kNotifyClick, selected_);
        }
        if (selected_ < 0) return false;
        if (key == NavKey::Menu) return AskColour(selected_);
        edit_->setFocus(Qt::TabFocusReason);
        edit_->selectAll();
        return true;
    }
    // Left and Up step back and Right and Down step forward; with nothing selected either
    // direction lands on stage 0.
    const int step = key == NavKey::Left || key == NavKey::Up      ? -1
                     : key == NavKey::Right || key == NavKey::Down ? 1
                                                                   : 0;
    if (step == 0 || GetItemCount() == 0) return false;
    // Clamped to the shown stages, so at an end the key is consumed without a move: stage 2 of
    // three with Right gives clamp(3, 0, 2) = 2, and nothing is reported.
    const int next = std::clamp(selected_ < 0 ? 0 : selected_ + step, 0, GetItemCount() - 1);
    if (next != selected_) {
        SetSelectItem(next);
        Notify(kNotifyClick, next);
    }
    return true;
}

// Each card gets a rounded frame, 2 px in the selection colour when selected and 1 px in the
// border colour otherwise, with its colour bar inset inside it.
void DPIControl::OnPaint(QPainter& painter) {
    painter.setFont(MakeFont());
    for (int index = 0; index < GetItemCount(); ++index) {
        const Rect card = GetItemRect(index);
        const bool selected = index == selected_;
        painter.setPen(
            QPen(paint::FromArgb(selected ? Manager::m_select_color : skin::kBorder), selected ? 2 : 1));
        painter.setBrush(paint::FromArgb(selected ? skin::kPanelHover : skin::kPanelRaised));
        painter.drawRoundedRect(QRectF(paint::ToQRect(card)).adjusted(1, 1, -1, -1), 6, 6);
        painter.setPen(Qt::NoPen);
        painter.setBrush(paint::FromColorRef(stages_[index].colour));
        const Rect bar = GetColorRect(index);
        painter.drawRoundedRect(QRectF(paint::ToQRect(bar)).adjusted(3, 3, -3, -1), 3, 3);
        if (selected) continue;  // the edit field shows the selected value
        painter.setPen(paint::FromArgb(IsEnabled() ? GetTextColor() : skin::kTextDisabled));
        // The number fills the card from the bottom of the colour bar to the bottom of the card.
        const QRect text(card.left, bar.bottom, card.Width(), card.bottom - bar.bottom);
        paint::DrawBoxText(painter, text, Qt::AlignCenter, QString::number(stages_[index].dpi));
    }
}

}  // namespace DUI
