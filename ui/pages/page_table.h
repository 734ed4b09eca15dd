// The tables every page declares its fixed controls with: the text a control shows (a title or a
// tooltip, by text number) and where a control sits (a rectangle the page scales in its Layout),
// with the loops that apply the texts.
//
// Thread rules: window thread only.
#pragma once

#include <span>

#include "facette/facette_types.h"

namespace tarnwick::ui {

class DeviceMainDlg;

struct FixedText {
    int id;
    int number;
};

struct Placement {
    int id;
    DUI::Rect rect;
};

// Sets each listed control's title to its text in the window's language (missing ones skipped).
void ApplyTitles(DeviceMainDlg& window, std::span<const FixedText> titles);
// Sets each listed control's tooltip the same way.
void ApplyTooltips(DeviceMainDlg& window, std::span<const FixedText> tooltips);

}  // namespace tarnwick::ui
