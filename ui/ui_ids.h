// Control ids, window messages and timer ids of the main window and the common dialogs. The
// ids are those by which notifications arrive at OnMessage; the message numbers are those other
// processes and the engine post to the main window. Plain constants: any thread.
#pragma once

#include <cstdint>

namespace tarnwick::ui {

// Main window frame.
inline constexpr int kIdBackground = 30;
inline constexpr int kIdMousePicture = 31;
inline constexpr int kIdTitleBand = 32;
inline constexpr int kIdFooterBand = 33;
inline constexpr int kIdLogo = 34;
inline constexpr int kIdTitle = 35;
inline constexpr int kIdVersionLabel = 36;
inline constexpr int kIdFooterLink = 37;
inline constexpr int kIdCloseButton = 38;
inline constexpr int kIdMinimizeButton = 39;
inline constexpr int kIdSettingsButton = 40;
inline constexpr int kIdMaximizeButton = 41;
inline constexpr int kIdBattery = 43;
inline constexpr int kIdStateLabel = 44;
inline constexpr int kIdProfileButton = 45;
inline constexpr int kIdRestoreButton = 46;
inline constexpr int kIdTabBackground = 47;
inline constexpr int kIdTabs = 48;
inline constexpr int kIdHomePage = 49;
inline constexpr int kIdButtonsPage = 50;
inline constexpr int kIdButtonsInner = 51;
inline constexpr int kIdDpiPage = 52;
inline constexpr int kIdMacroPage = 53;
inline constexpr int kIdLightingPage = 54;
inline constexpr int kIdDevicePage = 55;
inline constexpr int kIdSettingsPanel = 56;
inline constexpr int kIdDeviceList = 57;
inline constexpr int kIdNoDevicePanel = 58;
inline constexpr int kIdNoDeviceText = 59;
inline constexpr int kIdListPrevious = 60;
inline constexpr int kIdListNext = 61;
inline constexpr int kIdMouseSettings = 149;
inline constexpr int kIdDeviceRestore = 250;

// Program settings panel (container 56).
inline constexpr int kIdPanelBackground = 272;
inline constexpr int kIdPanelBack = 273;
inline constexpr int kIdPanelVersion = 274;
inline constexpr int kIdPanelUpdateLabel = 275;
inline constexpr int kIdPanelCheckUpdate = 276;
inline constexpr int kIdPanelRestore = 277;
inline constexpr int kIdLanguageLabel = 278;
inline constexpr int kIdLanguageList = 279;
inline constexpr int kIdStartupLabel = 280;
inline constexpr int kIdAutorun = 281;
inline constexpr int kIdAutorunMinimize = 282;
inline constexpr int kIdPanelSeparator1 = 283;
inline constexpr int kIdPanelSeparator2 = 284;
inline constexpr int kIdCloseModeLabel = 285;
inline constexpr int kIdCloseToTray = 286;
inline constexpr int kIdCloseExits = 287;
inline constexpr int kIdLinksLabel = 288;
inline constexpr int kIdWebsiteLink = 289;
inline constexpr int kIdFeedbackLink = 290;
inline constexpr int kIdFaqLink = 291;
inline constexpr char kExitModeGroup[] = "IDC_SET_STC_EXITMODE";

// Tab items: position → item id.
inline constexpr int kTabItemHome = 1;
inline constexpr int kTabItemButtons = 2;
inline constexpr int kTabItemDpi = 3;
inline constexpr int kTabItemMacros = 4;
inline constexpr int kTabItemLighting = 5;
inline constexpr int kTabItemDevice = 7;
inline constexpr int kLightingTabPosition = 4;

// Window messages of the main window.
inline constexpr uint32_t kMsgTray = 1690;
inline constexpr uint32_t kMsgEnd = 1691;
inline constexpr uint32_t kMsgUpdateOffer = 1692;
inline constexpr uint32_t kMsgDownloadProgress = 1694;
inline constexpr uint32_t kMsgProfileAction = 1705;
inline constexpr uint32_t kMsgMacroListMenu = 1709;
inline constexpr uint32_t kMsgMacroInsertMenu = 1710;
inline constexpr uint32_t kMsgEventListMenu = 1711;
inline constexpr uint32_t kMsgApplyTexts = 2022;
inline constexpr uintptr_t kEndCode = 610;  // second parameter of 1691 that ends the program
// WM_COMMAND ids.
inline constexpr uintptr_t kCommandTrayExit = 100;
inline constexpr uintptr_t kCommandAbout = 102;
// Tray callback mouse messages (second parameter of 1690).
inline constexpr intptr_t kTrayLeftDown = 513;
inline constexpr intptr_t kTrayLeftDoubleClick = 515;
inline constexpr intptr_t kTrayRightUp = 517;
inline constexpr int kTrayIconId = 109;

// Timers.
inline constexpr int kSaveTipTimer = 200;
inline constexpr int kSaveTipMs = 2000;
inline constexpr int kDpiTipTimer = 100;
inline constexpr int kDpiTipMs = 2000;
inline constexpr int kMainAnimationMs = 10;
inline constexpr int kSaveTipAnimationMs = 2;

// Main window geometry.
inline constexpr int kMainWidth = 1300;
inline constexpr int kMainHeight = 788;
inline constexpr int kBandHeight = 50;
inline constexpr int kTabColumnWidth = 200;

}  // namespace tarnwick::ui
