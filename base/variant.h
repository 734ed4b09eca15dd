// The product variant. Fixed when a program starts and passed to whatever behaves differently.
#pragma once

#include <optional>
#include <string_view>

namespace tarnwick {

enum class Variant { A, B };

// "A"/"a" or "B"/"b"; anything else is no variant.
inline std::optional<Variant> ParseVariant(std::string_view text) {
    if (text == "A" || text == "a") return Variant::A;
    if (text == "B" || text == "b") return Variant::B;
    return std::nullopt;
}

inline const char* VariantName(Variant variant) {
    return variant == Variant::A ? "A" : "B";
}

}  // namespace tarnwick
