/*
 * Session drives one command-line run against the engine. Prepare picks the program folder, loads
 * the catalogue, optionally builds a simulated mouse and creates the Engine. After that,
 * OpenModelStore (settings only) or ConnectDevice (a live mouse) readies state, RunTask or
 * RunQueued run worker work, and Finish saves the simulator state. Two collectors feed error
 * reports: a diagnostic log sink that keeps error-level lines, and the worker's exchange observer
 * that keeps exchanges that were not accepted. ClearTaskRecords empties both before each task, so
 * CheckExchanges judges only that task.
 */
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
#include "device/worker/catalog_match.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "device/worker/update_task_handler.h"
#include "device/worker/worker_updates.h"
#include "features/access/access_message.h"
#include "sim/sim_backend.h"

namespace tarnwick::cli {
namespace {

// Busy replies beyond the transport's read attempts, so the exchange gives up.
constexpr int kSimBusyReplies = kReplyReadAttempts + 10;

// When TARNWICK_CLI_BUILD_DATA is not defined at build time, this returns an empty path. HasConfig
// rejects an empty path, so the folder search ends in the error message.
std::filesystem::path BuildTreeProgramFolder() {
#ifdef TARNWICK_CLI_BUILD_DATA
    return TARNWICK_CLI_BUILD_DATA;
#else
    return {};
#endif
}

// The error_code overload makes an unreadable folder count as having no config instead of
// throwing.
bool HasConfig(const std::filesystem::path& folder) {
    std::error_code error;
    return !folder.empty() && std::filesystem::is_regular_file(folder / "config.xml", error);
}

std::string CommandCodeText(std::uint8_t command) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", command);
    return text;
}

// A readable line for an exchange the mouse did not accept: "the mouse did not answer command
// 0x03" or "the mouse refused command 0x03 (reply status 0x04)".
std::string DescribeFailure(std::uint8_t command, const ExchangeResult& result) {
    const std::string code = CommandCodeText(command);
    const std::string reason = result.system_error.empty() ? "" : " (" + result.system_error + ")";
    switch (result.status) {
        case ExchangeStatus::Refused:
            // The mouse's status numbers have no documented meanings beyond 0 (accepted): show
            // the number.
            return "the mouse refused command " + code + " (reply status " +
                   CommandCodeText(result.device_status) + ")";
        case ExchangeStatus::NoAnswer:
            return "the mouse did not answer command " + code + reason;
        case ExchangeStatus::WriteFailed:
            return "command " + code + " could not be sent to the mouse" + reason;
        case ExchangeStatus::NoChannel:
        case ExchangeStatus::Answered:
            break;
    }
    return "no mouse to send command " + code + " to";
}

}  // namespace

Session::Session(const CliOptions& options) : options_(options), view_(options.verbose) {}

// The engine is destroyed while the sink, which captures this, is still installed. The sink is
// cleared afterwards so that no later log line calls into a destroyed Session.
Session::~Session() {
    engine_.reset();
    SetDiagLogSink({});
}

// Search order: an explicit --data folder, which must hold config.xml or the result is a usage
// error; then the folder ResolveProgramFolder gives; then the build-tree folder.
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
    CatalogLoad load =
        LoadDeviceCatalog(startup_.program_folder, SkinFolder(startup_.program_folder, "default"));
    if (!load.ok()) return Failure(ExitStatus::kNoDevice, load.error);

    EngineConfig config;
    config.variant = options_.variant;
    config.program_folder = startup_.program_folder;
    config.user_data_folder = startup_.user_data_folder;
    config.registry = startup_.registry.get();
    const LanguageTable* texts = texts_.get();
    // The lambda holds a raw pointer to the table owned by texts_, which lives as long as the
    // Session.
    config.texts = [texts](int number) { return texts->Text(number); };
    // CreateSimulator also sets sim_, sim_mouse_ and sim_device_, so the state-file check below
    // must come after it. When simulation is off it returns null and sets none of them.
    config.backend = CreateSimulator(load.catalog);
    // The state file is applied only when it is given, a simulator exists and the file is already
    // there. LoadSimState starts from the mouse's current state, or from a default state when
    // there is none.
    if (!options_.sim_state.empty() && sim_ && std::filesystem::exists(options_.sim_state)) {
        sim::SimMouseState state = sim_->MouseState(sim_mouse_).value_or(sim::SimMouseState{});
        std::string error;
        if (!LoadSimState(options_.sim_state, state, error)) return UsageError("--sim-state: " + error);
        sim_->SetMouseState(sim_mouse_, state);
    }
    engine_ = std::make_unique<Engine>(std::move(config), std::move(load.catalog), view_);
    // The worker tells every exchange's result; the tool keeps those the mouse did not accept.
    engine_->worker().context().exchange_observer = [this](std::uint8_t command,
                                                           const ExchangeResult& result) {
        if (!result.ok()) failed_exchanges_.push_back({command, result});
    };
    return Success();
}

