/*
 * Compiles an xkbcommon keymap from layout names and reads the base-level label of a key in the
 * chosen layout group. Create makes the context and keymap, and the object owns both until its
 * destructor releases them. Label turns the evdev code into an X key code and picks the group. It
 * takes the single level-0 keysym, swaps a dead key for its spacing accent, upper-cases it when
 * the result stays printable, and returns it as UTF-8.
 */
#include "features/keys/xkb_layout_labels.h"

#include <xkbcommon/xkbcommon.h>

#include <array>
#include <utility>

namespace tarnwick::keys {
namespace {

// X key codes are evdev codes moved up by 8.
constexpr int kEvdevToXkb = 8;
// Holds any keysym's UTF-8 form (at most four bytes) plus the terminating zero.
constexpr size_t kUtf8Buffer = 8;
constexpr char32_t kFirstPrintable = 0x20;
constexpr char32_t kDelete = 0x7F;

// Dead keys print no character of their own; their label is the accent they type.
constexpr std::array<std::pair<xkb_keysym_t, xkb_keysym_t>, 8> kDeadKeys = {{
    {XKB_KEY_dead_grave, XKB_KEY_grave},
    {XKB_KEY_dead_acute, XKB_KEY_acute},
    {XKB_KEY_dead_circumflex, XKB_KEY_asciicircum},
    {XKB_KEY_dead_tilde, XKB_KEY_asciitilde},
    {XKB_KEY_dead_diaeresis, XKB_KEY_diaeresis},
    {XKB_KEY_dead_cedilla, XKB_KEY_cedilla},
    {XKB_KEY_dead_abovering, XKB_KEY_degree},
    {XKB_KEY_dead_caron, XKB_KEY_caron},
}};

// An empty name becomes null, so xkbcommon uses its own default for that part.
const char* OrNull(const std::string& text) {
    return text.empty() ? nullptr : text.c_str();
}

xkb_keysym_t Printable(xkb_keysym_t sym) {
    for (const auto& [dead, spacing] : kDeadKeys) {
        if (dead == sym) return spacing;
    }
    return sym;
}

bool IsPrintable(xkb_keysym_t sym) {
    const char32_t character = xkb_keysym_to_utf32(sym);
    // xkb_keysym_to_utf32 gives 0 for keysyms without a character, so those fail along with
    // control characters below space and DEL.
    return character >= kFirstPrintable && character != kDelete;
}

}  // namespace

std::unique_ptr<XkbLayoutLabels> XkbLayoutLabels::Create(const LayoutNames& names) {
    xkb_context* context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
    if (!context) return nullptr;
    const xkb_rule_names rule_names{OrNull(names.rules), OrNull(names.model), OrNull(names.layout),
                                    OrNull(names.variant), OrNull(names.options)};
    xkb_keymap* keymap = xkb_keymap_new_from_names(context, &rule_names, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (!keymap) {
        xkb_context_unref(context);
        return nullptr;
    }
    // The constructor is private, so Create is the only way to get an object, and it hands over
    // both handles.
    return std::unique_ptr<XkbLayoutLabels>(new XkbLayoutLabels(context, keymap));
}

XkbLayoutLabels::~XkbLayoutLabels() {
    xkb_keymap_unref(keymap_);
    xkb_context_unref(context_);
}

std::string XkbLayoutLabels::Label(int evdev_code) const {
    const xkb_keycode_t keycode = static_cast<xkb_keycode_t>(evdev_code + kEvdevToXkb);
    const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap_, keycode);
    if (layouts == 0) return {};
    // A group beyond the key's layout count falls back to layout 0; group 1 on a key with one
    // layout reads layout 0.
    const xkb_layout_index_t layout = group_ >= 0 && static_cast<xkb_layout_index_t>(group_) < layouts
                                          ? static_cast<xkb_layout_index_t>(group_)
                                          : 0;
    const xkb_keysym_t* syms = nullptr;
    // Only a level with exactly one keysym gives a label; none or several give empty text.
    if (xkb_keymap_key_get_syms_by_level(keymap_, keycode, layout, 0, &syms) != 1) return {};
    const xkb_keysym_t own = Printable(syms[0]);
    if (!IsPrintable(own)) return {};
    // Some versions give ß an upper case that is no keysym at all; keep the key's own then.
    const xkb_keysym_t upper = xkb_keysym_to_upper(own);
    const xkb_keysym_t sym = IsPrintable(upper) ? upper : own;
    std::array<char, kUtf8Buffer> utf8{};
    // A non-positive result gives empty text; otherwise the zero-filled buffer ends the string.
    if (xkb_keysym_to_utf8(sym, utf8.data(), utf8.size()) <= 0) return {};
    return std::string(utf8.data());
}

}  // namespace tarnwick::keys
