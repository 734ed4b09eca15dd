/*
 * Reads the mouse's settings through the worker's exchanges and copies them into the config store.
 * FullRead always takes the device info block first: battery, sensor code, DPI limits and link
 * state. Only when the selected type is not yet in read_once does it go on to ReadAll, which runs
 * a fixed series of reads into one ReadValues buffer. The buffer is written in a single store
 * transaction after every exchange, so a read whose reply or decode fails only leaves its own keys
 * out. ReadLighting and ReadReportRate reuse single readers and store through the same path.
 */
#include "device/worker/state_reader.h"

#include <string>
#include <utility>
#include <vector>

#include "base/diag_log.h"
#include "base/number_text.h"
#include "device/device_info_block.h"
#include "device/dpi_codec.h"
#include "device/hid_device_manager.h"
#include "device/reply_decoders.h"
#include "device/sensor_limits.h"
#include "device/worker/device_view.h"
#include "device/worker/reply_exchange.h"
#include "device/worker/worker_context.h"
#include "store/config_store.h"
#include "store/setting_keys.h"

namespace tarnwick {
namespace {

// Shown as the second battery figure during an initial read, before the info block has been taken.
constexpr int kBatteryFull = 100;
constexpr std::uint8_t kSwitchOn = 1;
constexpr int kSecondSensorFlag = 0x08;
constexpr int kFirstSensorFlag = 0x04;
// The length every decoder is told the reply has.
constexpr std::size_t kReplyLength = frame::kShortWrite;
// Offset of the payload in a reply; ReadLiftOff indexes bytes from here directly instead of using
// a decoder.
constexpr std::size_t kAt = frame::kReplyPayload;

// What one pass read, written to the store in one transaction once the exchanges are done.
struct ReadValues {
    // Key and decimal-text pairs in the order the readers produced them; StoreValues writes them
    // in that order.
    std::vector<std::pair<std::string, std::string>> settings;
    // Stays empty when the lighting read or its decode failed, and StoreValues then leaves
    // lighting untouched.
    std::optional<LightingState> lighting;

