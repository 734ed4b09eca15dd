// The wording of the update chain: status labels, offer texts and firmware dialog steps,
// built from interface texts by number and the version texts. Pure functions; any thread
// (as safe as the text lookup passed in).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "update/check_result.h"

namespace tarnwick {

// An interface text by number (LanguageTable::Text); empty when unknown.
using TextLookup = std::function<std::string(int number)>;

// Label 275 when a newer program is offered: "%s: v%s" of text 582 and the version.
std::string ProgramUpdateLabel(const TextLookup& texts, std::string_view latest);
// Label 246 when newer firmware is offered: "%s: V%s.%s" of text 582, the first character
// of the version and its last two ("106" shows as "V1.06").
std::string FirmwareUpdateLabel(const TextLookup& texts, std::string_view latest);

// Label 275 after a program check: the offer when newer, text 580 when the same (and before any
// check has ended), else what went wrong (could not check, timed out, cancelled), so the label
// never claims the latest version when nobody could tell.
std::string ProgramStatusLabel(const TextLookup& texts, std::optional<update::CheckResult> result,
                               std::string_view latest);
// The text number of a check that ended without an answer.
int CheckFailureText(update::CheckResult result);

struct OfferWording {
    std::string caption;
    std::string text;
};
// Program offer: caption 581, "%s:V%s, %s" of text 582, the version and text 583.
OfferWording ProgramOfferWording(const TextLookup& texts, std::string_view latest);
// Firmware offer: caption 551, "%s:V%s.%s, %s" of text 582, the same two pieces and text 583.
OfferWording FirmwareOfferWording(const TextLookup& texts, std::string_view latest);

}  // namespace tarnwick
