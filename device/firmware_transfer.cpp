/*
 * Builds the reports of a firmware update and sends them in order through a deliver callback: a
 * start report, data reports of CRC-checked blocks cut from the image, then an end report.
 * Transfer sends start and end around SendData. SendData walks the image in full reports and a
 * short tail, counting what was delivered. TransferFirmware binds delivery to a HidDeviceManager.
 */
#include "device/firmware_transfer.h"

#include <algorithm>
#include <utility>

#include "device/hid_device_manager.h"

namespace tarnwick {

namespace {

constexpr std::uint16_t kCrcInitial = 0xFFFF;
constexpr std::uint16_t kCrcPolynomial = 0xA001;
constexpr std::size_t kImageBytesPerReport = fw::kBlockData * fw::kBlocksPerReport;
constexpr std::size_t kBlockNumberBytes = 2;
// Each block's CRC covers its two block-number bytes and its data bytes, and is written directly
// after them.
constexpr std::size_t kCrcInput = kBlockNumberBytes + fw::kBlockData;
// Only the first two data reports are followed by a pause.
constexpr int kPausedReports = 2;
constexpr int kDataReportPauseMs = 10;
constexpr int kProgressStart = 10;
// Progress runs from kProgressStart to kProgressStart + kProgressSpan, that is 10 to 100 percent.
constexpr int kProgressSpan = 90;
constexpr std::size_t kControlMarkerOffset = 1;
constexpr std::size_t kZeroOffset = 3;
constexpr std::size_t kControlArgOffset = 4;

FirmwareReport BlankReport() {
    FirmwareReport report;
    // Every byte not set later keeps the fill value, including unused blocks of a short data
    // report.
    report.fill(fw::kFill);
    report[0] = fw::kReportId;
    report[kControlMarkerOffset] = fw::kMarker;
    report[kZeroOffset] = 0x00;
    return report;
}

FirmwareReport ControlReport(std::uint8_t kind, std::uint8_t arg) {
    FirmwareReport report = BlankReport();
    report[fw::kKindOffset] = kind;
    report[kControlArgOffset] = arg;
    return report;
}

void PutLow16(std::uint8_t* out, std::uint16_t value) {
    out[0] = static_cast<std::uint8_t>(value & 0xFF);
    out[1] = static_cast<std::uint8_t>(value >> 8);
}

}  // namespace

std::uint16_t Crc16Modbus(std::span<const std::uint8_t> bytes) {
    std::uint16_t crc = kCrcInitial;
    for (std::uint8_t byte : bytes) {
        crc ^= byte;
        // Reflected form, shifting out the low bit first; a set low bit applies the polynomial
        // after the shift.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) ? (crc >> 1) ^ kCrcPolynomial : crc >> 1;
    }
    return crc;
}

FirmwareReport MakeFirmwareStartReport() {
    return ControlReport(fw::kStartKind, fw::kStartArg);
}

FirmwareReport MakeFirmwareEndReport() {
    return ControlReport(fw::kEndKind, fw::kEndArg);
}

FirmwareReport MakeFirmwareDataReport(std::span<const std::uint8_t> image_part, std::uint16_t first_block) {
    const std::span<const std::uint8_t> part =
        image_part.first(std::min(image_part.size(), kImageBytesPerReport));
    // Rounds up, so a part one byte longer than a block takes two blocks, the second holding one
    // data byte and fill.
    const std::size_t blocks = (part.size() + fw::kBlockData - 1) / fw::kBlockData;
    FirmwareReport report = BlankReport();
    report[fw::kKindOffset] = static_cast<std::uint8_t>(fw::kBytesPerBlockField * blocks);
    for (std::size_t b = 0; b < blocks; ++b) {
        std::uint8_t* block = report.data() + fw::kFirstBlock + b * fw::kBlockSize;
        PutLow16(block, static_cast<std::uint16_t>(first_block + b));
        const std::span<const std::uint8_t> data =
            part.subspan(b * fw::kBlockData, std::min(fw::kBlockData, part.size() - b * fw::kBlockData));
        // Fills first, so a short last block ends in fill bytes after the copied data.
        std::fill_n(block + kBlockNumberBytes, fw::kBlockData, fw::kFill);
        std::copy(data.begin(), data.end(), block + kBlockNumberBytes);
        PutLow16(block + kCrcInput, Crc16Modbus(std::span<const std::uint8_t>(block, kCrcInput)));
    }
    return report;
}

FirmwareTransfer::FirmwareTransfer(DeliverFunction deliver, ProgressFunction progress, SleepFunction sleep)
    : deliver_(std::move(deliver)), progress_(std::move(progress)), sleep_(std::move(sleep)) {}

FirmwareTransferResult FirmwareTransfer::Transfer(std::span<const std::uint8_t> image) {
    FirmwareTransferResult result;
    if (!deliver_) return result;
    result.started = deliver_(MakeFirmwareStartReport());
    // Without an accepted start report nothing else is sent, not even the end report.
    if (!result.started) return result;
    result.data_complete = SendData(image, result);
    // The end report goes out also after a failed data report, so the device leaves update mode.
    result.ended = deliver_(MakeFirmwareEndReport());
    return result;
}

bool FirmwareTransfer::SendData(std::span<const std::uint8_t> image, FirmwareTransferResult& result) {
    const std::size_t full_reports = image.size() / kImageBytesPerReport;
    std::uint16_t block = 0;
    for (std::size_t sent = 0; sent < full_reports; ++sent) {
        const auto part = image.subspan(sent * kImageBytesPerReport, kImageBytesPerReport);
        if (!deliver_(MakeFirmwareDataReport(part, block))) return false;
        ++result.data_reports_sent;
        if (sent < kPausedReports && sleep_) sleep_(std::chrono::milliseconds(kDataReportPauseMs));
        block = static_cast<std::uint16_t>(block + fw::kBlocksPerReport);
        const auto percent = static_cast<int>(
            (kProgressSpan * static_cast<std::uint64_t>(sent + 1)) / full_reports + kProgressStart);
        if (progress_) progress_(percent);
    }
    const std::size_t rest = image.size() % kImageBytesPerReport;
    // An empty image sends no data report and never calls progress. The short tail gets no
    // progress call either.
    if (rest == 0) return true;
    if (!deliver_(MakeFirmwareDataReport(image.last(rest), block))) return false;
    ++result.data_reports_sent;
    return true;
}

FirmwareTransferResult TransferFirmware(HidDeviceManager& manager, std::span<const std::uint8_t> image,
                                        FirmwareTransfer::ProgressFunction progress, SleepFunction sleep) {
    FirmwareTransfer transfer(
        [&manager](const FirmwareReport& report) { return manager.WriteUpdateBlock(report); },
        std::move(progress), std::move(sleep));
    return transfer.Transfer(image);
}

}  // namespace tarnwick