std::shared_ptr<HidBackend> Session::CreateSimulator(const DeviceCatalog& catalog) {
    // The simulated mouse takes the model code of the catalogue's first model.
    if (options_.simulate == SimulateMode::kOff) return nullptr;
    // One mouse of the catalogue's first model, by cable or behind its receiver.
    const ModelSummary first = Models(catalog).front();
    sim_ = std::make_shared<sim::SimBackend>();
    sim::SimMouseConfig config;
    config.model_code = first.dev_id;
    sim_mouse_ = sim_->CreateMouse(config);
    // kLinkDown plugs in the receiver with its link down, and kDenied and kHeld make opening the
    // device fail with a permission or busy error.
    const bool link_up = options_.sim_fault != SimFault::kLinkDown;
    sim_device_ = options_.simulate == SimulateMode::kReceiver ? sim_->PlugReceiver(sim_mouse_, link_up)
                                                               : sim_->PlugCable(sim_mouse_);
    if (options_.sim_fault == SimFault::kDenied)
        sim_->RefuseOpen(sim_device_, HidOpenError::kPermissionDenied);
    if (options_.sim_fault == SimFault::kHeld) sim_->RefuseOpen(sim_device_, HidOpenError::kBusy);
    return sim_;
}

// ConnectDevice calls this only after its startup read has passed, so the injected fault hits a
// later command and not the connection itself.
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
        case SimFault::kDenied:
        case SimFault::kHeld:
            break;
    }
}

CommandResult Session::OpenModelStore() {
    // The device type comes from --device, or else from the registry. An unsupported --device
    // value is a usage error, while an unsupported registry value quietly falls back to the first
    // model.
    int type = options_.device_type.value_or(startup_.registry->ReadDeviceType());
    if (!FindModel(catalog(), type)) {
        if (options_.device_type)
            return UsageError("--device " + std::to_string(type) + " is not a supported model");
        type = Models(catalog()).front().device_type;
    }
    device_type_ = type;
    const DescriptionLoad found =
        description().Load(catalog(), type, startup_.program_folder, store(), options_.variant);
    if (CommandResult problem = StoreProblem(); !problem.ok()) return problem;
    if (!found.store_opened || !engine_->store().IsOpen())
        return Failure(ExitStatus::kNoDevice,
                       "cannot open the settings database of device type " + std::to_string(type));
    std::vector<ProfileRecord> profiles;
    // A count below 1 means the store holds no profiles yet.
    if (engine_->store().ListProfiles(profiles) < 1) {
        return Failure(ExitStatus::kNoDevice,
                       "no profiles are stored for " + FindModel(catalog(), type)->name +
                           " yet; connect the mouse and run `tarnwick-cli read` first");
    }
    store_profile_ = engine_->store().GetActiveProfile();
    // An active profile below 1 counts as none, so the first listed profile is used.
    if (store_profile_ < 1) store_profile_ = profiles.front().profile;
    return Success();
}

CommandResult Session::ConnectDevice(const std::string& command) {
    // With --device, the type is checked against the catalogue and against the devices present
    // before it is written to the registry, so the registry only receives a type that was found.
    if (options_.device_type) {
        if (!FindModel(catalog(), *options_.device_type))
            return UsageError("--device " + std::to_string(*options_.device_type) +
                              " is not a supported model");
        // A model that is not present is refused before anything is read or set up.
        const std::vector<FoundDevice> found = Discover();
        const bool present = std::any_of(found.begin(), found.end(), [this](const FoundDevice& device) {
            return device.device_type == *options_.device_type;
        });
        if (!present)
            return NotPresent(command,
                              "device type " + std::to_string(*options_.device_type) + " is not present");
        startup_.registry->WriteInt(kRegDeviceType, *options_.device_type);
    }
    ClearTaskRecords();
    // After the startup read, a current channel and device_present must both be set before the
    // worker state is trusted.
    engine_->worker().RunTask(task::kStartRead);
    WorkerState& state = engine_->worker().context().state;
    if (!engine_->manager().CurrentChannel() || !state.device_present)
        return NotPresent(command, "no supported device is present");
    device_type_ = state.selected_type;
    // The worker may select a different type than the one asked for; that case is refused.
    if (options_.device_type && device_type_ != *options_.device_type)
        return Failure(ExitStatus::kNoDevice, command + ": device type " +
                                                  std::to_string(*options_.device_type) + " is not present");
    // Sends no further command while the receiver reports its mouse as not connected.
    if (state.link_state == 0)
        return Failure(ExitStatus::kDeviceFailed, command + ": the receiver reports its mouse not connected");
    const std::vector<std::string> errors = task_errors_;
    if (CommandResult checked = CheckExchanges(command, errors); !checked.ok()) return checked;
    connected_ = true;
    ArmSimFault();
    return Success();
}

