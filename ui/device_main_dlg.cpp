/*
 * Runs the main window of the device program on the skin library. It builds the frame, a column of
 * tabs whose pages are made on first use, a home view holding the device list or a no-device
 * message, and a settings panel. It keeps all of these laid out and worded in the current
 * language. The EngineHost made in the constructor owns a worker that reports through the view
 * methods at the end of the file. Those methods post their work to the window thread through Post,
 * guarded by the alive_ token, so each change lands there in call order. Control clicks arrive in
 * OnMessage, custom window messages in OnWindowMessage, and each is offered to the made pages
 * first.
 */
#include "ui/device_main_dlg.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>
#include <algorithm>

#include "app/app_registry.h"
#include "app/autorun_entry.h"
#include "app/language_table.h"
#include "app/text_ids.h"
#include "catalog/device_description.h"
#include "device/hid_constants.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "device/worker/worker_updates.h"
#include "facette/accessibility/accessibility.h"
#include "facette/c_device_list.h"
#include "facette/c_device_state.h"
#include "facette/m_button.h"
#include "facette/m_combo_box.h"
#include "facette/m_tab_ctrl.h"
#include "facette/m_text.h"
#include "facette/manager.h"
#include "facette/menu_wnd.h"
#include "facette/window_thread.h"
#include "features/access/access_message.h"
#include "features/profiles/profile_name.h"
#include "ui/about_dlg.h"
#include "ui/accessible_names.h"
#include "ui/dpi_msg_dlg.h"
#include "ui/engine_host.h"
#include "ui/input/default_key_capture.h"
#include "ui/input/key_capture.h"
#include "ui/interface_fonts.h"
#include "ui/message_box.h"
#include "ui/mouse_palette_dlg.h"
#include "ui/pages/buttons_page.h"
#include "ui/pages/device_settings_page.h"
#include "ui/pages/macro_page.h"
#include "ui/pages/page_set.h"
#include "ui/pages/page_table.h"
#include "ui/pages/performance_page.h"
#include "ui/profile_actions.h"
#include "ui/report_state.h"
#include "ui/tray_icon.h"
#include "ui/ui_ids.h"
#include "ui/update_dialogs.h"
#include "update/update_offer.h"
#include "update/update_texts.h"

