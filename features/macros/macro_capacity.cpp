#include "features/macros/macro_capacity.h"

#include <vector>

#include "device/macro_payload.h"

namespace tarnwick::macros {
namespace {

// Replaces the first two "%d" of `format` with `first` and `second`; a text without them gets
// nothing added, so a wrong language file cannot make the program read past its arguments.
std::string FormatTwo(const std::string& format, int first, int second) {
    std::string out = format;
    const int values[] = {first, second};
    std::size_t from = 0;
    for (int value : values) {
        const std::size_t at = out.find("%d", from);
        if (at == std::string::npos) break;
        const std::string number = std::to_string(value);
        out.replace(at, 2, number);
        from = at + number.size();
    }
    return out;
}

}  // namespace

MacroFit MacroFitOfEvents(std::span<const MacroEventRecord> events, Variant variant) {
    MacroFit fit;
    fit.needed = static_cast<int>(BuildMacroPayload(events, variant).size());
    fit.fits = fit.needed <= fit.capacity;
    return fit;
}

MacroFit MacroFitOf(ConfigStore& store, std::int32_t macro_id, Variant variant) {
    std::vector<MacroEventRecord> events;
    store.ListMacroEvents(macro_id, events);
    return MacroFitOfEvents(events, variant);
}

std::string MacroTooLongMessage(const std::string& format, const MacroFit& fit) {
    return FormatTwo(format, fit.capacity, fit.needed);
}

std::string MacroEntryCountText(const std::string& format, const MacroFit& fit) {
    return FormatTwo(format, fit.needed, fit.capacity);
}

}  // namespace tarnwick::macros
