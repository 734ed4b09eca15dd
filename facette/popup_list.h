// PopupList: the pop-up list behind combo boxes ("ComboWnd") and menus ("Menu Window"). It closes
// when an item is chosen or the user clicks elsewhere and then reports the chosen index (or -1)
// once. Window thread only; private to facette/.
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace DUI {

struct PopupItem {
    QString text;
    QString icon;  // skin file, may be empty
};

class PopupList : public QWidget {
  public:
    using ChooseFn = std::function<void(int index)>;

    PopupList(const QString& title, std::vector<PopupItem> items, int current, ChooseFn on_done);
    ~PopupList() override;

    // Shows the list with its top-left corner at `global_pos` (moved up when it would leave the screen
    // at the bottom, as far as `flip_height` above the point).
    void ShowAt(const QPoint& global_pos, int width, int flip_height = 0);
    // Chooses an item as a click on it would (tests, keyboard).
    void Choose(int index);
    QRect ItemRect(int index) const;
    int ItemCount() const { return int(items_.size()); }
    const std::vector<PopupItem>& Items() const { return items_; }
    // The item in use when the list opened (marked), or -1.
    int CurrentIndex() const { return current_; }

    // Open lists, newest last (window thread only).
    static std::vector<PopupList*> OpenLists();
    static void CloseAll();

    static constexpr int kItemHeight = 32;
    static constexpr int kMaxRows = 10;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    int IndexAt(const QPoint& pos) const;
    // The width that shows the widest item whole.
    int WidestItemWidth() const;
    void Finish(int index);

    std::vector<PopupItem> items_;
    int current_;
    int hover_ = -1;
    int first_row_ = 0;
    bool done_ = false;
    ChooseFn on_done_;
};

}  // namespace DUI