namespace tarnwick::ui {
namespace {

// The stored exit-mode value that means "close hides to tray". OnMessage writes 1 for the tray
// radio and 0 for the other, and InitSettingsPanel and OnCloseButton compare against this value.
constexpr int kExitToTray = 1;
// Code handed to end_process when CloseDialog ends the program normally.
constexpr int kNormalEnd = 1;
// Code handed to end_process by every EndProcess call in this file: close button, tray exit, the
// end message and the installer.
constexpr int kEndNow = 0;
// Font size of the centred window title set in CreateFrame.
constexpr int kTitleFont = 18;
// Font size of the plain no-device message; ShowNoDeviceText switches between this and
// kNoAccessFont.
constexpr int kNoDeviceFont = 20;
// Size of each item in the tab column; CreatePages applies it before adding the items.
constexpr int kTabItemWidth = 190;
constexpr int kTabItemHeight = 60;
constexpr int kTrayMenuWidth = 140;
constexpr int kSystemButton = 30;
constexpr int kTitleWidth = 260;
// Width of the footer link, centred under the window: for w = 1200 it spans 200 to 1000.
constexpr int kLinkWidth = 800;
// The mouse picture's right edge sits this far from the window's right edge, and its width follows
// the image, so larger images grow to the left.
constexpr int kMousePictureRight = 150;
constexpr int kMousePictureTop = 135;
// Size of the centred no-device panel when no_access_ is empty; LayoutHome picks between these and
// the no-access sizes.
constexpr int kNoDevicePanelWidth = 600;
constexpr int kNoDevicePanelHeight = 300;
// The access message carries shell commands: a wider panel and a smaller, left-aligned text.
constexpr int kNoAccessPanelWidth = 980;
// Fixed height of the no-access panel; only its width is clamped to the window, in LayoutHome.
constexpr int kNoAccessPanelHeight = 340;
// Used by ShowNoDeviceText together with left alignment and multi-line text when access was
// refused.
constexpr int kNoAccessFont = 14;
// Side of the square previous/next paging buttons, which LayoutHome centres on the device list's
// vertical middle.
constexpr int kPagingButton = 40;
// Image swapped onto the maximize button while the window is zoomed; OnMessage picks between these
// two after each maximize click.
constexpr char kRestoreImage[] = "sysbtn_restore.png";
constexpr char kMaximizeImage[] = "sysbtn_maximize.png";

// One tab in the column: item_id is what the tab control reports back, text is the language number
// for its caption, icon is its picture, and container is the page layout it shows. MakeTabPage
// maps an item id to its container to make the page on demand.
struct TabItem {
    int item_id;
    int text;
    const char* icon;
    int container;
};
// Order matters: CreatePages adds the items in this order, and ApplyTexts later words them by
// indexing this array with the tab position. Home must stay first, because SelectHome selects
// position 0 and last_tab_ only remembers positions other than 0.
constexpr TabItem kTabs[] = {
    {kTabItemHome, text::kTabHome, "icon/tab_home.png", kIdHomePage},
    {kTabItemButtons, text::kTabButtons, "icon/tab_key.png", kIdButtonsPage},
    {kTabItemDpi, text::kTabPerformance, "icon/tab_dpi.png", kIdDpiPage},
    {kTabItemMacros, text::kTabMacros, "icon/tab_macro.png", kIdMacroPage},
    {kTabItemLighting, text::kTabLighting, "icon/tab_light.png", kIdLightingPage},
    {kTabItemDevice, text::kTabDevice, "icon/tab_set.png", kIdDevicePage},
};
// The same page layouts as kTabs, in the same order. They are created hidden in CreatePages, all
// hidden by OpenSettingsPanel, and every one except home fills the area right of the tab column in
// LayoutFrame.
constexpr int kPageContainers[] = {kIdHomePage,  kIdButtonsPage,  kIdDpiPage,
                                   kIdMacroPage, kIdLightingPage, kIdDevicePage};

// Texts fixed per control: titles, then tooltips.
constexpr FixedText kTitles[] = {
    {kIdTitle, text::kWindowTitle},
    {kIdFooterLink, text::kSupportLink},
    {kIdRestoreButton, text::kFrameRestoreDefaults},
    {kIdNoDeviceText, text::kNoDeviceMessage},
    {kIdDeviceList, text::kDeviceListHint},
    {kIdPanelCheckUpdate, text::kCheckForUpdates},
    {kIdPanelRestore, text::kPanelRestoreDefaults},
    {kIdLanguageLabel, text::kLanguageLabel},
    {kIdStartupLabel, text::kStartupLabel},
    {kIdAutorun, text::kStartWithSystem},
    {kIdAutorunMinimize, text::kStartMinimized},
    {kIdCloseModeLabel, text::kCloseButtonLabel},
    {kIdCloseToTray, text::kCloseHidesToTray},
    {kIdCloseExits, text::kCloseExits},
    {kIdLinksLabel, text::kSupportLink},
    {kIdWebsiteLink, text::kWebsiteLink},
    {kIdFeedbackLink, text::kFeedbackLink},
    {kIdFaqLink, text::kFaqLink},
};
// Tooltips are set by ApplyTexts through SetTooltip rather than SetTitle. An id whose control does
// not exist is skipped.
constexpr FixedText kTooltips[] = {
    {kIdCloseButton, text::kCloseTooltip},         {kIdMinimizeButton, text::kMinimizeTooltip},
    {kIdMaximizeButton, text::kMaximizeTooltip},   {kIdSettingsButton, text::kSettings},
    {kIdListPrevious, text::kPreviousPageTooltip}, {kIdListNext, text::kNextPageTooltip},
};

}  // namespace

// Fills in default callbacks first, so end_process and tray_available can later be called without
// null checks. It then copies the options into EngineOptions and builds the engine with this
// dialog as its view. profiles_ is made before engine_, and the tray and key capture are made
// after it. alive_ is the token that Post's queued tasks check.
DeviceMainDlg::DeviceMainDlg(MainWindowOptions options)
    : options_(std::move(options)),
      lcid_(options_.lcid),
      alive_(std::make_shared<bool>(true)),
      description_(std::make_shared<const DeviceDescription>()) {
    // Default end: leave the Qt event loop, with the code as the exit code.
    if (!options_.end_process) options_.end_process = [](int code) { QCoreApplication::exit(code); };
    profiles_ = std::make_unique<ProfileActions>(*this);
    // Default tray test asks TrayIcon; OnInitDialog calls it to decide whether to add the tray
    // icon at all.
    if (!options_.tray_available) options_.tray_available = [] { return TrayIcon::Available(); };
    EngineOptions engine;
    engine.variant = options_.variant;
    engine.program_folder = options_.program_folder;
    engine.skin_folder = DUI::Manager::GetTheme();
    engine.user_data_folder = options_.user_data_folder;
    engine.registry = options_.registry;
    // The engine's text lookup goes through Text, so it reads lcid_ at each call and follows a
    // later ChangeLanguage.
    engine.texts = [this](int number) { return Text(number); };
    engine.simulate = options_.simulate;
    engine.simulate_type = options_.simulate_type;
    engine.simulate_config = options_.simulate_config;
    engine.simulation = options_.simulation;
    engine.check_updates = options_.check_updates;
    // Engine work posted this way goes straight to the window thread, without the alive_ check
    // that Post adds.
    engine.post = [](std::function<void()> task) { DUI::PostToWindowThread(std::move(task)); };
    engine_ = std::make_unique<EngineHost>(std::move(engine), *this);
    tray_ = std::make_unique<TrayIcon>(*this);
    // An injected factory wins; otherwise the default capture is used. HoldsNavigationKeys reads
    // the result.
    key_capture_ = options_.key_capture ? options_.key_capture() : CreateDefaultKeyCapture();
}

// The accessible-name source is removed first, because its lookup captures this and the skin
// library could otherwise call into a dialog being destroyed.
DeviceMainDlg::~DeviceMainDlg() {
    InstallAccessibleNames(nullptr);
    // The worker calls this view: it must be gone before the window is.
    engine_->Stop();
    // Expiring the token makes every task still queued by Post skip its body instead of touching
    // the dead dialog.
    alive_.reset();
    profiles_.reset();
    // The tray icon is removed and the helper windows are released before the main window itself
    // is destroyed last.
    tray_->Remove();
    save_tip_.reset();
    dpi_tip_.reset();
    update_process_.reset();
    update_tip_.reset();
    DestroyWindow();
}

// A new LanguageTable is built from the program folder and the current lcid_ on every call, so
// each text is read in whatever language is current at that moment.
std::string DeviceMainDlg::Text(int number) const {
    return LanguageTable(options_.program_folder, lcid_).Text(number);
}

// Only a weak copy of alive_ travels with the task. When the task runs later on the window thread,
// it calls apply only if the destructor has not yet reset alive_; otherwise the call is dropped
// silently.
void DeviceMainDlg::Post(std::function<void()> apply) {
    std::weak_ptr<bool> alive = alive_;
    DUI::PostToWindowThread([alive, apply = std::move(apply)] {
        if (!alive.expired()) apply();
    });
}

// A hidden start clears only the visible bit from the popup style, and the last call then shows
// the window or keeps it hidden. The window is created at the fixed kMainWidth by kMainHeight size
// and centred. If Create fails, nothing else is done and false is returned.
bool DeviceMainDlg::CreateMainWindow(bool hidden) {
    uint32_t style = DUI::kStyleDialogPopup;
    if (hidden) style &= ~DUI::kStyleVisible;
    if (!Create(nullptr, options_.app_name, style, 0, DUI::Rect{0, 0, kMainWidth, kMainHeight})) return false;
    CenterWindow();
    ShowWindow(!hidden);
    // Without the model list the window can only ever show an empty device list; say why once
    // the window is up rather than leave the user waiting for a mouse that cannot appear.
    if (!engine_->catalog_error().empty()) Post([this] { TellModelListUnreadable(); });
    return true;
}

// ending_ is shared with CloseDialog, so end_process runs at most once even when the tray exit and
// an end message both arrive. The tray icon is removed before the process is told to end.
void DeviceMainDlg::EndProcess(int code) {
    if (ending_) return;
    ending_ = true;
    tray_->Remove();
    options_.end_process(code);
}

// ---- Construction ----

void DeviceMainDlg::InitUI() {
    // Order matters: the engine is prepared before its Models are read. The frame and tab
    // containers must exist before PageSet and the settings panel are built, and ApplyTexts runs
    // once every control exists. SelectHome comes last, so the window starts on the home view.
    engine_->Prepare();
    CreateFrame();
    CreatePages();
    // Pages are made when first needed; the window paints without them.
    pages_ = std::make_unique<PageSet>(*this, PageSet::MainWindowPages(),
                                       [this](Page& page) { PreparePage(page); });
    pages_->MakeUntabbed();
    CreateSettingsPanel();
    // The list is cleared before filling, so calling this again does not add the models twice;
    // each model adds its name, device type and image.
    if (auto* list = GetControlAs<DUI::CDeviceList>(kIdDeviceList)) {
        list->ClearList();
        for (const ListedModel& model : engine_->Models())
            list->AddDevice(model.name, model.device_type, model.image);
    }
    InitSettingsPanel();
    ApplyTexts();
    SelectHome();
}

void DeviceMainDlg::CreateFrame() {
    // Every frame control starts with an empty rectangle; LayoutFrame gives them their places on
    // the next UISize.
    CreateControl("MPicture", kIdBackground, DUI::Rect{}, "main_bkg.png");
    CreateControl("MPicture", kIdTitleBand, DUI::Rect{}, "img_area_caption.png");
    CreateControl("MPicture", kIdFooterBand, DUI::Rect{}, "img_area_caption.png");
    CreateControl("MPicture", kIdTabBackground, DUI::Rect{}, "img_tab_bkg.png");
    // The mouse picture starts hidden and without an image until DescriptionLoaded gives it one.
    CreateControl("MPicture", kIdMousePicture, DUI::Rect{}, std::string(), false);
    CreateControl("MPicture", kIdLogo, DUI::Rect{}, "logo.png");
    // CreateControl returns the base type; the cast is null if creation failed or the class
    // differs, and the styling is then skipped.
    if (auto* title = dynamic_cast<DUI::MText*>(CreateControl("MText", kIdTitle, DUI::Rect{}))) {
        title->SetFont(kTitleFont);
        title->SetAlignment(DUI::kAlignCenter);
    }
    CreateControl("MText", kIdVersionLabel, DUI::Rect{});
    if (auto* link =
            dynamic_cast<DUI::MControlFont*>(CreateControl("CTextButton", kIdFooterLink, DUI::Rect{})))
        link->SetAlignment(DUI::kAlignCenter);
    CreateControl("CImageButton", kIdCloseButton, DUI::Rect{}, "sysbtn_close.png");
    CreateControl("CImageButton", kIdMinimizeButton, DUI::Rect{}, "sysbtn_min.png");
    // Starts with the maximize image; OnMessage swaps it for kRestoreImage while the window is
    // zoomed.
    CreateControl("CImageButton", kIdMaximizeButton, DUI::Rect{}, kMaximizeImage);
    CreateControl("CImageButton", kIdSettingsButton, DUI::Rect{}, "sysbtn_setting.png");
    // The battery control gets its background, level and charging images; the level is set later
    // by ShowBattery.
    if (auto* battery = dynamic_cast<DUI::BatteryCtrl*>(
            CreateControl("BatteryCtrl", kIdBattery, DUI::Rect{}, "icon/icon_battery_bkg.png")))
        battery->SetImages("icon/icon_battery_bkg.png", "icon/icon_batteryvalue.png", "icon/icon_charge.png");
    CreateControl("CDeviceState", kIdStateLabel, DUI::Rect{}, "img_area.png");
    if (auto* profile = dynamic_cast<DUI::CIconButton*>(
            CreateControl("CIconButton", kIdProfileButton, DUI::Rect{}, "img_button.png")))
        profile->SetIcon("icon/icon_arrow_up.png");
    CreateControl("MButton", kIdRestoreButton, DUI::Rect{}, "img_button.png");
}

// Creates the tab control, one hidden layout per page container, and an inner layout nested in the
// buttons page. Home's own controls are created last, and only if the home container exists.
void DeviceMainDlg::CreatePages() {
    auto* tabs =
        dynamic_cast<DUI::MTabCtrl*>(CreateControl("MTabCtrl", kIdTabs, DUI::Rect{}, "img_tabitem_bkg.png"));
    for (int container : kPageContainers)
        CreateControl("MTabLayout", container, DUI::Rect{}, std::string(), false);
    if (DUI::MControl* buttons = GetControl(kIdButtonsPage))
        CreateArea(buttons, "MTabLayout", kIdButtonsInner, DUI::Rect{});
    if (tabs) {
        tabs->SetItemSize(kTabItemWidth, kTabItemHeight);
        // Items get empty captions here; ApplyTexts words them by position from kTabs.
        for (const TabItem& tab : kTabs) tabs->AddItem(std::string(), tab.item_id, tab.icon, tab.container);
    }
    // Without the home container none of the list, paging or no-device controls are created, and
    // every later lookup of them simply finds nothing.
    DUI::MControl* home = GetControl(kIdHomePage);
    if (!home) return;
    // Neither the list nor the no-device panel shows before the first refresh has looked.
    if (auto* list = dynamic_cast<DUI::CDeviceList*>(
            CreateArea(home, "CDeviceList", kIdDeviceList, DUI::Rect{}, "area_device.png", false))) {
        list->SetModeImage("device_mode.png");
        list->SetBatteryImages("icon/icon_battery_bkg.png", "icon/icon_batteryvalue.png");
    }
    CreateArea(home, "CImageButton", kIdListPrevious, DUI::Rect{}, "img_btn_pre.png", false);
    CreateArea(home, "CImageButton", kIdListNext, DUI::Rect{}, "img_btn_next.png", false);
    CreateArea(home, "MPicture", kIdNoDevicePanel, DUI::Rect{}, "img_area3.png", false);
    if (auto* message = dynamic_cast<DUI::MText*>(
            CreateArea(home, "MText", kIdNoDeviceText, DUI::Rect{}, std::string(), false))) {
        message->SetFont(kNoDeviceFont);
        message->SetAlignment(DUI::kAlignCenter);
        message->SetVAlignment(DUI::kVAlignCenter);
    }
}

// The size of the control list before page.Create marks where the page's own controls begin; only
// controls appended after it get the current font. For example, with 40 controls before and 12
// added, indexes 40 to 51 are set. Texts come next, then a layout at the current vertical scale.
void DeviceMainDlg::PreparePage(Page& page) {
    const size_t first = GetControls().size();
    page.Create();
    const auto& controls = GetControls();
    for (size_t i = first; i < controls.size(); ++i)
        if (auto* font = dynamic_cast<DUI::MControlFont*>(controls[i].get())) font->SetFontName(font_name_);
    page.ApplyTexts();
    // Before the window's first layout, UISize places the page with the rest.
    if (!GetControl(kIdLogo) || GetClientRect().Width() <= 0) return;
    const DUI::Rect client = GetClientRect();
    page.Layout(client.Width(), client.Height(), vertical_scale_);
}

// Makes every page now; does nothing before InitUI has built the page set.
void DeviceMainDlg::CreateAllPages() {
    if (pages_) pages_->MakeAll();
}

// Turns a tab position into the tab's item id and then into its container, so PageSet makes that
// page if it is not made yet. A position with no matching item makes nothing.
void DeviceMainDlg::MakeTabPage(int position) {
    auto* tabs = GetControlAs<DUI::MTabCtrl>(kIdTabs);
    if (!tabs || !pages_) return;
    const int item = tabs->GetItemId(position);
    for (const TabItem& tab : kTabs)
        if (tab.item_id == item) pages_->ForContainer(tab.container);
}

// The panel is created hidden, with all its controls inside it; OpenSettingsPanel shows it over
// the tab pages.
void DeviceMainDlg::CreateSettingsPanel() {
    DUI::MControl* panel = CreateControl("MTabLayout", kIdSettingsPanel, DUI::Rect{}, std::string(), false);
    if (!panel) return;
    CreateArea(panel, "MPicture", kIdPanelBackground, DUI::Rect{}, "img_area_bkg.png");
    CreateArea(panel, "CImageButton", kIdPanelBack, DUI::Rect{}, "img_return.png");
    CreateArea(panel, "MText", kIdPanelVersion, DUI::Rect{});
    CreateArea(panel, "MText", kIdPanelUpdateLabel, DUI::Rect{});
    CreateArea(panel, "MButton", kIdPanelCheckUpdate, DUI::Rect{}, "img_button.png");
    CreateArea(panel, "MButton", kIdPanelRestore, DUI::Rect{}, "img_button.png");
    CreateArea(panel, "MText", kIdLanguageLabel, DUI::Rect{});
    CreateArea(panel, "MComboBox", kIdLanguageList, DUI::Rect{}, "img_button.png");
    CreateArea(panel, "MText", kIdStartupLabel, DUI::Rect{});
    CreateArea(panel, "CCheckButton", kIdAutorun, DUI::Rect{});
    CreateArea(panel, "CCheckButton", kIdAutorunMinimize, DUI::Rect{});
    CreateArea(panel, "CArea", kIdPanelSeparator1, DUI::Rect{});
    CreateArea(panel, "CArea", kIdPanelSeparator2, DUI::Rect{});
    CreateArea(panel, "MText", kIdCloseModeLabel, DUI::Rect{});
    // Both close-mode radios share one group, so checking one clears the other.
    for (int id : {kIdCloseToTray, kIdCloseExits})
        if (auto* radio =
                dynamic_cast<DUI::CRadioButton*>(CreateArea(panel, "CRadioButton", id, DUI::Rect{})))
            radio->SetGroup(kExitModeGroup);
    CreateArea(panel, "MText", kIdLinksLabel, DUI::Rect{});
    // LayoutSettingsPanel places these three as kIdWebsiteLink + 0, 1 and 2, so their ids must
    // stay consecutive and in this order.
    for (int id : {kIdWebsiteLink, kIdFeedbackLink, kIdFaqLink})
        CreateArea(panel, "CTextButton", id, DUI::Rect{});
}

// Each item carries its lcid as data; OnMessage reads it back with GetCurData. The current lcid_
// is then selected, and the list is emptied first so refilling does not duplicate items.
void DeviceMainDlg::FillLanguageList() {
    auto* list = GetControlAs<DUI::MComboBox>(kIdLanguageList);
    if (!list) return;
    list->DeleteAllItems();
    for (const LanguageItem& item : LanguageListItems(options_.languages, options_.variant))
        list->AddItem(item.name, item.lcid);
    list->SelectData(lcid_);
}

// The autorun box follows whether the autostart file exists, not a stored flag. The minimize box
// is enabled only with that entry and checked only when the entry exists and the stored value is
// 1. Any stored exit mode other than kExitToTray checks the exit radio.
void DeviceMainDlg::InitSettingsPanel() {
    FillLanguageList();
    AppRegistry& registry = *options_.registry;
    auto* autorun = GetControlAs<DUI::CCheckButton>(kIdAutorun);
    auto* minimize = GetControlAs<DUI::CCheckButton>(kIdAutorunMinimize);
    if (autorun && minimize) {
        const bool entry = AutorunEntryExists(options_.autostart_file);
        autorun->SetCheck(entry);
        minimize->SetEnabled(entry);
        minimize->SetCheck(entry && registry.ReadInt(kRegAutorunMinimize) == 1);
    }
    const bool to_tray = registry.ReadInt(kRegExitMode) == kExitToTray;
    if (auto* radio = GetControlAs<DUI::CRadioButton>(to_tray ? kIdCloseToTray : kIdCloseExits))
        radio->SetCheck(true);
}

// The tray icon is added only when a tray is available; OnCloseButton later relies on that to
// decide between hiding and ending. The stored device type is reset to unmatched. The read and
// program-update tasks are queued before the worker may start, so they are its first work, and
// start_worker can leave the worker stopped.
void DeviceMainDlg::OnInitDialog() {
    const DUI::Icon icon = DUI::MRender::LoadIconFromFile("DeviceDriver.ico");
    if (options_.tray_available()) tray_->Add(icon, options_.app_name, Text(text::kTrayExit));
    SetIcon(icon);
    options_.registry->WriteInt(kRegDeviceType, kUnmatchedDeviceType);
    engine_->worker().Queue(task::kStartRead);
    engine_->worker().Queue(task::kCheckProgramUpdate);
    if (options_.start_worker) engine_->StartWorker();
    SetMTimer(kMainAnimationMs);
}

// Made on first use, and only once the main window has a widget to own it; before that it returns
// null, and callers such as ShowDpiTip then skip the tip. It is created hidden and top-most.
DPIMsgDlg* DeviceMainDlg::dpi_tip() {
    // Not made at start: a second top-level window would delay the main window's first paint.
    if (!dpi_tip_ && Widget()) {
        dpi_tip_ = std::make_unique<DPIMsgDlg>([this](int number) { return Text(number); });
        dpi_tip_->Create(this, kDpiTipName, DUI::kStyleDialogPopup,
                         DUI::kExStyleToolWindow | DUI::kExStyleTopMost,
                         DUI::Rect{0, 0, kDpiTipWidth, kDpiTipHeight});
        dpi_tip_->ShowWindow(false);
    }
    return dpi_tip_.get();
}

// ---- Layout ----

void DeviceMainDlg::UISize() {
    // No logo means the frame was never built, so there is nothing to place.
    if (!GetControl(kIdLogo)) return;
    const DUI::Rect client = GetClientRect();
    const int w = client.Width();
    const int h = client.Height();
    // Scales rows to the window's height: a window 1.5 times kMainHeight tall gives 1.5, which
    // stretches the settings panel's 70-pixel row step to 105.
    vertical_scale_ = static_cast<double>(h) / kMainHeight;
    LayoutFrame(w, h);
    LayoutHome(w, h);
    LayoutSettingsPanel(w, h);
    // Only pages already made are laid out here; a page made later gets its layout in PreparePage.
    if (pages_) pages_->ForEachMade([&](Page& page) { page.Layout(w, h, vertical_scale_); });
}

// place skips ids that have no control. place_at_image sizes a control to its own image at the
// given corner.
void DeviceMainDlg::LayoutFrame(int w, int h) {
    auto place = [this](int id, DUI::Rect rect) {
        if (DUI::MControl* control = GetControl(id)) control->SetRect(rect);
    };
    auto place_at_image = [this](int id, int x, int y) {
        if (DUI::MControl* control = GetControl(id)) {
            const DUI::Size size = control->GetImageSize();
            control->SetRect(DUI::Rect{x, y, x + size.cx, y + size.cy});
        }
    };
    place(kIdBackground, DUI::Rect{0, 0, w, h});
    place(kIdTitleBand, DUI::Rect{0, 0, w, kBandHeight});
    place(kIdFooterBand, DUI::Rect{0, h - kBandHeight, w, h});
    // The system buttons run right to left, 32 pixels apart and 30 wide: close, minimize,
    // settings, maximize. For w = 1200 close spans 1150 to 1180 and maximize 1054 to 1084.
    place(kIdCloseButton, DUI::Rect{w - 50, 10, w - 50 + kSystemButton, 10 + kSystemButton});
    place(kIdMinimizeButton, DUI::Rect{w - 82, 10, w - 82 + kSystemButton, 10 + kSystemButton});
    place(kIdSettingsButton, DUI::Rect{w - 114, 10, w - 114 + kSystemButton, 10 + kSystemButton});
    place(kIdMaximizeButton, DUI::Rect{w - 146, 10, w - 146 + kSystemButton, 10 + kSystemButton});
    // Centred title: for w = 1200 and the 260-pixel width it spans 470 to 730.
    place(kIdTitle, DUI::Rect{(w - kTitleWidth) / 2, 10, (w + kTitleWidth) / 2, 40});
    place(kIdVersionLabel, DUI::Rect{25, h - 38, 225, h - 12});
    place(kIdFooterLink, DUI::Rect{(w - kLinkWidth) / 2, h - 38, (w + kLinkWidth) / 2, h - 12});
    place(kIdBattery, DUI::Rect{w - 130, 50, w - 35, 80});
    place(kIdStateLabel, DUI::Rect{25, 11, 125, 38});
    place(kIdProfileButton, DUI::Rect{w - 170, h - 42, w - 20, h - 8});
    place(kIdRestoreButton, DUI::Rect{w - 330, h - 42, w - 180, h - 8});
    place(kIdTabBackground, DUI::Rect{1, kBandHeight, 1 + kTabColumnWidth, h - kBandHeight});
    place(kIdTabs, DUI::Rect{1, kBandHeight + 120, 1 + kTabColumnWidth, h - kBandHeight});
    place_at_image(kIdLogo, 10, 70);
    // Anchored by its right edge: for w = 1200 and a 400-pixel-wide image it spans 650 to 1050,
    // from 135 down by the image height.
    if (DUI::MControl* picture = GetControl(kIdMousePicture)) {
        const DUI::Size size = picture->GetImageSize();
        picture->SetRect(DUI::Rect{w - kMousePictureRight - size.cx, kMousePictureTop, w - kMousePictureRight,
                                   kMousePictureTop + size.cy});
    }
    // Every container except home fills the area right of the tab column; home spans the full
    // width and is placed in LayoutHome.
    for (int container : kPageContainers)
        if (container != kIdHomePage)
            place(container, DUI::Rect{1 + kTabColumnWidth, kBandHeight, w, h - kBandHeight});
    // The buttons page's inner layout takes the same rectangle as the outer containers.
    place(kIdButtonsInner, DUI::Rect{1 + kTabColumnWidth, kBandHeight, w, h - kBandHeight});
}

// The device list is inset 80 pixels at each side, between 120 below the title band and 40 above
// the footer band. The paging buttons sit 25 pixels in from each edge on the list's middle, and
// the no-device panel is centred in the window.
void DeviceMainDlg::LayoutHome(int w, int h) {
    auto place = [this](int id, DUI::Rect rect) {
        if (DUI::MControl* control = GetControl(id)) control->SetRect(rect);
    };
    place(kIdHomePage, DUI::Rect{0, kBandHeight, w, h - kBandHeight});
    const int list_top = kBandHeight + 120;
    const int list_bottom = h - kBandHeight - 40;
    place(kIdDeviceList, DUI::Rect{80, list_top, w - 80, list_bottom});
    const int middle = (list_top + list_bottom) / 2;
    place(kIdListPrevious,
          DUI::Rect{25, middle - kPagingButton / 2, 25 + kPagingButton, middle + kPagingButton / 2});
    place(kIdListNext,
          DUI::Rect{w - 25 - kPagingButton, middle - kPagingButton / 2, w - 25, middle + kPagingButton / 2});
    // Access mode widens the panel but keeps 20 pixels each side: for w = 1200 the width is
    // min(980, 1160) = 980, spanning 110 to 1090. For w = 900 it becomes 860.
    const int panel_w = no_access_.empty() ? kNoDevicePanelWidth : std::min(kNoAccessPanelWidth, w - 40);
    const int panel_h = no_access_.empty() ? kNoDevicePanelHeight : kNoAccessPanelHeight;
    const DUI::Rect panel{(w - panel_w) / 2, (h - panel_h) / 2, (w + panel_w) / 2, (h + panel_h) / 2};
    place(kIdNoDevicePanel, panel);
    // The message text sits 20 pixels inside the panel on every side.
    place(kIdNoDeviceText, DUI::Rect{panel.left + 20, panel.top + 20, panel.right - 20, panel.bottom - 20});
}

// Lays out rows 0 to 5 of the settings panel. Labels start at x = 120 and values at 340; row
// positions come from row_top.
void DeviceMainDlg::LayoutSettingsPanel(int w, int h) {
    auto place = [this](int id, DUI::Rect rect) {
        if (DUI::MControl* control = GetControl(id)) control->SetRect(rect);
    };
    const int top = kBandHeight;
    place(kIdSettingsPanel, DUI::Rect{0, top, w, h - kBandHeight});
    place(kIdPanelBackground, DUI::Rect{20, top + 10, w - 20, h - kBandHeight - 10});
    place(kIdPanelBack, DUI::Rect{40, top + 25, 70, top + 55});
    const int left = 120;
    const int label_right = left + 200;
    const int value_left = label_right + 20;
    // Row step is 70 pixels times the vertical scale, truncated: at scale 0.8, row 3 starts at top
    // + 40 + 168.
    auto row_top = [this, top](int row) { return top + 40 + static_cast<int>(row * 70 * vertical_scale_); };
    place(kIdPanelVersion, DUI::Rect{left, row_top(0), label_right + 200, row_top(0) + 30});
    place(kIdPanelUpdateLabel, DUI::Rect{value_left + 200, row_top(0), value_left + 500, row_top(0) + 30});
    place(kIdPanelCheckUpdate, DUI::Rect{value_left + 520, row_top(0), value_left + 700, row_top(0) + 34});
    place(kIdLanguageLabel, DUI::Rect{left, row_top(1), label_right, row_top(1) + 30});
    place(kIdLanguageList, DUI::Rect{value_left, row_top(1), value_left + 220, row_top(1) + 34});
    place(kIdPanelSeparator1, DUI::Rect{left, row_top(2) - 15, w - 120, row_top(2) - 14});
    place(kIdStartupLabel, DUI::Rect{left, row_top(2), label_right, row_top(2) + 30});
    place(kIdAutorun, DUI::Rect{value_left, row_top(2), value_left + 300, row_top(2) + 30});
    place(kIdAutorunMinimize, DUI::Rect{value_left + 320, row_top(2), value_left + 620, row_top(2) + 30});
    place(kIdPanelSeparator2, DUI::Rect{left, row_top(3) - 15, w - 120, row_top(3) - 14});
    place(kIdCloseModeLabel, DUI::Rect{left, row_top(3), label_right, row_top(3) + 30});
    place(kIdCloseToTray, DUI::Rect{value_left, row_top(3), value_left + 300, row_top(3) + 30});
    place(kIdCloseExits, DUI::Rect{value_left + 320, row_top(3), value_left + 620, row_top(3) + 30});
    place(kIdPanelRestore, DUI::Rect{value_left, row_top(4), value_left + 220, row_top(4) + 34});
    place(kIdLinksLabel, DUI::Rect{left, row_top(5), label_right, row_top(5) + 30});
    // The three links sit 220 pixels apart on row 5, each 200 wide, starting at value_left.
    for (int i = 0; i < 3; ++i) {
        const int x = value_left + i * 220;
        place(kIdWebsiteLink + i, DUI::Rect{x, row_top(5), x + 200, row_top(5) + 30});
    }
}

// ---- Texts ----

void DeviceMainDlg::ApplyTexts() {
    // Fallback fonts follow the language first. The accessible-name source is then installed again
    // with a lookup that reads lcid_ on each call, and every existing control, page controls
    // included, gets the current font name before the titles are set.
    DUI::Manager::SetFallbackFonts(FallbackFontsFor(lcid_));
    InstallAccessibleNames([this](int number) { return Text(number); });
    for (const auto& control : GetControls())
        if (auto* font = dynamic_cast<DUI::MControlFont*>(control.get())) font->SetFontName(font_name_);
    auto title = [this](int id, const std::string& text) {
        if (auto* control = GetControlAs<DUI::MControlFont>(id)) control->SetTitle(text);
    };
    // title skips ids that are missing or are not font controls.
    for (const FixedText& fixed : kTitles) title(fixed.id, Text(fixed.number));
    for (const FixedText& fixed : kTooltips)
        if (DUI::MControl* control = GetControl(fixed.id)) control->SetTooltip(Text(fixed.number));
    // Both version labels read "<label>: v<version>", built from the current label text and the
    // engine's software version.
    const std::string version = Text(text::kVersionLabel) + ": v" + engine_->software().version;
    title(kIdVersionLabel, version);
    title(kIdPanelVersion, version);
    // The last check's result in the new language, not a claim nobody checked.
    const UpdateFacts facts = engine_->updates() ? engine_->updates()->Facts() : UpdateFacts{};
    title(kIdPanelUpdateLabel, ProgramStatusLabel([this](int number) { return Text(number); },
                                                  facts.program_check, facts.latest_program_version));
    // state_text_ holds the number of the last matched state text, so the label is worded again in
    // the new language. A 0, meaning no match, shows the no-device text.
    title(kIdStateLabel, Text(state_text_ ? state_text_ : text::kStateNoDevice));
    ShowNoDeviceText();
    // A stored profile name is shown through ShownProfileName with the profile word; without one,
    // the label is just the profile word.
    title(kIdProfileButton, profile_title_.empty() ? Text(text::kProfile)
                                                   : ShownProfileName(profile_title_, Text(text::kProfile)));
    profiles_->ApplyTexts();
    // Captions are indexed by position into kTabs, so the tab control must never hold more items
    // than that array.
    if (auto* tabs = GetControlAs<DUI::MTabCtrl>(kIdTabs))
        for (int position = 0; position < tabs->GetItemCount(); ++position)
            tabs->SetItemText(position, Text(kTabs[position].text));
    // A save tip that already exists has its text control worded again.
    if (save_tip_)
        if (auto* tip_text = save_tip_->GetControlAs<DUI::MText>(32))
            tip_text->SetTitle(Text(text::kSaveTip));
    // Pages not made yet take their texts when they are made.
    if (pages_) pages_->ForEachMade([](Page& page) { page.ApplyTexts(); });
    if (tray_) tray_->SetExitText(Text(text::kTrayExit));
    // Screen readers are told last, after every name and title has changed.
    DUI::Accessibility::NamesChanged(*this);
}

void DeviceMainDlg::ChangeLanguage(int lcid) {
    // Labels kept for a page not made yet are worded in the old language: hand them over first.
    if (pages_) pages_->MakeHolding({PageCall::kVersions, PageCall::kFirmwareLabel});
    // lcid_ must change before ApplyTexts, because Text reads it. The choice is also stored in the
    // registry for the next start.
    lcid_ = lcid;
    options_.registry->WriteInt(kRegLcid, lcid);
    // The interface font replaces the library default and both kept font names; ApplyTexts then
    // sets it on every control.
    DUI::Manager::SetFontName(kInterfaceFont);
    font_name_ = kInterfaceFont;
    heading_font_name_ = kInterfaceFont;
    ApplyTexts();
}

// ---- Window states ----

void DeviceMainDlg::SetShown(std::initializer_list<int> ids, bool shown) {
    // Ids without a control are skipped.
    for (int id : ids)
        if (DUI::MControl* control = GetControl(id)) control->SetVisible(shown);
}

// The panel counts as open only if it exists and is visible.
bool DeviceMainDlg::settings_open() const {
    const DUI::MControl* panel = GetControl(kIdSettingsPanel);
    return panel && panel->IsVisible();
}

void DeviceMainDlg::ShowSystemButtons() {
    SetShown({kIdCloseButton, kIdMinimizeButton, kIdSettingsButton, kIdMaximizeButton}, true);
}

// Closes the settings panel if it is open, then makes the chosen page. current_item_ still names
// the previous tab at the picture check, so leaving home shows the picture only when picture_ has
// an image. Moving from home to position 2 sets last_tab_ to 2, shows the battery, and records the
// new item. Choosing home hides the device chrome again, including the battery just shown.
void DeviceMainDlg::OnTabChosen(int position) {
    auto* tabs = GetControlAs<DUI::MTabCtrl>(kIdTabs);
    if (!tabs) return;
    if (settings_open()) {
        SetShown({kIdSettingsPanel}, false);
        ShowSystemButtons();
    }
    MakeTabPage(position);
    const int item = tabs->GetItemId(position);
    if (current_item_ == kTabItemHome) SetShown({kIdMousePicture}, !picture_.empty());
    // Home is never remembered, so CloseSettingsPanel and ShowDeviceViews always return to a
    // device tab.
    if (position != 0) last_tab_ = position;
    SetShown({kIdBattery}, true);
    if (item == kTabItemHome)
        SetShown({kIdMousePicture, kIdTabBackground, kIdTabs, kIdStateLabel, kIdProfileButton,
                  kIdRestoreButton, kIdBattery},
                 false);
    current_item_ = item;
    ReportState("tab-" + std::to_string(position));
}

// OnTabChosen is called directly after the selection is set, so home's visibility rules are
// applied right away.
void DeviceMainDlg::SelectHome() {
    if (auto* tabs = GetControlAs<DUI::MTabCtrl>(kIdTabs)) tabs->SetCurSel(0);
    OnTabChosen(0);
}

// Only close and minimize stay visible: the tab chrome, the picture, the battery, the settings and
// maximize buttons, and every page container are hidden under the panel.
void DeviceMainDlg::OpenSettingsPanel() {
    SetShown({kIdTabBackground, kIdTabs, kIdMousePicture, kIdBattery, kIdSettingsButton, kIdMaximizeButton},
             false);
    for (int container : kPageContainers) SetShown({container}, false);
    SetShown({kIdSettingsPanel}, true);
}

// current_item_ is left untouched while the panel is open, so it still names the tab shown before
// it. The window returns to last_tab_ only while the worker is polling and that tab was not home;
// otherwise it goes home. The picture is shown only when picture_ has an image.
void DeviceMainDlg::CloseSettingsPanel() {
    SetShown({kIdSettingsPanel}, false);
    SetShown({kIdSettingsButton, kIdMaximizeButton}, true);
    const bool polling = engine_->worker().context().state.poll_enabled;
    auto* tabs = GetControlAs<DUI::MTabCtrl>(kIdTabs);
    if (polling && current_item_ != kTabItemHome && tabs) {
        SetShown({kIdTabBackground, kIdTabs}, true);
        MakeTabPage(last_tab_);
        tabs->SetCurSel(last_tab_);
        current_item_ = tabs->GetItemId(last_tab_);
        SetShown({kIdMousePicture}, !picture_.empty());
        SetShown({kIdBattery}, true);
    } else {
        SelectHome();
    }
}

// ---- Control notifications ----

bool DeviceMainDlg::OnMessage(int id, int code, std::intptr_t value) {
    // Every made page sees a notification first, and the first one to claim it ends handling here.
    // The tab control reports any code with the chosen position in value; every other control is
    // handled only on a click.
    if (pages_ && pages_->AnyMade([&](Page& page) { return page.OnMessage(id, code, value); })) return true;
    if (id == kIdTabs) {
        OnTabChosen(static_cast<int>(value));
        return true;
    }
    if (code != DUI::kNotifyClick) return false;
    switch (id) {
        case kIdCloseButton:
            OnCloseButton();
            return true;
        case kIdMinimizeButton:
            OnMinimize();
            return true;
        case kIdMaximizeButton:
            OnMaximize();
            // The image follows the zoom state after OnMaximize, so a second click switches back
            // to kMaximizeImage.
            if (DUI::MControl* button = GetControl(kIdMaximizeButton))
                button->SetImage(IsZoomed() ? kRestoreImage : kMaximizeImage);
            return true;
        case kIdSettingsButton:
            OpenSettingsPanel();
            return true;
        case kIdProfileButton:
            profiles_->OpenProfileList();
            return true;
        case kIdPanelBack:
            CloseSettingsPanel();
            return true;
        case kIdDeviceList:
            OnDeviceClicked();
            return true;
        case kIdListPrevious:
        case kIdListNext:
            if (auto* list = GetControlAs<DUI::CDeviceList>(kIdDeviceList)) {
                // Paging clears the selection with -1, so a selection does not carry over to a
                // device on another page.
                id == kIdListPrevious ? list->PrevPage() : list->NextPage();
                list->SetSelectIndex(-1);
            }
            return true;
        case kIdFooterLink:
            // The footer link opens the website only for Variant A; for other variants the click
            // is taken and nothing opens.
            if (options_.variant == Variant::A) OpenAddress(engine_->software().website);
            return true;
        case kIdWebsiteLink:
            OpenAddress(engine_->software().website);
            return true;
        case kIdFeedbackLink:
            OpenAddress(engine_->software().feedback);
            return true;
        case kIdFaqLink:
            OpenAddress(engine_->software().qa);
            return true;
        // The frame, device-page and panel restore buttons all take the same confirmation and
        // reset path.
        case kIdRestoreButton:
        case kIdDeviceRestore:
        case kIdPanelRestore:
            RestoreDefaults();
            return true;
        case kIdPanelCheckUpdate:
            engine_->worker().Queue(task::kCheckProgramUpdate);
            return true;
        case kIdLanguageList:
            // The combo's data is the lcid stored by FillLanguageList.
            if (auto* list = GetControlAs<DUI::MComboBox>(kIdLanguageList))
                ChangeLanguage(static_cast<int>(list->GetCurData()));
            return true;
        case kIdAutorun:
            // A nonzero value means the box is now checked.
            OnAutorunClicked(value != 0);
            return true;
        case kIdAutorunMinimize:
            options_.registry->WriteInt(kRegAutorunMinimize, value != 0 ? 1 : 0);
            return true;
        case kIdCloseToTray:
        case kIdCloseExits: {
            auto* to_tray = GetControlAs<DUI::CRadioButton>(kIdCloseToTray);
            // Both radios read the tray radio after the click and store 1 for tray or 0 for exit;
            // 1 is kExitToTray.
            options_.registry->WriteInt(kRegExitMode, to_tray && to_tray->GetCheck() ? 1 : 0);
            return true;
        }
        default:
            return false;
    }
}

// Hands the selected device to the worker. Only a NotOnline result is answered here, with a
// notice; other results are left to the worker's own reports.
void DeviceMainDlg::OnDeviceClicked() {
    auto* list = GetControlAs<DUI::CDeviceList>(kIdDeviceList);
    if (!list) return;
    if (engine_->worker().PickDevice(list->GetSelectDevice()) == PickResult::NotOnline)
        ShowMessageBox(this, Text(text::kMouseNotConnected), Text(text::kNoDeviceMessage), kButtonsNotice,
                       [this](int number) { return Text(number); });
}

// The catalog's error text goes on its own line under the translated notice.
void DeviceMainDlg::TellModelListUnreadable() {
    ShowMessageBox(this, Text(text::kNoticeCaption),
                   Text(text::kModelListUnreadable) + "\n" + engine_->catalog_error(), kButtonsNotice,
                   [this](int number) { return Text(number); });
}

// Checking writes the autostart entry and enables the minimize box, leaving its stored value
// alone. Unchecking clears and disables the box, stores 0 and removes the entry, so the minimize
// setting is never left on without an autostart entry.
void DeviceMainDlg::OnAutorunClicked(bool checked) {
    auto* minimize = GetControlAs<DUI::CCheckButton>(kIdAutorunMinimize);
    if (checked) {
        if (minimize) minimize->SetEnabled(true);
        WriteAutorunEntry(options_.autostart_file, options_.executable, options_.app_name);
        return;
    }
    if (minimize) {
        minimize->SetCheck(false);
        minimize->SetEnabled(false);
    }
    options_.registry->WriteInt(kRegAutorunMinimize, 0);
    RemoveAutorunEntry(options_.autostart_file);
}

// Without a present device there is only a notice. Otherwise the user must confirm; Cancel stops
// here. Variant B also rebuilds its database. The worker forgets which devices it has read, the
// factory reset is queued, and the save tip is shown.
void DeviceMainDlg::RestoreDefaults() {
    const TextSource texts = [this](int number) { return Text(number); };
    if (!engine_->worker().context().state.device_present) {
        ShowMessageBox(this, Text(text::kNoticeCaption), Text(text::kMouseNotConnected), kButtonsNotice,
                       texts);
        return;
    }
    if (ShowMessageBox(this, Text(text::kRestoreDefaultsCaption), Text(text::kRestoreDefaultsQuestion),
                       kButtonsQuestion, texts) == DUI::kIdCancel)
        return;
    if (options_.variant == Variant::B) engine_->RecreateDatabase();
    engine_->worker().ForgetReadDevices();
    engine_->worker().Queue(task::kFactoryReset);
    ShowSaveTip();
}

void DeviceMainDlg::OpenAddress(const std::string& address) {
    // Addresses come from config.xml: only web pages are opened, never local files or programs.
    const QUrl url(QString::fromStdString(address), QUrl::StrictMode);
    // StrictMode rejects loosely formed text. An invalid address, or one with any scheme other
    // than http or https (a file: address, for example), is dropped without a message.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) return;
    QDesktopServices::openUrl(url);
}

void DeviceMainDlg::OnCloseButton() {
    // The mode is read at each click, so a change in the settings panel takes effect at once.
    const bool to_tray = options_.registry->ReadInt(kRegExitMode) == kExitToTray;
    // Without a tray the hidden window could never be brought back, so the program ends.
    if (to_tray && tray_->IsAdded()) {
        ShowWindow(false);
        return;
    }
    EndProcess(kEndNow);
}

// showNormal also brings back a minimized window, not just a hidden one; BringToTop then raises
// it.
void DeviceMainDlg::Restore() {
    ShowWindow(true);
    if (QWidget* widget = Widget()) widget->showNormal();
    BringToTop();
}

// One-item menu at the cursor. Choosing it sends kWmCommand with kCommandTrayExit, which
// OnWindowMessage answers by ending the program.
void DeviceMainDlg::ShowTrayMenu() {
    DUI::MenuWnd menu;
    menu.AddMenu(Text(text::kTrayExit), static_cast<int>(kCommandTrayExit));
    const QPoint cursor = QCursor::pos();
    menu.Create(this, DUI::Point{cursor.x(), cursor.y()}, kTrayMenuWidth, DUI::kWmCommand);
}

// ---- Window messages ----

intptr_t DeviceMainDlg::OnWindowMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) {
    // A page that claims the message fills result, which is returned as it is.
    intptr_t result = 0;
    if (pages_ &&
        pages_->AnyMade([&](Page& page) { return page.OnWindowMessage(message, wparam, lparam, result); }))
        return result;
    switch (message) {
        case DUI::kWmCommand:
            // The tray exit ends the program. The about command shows the about box with the cable
            // release number from the engine.
            if (wparam == kCommandTrayExit) EndProcess(kEndNow);
            if (wparam == kCommandAbout)
                ShowAboutDialog(
                    this, [this](int number) { return Text(number); }, engine_->CableReleaseNumber());
            return 0;
        case kMsgTray:
            // A left press or double click on the tray icon restores the window; a right release
            // opens the tray menu.
            if (lparam == kTrayLeftDown || lparam == kTrayLeftDoubleClick) Restore();
            if (lparam == kTrayRightUp) ShowTrayMenu();
            return 0;
        case kMsgEnd:
            // The end message is honoured only when lparam carries kEndCode; any other value is
            // ignored.
            if (static_cast<uintptr_t>(lparam) == kEndCode) EndProcess(kEndNow);
            return 0;
        case kMsgDownloadProgress:
            // The percent arrives in lparam from PostDownloadProgress; with no download dialog it
            // is dropped.
            if (update_process_) update_process_->ShowProgress(static_cast<int>(lparam));
            return 1;
        case kMsgProfileAction:
            // wparam carries the action and lparam the profile id, both passed on unchanged.
            profiles_->OnProfileMessage(wparam, static_cast<ProfileId>(lparam));
            return 0;
        case kMsgUpdateOffer:
            // wparam holds the offer kind from PostUpdateOffer, answered with the updates' facts
            // at this moment; without updates nothing happens.
            if (WorkerUpdates* updates = engine_->updates())
                AnswerUpdateOffer(
                    static_cast<int>(wparam), updates->Facts(), [this](int number) { return Text(number); },
                    *this);
            return 0;
        case kMsgMacroListMenu:
        case kMsgMacroInsertMenu:
        case kMsgEventListMenu:
            // Answered by the macro page once it is installed.
            return 0;
        // Rewording does not end handling: the message still goes on to the base dialog.
        case kMsgApplyTexts:
            ApplyTexts();
            break;
        default:
            break;
    }
    return MDialog::OnWindowMessage(message, wparam, lparam);
}

