#include "cli/session.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "app/app_registry.h"
#include "app/text_ids.h"
#include "base/diag_log.h"
#include "cli/catalog_access.h"
#include "cli/sim_state_file.h"
#include "device/hid_device_manager.h"
#include "device/system_hid_backend.h"
#include "device/worker/catalog_match.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "device/worker/update_task_handler.h"
#include "sim/sim_backend.h"

namespace tarnwick::cli {
namespace {

// Busy replies beyond the transport's read attempts, so the exchange gives up.
constexpr int kSimBusyReplies = kReplyReadAttempts + 10;

std::filesystem::path BuildTreeProgramFolder() {
#ifdef TARNWICK_CLI_BUILD_DATA
    return TARNWICK_CLI_BUILD_DATA;
#else
    return {};
#endif
}

bool HasConfig(const std::filesystem::path& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_regular_file(folder / "config.xml", error);
}

}  // namespace

Session::Session(const CliOptions& options) : options_(options), view_(options.verbose) {}

Session::~Session() {
    worker_.reset();
    manager_.reset();
    SetDiagLogSink({});
}

CommandResult Session::ChooseProgramFolder(std::filesystem::path& folder) const {
    if (!options_.data_folder.empty()) {
        folder = options_.data_folder;
        if (HasConfig(folder)) return Success();
        return UsageError("--data " + folder.string() + ": no config.xml in that folder");
    }
    folder = ResolveProgramFolder({});
    if (HasConfig(folder)) return Success();
    folder = BuildTreeProgramFolder();
    if (HasConfig(folder)) return Success();
    return Failure(ExitStatus::kNoDevice,
                   "no config.xml beside the program or in the build tree; give --data DIR");
}

CommandResult Session::Prepare() {
    std::filesystem::path folder;
    if (CommandResult chosen = ChooseProgramFolder(folder); !chosen.ok()) return chosen;

    // The engine logs every failed exchange; the tool keeps the lines of the task being run.
    SetDiagLogSink([this](int level, const std::string& message) {
        if (options_.verbose) std::fprintf(stderr, "log %d: %s\n", level, message.c_str());
        if (level >= kLogError) task_errors_.push_back(message);
    });

    StartupOptions startup_options;
    startup_options.variant = options_.variant;
    startup_options.program_folder = folder;
    startup_ = PrepareStartup(startup_options);
    texts_ = std::make_unique<LanguageTable>(startup_.program_folder, startup_.lcid);
    catalog_ = LoadCatalog(startup_.program_folder);
    if (Models(*catalog_).empty())
        return Failure(ExitStatus::kNoDevice,
                       "config.xml in " + folder.string() + " lists no supported model");

    store_.SetDataFolder(startup_.user_data_folder.string() + "/");
    store_.SetVariant(options_.variant);

    std::shared_ptr<HidBackend> backend;
    CreateBackend(backend);
    if (!options_.sim_state.empty() && sim_ && std::filesystem::exists(options_.sim_state)) {
        sim::SimMouseState state = sim_->MouseState(sim_mouse_).value_or(sim::SimMouseState{});
        std::string error;
        if (!LoadSimState(options_.sim_state, state, error)) return UsageError("--sim-state: " + error);
        sim_->SetMouseState(sim_mouse_, state);
    }
    log_ = std::make_shared<ExchangeLog>();
    manager_ = std::make_unique<HidDeviceManager>(std::make_shared<ObservingBackend>(backend, log_));

    const LanguageTable* texts = texts_.get();
    WorkerParts parts{*manager_,
                      store_,
                      *catalog_,
                      description_,
                      view_,
                      *startup_.registry,
                      [texts](int number) { return texts->Text(number); },
                      startup_.program_folder,
                      options_.variant};
    worker_ = std::make_unique<DeviceWorker>(std::move(parts));
    return Success();
}

void Session::CreateBackend(std::shared_ptr<HidBackend>& backend) {
    if (options_.simulate == SimulateMode::kOff) {
        backend = MakeSystemHidBackend();
        return;
    }
    // One mouse of the catalogue's first model, by cable or behind its receiver.
    const ModelSummary first = Models(*catalog_).front();
    sim_ = std::make_shared<sim::SimBackend>();
    sim::SimMouseConfig config;
    config.model_code = first.dev_id;
    sim_mouse_ = sim_->CreateMouse(config);
    const bool link_up = options_.sim_fault != SimFault::kLinkDown;
    sim_device_ = options_.simulate == SimulateMode::kReceiver ? sim_->PlugReceiver(sim_mouse_, link_up)
                                                               : sim_->PlugCable(sim_mouse_);
    backend = sim_;
}

void Session::ArmSimFault() {
    if (!sim_) return;
    switch (options_.sim_fault) {
        case SimFault::kIgnore:
            sim_->InjectIgnoredCommands(sim_device_, 1);
            break;
        case SimFault::kBusy:
            sim_->InjectBusyReplies(sim_device_, kSimBusyReplies, 1);
            break;
        case SimFault::kNone:
        case SimFault::kLinkDown:
            break;
    }
}

CommandResult Session::OpenModelStore() {
    int type = options_.device_type.value_or(startup_.registry->ReadDeviceType());
    if (!FindModel(*catalog_, type)) {
        if (options_.device_type)
            return UsageError("--device " + std::to_string(type) + " is not a supported model");
        type = Models(*catalog_).front().device_type;
    }
    device_type_ = type;
    const DescriptionLoad found =
        description_.Load(*catalog_, type, startup_.program_folder, store_, options_.variant);
    if (!found.store_opened || !store_.IsOpen())
        return Failure(ExitStatus::kNoDevice,
                       "cannot open the settings database of device type " + std::to_string(type));
    std::vector<ProfileRecord> profiles;
    if (store_.ListProfiles(profiles) < 1) {
        return Failure(ExitStatus::kNoDevice,
                       "no profiles are stored for " + FindModel(*catalog_, type)->name +
                           " yet; connect the mouse and run `tarnwick-cli read` first");
    }
    store_profile_ = store_.GetActiveProfile();
    if (store_profile_ < 1) store_profile_ = profiles.front().profile;
    return Success();
}

CommandResult Session::ConnectDevice(const std::string& command) {
    if (options_.device_type) {
        if (!FindModel(*catalog_, *options_.device_type))
            return UsageError("--device " + std::to_string(*options_.device_type) +
                              " is not a supported model");
        // A model that is not present is refused before anything is read or set up.
        const std::vector<FoundDevice> found = Discover();
        const bool present = std::any_of(found.begin(), found.end(), [this](const FoundDevice& device) {
            return device.device_type == *options_.device_type;
        });
        if (!present)
            return Failure(
                ExitStatus::kNoDevice,
                command + ": device type " + std::to_string(*options_.device_type) + " is not present");
        startup_.registry->WriteInt(kRegDeviceType, *options_.device_type);
    }
    log_->Clear();
    task_errors_.clear();
    worker_->RunTask(task::kStartRead);
    WorkerState& state = worker_->context().state;
    if (!manager_->CurrentChannel() || !state.device_present)
        return Failure(ExitStatus::kNoDevice, command + ": no supported device is present");
    device_type_ = state.selected_type;
    if (options_.device_type && device_type_ != *options_.device_type)
        return Failure(ExitStatus::kNoDevice, command + ": device type " +
                                                  std::to_string(*options_.device_type) + " is not present");
    if (state.link_state == 0)
        return Failure(ExitStatus::kDeviceFailed, command + ": the receiver reports its mouse not connected");
    const std::vector<std::string> errors = task_errors_;
    if (CommandResult checked = CheckExchanges(command, errors); !checked.ok()) return checked;
    connected_ = true;
    ArmSimFault();
    return Success();
}

CommandResult Session::CheckExchanges(const std::string& command, const std::vector<std::string>& errors) {
    for (const ExchangeRecord& record : log_->Records()) {
        if (!record.accepted())
            return Failure(ExitStatus::kDeviceFailed, command + ": " + DescribeFailure(record));
    }
    if (!errors.empty()) return Failure(ExitStatus::kDeviceFailed, command + ": " + errors.front());
    return Success();
}

CommandResult Session::RunTask(int task, const std::string& command) {
    log_->Clear();
    task_errors_.clear();
    worker_->RunTask(task);
    const std::vector<std::string> errors = task_errors_;
    return CheckExchanges(command, errors);
}

CommandResult Session::RunQueued(const std::string& command) {
    log_->Clear();
    task_errors_.clear();
    worker_->RunUntilIdle();
    const std::vector<std::string> errors = task_errors_;
    return CheckExchanges(command, errors);
}

CommandResult Session::Finish() {
    if (options_.sim_state.empty() || !sim_) return Success();
    std::string error;
    const std::optional<sim::SimMouseState> state = sim_->MouseState(sim_mouse_);
    if (!state || !SaveSimState(options_.sim_state, *state, error))
        return Failure(ExitStatus::kUsage, "--sim-state: " + error);
    // A firmware image the endpoint took whole goes beside the state file.
    const sim::SimFirmwareState firmware = sim_->Firmware(sim_device_);
    if (firmware.Clean()) {
        std::ofstream image(options_.sim_state.string() + ".firmware", std::ios::binary | std::ios::trunc);
        image.write(reinterpret_cast<const char*>(firmware.image.data()),
                    static_cast<std::streamsize>(firmware.image.size()));
    }
    return Success();
}

std::vector<Session::FoundDevice> Session::Discover() {
    RegisterCatalogIdentities(*catalog_, *manager_);
    manager_->CloseAll();
    manager_->Enumerate();
    manager_->SetOpen(true);
    manager_->SetCurrentType(kNoDeviceType);
    std::vector<FoundDevice> found;
    for (const HidChannel& channel : manager_->ListChannels()) {
        if (channel.device_type <= kNoDeviceType) continue;
        found.push_back({channel.device_type, channel.mode, channel.online_state, channel.identity,
                         channel.release_number, channel.product});
    }
    return found;
}

ProfileId Session::ActiveProfile() const {
    if (connected_) return worker_->context().state.active_profile;
    return store_profile_;
}

int Session::SensorCode() const {
    return worker_->context().state.sensor_code;
}

int Session::HighestRateIndex() const {
    return worker_->context().state.highest_rate_index;
}

void Session::SetUpdateHandler(std::unique_ptr<UpdateTaskHandler> handler) {
    updates_ = std::move(handler);
    worker_->context().parts.updates = updates_.get();
}

}  // namespace tarnwick::cli
