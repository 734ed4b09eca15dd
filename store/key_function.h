// KeyFunction: one row of t_key_macro_data, the assignment of one mouse button in one profile.
// Plain value type; no thread rules. Function codes are defined by the key function model.
#pragma once

#include <cstdint>
#include <string>

#include "store/profile_record.h"

namespace tarnwick {

// Every row the program writes uses layer 0, and every read asks for it.
inline constexpr std::int32_t kDefaultFnLayer = 0;

struct KeyFunction {
    std::int32_t key_id = 0;  // row id; changes at every save
    ProfileId profile = kNoProfile;
    std::int32_t fn_layer = kDefaultFnLayer;
    std::int32_t key_code = 0;  // button index
    std::int32_t layout_value = 0;
    std::string layout_desc{};  // UTF-8
    std::int32_t macro_type = 0;
    std::int32_t macro_value = 0;
    std::int32_t macro_value2 = 0;
    std::int32_t macro_value3 = 0;
    std::string macro_desc{};  // UTF-8, the text shown on the button

    bool operator==(const KeyFunction&) const = default;
};

}  // namespace tarnwick
