// ModifierState: which side of each modifier key went down, as the key decoder remembers it.
// One set lives for the whole process and outlasts every key capture. Window thread only.
#pragma once

namespace tarnwick::keys {

class ModifierState {
  public:
    static constexpr int kLeftCtrl = 0x01;
    static constexpr int kLeftShift = 0x02;
    static constexpr int kLeftAlt = 0x04;
    static constexpr int kWindows = 0x08;  // either side
    static constexpr int kRightCtrl = 0x10;
    static constexpr int kRightShift = 0x20;
    static constexpr int kRightAlt = 0x40;

    int bits() const { return bits_; }
    void Set(int bits) { bits_ |= bits; }
    void Clear(int bits) { bits_ &= ~bits; }
    void Reset() { bits_ = 0; }

  private:
    int bits_ = 0;
};

// The process's modifier state: empty at start, kept until the program ends.
ModifierState& ProcessModifierState();

}  // namespace tarnwick::keys
