// MenuWnd; see menu_wnd.h.
#include "facette/menu_wnd.h"

#include <QApplication>
#include <QEventLoop>
#include <QVariant>
#include <memory>

#include "facette/accessibility/popup_opener.h"
#include "facette/m_window.h"
#include "facette/popup_list.h"
#include "facette/skin_paint.h"

namespace DUI {
namespace {

// The title marks a PopupList as a menu; IsAnyOpen and CloseAll match on it, so lists with other
// titles are left alone.
constexpr char kMenuTitle[] = "Menu Window";

template <typename Items>
QVariantList CommandList(const Items& items) {
    QVariantList commands;
    for (const auto& item : items) commands.push_back(item.command);
    return commands;
}

}  // namespace

void MenuWnd::AddMenu(const std::string& text, int command, const std::string& icon) {
    items_.push_back(Item{text, command, icon});
}

bool MenuWnd::Create(MWindow* parent, Point screen_pos, int width, uint32_t message) {
    // An empty menu shows nothing and returns false.
    if (items_.empty()) return false;
    // The texts, icons and command ids are copied into the popup and its callback. Nothing refers
    // back to this object after Create returns.
    std::vector<PopupItem> list;
    std::vector<int> commands;
    for (const Item& item : items_) {
        list.push_back(PopupItem{paint::Q(item.text), paint::Q(item.icon)});
        commands.push_back(item.command);
    }
    // The parent is reached through a posted message, so a parent that is gone gets nothing.
    auto* popup = new PopupList(kMenuTitle, std::move(list), -1, [parent, commands, message](int index) {
        // A negative index means the menu was dismissed.
        if (index < 0 || parent == nullptr) return;
        // The raw parent pointer is compared against the live windows before it is used.
        for (MWindow* window : MWindow::AllWindows()) {
            if (window == parent) parent->PostMessage(message, uintptr_t(commands[size_t(index)]), 0);
        }
    });
    // The property holds the command ids in item order.
    popup->setProperty("facette_commands", CommandList(items_));
    if (parent != nullptr) Accessibility::SetOpener(popup, parent->Widget());
    popup->ShowAt(QPoint(screen_pos.x, screen_pos.y), width);
    return true;
}

int MenuWnd::TrackPopup(Point screen_pos, int width) {
    if (items_.empty()) return 0;
    std::vector<PopupItem> list;
    for (const Item& item : items_) list.push_back(PopupItem{paint::Q(item.text), paint::Q(item.icon)});
    // The result and the loop are held through shared pointers copied into the callback, which the
    // popup keeps.
    auto result = std::make_shared<int>(0);
    auto loop = std::make_shared<QEventLoop>();
    std::vector<int> commands;
    for (const Item& item : items_) commands.push_back(item.command);
    auto* popup = new PopupList(kMenuTitle, std::move(list), -1, [result, loop, commands](int index) {
        // A dismissed menu leaves the result at 0, so a command id of 0 cannot be told apart from
        // a dismissal.
        if (index >= 0) *result = commands[size_t(index)];
        loop->quit();
    });
    popup->setProperty("facette_commands", CommandList(items_));
    // Without an owner the menu belongs to the window the user was in.
    Accessibility::SetOpener(popup, QApplication::activeWindow());
    popup->ShowAt(QPoint(screen_pos.x, screen_pos.y), width);
    // Runs a nested event loop here until the callback calls quit, so other events are handled
    // while the menu is open.
    loop->exec();
    return *result;
}

bool MenuWnd::IsAnyOpen() {
    for (PopupList* list : PopupList::OpenLists()) {
        if (list->windowTitle() == kMenuTitle) return true;
    }
    return false;
}

void MenuWnd::CloseAll() {
    for (PopupList* list : PopupList::OpenLists()) {
        if (list->windowTitle() == kMenuTitle) list->close();
    }
}

void ClosePopupLists() {
    // Unlike MenuWnd::CloseAll, this closes pop-up lists of any title.
    PopupList::CloseAll();
}

}  // namespace DUI
