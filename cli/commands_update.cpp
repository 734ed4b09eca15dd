// firmware check | update | flash FILE, update check: the worker's update tasks 24, 27 and 23
// through the update library, and a local image sent through the update interface.
#include <fstream>
#include <iterator>

#include "app/text_ids.h"
#include "cli/commands.h"
#include "cli/session.h"
#include "device/worker/device_task.h"
#include "device/worker/device_worker.h"
#include "device/worker/worker_updates.h"
#include "update/update_constants.h"

namespace tarnwick::cli {
namespace {

// Appended to the unknown-option error and to the general usage error in RunFirmware.
constexpr char kFirmwareUsage[] = "firmware check | update | flash FILE";

// Every command in this file reaches the update handler through this call.
WorkerUpdates& InstallHandler(Session& session) {
    return session.InstallUpdates();
}

// Why a check gave no version, from the check's own result.
std::string NoVersionReason(std::optional<update::CheckResult> result) {
    // A nullopt result, or any result other than these two, gets the generic reason.
    if (result == update::CheckResult::kTimedOut) return "the update server did not answer in time";
    if (result == update::CheckResult::kCancelled) return "the check was cancelled";
    return "the update server gave no usable version";
}

// "newer" is true only when the update state equals kStateOffered.
JsonValue FirmwareJson(const UpdateFacts& facts) {
    return JsonValue::MakeObject()
        .Set("current", facts.mouse_firmware_version)
        .Set("latest", facts.latest_firmware_version)
        .Set("newer", facts.firmware_update_state == update::kStateOffered)
        .Set("address", facts.firmware_address);
}

// Task 24 after the device read; the facts it leaves, or why there are none.
CommandResult CheckFirmware(Session& session, const std::string& command, WorkerUpdates*& handler) {
    if (CommandResult connected = session.ConnectDevice(command); !connected.ok()) return connected;
    // Set only after a successful connection. It stays null when the connection fails, so callers
    // dereference it only after an ok result.
    handler = &InstallHandler(session);
    const UpdateFacts before = handler->Facts();
    // The address and the mouse's version are both required before task 24 runs. Without them the
    // check is Refused rather than failed.
    if (before.firmware_address.empty())
        return Refused(command + ": the model description gives no firmware address");
    // The settings page offers the check only once the mouse's firmware version is known.
    if (before.mouse_firmware_version.empty())
        return Refused(command + ": the mouse's firmware version is not known");
    if (CommandResult ran = session.RunTask(task::kCheckFirmwareUpdate, command); !ran.ok()) return ran;
    const UpdateFacts after = handler->Facts();
    // An empty latest version after the task is a device failure. The message uses the address
    // read before the task.
    if (after.latest_firmware_version.empty())
        return Failure(ExitStatus::kDeviceFailed, command + ": " + NoVersionReason(after.firmware_check) +
                                                      " at " + before.firmware_address);
    return Success();
}

CommandResult FirmwareUpdate(Session& session, JsonValue& out) {
    WorkerUpdates* handler = nullptr;
    if (CommandResult checked = CheckFirmware(session, "firmware update", handler); !checked.ok())
        return checked;
    const UpdateFacts facts = handler->Facts();
    out = FirmwareJson(facts);
    // When no newer version is offered, the result is success with "sent" false, and nothing is
    // downloaded.
    if (facts.firmware_update_state != update::kStateOffered) {
        out.Set("sent", false);
        return Success();
    }
    if (CommandResult ran = session.RunTask(task::kDownloadFirmware, "firmware update"); !ran.ok())
        return ran;
    // last_transfer has three states. Empty means the download or unpack failed, false means the
    // mouse's interface refused the image, and true means it was taken.
    if (!handler->last_transfer())
        return Failure(ExitStatus::kDeviceFailed, "firmware update: the package of version " +
                                                      facts.latest_firmware_version +
                                                      " could not be downloaded or unpacked");
    if (!*handler->last_transfer())
        return Failure(ExitStatus::kDeviceFailed,
                       "firmware update: the mouse's update interface did not take the image");
    out.Set("sent", true);
    return Success();
}

CommandResult FirmwareFlash(Session& session, const std::string& file, JsonValue& out) {
    // The whole file is read and size-checked before connecting, so a bad file causes no device
    // traffic.
    std::ifstream in(file, std::ios::binary);
    if (!in) return UsageError("firmware flash: cannot read " + file);
    // The extra parentheses make this a vector built from two iterators, not a function
    // declaration.
    const std::vector<std::uint8_t> image((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    if (image.empty() || image.size() > update::kMaxFirmwareImageBytes)
        return UsageError("firmware flash: " + file + " is empty or larger than an image can be");
    if (CommandResult connected = session.ConnectDevice("firmware flash"); !connected.ok()) return connected;
    CliView& view = session.view();
    // The step text is looked up once. The lambda captures view and step by reference; both
    // outlive the call that uses it.
    const std::string step = session.Text(text::kUpdatingFirmware);
    if (!SendFirmwareToCurrentDevice(session.manager(), image,
                                     [&view, &step](int percent) { view.ShowFirmwareStep(step, percent); }))
        return Failure(ExitStatus::kDeviceFailed,
                       "firmware flash: the mouse's update interface did not take the image");
    out = JsonValue::MakeObject()
              .Set("file", file)
              .Set("bytes", static_cast<int>(image.size()))
              .Set("sent", true);
    return Success();
}

}  // namespace

// "check" leaves the firmware facts in out. "update" may also download and transfer. "flash" needs
// a file path.
CommandResult RunFirmware(Session& session, CommandArgs& args, JsonValue& out) {
    if (const std::string flag = args.UnknownFlag(); !flag.empty())
        return UsageError("unknown option " + flag + "; usage: " + kFirmwareUsage);
    const std::vector<std::string> words = args.rest();
    if (words.size() == 1 && words[0] == "check") {
        WorkerUpdates* handler = nullptr;
        if (CommandResult checked = CheckFirmware(session, "firmware check", handler); !checked.ok())
            return checked;
        out = FirmwareJson(handler->Facts());
        return Success();
    }
    if (words.size() == 1 && words[0] == "update") return FirmwareUpdate(session, out);
    if (words.size() == 2 && words[0] == "flash") return FirmwareFlash(session, words[1], out);
    return UsageError(std::string("usage: ") + kFirmwareUsage);
}

CommandResult RunUpdate(Session& session, CommandArgs& args, JsonValue& out) {
    if (CommandResult r = ExpectWords(args, 1, "update check"); !r.ok()) return r;
    if (args.rest()[0] != "check") return UsageError("usage: update check");
    // The program check needs no device, as at the window's start.
    WorkerUpdates& handler = InstallHandler(session);
    const UpdateFacts before = handler.Facts();
    // Refused before the task when the loaded config gives no update address.
    if (before.upgrade_address.empty()) return Refused("update check: config.xml gives no update address");
    if (CommandResult ran = session.RunTask(task::kCheckProgramUpdate, "update check"); !ran.ok()) return ran;
    const UpdateFacts facts = handler.Facts();
    // The failure message names the address as it stands after the task.
    if (facts.latest_program_version.empty())
        return Failure(ExitStatus::kDeviceFailed, "update check: " + NoVersionReason(facts.program_check) +
                                                      " at " + facts.upgrade_address);
    out = JsonValue::MakeObject()
              .Set("current", facts.program_version)
              .Set("latest", facts.latest_program_version)
              .Set("newer", facts.program_update_state == update::kStateOffered);
    return Success();
}

}  // namespace tarnwick::cli
