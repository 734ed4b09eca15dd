// Recording of drawn texts; see text_record.h.
#include "facette/text_record.h"

namespace DUI {
namespace {

// The newest recorder and the current painting control; each constructor saves the previous value
// and its destructor restores it, so nested scopes must end in reverse order.
TextRecorder* g_recorder = nullptr;
const MControl* g_painting = nullptr;

}  // namespace

TextRecorder::TextRecorder() : previous_(g_recorder) {
    g_recorder = this;
}

TextRecorder::~TextRecorder() {
    g_recorder = previous_;
}

void TextRecorder::Add(DrawnText text) {
    if (g_recorder == nullptr) return;
    // The painting control always overrides whatever the caller put in control.
    text.control = g_painting;
    g_recorder->texts_.push_back(std::move(text));
}

PaintingControl::PaintingControl(const MControl* control) : previous_(g_painting) {
    g_painting = control;
}

PaintingControl::~PaintingControl() {
    g_painting = previous_;
}

const MControl* PaintingControl::Current() {
    return g_painting;
}

}  // namespace DUI
