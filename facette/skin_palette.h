// The colours and metrics of the Facette skin, shared by the skin generator (which draws the
// images) and the library (which draws text, bars and fills), so both halves agree.
// Colours are ARGB (0xAARRGGBB). Plain constants; usable from any thread.
#pragma once

#include <cstdint>

namespace DUI::skin {

// Accent: the highlight of selected, checked and active parts. Manager::m_select_color starts here.
inline constexpr uint32_t kAccent = 0xFF18C8E8;
inline constexpr uint32_t kAccentDark = 0xFF0E7E96;

inline constexpr uint32_t kWindowBack = 0xFF121417;    // window background
inline constexpr uint32_t kPanelBack = 0xFF1B1E23;     // panels and areas
inline constexpr uint32_t kPanelRaised = 0xFF242830;   // buttons, fields, list items
inline constexpr uint32_t kPanelHover = 0xFF2E333D;    // hovered parts
inline constexpr uint32_t kPanelPressed = 0xFF15171B;  // pressed parts
inline constexpr uint32_t kBorder = 0xFF343A45;        // frames and separators
inline constexpr uint32_t kTextMain = 0xFFE8EAED;      // normal text
inline constexpr uint32_t kTextDim = 0xFF9AA0A9;       // secondary text (4.5:1 on raised parts)
inline constexpr uint32_t kTextDisabled = 0xFF50555E;  // disabled text
inline constexpr uint32_t kOnline = 0xFF3DDC84;        // device present
inline constexpr uint32_t kWarning = 0xFFF27A7D;       // low battery, faults (4.5:1 on panels)
// The light band behind the firmware dialog's notice, whose dark red the program fixes: on the
// dark panels that red would not be readable.
inline constexpr uint32_t kNoticeBack = 0xFFF4F1EC;
inline constexpr int kNoticeBandTop = 8;
inline constexpr int kNoticeBandBottom = 62;

// Images with several states hold them side by side, in this order, each frame the same width.
inline constexpr int kStateNormal = 0;
inline constexpr int kStateHover = 1;
inline constexpr int kStatePressed = 2;
inline constexpr int kStateDisabled = 3;
inline constexpr int kStateCount = 4;

// Check boxes and radio boxes: off, off hovered, on, on hovered.
inline constexpr int kCheckFrames = 4;
// Device cards: normal, hovered, selected, offline.
inline constexpr int kCardFrames = 4;
// Connection mode picture: cable, receiver.
inline constexpr int kModeFrames = 2;

// Border widths kept unstretched when a panel image is scaled to a control.
inline constexpr int kPanelBorder = 12;
inline constexpr int kButtonBorder = 10;
inline constexpr int kComboArrowWidth = 30;

inline constexpr char kPreferredFont[] = "Open Sans Semibold";

}  // namespace DUI::skin
