// DeviceMainDlg: the program's main window. It owns the engine (catalogue, store, device
// manager, DeviceWorker), the tray icon, the frame controls, the six page containers, the
// program settings panel and the transient dialogs (DPI tip, save tip, update progress).
//
// Thread rules: every MDialog handler runs on the window thread. The DeviceView and UpdateView
// calls come from the device worker; each is handed to the window thread through Facette's
// ordered channel and applied there in call order (dropped once the window is gone).
#pragma once

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/language_choice.h"
#include "base/variant.h"
#include "catalog/device_description.h"
#include "device/hid_device_manager.h"
#include "device/worker/device_view.h"
#include "facette/m_dialog.h"
#include "ui/engine_simulation.h"
#include "ui/pages/page.h"
#include "ui/pages/page_set.h"
#include "ui/save_wait_dlg.h"
#include "update/update_view.h"

namespace tarnwick {
class AppRegistry;
namespace sim {
struct SimMouseConfig;
}  // namespace sim
}  // namespace tarnwick

namespace tarnwick::ui {

class DPIMsgDlg;
class ProfileActions;
class KeyCapture;
class EngineHost;
class TrayIcon;
class UpdateProcessDlg;
class UpdateTipDlg;

inline constexpr char kInterfaceFont[] = "Open Sans Semibold";

struct MainWindowOptions {
    Variant variant = Variant::A;
    std::filesystem::path program_folder;
    std::string app_name;
    LanguageSet languages;
    int lcid = kLcidEnglish;
    std::filesystem::path user_data_folder;
    AppRegistry* registry = nullptr;
    bool simulate = false;
    int simulate_type = 0;  // model of the simulated mouse (0: the first)
    // Adjusts the simulated mouse before it is made (tests: sensor, rate capability).
    std::function<void(sim::SimMouseConfig&)> simulate_config;
    // Makes the simulated devices (ui/simulated_devices.h); without it `simulate` does nothing.
    SimulationFactory simulation;
    // The autorun entry and the program it starts.
    std::filesystem::path autostart_file;
    std::filesystem::path executable;
    // Ends the run with an exit code: 0 from the tray menu, the close button and message 1691,
    // 1 when the window itself was closed. Default: leave every event loop with that code.
    std::function<void(int code)> end_process;
    // Whether a system tray exists (default: asks Qt).
    std::function<bool()> tray_available;
    // Timers of the save tip (default: the dialog's own).
    TipTimers save_tip_timers;
    // Whether the update tasks are installed (they check the update server).
    bool check_updates = true;
    // Whether OnInitDialog starts the worker thread (tests may run it later).
    bool start_worker = true;
    // The key capture of the key fields and the recorder (tests pass their own).
    std::function<std::unique_ptr<KeyCapture>()> key_capture;
};

class DeviceMainDlg final : public DUI::MDialog, public DeviceView, public UpdateOfferHost {
  public:
    explicit DeviceMainDlg(MainWindowOptions options);
    ~DeviceMainDlg() override;

    // Creates the window (1300 x 788, centred) and, unless `hidden`, shows it.
    bool CreateMainWindow(bool hidden);

    // MDialog handlers.
    intptr_t OnWindowMessage(uint32_t message, uintptr_t wparam, intptr_t lparam) override;
    void OnInitDialog() override;
    void InitUI() override;
    void UISize() override;
    bool OnMessage(int id, int code, std::intptr_t value) override;
    int OnNcActivate(bool /*active*/) override { return 0; }
    // A recording takes Tab and Escape as keys: the focus stays on its button.
    bool HoldsNavigationKeys() const override;
    void OnTimer(int /*id*/) override {}
    void CloseDialog() override;

    // Shows or restarts the save tip (variant A only when the model asks for it).
    void ShowSaveTip();
    // The settings panel's language choice: current language, "LCID", font, texts.
    void ChangeLanguage(int lcid);
    // Sets every text of the window from the current language.
    void ApplyTexts();
    // Brings the window forward (tray click, second start).
    void Restore();
    // The close button's decision.
    void OnCloseButton();

    std::string Text(int number) const;
    int lcid() const { return lcid_; }
    EngineHost& engine() { return *engine_; }
    SaveWaitDlg* save_tip() { return save_tip_.get(); }
    // The DPI tip window, made the first time it is needed (null before the window exists).
    DPIMsgDlg* dpi_tip();
    UpdateProcessDlg* update_process() { return update_process_.get(); }
    TrayIcon* tray() { return tray_.get(); }
    int current_tab_item() const { return current_item_; }
    bool settings_open() const;
    double vertical_scale() const { return vertical_scale_; }
    bool save_tips_enabled() const { return show_save_tips_; }
    bool lighting_enabled() const { return lighting_; }
    Variant variant() const { return options_.variant; }
    const std::filesystem::path& program_folder() const { return options_.program_folder; }
    const std::string& font_name() const { return font_name_; }
    // The key capture; null where none could be made.
    KeyCapture* key_capture() const { return key_capture_.get(); }
    // The window thread's copy of the selected model's description (empty before the first load).
    const DeviceDescription& description() const { return *description_; }
    // The profile button, its pop-up list and the profile files.
    ProfileActions& profiles() { return *profiles_; }
    // The page of type T, made now if it was not yet (pages are made when first needed); null
    // when no page is a T. An interface (MacroSelector) finds only a page already made.
    template <class T>
    T* FindPage() const {
        return pages_ ? pages_->Find<T>() : nullptr;
    }
    // Makes every page that is not made yet (checks that look at every page).
    void CreateAllPages();
    // How many pages are made (the others wait until first needed).
    int created_page_count() const { return pages_ ? pages_->made_count() : 0; }

