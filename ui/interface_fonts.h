// The faces that draw each interface language's own script where the interface face has no
// glyphs: the Noto CJK face of the language comes first, so Han characters take the forms that
// language writes (Traditional, Simplified, Japanese, Korean), then the others and Cyrillic.
#pragma once

#include <string>
#include <vector>

namespace tarnwick::ui {

std::vector<std::string> FallbackFontsFor(int lcid);

}  // namespace tarnwick::ui
