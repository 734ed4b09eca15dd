// RowList: the base of the lists that show equal rows one under another (the macros, a macro's
// events, the profiles). It holds what they share: the rectangle of each row, the first row
// shown, scrolling by whole rows (the mouse wheel too), bringing a row into view and finding the
// row under a point. The derived list keeps the rows themselves. Window thread only.
#pragma once

#include "facette/m_control.h"

namespace DUI {

class RowList : public MControlFont {
  public:
    // Row geometry in local coordinates; empty when the row is scrolled out of view.
    Rect GetItemRect(int index) const;
    // The first row shown.
    int GetFirstVisible() const { return first_; }

  protected:
    // Rows of `row_height` pixels, `row_gap` apart; one notch of the wheel scrolls `wheel_rows`.
    RowList(int row_height, int row_gap, int wheel_rows);

    virtual int RowCount() const = 0;
    // Called just before the rows move under the user's hand (an open editor ends there).
    virtual void OnScrolling() {}

    // Derived lists that set up more in Init call this one too.
    void Init() override;
    int RowHeight() const { return row_height_; }
    // The row under a local point, or -1.
    int ItemAt(Point pos) const;
    // How many whole rows the control shows (at least one).
    int VisibleRows() const;
    void ScrollBy(int rows);
    // Scrolls as little as needed for row `index` to be shown; -1 changes nothing.
    void EnsureVisible(int index);
    // Keeps the first row shown within the rows there are (after some were removed).
    void ClampScroll();
    void ResetScroll() { first_ = 0; }

  private:
    friend class RowListWheel;

    const int row_height_;
    const int row_gap_;
    const int wheel_rows_;
    int first_ = 0;
};

}  // namespace DUI
