// Plain value types and named constants of the Facette interface: rectangles, points, colours,
// notification codes, window styles, text alignment and modal results. No Qt here; any thread.
#pragma once

#include <cstdint>

namespace DUI {

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    int cx = 0;
    int cy = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Contains(Point p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
    bool operator==(const Rect&) const = default;
};

// Text colours are ARGB (0xAARRGGBB); colour buttons, palettes and areas take COLORREF (0x00BBGGRR).
using Argb = uint32_t;
using ColorRef = uint32_t;

inline constexpr Argb kWhite = 0xFFFFFFFF;
inline constexpr Argb ArgbFromColorRef(ColorRef c) {
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
inline constexpr ColorRef ColorRefFromRgb(int r, int g, int b) {
    return uint32_t(r & 0xFF) | uint32_t(g & 0xFF) << 8 | uint32_t(b & 0xFF) << 16;
}

// Notification codes delivered to MDialog::OnMessage(control id, code, value).
inline constexpr int kNotifyClick = 2;            // click, or an item chosen (value: position or state)
inline constexpr int kNotifyMenu = 5;             // a list asks for its context menu
inline constexpr int kNotifyDragging = 8;         // a slider is being dragged (value: position)
inline constexpr int kNotifyItemMenu = 9;         // an item asks for its menu or colour
inline constexpr int kNotifyTextChanged = 26;     // the user changed an edit field's text
inline constexpr int kNotifyPaletteChanged = 27;  // the palette's colour changed (value: COLORREF)
inline constexpr int kNotifyEditDone = 29;        // an edit was committed or lost the focus
inline constexpr int kNotifyFocusGained = 30;     // an edit gained the focus

// Window styles (the bits the windows pass to MWindow::Create) and extended styles.
inline constexpr uint32_t kStylePopup = 0x80000000u;
inline constexpr uint32_t kStyleVisible = 0x10000000u;
inline constexpr uint32_t kStyleClipSiblings = 0x04000000u;
inline constexpr uint32_t kStyleClipChildren = 0x02000000u;
inline constexpr uint32_t kStyleDialogPopup =
    kStylePopup | kStyleVisible | kStyleClipSiblings | kStyleClipChildren;
inline constexpr uint32_t kExStyleToolWindow = 0x00000080u;
inline constexpr uint32_t kExStyleTopMost = 0x00000008u;

// Modal results. A close request ends a modal dialog with kIdCancel, so a question that was
// closed from outside is never taken as confirmed.
inline constexpr int kIdOk = 1;
inline constexpr int kIdCancel = 2;

// Window messages the library itself sends.
inline constexpr uint32_t kWmClose = 0x0010;
inline constexpr uint32_t kWmCommand = 0x0111;
inline constexpr uint32_t kWmUser = 0x0400;

// Text alignment (MControlFont::SetAlignment / SetVAlignment).
inline constexpr int kAlignLeft = 0;
inline constexpr int kAlignCenter = 1;
inline constexpr int kAlignRight = 2;
inline constexpr int kVAlignTop = 0;
inline constexpr int kVAlignCenter = 4;
inline constexpr int kVAlignBottom = 8;

// Mouse buttons passed to the control handlers.
inline constexpr int kMouseLeft = 1;
inline constexpr int kMouseRight = 2;

}  // namespace DUI
