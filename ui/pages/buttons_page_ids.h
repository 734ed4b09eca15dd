// Control ids of the key assignment page (containers 50 and 51 of the main window). Plain
// constants; any thread.
#pragma once

namespace tarnwick::ui {

// Page frame.
inline constexpr int kIdKeyPageBackground = 62;
inline constexpr int kIdKeyPageCaptionBand = 63;
inline constexpr int kIdKeyPageCaption = 64;
inline constexpr int kIdFunctionArea = 65;  // holds every control of the function area
inline constexpr int kIdFunctionCaption = 66;
inline constexpr int kIdResetAllButtons = 67;
inline constexpr int kIdButtonList = 68;
inline constexpr int kIdButtonListBackground = 69;
inline constexpr int kIdButtonName = 70;
inline constexpr int kIdResetButton = 71;
inline constexpr int kIdKeyPicture = 108;

// Selectors and the panel buttons.
inline constexpr int kIdMouseSelector = 73;
inline constexpr int kIdMediaSelector = 75;
inline constexpr int kIdMacroSelector = 77;
inline constexpr int kIdShortcutSelector = 79;
inline constexpr int kIdDpiSelector = 81;
inline constexpr int kIdSpecialSelector = 83;
inline constexpr int kIdKeyPanelButton = 85;
inline constexpr int kIdRepeatPanelButton = 87;
inline constexpr int kIdDisableButton = 89;

// Key panel.
inline constexpr int kIdKeyPanel = 90;  // background; holds the panel's controls
inline constexpr int kIdKeyPanelClose = 91;
inline constexpr int kIdKeyPanelTitle = 92;
inline constexpr int kIdKeyField = 93;
inline constexpr int kIdCtrlToggle = 94;
inline constexpr int kIdWinToggle = 95;
inline constexpr int kIdAltToggle = 96;
inline constexpr int kIdShiftToggle = 97;
inline constexpr int kIdKeyPanelApply = 98;

// Repeat panel.
inline constexpr int kIdRepeatPanel = 99;  // background; holds the panel's controls
inline constexpr int kIdRepeatPanelTitle = 100;
inline constexpr int kIdRepeatSecondLabel = 101;
inline constexpr int kIdRepeatSecondField = 102;
inline constexpr int kIdRepeatFirstLabel = 103;
inline constexpr int kIdRepeatHint = 104;
inline constexpr int kIdRepeatFirstField = 105;
inline constexpr int kIdRepeatPanelApply = 106;
inline constexpr int kIdRepeatPanelClose = 107;

}  // namespace tarnwick::ui