// The engine is stopped before anything is torn down. The device list is cleared and the helper
// windows destroyed before the main window. end_process then gets kNormalEnd unless EndProcess
// already ran.
void DeviceMainDlg::CloseDialog() {
    engine_->Stop();
    tray_->Remove();
    if (auto* list = GetControlAs<DUI::CDeviceList>(kIdDeviceList)) list->ClearList();
    if (dpi_tip_) dpi_tip_->DestroyWindow();
    if (save_tip_) save_tip_->DestroyWindow();
    if (update_process_) update_process_->DestroyWindow();
    DestroyWindow();
    if (!ending_) {
        ending_ = true;
        options_.end_process(kNormalEnd);
    }
}

// ---- Save tip ----

void DeviceMainDlg::ShowSaveTip() {
    // Variant A shows the tip only when the loaded description asks for it; other variants always
    // show it.
    if (options_.variant == Variant::A && !show_save_tips_) return;
    // Made once, centred, and then reused: each call restarts the same tip.
    if (!save_tip_) {
        save_tip_ = std::make_unique<SaveWaitDlg>([this](int number) { return Text(number); },
                                                  options_.save_tip_timers);
        if (!save_tip_->Create(this, kSaveWaitName, DUI::kStyleDialogPopup, DUI::kExStyleToolWindow,
                               DUI::Rect{0, 0, kSaveWaitWidth, kSaveWaitHeight}))
            return;
        save_tip_->CenterWindow();
    }
    save_tip_->Restart();
}

