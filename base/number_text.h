// Numbers kept as text. Settings are decimal text in the store, the registry file and
// the XML files; reading uses the leading-digits rule: no digits give 0.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tarnwick {

// Leading decimal integer after optional white space and sign, as atoi reads it;
// text that does not start with a number gives 0. Saturates at the int range.
int ParseLeadingInt(std::string_view text);

// Base-16 number with or without a leading "0x"/"0X"; stops at the first non-digit; 0 when none.
std::uint32_t ParseHex(std::string_view text);

// Decimal text of `value` ("%d").
std::string DecimalText(long long value);

}  // namespace tarnwick
