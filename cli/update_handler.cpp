/*
 * Connects the shared update tasks to a command-line session. The constructor seeds the update
 * facts from the catalogue's software addresses, the model description's firmware address and the
 * worker's firmware version. It then builds UpdateTasks from a libcurl fetcher, the session's
 * view, a text lookup, a firmware sender, a sleeping pause, the user data folder, the public key
 * and the variant. The four overrides forward to those tasks.
 */
#include "cli/update_handler.h"

#include <thread>

#include "cli/catalog_access.h"
#include "cli/session.h"
#include "device/firmware_transfer.h"
#include "device/hid_device_manager.h"
#include "device/worker/device_worker.h"
#include "update/curl_fetcher.h"
#include "update/update_tasks.h"

namespace tarnwick::cli {

CliUpdateHandler::CliUpdateHandler(Session& session)
    : session_(session), fetcher_(std::make_unique<CurlFetcher>()) {
    const SoftwareAddresses software = Software(session.catalog());
    const std::string firmware_address = session.description().firmware_url();
    // The mouse's version is read once, here, from the worker's state at construction.
    const std::string mouse_version = session.worker().context().state.mouse_firmware;
    state_.Update([&](UpdateFacts& facts) {
        facts.upgrade_address = software.upgrade;
        facts.program_version = software.version;
        facts.firmware_address = firmware_address;
        facts.mouse_firmware_version = mouse_version;
    });
    const LanguageTable* texts = &session.texts();
    UpdateTaskParts parts{
        *fetcher_,
        session.view(),
        state_,
        [texts](int number) { return texts->Text(number); },
        [this](std::span<const std::uint8_t> image, const std::function<void(int)>& progress) {
            last_transfer_ = SendFirmware(image, progress);
            return *last_transfer_;
        },
        [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); },
        session.startup().user_data_folder,
        software.pubkey,
        session.variant()};
    tasks_ = std::make_unique<UpdateTasks>(std::move(parts));
}

CliUpdateHandler::~CliUpdateHandler() = default;

void CliUpdateHandler::CheckProgramVersion() {
    tasks_->CheckProgramVersion();
}
void CliUpdateHandler::CheckFirmwareVersion() {
    tasks_->CheckFirmwareVersion();
}
void CliUpdateHandler::DownloadProgram() {
    tasks_->DownloadProgram();
}
void CliUpdateHandler::DownloadFirmware() {
    // Cleared first, so last_transfer_ stays empty when this download never reaches the transfer.
    last_transfer_.reset();
    tasks_->DownloadFirmware();
}

bool CliUpdateHandler::SendFirmware(std::span<const std::uint8_t> image,
                                    const std::function<void(int)>& progress) {
    HidDeviceManager& manager = session_.manager();
    const std::optional<VidPid> identity = manager.CurrentVidPid();
    // Fails when no device is current or its update interface cannot be opened.
    if (!identity || !manager.OpenUpdateInterface(identity->vendor_id, identity->product_id)) return false;
    const FirmwareTransferResult result = TransferFirmware(manager, image, progress);
    // True only when the start report, every block and the end report all succeeded.
    return result.started && result.data_complete && result.ended;
}

}  // namespace tarnwick::cli
