// MouseWriter: the writing tasks. Each reads the active profile's values back from the store
// and sends them to the mouse; a failed write is logged and handled, the store is never
// rolled back. Thread rules: device worker only.
#pragma once

#include <cstdint>

namespace tarnwick {

struct WorkerContext;
class StateReader;

// What became of a macro upload.
enum class MacroUpload { Sent, NoMacro, TooLong };

class MouseWriter {
  public:
    MouseWriter(WorkerContext& context, StateReader& reader) : context_(context), reader_(reader) {}

    void WriteAll();           // task 5
    void WriteButtons();       // task 6
    void WriteLighting();      // task 8
    void WriteDpiStages();     // task 9
    void WriteDpiColours();    // task 10
    void WriteReportRate();    // task 11
    void WriteLiftOff();       // task 12
    void WritePowerOptions();  // task 13
    void RestoreLighting();    // task 17
    void RestoreDpi();         // task 18
    void RestoreReportRate();  // task 19 (variant B)
    void FactoryReset();       // task 20

    // Sends the macro `macro_id` as the macro data of `button_index` (command 0x08). A macro
    // whose device form needs more packets than the command can number is not sent at all.
    MacroUpload SendMacro(int button_index, std::int32_t macro_id);

  private:
    void SendPendingMacro();
    void ShowRestoredDpi();
    // The description's DPI defaults into the active profile, with a selected stage in use.
    void LoadDpiDefaults();

    WorkerContext& context_;
    StateReader& reader_;
};

}  // namespace tarnwick
