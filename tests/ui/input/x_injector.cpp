#include "ui/input/x_injector.h"

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace tarnwick::testing {
namespace {
constexpr int kEvdevToX = 8;
constexpr unsigned kWindowWidth = 200;
constexpr unsigned kWindowHeight = 100;
}  // namespace

XInjector::XInjector() : display_(XOpenDisplay(nullptr)) {}

XInjector::~XInjector() {
    if (!display_) return;
    if (window_) XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
}

bool XInjector::ok() const {
    int event = 0, error = 0, major = 0, minor = 0;
    return display_ && XTestQueryExtension(display_, &event, &error, &major, &minor);
}

void XInjector::FocusOwnWindow() {
    if (!window_) {
        window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, kWindowWidth,
                                      kWindowHeight, 0, 0, 0);
        XMapWindow(display_, window_);
        XSync(display_, False);
    }
    Focus(window_);
}

void XInjector::Focus(unsigned long window) {
    XSetInputFocus(display_, window, RevertToParent, CurrentTime);
    XSync(display_, False);
}

void XInjector::Press(int evdev_code) {
    Send(evdev_code, true);
}
void XInjector::Release(int evdev_code) {
    Send(evdev_code, false);
}
void XInjector::Tap(int evdev_code) {
    Press(evdev_code);
    Release(evdev_code);
}

void XInjector::SetAutoRepeat(unsigned delay_ms, unsigned interval_ms) {
    XkbSetAutoRepeatRate(display_, XkbUseCoreKbd, delay_ms, interval_ms);
    XSync(display_, False);
}

void XInjector::SetNumLock(bool on) {
    const unsigned mask = XkbKeysymToModifiers(display_, XK_Num_Lock);
    XkbLockModifiers(display_, XkbUseCoreKbd, mask, on ? mask : 0);
    XSync(display_, False);
}

void XInjector::Send(int evdev_code, bool press) {
    XTestFakeKeyEvent(display_, static_cast<unsigned>(evdev_code + kEvdevToX), press ? True : False,
                      CurrentTime);
    XSync(display_, False);
}

}  // namespace tarnwick::testing
