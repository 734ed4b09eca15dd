// Numbers of the interface texts in section "LAN" of language/<LCID>.lan. The numbers are
// the keys of the language files, so they never change; only the wording in the files does.
// Texts marked "label before a value" are joined with a value by a format ("%s: v%s" and
// the like) and therefore carry no format directives of their own.
// Plain constants: safe from any thread.
#pragma once

namespace tarnwick::text {

// Main window frame, tray and about dialog.
inline constexpr int kWindowTitle = 1;
inline constexpr int kSupportLink = 2;  // footer link, about footer, settings links label
inline constexpr int kWebsiteLink = 3;
inline constexpr int kCloseTooltip = 5;  // also the close buttons of small dialogs
inline constexpr int kMinimizeTooltip = 6;
inline constexpr int kMaximizeTooltip = 7;
inline constexpr int kSettings = 11;  // settings button tooltip; buttons opening the key panels
inline constexpr int kTrayExit = 12;
inline constexpr int kDeviceListHint = 15;
inline constexpr int kFirmwareVersionLabel = 16;  // label before a value (about dialog)
inline constexpr int kVersionLabel = 17;          // label before a value ("%s: v%s")
inline constexpr int kPreviousPageTooltip = 85;
inline constexpr int kNextPageTooltip = 86;

// Message box and small dialog buttons.
inline constexpr int kNoticeOk = 20;
inline constexpr int kKeyDialogOk = 22;
inline constexpr int kQuestionOk = 23;
inline constexpr int kQuestionCancel = 25;

// Words shared by several pages.
inline constexpr int kImport = 26;
inline constexpr int kExport = 27;
inline constexpr int kDelete = 30;
inline constexpr int kCopy = 31;  // Ctrl+C shortcut and the copy word of macro names
inline constexpr int kPaste = 32;
inline constexpr int kCut = 36;
inline constexpr int kApply = 38;
inline constexpr int kInsert = 39;

// Connection state and profiles.
inline constexpr int kStateNoDevice = 50;
inline constexpr int kStateWired = 51;
inline constexpr int kStateWireless = 52;
inline constexpr int kNoDeviceMessage = 56;
inline constexpr int kMouseNotConnected = 57;
inline constexpr int kProfile = 61;  // default profile names "%s 1" .. "%s 4"

// Page tabs.
inline constexpr int kTabHome = 71;
inline constexpr int kTabButtons = 72;
inline constexpr int kTabPerformance = 73;
inline constexpr int kTabMacros = 74;
inline constexpr int kTabLighting = 75;
inline constexpr int kTabDevice = 76;

// Button assignment page.
inline constexpr int kKeyPageTitle = 100;
inline constexpr int kKeyFunctionCaption = 101;
inline constexpr int kResetAllButtons = 102;
inline constexpr int kButtonPlaceholder = 103;  // placeholder items "%s 1" .. "%s 6"
inline constexpr int kResetButtonTooltip = 104;
inline constexpr int kMouseFunctionsLabel = 105;
inline constexpr int kMediaLabel = 116;
inline constexpr int kMacroLabel = 125;
inline constexpr int kShortcutLabel = 126;
inline constexpr int kDpiLabel = 140;
inline constexpr int kSpecialLabel = 150;
inline constexpr int kKeyboardKey = 160;  // key panel label and title
inline constexpr int kPressAKey = 162;    // initial text of the key field
inline constexpr int kResetButtonsQuestion = 170;
inline constexpr int kResetButtonsCaption = 171;
inline constexpr int kFirstButtonLocked = 175;
inline constexpr int kButtonAssignmentCaption = 177;
inline constexpr int kRapidFireTitle = 182;  // repeat panel label, title and stored description
inline constexpr int kPanelCloseTooltip = 183;
inline constexpr int kRepeatCountLabel = 185;
inline constexpr int kRepeatIntervalLabel = 186;
inline constexpr int kRepeatRangeHint = 187;

// Button functions: mouse actions.
inline constexpr int kLeftClick = 106;
inline constexpr int kRightClick = 107;
inline constexpr int kMiddleClick = 108;
inline constexpr int kForward = 109;
inline constexpr int kBack = 110;
inline constexpr int kTripleClick = 111;  // shown for the fire-key preset
inline constexpr int kScrollUp = 112;
inline constexpr int kScrollDown = 113;
inline constexpr int kScrollLeft = 114;
inline constexpr int kScrollRight = 115;
inline constexpr int kFireKey = 180;  // selector item of the fire-key preset

// Button functions: media keys.
inline constexpr int kVolumeUp = 117;
inline constexpr int kVolumeDown = 118;
inline constexpr int kMute = 119;
inline constexpr int kMediaPlayer = 120;
inline constexpr int kPlayPause = 121;
inline constexpr int kPreviousTrack = 122;
inline constexpr int kNextTrack = 123;
inline constexpr int kStopMedia = 124;

// Button functions: system shortcuts (Copy, Paste and Cut are above).
inline constexpr int kBrightnessUp = 127;
inline constexpr int kBrightnessDown = 128;
inline constexpr int kCalculator = 129;
inline constexpr int kMyComputer = 130;
inline constexpr int kBrowserHome = 131;
inline constexpr int kEmail = 132;
inline constexpr int kShowDesktop = 133;
inline constexpr int kSwitchWindows = 134;

// Button functions: disable, DPI, special and repeat actions.
inline constexpr int kDisable = 139;
inline constexpr int kDpiCycle = 142;
inline constexpr int kLightingSwitch = 151;
inline constexpr int kSpecialFunction3 = 152;
inline constexpr int kSpecialFunction4 = 153;
inline constexpr int kSpecialFunction5 = 154;
inline constexpr int kSpecialFunction6 = 155;
inline constexpr int kRapidFire = 161;
inline constexpr int kReportRateSwitch = 181;

// DPI page.
inline constexpr int kResetDpiCaption = 253;
inline constexpr int kResetDpiTooltip = 254;
inline constexpr int kDpiApply = 255;
inline constexpr int kResetDpiQuestion = 258;

// Lighting page.
inline constexpr int kLightingTitle = 265;
inline constexpr int kEffectLabel = 266;
inline constexpr int kEffectSettingsLabel = 267;
inline constexpr int kBrightnessHeading = 268;
inline constexpr int kSpeedHeading = 269;
inline constexpr int kColourLabel = 270;
inline constexpr int kPaletteLabel = 271;
inline constexpr int kColourSlotsLabel = 272;
inline constexpr int kResetLightingQuestion = 275;
inline constexpr int kResetLightingCaption = 276;
inline constexpr int kBrightnessValue = 278;  // label before a value ("%s: 25%%")
inline constexpr int kSpeedValue = 279;       // label before a value ("%s: %d")
inline constexpr int kModeFlowingLight = 280;
inline constexpr int kModeBreathing = 281;
inline constexpr int kModeSteady = 282;
inline constexpr int kModeNeon = 283;
inline constexpr int kModeRainbowWave = 284;
inline constexpr int kModeOff = 285;

// Macro page, recording and the event editor.
inline constexpr int kMacroPageTitle = 350;
inline constexpr int kCustomWord = 351;  // default macro names "%s %d"; must stay one word
inline constexpr int kMacroListHeading = 352;
inline constexpr int kNewMacro = 353;
inline constexpr int kMacroEventsHeading = 355;  // also the caption of the recording limit box
inline constexpr int kDeleteEvent = 357;
inline constexpr int kStartRecording = 358;  // also the caption of the no-macro box
inline constexpr int kStopRecording = 359;
inline constexpr int kDelayHeading = 360;
inline constexpr int kNoDelay = 361;
inline constexpr int kRecordedDelay = 362;
inline constexpr int kFixedDelay = 363;
inline constexpr int kPlaybackHeading = 364;
inline constexpr int kRepeatWhileHeld = 365;
inline constexpr int kRepeatUntilPressed = 366;
inline constexpr int kPlayCount = 367;
inline constexpr int kEventLimitCaption = 368;
inline constexpr int kKeyFieldTip = 385;
inline constexpr int kEventLimitReached = 386;
inline constexpr int kSelectMacroFirst = 387;
inline constexpr int kColumnNumber = 388;
inline constexpr int kColumnType = 389;
inline constexpr int kColumnEvent = 390;
inline constexpr int kEventKindLabel = 391;
inline constexpr int kEventValueLabel = 392;
inline constexpr int kKindMouseButton = 393;
inline constexpr int kKindKey = 394;
inline constexpr int kKindDelay = 395;
inline constexpr int kInsertKey = 397;
inline constexpr int kInsertDelay = 398;
inline constexpr int kMoveToTop = 400;
inline constexpr int kMoveUp = 401;
inline constexpr int kMoveDown = 402;
inline constexpr int kMoveToBottom = 403;
inline constexpr int kClearEvents = 404;
inline constexpr int kImportMacroList = 410;
inline constexpr int kExportAllMacros = 411;
inline constexpr int kInsertLeftClick = 415;
inline constexpr int kInsertMiddleClick = 416;
inline constexpr int kInsertRightClick = 417;

// Performance page: sensor switches, their help tooltip, report rate and sleep-time units.
inline constexpr int kAngleSnapping = 515;
inline constexpr int kRippleControl = 516;
inline constexpr int kMotionSync = 517;
inline constexpr int kReportRateDefaultTooltip = 520;
// The help tooltip joins these eight as "%s\n%s\n%s\n%s\n\n%s\n%s\n\n%s\n%s".
inline constexpr int kSensorHelpLine1 = 521;
inline constexpr int kSensorHelpLine2 = 522;
inline constexpr int kSensorHelpLine3 = 523;
inline constexpr int kSensorHelpLine4 = 524;
inline constexpr int kSensorHelpLine5 = 525;
inline constexpr int kSensorHelpLine6 = 526;
inline constexpr int kSensorHelpLine7 = 527;
inline constexpr int kSensorHelpLine8 = 528;
inline constexpr int kMinutesUnit = 537;  // "1 %s" .. "30 %s"
inline constexpr int kSecondsUnit = 538;  // "10 %s", "30 %s"

// Device page, restore defaults, version checks and firmware update.
inline constexpr int kMouseFirmware = 551;     // label before a value; firmware offer caption
inline constexpr int kReceiverFirmware = 552;  // label before a value
inline constexpr int kFrameRestoreDefaults = 558;
inline constexpr int kRestoreDefaultsCaption = 570;
inline constexpr int kRestoreDefaultsQuestion = 571;
inline constexpr int kNoticeCaption = 576;
inline constexpr int kUpToDate = 580;
inline constexpr int kSoftwareUpdateCaption = 581;
inline constexpr int kNewVersion = 582;  // label before a value ("%s: v%s", "%s:V%s, %s")
inline constexpr int kUpdateNowQuestion = 583;
inline constexpr int kDownloadingFirmware = 590;  // firmware steps: "%s: %d%%"
inline constexpr int kPreparingFirmware = 591;
inline constexpr int kUpdatingFirmware = 592;
inline constexpr int kUpdateComplete = 593;
inline constexpr int kFirmwareUpdateWarning = 596;
inline constexpr int kSaveTip = 630;

// Program settings panel.
inline constexpr int kLanguageLabel = 600;
inline constexpr int kStartupLabel = 603;
inline constexpr int kStartWithSystem = 604;
inline constexpr int kStartMinimized = 605;
inline constexpr int kCloseButtonLabel = 607;
inline constexpr int kCloseHidesToTray = 608;
inline constexpr int kCloseExits = 609;
inline constexpr int kPanelRestoreDefaults = 611;
inline constexpr int kCheckForUpdates = 612;
inline constexpr int kFeedbackLink = 615;
inline constexpr int kFaqLink = 616;

// Button names used by the model description files (device/*.xml `key` names).
inline constexpr int kButtonNameLeft = 700;
inline constexpr int kButtonNameRight = 701;
inline constexpr int kButtonNameMiddle = 702;
inline constexpr int kButtonNameBack = 703;
inline constexpr int kButtonNameForward = 704;
inline constexpr int kButtonNameDpi = 705;
inline constexpr int kButtonNameSideFront = 706;
inline constexpr int kButtonNameSideRear = 707;

// Key assignment page (1020..1079).

// Performance page: headings and labels (numbers 1080..1139 are this page's own).
inline constexpr int kDpiStagesHeading = 1080;
inline constexpr int kStageCountLabel = 1081;
inline constexpr int kReportRateHeading = 1082;
inline constexpr int kLiftOffLabel = 1083;
inline constexpr int kSensorLabel = 1084;
inline constexpr int kResponseTimeLabel = 1085;
inline constexpr int kSleepTimeLabel = 1086;
inline constexpr int kWakeOnMove = 1087;
inline constexpr int kLightsOffMoving = 1088;
inline constexpr int kSystemMouseSettings = 1089;
inline constexpr int kStageColourTooltip = 1090;
// Device settings page: what the mouse is and how its firmware check went.
inline constexpr int kDevicePageTitle = 1140;
inline constexpr int kModelLabel = 1141;
inline constexpr int kConnectionLabel = 1142;
inline constexpr int kBatteryLabel = 1143;
inline constexpr int kConnectedByCable = 1144;
inline constexpr int kConnectedByReceiver = 1145;
inline constexpr int kLinkUp = 1146;
inline constexpr int kLinkDown = 1147;
inline constexpr int kUpdateFirmwareButton = 1148;
inline constexpr int kReceiverFirmwareButton = 1149;
inline constexpr int kAboutButton = 1150;
inline constexpr int kCheckFailed = 1151;
inline constexpr int kCheckTimedOut = 1152;
inline constexpr int kCheckCancelled = 1153;
inline constexpr int kFirmwareHeading = 1154;

// Macro page: the mouse's entry capacity, key capture and macro files (our own numbers).
inline constexpr int kMacroTooLong = 1200;     // "%s\n%s: %d\n%s: %d" with 1210 and 1211
inline constexpr int kMacroEntryCount = 1201;  // "%s: %d / %d", the macro's entries, then the mouse's
inline constexpr int kMacroTooLongCaption = 1202;
inline constexpr int kCaptureNotGlobal = 1203;
inline constexpr int kMacroFileCaption = 1204;
inline constexpr int kMacroFileRefused = 1205;
inline constexpr int kMacroFileEmpty = 1206;
inline constexpr int kMacroFileNotWritten = 1207;
inline constexpr int kNoKeyCapture = 1208;
inline constexpr int kMacroOverCapacity = 1209;
inline constexpr int kMouseHoldsEntries = 1210;
inline constexpr int kMacroNeedsEntries = 1211;

// Honest update and store results (numbers 1280-1319; the check results are the device page's).
inline constexpr int kDownloadFailed = 1280;
inline constexpr int kDownloadTimedOut = 1281;
inline constexpr int kStoreBusy = 1282;
inline constexpr int kStoreUnavailable = 1283;  // the file's path is shown below it

// Device access on Linux: a supported mouse is present but cannot be opened.
inline constexpr int kStateNoAccess = 1320;      // state label
inline constexpr int kAccessDenied = 1321;       // reason after "<model> (<node>): "
inline constexpr int kAccessBusy = 1322;         // reason after "<model> (<node>): "
inline constexpr int kAccessRulesAdvice = 1323;  // followed by the commands, one a line
inline constexpr int kAccessBusyAdvice = 1324;

// The program's own files (numbers 1340-1359).
inline constexpr int kModelListUnreadable = 1340;  // the reason follows on the next line

// Profile files from the profile pop-up (numbers 1360-1379).
inline constexpr int kProfileFileCaption = 1360;
inline constexpr int kProfileFileRefused = 1361;     // the reason follows on the next line
inline constexpr int kProfileFileNotWritten = 1362;  // the reason follows on the next line
inline constexpr int kProfileRateReplaced = 1363;    // followed by "<file rate> -> <rate used>"

// Names screen readers give controls that show no text of their own (numbers 1400-1439).
inline constexpr int kNameClose = 1400;
inline constexpr int kNameMinimize = 1401;
inline constexpr int kNameMaximize = 1402;
inline constexpr int kNameRestoreWindow = 1403;
inline constexpr int kNameSettings = 1404;
inline constexpr int kNamePreviousPage = 1405;
inline constexpr int kNameNextPage = 1406;
inline constexpr int kNameBack = 1407;
inline constexpr int kNameResetDefault = 1408;
inline constexpr int kNameMoveUp = 1409;
inline constexpr int kNameMoveDown = 1410;
inline constexpr int kNameHelp = 1411;
inline constexpr int kNameColourField = 1412;
inline constexpr int kNameDeviceList = 1413;
inline constexpr int kNameButtonList = 1414;
inline constexpr int kNameMacroList = 1415;
inline constexpr int kNameEventList = 1416;
inline constexpr int kNameDpiStages = 1417;
inline constexpr int kNameDpiStage = 1418;
inline constexpr int kNameRateList = 1419;
inline constexpr int kNamePageTabs = 1420;
inline constexpr int kNameButtonMarkers = 1421;
inline constexpr int kNameProfileList = 1422;
inline constexpr int kNameDpiSlider = 1423;
inline constexpr int kNameBattery = 1424;
inline constexpr int kNameColourSwatch = 1425;
inline constexpr int kNameSlider = 1426;

// Keyboard and screen-reader use of the DPI stage colours (numbers 1445-1451).
inline constexpr int kNameStageColourAction = 1445;  // a DPI stage's action that opens its palette

// Every number above, ascending; every language file holds exactly these keys.
inline constexpr int kAllTextIds[] = {
    kWindowTitle,
    kSupportLink,
    kWebsiteLink,
    kCloseTooltip,
    kMinimizeTooltip,
    kMaximizeTooltip,
    kSettings,
    kTrayExit,
    kDeviceListHint,
    kFirmwareVersionLabel,
    kVersionLabel,
    kNoticeOk,
    kKeyDialogOk,
    kQuestionOk,
    kQuestionCancel,
    kImport,
    kExport,
    kDelete,
    kCopy,
    kPaste,
    kCut,
    kApply,
    kInsert,
    kStateNoDevice,
    kStateWired,
    kStateWireless,
    kNoDeviceMessage,
    kMouseNotConnected,
    kProfile,
    kTabHome,
    kTabButtons,
    kTabPerformance,
    kTabMacros,
    kTabLighting,
    kTabDevice,
    kPreviousPageTooltip,
    kNextPageTooltip,
    kKeyPageTitle,
    kKeyFunctionCaption,
    kResetAllButtons,
    kButtonPlaceholder,
    kResetButtonTooltip,
    kMouseFunctionsLabel,
    kLeftClick,
    kRightClick,
    kMiddleClick,
    kForward,
    kBack,
    kTripleClick,
    kScrollUp,
    kScrollDown,
    kScrollLeft,
    kScrollRight,
    kMediaLabel,
    kVolumeUp,
    kVolumeDown,
    kMute,
    kMediaPlayer,
    kPlayPause,
    kPreviousTrack,
    kNextTrack,
    kStopMedia,
    kMacroLabel,
    kShortcutLabel,
    kBrightnessUp,
    kBrightnessDown,
    kCalculator,
    kMyComputer,
    kBrowserHome,
    kEmail,
    kShowDesktop,
    kSwitchWindows,
    kDisable,
    kDpiLabel,
    kDpiCycle,
    kSpecialLabel,
    kLightingSwitch,
    kSpecialFunction3,
    kSpecialFunction4,
    kSpecialFunction5,
    kSpecialFunction6,
    kKeyboardKey,
    kRapidFire,
    kPressAKey,
    kResetButtonsQuestion,
    kResetButtonsCaption,
    kFirstButtonLocked,
    kButtonAssignmentCaption,
    kFireKey,
    kReportRateSwitch,
    kRapidFireTitle,
    kPanelCloseTooltip,
    kRepeatCountLabel,
    kRepeatIntervalLabel,
    kRepeatRangeHint,
    kResetDpiCaption,
    kResetDpiTooltip,
    kDpiApply,
    kResetDpiQuestion,
    kLightingTitle,
    kEffectLabel,
    kEffectSettingsLabel,
    kBrightnessHeading,
    kSpeedHeading,
    kColourLabel,
    kPaletteLabel,
    kColourSlotsLabel,
    kResetLightingQuestion,
    kResetLightingCaption,
    kBrightnessValue,
    kSpeedValue,
    kModeFlowingLight,
    kModeBreathing,
    kModeSteady,
    kModeNeon,
    kModeRainbowWave,
    kModeOff,
    kMacroPageTitle,
    kCustomWord,
    kMacroListHeading,
    kNewMacro,
    kMacroEventsHeading,
    kDeleteEvent,
    kStartRecording,
    kStopRecording,
    kDelayHeading,
    kNoDelay,
    kRecordedDelay,
    kFixedDelay,
    kPlaybackHeading,
    kRepeatWhileHeld,
    kRepeatUntilPressed,
    kPlayCount,
    kEventLimitCaption,
    kKeyFieldTip,
    kEventLimitReached,
    kSelectMacroFirst,
    kColumnNumber,
    kColumnType,
    kColumnEvent,
    kEventKindLabel,
    kEventValueLabel,
    kKindMouseButton,
    kKindKey,
    kKindDelay,
    kInsertKey,
    kInsertDelay,
    kMoveToTop,
    kMoveUp,
    kMoveDown,
    kMoveToBottom,
    kClearEvents,
    kImportMacroList,
    kExportAllMacros,
    kInsertLeftClick,
    kInsertMiddleClick,
    kInsertRightClick,
    kAngleSnapping,
    kRippleControl,
    kMotionSync,
    kReportRateDefaultTooltip,
    kSensorHelpLine1,
    kSensorHelpLine2,
    kSensorHelpLine3,
    kSensorHelpLine4,
    kSensorHelpLine5,
    kSensorHelpLine6,
    kSensorHelpLine7,
    kSensorHelpLine8,
    kMinutesUnit,
    kSecondsUnit,
    kMouseFirmware,
    kReceiverFirmware,
    kFrameRestoreDefaults,
    kRestoreDefaultsCaption,
    kRestoreDefaultsQuestion,
    kNoticeCaption,
    kUpToDate,
    kSoftwareUpdateCaption,
    kNewVersion,
    kUpdateNowQuestion,
    kDownloadingFirmware,
    kPreparingFirmware,
    kUpdatingFirmware,
    kUpdateComplete,
    kFirmwareUpdateWarning,
    kLanguageLabel,
    kStartupLabel,
    kStartWithSystem,
    kStartMinimized,
    kCloseButtonLabel,
    kCloseHidesToTray,
    kCloseExits,
    kPanelRestoreDefaults,
    kCheckForUpdates,
    kFeedbackLink,
    kFaqLink,
    kSaveTip,
    kButtonNameLeft,
    kButtonNameRight,
    kButtonNameMiddle,
    kButtonNameBack,
    kButtonNameForward,
    kButtonNameDpi,
    kButtonNameSideFront,
    kButtonNameSideRear,
    kDpiStagesHeading,
    kStageCountLabel,
    kReportRateHeading,
    kLiftOffLabel,
    kSensorLabel,
    kResponseTimeLabel,
    kSleepTimeLabel,
    kWakeOnMove,
    kLightsOffMoving,
    kSystemMouseSettings,
    kStageColourTooltip,
    kDevicePageTitle,
    kModelLabel,
    kConnectionLabel,
    kBatteryLabel,
    kConnectedByCable,
    kConnectedByReceiver,
    kLinkUp,
    kLinkDown,
    kUpdateFirmwareButton,
    kReceiverFirmwareButton,
    kAboutButton,
    kCheckFailed,
    kCheckTimedOut,
    kCheckCancelled,
    kFirmwareHeading,
    kMacroTooLong,
    kMacroEntryCount,
    kMacroTooLongCaption,
    kCaptureNotGlobal,
    kMacroFileCaption,
    kMacroFileRefused,
    kMacroFileEmpty,
    kMacroFileNotWritten,
    kNoKeyCapture,
    kMacroOverCapacity,
    kMouseHoldsEntries,
    kMacroNeedsEntries,
    kDownloadFailed,
    kDownloadTimedOut,
    kStoreBusy,
    kStoreUnavailable,
    kStateNoAccess,
    kAccessDenied,
    kAccessBusy,
    kAccessRulesAdvice,
    kAccessBusyAdvice,
    kModelListUnreadable,
    kProfileFileCaption,
    kProfileFileRefused,
    kProfileFileNotWritten,
    kProfileRateReplaced,
    kNameClose,
    kNameMinimize,
    kNameMaximize,
    kNameRestoreWindow,
    kNameSettings,
    kNamePreviousPage,
    kNameNextPage,
    kNameBack,
    kNameResetDefault,
    kNameMoveUp,
    kNameMoveDown,
    kNameHelp,
    kNameColourField,
    kNameDeviceList,
    kNameButtonList,
    kNameMacroList,
    kNameEventList,
    kNameDpiStages,
    kNameDpiStage,
    kNameRateList,
    kNamePageTabs,
    kNameButtonMarkers,
    kNameProfileList,
    kNameDpiSlider,
    kNameBattery,
    kNameColourSwatch,
    kNameSlider,
    kNameStageColourAction,
};

}  // namespace tarnwick::text
