// MControl, MControlFont and the widget behind them; see m_control.h and control_widget.h.
#include "facette/m_control.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextOption>

#include "facette/accessibility/accessibility.h"
#include "facette/control_widget.h"
#include "facette/m_dialog.h"
#include "facette/manager.h"
#include "facette/skin_paint.h"
#include "facette/text_record.h"

namespace DUI {
namespace {

int MouseButton(const QMouseEvent* event) {
    // Any button other than the right one, the middle button included, counts as left.
    return event->button() == Qt::RightButton ? kMouseRight : kMouseLeft;
}

Point Pos(const QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    return Point{p.x(), p.y()};
}

// Keys with Ctrl or Alt held are shortcuts, never a control's own keys.
NavKey ToNavKey(const QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) return NavKey::None;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            return NavKey::Activate;
        case Qt::Key_Left:
            return NavKey::Left;
        case Qt::Key_Right:
            return NavKey::Right;
        case Qt::Key_Up:
            return NavKey::Up;
        case Qt::Key_Down:
            return NavKey::Down;
        case Qt::Key_Home:
            return NavKey::Home;
        case Qt::Key_End:
            return NavKey::End;
        case Qt::Key_PageUp:
            return NavKey::PageUp;
        case Qt::Key_PageDown:
            return NavKey::PageDown;
        case Qt::Key_Escape:
            return NavKey::Escape;
        case Qt::Key_F2:
            return NavKey::Edit;
        case Qt::Key_Menu:
            return NavKey::Menu;
        case Qt::Key_F10:
            // Shift+F10 opens the menu; F10 alone is not a control key.
            return event->modifiers() & Qt::ShiftModifier ? NavKey::Menu : NavKey::None;
        default:
            return NavKey::None;
    }
}

constexpr int kFocusMarkWidth = 2;
constexpr qreal kFocusMarkRadius = 4;

}  // namespace

// ---- ControlWidget ----

ControlWidget::ControlWidget(MControl* control, QWidget* parent) : QWidget(parent), control_(control) {
    // Tracking sends move events even with no button held.
    setMouseTracking(true);
}

ControlWidget::~ControlWidget() {
    // Clearing the back pointer stops the control from reaching a deleted widget.
    if (control_ != nullptr) control_->widget_ = nullptr;
}

void ControlWidget::paintEvent(QPaintEvent*) {
    // After DetachWidget the widget only waits for deleteLater, so it paints nothing.
    if (control_ == nullptr) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const PaintingControl painting(control_);
    control_->OnPaint(painter);
    // The focus mark is drawn over the control's own painting. It is inset by half the pen width
    // so the stroke stays inside the widget.
    if (hasFocus() && control_->ShowsFocusMark()) {
        const qreal inset = kFocusMarkWidth / 2.0;
        painter.setPen(QPen(paint::FromArgb(Manager::m_select_color), kFocusMarkWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), kFocusMarkRadius,
                                kFocusMarkRadius);
    }
}

void ControlWidget::keyPressEvent(QKeyEvent* event) {
    const NavKey key = ToNavKey(event);
    // A held Enter or Space acts once: its repeats would reach what the first press opened (a
    // pop-up list) and choose there.
    if (key == NavKey::Activate && event->isAutoRepeat()) {
        event->accept();
        return;
    }
    // Disabled controls and keys that are not control keys fall through to ignore(), so the parent
    // receives them.
    if (control_ != nullptr && key != NavKey::None && control_->IsEnabled() && ActOnKey(key, event->key())) {
        event->accept();
        return;
    }
    event->ignore();
}

bool ControlWidget::ActOnKey(NavKey key, int qt_key) {
    // The owner knows the key while its control acts on it (a key that opens a modal dialog keeps
    // it for the dialog's run); it is put back only if the window outlived the key.
    MWindow* owner = control_->GetOwner();
    if (owner == nullptr) return control_->OnNavKey(key);
    const std::weak_ptr<MWindow*> alive = owner->alive_;
    const int previous = owner->key_in_hand_;
    owner->key_in_hand_ = qt_key;
    const bool used = control_->OnNavKey(key);
    // The weak pointer shows whether the window survived the key. Comparing the pointer it holds
    // to owner confirms it is still the same window before the previous key is put back.
    if (const auto still = alive.lock(); still && *still == owner) owner->key_in_hand_ = previous;
    return used;
}

void ControlWidget::focusInEvent(QFocusEvent* event) {
    // Repainting adds or removes the focus mark.
    update();
    QWidget::focusInEvent(event);
}

void ControlWidget::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

void ControlWidget::mousePressEvent(QMouseEvent* event) {
    if (control_ == nullptr) return;
    // Only a left press sets pressed_, but every button reaches OnMouseDown.
    if (event->button() == Qt::LeftButton) control_->pressed_ = true;
    update();
    control_->OnMouseDown(Pos(event), MouseButton(event));
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (control_ == nullptr) return;
    // Only a left press sets was_pressed, so a right release outside is still delivered. A left
    // release outside is dropped unless the control takes such releases, as the slider does.
    const bool was_pressed = control_->pressed_;
    control_->pressed_ = false;
    update();
    // A release outside the control is no click, as with any push button.
    if (!rect().contains(event->position().toPoint()) && was_pressed && !control_->TakesReleaseOutside())
        return;
    control_->OnMouseUp(Pos(event), MouseButton(event));
}

