// The names screen readers give the skin's controls that show no text of their own: image-only
// buttons by their image, unlabelled lists and fields by their class. Read from the current
// language table, so they follow a language change. Window thread only.
#pragma once

#include <functional>
#include <string>

namespace tarnwick::ui {

using TextLookup = std::function<std::string(int number)>;

// The name for an image file or a control class (see DUI::Accessibility::SetNameSource); empty
// when it has none.
std::string AccessibleNameFor(const std::string& key, const TextLookup& text);

// Makes the skin library ask `text` for these names; a null lookup removes the source.
void InstallAccessibleNames(TextLookup text);

}  // namespace tarnwick::ui
