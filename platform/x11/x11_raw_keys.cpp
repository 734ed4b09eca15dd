#include "platform/x11/x11_raw_keys.h"

#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

namespace tarnwick::platform {
namespace {

constexpr int kXiMajor = 2;
constexpr int kXiMinor = 2;
// X key codes are evdev codes moved up by 8.
constexpr int kEvdevToX = 8;
constexpr int kBitsPerByte = 8;
constexpr long kRuleNamesLength = 1024;  // in 32-bit units, far more than any names take

// Errors of a request we check are reported here instead of ending the process.
bool g_request_failed = false;
int RecordError(Display*, XErrorEvent*) {
    g_request_failed = true;
    return 0;
}

}  // namespace

bool AutoRepeatSettings::Repeats(int evdev_code) const {
    const int key = evdev_code + kEvdevToX;
    if (!on || key < 0 || key >= static_cast<int>(per_key.size()) * kBitsPerByte) return false;
    return (per_key[static_cast<size_t>(key / kBitsPerByte)] >> (key % kBitsPerByte)) & 1;
}

std::unique_ptr<X11RawKeys> X11RawKeys::Open() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    int opcode = 0;
    int first_event = 0;
    int first_error = 0;
    int major = kXiMajor;
    int minor = kXiMinor;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &first_event, &first_error) ||
        XIQueryVersion(display, &major, &minor) != Success) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<X11RawKeys>(new X11RawKeys(display, opcode));
}

X11RawKeys::~X11RawKeys() {
    XCloseDisplay(display_);
}

int X11RawKeys::Fd() const {
    return ConnectionNumber(display_);
}

bool X11RawKeys::SelectRawKeys() {
    unsigned char bits[XIMaskLen(XI_LASTEVENT)] = {};
    XISetMask(bits, XI_RawKeyPress);
    XISetMask(bits, XI_RawKeyRelease);
    XIEventMask mask{XIAllMasterDevices, static_cast<int>(sizeof bits), bits};
    XSync(display_, False);
    g_request_failed = false;
    const auto previous = XSetErrorHandler(RecordError);
    const Status status = XISelectEvents(display_, DefaultRootWindow(display_), &mask, 1);
    XSync(display_, False);
    XSetErrorHandler(previous);
    return status == Success && !g_request_failed;
}

std::vector<X11KeyReport> X11RawKeys::TakeReports() {
    std::vector<X11KeyReport> reports;
    while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != xi_opcode_) continue;
        if (!XGetEventData(display_, cookie)) continue;
        if (cookie->evtype == XI_RawKeyPress || cookie->evtype == XI_RawKeyRelease) {
            const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
            if (!(raw->flags & XIKeyRepeat))
                reports.push_back({raw->detail - kEvdevToX, cookie->evtype == XI_RawKeyPress});
        }
        XFreeEventData(display_, cookie);
    }
    return reports;
}

AutoRepeatSettings X11RawKeys::AutoRepeat() {
    AutoRepeatSettings settings;
    unsigned int delay = 0;
    unsigned int interval = 0;
    XKeyboardState state{};
    if (!XkbGetAutoRepeatRate(display_, XkbUseCoreKbd, &delay, &interval)) return settings;
    XGetKeyboardControl(display_, &state);
    settings.on = state.global_auto_repeat == AutoRepeatModeOn && interval > 0;
    settings.delay_ms = static_cast<int>(delay);
    settings.interval_ms = static_cast<int>(interval);
    for (size_t i = 0; i < settings.per_key.size(); ++i)
        settings.per_key[i] = static_cast<unsigned char>(state.auto_repeats[i]);
    return settings;
}

KeyboardFacts X11RawKeys::Facts() {
    KeyboardFacts facts;
    XkbStateRec state{};
    if (XkbGetState(display_, XkbUseCoreKbd, &state) != Success) return facts;
    const unsigned int num_lock = XkbKeysymToModifiers(display_, XK_Num_Lock);
    facts.num_lock = num_lock != 0 && (state.locked_mods & num_lock) != 0;
    facts.group = state.group;
    return facts;
}

XkbRuleNames X11RawKeys::RuleNames() {
    XkbRuleNames names;
    const Atom property = XInternAtom(display_, "_XKB_RULES_NAMES", True);
    if (property == None) return names;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display_, DefaultRootWindow(display_), property, 0, kRuleNamesLength, False,
                           XA_STRING, &type, &format, &count, &left, &data) != Success ||
        !data) {
        return names;
    }
    // Five texts, each ended by a NUL.
    std::string* fields[] = {&names.rules, &names.model, &names.layout, &names.variant, &names.options};
    size_t field = 0;
    for (unsigned long i = 0; i < count && field < std::size(fields); ++i) {
        if (data[i] == '\0')
            ++field;
        else
            *fields[field] += static_cast<char>(data[i]);
    }
    XFree(data);
    return names;
}

}  // namespace tarnwick::platform
