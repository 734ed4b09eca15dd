// Entry point of the windowed program. Until the window exists it runs the start-up
// decisions and says what it found.
#include <cstdio>

#include "base/variant.h"

int main() {
    constexpr tarnwick::Variant variant = tarnwick::Variant::TARNWICK_VARIANT;
    std::printf("Tarnwick (variant %s): the main window is not built yet.\n", tarnwick::VariantName(variant));
    return 0;
}
