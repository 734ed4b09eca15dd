/*
 * Keeps one process-wide ModifierState, built on the first call and returned by reference after
 * that.
 */
#include "features/keys/modifier_state.h"

namespace tarnwick::keys {

ModifierState& ProcessModifierState() {
    static ModifierState state;
    return state;
}

}  // namespace tarnwick::keys