    // DeviceView.
    void RefreshPage(DevicePage page) override;
    void DescriptionLoaded(const DescriptionLoad& found) override;
    void SetProfileTitle(const std::string& name) override;
    void ShowBattery(int first, int second) override;
    void ShowDeviceListBattery(int device_type, int first, int second) override;
    void SetStatusLabel(const std::string& text) override;
    void SetAllDeviceState(int state) override;
    void SetDeviceState(int device_type, int mode, int online_state) override;
    void SetDeviceVersion(int device_type, int release_number) override;
    void SetSelectDevice(int device_type) override;
    void ShowNoDevice() override;
    void ShowNoAccess(const std::vector<RefusedInterface>& refused) override;
    void ShowDeviceList() override;
    void ShowDeviceViews() override;
    void CloseTransientWindows() override;
    void StopMacroRecording() override;
    void SetDpiLimits(const SensorLimits& limits) override;
    void SetHighestRateIndex(int index) override;
    void SelectStageCount(int count) override;
    void SelectStage(int stage, int dpi) override;
    void ShowDpiStages(const DpiStageDisplay& stages) override;
    void ShowDpiTip(int dpi) override;
    void SelectReportRate(int rate_code) override;
    void ShowVersions(const VersionDisplay& versions) override;
    void MacroTooLong(int button_index, int entries) override;
    void ShowStoreProblem(StoreHealth health, const std::string& path) override;
    // UpdateView.
    void SetProgramUpdateLabel(const std::string& text) override;
    void ShowDownloadFailed(const std::string& text) override;
    void EnableProgramUpdateButton(bool enabled) override;
    void SetFirmwareUpdateLabel(const std::string& text) override;
    void EnableFirmwareUpdateButton(bool enabled) override;
    void ShowCheckResult(update::OfferKind kind, update::CheckResult result) override;
    void PostUpdateOffer(update::OfferKind kind) override;
    void PostDownloadProgress(int percent) override;
    void ShowFirmwareStep(const std::string& text, int percent) override;
    void EndFirmwareDialog() override;
    void EndProgramForInstaller() override;
    // UpdateOfferHost (window thread, while answering message 1692).
    bool AskToUpdate(const std::string& caption, const std::string& text) override;
    void QueueProgramDownload() override;
    void QueueFirmwareDownload() override;
    void ShowProgramDownloadDialog() override;
    void ShowFirmwareUpdateDialog() override;

  private:
    void CancelUpdateDownload();
    // Runs `apply` on the window thread after every call posted before it.
    void Post(std::function<void()> apply);
    void EndProcess(int code);
    void CreateFrame();
    void CreatePages();
    // Readies a page just made: controls, their font, texts, layout.
    void PreparePage(Page& page);
    // Makes the page of the tab at `position` before it shows.
    void MakeTabPage(int position);
    void CreateSettingsPanel();
    void LayoutFrame(int w, int h);
    void LayoutHome(int w, int h);
    void LayoutSettingsPanel(int w, int h);
    void FillLanguageList();
    void InitSettingsPanel();
    void OnTabChosen(int position);
    void OpenSettingsPanel();
    void CloseSettingsPanel();
    void ShowSystemButtons();
    void SelectHome();
    void SetShown(std::initializer_list<int> ids, bool shown);
    void OnDeviceClicked();
    void TellModelListUnreadable();
    void OnAutorunClicked(bool checked);
    void RestoreDefaults();
    void ShowTrayMenu();
    void OpenAddress(const std::string& address);
    void ApplyWindowState(const std::function<void()>& change);
    // The no-device panel's text: the access message while `no_access_` lists refused mice.
    void ShowNoDeviceText();

    MainWindowOptions options_;
    std::atomic<int> lcid_;
    std::string font_name_ = kInterfaceFont;
    std::string heading_font_name_ = kInterfaceFont;
    std::unique_ptr<EngineHost> engine_;
    std::unique_ptr<TrayIcon> tray_;
    std::unique_ptr<DPIMsgDlg> dpi_tip_;
    std::unique_ptr<SaveWaitDlg> save_tip_;
    std::unique_ptr<UpdateProcessDlg> update_process_;
    std::unique_ptr<UpdateTipDlg> update_tip_;
    std::unique_ptr<KeyCapture> key_capture_;
    std::unique_ptr<ProfileActions> profiles_;
    std::unique_ptr<PageSet> pages_;
    std::shared_ptr<bool> alive_;
    std::shared_ptr<const DeviceDescription> description_;
    int current_item_ = 1;
    int last_tab_ = 1;
    double vertical_scale_ = 1.0;
    bool show_save_tips_ = true;
    bool lighting_ = true;
    std::string picture_;
    std::string profile_title_;
    bool ending_ = false;
    int state_text_ = 0;                       // text number shown by the state label, 0 when not one of ours
    std::vector<RefusedInterface> no_access_;  // mice present but not openable, while shown
};

}  // namespace tarnwick::ui
