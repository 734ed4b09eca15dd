// DListBox; see d_list_box.h.
#include "facette/d_list_box.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

#include "facette/skin_paint.h"

namespace DUI {
namespace {

constexpr int kRowHeight = 32;
constexpr int kRowGap = 4;
constexpr int kTextInset = 12;
// Editable rows are narrow (a pop-up as wide as its button), so their text and mark sit closer
// to the edges.
constexpr int kEditableTextInset = 6;
constexpr int kMarkSize = 20;
constexpr int kMarkInset = 4;
constexpr int kMarkGap = 2;
constexpr int kEditorInset = 4;
constexpr int kFrameCurrent = 2;

}  // namespace

// Scrolls the rows with the mouse wheel and ends the editor on Escape.
class DListBoxEvents : public QObject {
  public:
    DListBoxEvents(DListBox* list, QObject* parent) : QObject(parent), list_(list) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Wheel) {
            const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
            list_->ScrollBy(delta > 0 ? -1 : 1);
            return true;
        }
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
            list_->IsEditing()) {
            list_->EndEdit(false);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    DListBox* list_;
};

DListBox::DListBox() {
    SetFont(14);
}

void DListBox::Init() {
    Widget()->installEventFilter(new DListBoxEvents(this, Widget()));
}

int DListBox::AddString(const std::string& text, std::intptr_t data, int /*icon*/) {
    items_.push_back(Item{text, data});
    UpdateControl();
    return GetCount() - 1;
}

void DListBox::ResetContent() {
    if (editing_ >= 0) EndEdit(false);
    items_.clear();
    current_ = -1;
    first_ = 0;
    UpdateControl();
}

std::string DListBox::GetItemText(int index) const {
    return index >= 0 && index < GetCount() ? items_[size_t(index)].text : std::string();
}

std::intptr_t DListBox::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? items_[size_t(index)].data : 0;
}

bool DListBox::SetItemText(int index, const std::string& text) {
    if (index < 0 || index >= GetCount()) return false;
    items_[size_t(index)].text = text;
    UpdateControl();
    return true;
}

void DListBox::SetCurSel(int index) {
    current_ = index >= 0 && index < GetCount() ? index : -1;
    EnsureVisible(current_);
    UpdateControl();
}

bool DListBox::SetCurData(std::intptr_t data) {
    const auto found =
        std::find_if(items_.begin(), items_.end(), [data](const Item& item) { return item.data == data; });
    SetCurSel(found == items_.end() ? -1 : int(found - items_.begin()));
    return current_ >= 0;
}

std::intptr_t DListBox::GetCurData() const {
    return current_ >= 0 ? items_[size_t(current_)].data : -1;
}

void DListBox::SetEditable(bool editable) {
    editable_ = editable;
    if (!editable_ && editing_ >= 0) EndEdit(false);
    UpdateControl();
}

int DListBox::VisibleRows() const {
    return std::max(1, (GetRect().Height() + kRowGap) / (kRowHeight + kRowGap));
}

void DListBox::ScrollBy(int rows) {
    const int first = std::clamp(first_ + rows, 0, std::max(0, GetCount() - VisibleRows()));
    if (first == first_) return;
    if (editing_ >= 0) EndEdit(true);
    first_ = first;
    UpdateControl();
}

void DListBox::EnsureVisible(int index) {
    if (index < 0) return;
    if (index < first_) first_ = index;
    if (index >= first_ + VisibleRows()) first_ = index - VisibleRows() + 1;
}

Rect DListBox::GetItemRect(int index) const {
    if (index < first_ || index >= GetCount() || index >= first_ + VisibleRows()) return Rect{};
    const int top = (index - first_) * (kRowHeight + kRowGap);
    return Rect{0, top, GetRect().Width(), top + kRowHeight};
}

Rect DListBox::GetEditMarkRect(int index) const {
    const Rect row = GetItemRect(index);
    if (row.Width() == 0) return row;
    const int top = row.top + (kRowHeight - kMarkSize) / 2;
    return Rect{row.right - kMarkSize - kMarkInset, top, row.right - kMarkInset, top + kMarkSize};
}

int DListBox::ItemAt(Point pos) const {
    for (int i = first_; i < GetCount(); ++i)
        if (GetItemRect(i).Contains(pos)) return i;
    return -1;
}

