// The window thread's answer to an update offer (message 1692): the two-button question
// and, on OK, the download task with its progress dialog. Cancel changes nothing, so the
// next check offers again.
// Thread rules: window thread only.
#pragma once

#include "update/update_state.h"
#include "update/update_texts.h"
#include "update/update_view.h"

namespace tarnwick {

// `kind` is the offer message's first parameter (1 program, 2 firmware); other values are
// ignored. Returns true when the user accepted.
bool AnswerUpdateOffer(int kind, const UpdateFacts& facts, const TextLookup& texts, UpdateOfferHost& host);

}  // namespace tarnwick
