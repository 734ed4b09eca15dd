// RawKeyEvent: one decoded key press or release, as the key fields and the macro recorder use
// it: the Windows virtual-key code the program stores, side-resolved and remapped, and the
// key's name. Plain value: any thread.
#pragma once

#include <string>

namespace tarnwick::keys {

inline constexpr int kRawKindNothing = 0;
inline constexpr int kRawKindKeyboard = 2;
inline constexpr int kRawKindOtherHid = 3;
inline constexpr int kRawActionPress = 0;
inline constexpr int kRawActionRelease = 1;

struct RawKeyEvent {
    int kind = kRawKindNothing;
    int action = kRawActionPress;
    int code = 0;
    std::string name;  // empty when nothing was decoded
    friend bool operator==(const RawKeyEvent&, const RawKeyEvent&) = default;
};

}  // namespace tarnwick::keys