bool DListBox::BeginEdit(int index) {
    if (!editable_ || index < 0 || index >= GetCount() || !IsEnabled()) return false;
    if (editing_ >= 0) EndEdit(true);
    current_ = index;
    EnsureVisible(index);
    editing_ = index;
    editor_ = new QLineEdit(Widget());
    editor_->setFrame(false);
    editor_->setStyleSheet("QLineEdit { background: #2E333D; color: #E8EAED; border: 1px solid #18C8E8; }");
    editor_->setFont(MakeFont());
    editor_->setText(paint::Q(items_[size_t(index)].text));
    const Rect row = GetItemRect(index);
    editor_->setGeometry(row.left + kEditorInset, row.top + kEditorInset, row.Width() - 2 * kEditorInset,
                         row.Height() - 2 * kEditorInset);
    editor_->installEventFilter(new DListBoxEvents(this, editor_));
    QObject::connect(editor_, &QLineEdit::editingFinished, editor_, [this] {
        if (editing_ >= 0) EndEdit(true);
    });
    editor_->show();
    editor_->selectAll();
    editor_->setFocus(Qt::OtherFocusReason);
    UpdateControl();
    return true;
}

void DListBox::EndEdit(bool commit) {
    if (editing_ < 0) return;
    const int index = editing_;
    editing_ = -1;
    QLineEdit* editor = editor_;
    editor_ = nullptr;
    const std::string text = editor ? editor->text().toStdString() : std::string();
    if (editor) {
        editor->hide();
        editor->deleteLater();
    }
    UpdateControl();
    if (!commit || index >= GetCount()) return;
    items_[size_t(index)].text = text;
    Notify(kNotifyEditDone, index);
}

void DListBox::OnPaint(QPainter& painter) {
    const QPixmap& row_image = paint::SkinImage(GetImage());
    const QPixmap& mark = paint::SkinImage(edit_image_);
    painter.setFont(MakeFont());
    const int inset = editable_ ? kEditableTextInset : kTextInset;
    const int mark_space = editable_ ? kMarkGap + kMarkSize + kMarkInset : inset;
    for (int i = first_; i < GetCount(); ++i) {
        const Rect row = GetItemRect(i);
        if (row.Width() == 0) break;
        const int frame = !IsEnabled()    ? skin::kStateDisabled
                          : i == current_ ? kFrameCurrent
                                          : skin::kStateNormal;
        const int b = skin::kPanelBorder;
        paint::DrawNine(painter, paint::ToQRect(row), row_image, frame, NumberOfFrames(),
                        QMargins(b, b, b, b));
        if (i == editing_) continue;
        // The mark takes room on the right only: rows are narrow, and names need the width more
        // than exact centring.
        const Rect text_area{row.left + inset, row.top, row.right - mark_space, row.bottom};
        const Qt::Alignment horizontal = Alignment() == kAlignCenter  ? Qt::AlignHCenter
                                         : Alignment() == kAlignRight ? Qt::AlignRight
                                                                      : Qt::AlignLeft;
        painter.setPen(paint::FromArgb(IsEnabled() ? skin::kTextMain : skin::kTextDisabled));
        paint::DrawBoxText(painter, paint::ToQRect(text_area), horizontal | Qt::AlignVCenter,
                           paint::Q(items_[size_t(i)].text), true);
        if (editable_ && !mark.isNull())
            paint::DrawFrame(painter, paint::ToQRect(GetEditMarkRect(i)), mark, skin::kStateNormal,
                             skin::kStateCount);
    }
}

void DListBox::OnMouseUp(Point pos, int button) {
    const int index = ItemAt(pos);
    if (button != kMouseLeft || index < 0 || index == editing_) return;
    if (editable_ && GetEditMarkRect(index).Contains(pos)) {
        BeginEdit(index);
        return;
    }
    if (editing_ >= 0) EndEdit(true);
    current_ = index;
    UpdateControl();
    Notify(kNotifyClick, index);
}

void DListBox::OnMouseDoubleClick(Point pos, int button) {
    const int index = ItemAt(pos);
    if (button == kMouseLeft && index >= 0) BeginEdit(index);
}

void DListBox::OnEnabledChanged() {
    if (!IsEnabled() && editing_ >= 0) EndEdit(false);
    UpdateControl();
}

}  // namespace DUI