void ControlWidget::mouseMoveEvent(QMouseEvent* event) {
    if (control_ != nullptr) control_->OnMouseMove(Pos(event));
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (control_ == nullptr) return;
    // A double click counts as a press, so the release that follows is handled like any other.
    if (event->button() == Qt::LeftButton) control_->pressed_ = true;
    control_->OnMouseDoubleClick(Pos(event), MouseButton(event));
}

void ControlWidget::enterEvent(QEnterEvent*) {
    if (control_ == nullptr) return;
    // hovered_ feeds StateFrame and the hover looks of subclasses.
    control_->hovered_ = true;
    update();
    control_->OnMouseEnter();
}

void ControlWidget::leaveEvent(QEvent*) {
    if (control_ == nullptr) return;
    control_->hovered_ = false;
    update();
    control_->OnMouseLeave();
}

void ControlWidget::resizeEvent(QResizeEvent*) {
    if (control_ != nullptr) control_->OnResize();
}

void ControlWidget::changeEvent(QEvent* event) {
    if (control_ != nullptr && event->type() == QEvent::EnabledChange) control_->OnEnabledChanged();
    QWidget::changeEvent(event);
}

// ---- MControl ----

MControl::MControl() = default;

MControl::~MControl() {
    // Links are cut both ways, so neither the area nor its members keep a pointer to a destroyed
    // control.
    if (area_ != nullptr) area_->DetachMember(this);
    for (MControl* member : members_) member->area_ = nullptr;
    DetachWidget();
}

void MControl::Attach(MDialog* owner, MControl* area, int id, const std::string& class_name,
                      QWidget* parent) {
    owner_ = owner;
    area_ = area;
    id_ = id;
    class_name_ = class_name;
    // Membership lets ApplyVisibility reach this control from its area.
    if (area_ != nullptr) area_->members_.push_back(this);
    Accessibility::Install();
    widget_ = new ControlWidget(this, parent);
    // Controls that are not interactive let the mouse pass through to what lies beneath.
    widget_->setAttribute(Qt::WA_TransparentForMouseEvents, !IsInteractive());
    widget_->setGeometry(paint::ToQRect(rect_));
    widget_->setEnabled(enabled_);
    // Init runs once the widget exists with its geometry and enabled state, and before visibility
    // is applied.
    Init();
    // Tab stops are chosen by the library (focus_order.h), never by Qt's own chain, so a window
    // starts with nothing focused and a click keeps the focus where it was.
    widget_->setFocusPolicy(Qt::NoFocus);
    ApplyVisibility();
}

void MControl::DetachWidget() {
    // owner_ is cleared first, so Notify and AnimationChanged do nothing afterwards, even when
    // there was no widget.
    owner_ = nullptr;
    if (widget_ == nullptr) return;
    // The link is cut before deleteLater, so any event still queued finds a null control and
    // returns.
    widget_->control_ = nullptr;
    widget_->hide();
    widget_->deleteLater();
    widget_ = nullptr;
}

void MControl::DetachMember(MControl* member) {
    std::erase(members_, member);
}

bool MControl::IsShown() const {
    // A control is shown only if it and every area that contains it are visible.
    for (const MControl* c = this; c != nullptr; c = c->area_) {
        if (!c->visible_) return false;
    }
    return true;
}

void MControl::ApplyVisibility() {
    if (widget_ != nullptr) widget_->setVisible(IsShown());
    // Members are updated too, since whether they are shown depends on this control.
    for (MControl* member : members_) member->ApplyVisibility();
}

void MControl::SetVisible(bool visible) {
    visible_ = visible;
    // Hiding clears the pressed and hover state, so a control shown again starts in its normal
    // frame.
    if (!visible) pressed_ = hovered_ = false;
    ApplyVisibility();
    AnimationChanged();
}

void MControl::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (widget_ != nullptr) {
        widget_->setEnabled(enabled);
        widget_->update();
    }
}

void MControl::SetRect(const Rect& rect) {
    rect_ = rect;
    if (widget_ != nullptr) widget_->setGeometry(paint::ToQRect(rect));
}

void MControl::SetTooltip(const std::string& text) {
    tooltip_ = text;
    if (widget_ != nullptr) widget_->setToolTip(paint::Q(text));
}

void MControl::SetAccessibleName(const std::string& name) {
    accessible_name_ = name;
    Accessibility::ControlChanged(*this);
}

void MControl::OnFocus(bool focused) {
    if (widget_ == nullptr) return;
    if (focused) {
        widget_->setFocus(Qt::OtherFocusReason);
    } else {
        widget_->clearFocus();
    }
}

bool MControl::HasFocus() const {
    return widget_ != nullptr && widget_->hasFocus();
}

