// Control ids, menu commands and layout of the macro page (container 53). The ids are those by
// which the page's notifications arrive. Plain constants: any thread.
#pragma once

namespace tarnwick::ui::macro_ids {

inline constexpr int kTitle = 152;
inline constexpr int kListHeading = 154;
inline constexpr int kMacroList = 156;
inline constexpr int kNewMacro = 157;
inline constexpr int kDeleteMacro = 158;
inline constexpr int kEventsHeading = 160;
inline constexpr int kColumnNumber = 163;
inline constexpr int kColumnType = 164;
inline constexpr int kColumnEvent = 165;
inline constexpr int kEventList = 166;
inline constexpr int kInsertMenu = 167;
inline constexpr int kDeleteEvent = 168;
inline constexpr int kClearEvents = 169;
inline constexpr int kListBackground = 170;
inline constexpr int kEditorBackground = 171;
inline constexpr int kRecord = 172;
inline constexpr int kDelayHeading = 173;
inline constexpr int kDelayNone = 174;
inline constexpr int kDelayRecorded = 175;
inline constexpr int kDelayFixed = 176;
inline constexpr int kDelayTime = 178;
inline constexpr int kDelayUnit = 179;
inline constexpr int kPlayHeading = 180;
inline constexpr int kPlayMode1 = 181;
inline constexpr int kPlayMode2 = 182;
inline constexpr int kPlayCount = 183;
inline constexpr int kPlayTimes = 184;
inline constexpr int kKindLabel = 185;
inline constexpr int kKindBox = 186;
inline constexpr int kValueField = 187;
inline constexpr int kButtonBox = 188;
inline constexpr int kValueLabel = 189;
inline constexpr int kMoveUp = 190;
inline constexpr int kMoveDown = 191;
// Our own: the entry count of the macro against what the mouse holds, under the event list, and
// the panel behind the page (it hides the frame's mouse picture).
inline constexpr int kEntryCount = 1250;
inline constexpr int kPageBackground = 1251;

inline constexpr char kDelayGroup[] = "IDC_MACRO_STC_DELAYSET";
inline constexpr char kPlayGroup[] = "IDC_MACRO_RADIO_LOOP1";

// Macro menu commands (message 1709).
inline constexpr int kImportMacro = 101;
inline constexpr int kExportMacro = 102;
inline constexpr int kImportMacros = 105;
inline constexpr int kExportMacros = 106;

// Kind box item data of the event editor.
inline constexpr int kKindMouse = 1;
inline constexpr int kKindKey = 2;
inline constexpr int kKindPause = 3;

// Menus.
inline constexpr int kMacroMenuWidth = 150;
inline constexpr int kEventMenuWidth = 120;
inline constexpr int kInsertMenuWidth = 170;
inline constexpr int kMacroMenuOffset = 2;
inline constexpr int kEventMenuOffsetX = -125;
inline constexpr int kInsertMenuAbove = 140;

// Field sizes.
inline constexpr int kValueFieldDigits = 5;
inline constexpr int kKeyFieldChars = 10;
inline constexpr int kTitleFontSize = 18;

}  // namespace tarnwick::ui::macro_ids
