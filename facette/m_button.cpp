// The buttons; see m_button.h.
#include "facette/m_button.h"

#include <algorithm>
#include <vector>

#include "facette/m_dialog.h"
#include "facette/manager.h"
#include "facette/skin_paint.h"

namespace DUI {
namespace {

// Unchecks every other control of type T in the same group of the owner.
template <typename T>
void UncheckGroup(T* self) {
    // Only SetCheck(true) of radio and colour buttons calls this. The SetCheck(false) it sends to
    // the others does not call back here, so one pass is enough.
    MDialog* owner = self->GetOwner();
    // An empty group name means the control stands alone, and nothing is unchecked.
    if (owner == nullptr || self->GetGroup().empty()) return;
    for (const auto& control : owner->GetControls()) {
        // The cast keeps groups within one kind: a radio button never unchecks a colour button
        // whose group has the same name.
        auto* other = dynamic_cast<T*>(control.get());
        if (other != nullptr && other != self && other->GetGroup() == self->GetGroup())
            other->SetCheck(false);
    }
}

// The other member of the group `step` places before or after `self` in the order the controls
// were made (which the pages keep as their reading order), wrapping; nullptr without a group.
template <typename T>
T* GroupNeighbour(T* self, int step) {
    MDialog* owner = self->GetOwner();
    // A step of 0 has no neighbour, which is how Home and End are turned away.
    if (owner == nullptr || self->GetGroup().empty() || step == 0) return nullptr;
    std::vector<T*> group;
    for (const auto& control : owner->GetControls()) {
        auto* member = dynamic_cast<T*>(control.get());
        // Hidden or disabled members are skipped, but self is always kept so that its place in the
        // list can be found.
        if (member != nullptr && member->GetGroup() == self->GetGroup() &&
            (member == self || (member->IsShown() && member->IsEnabled())))
            group.push_back(member);
    }
    const auto at = std::find(group.begin(), group.end(), self);
    // With fewer than two members there is no one to move to.
    if (group.size() < 2 || at == group.end()) return nullptr;
    const auto count = static_cast<std::ptrdiff_t>(group.size());
    // Adding count keeps the sum from going negative for a step of -1. With three members and self
    // at 0: (0 - 1 + 3) % 3 = 2, so the focus wraps to the last member.
    return group[size_t(((at - group.begin()) + step + count) % count)];
}

}  // namespace

// ---- MButton ----

MButton::MButton() {
    SetAlignment(kAlignCenter);
    SetVAlignment(kVAlignCenter);
    SetTextColor(kWhite);
}

void MButton::SetLabel(const std::string& text, int width) {
    label_ = text;
    // Negative widths become 0.
    label_width_ = std::max(0, width);
    UpdateControl();
}

Rect MButton::FaceRect() const {
    Rect face = ClientRect();
    // The face starts where the label ends but never past the right edge. With a client rect
    // 0..200 and width 80, the face is 80..200; with width 300, its left edge is 200 and it has no
    // width. Without a label the width is ignored.
    if (!label_.empty()) face.left = std::min(face.right, label_width_);
    return face;
}

void MButton::OnPaint(QPainter& painter) {
    const Rect face = FaceRect();
    int frame = StateFrame();
    // A checked button looks pressed, except that a disabled one keeps its disabled frame.
    if (ShowsChecked() && frame != skin::kStateDisabled) frame = skin::kStatePressed;
    const int b = skin::kButtonBorder;
    paint::DrawNine(painter, paint::ToQRect(face), paint::SkinImage(GetImage()), frame, NumberOfFrames(),
                    QMargins(b, b, b, b));
    if (!label_.empty()) {
        painter.setFont(MakeFont());
        painter.setPen(paint::FromArgb(IsEnabled() ? skin::kTextDim : skin::kTextDisabled));
        // The label fills the space from x 0 up to 8 pixels before the face.
        paint::DrawBoxText(painter, QRect(0, 0, face.left - 8, face.Height()),
                           Qt::AlignVCenter | Qt::AlignLeft, paint::Q(label_));
    }
    DrawTitle(painter, face);
}

void MButton::OnMouseUp(Point, int button) {
    // Only a left release clicks. A release outside the control has already been filtered out by
    // ControlWidget.
    if (button == kMouseLeft) OnClicked();
}

bool MButton::OnNavKey(NavKey key) {
    // Any other key returns false so that it can be handled further up.
    if (key != NavKey::Activate) return false;
    OnClicked();
    return true;
}

void MButton2::SetCheck(bool checked) {
    checked_ = checked;
    UpdateControl();
}

void MButton3::SetCheck(bool checked) {
    checked_ = checked;
    UpdateControl();
}

void MButton3::OnClicked() {
    // The new state goes out as the value: 1 when checked, 0 when not.
    checked_ = !checked_;
    UpdateControl();
    Notify(kNotifyClick, checked_ ? 1 : 0);
}

// ---- CImageButton, CTextButton, CIconButton ----

void CImageButton::OnMouseUp(Point, int button) {
    if (button == kMouseLeft) Notify(kNotifyClick, 0);
}

bool CImageButton::OnNavKey(NavKey key) {
    if (key != NavKey::Activate) return false;
    Notify(kNotifyClick, 0);
    return true;
}

bool CTextButton::OnNavKey(NavKey key) {
    if (key != NavKey::Activate) return false;
    Notify(kNotifyClick, 0);
    return true;
}

CTextButton::CTextButton() {
    SetTextColor(Manager::m_select_color);
}

void CTextButton::OnPaint(QPainter& painter) {
    // When not hovered, the title is drawn the usual way; the underlined, lighter text is drawn
    // only under the mouse.
    if (!IsHovered()) {
        DrawTitle(painter, ClientRect());
        return;
    }
    painter.save();
    QFont font = MakeFont();
    font.setUnderline(true);
    painter.setFont(font);
    // lighter(130) makes the pen 30% brighter.
    painter.setPen(paint::FromArgb(GetTextColor()).lighter(130));
    // Under the mouse the text is always centred vertically, whatever vertical alignment is set.
    Qt::Alignment flags = Qt::AlignVCenter;
    flags |= Alignment() == kAlignCenter  ? Qt::AlignHCenter
             : Alignment() == kAlignRight ? Qt::AlignRight
                                          : Qt::AlignLeft;
    paint::DrawBoxText(painter, paint::ToQRect(ClientRect()), int(flags), paint::Q(GetTitle()));
    painter.restore();
}

void CTextButton::OnMouseUp(Point, int button) {
    if (button == kMouseLeft) Notify(kNotifyClick, 0);
}

void CIconButton::SetIcon(const std::string& file) {
    icon_ = file;
    UpdateControl();
}

void CIconButton::OnPaint(QPainter& painter) {
    const QRect face = paint::ToQRect(FaceRect());
    const int b = skin::kButtonBorder;
    paint::DrawNine(painter, face, paint::SkinImage(GetImage()), StateFrame(), NumberOfFrames(),
                    QMargins(b, b, b, b));
    const QPixmap& icon = paint::SkinImage(icon_);
    painter.setFont(MakeFont());
    const QFontMetrics metrics = painter.fontMetrics();
    const int gap = icon.isNull() ? 0 : 8;
    // Room for the text is the face less the icon, the gap and 16 pixels of padding. Example: face
    // 200, icon 16, gap 8 gives room 160.
    const int room = std::max(0, face.width() - icon.width() - gap - 16);
    const QString title = paint::Q(GetTitle());
    const QString text = metrics.elidedText(title, Qt::ElideRight, room);
    // Continuing the example: an advance of 59 gives text_width 60, so x = left + (200 - 84) / 2 =
    // left + 58, and the icon and text are centred as one block.
    const int text_width = std::min(metrics.horizontalAdvance(text) + 1, room);
    int x = face.left() + (face.width() - (icon.width() + gap + text_width)) / 2;
    if (!icon.isNull()) {
        painter.drawPixmap(x, face.top() + (face.height() - icon.height()) / 2, icon);
        x += icon.width() + gap;
    }
    painter.setPen(paint::FromArgb(CurrentTextColor()));
    paint::DrawBoxText(painter, QRect(x, face.top(), room, face.height()), Qt::AlignVCenter | Qt::AlignLeft,
                       title, true);
}

// ---- CCheckButton, CRadioButton ----

void CCheckButton::Init() {
    // Init runs in Attach, so an image set before attaching is kept.
    if (GetImage().empty()) SetImage(DefaultImage());
}

void CCheckButton::SetCheck(bool checked) {
    checked_ = checked;
    UpdateControl();
}

void CCheckButton::OnPaint(QPainter& painter) {
    const Size box = GetImageSize();
    // If there is no image, GetImageSize is zero and the box falls back to 18 pixels.
    const int side = box.cx > 0 ? box.cx : 18;
    // The frames are off 0, off-hovered 1, on 2, on-hovered 3. A disabled box never shows a
    // hovered frame.
    const int frame = (checked_ ? 2 : 0) + (IsHovered() && IsEnabled() ? 1 : 0);
    painter.save();
    // A disabled box is drawn at 40% opacity; restore() ends this before the title is drawn.
    if (!IsEnabled()) painter.setOpacity(0.4);
    paint::DrawFrame(painter, QRect(0, (GetRect().Height() - side) / 2, side, side),
                     paint::SkinImage(GetImage()), frame, NumberOfFrames());
    painter.restore();
    Rect text = ClientRect();
    text.left = side + 8;
    DrawTitle(painter, text,
              IsEnabled() ? (IsHovered() ? skin::kTextMain : GetTextColor()) : skin::kTextDisabled);
}

void CCheckButton::OnMouseUp(Point, int button) {
    if (button == kMouseLeft) OnClicked();
}

bool CCheckButton::OnNavKey(NavKey key) {
    if (key != NavKey::Activate) return false;
    OnClicked();
    return true;
}

void CCheckButton::OnClicked() {
    // SetCheck is virtual, so subclasses that override it run their own version here.
    SetCheck(!checked_);
    Notify(kNotifyClick, checked_ ? 1 : 0);
}

void CRadioButton::SetCheck(bool checked) {
    CCheckButton::SetCheck(checked);
    // The group is cleared only after this button's own state is set.
    if (checked) UncheckGroup(this);
}

void CRadioButton::OnClicked() {
    // A radio button always reports 1, even when it was already checked.
    SetCheck(true);
    Notify(kNotifyClick, 1);
}

bool CRadioButton::OnNavKey(NavKey key) {
    if (key == NavKey::Activate) {
        OnClicked();
        return true;
    }
    // Home and End give a step of 0, which GroupNeighbour turns away, so those keys are passed on.
    const int step = key == NavKey::Home || key == NavKey::End ? 0 : NavDirection(key);
    CRadioButton* next = GroupNeighbour(this, step);
    if (next == nullptr) return false;
    // The focus moves first. The neighbour's OnClicked then checks it, which unchecks this button,
    // and reports it, just as a click would.
    next->OnFocus(true);
    next->OnClicked();
    return true;
}

// ---- CColorButton ----

void CColorButton::SetColor(ColorRef color) {
    // Only the low 24 bits are kept: 0xFF112233 becomes 0x112233.
    color_ = color & 0xFFFFFFu;
    UpdateControl();
}

void CColorButton::SetCheck(bool checked) {
    checked_ = checked;
    if (checked) UncheckGroup(this);
    UpdateControl();
}

void CColorButton::OnPaint(QPainter& painter) {
    // The 1.5-pixel inset keeps the 2-pixel ring inside the widget.
    const QRectF box = QRectF(paint::ToQRect(ClientRect())).adjusted(1.5, 1.5, -1.5, -1.5);
    // Example: a 30 by 30 box gets corners of radius 6.6.
    const qreal radius = std::min(box.width(), box.height()) * 0.22;
    if (checked_ || IsHovered()) {
        painter.setPen(
            QPen(checked_ ? paint::FromArgb(Manager::m_select_color) : paint::FromArgb(skin::kTextDim), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box, radius + 1, radius + 1);
    }
    // The swatch shrinks while the ring shows so that the two do not overlap.
    const qreal inset = checked_ || IsHovered() ? 3.5 : 1;
    painter.setPen(QPen(paint::FromArgb(skin::kBorder), 1));
    painter.setBrush(paint::FromColorRef(color_));
    // Opacity is set after the ring is drawn, so only the swatch fades.
    if (!IsEnabled()) painter.setOpacity(0.4);
    painter.drawRoundedRect(box.adjusted(inset, inset, -inset, -inset), radius, radius);
}

void CColorButton::OnMouseUp(Point, int button) {
    if (button == kMouseLeft) Choose();
}

void CColorButton::Choose() {
    SetCheck(true);
    Notify(kNotifyClick, std::intptr_t(color_));
}

bool CColorButton::OnNavKey(NavKey key) {
    if (key == NavKey::Activate) {
        Choose();
        return true;
    }
    // Arrows only move the focus: a colour is applied when it is chosen.
    CColorButton* next = GroupNeighbour(this, NavDirection(key));
    // With no neighbour the key returns false and can be used elsewhere.
    if (next == nullptr) return false;
    next->OnFocus(true);
    return true;
}

}  // namespace DUI
