/*
 * Measures a macro against the mouse's capacity by building its device payload for the variant and
 * counting the result, then formats the refusal and the editing count from that one measurement.
 */
#include "features/macros/macro_capacity.h"

#include <vector>

#include "app/text_ids.h"
#include "device/macro_payload.h"

namespace tarnwick::macros {

MacroFit MacroFitOfEvents(std::span<const MacroEventRecord> events, Variant variant) {
    MacroFit fit;
    // The count is the number of elements BuildMacroPayload returns for these events in this
    // variant.
    fit.needed = static_cast<int>(BuildMacroPayload(events, variant).size());
    // Equal counts still fit: 101 needed against a capacity of 101 fits, while 102 does not.
    fit.fits = fit.needed <= fit.capacity;
    return fit;
}

MacroFit MacroFitOf(ConfigStore& store, std::int32_t macro_id, Variant variant) {
    std::vector<MacroEventRecord> events;
    // The events go on in the order the store lists them.
    store.ListMacroEvents(macro_id, events);
    return MacroFitOfEvents(events, variant);
}

std::string MacroTooLongMessage(const TextLookup& texts, const MacroFit& fit) {
    return texts(text::kMacroTooLong) + "\n" + texts(text::kMouseHoldsEntries) + ": " +
           std::to_string(fit.capacity) + "\n" + texts(text::kMacroNeedsEntries) + ": " +
           std::to_string(fit.needed);
}

std::string MacroEntryCountText(const TextLookup& texts, const MacroFit& fit) {
    return texts(text::kMacroEntryCount) + ": " + std::to_string(fit.needed) + " / " +
           std::to_string(fit.capacity);
}

}  // namespace tarnwick::macros
