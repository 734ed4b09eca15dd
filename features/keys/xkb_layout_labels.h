// XkbLayoutLabels: key labels of a keyboard layout compiled by xkbcommon from its names (rules,
// model, layout, variant, options), as the X server or the environment gives them. Needs the
// xkb data files, not a display. One object per thread.
#pragma once

#include <memory>
#include <string>

#include "features/keys/key_labels.h"

struct xkb_context;
struct xkb_keymap;

namespace tarnwick::keys {

struct LayoutNames {
    std::string rules;
    std::string model;
    std::string layout;  // several layouts are comma-separated, as in "us,de"
    std::string variant;
    std::string options;
    friend bool operator==(const LayoutNames&, const LayoutNames&) = default;
};

class XkbLayoutLabels final : public KeyLabels {
  public:
    // Compiles the keymap; empty names take xkbcommon's defaults (XKB_DEFAULT_* or us).
    // Nothing when the names do not compile.
    static std::unique_ptr<XkbLayoutLabels> Create(const LayoutNames& names);
    ~XkbLayoutLabels() override;
    XkbLayoutLabels(const XkbLayoutLabels&) = delete;
    XkbLayoutLabels& operator=(const XkbLayoutLabels&) = delete;

    // Which of the keymap's layouts is in use (the X keyboard group).
    void SetGroup(int group) { group_ = group; }
    std::string Label(int evdev_code) const override;

  private:
    XkbLayoutLabels(xkb_context* context, xkb_keymap* keymap) : context_(context), keymap_(keymap) {}
    xkb_context* context_;
    xkb_keymap* keymap_;
    int group_ = 0;
};

}  // namespace tarnwick::keys