// ---- DeviceView: every call is applied on the window thread, in call order ----

void DeviceMainDlg::RefreshPage(DevicePage page) {
    // The PageCall tag and page number go to PageSet with the refresh to run on the pages.
    Post([this, page] {
        pages_->CallAll(PageCall::kRefresh, static_cast<int>(page),
                        [page](Page& shown) { shown.Refresh(page); });
    });
}

// Runs on the thread that loaded the description. Its values and a const copy are taken there and
// posted, so the window thread only swaps its own copy in. The picture is used only when
// found.picture is set; otherwise it is empty.
void DeviceMainDlg::DescriptionLoaded(const DescriptionLoad& found) {
    // Read on the thread that loaded the description; the window gets a copy.
    const DeviceDescription& description = engine_->description();
    auto copy = std::make_shared<const DeviceDescription>(description);
    const bool lighting = description.lighting_page();
    const bool save_tips = description.show_save_tips();
    const std::string picture = found.picture ? description.picture() : std::string();
    Post([this, lighting, save_tips, picture, copy = std::move(copy)] {
        description_ = copy;
        lighting_ = lighting;
        show_save_tips_ = save_tips;
        picture_ = picture;
        // The lighting tab is shown or hidden to match the description; ShowDeviceViews falls back
        // when the remembered tab is hidden.
        if (auto* tabs = GetControlAs<DUI::MTabCtrl>(kIdTabs))
            tabs->SetItemVisible(kLightingTabPosition, lighting);
        if (DUI::MControl* mouse = GetControl(kIdMousePicture)) {
            mouse->SetImage(picture);
            // A new image changes the picture's size, so the window is laid out again.
            UISize();
        }
        // Every page is told that the description changed.
        pages_->CallAll(PageCall::kDescriptionLoaded, 0, [](Page& page) { page.DescriptionLoaded(); });
    });
}

