#include "device/sensor_table.h"

#include <array>

namespace tarnwick {
namespace {

// Sensor codes as the device information reports them.
constexpr std::uint16_t kSensor04 = 0x04;
constexpr std::uint16_t kSensor05 = 0x05;
constexpr std::uint16_t kSensor10 = 0x10;
constexpr std::uint16_t kSensor11 = 0x11;
constexpr std::uint16_t kSensor12 = 0x12;
constexpr std::uint16_t kSensor19 = 0x19;
constexpr std::uint16_t kSensor25 = 0x25;
constexpr std::uint16_t kSensor26 = 0x26;
constexpr std::uint16_t kSensor35 = 0x35;
constexpr std::uint16_t kSensor95 = 0x95;
constexpr std::uint16_t kOtherSensors = 0;

constexpr std::array<DpiSegment, 1> k04 = {{{100, 100, 80, 1}}};
// 50 steps to 6400, then 100 steps: a typed 6550 goes to 6500, never to a value the wire lacks.
constexpr std::array<DpiSegment, 2> k05 = {{{50, 50, 128, 1}, {6500, 100, 56, 129}}};
constexpr std::array<DpiSegment, 1> k10 = {{{100, 100, 48, 1}}};
// 12001..12999 typed go up to 13000, the first point of the 1000 steps.
constexpr std::array<DpiSegment, 3> k11 = {
    {{50, 50, 200, 1}, {10100, 100, 20, 201}, {13000, 1000, 12, 221, 0, true}}};
// Raw 160 is never written: 16000 is raw 159 and 17000 raw 161. The slider walks the points
// without a gap, so its last position (173) reaches 30000 and typed values reach it too.
constexpr std::array<DpiSegment, 2> k19 = {{{100, 100, 160, 0}, {17000, 1000, 14, 161}}};
// Typed values above 5000 keep their 1000 grid (7600 types as 7000); the slider has the 500s.
constexpr std::array<DpiSegment, 2> k25 = {{{100, 100, 50, 1}, {5500, 500, 10, 51, 1000}}};
// The sensor's lowest value is 200 (raw 1); raw 50 is skipped at the joint.
constexpr std::array<DpiSegment, 2> k26 = {{{200, 100, 49, 1}, {5500, 500, 10, 51}}};
constexpr std::array<DpiSegment, 1> k35 = {{{100, 100, 160, 1}}};
// Wire value DPI / 50 - 1 with a lowest value of 100: typed 50 would read back as 100.
constexpr std::array<DpiSegment, 1> k95 = {{{100, 50, 519, 1}}};
constexpr std::array<DpiSegment, 1> kOther = {{{50, 50, 520, 0}}};

constexpr SensorRow kOtherRow = {kOtherSensors, 26000, 50, "50", "26000", kOther};

struct TableRow {
    SensorRow row;
    bool variant_a_only;
};

constexpr std::array<TableRow, 10> kRows = {{
    {{kSensor04, 8000, 100, "100", "8000", k04}, false},
    {{kSensor05, 12000, 50, "50", "12000", k05}, false},
    {{kSensor10, 4800, 100, "100", "4800", k10}, false},
    {{kSensor11, 24000, 50, "50", "24000", k11}, false},
    {{kSensor12, 4800, 100, "100", "4800", k10}, false},
    {{kSensor19, 30000, 100, "100", "30000", k19}, true},
    {{kSensor25, 10000, 100, "100", "10000", k25}, false},
    {{kSensor26, 10000, 200, "200", "10000", k26}, false},
    {{kSensor35, 16000, 100, "100", "16000", k35}, false},
    {{kSensor95, 26000, 100, "100", "26000", k95}, true},
}};

constexpr std::array<std::uint16_t, 10> kCodesA = {kSensor04, kSensor05, kSensor10, kSensor11, kSensor12,
                                                   kSensor19, kSensor25, kSensor26, kSensor35, kSensor95};
constexpr std::array<std::uint16_t, 8> kCodesB = {kSensor04, kSensor05, kSensor10, kSensor11,
                                                  kSensor12, kSensor25, kSensor26, kSensor35};

}  // namespace

int SensorRow::point_count() const {
    int points = 0;
    for (const DpiSegment& segment : scale) points += segment.count;
    return points;
}

const SensorRow& FindSensorRow(std::uint16_t sensor_code, Variant variant) {
    for (const TableRow& entry : kRows) {
        if (entry.row.code != sensor_code) continue;
        if (entry.variant_a_only && variant == Variant::B) break;
        return entry.row;
    }
    return kOtherRow;
}

std::span<const std::uint16_t> SensorCodesWithRows(Variant variant) {
    if (variant == Variant::A) return kCodesA;
    return kCodesB;
}

}  // namespace tarnwick
