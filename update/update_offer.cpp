/*
 * Answers an offer on the window thread. It words the question from the stored latest version and
 * asks the host; on yes it queues the matching download before showing its dialog.
 */
#include "update/update_offer.h"

namespace tarnwick {

bool AnswerUpdateOffer(int kind, const UpdateFacts& facts, const TextLookup& texts, UpdateOfferHost& host) {
    if (kind == static_cast<int>(update::OfferKind::kProgram)) {
        const OfferWording wording = ProgramOfferWording(texts, facts.latest_program_version);
        if (!host.AskToUpdate(wording.caption, wording.text)) return false;
        host.QueueProgramDownload();
        host.ShowProgramDownloadDialog();
        return true;
    }
    if (kind == static_cast<int>(update::OfferKind::kFirmware)) {
        const OfferWording wording = FirmwareOfferWording(texts, facts.latest_firmware_version);
        if (!host.AskToUpdate(wording.caption, wording.text)) return false;
        host.QueueFirmwareDownload();
        host.ShowFirmwareUpdateDialog();
        return true;
    }
    // Any other kind asks nothing and counts as declined.
    return false;
}

}  // namespace tarnwick
