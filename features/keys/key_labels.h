// KeyLabels: what the current keyboard layout prints on a key, looked up by key position
// (evdev scan code). The decoder asks it for the names of character keys, so a German layout
// names the key right of 0 "ß". Tests give their own.
#pragma once

#include <string>

namespace tarnwick::keys {

class KeyLabels {
  public:
    virtual ~KeyLabels() = default;
    // The key's label in upper case (UTF-8); empty when the layout has no printable one.
    virtual std::string Label(int evdev_code) const = 0;
};

}  // namespace tarnwick::keys
