// WindowWidget: the Qt top-level widget behind an MWindow. Frameless; paints the dialog
// background, drags the window by its title band, turns Qt events into the window's handlers.
// Window thread only; private to facette/.
#pragma once

#include <QPoint>
#include <QWidget>

namespace DUI {

class MWindow;

class WindowWidget : public QWidget {
  public:
    WindowWidget(MWindow* window, QWidget* parent);
    // Deleted by Qt with a parent window: the MWindow forgets it.
    ~WindowWidget() override;
    MWindow* window() const { return window_; }
    void Detach() { window_ = nullptr; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    // Tab and Shift+Tab follow the reading order of the controls (focus_order.h).
    bool focusNextPrevChild(bool next) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    MWindow* window_;
    bool dragging_ = false;
    QPoint drag_offset_;
};

}  // namespace DUI
