/*
 * Walks a HID report descriptor item by item to answer two questions: how many bytes each numbered
 * output report takes, and which usage names each top-level collection. Both parsers decode the
 * same short-item prefix (size in bits 0–1, type in bits 2–3, tag in bits 4–7) and skip long items
 * whole. Neither keeps state between calls. OutputReportLengths tracks the global report size,
 * count and ID through a Push/Pop stack, and returns nothing at all on a malformed item.
 * TopLevelCollections tracks usage page, pending usage and nesting depth, and stops early on a
 * malformed item but keeps what it found.
 */
#include "device/hid_report_descriptor.h"

#include <vector>

namespace tarnwick {

namespace {

// A long item is this prefix, a data-size byte, a tag byte, then that many data bytes, so it spans
// 3 bytes plus its data size.
constexpr std::uint8_t kLongItemPrefix = 0xFE;
constexpr unsigned kItemTypeMain = 0;
constexpr unsigned kItemTypeGlobal = 1;
constexpr unsigned kItemTypeLocal = 2;
constexpr unsigned kMainTagOutput = 0x9;
constexpr unsigned kMainTagCollection = 0xA;
constexpr unsigned kMainTagEndCollection = 0xC;
constexpr unsigned kGlobalTagUsagePage = 0x0;
constexpr unsigned kLocalTagUsage = 0x0;
constexpr std::size_t kExtendedUsageBytes = 4;
constexpr unsigned kGlobalTagReportSize = 0x7;
constexpr unsigned kGlobalTagReportId = 0x8;
constexpr unsigned kGlobalTagReportCount = 0x9;
constexpr unsigned kGlobalTagPush = 0xA;
constexpr unsigned kGlobalTagPop = 0xB;
// Far beyond any real report; keeps a hostile descriptor from overflowing the bit sums.
constexpr std::uint64_t kMaxReportBits = 1u << 20;
constexpr std::uint32_t kMaxReportId = 0xFF;

// Only the global items that set an output field's width and report number; Push copies the whole
// struct and Pop restores it.
struct GlobalState {
    std::uint32_t report_size = 0;
    std::uint32_t report_count = 0;
    std::uint32_t report_id = 0;
};

// Short-item data is little-endian: bytes {0x34, 0x12} give 0x1234, and an empty span (size code
// 0) gives 0.
std::uint32_t ItemValue(std::span<const std::uint8_t> data) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < data.size(); ++i) value |= static_cast<std::uint32_t>(data[i]) << (8 * i);
    return value;
}

}  // namespace

