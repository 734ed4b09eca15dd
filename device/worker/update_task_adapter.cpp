/*
 * Forwards each handler call unchanged to the matching method of the referenced UpdateTasks, with
 * no state of its own.
 */
#include "device/worker/update_task_adapter.h"

#include "update/update_tasks.h"

namespace tarnwick {

void UpdateTaskAdapter::CheckProgramVersion() {
    tasks_.CheckProgramVersion();
}
void UpdateTaskAdapter::CheckFirmwareVersion() {
    tasks_.CheckFirmwareVersion();
}
void UpdateTaskAdapter::DownloadProgram() {
    tasks_.DownloadProgram();
}
void UpdateTaskAdapter::DownloadFirmware() {
    tasks_.DownloadFirmware();
}

}  // namespace tarnwick