void DeviceMainDlg::SetProfileTitle(const std::string& name) {
    Post([this, name] {
        // The raw name is kept so ApplyTexts can build the shown title again in a new language.
        profile_title_ = name;
        if (auto* button = GetControlAs<DUI::MControlFont>(kIdProfileButton))
            button->SetTitle(ShownProfileName(name, Text(text::kProfile)));
    });
}

void DeviceMainDlg::ShowBattery(int first, int /*second*/) {
    // Only the first value is shown, by the frame's battery control and by the device settings
    // page.
    Post([this, first] {
        if (auto* battery = GetControlAs<DUI::BatteryCtrl>(kIdBattery)) battery->SetBattery(first);
        pages_->Call<DeviceSettingsPage>(PageCall::kBattery, 0,
                                         [first](DeviceSettingsPage& page) { page.ShowBattery(first); });
    });
}

void DeviceMainDlg::ShowDeviceListBattery(int device_type, int /*first*/, int second) {
    // The engine hands the list the two bytes the other way round from the indicator (B, A);
    // the list shows the byte the indicator shows.
    Post([this, device_type, second] {
        if (auto* list = GetControlAs<DUI::CDeviceList>(kIdDeviceList))
            list->SetDeviceBattery(device_type, second, false);
    });
}

// The label is compared with each known state text in the current language to keep its number. The
// last match wins, and no match leaves 0. A label equal to Text(kStateWired), for example, stores
// kStateWired, and ApplyTexts can word it again later.
void DeviceMainDlg::SetStatusLabel(const std::string& label) {
    Post([this, label] {
        state_text_ = 0;
        for (int number :
             {text::kStateNoDevice, text::kStateWired, text::kStateWireless, text::kStateNoAccess})
            if (Text(number) == label) state_text_ = number;
        if (auto* state = GetControlAs<DUI::CDeviceState>(kIdStateLabel)) state->SetTitle(label);
        pages_->Call<DeviceSettingsPage>(
            PageCall::kConnection, 0,
            [shown = state_text_](DeviceSettingsPage& page) { page.ShowConnection(shown); });
    });
}

