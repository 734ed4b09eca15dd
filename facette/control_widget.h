// ControlWidget: the Qt widget behind every MControl. It hands painting, mouse and size events
// to its control. Window thread only; private to facette/.
#pragma once

#include <QWidget>

#include "facette/nav_key.h"

namespace DUI {

class MControl;

class ControlWidget : public QWidget {
  public:
    ControlWidget(MControl* control, QWidget* parent);
    // Deleted with its window by Qt: the control forgets it.
    ~ControlWidget() override;
    MControl* control() const { return control_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    friend class MControl;
    // Lets the control act on a key with its owner window knowing the key (MWindow::KeyInHand).
    bool ActOnKey(NavKey key, int qt_key);
    MControl* control_;
};

}  // namespace DUI
