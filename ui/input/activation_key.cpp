/*
 * Maps the three Qt keys that activate a focused control to the virtual-key codes a key capture
 * reports for them.
 */
#include "ui/input/activation_key.h"

#include <Qt>

#include "features/keys/virtual_keys.h"

namespace tarnwick::ui {

int CapturedCodeOfActivationKey(int qt_key) {
    switch (qt_key) {
        case Qt::Key_Return:
            return keys::vk::kReturn;
        case Qt::Key_Enter:  // the keypad's, which the capture names apart
            return keys::vk::kNumEnter;
        case Qt::Key_Space:
            return keys::vk::kSpace;
        default:
            return 0;
    }
}

}  // namespace tarnwick::ui