// Every list entry gets the same state.
void DeviceMainDlg::SetAllDeviceState(int state) {
    Post([this, state] {
        if (auto* list = GetControlAs<DUI::CDeviceList>(kIdDeviceList)) list->SetAllDeviceState(state);
    });
}

// Updates one model's mode and online state in the device list, found by device type.
void DeviceMainDlg::SetDeviceState(int device_type, int mode, int online_state) {
    Post([this, device_type, mode, online_state] {
        if (auto* list = GetControlAs<DUI::CDeviceList>(kIdDeviceList))
            list->SetDeviceState(device_type, mode, online_state);
    });
}

// Shows a model's release number in the device list.
void DeviceMainDlg::SetDeviceVersion(int device_type, int release_number) {
    Post([this, device_type, release_number] {
        if (auto* list = GetControlAs<DUI::CDeviceList>(kIdDeviceList))
            list->SetDeviceVersion(device_type, release_number);
    });
}

// Selects the model with this device type in the device list.
void DeviceMainDlg::SetSelectDevice(int device_type) {
    Post([this, device_type] {
        if (auto* list = GetControlAs<DUI::CDeviceList>(kIdDeviceList)) list->SetSelectDevice(device_type);
    });
}

// The change may go home, and OnTabChosen hides an open panel; reopening it afterwards keeps the
// panel up over the new state.
void DeviceMainDlg::ApplyWindowState(const std::function<void()>& change) {
    // The settings panel stays open over a device change; closing it shows the new state.
    const bool panel = settings_open();
    // change runs at once, so a lambda that refers to the caller's locals can still use them.
    change();
    if (panel) OpenSettingsPanel();
}

