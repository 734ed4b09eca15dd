// MComboBox and MComboBox2; see m_combo_box.h.
#include "facette/m_combo_box.h"

#include <QWidget>

#include "facette/accessibility/popup_opener.h"
#include "facette/manager.h"
#include "facette/popup_list.h"
#include "facette/skin_paint.h"

namespace DUI {

MComboBox::MComboBox() {
    SetAlignment(kAlignLeft);
    SetTextColor(skin::kTextMain);
}

MComboBox::~MComboBox() {
    *alive_ = false;
    CloseDropDown();
}

int MComboBox::AddItem(const std::string& text, std::intptr_t data) {
    return InsertItem(GetCount(), text, data);
}

int MComboBox::InsertItem(int index, const std::string& text, std::intptr_t data) {
    // An index out of range appends the item: InsertItem(-1, ...) on three items lands at 3.
    if (index < 0 || index > GetCount()) index = GetCount();
    items_.insert(items_.begin() + index, Item{text, data});
    // The selection stays on the same item. Inserting at 1 while 2 is selected moves the selection
    // to 3; when nothing is selected it stays -1.
    if (current_ >= index) ++current_;
    UpdateControl();
    return index;
}

bool MComboBox::DeleteItem(int index) {
    if (index < 0 || index >= GetCount()) return false;
    items_.erase(items_.begin() + index);
    // Deleting the selected item leaves nothing selected; a selection after the deleted item moves
    // down by one.
    if (current_ == index) {
        current_ = -1;
    } else if (current_ > index) {
        --current_;
    }
    UpdateControl();
    return true;
}

void MComboBox::DeleteAllItems() {
    items_.clear();
    current_ = -1;
    UpdateControl();
}

void MComboBox::SetCurSel(int index) {
    current_ = index >= 0 && index < GetCount() ? index : -1;
    UpdateControl();
}

std::intptr_t MComboBox::GetCurData() const {
    // With nothing selected this returns -1.
    return current_ >= 0 ? items_[size_t(current_)].data : -1;
}

bool MComboBox::SelectData(std::intptr_t data) {
    // The first matching item wins, counting from the top.
    for (int i = 0; i < GetCount(); ++i) {
        if (items_[size_t(i)].data == data) {
            SetCurSel(i);
            return true;
        }
    }
    return false;
}

bool MComboBox::SetItemText(int index, const std::string& text) {
    if (index < 0 || index >= GetCount()) return false;
    items_[size_t(index)].text = text;
    UpdateControl();
    return true;
}

std::string MComboBox::GetItemText(int index) const {
    return index >= 0 && index < GetCount() ? items_[size_t(index)].text : std::string();
}

std::intptr_t MComboBox::GetItemData(int index) const {
    return index >= 0 && index < GetCount() ? items_[size_t(index)].data : -1;
}

std::string MComboBox::GetTitle() const {
    // With nothing selected, the button's own title shows.
    return current_ >= 0 ? items_[size_t(current_)].text : MButton::GetTitle();
}

bool MComboBox::IsDropped() const {
    return popup_ != nullptr;
}

void MComboBox::ShowDropDown() {
    // Nothing happens if the list is already open, if there is no widget, or if there are no
    // items.
    if (popup_ != nullptr || Widget() == nullptr || items_.empty()) return;
    std::vector<PopupItem> list;
    for (const Item& item : items_) list.push_back(PopupItem{paint::Q(item.text), QString()});
    // The callback holds only a weak reference. Once this combo's members are destroyed the
    // reference expires, and the callback returns without touching the combo.
    std::weak_ptr<bool> alive = alive_;
    popup_ = new PopupList("ComboWnd", std::move(list), current_, [this, alive](int index) {
        if (alive.expired()) return;
        // popup_ is cleared here, not in CloseDropDown, so IsDropped stays true until the list
        // reports back. An index below 0 means the list closed without a choice.
        popup_ = nullptr;
        UpdateControl();
        if (index >= 0) OnChosen(index);
    });
    Accessibility::SetOpener(popup_, Widget());
    const Rect face = FaceRect();
    // The list opens 2 pixels below the face, in screen coordinates.
    const QPoint below = Widget()->mapToGlobal(QPoint(face.left, face.bottom + 2));
    popup_->ShowAt(below, face.Width(), face.Height() + 4);
    UpdateControl();
}

void MComboBox::CloseDropDown() {
    if (popup_ != nullptr) popup_->close();
}

void MComboBox::OnClicked() {
    if (IsDropped()) {
        CloseDropDown();
    } else {
        ShowDropDown();
    }
}

bool MComboBox::OnNavKey(NavKey key) {
    if (key == NavKey::Up || key == NavKey::Down) {
        // With nothing selected, either arrow chooses the first item. At either end the key is
        // still used, but nothing changes.
        const int next = current_ < 0 ? 0 : current_ + NavDirection(key);
        if (next >= 0 && next < GetCount() && next != current_) OnChosen(next);
        return true;
    }
    // Enter and Space reach OnClicked through MButton and open or close the list.
    return MButton::OnNavKey(key);
}

void MComboBox::OnChosen(int index) {
    if (index < 0 || index >= GetCount()) return;
    SetCurSel(index);
    // Unlike SetCurSel, choosing an item reports its position.
    Notify(kNotifyClick, index);
}

void MComboBox::OnPaint(QPainter& painter) {
    const Rect face = FaceRect();
    int frame = StateFrame();
    // The face looks pressed while the list is open, or while the combo is marked and enabled.
    if (IsDropped() || (IsMarked() && frame != skin::kStateDisabled)) frame = skin::kStatePressed;
    const int b = 8;
    paint::DrawNine(painter, paint::ToQRect(face), paint::SkinImage(GetImage()), frame, NumberOfFrames(),
                    QMargins(b, b, skin::kComboArrowWidth + 2, b));
    if (!GetLabel().empty()) {
        painter.setFont(MakeFont());
        painter.setPen(paint::FromArgb(IsMarked() ? Manager::m_select_color : skin::kTextDim));
        paint::DrawBoxText(painter, QRect(0, 0, face.left - 8, face.Height()),
                           Qt::AlignVCenter | Qt::AlignLeft, paint::Q(GetLabel()));
    }
    Rect text = face;
    text.left += 10;
    // The title box ends 4 pixels before the arrow.
    text.right -= skin::kComboArrowWidth + 4;
    DrawTitle(painter, text, IsMarked() && IsEnabled() ? Manager::m_select_color : CurrentTextColor());
}

void MComboBox2::SetCheck(bool checked) {
    checked_ = checked;
    UpdateControl();
}

}  // namespace DUI
