/*
 * Turns numbered interface texts and a server version text into the update chain's status labels
 * and offer wordings. Each public function gets its texts through Text, so a missing lookup gives
 * empty pieces instead of a call on an empty function. Firmware versions are split by FirstChar
 * and LastTwoChars into the two shown parts.
 */
#include "update/update_texts.h"

#include "app/text_ids.h"
#include "base/utf8_text.h"
#include "update/update_server.h"

namespace tarnwick {
namespace {

constexpr std::size_t kMinorDigits = 2;

std::string FirstChar(std::string_view version) {
    return CutChars(version, 1);
}

std::string LastTwoChars(std::string_view version) {
    const std::size_t count = CountChars(version);
    // Skips all but the last two characters. For "106" the count is 3, so one is skipped and "06"
    // remains; a version of two characters or fewer is returned whole.
    return SkipChars(version, count > kMinorDigits ? count - kMinorDigits : 0);
}

std::string Text(const TextLookup& texts, int number) {
    return texts ? texts(number) : std::string();
}

}  // namespace

std::string ProgramUpdateLabel(const TextLookup& texts, std::string_view latest) {
    return FormatText("%s: v%s", Text(texts, text::kNewVersion).c_str(), std::string(latest).c_str());
}

std::string FirmwareUpdateLabel(const TextLookup& texts, std::string_view latest) {
    return FormatText("%s: V%s.%s", Text(texts, text::kNewVersion).c_str(), FirstChar(latest).c_str(),
                      LastTwoChars(latest).c_str());
}

OfferWording ProgramOfferWording(const TextLookup& texts, std::string_view latest) {
    return {Text(texts, text::kSoftwareUpdateCaption),
            FormatText("%s:V%s, %s", Text(texts, text::kNewVersion).c_str(), std::string(latest).c_str(),
                       Text(texts, text::kUpdateNowQuestion).c_str())};
}

OfferWording FirmwareOfferWording(const TextLookup& texts, std::string_view latest) {
    return {Text(texts, text::kMouseFirmware),
            FormatText("%s:V%s.%s, %s", Text(texts, text::kNewVersion).c_str(), FirstChar(latest).c_str(),
                       LastTwoChars(latest).c_str(), Text(texts, text::kUpdateNowQuestion).c_str())};
}

int CheckFailureText(update::CheckResult result) {
    switch (result) {
        case update::CheckResult::kTimedOut:
            return text::kCheckTimedOut;
        case update::CheckResult::kCancelled:
            return text::kCheckCancelled;
        default:
            return text::kCheckFailed;
    }
}

std::string ProgramStatusLabel(const TextLookup& texts, std::optional<update::CheckResult> result,
                               std::string_view latest) {
    // A newer result still yields the offer label without a lookup, with only its texts empty;
    // every other label needs the lookup. When no result has arrived yet, the label reads as up to
    // date.
    if (result == update::CheckResult::kNewer) return ProgramUpdateLabel(texts, latest);
    if (!texts) return std::string();
    if (!result || result == update::CheckResult::kSame) return texts(text::kUpToDate);
    return texts(CheckFailureText(*result));
}

}  // namespace tarnwick
