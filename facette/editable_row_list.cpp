// EditableRowList; see editable_row_list.h.
#include "facette/editable_row_list.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "facette/skin_paint.h"

namespace DUI {
namespace {

constexpr char kEditorStyle[] =
    "QLineEdit { background: #2E333D; color: #E8EAED; border: 1px solid #18C8E8; }";

// Enter and Escape end an open edit where they are pressed, so neither goes on to the list (where
// Enter would choose the row) or to the window (where Escape would close it).
class RowEditorKeys : public QObject {
  public:
    RowEditorKeys(EditableRowList* list, QObject* parent) : QObject(parent), list_(list) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !list_->IsEditing())
            return QObject::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Escape) {
            list_->EndEdit(false);
            return true;
        }
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            list_->EndEdit(true);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    EditableRowList* list_;
};

}  // namespace

void EditableRowList::Init() {
    RowList::Init();
    Widget()->installEventFilter(new RowEditorKeys(this, Widget()));
}

bool EditableRowList::BeginEdit(int index) {
    if (!TakesEdits() || index < 0 || index >= RowCount() || !IsEnabled() || Widget() == nullptr)
        return false;
    EndEdit(true);
    EnsureVisible(index);
    editing_ = index;
    editor_ = new QLineEdit(Widget());
    editor_->setFrame(false);
    editor_->setStyleSheet(kEditorStyle);
    editor_->setFont(MakeFont());
    editor_->setText(paint::Q(RowText(index)));
    editor_->setGeometry(paint::ToQRect(EditorRect(GetItemRect(index))));
    editor_->installEventFilter(new RowEditorKeys(this, editor_));
    QObject::connect(editor_, &QLineEdit::editingFinished, editor_, [this] { EndEdit(true); });
    OnEditBegun(index);
    editor_->show();
    editor_->selectAll();
    editor_->setFocus(Qt::OtherFocusReason);
    UpdateControl();
    return true;
}

void EditableRowList::EndEdit(bool commit) {
    if (editing_ < 0) return;
    const int index = editing_;
    editing_ = -1;
    QLineEdit* editor = editor_;
    editor_ = nullptr;
    const std::string text = editor ? editor->text().toStdString() : std::string();
    if (editor) {
        // Hiding the focused editor would pass the focus on to the next control of the window.
        if (editor->hasFocus() && Widget() != nullptr) Widget()->setFocus(Qt::OtherFocusReason);
        editor->hide();
        editor->deleteLater();
    }
    UpdateControl();
    if (!commit || index >= RowCount()) return;
    SetRowText(index, text);
    UpdateControl();
    Notify(kNotifyEditDone, index);
}

void EditableRowList::OnEnabledChanged() {
    if (!IsEnabled()) EndEdit(false);
    UpdateControl();
}

}  // namespace DUI