std::map<std::uint8_t, std::size_t> OutputReportLengths(std::span<const std::uint8_t> descriptor) {
    GlobalState state;
    std::vector<GlobalState> stack;
    std::map<std::uint32_t, std::uint64_t> output_bits;
    std::size_t pos = 0;
    while (pos < descriptor.size()) {
        const std::uint8_t prefix = descriptor[pos];
        if (prefix == kLongItemPrefix) {
            if (pos + 1 >= descriptor.size()) return {};
            const std::size_t long_size = 3 + descriptor[pos + 1];
            if (pos + long_size > descriptor.size()) return {};
            pos += long_size;
            continue;
        }
        // Size code 3 means four data bytes, so codes 0, 1, 2 and 3 give 0, 1, 2 and 4 bytes.
        const std::size_t size = (prefix & 0x3) == 3 ? 4 : (prefix & 0x3);
        // A truncated item makes the whole result empty rather than partial.
        if (pos + 1 + size > descriptor.size()) return {};
        const std::uint32_t value = ItemValue(descriptor.subspan(pos + 1, size));
        const unsigned type = (prefix >> 2) & 0x3;
        const unsigned tag = prefix >> 4;
        pos += 1 + size;
        // Each Output item adds size × count bits to the report named by the current report ID;
        // for example, size 8 with count 63 adds 504 bits.
        if (type == kItemTypeMain && tag == kMainTagOutput) {
            const std::uint64_t field = static_cast<std::uint64_t>(state.report_size) * state.report_count;
            std::uint64_t& bits = output_bits[state.report_id];
            // Once field is known to be at most 2^20 and bits never exceeds 2^20, the sum cannot
            // wrap.
            if (field > kMaxReportBits || bits + field > kMaxReportBits) return {};
            bits += field;
        } else if (type == kItemTypeGlobal) {
            if (tag == kGlobalTagReportSize) state.report_size = value;
            if (tag == kGlobalTagReportCount) state.report_count = value;
            if (tag == kGlobalTagReportId) {
                // Report numbers must fit the uint8_t key of the result map.
                if (value > kMaxReportId) return {};
                state.report_id = value;
            }
            if (tag == kGlobalTagPush) stack.push_back(state);
            if (tag == kGlobalTagPop) {
                // A Pop without a matching Push makes the descriptor malformed.
                if (stack.empty()) return {};
                state = stack.back();
                stack.pop_back();
            }
        }
    }
    std::map<std::uint8_t, std::size_t> lengths;
    for (const auto& [id, bits] : output_bits) {
        // Rounds bits up to whole bytes and adds one for the report-number byte hidapi sends, even
        // for report 0: 504 bits give 63 + 1 = 64. IDs whose output fields total zero bits are
        // left out.
        if (bits > 0) lengths[static_cast<std::uint8_t>(id)] = static_cast<std::size_t>((bits + 7) / 8 + 1);
    }
    return lengths;
}

std::vector<CollectionUsage> TopLevelCollections(std::span<const std::uint8_t> descriptor) {
    std::vector<CollectionUsage> found;
    std::uint32_t usage_page = 0;
    bool has_usage = false;
    std::uint32_t first_usage = 0;
    int depth = 0;
    std::size_t pos = 0;
    while (pos < descriptor.size()) {
        const std::uint8_t prefix = descriptor[pos];
        if (prefix == kLongItemPrefix) {
            // Unlike OutputReportLengths, a truncated item here only ends the walk, so collections
            // already found are still returned.
            if (pos + 1 >= descriptor.size()) break;
            pos += 3 + descriptor[pos + 1];
            continue;
        }
        const std::size_t size = (prefix & 0x3) == 3 ? 4 : (prefix & 0x3);
        if (pos + 1 + size > descriptor.size()) break;
        const std::uint32_t value = ItemValue(descriptor.subspan(pos + 1, size));
        const unsigned type = (prefix >> 2) & 0x3;
        const unsigned tag = prefix >> 4;
        pos += 1 + size;
        // Usage Page is a global item and stays set across main items, unlike the pending local
        // usage.
        if (type == kItemTypeGlobal && tag == kGlobalTagUsagePage) usage_page = value;
        if (type == kItemTypeLocal && tag == kLocalTagUsage) {
            // Only the first usage names the collection; a 4-byte usage holds page and usage.
            if (!has_usage)
                first_usage = size == kExtendedUsageBytes ? value : (usage_page << 16) | (value & 0xFFFF);
            has_usage = true;
            continue;
        }
        // Global and other non-main items keep a pending usage alive; only a main item clears it
        // below.
        if (type != kItemTypeMain) continue;
        if (tag == kMainTagCollection) {
            if (depth == 0) {
                // For example, page 0xFF00 followed by the 1-byte usage 0x01 stores 0xFF000001,
                // giving {0xFF00, 0x0001}. A collection with no usage gets the current page and
                // usage 0.
                const std::uint32_t usage = has_usage ? first_usage : usage_page << 16;
                found.push_back(
                    {static_cast<std::uint16_t>(usage >> 16), static_cast<std::uint16_t>(usage & 0xFFFF)});
            }
            ++depth;
        } else if (tag == kMainTagEndCollection && depth > 0) {
            --depth;
        }
        // Local items apply to the next main item only.
        has_usage = false;
    }
    return found;
}

}  // namespace tarnwick
