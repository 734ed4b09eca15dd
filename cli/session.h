// Session: one tarnwick-cli run on the Engine the main window uses too: start-up (program
// folder, language, per-user folders, registry), then the engine on the system's HID or the
// simulator, with the CliView and a DeviceWorker that the tool runs on its own thread (RunTask /
// RunUntilIdle). Commands change the store first and then run the matching task; Session
// reports a task whose exchanges the mouse refused or left unanswered, from the worker's
// exchange results.
//
// Thread rules: one thread (the tool's); the worker is never started as a thread.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/language_table.h"
#include "app/startup.h"
#include "catalog/device_description.h"
#include "cli/cli_options.h"
#include "cli/cli_status.h"
#include "cli/cli_view.h"
#include "device/exchange_result.h"
#include "device/worker/engine.h"
#include "store/config_store.h"
#include "store/profile_record.h"

namespace tarnwick {
class DeviceCatalog;
class DeviceWorker;
class HidDeviceManager;
class UpdateTaskHandler;
class WorkerUpdates;
namespace sim {
class SimBackend;
}
}  // namespace tarnwick

namespace tarnwick::cli {

class Session {
  public:
    explicit Session(const CliOptions& options);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Start-up: folders, language, catalogue, store folder, backend, manager, worker.
    CommandResult Prepare();

    // Store-only commands: the model of --device, else of the last selected device, else the
    // catalogue's first model; its database opened and its active profile known. No device
    // traffic.
    CommandResult OpenModelStore();

    // Device commands: select the device and run the initial read (task 1), as the main window
    // does at start. Exit 3 when no supported device (or not the one asked for) is present.
    CommandResult ConnectDevice(const std::string& command);

    // Carries out one task now; a refused or unanswered exchange gives exit 1 naming `command`.
    CommandResult RunTask(int task, const std::string& command);
    // Carries out every queued task in order, with the same check.
    CommandResult RunQueued(const std::string& command);

    // Exit status 5 with the reason when the settings store failed during the run (could not be
    // opened or written, or another process held it past the wait); success otherwise.
    CommandResult StoreProblem() const;

    // Saves the simulated mouse's state (--sim-state); called once at the end of a run.
    CommandResult Finish();

    // Connected devices as discovery sees them (for `devices`): enumerates, no state read.
    struct FoundDevice {
        int device_type = 0;
        int mode = 0;
        int online_state = 0;
        std::string identity;
        int release_number = 0;
        std::string product;
    };
    std::vector<FoundDevice> Discover();
    // After a discovery found nothing usable: exit 6 with the access message (model, device
    // node, why, the commands that install the udev rules) when a supported mouse refused to
    // open, else exit 3 with "<command>: <message>".
    CommandResult NotPresent(const std::string& command, const std::string& message) const;

    const CliOptions& options() const { return options_; }
    Variant variant() const { return options_.variant; }
    const LanguageTable& texts() const { return *texts_; }
    std::string Text(int number) const { return texts_->Text(number); }
    const DeviceCatalog& catalog() const { return engine_->catalog(); }
    ConfigStore& store() { return engine_->store(); }
    DeviceDescription& description() { return engine_->description(); }
    DeviceWorker& worker() { return engine_->worker(); }
    HidDeviceManager& manager() { return engine_->manager(); }
    CliView& view() { return view_; }
    const StartupContext& startup() const { return startup_; }
    int device_type() const { return device_type_; }
    ProfileId ActiveProfile() const;
    // The worker's sensor code and highest-rate indicator from the last state read.
    int SensorCode() const;
    int HighestRateIndex() const;
    // Installs the update tasks on the worker (only the update commands use the network).
    WorkerUpdates& InstallUpdates();
    void SetUpdateHandler(std::unique_ptr<UpdateTaskHandler> handler);

  private:
    // An exchange the mouse did not accept, as the worker reported it.
    struct FailedExchange {
        std::uint8_t command = 0;
        ExchangeResult result;
    };

    CommandResult ChooseProgramFolder(std::filesystem::path& folder) const;
    // The simulated devices for --simulate; null (the system's HID) without it.
    std::shared_ptr<class HidBackend> CreateSimulator(const DeviceCatalog& catalog);
    void ArmSimFault();
    void ClearTaskRecords();
    CommandResult CheckExchanges(const std::string& command, const std::vector<std::string>& errors);

    CliOptions options_;
    StartupContext startup_;
    std::unique_ptr<LanguageTable> texts_;
    CliView view_;
    std::shared_ptr<sim::SimBackend> sim_;
    int sim_mouse_ = -1;
    int sim_device_ = -1;
    std::unique_ptr<Engine> engine_;
    std::vector<FailedExchange> failed_exchanges_;  // of the task being run
    int device_type_ = 0;
    ProfileId store_profile_ = kNoProfile;  // the active profile of a store-only run
    bool connected_ = false;
    std::vector<std::string> task_errors_;  // level-2 log lines of the task being run
};

}  // namespace tarnwick::cli
