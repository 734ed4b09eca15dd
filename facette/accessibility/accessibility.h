// The skin library's controls as screen readers (AT-SPI) see them: each control's widget gets an
// interface with its role, name, state, value and actions, and list-like controls get one child
// per item. Names the controls cannot give themselves (image-only buttons, unlabelled lists) come
// from a name source the program fills from its language table. Window thread only.
#pragma once

#include <functional>
#include <string>

namespace DUI {

class MControl;
class MWindow;

namespace Accessibility {

// Installs the interfaces with Qt once; every control does it when its widget is made.
void Install();

// Names from the program's texts. The key is an image file of the skin ("sysbtn_close.png"), a
// control class ("MouseKeyCtrl") or a class with ".item" for the items of its lists; an empty
// answer means the source has no name for it. A null source gives no names.
using NameSource = std::function<std::string(const std::string& key)>;
void SetNameSource(NameSource source);
std::string SourceName(const std::string& key);

// Tells screen readers what changed about a control since they last heard (name, value, checked
// and selected state). MControl::UpdateControl calls it; it costs nothing while none listens.
void ControlChanged(MControl& control);
// Every control of the window may have a new name (the language changed).
void NamesChanged(MWindow& window);

}  // namespace Accessibility
}  // namespace DUI