    void Set(std::string key, long long value) { settings.emplace_back(std::move(key), DecimalText(value)); }
};

// Sets the effect in the worker state and as the profile's active mode. Brightness and speed are
// written only when the profile already has a row for that effect; no row is created here.
void StoreLighting(WorkerContext& context, const LightingState& lighting) {
    ConfigStore& store = context.parts.store;
    const ProfileId profile = context.state.active_profile;
    context.state.light_effect = lighting.effect;
    store.SetActiveLightMode(profile, lighting.effect);
    LightRecord record;
    // Without a row the active mode stays set but the brightness and speed from the mouse are
    // dropped.
    if (!store.GetLight(profile, lighting.effect, record)) return;
    record.brightness = lighting.brightness;
    record.speed = lighting.speed;
    store.UpdateLight(lighting.effect, record);
}

// Lighting is written inside the same transaction as the settings, so everything from one pass is
// committed together.
void StoreValues(WorkerContext& context, const ReadValues& values) {
    ConfigStore& store = context.parts.store;
    ConfigStoreTransaction transaction = store.BeginTransaction();
    const ProfileId profile = context.state.active_profile;
    for (const auto& [key, value] : values.settings) store.SetValue(profile, key, value);
    if (values.lighting) StoreLighting(context, *values.lighting);
    transaction.Commit();
}

// The one rate code goes to both the wired and the wireless key, so a pass adds either both pairs
// or neither.
void ReadRate(WorkerContext& context, ReadValues& values) {
    const auto reply = ExchangeRead(context, cmd::kReadReportRate);
    if (!reply) return;
    const std::optional<std::uint8_t> rate = DecodeReportRate(reply->data(), kReplyLength);
    if (!rate) return;
    values.Set(setting::kReportRate, *rate);
    values.Set(setting::kReportRateWireless, *rate);
}

// The stage count is written under both the flag key and the count key. Each raw stage is decoded
// with state.sensor_code, so TakeDeviceInfo must have run first for the scale to match the sensor;
// FullRead keeps that order.
void ReadDpiStages(WorkerContext& context, ReadValues& values) {
    const auto reply = ExchangeRead(context, cmd::kReadDpiStages);
    if (!reply) return;
    const std::optional<DpiStages> stages = DecodeDpiStages(reply->data(), kReplyLength);
    if (!stages) return;
    values.Set(setting::kDpiFlag, stages->count);
    values.Set(setting::kDpiCount, stages->count);
    values.Set(setting::kDpiIndex, stages->selected);
    for (int s = 0; s < kDpiStageCount; ++s) {
        const int dpi = DecodeDpi(context.state.sensor_code, stages->raw[s], context.parts.variant);
        // A value below the lowest DPI can only be noise; the stored stage stays as it was.
        if (dpi >= kMinStoredDpi) values.Set(setting::DpiGroupValue(s), dpi);
    }
}

void ReadDpiColours(WorkerContext& context, ReadValues& values) {
    const auto reply = ExchangeRead(context, cmd::kReadDpiColours);
    if (!reply) return;
    const auto colours = DecodeDpiColours(reply->data(), kReplyLength);
    if (!colours) return;
    // One colour per stage; every stage is written whenever the decode succeeds.
    for (int s = 0; s < kDpiStageCount; ++s) values.Set(setting::DpiGroupRgb(s), (*colours)[s]);
}

void ReadLightingInto(WorkerContext& context, ReadValues& values) {
    const auto reply = ExchangeRead(context, cmd::kReadLighting);
    // The decoder's empty result also leaves lighting empty, exactly as a failed exchange does.
    if (reply) values.lighting = DecodeLighting(reply->data(), kReplyLength);
}

void ReadLiftOff(WorkerContext& context, ReadValues& values) {
    const auto reply = ExchangeRead(context, cmd::kReadLiftOff);
    if (!reply) return;
    const ReplyBytes& r = *reply;
    // The height byte is stored raw, with no decoding.
    values.Set(setting::kLiftoffHeight, r[kAt]);
    // Any byte other than kSwitchOn counts as off. For example, both switches on gives 0x08 + 0x04
    // = 12, only the second byte on gives 8, and neither gives 0.
    const int flag =
        (r[kAt + 1] == kSwitchOn ? kSecondSensorFlag : 0) + (r[kAt + 2] == kSwitchOn ? kFirstSensorFlag : 0);
    values.Set(setting::kSensorFlag, flag);
}

void ReadPower(WorkerContext& context, ReadValues& values) {
    const auto reply = ExchangeRead(context, cmd::kReadPowerOptions);
    if (!reply) return;
    const std::optional<PowerOptions> power = DecodePowerOptions(reply->data(), kReplyLength);
    if (!power) return;
    values.Set(setting::kSleepLight, power->sleep_time);
    values.Set(setting::kMoveWakeup, power->wake_on_move);
    values.Set(setting::kMoveCloseLight, power->lights_off_moving);
    values.Set(setting::kButtonRespondTime, power->button_response);
}

// The version goes into the worker state, not the store; when the read or decode fails, the
// previous mouse_firmware is kept.
void ReadFirmware(WorkerContext& context) {
    const auto reply = ExchangeRead(context, cmd::kReadFirmwareVersion);
    if (!reply) return;
    if (const auto version = DecodeFirmwareVersion(reply->data(), kReplyLength)) {
        context.state.mouse_firmware = FormatFirmwareVersion(*version);
    }
}

}  // namespace

// Device info is taken on every call, even for a type that was already read, so link state and
// battery stay current. The full read runs at most once per type until the window thread sets
// forget_reads.
bool StateReader::FullRead(ReadKind kind) {
    WorkerState& state = context_.state;
    // exchange both tests and clears the flag, so one request from the window thread empties the
    // set exactly once.
    if (state.forget_reads.exchange(false)) state.read_once.clear();
    if (!TakeDeviceInfo(kind)) return false;
    if (state.read_once.count(state.selected_type) != 0) return true;
    // The type is marked before ReadAll, so a pass whose single reads fail is not retried until
    // read_once is emptied.
    state.read_once.insert(state.selected_type);
    ReadAll(kind);
    return true;
}

// An initial read first shows the stored batteries against full. A reconnect asks the mouse for
// the block through an exchange; otherwise, or when that yields nothing, the manager's cached
// block is used. A nonzero link byte means linked; no block at all counts as unlinked.
bool StateReader::TakeDeviceInfo(ReadKind kind) {
    WorkerState& state = context_.state;
    DeviceView& view = context_.parts.view;
    const int type = state.selected_type;
    if (kind == ReadKind::Initial) {
        state.link_state = 0;
        view.ShowBattery(state.battery_a, kBatteryFull);
        view.ShowDeviceListBattery(type, state.battery_b, kBatteryFull);
    }
    std::optional<DeviceInfoBlock> info;
    if (kind == ReadKind::Reconnect) {
        // The cached block still says what the receiver reported before its mouse came back.
        if (const auto reply = ExchangeRead(context_, cmd::kReadDeviceInfo)) {
            info = DecodeDeviceInfo(reply->data(), reply->size());
        }
    }
    DeviceInfoBytes bytes{};
    // Reached on every initial read, and on a reconnect whose exchange or decode gave no block.
    if (!info && context_.parts.manager.QueryDeviceInfo(bytes))
        info = DecodeDeviceInfo(bytes.data(), bytes.size());
    // Reset here so that a missing block leaves the link state at 0 and the call fails.
    state.link_state = 0;
    if (info) {
        // The sensor code and the variant pick the step and maximum that replace the defaults on
        // the worker state and on the DPI page.
        const SensorLimits limits = LookupSensorLimits(info->SensorCode(), context_.parts.variant);
        state.sensor_code = info->SensorCode();
        state.dpi_step = limits.step;
        state.dpi_max = limits.max_dpi;
        view.SetDpiLimits(limits);
        state.highest_rate_index = info->HighestRateIndex();
        view.SetHighestRateIndex(state.highest_rate_index);
        state.battery_b = info->BatteryB();
        state.battery_a = info->BatteryA();
        state.link_state = info->bytes[info::kLinkState];
        view.ShowBattery(state.battery_a, state.battery_b);
        view.ShowDeviceListBattery(type, state.battery_b, state.battery_a);
    }
    if (state.link_state != 0) {
        // The mouse answered as linked, by cable or through its receiver: the profile list may open.
        state.link_up = true;
        return true;
    }
    // Logs an error, then lets HandleExchangeFailure mark a receiver-connected entry; in other
    // modes that call does nothing.
    DiagLog(kLogError, "无线设备未连接");
    context_.HandleExchangeFailure();
    return false;
}

// The order is fixed and every read is attempted even when earlier ones fail. The firmware read
// runs only on an initial read, in receiver mode and for variant A.
void StateReader::ReadAll(ReadKind kind) {
    ReadValues values;
    // The open command goes out before the reads; its reply is not used.
    ExchangeRead(context_, cmd::kReadOpen);
    ReadRate(context_, values);
    ReadDpiStages(context_, values);
    ReadDpiColours(context_, values);
    ReadLightingInto(context_, values);
    ReadLiftOff(context_, values);
    ReadPower(context_, values);
    if (kind == ReadKind::Initial && context_.ActiveMode() == kModeReceiver &&
        context_.parts.variant == Variant::A) {
        ReadFirmware(context_);
    }
    StoreValues(context_, values);
}

// False, with the store untouched, when no lighting state was decoded.
bool StateReader::ReadLighting() {
    ReadValues values;
    ReadLightingInto(context_, values);
    if (!values.lighting) return false;
    StoreValues(context_, values);
    return true;
}

// The rate is parsed back from the first pair's text. For example, code 4 is stored as "4" and
// returns 4. No value comes back when the read or decode failed.
std::optional<std::uint8_t> StateReader::ReadReportRate() {
    ReadValues values;
    ReadRate(context_, values);
    // ReadRate adds two pairs or none, so an empty list means nothing was read.
    if (values.settings.empty()) return std::nullopt;
    StoreValues(context_, values);
    return static_cast<std::uint8_t>(ParseLeadingInt(values.settings.front().second));
}

}  // namespace tarnwick
