/*
 * Sends the active profile's settings from the store to the mouse, one command per setting,
 * through Exchange, which logs failures. Each value is read as text for the active profile and
 * parsed as a leading integer; most are then cut to a byte. WriteAll refreshes the pages and then
 * sends buttons, lighting (only when the description has a lighting page), DPI stages, DPI
 * colours, report rate, lift-off and power options. The restore tasks send a command, wait 100 ms,
 * read the result back through the StateReader and show it. FactoryReset rebuilds the profiles,
 * reloads the defaults and sends the store's DPI.
 */
#include "device/worker/mouse_writer.h"

#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "base/diag_log.h"
#include "base/number_text.h"
#include "catalog/device_description.h"
#include "device/dpi_codec.h"
#include "device/output_report.h"
#include "device/sensor_limits.h"
#include "device/worker/device_view.h"
#include "device/macro_payload.h"
#include "device/worker/reply_exchange.h"
#include "device/worker/state_reader.h"
#include "device/worker/worker_context.h"
#include "features/keys/key_function_model.h"
#include "store/config_store.h"
#include "store/setting_keys.h"

namespace tarnwick {
namespace {

// Gives the mouse time to apply a restore command before its result is read back.
constexpr auto kRestorePause = std::chrono::milliseconds(100);
// Bits of the stored sensor flag: 0x08 fills the second sensor argument and 0x04 the first; a flag
// of 12 sets both, a flag of 4 only the first.
constexpr int kSecondSensorFlag = 0x08;
constexpr int kFirstSensorFlag = 0x04;
// The factory reset empties the button rows of these profiles.
constexpr ProfileId kFirstClearedProfile = 1;
constexpr ProfileId kLastClearedProfile = 5;
// Marks that no button is waiting for a macro upload.
constexpr int kNoPendingButton = -1;

int StoredInt(WorkerContext& context, const std::string& key) {
    std::string value;
    context.parts.store.GetValue(context.state.active_profile, key, value);
    return ParseLeadingInt(value);
}

std::uint8_t StoredByte(WorkerContext& context, const std::string& key) {
    // The cast keeps only the low eight bits: a stored 300 is sent as 44.
    return static_cast<std::uint8_t>(StoredInt(context, key));
}

void RefreshLightingPage(WorkerContext& context) {
    context.RefreshLightingPage();
}

}  // namespace

// The pages are refreshed before the writes, so the view shows the same store values that are
// about to be sent.
void MouseWriter::WriteAll() {
    DeviceView& view = context_.parts.view;
    const bool lighting = context_.parts.description.lighting_page();
    view.RefreshPage(DevicePage::Buttons);
    context_.RefreshDpiPage();
    RefreshLightingPage(context_);
    WriteButtons();
    if (lighting) WriteLighting();
    WriteDpiStages();
    WriteDpiColours();
    WriteReportRate();
    WriteLiftOff();
    WritePowerOptions();
}

void MouseWriter::WriteButtons() {
    // A newly assigned macro is uploaded before the key table that refers to it.
    if (context_.state.macro_pending) SendPendingMacro();
    const KeyTable table = BuildKeyTable(context_.state.active_profile, context_.parts.store);
    Exchange(context_, BuildSetKeyTable(table), "0x09: 设置按键功能失败");
}

void MouseWriter::SendPendingMacro() {
    WorkerState& state = context_.state;
    std::vector<KeyFunction> rows;
    context_.parts.store.ListKeyFunctions(state.active_profile, rows);
    for (const KeyFunction& row : rows) {
        // Only the first row that is a macro on the pending button is sent.
        if (row.macro_type == keygroup::kMacro && row.key_code == state.pending_button) {
            SendMacro(row.key_code, row.macro_value);
            break;
        }
    }
    // The pending mark is cleared even when no row matched or the upload failed, so each
    // assignment is tried once.
    state.macro_pending = false;
    state.pending_button = kNoPendingButton;
}

MacroUpload MouseWriter::SendMacro(int button_index, std::int32_t macro_id) {
    ConfigStore& store = context_.parts.store;
    MacroRecord macro;
    // With no stored macro nothing is sent and the caller learns it from the result.
    if (!store.GetMacro(macro_id, macro)) return MacroUpload::NoMacro;
    std::vector<MacroEventRecord> events;
    store.ListMacroEvents(macro_id, events);
    const std::vector<MacroEventEntry> entries = BuildMacroPayload(events, context_.parts.variant);
    const std::vector<OutputReport> packets =
        BuildMacroPackets(static_cast<std::uint8_t>(button_index), entries);
    // An empty packet list is what BuildMacroPackets gives when the macro needs more packets than
    // the command can number.
    if (packets.empty()) {
        // A cut macro could end between a press and its release and leave a key held down.
        DiagLog(kLogError, "0x08: 宏数据过长, 未发送 (%zu 个事件)", entries.size());
        context_.parts.view.MacroTooLong(button_index, static_cast<int>(entries.size()));
        return MacroUpload::TooLong;
    }
    for (const OutputReport& packet : packets) {
        // A failed packet is only logged; the remaining packets are still sent and the result
        // stays Sent.
        Exchange(context_, packet, "0x08: 设置按键宏数据失败!", nullptr, OnFailure::LogOnly);
    }
    return MacroUpload::Sent;
}

void MouseWriter::WriteLighting() {
    ConfigStore& store = context_.parts.store;
    const ProfileId profile = context_.state.active_profile;
    const int effect = context_.state.light_effect;
    // The active mode is stored even when no row exists for it, in which case nothing is sent to
    // the mouse.
    store.SetActiveLightMode(profile, effect);
    LightRecord record;
    if (!store.GetLight(profile, effect, record)) return;
    LightingSetting setting;
    setting.effect = static_cast<std::uint8_t>(effect);
    setting.brightness = static_cast<std::uint8_t>(record.brightness);
    setting.speed = static_cast<std::uint8_t>(record.speed);
    for (int c = 0; c < kLightingColourCount; ++c)
        setting.colours[c] = static_cast<std::uint32_t>(record.color_values[c]);
    Exchange(context_, BuildSetLighting(setting), "0x05: 设置灯光模式失败");
}

void MouseWriter::WriteDpiStages() {
    WorkerState& state = context_.state;
    DpiStages stages;
    // The step and maximum come from the worker state; each stored stage is clamped to them and
    // then encoded for the sensor code and variant.
    stages.selected = StoredByte(context_, setting::kDpiIndex);
    stages.count = StoredByte(context_, setting::kDpiCount);
    SensorLimits limits;
    limits.step = state.dpi_step;
    limits.max_dpi = state.dpi_max;
    // All kDpiStageCount stages are sent, whatever the stored count.
    for (int s = 0; s < kDpiStageCount; ++s) {
        const int dpi = ClampDpi(limits, StoredInt(context_, setting::DpiGroupValue(s)));
        stages.raw[s] = EncodeDpi(state.sensor_code, dpi, context_.parts.variant);
    }
    Exchange(context_, BuildSetDpiStages(stages), "0x03: 设置鼠标DPI数据失败");
}

void MouseWriter::WriteDpiColours() {
    std::array<std::uint32_t, kDpiStageCount> colours{};
    for (int s = 0; s < kDpiStageCount; ++s) {
        colours[s] = static_cast<std::uint32_t>(StoredInt(context_, setting::DpiGroupRgb(s)));
    }
    Exchange(context_, BuildSetDpiColours(colours), "0x04: 设置鼠标DPI颜色数据失败");
}

void MouseWriter::WriteReportRate() {
    Exchange(context_, BuildSetReportRate(StoredByte(context_, setting::kReportRate)),
             "0x02: 设置回报率失败");
}

void MouseWriter::WriteLiftOff() {
    const int flag = StoredInt(context_, setting::kSensorFlag);
    const OutputReport request =
        BuildSetLiftOff(StoredByte(context_, setting::kLiftoffHeight), (flag & kSecondSensorFlag) != 0,
                        (flag & kFirstSensorFlag) != 0);
    Exchange(context_, request, "0x06: 设置静默高度和传感器开关失败");
}

void MouseWriter::WritePowerOptions() {
    PowerOptions options;
    options.sleep_time = StoredByte(context_, setting::kSleepLight);
    options.wake_on_move = StoredByte(context_, setting::kMoveWakeup);
    options.lights_off_moving = StoredByte(context_, setting::kMoveCloseLight);
    options.button_response = StoredByte(context_, setting::kButtonRespondTime);
    Exchange(context_, BuildSetPowerOptions(options), "0x07: 设置睡眠时间、移动关闭灯效使能");
}

// The restore command only logs a failure, so the read-back and page refresh run either way.
void MouseWriter::RestoreLighting() {
    Exchange(context_, BuildRestoreLighting(), nullptr, nullptr, OnFailure::LogOnly);
    context_.parts.pause(kRestorePause);
    reader_.ReadLighting();
    RefreshLightingPage(context_);
}

void MouseWriter::RestoreDpi() {
    // Defaults go into the store first, so the page and the mouse both get the corrected selected
    // stage.
    LoadDpiDefaults();
    ShowRestoredDpi();
    WriteDpiStages();
    WriteDpiColours();
}

void MouseWriter::LoadDpiDefaults() {
    context_.parts.description.WriteDefaults(true, context_.parts.store, context_.parts.variant);
    // A default stage beyond the default count is shown as stage 0; it is stored and sent as
    // that stage too, so the page, the store and the mouse name the same stage.
    const int count = StoredInt(context_, setting::kDpiCount);
    const int index = StoredInt(context_, setting::kDpiIndex);
    // With a count of 4, a stored index of 5 or of -1 becomes stage 0.
    if (index < 0 || index >= count)
        context_.parts.store.SetValue(context_.state.active_profile, setting::kDpiIndex, "0");
}

void MouseWriter::ShowRestoredDpi() {
    DpiStageDisplay shown;
    for (int s = 0; s < kShownDpiStages; ++s) {
        shown.values[s] = StoredInt(context_, setting::DpiGroupValue(s));
        shown.colours[s] = StoredInt(context_, setting::DpiGroupRgb(s));
    }
    shown.count = StoredInt(context_, setting::kDpiCount);
    const int index = StoredInt(context_, setting::kDpiIndex);
    // An index at or beyond the count shows stage 0, and the slider takes that stage's value.
    shown.selected = index < shown.count ? index : 0;
    shown.slider_dpi = shown.values[shown.selected];
    // The worker state keeps what the page shows, so later stage notifications are compared
    // against it.
    context_.state.stage_count = shown.count;
    context_.state.selected_stage = shown.selected;
    context_.parts.view.ShowDpiStages(shown);
}

void MouseWriter::RestoreReportRate() {
    Exchange(context_, BuildCycleReportRate(), nullptr, nullptr, OnFailure::LogOnly);
    context_.parts.pause(kRestorePause);
    // The page changes only when the rate could be read back.
    if (const auto rate = reader_.ReadReportRate()) context_.parts.view.SelectReportRate(*rate);
}

void MouseWriter::FactoryReset() {
    WorkerContext& c = context_;
    // Emptied before the reset, so later reads treat the mouse as not read before.
    c.state.read_once.clear();
    Exchange(c, BuildFactoryReset(), nullptr, nullptr, OnFailure::LogOnly);
    c.SetUpProfiles();
    // Variant A empties the button rows of profiles 1 to 5; the other variant reads the whole
    // state back from the mouse instead.
    if (c.parts.variant == Variant::A) {
        for (ProfileId p = kFirstClearedProfile; p <= kLastClearedProfile; ++p)
            c.parts.store.DeleteKeyFunctions(p);
    } else {
        reader_.FullRead(ReadKind::Initial);
    }
    RefreshLightingPage(c);
    c.parts.view.RefreshPage(DevicePage::Buttons);
    c.parts.view.RefreshPage(DevicePage::Macros);
    LoadDpiDefaults();
    c.RefreshDpiPage();
    RefreshLightingPage(c);
    // The mouse came back with its own factory stages while the store took the description's:
    // send the store's, or the first press of the mouse's DPI button could name the very stage
    // the program already shows and be taken for no change.
    WriteDpiStages();
    WriteDpiColours();
}

}  // namespace tarnwick
