// Mouse and key events sent to a control's widget as the user's would arrive, so an action asked
// for by a screen reader takes the same path as a click, a drag or a key press. Window thread only.
#pragma once

#include "facette/facette_types.h"

class QWidget;

namespace DUI {

class MControl;

namespace Accessibility {

// A left click at a local point of the control; false when it is not shown or not enabled.
bool ClickAt(MControl& control, Point local);
// A left-button drag from one local point to another, released there.
bool DragTo(MControl& control, Point from, Point to);
// Enter pressed and released in a widget (an edit field commits its text).
void PressReturn(QWidget* widget);

}  // namespace Accessibility
}  // namespace DUI
