// MacroList; see macro_list.h.
#include "facette/macro_list.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>
#include <QWidget>
#include <algorithm>

#include "facette/skin_paint.h"

namespace DUI {
namespace {

constexpr int kRowHeight = 36;
constexpr int kRowGap = 4;
constexpr int kTextInset = 12;
constexpr int kMarkSize = 20;
constexpr int kFrameSelected = 2;

}  // namespace

// Scrolls the rows with the mouse wheel and ends the editor on Escape.
class MacroListWheel : public QObject {
  public:
    MacroListWheel(MacroList* list, QObject* parent) : QObject(parent), list_(list) {}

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
        // Enter ends the edit here, so it never reaches the list as a key of its own (which
        // would ask for the row's menu).
        if (event->type() == QEvent::KeyPress && list_->IsEditing()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                list_->EndEdit(true);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    MacroList* list_;
};

MacroList::MacroList() {
    SetFont(14);
}

void MacroList::Init() {
    Widget()->installEventFilter(new MacroListWheel(this, Widget()));
}

int MacroList::AddString(const std::string& text, std::intptr_t data, int /*icon*/) {
    items_.push_back(Item{text, data});
    UpdateControl();
    return GetCount() - 1;
}

bool MacroList::DeleteString(int index) {
    if (index < 0 || index >= GetCount()) return false;
    if (editing_ >= 0) EndEdit(false);
    items_.erase(items_.begin() + index);
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    first_ = std::clamp(first_, 0, std::max(0, GetCount() - VisibleRows()));
    UpdateControl();
    return true;
}

void MacroList::ResetContent() {
    if (editing_ >= 0) EndEdit(false);
    items_.clear();
    selected_ = -1;
    first_ = 0;
    UpdateControl();
}

void MacroList::SetCurSel(int index) {
    selected_ = index >= 0 && index < GetCount() ? index : -1;
    EnsureVisible(selected_);
    UpdateControl();
}

std::string MacroList::GetItemText(int index) const {
    return index >= 0 && index < GetCount() ? items_[size_t(index)].text : std::string();
}

std::intptr_t MacroList::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? items_[size_t(index)].data : 0;
}

bool MacroList::ModifyItemString(int index, const std::string& text) {
    if (index < 0 || index >= GetCount()) return false;
    items_[size_t(index)].text = text;
    UpdateControl();
    return true;
}

int MacroList::VisibleRows() const {
    return std::max(1, (GetRect().Height() + kRowGap) / (kRowHeight + kRowGap));
}

void MacroList::ScrollBy(int rows) {
    const int first = std::clamp(first_ + rows, 0, std::max(0, GetCount() - VisibleRows()));
    if (first == first_) return;
    if (editing_ >= 0) EndEdit(true);
    first_ = first;
    UpdateControl();
}

void MacroList::EnsureVisible(int index) {
    if (index < 0) return;
    if (index < first_) first_ = index;
    if (index >= first_ + VisibleRows()) first_ = index - VisibleRows() + 1;
}

Rect MacroList::GetItemRect(int index) const {
    if (index < first_ || index >= GetCount() || index >= first_ + VisibleRows()) return Rect{};
    const int top = (index - first_) * (kRowHeight + kRowGap);
    return Rect{0, top, GetRect().Width(), top + kRowHeight};
}

Rect MacroList::GetEditMarkRect(int index) const {
    const Rect row = GetItemRect(index);
    if (row.Width() == 0) return row;
    const int top = row.top + (kRowHeight - kMarkSize) / 2;
    return Rect{row.right - kMarkSize - 8, top, row.right - 8, top + kMarkSize};
}

int MacroList::ItemAt(Point pos) const {
    for (int i = first_; i < GetCount(); ++i)
        if (GetItemRect(i).Contains(pos)) return i;
    return -1;
}

bool MacroList::BeginEdit(int index) {
    if (index < 0 || index >= GetCount() || !IsEnabled()) return false;
    if (editing_ >= 0) EndEdit(true);
    EnsureVisible(index);
    editing_ = index;
    editor_ = new QLineEdit(Widget());
    editor_->setFrame(false);
    editor_->setStyleSheet("QLineEdit { background: #2E333D; color: #E8EAED; border: 1px solid #18C8E8; }");
    editor_->setFont(MakeFont());
    editor_->setText(paint::Q(items_[size_t(index)].text));
    const Rect row = GetItemRect(index);
    editor_->setGeometry(row.left + kTextInset / 2, row.top + 4, row.Width() - kTextInset - kMarkSize,
                         row.Height() - 8);
    editor_->installEventFilter(new MacroListWheel(this, editor_));
    QObject::connect(editor_, &QLineEdit::editingFinished, editor_, [this] {
        if (editing_ >= 0) EndEdit(true);
    });
    editor_->show();
    editor_->selectAll();
    editor_->setFocus(Qt::OtherFocusReason);
    return true;
}

void MacroList::EndEdit(bool commit) {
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

void MacroList::OnPaint(QPainter& painter) {
    const QPixmap& row_image = paint::SkinImage(GetImage());
    const QPixmap& mark = paint::SkinImage(edit_image_);
    painter.setFont(MakeFont());
    for (int i = first_; i < GetCount(); ++i) {
        const Rect row = GetItemRect(i);
        if (row.Width() == 0) break;
        const int frame = !IsEnabled()     ? skin::kStateDisabled
                          : i == selected_ ? kFrameSelected
                                           : skin::kStateNormal;
        const int b = skin::kPanelBorder;
        paint::DrawNine(painter, paint::ToQRect(row), row_image, frame, NumberOfFrames(),
                        QMargins(b, b, b, b));
        if (i == editing_) continue;
        painter.setPen(paint::FromArgb(IsEnabled() ? skin::kTextMain : skin::kTextDisabled));
        const Rect text_area{row.left + kTextInset, row.top, row.right - kTextInset - kMarkSize - 8,
                             row.bottom};
        paint::DrawBoxText(painter, paint::ToQRect(text_area), Qt::AlignLeft | Qt::AlignVCenter,
                           paint::Q(items_[size_t(i)].text), true);
        if (i == selected_ && !mark.isNull())
            paint::DrawFrame(painter, paint::ToQRect(GetEditMarkRect(i)), mark, skin::kStateNormal,
                             skin::kStateCount);
    }
}

void MacroList::OnMouseUp(Point pos, int button) {
    const int index = ItemAt(pos);
    if (index < 0 || index == editing_) return;
    if (button == kMouseLeft && index == selected_ && GetEditMarkRect(index).Contains(pos)) {
        BeginEdit(index);
        return;
    }
    if (editing_ >= 0) EndEdit(true);
    selected_ = index;
    UpdateControl();
    Notify(button == kMouseRight ? kNotifyMenu : kNotifyClick, index);
}

void MacroList::OnMouseDoubleClick(Point pos, int button) {
    const int index = ItemAt(pos);
    if (button == kMouseLeft && index >= 0) BeginEdit(index);
}

void MacroList::OnEnabledChanged() {
    if (!IsEnabled() && editing_ >= 0) EndEdit(false);
    UpdateControl();
}

bool MacroList::OnNavKey(NavKey key) {
    if (editing_ >= 0) return false;
    if (key == NavKey::Activate) {
        if (selected_ < 0) return false;
        Notify(kNotifyMenu, selected_);
        return true;
    }
    if (!IsListMove(key)) return false;
    const int next = StepIndex(selected_, GetCount(), key);
    if (next >= 0 && next != selected_) {
        SetCurSel(next);
        Notify(kNotifyClick, next);
    }
    return true;
}

}  // namespace DUI
