// DeviceTask codes: the integers the windows queue for the device worker, and the one
// place their numbers are spelt. Codes without work are still valid queue entries; the
// worker takes them and does nothing. Constants only; usable from any thread.
#pragma once

namespace tarnwick::task {

inline constexpr int kStartRead = 1;     // select the device, then the initial read
inline constexpr int kArrivalRead = 2;   // a supported interface arrived
inline constexpr int kRemovalRead = 3;   // interface 2 of a supported device went away
inline constexpr int kPickedRead = 4;    // another device chosen in the device list
inline constexpr int kWriteAll = 5;      // profile switched or imported
inline constexpr int kWriteButtons = 6;  // button assignment (and a pending macro)
inline constexpr int kWriteLighting = 8;
inline constexpr int kWriteDpiStages = 9;
inline constexpr int kWriteDpiColours = 10;
inline constexpr int kWriteReportRate = 11;
inline constexpr int kWriteLiftOff = 12;  // lift-off distance and sensor switches
inline constexpr int kWritePower = 13;    // sleep, wake-on-move, lights off, response time
inline constexpr int kRestoreLighting = 17;
inline constexpr int kRestoreDpi = 18;
inline constexpr int kRestoreReportRate = 19;  // variant B only
inline constexpr int kFactoryReset = 20;
inline constexpr int kCheckProgramUpdate = 23;
inline constexpr int kCheckFirmwareUpdate = 24;
inline constexpr int kDownloadProgram = 26;
inline constexpr int kDownloadFirmware = 27;

// Internal, never queued by a window: the model picked in the device list is loaded on the
// worker (description and store switch), so no task ever sees the store change under it.
inline constexpr int kLoadPickedModel = -4;

}  // namespace tarnwick::task