void Session::ClearTaskRecords() {
    failed_exchanges_.clear();
    task_errors_.clear();
}

// A failed exchange takes precedence over logged lines, and only the first of either kind is
// reported.
CommandResult Session::CheckExchanges(const std::string& command, const std::vector<std::string>& errors) {
    if (!failed_exchanges_.empty()) {
        const FailedExchange& first = failed_exchanges_.front();
        return Failure(ExitStatus::kDeviceFailed,
                       command + ": " + DescribeFailure(first.command, first.result));
    }
    if (!errors.empty()) return Failure(ExitStatus::kDeviceFailed, command + ": " + errors.front());
    return Success();
}

CommandResult Session::RunTask(int task, const std::string& command) {
    ClearTaskRecords();
    engine_->worker().RunTask(task);
    const std::vector<std::string> errors = task_errors_;
    return CheckExchanges(command, errors);
}

CommandResult Session::RunQueued(const std::string& command) {
    ClearTaskRecords();
    engine_->worker().RunUntilIdle();
    const std::vector<std::string> errors = task_errors_;
    return CheckExchanges(command, errors);
}

CommandResult Session::StoreProblem() const {
    // Before Prepare has created the engine there is no store to report on.
    if (!engine_) return Success();
    switch (engine_->store().Health()) {
        case StoreHealth::kOk:
            return Success();
        case StoreHealth::kBusy:
            return Failure(ExitStatus::kStoreFailed, "the settings store is busy: another program holds " +
                                                         engine_->store().Path() +
                                                         "; nothing was stored, try again");
        case StoreHealth::kUnavailable:
            break;
    }
    return Failure(ExitStatus::kStoreFailed, "the settings store cannot be used (" +
                                                 engine_->store().HealthReason() +
                                                 "): " + engine_->store().Path());
}

CommandResult Session::Finish() {
    // There is nothing to save without both a state file and a simulator.
    if (options_.sim_state.empty() || !sim_) return Success();
    std::string error;
    const std::optional<sim::SimMouseState> state = sim_->MouseState(sim_mouse_);
    if (!state || !SaveSimState(options_.sim_state, *state, error))
        return Failure(ExitStatus::kUsage, "--sim-state: " + error);
    // A firmware image the endpoint took whole goes beside the state file.
    const sim::SimFirmwareState firmware = sim_->Firmware(sim_device_);
    // The image is written to the state path plus ".firmware", replacing any earlier file.
    if (firmware.Clean()) {
        std::ofstream image(options_.sim_state.string() + ".firmware", std::ios::binary | std::ios::trunc);
        image.write(reinterpret_cast<const char*>(firmware.image.data()),
                    static_cast<std::streamsize>(firmware.image.size()));
    }
    return Success();
}

CommandResult Session::NotPresent(const std::string& command, const std::string& message) const {
    // When the manager refused to open some interface, the failure is reported as an access
    // problem (kNoAccess) with the access message, instead of kNoDevice.
    const std::vector<RefusedInterface> refused = engine_->manager().RefusedInterfaces();
    if (refused.empty()) return Failure(ExitStatus::kNoDevice, command + ": " + message);
    const LanguageTable* texts = texts_.get();
    return Failure(ExitStatus::kNoAccess,
                   command + ": " +
                       AccessMessage(refused, catalog(), startup_.program_folder,
                                     [texts](int number) { return texts->Text(number); }));
}

std::vector<Session::FoundDevice> Session::Discover() {
    // Catalogue identities are registered first, so enumerated channels can be matched to device
    // types. The manager is then reset and re-enumerated before listing.
    RegisterCatalogIdentities(catalog(), manager());
    engine_->manager().CloseAll();
    engine_->manager().Enumerate();
    engine_->manager().SetOpen(true);
    engine_->manager().SetCurrentType(kNoDeviceType);
    std::vector<FoundDevice> found;
    for (const HidChannel& channel : engine_->manager().ListChannels()) {
        // Channels matched to no device type are skipped.
        if (channel.device_type <= kNoDeviceType) continue;
        found.push_back({channel.device_type, channel.mode, channel.online_state, channel.identity,
                         channel.release_number, channel.product});
    }
    return found;
}

ProfileId Session::ActiveProfile() const {
    // Once connected, the worker's live profile is used; otherwise the profile OpenModelStore
    // chose.
    if (connected_) return engine_->worker().context().state.active_profile;
    return store_profile_;
}

int Session::SensorCode() const {
    // Reads the worker state as the last task left it.
    return engine_->worker().context().state.sensor_code;
}

int Session::HighestRateIndex() const {
    return engine_->worker().context().state.highest_rate_index;
}

WorkerUpdates& Session::InstallUpdates() {
    return engine_->InstallUpdates();
}

void Session::SetUpdateHandler(std::unique_ptr<UpdateTaskHandler> handler) {
    engine_->SetUpdateHandler(std::move(handler));
}

}  // namespace tarnwick::cli