// With refused interfaces the message is the multi-line, left-aligned access text built from them,
// the catalog and the program folder. Otherwise it is the centred no-device text.
void DeviceMainDlg::ShowNoDeviceText() {
    auto* message = GetControlAs<DUI::MText>(kIdNoDeviceText);
    if (!message) return;
    const bool access = !no_access_.empty();
    message->SetFont(access ? kNoAccessFont : kNoDeviceFont);
    message->SetAlignment(access ? DUI::kAlignLeft : DUI::kAlignCenter);
    message->SetMultiLine(access);
    message->SetTitle(access ? AccessMessage(no_access_, engine_->catalog(), options_.program_folder,
                                             [this](int number) { return Text(number); })
                             : Text(text::kNoDeviceMessage));
}

void DeviceMainDlg::ShowNoAccess(const std::vector<RefusedInterface>& refused) {
    Post([this, refused] {
        // The inner lambda refers to the outer task's own copy of refused, which lives until the
        // task returns. no_access_ is set before the text and the layout, so the panel takes its
        // wider size.
        ApplyWindowState([this, &refused] {
            no_access_ = refused;
            ShowNoDeviceText();
            UISize();
            SelectHome();
            SetShown({kIdNoDevicePanel, kIdNoDeviceText}, true);
            SetShown({kIdDeviceList, kIdListPrevious, kIdListNext}, false);
            // State 0 marks the frame's state label as having no device.
            if (auto* state = GetControlAs<DUI::CDeviceState>(kIdStateLabel)) state->SetState(0);
        });
        ReportState("no-access");
    });
}

void DeviceMainDlg::ShowNoDevice() {
    Post([this] {
        ApplyWindowState([this] {
            // Leaving access mode rewords and re-lays out the panel back to its plain size;
            // otherwise the layout is left as it is.
            if (!no_access_.empty()) {
                no_access_.clear();
                ShowNoDeviceText();
                UISize();
            }
            SelectHome();
            SetShown({kIdNoDevicePanel, kIdNoDeviceText}, true);
            SetShown({kIdDeviceList, kIdListPrevious, kIdListNext}, false);
            if (auto* state = GetControlAs<DUI::CDeviceState>(kIdStateLabel)) state->SetState(0);
        });
        ReportState("no-device");
    });
}

void DeviceMainDlg::ShowDeviceList() {
    Post([this] {
        ApplyWindowState([this] {
            if (!no_access_.empty()) {
                no_access_.clear();
                ShowNoDeviceText();
                UISize();
            }
            SelectHome();
            SetShown({kIdNoDevicePanel, kIdNoDeviceText}, false);
            SetShown({kIdDeviceList}, true);
            auto* list = GetControlAs<DUI::CDeviceList>(kIdDeviceList);
            // The paging buttons are shown only when the list has more than one page.
            SetShown({kIdListPrevious, kIdListNext}, list && list->GetPageCount() > 1);
        });
        ReportState("device-list");
    });
}

void DeviceMainDlg::ShowDeviceViews() {
    Post([this] {
        // The device chrome is shown, then the window returns to the remembered tab.
        ApplyWindowState([this] {
            SetShown({kIdNoDevicePanel, kIdNoDeviceText}, false);
            SetShown(
                {kIdTabBackground, kIdTabs, kIdStateLabel, kIdBattery, kIdProfileButton, kIdRestoreButton},
                true);
            if (auto* tabs = GetControlAs<DUI::MTabCtrl>(kIdTabs)) {
                // If the remembered tab is hidden, for example lighting after a description
                // without it, position 1 is used instead.
                if (!tabs->IsItemVisible(last_tab_)) last_tab_ = 1;
                tabs->SetCurSel(last_tab_);
            }
            OnTabChosen(last_tab_);
            // State 1 marks the frame's state label as connected.
            if (auto* state = GetControlAs<DUI::CDeviceState>(kIdStateLabel)) state->SetState(1);
        });
        ReportState("device-views");
    });
}

void DeviceMainDlg::CloseTransientWindows() {
    // Other windows are handled by title. Tips, waits and menus are closed with 0. Message boxes
    // are closed with Cancel, so a waiting ShowMessageBox returns Cancel and RestoreDefaults or
    // AskToUpdate back out. The keyboard tip, combo popups and the palette are only hidden. The
    // save tip is hidden, and each made page closes its own windows.
    Post([this] {
        for (DUI::MWindow* window : DUI::MWindow::AllWindows()) {
            const std::string& title = window->GetTitle();
            if (title == "CloseWindowTipDlg" || title == "CustomKeyDlg" || title == "WaitDlg" ||
                title == "Menu Window")
                window->PostClose(0);
            else if (title == kMessageBoxName)
                window->PostClose(DUI::kIdCancel);
            else if (title == "KeyboardTip Window" || title == "ComboWnd" || title == kPaletteName)
                window->ShowWindow(false);
        }
        if (save_tip_) save_tip_->ShowWindow(false);
        pages_->ForEachMade([](Page& page) { page.CloseTransient(); });
    });
}

void DeviceMainDlg::StopMacroRecording() {
    Post([this] {
        // Only a page that was made can be recording.
        if (auto* macros = pages_->Made<MacroPage>()) macros->StopRecording();
    });
}