void MControl::UpdateControl(int repaint, int relayout) {
    if (widget_ == nullptr) return;
    // relayout puts back the geometry and runs OnResize; repaint schedules a paint. Accessibility
    // is told either way.
    if (relayout != 0) {
        widget_->setGeometry(paint::ToQRect(rect_));
        OnResize();
    }
    if (repaint != 0) widget_->update();
    Accessibility::ControlChanged(*this);
}

void MControl::SetImage(const std::string& file) {
    image_ = file;
    if (widget_ != nullptr) widget_->update();
}

Size MControl::GetImageSize() const {
    const QPixmap& image = paint::SkinImage(image_);
    if (image.isNull()) return Size{};
    // Each frame is one slice of the strip: an image 400 wide with 4 frames gives 100. max(1, ...)
    // prevents a division by zero.
    return Size{image.width() / std::max(1, NumberOfFrames()), image.height()};
}

void MControl::AnimationChanged() {
    if (owner_ != nullptr) owner_->UpdateMTimer();
}

void MControl::AddMTimer() {
    in_mtimer_ = true;
    AnimationChanged();
}
void MControl::RemoveMTimer() {
    in_mtimer_ = false;
    AnimationChanged();
}

QWidget* MControl::Widget() const {
    return widget_;
}

void MControl::OnPaint(QPainter& painter) {
    paint::DrawFrame(painter, paint::ToQRect(ClientRect()), paint::SkinImage(image_), StateFrame(),
                     NumberOfFrames());
}

void MControl::Notify(int code, std::intptr_t value) {
    if (owner_ != nullptr) owner_->SendNotify(this, code, value);
}

int MControl::StateFrame() const {
    // Images with fewer than kStateCount frames always use frame 0. Otherwise disabled beats
    // pressed, which beats hover.
    if (NumberOfFrames() < skin::kStateCount) return 0;
    if (!enabled_) return skin::kStateDisabled;
    if (pressed_) return skin::kStatePressed;
    if (hovered_) return skin::kStateHover;
    return skin::kStateNormal;
}

// ---- MControlFont ----

void MControlFont::SetTitle(const std::string& text) {
    title_ = text;
    // A text named on its own carries what it shows as its description.
    if (!GetAccessibleName().empty() && Widget() != nullptr)
        Widget()->setAccessibleDescription(paint::Q(text));
    UpdateControl();
}

void MControlFont::SetFont(int size, bool bold) {
    font_size_ = size;
    // bold only raises the weight; passing false leaves the current weight as it is.
    if (bold) weight_ = QFont::Bold;
    UpdateControl();
}

void MControlFont::SetFontName(const std::string& face) {
    font_face_ = face;
    UpdateControl();
}

void MControlFont::SetFontWidth(int weight) {
    // Weights are held to 100..900: 1000 becomes 900.
    weight_ = std::clamp(weight, 100, 900);
    UpdateControl();
}

void MControlFont::SetAlignment(int align) {
    align_ = align;
    UpdateControl();
}

void MControlFont::SetVAlignment(int valign) {
    valign_ = valign;
    UpdateControl();
}

void MControlFont::SetMultiLine(bool multi_line) {
    multi_line_ = multi_line;
    UpdateControl();
}

void MControlFont::SetTextColor(Argb color) {
    text_color_ = color;
    UpdateControl();
}

QFont MControlFont::MakeFont() const {
    return paint::SkinFont(font_size_, weight_, font_face_);
}

int MControlFont::TextWidth(const std::string& text) const {
    return QFontMetrics(MakeFont()).horizontalAdvance(paint::Q(text));
}

Argb MControlFont::CurrentTextColor() const {
    return IsEnabled() ? text_color_ : skin::kTextDisabled;
}

void MControlFont::DrawTitle(QPainter& painter, const Rect& area, Argb color) const {
    const std::string title = GetTitle();  // lists show their selected item
    if (title.empty()) return;
    // Without a vertical alignment set, no vertical flag is added.
    Qt::Alignment flags = Qt::AlignLeft;
    if (align_ == kAlignCenter) flags = Qt::AlignHCenter;
    if (align_ == kAlignRight) flags = Qt::AlignRight;
    if (valign_ == kVAlignCenter) flags |= Qt::AlignVCenter;
    if (valign_ == kVAlignBottom) flags |= Qt::AlignBottom;
    if (valign_ == kVAlignTop) flags |= Qt::AlignTop;
    // save() and restore() keep the font and pen changes inside this call.
    painter.save();
    painter.setFont(MakeFont());
    painter.setPen(paint::FromArgb(color));
    const QRect box = paint::ToQRect(area);
    const QString text = paint::Q(title);
    if (multi_line_) {
        paint::DrawBoxText(painter, box, int(flags) | Qt::TextWordWrap, text);
    } else {
        // A single line that does not fit ends with an ellipsis rather than being cut.
        paint::DrawBoxText(painter, box, int(flags), text, true);
    }
    painter.restore();
}

}  // namespace DUI
