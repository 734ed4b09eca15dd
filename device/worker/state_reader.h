// StateReader: the full state read that copies the mouse's settings into the store (first
// read and read after a reconnect), and the single reads the restore tasks reuse. Values read
// in one pass are written to the store in one transaction, after the exchanges.
// Thread rules: device worker only.
#pragma once

#include <cstdint>
#include <optional>

namespace tarnwick {

struct WorkerContext;

enum class ReadKind { Initial, Reconnect };

class StateReader {
  public:
    explicit StateReader(WorkerContext& context) : context_(context) {}

    // True when the mouse is linked (also when it had been read before and is skipped now).
    bool FullRead(ReadKind kind);
    // Reads the lighting state (0x15) and stores it as the full read does.
    bool ReadLighting();
    // Reads the report rate (0x12) and stores it; the rate code when it came.
    std::optional<std::uint8_t> ReadReportRate();

  private:
    bool TakeDeviceInfo(ReadKind kind);
    void ReadAll(ReadKind kind);

    WorkerContext& context_;
};

}  // namespace tarnwick