// The performance page's calls.
void DeviceMainDlg::SetDpiLimits(const SensorLimits& limits) {
    // The profiles also learn the sensor code before the performance page gets the limits.
    Post([this, limits] {
        profiles_->SetSensor(limits.sensor_code);
        pages_->Call<PerformancePage>(PageCall::kDpiLimits, 0,
                                      [limits](PerformancePage& page) { page.SetDpiLimits(limits); });
    });
}
void DeviceMainDlg::SetHighestRateIndex(int index) {
    // The index goes to both the profiles and the performance page.
    Post([this, index] {
        profiles_->SetHighestRateIndex(index);
        pages_->Call<PerformancePage>(PageCall::kHighestRate, 0,
                                      [index](PerformancePage& page) { page.SetHighestRateIndex(index); });
    });
}
void DeviceMainDlg::SelectStageCount(int count) {
    // The count is passed through PageSet under its own PageCall tag.
    Post([this, count] {
        pages_->Call<PerformancePage>(PageCall::kStageCount, 0,
                                      [count](PerformancePage& page) { page.SelectStageCount(count); });
    });
}
void DeviceMainDlg::SelectStage(int stage, int dpi) {
    // Selects a stage and its dpi on the performance page.
    Post([this, stage, dpi] {
        pages_->Call<PerformancePage>(PageCall::kStage, 0,
                                      [stage, dpi](PerformancePage& page) { page.SelectStage(stage, dpi); });
    });
}
void DeviceMainDlg::ShowDpiStages(const DpiStageDisplay& stages) {
    // The stage display is copied into the task and then handed to the page.
    Post([this, stages] {
        pages_->Call<PerformancePage>(PageCall::kDpiStages, 0,
                                      [stages](PerformancePage& page) { page.ShowDpiStages(stages); });
    });
}
void DeviceMainDlg::SelectReportRate(int rate_code) {
    // The rate code is passed unchanged to the performance page.
    Post([this, rate_code] {
        pages_->Call<PerformancePage>(PageCall::kReportRate, 0, [rate_code](PerformancePage& page) {
            page.SelectReportRate(rate_code);
        });
    });
}
void DeviceMainDlg::ShowVersions(const VersionDisplay& versions) {
    // Version display for the device settings page, under the kVersions tag that ChangeLanguage
    // hands over.
    Post([this, versions] {
        pages_->Call<DeviceSettingsPage>(
            PageCall::kVersions, 0, [versions](DeviceSettingsPage& page) { page.ShowVersions(versions); });
    });
}
void DeviceMainDlg::MacroTooLong(int button_index, int entries) {
    Post([this, button_index, entries] {
        // The user is told at once: the macro page is made for it if it was not.
        if (auto* macros = FindPage<MacroPage>()) macros->MacroTooLong(button_index, entries);
    });
}

void DeviceMainDlg::ShowDpiTip(int dpi) {
    // If no tip can be made yet, the dpi is dropped.
    Post([this, dpi] {
        if (DPIMsgDlg* tip = dpi_tip()) tip->ShowDpi(dpi);
    });
}

void DeviceMainDlg::ShowStoreProblem(StoreHealth health, const std::string& path) {
    // A busy store and an unavailable one get different texts; the path goes on the line below.
    Post([this, health, path] {
        const TextSource texts = [this](int number) { return Text(number); };
        std::string message = Text(health == StoreHealth::kBusy ? text::kStoreBusy : text::kStoreUnavailable);
        message += "\n" + path;
        ShowMessageBox(this, Text(text::kNoticeCaption), message, kButtonsNotice, texts);
    });
}

// ---- UpdateView ----

void DeviceMainDlg::SetProgramUpdateLabel(const std::string& label) {
    // Only the main window's label; the firmware label lives on the device page.
    Post([this, label] {
        if (auto* control = GetControlAs<DUI::MText>(kIdPanelUpdateLabel)) control->SetTitle(label);
    });
}

void DeviceMainDlg::EnableProgramUpdateButton(bool enabled) {
    // The check button is disabled while a check runs and enabled again by the updates.
    Post([this, enabled] {
        if (DUI::MControl* button = GetControl(kIdPanelCheckUpdate)) button->SetEnabled(enabled);
    });
}

void DeviceMainDlg::SetFirmwareUpdateLabel(const std::string& label) {
    // Firmware label for the device settings page, under the kFirmwareLabel tag that
    // ChangeLanguage hands over.
    Post([this, label] {
        pages_->Call<DeviceSettingsPage>(PageCall::kFirmwareLabel, 0,
                                         [label](DeviceSettingsPage& page) { page.SetFirmwareLabel(label); });
    });
}

void DeviceMainDlg::EnableFirmwareUpdateButton(bool enabled) {
    // Enables or disables the device page's firmware button.
    Post([this, enabled] {
        pages_->Call<DeviceSettingsPage>(PageCall::kFirmwareButton, 0, [enabled](DeviceSettingsPage& page) {
            page.EnableFirmwareButton(enabled);
        });
    });
}

void DeviceMainDlg::ShowCheckResult(update::OfferKind kind, update::CheckResult result) {
    // Label 275 is worded by the program check itself and again by ApplyTexts from the kept result.
    if (kind != update::OfferKind::kFirmware) return;
    // Only firmware results reach the device page.
    Post([this, result] {
        pages_->Call<DeviceSettingsPage>(
            PageCall::kCheckResult, 0, [result](DeviceSettingsPage& page) { page.ShowCheckResult(result); });
    });
}

void DeviceMainDlg::PostUpdateOffer(update::OfferKind kind) {
    // Goes through the window's message queue to OnWindowMessage, which asks the user with the
    // facts current when it is handled.
    PostMessage(kMsgUpdateOffer, static_cast<uintptr_t>(kind), 0);
}

void DeviceMainDlg::PostDownloadProgress(int percent) {
    // The percent rides in lparam; OnWindowMessage passes it to the download dialog if one is
    // open.
    PostMessage(kMsgDownloadProgress, 0, percent);
}

void DeviceMainDlg::ShowFirmwareStep(const std::string& step, int percent) {
    // Without an open firmware dialog the step is dropped.
    Post([this, step, percent] {
        if (update_tip_) update_tip_->ShowStep(step, percent);
    });
}

void DeviceMainDlg::EndFirmwareDialog() {
    Post([this] {
        // Ending the modal loop makes ShowFirmwareUpdateDialog return, which then raises the
        // cancel flag.
        if (update_tip_ && update_tip_->IsModalRunning()) update_tip_->DoOK();
    });
}

void DeviceMainDlg::EndProgramForInstaller() {
    // Posted, so the end runs on the window thread after work already queued.
    Post([this] { EndProcess(kEndNow); });
}

// ---- UpdateOfferHost ----

bool DeviceMainDlg::AskToUpdate(const std::string& caption, const std::string& question) {
    // Any answer but Cancel counts as yes.
    return ShowMessageBox(this, caption, question, kButtonsQuestion,
                          [this](int number) { return Text(number); }) != DUI::kIdCancel;
}

// The download itself runs on the worker; progress comes back through PostDownloadProgress.
void DeviceMainDlg::QueueProgramDownload() {
    engine_->worker().Queue(task::kDownloadProgram);
}

// Queues the firmware download on the worker.
void DeviceMainDlg::QueueFirmwareDownload() {
    engine_->worker().Queue(task::kDownloadFirmware);
}

// A dialog left from before is destroyed and replaced. The modal loop blocks here until the dialog
// closes, and however it closes, the cancel flag is then raised. If Create fails, this returns
// without raising it.
void DeviceMainDlg::ShowProgramDownloadDialog() {
    if (update_process_) update_process_->DestroyWindow();
    update_process_ = std::make_unique<UpdateProcessDlg>();
    if (!update_process_->Create(this, kUpdateProcessName, DUI::kStyleDialogPopup, DUI::kExStyleToolWindow,
                                 DUI::Rect{0, 0, kUpdateProcessWidth, kUpdateProcessHeight}))
        return;
    update_process_->CenterWindow();
    update_process_->ShowModal();
    CancelUpdateDownload();
}

// The user closed a download dialog: the check or download still running ends now. A firmware
// transfer that has started does not look at the flag and runs to its end.
void DeviceMainDlg::CancelUpdateDownload() {
    // With no updates object there is nothing to cancel.
    if (WorkerUpdates* updates = engine_->updates()) updates->cancel_flag().Cancel();
}

void DeviceMainDlg::ShowDownloadFailed(const std::string& text) {
    // The failure goes to whichever download dialog is open, with the close tooltip's text for its
    // button.
    Post([this, text] {
        const std::string close = Text(text::kCloseTooltip);
        if (update_process_) update_process_->ShowFailure(text, close);
        if (update_tip_) update_tip_->ShowFailure(text, close);
    });
}

// Same pattern as the program dialog: replace, show modally, then raise the cancel flag when it
// closes.
void DeviceMainDlg::ShowFirmwareUpdateDialog() {
    if (update_tip_) update_tip_->DestroyWindow();
    update_tip_ = std::make_unique<UpdateTipDlg>([this](int number) { return Text(number); });
    if (!update_tip_->Create(this, kUpdateTipName, DUI::kStyleDialogPopup, DUI::kExStyleToolWindow,
                             DUI::Rect{0, 0, kUpdateTipWidth, kUpdateTipHeight}))
        return;
    update_tip_->CenterWindow();
    update_tip_->ShowModal();
    CancelUpdateDownload();
}

// True only while a key capture exists and is recording.
bool DeviceMainDlg::HoldsNavigationKeys() const {
    return key_capture_ && key_capture_->Mode() == KeyCapture::kModeRecord;
}

}  // namespace tarnwick::ui
